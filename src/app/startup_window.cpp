// The main window's place and size at start-up, from the [Window] section
// of the settings file or, on a first start, a density-scaled default
// centred on the primary screen.
#include "app/Main.h"
#include "app/startup_placement.h"
#include "app/startup_steps.h"
#include "platform/ini_file.h"
#include "platform/widgets/align.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

using namespace venmora::startup;
namespace vw = venmora::widgets;

namespace {

ScreenArea PrimaryScreenArea(bool available = false)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect r = available ? screen->availableGeometry() : screen->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

// The widest text a value box of the properties panels shows in practice.
constexpr char kWidestValue[] = "0.0000";

// The width an edit needs to show `text` whole in its own font: the text,
// the frame and text margins, the line edit's own 2-pixel margins and the
// cursor's pixel.
int NeededEditWidth(const QLineEdit &edit, const QString &text)
{
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.rect = QRect(0, 0, 1000, edit.height());
    opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (edit.isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit);
    const QMargins text_margins = edit.textMargins();
    const int chrome = opt.rect.width() - contents.width() + text_margins.left() + text_margins.right();
    // The glyphs' own overhang counts, not the font's widest one (some
    // fonts have glyphs overhanging by a dozen pixels, digits do not).
    const QFontMetrics fm(edit.font());
    const QRect ink = fm.boundingRect(text);
    const int textWidth = std::max(fm.horizontalAdvance(text), ink.right() + 1) - std::min(0, ink.left());
    return chrome + 2 * 2 + textWidth + 1;
}

// How many pixels the narrowest value box of the properties panels lacks
// for the widest value (0 or less when every box is wide enough).
int ValueBoxDeficit(const TForm1 &form)
{
    int deficit = 0;
    for (const QLineEdit *e : {form.E_as, form.E_wv, form.E_ap, form.E_dp, form.E_aq, form.E_fai, form.M_wv,
                               form.hsk, form.hsv, form.hsj, form.hsy, form.haq})
        deficit = std::max(deficit, NeededEditWidth(*e, QString::fromLatin1(kWidestValue)) - e->width());
    return deficit;
}

// The tab layout must see every size change before the placement reads
// bounds back; a hidden window gets no resize event from Qt until it is
// shown, so the layout is run here.
template <class Change>
void ChangeSize(TForm1 &form, Change change)
{
    const QSize before = form.size();
    change();
    if (form.size() != before && !form.isVisible())
        form.FormResize(&form);
}

} // namespace

void TForm1::RestoreWindowPlacement(venmora::IniFile &Settings)
{
    const ScreenArea screen = PrimaryScreenArea();

    if (Settings.SectionExists("Window")) {
        // A failure here (the platform or the layout that a size change
        // runs) keeps what was applied and lets the start-up go on.
        try {
            const QRect cur = vw::OuterBounds(this);
            OuterBounds stored;
            stored.top = Settings.ReadInteger("Window", "Top", cur.y());
            stored.left = Settings.ReadInteger("Window", "Left", cur.x());
            stored.width = Settings.ReadInteger("Window", "Width", cur.width());
            stored.height = Settings.ReadInteger("Window", "Height", cur.height());
            const ScreenArea available = PrimaryScreenArea(true);
            const OuterBounds placed =
                RestoredBounds(stored, {cur.x(), cur.y(), cur.width(), cur.height()}, screen, available);

            // One change of the bounds: the layout depends on the final
            // size only, so it runs once.
            ChangeSize(*this, [&] { vw::SetOuterBounds(this, placed.left, placed.top, placed.width, placed.height); });

            vw::SetHeight(d_pro, RestoredPanelHeight(Settings.ReadInteger("Window", "D_prop", d_pro->height()),
                                                     available.height));
            vw::SetHeight(h_pro, RestoredPanelHeight(Settings.ReadInteger("Window", "H_prop", h_pro->height()),
                                                     available.height));
        } catch (...) {
        }
        return;
    }

    const ClientSize client = DefaultClientSize(PixelsPerInch());
    vw::SetClientSize(this, client.width, client.height);
    // The panels' height is read off the laid-out last row, also when the
    // default size happens to be the size the window already had.
    if (!isVisible())
        FormResize(this);
    vw::SetHeight(d_pro, DefaultPanelHeight(M_wv->y(), M_wv->height()));
    vw::SetHeight(h_pro, d_pro->height());
    const QRect outer = vw::OuterBounds(this);
    const OuterBounds centred = CentredBounds(outer.width(), outer.height(), screen);
    move(centred.left, centred.top);
}

bool venmora::startup::IsFirstStart(const IniFile &settings)
{
    // The settings dialog keeps its place in the same section, also before
    // the main window ever closed (a first start that opened the dialog):
    // only the window's own keys tell that a placement was stored.
    for (const char *key : {"Top", "Left", "Width", "Height", "D_prop", "H_prop"})
        if (settings.ValueExists("Window", key))
            return false;
    return true;
}

void venmora::startup::FitFirstStartWidth(TForm1 &form, const IniFile &settings)
{
    if (!IsFirstStart(settings))
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The default size suits narrow fonts; a wider platform font cuts the
    // values of the properties panels (a dynamic pressure "0.0130" that
    // reads "130"), so the window is widened until every value box holds
    // the widest one, within the screen's available width. The captions
    // with their units are final only now, and the layout's truncations may
    // leave a pixel short after one round, hence a few. Only the width
    // changes: the panels keep the height the placement gave them.
    const int ductPanel = form.d_pro->height();
    const int outletPanel = form.h_pro->height();
    const int chrome = vw::OuterBounds(&form).width() - form.width();
    const int maxClient = screen->availableGeometry().width() - chrome;
    const int before = form.width();
    const QRect start = vw::OuterBounds(&form);
    const OuterBounds centredStart = CentredBounds(start.width(), start.height(), PrimaryScreenArea());
    const bool centred = start.topLeft() == QPoint(centredStart.left, centredStart.top);
    form.FormResize(&form);
    for (int round = 0; round < 4; ++round) {
        const int wider = FittedClientWidth(form.width(), ValueBoxDeficit(form), maxClient);
        if (wider <= form.width())
            break;
        vw::SetClientSize(&form, wider, form.height());
        form.FormResize(&form);
    }
    vw::SetHeight(form.d_pro, ductPanel);
    vw::SetHeight(form.h_pro, outletPanel);
    if (form.width() == before)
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
