// Each tab draws the theme at a hue of its own; the hue follows the tab
// shown, also when the click that shows it is the one that brings the
// window back from another program's (the keyboard focus then comes a
// moment later, or not into the page at all).
#include "journey_fixture.h"

#include "ui/tab_support.h"

#include <QMenu>

using namespace journey;

namespace {

class TabHueTest : public JourneyTest {};

TEST_F(TabHueTest, TheHueFollowsTheTabShownWhateverTheFocus)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        // A theme chosen from the pop-up menu on the outlet tab.
        ShowTabByClick(s, f, 1);
        s.Need(s.Click(f.L_fl2, 3), "the right click did not arrive");
        s.Need(s.WaitFor([&] { return f.PopM->isVisible(); }), "the pop-up menu did not open");
        s.Need(s.ClickAt(s.Gui([&f] {
                   return f.PopM->mapToGlobal(f.PopM->actionGeometry(f.Skin1->menuAction()).center());
               })),
               "the click on the theme menu did not arrive");
        s.Need(s.WaitFor([&] { return f.Skin1->isVisible(); }), "the theme menu did not open");
        QAction *theme = s.Gui([&f] { return f.Skin1->actions().value(2); });
        s.Need(theme != nullptr, "no theme in the menu");
        s.Need(s.ClickAt(s.Gui([&] { return f.Skin1->mapToGlobal(f.Skin1->actionGeometry(theme).center()); })),
               "the click on the theme did not arrive");
        s.Need(s.WaitFor([&] { return f.SKM->Active && !f.PopM->isVisible(); }), "the theme did not come on");
        EXPECT_EQ(s.Gui([&] { return f.SKM->HueOffset; }), venmora::ui::kOutletHueOffset);
        const auto highlight = [] { return QApplication::palette().color(QPalette::Highlight).name().toStdString(); };
        const std::string outletHighlight = s.Gui(highlight);

        // Another program's window clicked, which takes the keys from this
        // one; then onto the duct tab and a click there in one go.
        const unsigned long other = s.X().OpenOtherWindow({1040, 880, 230, 130}, DeadlineMs());
        s.Need(other != 0, "the other program's window did not come");
        s.X().ClickOther(other);
        s.Need(s.WaitFor([&] { return !f.isActiveWindow(); }), "the window stayed active after a click elsewhere");
        s.Need(s.ClickInOneGo(TabPoint(s, f, 0)), "the click on the duct tab did not arrive");
        s.Need(s.WaitFor([&] { return f.PC_1->ActivePage() == f.TS_1; }), "the duct tab did not show");
        EXPECT_TRUE(s.WaitFor([&] { return f.SKM->HueOffset == venmora::ui::kDuctHueOffset; }))
            << "the duct tab keeps the hue " << s.Gui([&] { return f.SKM->HueOffset; });
        EXPECT_NE(s.Gui(highlight), outletHighlight) << "the selected row keeps the outlet tab's colour";
        // And the window is the user's again, the focus in the duct tab.
        EXPECT_TRUE(s.WaitFor([&] { return f.isActiveWindow() && f.TS_1->isAncestorOf(QApplication::focusWidget()); }))
            << "focus " << s.Gui([] { return NameOf(QApplication::focusWidget()); });
    });
}

} // namespace
