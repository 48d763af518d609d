// The window fitted to the platform's fonts at the end of the start-up: on
// a first start wide enough for the values and summary lines the loaded
// styles produce, tall enough for every row of both properties panels and
// two rows of candidates; after a restart for a new language or font, the
// panels raised to what the new font needs.
#include "app/Main.h"
#include "app/startup_fit_measures.h"
#include "app/startup_fit_styles.h"
#include "app/startup_placement.h"
#include "app/startup_steps.h"
#include "calc/air.h"
#include "platform/ini_file.h"
#include "platform/widgets/align.h"
#include "ui/tab_support.h"
#include "ui/typical_values.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

using namespace venmora::startup;
namespace vw = venmora::widgets;

namespace {

bool g_restartedForAppearance = false;

// The value the boxes hold room for when no style gives one.
constexpr char kWidestValue[] = "0.0000";

// At most this many styles of a kind get their values swept: a sweep takes
// a millisecond or so, and a list may hold thousands of styles. Lists with
// fewer distinct styles are swept whole (StylesToSweep).
constexpr std::size_t kSweptStylesPerKind = 24;

// Value boxes, each with the width its widest text needs.
using NeededWidths = std::vector<std::pair<const vw::Edit *, int>>;

void Need(NeededWidths &needed, const vw::Edit *box, int width)
{
    const auto seen = std::find_if(needed.begin(), needed.end(), [box](const auto &n) { return n.first == box; });
    if (seen == needed.end())
        needed.emplace_back(box, width);
    else
        seen->second = std::max(seen->second, width);
}

// The styles of a kind that show one set of captions: one of them, to lay
// the window out under those captions, and the room the values of all of
// them need.
struct CaptionFit {
    int style = 0;
    NeededWidths needed;
};

// What the fit needs of a kind's styles, measured once: the window is laid
// out once per set of captions on every widening step, never once per
// style.
struct KindFit {
    void (*showCaptions)(TForm1 &, int) = nullptr;
    std::vector<CaptionFit> groups;
    std::vector<QString> widestLine;  // the widest summary line, when there is a style
};

// Limits and air, then units (StyleNumbers).
constexpr std::size_t kRangedDuctNumbers = 7;
constexpr std::size_t kRangedOutletNumbers = 3;

StyleNumbers DuctNumbers(const TForm1 &f, std::size_t i)
{
    return {f.DuctMaxVelocities[i],
            f.DuctMaxLosses[i],
            f.DuctMaxAspects[i],
            f.DuctRoughnesses[i],
            f.DuctPressures[i],
            f.DuctTemperatures[i],
            f.DuctHumidities[i],
            static_cast<double>(f.DuctFlowUnits[i]),
            static_cast<double>(f.DuctLossUnits[i]),
            static_cast<double>(f.DuctVelocityUnits[i]),
            static_cast<double>(f.DuctLengthUnits[i]),
            static_cast<double>(f.DuctPressureUnits[i])};
}

StyleNumbers OutletNumbers(const TForm1 &f, std::size_t i)
{
    return {f.DiffuserVelocities[i],
            f.DiffuserFreeAreas[i],
            f.DiffuserMaxAspects[i],
            static_cast<double>(f.DiffuserFlowUnits[i]),
            static_cast<double>(f.DiffuserVelocityUnits[i]),
            static_cast<double>(f.DiffuserLengthUnits[i]),
            static_cast<double>(f.DiffuserAreaUnits[i])};
}

// The unit choices that ShowDuctCaptionsOf / ShowOutletCaptionsOf build a
// style's captions from.
std::vector<int> DuctCaptionKey(const TForm1 &f, std::size_t i)
{
    return {f.DuctFlowUnits[i], f.DuctLengthUnits[i], f.DuctPressureUnits[i], f.DuctLossUnits[i],
            f.DuctVelocityUnits[i]};
}

std::vector<int> OutletCaptionKey(const TForm1 &f, std::size_t i)
{
    return {f.DiffuserFlowUnits[i], f.DiffuserLengthUnits[i], f.DiffuserAreaUnits[i], f.DiffuserVelocityUnits[i]};
}

QString SummaryLine(const TForm1 &form, bool duct, int style)
{
    if (!duct)
        return QString::fromStdString(venmora::ui::OutletSummaryLine(form, style));
    // The density the line shows is that of the style's own air, once
    // applied; a style whose air cannot be computed keeps the one before.
    const auto i = static_cast<std::size_t>(style);
    const venmora::AirProperties air =
        venmora::CalcAirProperties(form.DuctPressures[i], form.DuctTemperatures[i], form.DuctHumidities[i]);
    return QString::fromStdString(
        venmora::ui::DuctSummaryLine(form, style, air.result == 1 ? air.density : form.Density));
}

KindFit MeasureKind(const TForm1 &form, bool duct, const NeededWidths &floor)
{
    KindFit k;
    k.showCaptions = duct ? venmora::ui::ShowDuctCaptionsOf : venmora::ui::ShowOutletCaptionsOf;
    const std::size_t n = duct ? form.DuctStyleNames.size() : form.DiffuserStyleNames.size();
    std::vector<StyleNumbers> numbers;
    std::vector<std::vector<int>> captionKeys;
    numbers.reserve(n);
    captionKeys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        numbers.push_back(duct ? DuctNumbers(form, i) : OutletNumbers(form, i));
        captionKeys.push_back(duct ? DuctCaptionKey(form, i) : OutletCaptionKey(form, i));
    }
    const CaptionGroups groups = GroupByCaptions(captionKeys);
    for (const int first : groups.first)
        k.groups.push_back({first, floor});
    const std::vector<int> distinct = DistinctStyles(numbers);
    const int inForce = duct ? form.DuctStyleIndex : form.DiffuserStyleIndex;
    for (const int style : StylesToSweep(numbers, distinct, groups, inForce,
                                           duct ? kRangedDuctNumbers : kRangedOutletNumbers, kSweptStylesPerKind)) {
        const int group = groups.groupOf[static_cast<std::size_t>(style)];
        NeededWidths &needed = k.groups[static_cast<std::size_t>(group)].needed;
        for (const auto &[box, text] : duct ? venmora::ui::WidestDuctValues(form, style)
                                            : venmora::ui::WidestOutletValues(form, style))
            Need(needed, box, NeededEditWidth(*box, text));
    }
    // Every style's line: a line takes microseconds, and styles with the
    // same numbers give the same line.
    std::vector<QString> lines;
    lines.reserve(distinct.size());
    for (const int style : distinct)
        lines.push_back(SummaryLine(form, duct, style));
    const QLabel &line = duct ? *form.Select : *form.Select2;
    if (!lines.empty())
        k.widestLine.push_back(WidestLabelText(line, lines));
    return k;
}

int ValueBoxDeficit(const NeededWidths &needed)
{
    int deficit = 0;
    for (const auto &[box, width] : needed)
        deficit = std::max(deficit, width - box->width());
    return deficit;
}

// How many pixels the narrowest value box and the widest mode button lack
// over the caption groups of both kinds, each laid out under its own
// captions (the list-mode buttons carry the style's length unit); the
// captions of the styles in force are back when it returns.
struct StyleDeficits {
    int valueBoxes = 0;
    int modeButtons = 0;
};

StyleDeficits DeficitsOverStyles(TForm1 &form, const KindFit &duct, const KindFit &outlet,
                                 const NeededWidths &floor)
{
    StyleDeficits d;
    d.valueBoxes = ValueBoxDeficit(floor);
    for (const KindFit *kind : {&duct, &outlet}) {
        for (const CaptionFit &group : kind->groups) {
            kind->showCaptions(form, group.style);
            form.FormResize(&form);
            d.valueBoxes = std::max(d.valueBoxes, ValueBoxDeficit(group.needed));
            d.modeButtons = std::max(d.modeButtons, ModeButtonDeficit(form));
        }
    }
    if (venmora::ui::HasDuctStyle(form))
        venmora::ui::ShowDuctCaptionsOf(form, form.DuctStyleIndex);
    if (venmora::ui::HasOutletStyle(form))
        venmora::ui::ShowOutletCaptionsOf(form, form.DiffuserStyleIndex);
    form.FormResize(&form);
    // Also the captions in force, which are those without a unit where a
    // kind has no style.
    d.modeButtons = std::max(d.modeButtons, ModeButtonDeficit(form));
    return d;
}

// A changed size laid out at once, also on a window not yet shown.
void SetClientSize(TForm1 &form, int width, int height)
{
    vw::SetClientSize(&form, width, height);
    form.FormResize(&form);
}

// Grows the window's height (within `maxClientHeight`) until both candidate
// lists show two rows, the panels keeping `ductPanel` and `outletPanel`.
void FitListHeights(TForm1 &form, int ductPanel, int outletPanel, int maxClientHeight)
{
    for (int round = 0; round < 3; ++round) {
        vw::SetHeight(form.d_pro, ductPanel);
        vw::SetHeight(form.h_pro, outletPanel);
        const int deficit = std::max(ListDeficit(*form.whl), ListDeficit(*form.hsbox));
        const int taller = std::min(form.height() + deficit, std::max(form.height(), maxClientHeight));
        if (deficit <= 0 || taller <= form.height())
            break;
        SetClientSize(form, form.width(), taller);
    }
    vw::SetHeight(form.d_pro, ductPanel);
    vw::SetHeight(form.h_pro, outletPanel);
}

struct ClientLimits {
    int width = 0;
    int height = 0;
};

ClientLimits MaxClientSize(const TForm1 &form, const QScreen &screen)
{
    const QRect outer = vw::OuterBounds(&form);
    const QRect available = screen.availableGeometry();
    return {available.width() - (outer.width() - form.width()), available.height() - (outer.height() - form.height())};
}

} // namespace

void venmora::startup::SetRestartedForAppearance(bool on) { g_restartedForAppearance = on; }
bool venmora::startup::RestartedForAppearance() { return g_restartedForAppearance; }

void venmora::startup::FitWindowToFont(TForm1 &form, const IniFile &settings)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (!IsFirstStart(settings)) {
        if (RestartedForAppearance())
            RaisePanelsForFont(form);
        return;
    }
    // The default size suits narrow fonts; a wider platform font, or a
    // style whose values run long (a dynamic pressure "0.00726" that reads
    // "0.0072"), would cut values of the properties panels. So the window
    // is widened until every value box holds the widest value the loaded
    // styles give for typical flows and the tabs hold every summary line,
    // within the screen's available width. The captions with their units
    // are final only now, and the layout's truncations may leave a pixel
    // short after one round, hence a few.
    const ClientLimits limits = MaxClientSize(form, *screen);
    const QRect start = vw::OuterBounds(&form);
    const OuterBounds centredStart = CentredBounds(start.width(), start.height(), PrimaryScreenArea());
    const bool centred = start.topLeft() == QPoint(centredStart.left, centredStart.top);
    form.FormResize(&form);
    NeededWidths floor;
    for (const vw::Edit *e : {form.E_as, form.E_wv, form.E_ap, form.E_dp, form.E_aq, form.E_fai, form.M_wv, form.hsk,
                              form.hsv, form.hsj, form.hsy, form.haq})
        floor.emplace_back(e, NeededEditWidth(*e, QString::fromLatin1(kWidestValue)));
    const KindFit duct = MeasureKind(form, true, floor);
    const KindFit outlet = MeasureKind(form, false, floor);
    // The summary lines and the mode buttons grow with the window pixel for
    // pixel.
    const auto lineDeficit = [&](const StyleDeficits &d) {
        return std::max({SummaryLineDeficit(*form.Select, duct.widestLine),
                         SummaryLineDeficit(*form.Select2, outlet.widestLine), d.modeButtons});
    };
    const auto fits = [&] {
        const StyleDeficits d = DeficitsOverStyles(form, duct, outlet, floor);
        return lineDeficit(d) <= 0 && d.valueBoxes <= 0;
    };
    const int narrowest = form.width();
    for (int round = 0; round < 4; ++round) {
        const StyleDeficits d = DeficitsOverStyles(form, duct, outlet, floor);
        const int lines = lineDeficit(d);
        const int forLines = lines > 0 ? std::min(form.width() + lines, limits.width) : 0;
        const int forValues = FittedClientWidth(form.width(), d.valueBoxes, limits.width);
        const int wider = std::max(forValues, forLines);
        if (wider <= form.width())
            break;
        SetClientSize(form, wider, form.height());
    }
    // The steps above may overshoot where a box grows faster than the
    // least rate they assume: the narrowest width that still fits, between
    // the default one (too narrow) and the one reached.
    if (form.width() > narrowest + 1 && fits()) {
        int tooNarrow = narrowest, wide = form.width();
        while (wide - tooNarrow > 1) {
            const int mid = tooNarrow + (wide - tooNarrow) / 2;
            SetClientSize(form, mid, form.height());
            (fits() ? wide : tooNarrow) = mid;
        }
        if (form.width() != wide)
            SetClientSize(form, wide, form.height());
    }
    // Heights from the real font: both panels as high as the duct panel's
    // last row needs (the outlet panel's, should it be lower), and the
    // window tall enough that both candidate lists keep two whole rows.
    const int panel = std::max(NeededPanelHeight(*form.d_pro), NeededPanelHeight(*form.h_pro));
    FitListHeights(form, panel, panel, limits.height);
    // A window the placement centred stays centred; one that kept its
    // designed place (a section with the settings dialog's keys alone)
    // keeps it, within the screen. Both by their outer size, once the
    // frame is known.
    if (centred)
        CentreOnScreen(form);
    else
        KeepOnScreen(form);
}

void venmora::startup::RaisePanelsForFont(TForm1 &form)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The bounds restored from the settings file: the client stands for the
    // whole outer size until the window is framed.
    const QRect outer = vw::OuterBounds(&form);
    const OuterBounds restored{outer.x(), outer.y(), outer.width(), outer.height()};
    // The stored heights were the user's choice in the former font: each
    // panel keeps a larger one and is raised to its last row otherwise.
    form.FormResize(&form);
    const int duct = std::max(form.d_pro->height(), NeededPanelHeight(*form.d_pro));
    const int outlet = std::max(form.h_pro->height(), NeededPanelHeight(*form.h_pro));
    FitListHeights(form, duct, outlet, MaxClientSize(form, *screen).height);
    // The lists are measured on a client that will lose the frame's height:
    // the client height they need is kept, and the frame added to it, once
    // the window manager has framed the window.
    const int lists = std::max(ListDeficit(*form.whl), ListDeficit(*form.hsbox));
    RaiseOnScreen(form, restored, form.height() + lists);
}
