// The window fitted to the platform's fonts at the end of the start-up: on
// a first start wide enough for the values and summary lines the loaded
// styles produce, tall enough for every row of both properties panels and
// two rows of candidates; after a restart for a new language or font, as
// wide and as high as the new font needs, never narrower or lower than the
// stored window; and never narrower than the least width at which the
// window shows its values at all.
#include "app/Main.h"
#include "app/startup_fit_layout.h"
#include "app/startup_fit_lines.h"
#include "app/startup_fit_measures.h"
#include "app/startup_fit_styles.h"
#include "app/startup_placement.h"
#include "app/startup_steps.h"
#include "platform/ini_file.h"
#include "platform/widgets/align.h"
#include "ui/panel_layout.h"
#include "ui/tab_support.h"
#include "ui/typical_values.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <array>
#include <set>

using namespace venmora::startup;
using venmora::ui::layout::PropsInput;
namespace vw = venmora::widgets;

namespace {

bool g_restartedForAppearance = false;

// The value the boxes hold room for when no style gives one.
constexpr char kWidestValue[] = "0.0000";

// At most this many styles of a kind get their values swept: a duct
// style's sweep takes half a millisecond on average and two for a style in
// m³/min, whose typical flows list hundreds of sizes each (the styles are
// swept side by side on the machine's cores), and a list may hold
// thousands of styles. Lists with fewer distinct styles are swept whole
// (StylesToSweep).
constexpr std::size_t kSweptStylesPerKind = 24;

// What each value box needs, by its place among ui::ValueBoxesIn (0:
// nothing).
using BoxNeeds = std::array<int, venmora::ui::kValueBoxes>;

std::size_t BoxIndex(const TForm1 &form, const vw::Edit *box)
{
    const venmora::ui::ValueBoxPlaces boxes = venmora::ui::ValueBoxesIn(form, {});
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].first == box)
            return i;
    return boxes.size();
}

// The duct panel's boxes come first.
constexpr std::size_t kDuctBoxes = 7;

// A set of captions and what the styles that show it need: the widths the
// captions give the columns, and the room the swept values need.
struct CaptionFit {
    CaptionWidths widths;
    BoxNeeds needed{};
};

// What the fit needs of a kind's styles, measured once: every widening
// step lays the window out once and works out each set's columns from it.
struct KindFit {
    std::vector<CaptionFit> sets;     // one for each set of captions and needs
    std::vector<QString> widestLine;  // the widest summary line, when there is a style
};

struct FitTexts {
    KindFit duct, outlet;
    BoxNeeds floor{};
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

// The numbers of every style of a kind, each once, sorted: what the
// window's width stands for.
std::vector<std::vector<double>> KindNumbers(const TForm1 &f, bool duct)
{
    const std::size_t n = duct ? f.DuctStyleNames.size() : f.DiffuserStyleNames.size();
    std::vector<std::vector<double>> numbers;
    numbers.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const StyleNumbers s = duct ? DuctNumbers(f, i) : OutletNumbers(f, i);
        numbers.emplace_back(s.begin(), s.end());
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void RememberFittedStyles(TForm1 &form)
{
    form.FittedStyles[0] = KindNumbers(form, true);
    form.FittedStyles[1] = KindNumbers(form, false);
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

KindFit MeasureKind(TForm1 &form, bool duct, const BoxNeeds &floor, CaptionMeasure &measure)
{
    KindFit k;
    const std::size_t n = duct ? form.DuctStyleNames.size() : form.DiffuserStyleNames.size();
    std::vector<StyleNumbers> numbers;
    std::vector<std::vector<int>> captionKeys;
    numbers.reserve(n);
    captionKeys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        numbers.push_back(duct ? DuctNumbers(form, i) : OutletNumbers(form, i));
        captionKeys.push_back(duct ? DuctCaptionKey(form, i) : OutletCaptionKey(form, i));
    }
    // Each set of captions measured once; the boxes of the kind's panel
    // hold at least the floor under every set.
    const CaptionGroups groups = GroupByCaptions(captionKeys);
    std::vector<CaptionFit> perGroup;
    perGroup.reserve(groups.first.size());
    const std::size_t firstBox = duct ? 0 : kDuctBoxes;
    const std::size_t lastBox = duct ? kDuctBoxes : venmora::ui::kValueBoxes;
    for (const int first : groups.first) {
        CaptionFit fit;
        fit.widths = duct ? measure.Duct(venmora::ui::DuctCaptionsOf(form, first))
                          : measure.Outlet(venmora::ui::OutletCaptionsOf(form, first));
        for (std::size_t b = firstBox; b < lastBox; ++b)
            fit.needed[b] = floor[b];
        perGroup.push_back(std::move(fit));
    }
    const std::vector<int> distinct = DistinctStyles(numbers);
    const int inForce = duct ? form.DuctStyleIndex : form.DiffuserStyleIndex;
    const std::vector<int> swept = StylesToSweep(numbers, distinct, groups, inForce,
                                                 duct ? kRangedDuctNumbers : kRangedOutletNumbers, kSweptStylesPerKind);
    const std::vector<venmora::ui::WidestValues> widest =
        duct ? venmora::ui::WidestDuctValuesOf(form, swept) : venmora::ui::WidestOutletValuesOf(form, swept);
    for (std::size_t k = 0; k < swept.size(); ++k) {
        const auto style = static_cast<std::size_t>(swept[k]);
        BoxNeeds &needed = perGroup[static_cast<std::size_t>(groups.groupOf[style])].needed;
        for (const auto &[box, text] : widest[k]) {
            const std::size_t b = BoxIndex(form, box);
            if (b < needed.size())
                needed[b] = std::max(needed[b], NeededEditWidth(*box, text));
        }
    }
    // Sets whose captions give the same widths and whose styles need the
    // same room are one to the layout.
    std::set<std::vector<int>> seen;
    for (CaptionFit &fit : perGroup) {
        std::vector<int> key = fit.widths.Key();
        key.insert(key.end(), fit.needed.begin(), fit.needed.end());
        if (seen.insert(std::move(key)).second)
            k.sets.push_back(std::move(fit));
    }
    if (std::optional<QString> line = WidestSummaryLine(form, duct, distinct))
        k.widestLine.push_back(std::move(*line));
    return k;
}

// Both kinds measured.
FitTexts MeasureTexts(TForm1 &form, CaptionMeasure &measure)
{
    FitTexts t;
    const venmora::ui::ValueBoxPlaces boxes = venmora::ui::ValueBoxesIn(form, {});
    for (std::size_t b = 0; b < boxes.size(); ++b)
        t.floor[b] = NeededEditWidth(*boxes[b].first, QString::fromLatin1(kWidestValue));
    t.duct = MeasureKind(form, true, t.floor, measure);
    t.outlet = MeasureKind(form, false, t.floor, measure);
    return t;
}

// How many pixels the narrowest value box and the widest mode button lack
// under every set of captions of both kinds, and under those in force
// (those without a unit where a kind has no style): the window as laid
// out at its present width, each set's columns worked out from it.
struct StyleDeficits {
    int valueBoxes = 0;
    int modeButtons = 0;
};

StyleDeficits DeficitsOverStyles(const TForm1 &form, const FitTexts &t)
{
    StyleDeficits d;
    const venmora::ui::ValueBoxPlaces shown = venmora::ui::ValueBoxesIn(form, {});
    for (std::size_t b = 0; b < shown.size(); ++b)
        d.valueBoxes = std::max(d.valueBoxes, t.floor[b] - shown[b].first->width());
    d.modeButtons = ModeButtonDeficit(form);
    const PropsInput base = venmora::ui::PanelLayoutInput(form);
    for (const auto &[kind, button] : {std::pair{&t.duct, static_cast<const QWidget *>(form.RBT1)},
                                       std::pair{&t.outlet, static_cast<const QWidget *>(form.bRB1)}}) {
        const int room = button->parentWidget()->width() - button->x();
        for (const CaptionFit &set : kind->sets) {
            PropsInput in = base;
            set.widths.ApplyTo(in);
            const venmora::ui::ValueBoxPlaces places = venmora::ui::ValueBoxesIn(form, LayoutProps(in));
            for (std::size_t b = 0; b < places.size(); ++b)
                if (set.needed[b] > 0)
                    d.valueBoxes = std::max(d.valueBoxes, set.needed[b] - places[b].second.width);
            d.modeButtons = std::max(d.modeButtons, set.widths.listModeButton - room);
        }
    }
    return d;
}

// A changed size laid out at once, also on a window not yet shown.
void SetClientSize(TForm1 &form, int width, int height)
{
    vw::SetClientSize(&form, width, height);
    form.FormResize(&form);
}

// Widens the window from its present width until every value box holds its
// texts under every set of captions, and the tabs hold every summary line
// and mode button, within `maxWidth`; then back to the narrowest width
// between the two that still does. The steps assume the least rate at
// which a box grows with the window, and the layout's truncations may leave
// a pixel short after one round, hence a few.
void WidenToFit(TForm1 &form, const FitTexts &t, int maxWidth)
{
    // The summary lines and the mode buttons grow with the window pixel for
    // pixel.
    const auto lineDeficit = [&](const StyleDeficits &d) {
        return std::max({SummaryLineDeficit(*form.Select, t.duct.widestLine),
                         SummaryLineDeficit(*form.Select2, t.outlet.widestLine), d.modeButtons});
    };
    const auto fits = [&] {
        const StyleDeficits d = DeficitsOverStyles(form, t);
        return lineDeficit(d) <= 0 && d.valueBoxes <= 0;
    };
    const int narrowest = form.width();
    for (int round = 0; round < 4; ++round) {
        const StyleDeficits d = DeficitsOverStyles(form, t);
        const int lines = lineDeficit(d);
        const int forLines = lines > 0 ? std::min(form.width() + lines, maxWidth) : 0;
        const int forValues = FittedClientWidth(form.width(), d.valueBoxes, maxWidth);
        const int wider = std::max(forValues, forLines);
        if (wider <= form.width())
            break;
        SetClientSize(form, wider, form.height());
    }
    // The steps may overshoot where a box grows faster than the least rate
    // they assume: the narrowest width that still fits, between the one
    // started from (too narrow) and the one reached.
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

// The bounds the placement restored from the settings file: before the
// window is framed the client stands for the whole outer size.
OuterBounds RestoredOuter(const TForm1 &form)
{
    const QRect outer = vw::OuterBounds(&form);
    return {outer.x(), outer.y(), outer.width(), outer.height()};
}

} // namespace

void venmora::startup::SetRestartedForAppearance(bool on) { g_restartedForAppearance = on; }
bool venmora::startup::RestartedForAppearance() { return g_restartedForAppearance; }

void venmora::startup::FitWindowToFont(TForm1 &form, const IniDocument &settings, bool imported)
{
    // Whatever this start does to the width, the styles loaded are those
    // it stands for: a width stored was the user's with them.
    RememberFittedStyles(form);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The captions with units are final only now.
    form.FormResize(&form);
    CaptionMeasure measure(form);
    const int least = LeastClientWidth(form, measure);
    if (!IsFirstStart(settings)) {
        if (RestartedForAppearance() || imported)
            FitRestartedWindow(form, measure, least);
        else
            RaiseOnScreen(form, RestoredOuter(form), least, 0);
        form.setMinimumWidth(least);
        return;
    }
    // The default size suits narrow fonts; a wider platform font, or a
    // style whose values run long (a dynamic pressure "0.00726" that reads
    // "0.0072"), would cut values of the properties panels. So the window
    // is widened until every value box holds the widest value the loaded
    // styles give for typical flows and the tabs hold every summary line,
    // within the screen's available width.
    const ClientLimits limits = MaxClientSize(form, *screen);
    const QRect start = vw::OuterBounds(&form);
    const OuterBounds centredStart = CentredBounds(start.width(), start.height(), PrimaryScreenArea());
    const bool centred = start.topLeft() == QPoint(centredStart.left, centredStart.top);
    if (form.width() < least)
        SetClientSize(form, least, form.height());
    WidenToFit(form, MeasureTexts(form, measure), limits.width);
    // Heights from the real font: both panels as high as the duct panel's
    // last row needs (the outlet panel's, should it be lower), and the
    // window tall enough that both candidate lists keep two whole rows.
    const int panel = std::max(NeededPanelHeight(*form.d_pro), NeededPanelHeight(*form.h_pro));
    FitListHeights(form, panel, panel, limits.height);
    form.setMinimumWidth(least);
    // A window the placement centred stays centred; one that kept its
    // designed place (a section with the settings dialog's keys alone)
    // keeps it, within the screen. Both by their outer size, once the
    // frame is known.
    if (centred)
        CentreOnScreen(form);
    else
        KeepOnScreen(form);
}

void venmora::startup::FitRestartedWindow(TForm1 &form, CaptionMeasure &measure, int leastWidth)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const OuterBounds restored = RestoredOuter(form);
    const ClientLimits limits = MaxClientSize(form, *screen);
    // The stored heights were the user's choice in the former font: each
    // panel keeps a larger one and is raised to its last row otherwise.
    const int duct = std::max(form.d_pro->height(), NeededPanelHeight(*form.d_pro));
    const int outlet = std::max(form.h_pro->height(), NeededPanelHeight(*form.h_pro));
    // The least width at which the new font's texts show whole, as a first
    // start finds it from the window's least width; the stored width holds
    // where it is wider than that.
    const int stored = form.width();
    SetClientSize(form, leastWidth, form.height());
    WidenToFit(form, MeasureTexts(form, measure), limits.width);
    const int fitted = form.width();
    SetClientSize(form, std::max(stored, fitted), form.height());
    FitListHeights(form, duct, outlet, limits.height);
    // The lists are measured on a client that will lose the frame: the
    // client size they and the texts need is kept, and the frame added to
    // it, once the window manager has framed the window.
    const int lists = std::max(ListDeficit(*form.whl), ListDeficit(*form.hsbox));
    RaiseOnScreen(form, restored, fitted, form.height() + lists);
}

void venmora::startup::FitWindowToNewStyles(TForm1 &form)
{
    // Only styles whose numbers the width does not stand for yet: a window
    // the user narrowed stays so while the styles are those it had.
    bool fresh = false;
    for (const bool duct : {true, false}) {
        const std::vector<std::vector<double>> &known = form.FittedStyles[duct ? 0 : 1];
        for (const std::vector<double> &numbers : KindNumbers(form, duct))
            fresh = fresh || !std::binary_search(known.begin(), known.end(), numbers);
    }
    RememberFittedStyles(form);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!fresh || !screen)
        return;
    // As a restart fits the window, from the width it has: never narrower
    // or lower, the frame kept on the screen.
    const OuterBounds before = RestoredOuter(form);
    const ClientLimits limits = MaxClientSize(form, *screen);
    const int duct = std::max(form.d_pro->height(), NeededPanelHeight(*form.d_pro));
    const int outlet = std::max(form.h_pro->height(), NeededPanelHeight(*form.h_pro));
    form.FormResize(&form);
    CaptionMeasure measure(form);
    WidenToFit(form, MeasureTexts(form, measure), limits.width);
    FitListHeights(form, duct, outlet, limits.height);
    const int lists = std::max(ListDeficit(*form.whl), ListDeficit(*form.hsbox));
    RaiseOnScreen(form, before, form.width(), form.height() + lists);
}
