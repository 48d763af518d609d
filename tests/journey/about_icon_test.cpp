// The about box's icon: a right click on it, through the X server, opens the
// main window's pop-up menu over the box, and the menu's About opens a
// second box over the first; each closes, the second first, and the main
// window has its focus back.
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
        std::vector<std::string> closed;
        s.Gui([&] {
            QObject::connect(first, &QObject::destroyed, [&closed] { closed.push_back("first"); });
            QObject::connect(second, &QObject::destroyed, [&closed] { closed.push_back("second"); });
        });
        s.Need(s.Key("Return"), "Return did not reach the second about box");
        s.Need(s.WaitFor([&] { return Script::ModalWidget() == first && first->isActiveWindow(); }),
               "the first about box did not take the keys back: " + s.ModalReport());
        s.Need(s.Key("Return"), "Return did not reach the first about box");
        s.Need(s.WaitFor([&] { return AboutBox == nullptr && f.isActiveWindow(); }),
               "the main window did not come back: " + Script::DescribeWindows());
        EXPECT_EQ(s.Gui([&] { return closed; }), (std::vector<std::string>{"second", "first"}));
    });
}

} // namespace
