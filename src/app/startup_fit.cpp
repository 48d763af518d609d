// The window fitted to the platform's fonts at the end of the start-up: on
// a first start wide enough for the values and summary lines the loaded
// styles produce, tall enough for every row of both properties panels and
// two rows of candidates; after a restart for a new language or font, the
// panels raised to what the new font needs.
#include "app/Main.h"
#include "app/startup_fit_measures.h"
#include "app/startup_placement.h"
#include "app/startup_steps.h"
#include "calc/air.h"
#include "platform/ini_file.h"
#include "platform/widgets/align.h"
#include "ui/tab_support.h"
#include "ui/typical_values.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using namespace venmora::startup;
namespace vw = venmora::widgets;

namespace {

bool g_restartedForAppearance = false;

// The value the boxes hold room for when no style gives one.
constexpr char kWidestValue[] = "0.0000";

using venmora::ui::WidestValues;

// The widest values of each style of a kind, and the room the boxes give
// them under that style's captions (whose units make the labels wider or
// narrower).
struct KindValues {
    std::vector<WidestValues> perStyle;
    void (*showCaptions)(TForm1 &, int);
};

KindValues ValuesOfKind(const TForm1 &form, bool duct)
{
    KindValues k;
    k.showCaptions = duct ? venmora::ui::ShowDuctCaptionsOf : venmora::ui::ShowOutletCaptionsOf;
    const std::size_t n = duct ? form.DuctStyleNames.size() : form.DiffuserStyleNames.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int style = static_cast<int>(i);
        k.perStyle.push_back(duct ? venmora::ui::WidestDuctValues(form, style)
                                  : venmora::ui::WidestOutletValues(form, style));
    }
    return k;
}

// How many pixels the narrowest value box and the widest mode button lack
// over the styles of both kinds, each laid out under its own captions (the
// list-mode buttons carry the style's length unit); the captions of the
// styles in force are back when it returns.
struct StyleDeficits {
    int valueBoxes = 0;
    int modeButtons = 0;
};

StyleDeficits DeficitsOverStyles(TForm1 &form, const KindValues &duct, const KindValues &outlet,
                                 const WidestValues &floor)
{
    StyleDeficits d;
    d.valueBoxes = ValueBoxDeficit(floor);
    for (const KindValues *kind : {&duct, &outlet}) {
        for (std::size_t i = 0; i < kind->perStyle.size(); ++i) {
            kind->showCaptions(form, static_cast<int>(i));
            form.FormResize(&form);
            d.valueBoxes = std::max(d.valueBoxes, ValueBoxDeficit(kind->perStyle[i]));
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

std::vector<QString> SummaryLines(const TForm1 &form, bool duct)
{
    std::vector<QString> lines;
    const std::size_t n = duct ? form.DuctStyleNames.size() : form.DiffuserStyleNames.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int style = static_cast<int>(i);
        if (!duct) {
            lines.push_back(QString::fromStdString(venmora::ui::OutletSummaryLine(form, style)));
            continue;
        }
        // The density the line shows is that of the style's own air, once
        // applied; a style whose air cannot be computed keeps the one before.
        const venmora::AirProperties air = venmora::CalcAirProperties(
            form.DuctPressures[i], form.DuctTemperatures[i], form.DuctHumidities[i]);
        lines.push_back(QString::fromStdString(
            venmora::ui::DuctSummaryLine(form, style, air.result == 1 ? air.density : form.Density)));
    }
    return lines;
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
    const QSize before = form.size();
    form.FormResize(&form);
    const KindValues duct = ValuesOfKind(form, true);
    const KindValues outlet = ValuesOfKind(form, false);
    WidestValues floor;
    for (const vw::Edit *e : {form.E_as, form.E_wv, form.E_ap, form.E_dp, form.E_aq, form.E_fai, form.M_wv, form.hsk,
                              form.hsv, form.hsj, form.hsy, form.haq})
        floor.emplace_back(e, QString::fromLatin1(kWidestValue));
    const std::vector<QString> ductLines = SummaryLines(form, true);
    const std::vector<QString> outletLines = SummaryLines(form, false);
    // The summary lines and the mode buttons grow with the window pixel for
    // pixel.
    const auto lineDeficit = [&](const StyleDeficits &d) {
        return std::max({SummaryLineDeficit(*form.Select, ductLines), SummaryLineDeficit(*form.Select2, outletLines),
                         d.modeButtons});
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
    if (form.size() == before)
        return;
    // A window the placement centred stays centred; one that kept its
    // designed place (a section with the settings dialog's keys alone)
    // keeps it, within the screen.
    const QRect outer = vw::OuterBounds(&form);
    const OuterBounds now{outer.x(), outer.y(), outer.width(), outer.height()};
    const OuterBounds placed = centred ? CentredBounds(outer.width(), outer.height(), PrimaryScreenArea())
                                       : RestoredBounds(now, now, PrimaryScreenArea(), {});
    form.move(placed.left, placed.top);
}

void venmora::startup::RaisePanelsForFont(TForm1 &form)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The stored heights were the user's choice in the former font: each
    // panel keeps a larger one and is raised to its last row otherwise.
    form.FormResize(&form);
    const int duct = std::max(form.d_pro->height(), NeededPanelHeight(*form.d_pro));
    const int outlet = std::max(form.h_pro->height(), NeededPanelHeight(*form.h_pro));
    const QSize before = form.size();
    FitListHeights(form, duct, outlet, MaxClientSize(form, *screen).height);
    if (form.size() == before)
        return;
    const QRect outer = vw::OuterBounds(&form);
    const OuterBounds now{outer.x(), outer.y(), outer.width(), outer.height()};
    const OuterBounds placed = RestoredBounds(now, now, PrimaryScreenArea(), {});
    form.move(placed.left, placed.top);
}
