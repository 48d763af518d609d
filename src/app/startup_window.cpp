// The main window's place and size at start-up, from the [Window] section
// of the settings file or, on a first start, a density-scaled default
// centred on the primary screen.
#include "app/Main.h"
#include "app/panel_heights.h"
#include "app/startup_placement.h"
#include "app/startup_steps.h"
#include "platform/ini_file.h"
#include "platform/widgets/align.h"

#include <QGuiApplication>
#include <QScreen>

using namespace venmora::startup;
namespace vw = venmora::widgets;

namespace {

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

void TForm1::RestoreWindowPlacement(const venmora::IniDocument &Settings)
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

            // Stored heights taller than the rows are lowered by the next
            // layout pass, but given back at shut-down (panel_heights.h).
            const auto restorePanel = [&](vw::GroupBox *panel, vw::Splitter *splitter, const char *key) {
                const int height =
                    RestoredPanelHeight(Settings.ReadInteger("Window", key, panel->height()), available.height);
                vw::SetHeight(panel, height);
                if (Settings.ValueExists("Window", key))
                    KeepStoredPanelHeight(*panel, *splitter, height);
            };
            restorePanel(d_pro, d_spli, "D_prop");
            restorePanel(h_pro, h_spli, "H_prop");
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
    CentreOnScreen(*this);
}

namespace {

QRect ToRect(const OuterBounds &b) { return {b.left, b.top, b.width, b.height}; }

// The work area as the window's frame may fill it. Where Qt scales the
// screen by a fraction it knows the frame only to the nearest logical pixel,
// which may be a pixel too thin on each side: that pixel is kept free.
ScreenArea WorkAreaFor(const QWidget &window)
{
    ScreenArea area = PrimaryScreenArea(true);
    const int slack = vw::FrameSlack(&window);
    if (area.width > 2 * slack && area.height > 2 * slack)
        area = {area.x + slack, area.y + slack, area.width - 2 * slack, area.height - 2 * slack};
    return area;
}

} // namespace

void venmora::startup::CentreOnScreen(TForm1 &form)
{
    // Centred by the outer size: the frame a window manager adds counts,
    // and a window that the frame takes past the work area (a large font on
    // a small screen) gives up height there, its candidate lists fewer rows.
    const QSize client = form.size();
    const ScreenArea screen = PrimaryScreenArea();
    const ScreenArea workArea = WorkAreaFor(form);
    vw::PlaceByFrame(&form, [client, screen, workArea](const QMargins &frame) {
        const QSize outer = client.grownBy(frame);
        return ToRect(OnWorkArea(CentredBounds(outer.width(), outer.height(), screen), workArea));
    });
}

void venmora::startup::KeepOnScreen(TForm1 &form)
{
    const QSize client = form.size();
    const QPoint corner = vw::OuterBounds(&form).topLeft();
    const ScreenArea screen = PrimaryScreenArea();
    const ScreenArea workArea = WorkAreaFor(form);
    vw::PlaceByFrame(&form, [client, corner, screen, workArea](const QMargins &frame) {
        const QSize outer = client.grownBy(frame);
        const OuterBounds wanted{corner.x(), corner.y(), outer.width(), outer.height()};
        return ToRect(OnWorkArea(RestoredBounds(wanted, wanted, screen, {}), workArea));
    });
}

void venmora::startup::RaiseOnScreen(TForm1 &form, const OuterBounds &restored, int leastClientWidth,
                                     int leastClientHeight)
{
    const ScreenArea screen = PrimaryScreenArea();
    const ScreenArea available = PrimaryScreenArea(true);
    vw::PlaceByFrame(&form, [=](const QMargins &frame) {
        return ToRect(RaisedBounds(restored, {frame.left() + frame.right(), frame.top() + frame.bottom()},
                                   {leastClientWidth, leastClientHeight}, screen, available));
    });
}

ScreenArea venmora::startup::PrimaryScreenArea(bool available)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect r = available ? screen->availableGeometry() : screen->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

bool venmora::startup::IsFirstStart(const IniDocument &settings)
{
    // The settings dialog keeps its place in the same section, also before
    // the main window ever closed (a first start that opened the dialog):
    // only the window's own keys tell that a placement was stored.
    for (const char *key : {"Top", "Left", "Width", "Height", "D_prop", "H_prop"})
        if (settings.ValueExists("Window", key))
            return false;
    return true;
}
