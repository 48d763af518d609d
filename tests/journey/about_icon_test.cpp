// The about box's icon: a right click on it, through the X server, opens the
// main window's pop-up menu over the box, and the menu's About opens a
// second box over the first; each closes by Return, the second first, as
// soon as the box below has the keys, and the main window has them back.
#include "journey_fixture.h"

#include "appearance/BriAbout.h"

#include <QMenu>

using namespace journey;

namespace {

class AboutIconTest : public JourneyTest {};

TEST_F(AboutIconTest, TheIconsRightClickOpensTheMenuAndItsAboutASecondBox)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    // Filled as the boxes go, on the program's thread, which closes a box
    // the script leaves open only after the script is through.
    std::vector<std::string> closed;
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        const auto chooseAbout = [&](const std::string &where) {
            s.Need(s.WaitFor([&f] { return f.PopM->isVisible(); }), "the pop-up menu did not open " + where);
            const QPoint at = s.Gui([&f] { return f.PopM->mapToGlobal(f.PopM->actionGeometry(f.about).center()); });
            s.Need(s.ClickAt(at), "the click on About did not arrive " + where);
        };
        s.Need(s.Click(f.L_fl, 3), "the right click on the main window did not arrive");
        chooseAbout("on the main window");
        auto *first = s.WaitForModal<TAboutBox>();
        s.Need(first != nullptr, "the about box did not open: " + s.ModalReport());
        WaitUntilPlaced(s, first);

        // Its middle and each of its corners.
        const QSize icon = s.Gui([first] { return first->Ibri->size(); });
        for (const QPoint &local : {QPoint(icon.width() / 2, icon.height() / 2), QPoint(2, 2),
                                    QPoint(icon.width() - 3, 2), QPoint(2, icon.height() - 3),
                                    QPoint(icon.width() - 3, icon.height() - 3)}) {
            s.Need(s.Click(first->Ibri, local, 3), "the right click on the icon did not arrive");
            EXPECT_TRUE(s.WaitFor([&f] { return f.PopM->isVisible(); }))
                << "the right click at " << local.x() << "," << local.y() << " of the icon opened no menu";
            s.Gui([&f] { f.PopM->hide(); });
        }

        s.Need(s.Click(first->Ibri, 3), "the right click on the icon did not arrive");
        chooseAbout("on the about box's icon");
        auto *second = s.WaitForModal<TAboutBox>();
        s.Need(second != nullptr && second != first, "no second about box came: " + s.ModalReport());
        s.Gui([&] {
            QObject::connect(first, &QObject::destroyed, [&closed] { closed.push_back("first"); });
            QObject::connect(second, &QObject::destroyed, [&closed] { closed.push_back("second"); });
        });
        s.Need(s.Key("Return"), "Return did not reach the second about box");
        const bool back = s.WaitFor([&] { return Script::ModalWidget() == first; }) && s.WaitForKeys(first);
        s.Need(back, "the first about box did not take the keys back: " +
                         s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " + s.XFocusName());
        s.Need(s.Key("Return"), "Return did not reach the first about box");
        s.Need(s.WaitFor([&] { return AboutBox == nullptr; }) && s.WaitForKeys(&f),
               "the main window did not come back: " + s.Gui([] { return Script::DescribeWindows(); }) +
                   ", X focus " + s.XFocusName());
        EXPECT_EQ(s.Gui([&] { return closed; }), (std::vector<std::string>{"second", "first"}));
    });
}

} // namespace
