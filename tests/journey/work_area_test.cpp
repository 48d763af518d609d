// A panel of another program along the top or the bottom of the screen (a
// desktop's task bar), which a window manager that keeps a work area
// (Openbox) leaves out of the area it gives windows: the main window's
// first start and the settings dialog's first opening lie on that area,
// caption and buttons clear of the panel, in English and in Japanese.
// CMake runs these on an 800x600 screen scaled by 1.5 at the largest
// interface font, where the dialog takes nearly the whole work area.
#include "journey_fixture.h"

#include "x11/panel.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

using namespace journey;

namespace {

constexpr int kPanelPixels = 60;   // of the server's screen

struct PanelCase {
    bool japanese;
    xtest::Panel::Edge edge;
};

class WorkAreaTest : public JourneyTest, public ::testing::WithParamInterface<PanelCase> {
protected:
    static QRect Outer(Script &s, QWidget *w)
    {
        const unsigned long id = s.Gui([w] { return static_cast<unsigned long>(w->winId()); });
        const xtest::Rect f = s.X().Frame(id);
        return QRect(f.x, f.y, f.width, f.height);
    }

    static std::string Describe(const QRect &r)
    {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
               std::to_string(r.y());
    }
};

TEST_P(WorkAreaTest, TheFirstPlacesLieOnTheWorkAreaAPanelLeaves)
{
    JOURNEY_NEED_SESSION();
    if (Session()->WindowManager() != xtest::Manager::Openbox)
        GTEST_SKIP() << "only a window manager that keeps a work area leaves a panel's strip out of it";
    const PanelCase c = GetParam();
    xtest::Panel panel(Session()->Name(), c.edge, kPanelPixels);
    ASSERT_TRUE(panel.Ready());
    ASSERT_TRUE(panel.WaitForWorkArea(DeadlineMs())) << "the window manager left the panel's strip in the work area";
    const xtest::Rect area = panel.Expected();
    const QRect work(area.x, area.y, area.width, area.height);
    // No [Window] places stored: a first start and a first opening.
    WriteSettings("[Font]\nFont_Size=12\n", c.japanese ? 1 : 0);
    std::vector<std::pair<std::string, std::string>> figures;
    Script s;
    s.Run([&] {
        // Qt has heard of the work area (in its own pixels).
        s.Need(s.WaitFor([work] {
                   const QScreen *screen = QGuiApplication::primaryScreen();
                   const qreal ratio = screen->devicePixelRatio();
                   const QRect available = screen->availableGeometry();
                   return std::abs(available.top() * ratio - work.top()) <= 1 &&
                          std::abs(available.height() * ratio - work.height()) <= 1;
               }),
               "Qt did not take in the work area");
        TForm1 &f = StartAndEnter(s);
        const QRect main = Outer(s, &f);
        EXPECT_TRUE(work.contains(main)) << "the main window " << Describe(main) << " on " << Describe(work);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        const QRect dialog = Outer(s, &d);
        EXPECT_TRUE(work.contains(dialog)) << "the dialog " << Describe(dialog) << " on " << Describe(work);
        figures.emplace_back("dialog", Describe(dialog) + " on " + Describe(work));
        const std::string units = s.Gui([&d] {
            std::string shown;
            for (const venmora::widgets::ComboBox *cb : {d.CB_SZ, d.CB_FL, d.CB_FV, d.CB_LS, d.CB_PR, d.CB_TM})
                shown += (shown.empty() ? "" : " | ") + cb->ShownText().toStdString();
            return shown;
        });
        figures.emplace_back("unit_lists", units);
        // Cancel, along the bottom, takes a click: it is not under the panel.
        const QPointer<TDuctStyle> open(&d);
        s.Need(s.Click(d.BtnCancel), "the click on Cancel did not arrive");
        s.Need(s.WaitFor([open] { return !open || !open->isVisible(); }), "Cancel did not close the dialog");
    });
    for (const auto &[key, value] : figures)
        RecordProperty(key, value);
}

std::string CaseName(const ::testing::TestParamInfo<PanelCase> &info)
{
    return std::string(info.param.japanese ? "Japanese" : "English") +
           (info.param.edge == xtest::Panel::Edge::Top ? "PanelAtTheTop" : "PanelAtTheBottom");
}

INSTANTIATE_TEST_SUITE_P(WithAPanel, WorkAreaTest,
                         ::testing::Values(PanelCase{false, xtest::Panel::Edge::Bottom},
                                           PanelCase{false, xtest::Panel::Edge::Top},
                                           PanelCase{true, xtest::Panel::Edge::Bottom},
                                           PanelCase{true, xtest::Panel::Edge::Top}),
                         CaseName);

} // namespace
