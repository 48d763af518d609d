// Window commands: the settings dialog's opening (its kind, its place, the
// stay-on-top state around it, never two at once), stay on top, the about
// box and the help file.
#include "tab_fixture.h"

#include "appearance/BriAbout.h"
#include "dialogs/Size_Prop.h"
#include "platform/ini_file.h"
#include "ui/tab_support.h"

#include <QScreen>

#include <functional>

using namespace tab_test;

namespace {

// Runs `visit` once on the first modal window that opens, then closes it
// (and any other modal window after it).
class ModalVisitor {
public:
    // Starts polling at once, so it must be built before the click or trigger that opens the
    // dialog. That call returns only after the dialog closes, and the timer keeps firing inside
    // the dialog's own event loop.
    explicit ModalVisitor(std::function<void(QWidget *)> visit) : visit_(std::move(visit))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            // The flag limits the visit to the first window; later ticks skip it and go straight
            // to closing.
            if (!visited_) {
                visited_ = true;
                visit_(w);
            }
            // Closing ends the modal loop and lets the blocked call in the test return. A failed
            // ASSERT inside the visit leaves only that lambda, so this line still runs and the
            // test doesn't hang.
            w->close();
        });
        timer_.start(10);
    }
    bool Visited() const { return visited_; }

private:
    std::function<void(QWidget *)> visit_;
    // Owned by the visitor, so polling and the captured `this` end together when the visitor
    // leaves its scope.
    QTimer timer_;
    bool visited_ = false;
};

// Receives the files the desktop would open.
class OpenRecorder {
public:
    OpenRecorder()
    {
        venmora::ui::SetDesktopOpenerForTests([this](const std::string &path) { paths.push_back(path); });
    }
    // The installed callback writes into this object's vector, so it has to be removed before the
    // vector is gone.
    ~OpenRecorder() { venmora::ui::SetDesktopOpenerForTests(nullptr); }
    std::vector<std::string> paths;
};

} // namespace

TEST_F(TabTest, TheSettingsButtonOpensTheDialogForItsOwnTabsStyles)
{
    TForm1 &f = Open();
    f.PC_1->SetActivePage(f.TS_2);
    f.ActiveTab = 0;   // as if the focus had never entered the outlet tab
    std::string caption;
    // Both flags start at the opposite of the expected values, so the checks can't pass by default
    // if the visit is cut short.
    bool ductShown = true, outletShown = false;
    int kind = -1;
    // The findings are copied out because the dialog no longer exists after the click: DuctStyle
    // is null by then.
    ModalVisitor visitor([&](QWidget *w) {
        auto *d = dynamic_cast<TDuctStyle *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(DuctStyle, d);
        caption = d->Caption();
        ductShown = !d->d_area->isHidden();
        outletShown = !d->h_area->isHidden();
        kind = f.ActiveTab;
    });
    QTest::mouseClick(f.Select2, Qt::LeftButton);
    ASSERT_TRUE(visitor.Visited());
    EXPECT_EQ(caption, Str(1115));
    EXPECT_FALSE(ductShown);
    EXPECT_TRUE(outletShown);
    // ActiveTab was forced to 0 above, so a 1 here shows that the outlet tab's button sets the
    // kind itself.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(DuctStyle, nullptr);
}

TEST_F(TabTest, TheDialogOpensWhereItWasLeftWholeOnTheScreenAndCentredWhenThatIsOnNoScreen)
{
    TForm1 &f = Open();
    {
        // Each visitor gets its own block. One left alive would keep polling and could close the
        // next dialog before the new visitor has seen it.
        ModalVisitor visitor([](QWidget *w) { w->move(123, 77); });
        QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
        ASSERT_TRUE(visitor.Visited());
    }
    venmora::IniFile settings(settings_);
    // The -1 default tells a position that was not saved from one that was.
    EXPECT_EQ(settings.ReadInteger("Window", "CfgTop", -1), 77);
    EXPECT_EQ(settings.ReadInteger("Window", "CfgLeft", -1), 123);
    QPoint place;
    {
        ModalVisitor visitor([&](QWidget *w) { place = w->pos(); });
        QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
    }
    EXPECT_EQ(place, QPoint(123, 77));

    venmora::IniFile(settings_).WriteInteger("Window", "CfgTop", 5000);
    venmora::IniFile(settings_).WriteInteger("Window", "CfgLeft", -4000);
    QSize size;
    {
        ModalVisitor visitor([&](QWidget *w) {
            // For a window, pos() is the corner including the frame, so it is paired with the
            // frame's size, not the size of the contents.
            place = w->pos();
            size = w->frameGeometry().size();
        });
        QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
    }
    // Centred from the dialog's size before its own layout settles.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centre = QRect(place, size).center();
    EXPECT_NEAR(centre.x(), screen.center().x(), 4);
    EXPECT_NEAR(centre.y(), screen.center().y(), 4);

    // Left mostly off the screen's bottom right corner: moved onto it, the
    // whole dialog in reach.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    venmora::IniFile(settings_).WriteInteger("Window", "CfgTop", work.bottom() - 124);
    // On a work area 800 wide starting at 0, right() is 799 and the saved left edge 519, which
    // leaves 281 columns on the screen.
    venmora::IniFile(settings_).WriteInteger("Window", "CfgLeft", work.right() - 280);
    {
        ModalVisitor visitor([&](QWidget *w) {
            place = w->pos();
            size = w->frameGeometry().size();
        });
        QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
    }
    EXPECT_TRUE(work.contains(QRect(place, size))) << place.x() << "," << place.y() << " " << size.width() << "x"
                                                   << size.height();
    // Stricter than the containment check: the dialog moves just far enough for its corner to meet
    // the work area's corner.
    EXPECT_EQ(QRect(place, size).bottomRight(), work.bottomRight());
}

TEST_F(TabTest, StayOnTopIsLiftedWhileAModalWindowIsOpen)
{
    TForm1 &f = Open();
    f.topview->trigger();
    EXPECT_TRUE(f.topview->isChecked());
    EXPECT_TRUE(f.StayOnTop());
    // Starts true, so the later EXPECT_FALSE also fails if no dialog was visited.
    bool onTopDuringDialog = true;
    {
        ModalVisitor visitor([&](QWidget *) { onTopDuringDialog = f.StayOnTop(); });
        QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
    }
    EXPECT_FALSE(onTopDuringDialog);
    EXPECT_TRUE(f.StayOnTop());

    bool onTopDuringAbout = true, ownWindow = false;
    {
        ModalVisitor visitor([&](QWidget *w) {
            onTopDuringAbout = f.StayOnTop();
            ownWindow = w == AboutBox && w->isWindow() && w->isModal();
        });
        f.about->trigger();
        ASSERT_TRUE(visitor.Visited());
    }
    EXPECT_FALSE(onTopDuringAbout);
    EXPECT_TRUE(ownWindow);
    EXPECT_EQ(AboutBox, nullptr);
    EXPECT_TRUE(f.StayOnTop());

    f.topview->trigger();
    EXPECT_FALSE(f.topview->isChecked());
    EXPECT_FALSE(f.StayOnTop());
}

TEST_F(TabTest, AnImpossibleAirWhileTheDialogIsOpenOpensNoSecondDialog)
{
    // The second row differs in its air values, 120.00 and 100.00 against 20.00 and 0.00, and is
    // refused with message 1150.
    const std::vector<std::string> styles = {
        "  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0",
        "  2,\"Hot\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 120.00,100.00, 0, 0, 0, 0, 0, 0",
    };
    TForm1 &f = Open(Section("Venmora_Duct.cfg", styles));
    // Taken while the first style is in force; the refused style must leave it unchanged.
    const double density = f.Density;
    int dialogsOpen = 0;
    {
        ModalVisitor visitor([&](QWidget *w) {
            // What the dialog's Apply does: select the style and apply it.
            f.DuctStyleCB->SetItemIndex(1);
            f.DuctStyleIndex = 1;
            f.DuctStyleCBChange(w);
            // Here 2 means that the active modal window is no longer the visited one, and a
            // remaining 0 that the visit did not get this far.
            dialogsOpen = QApplication::activeModalWidget() == w ? 1 : 2;
        });
        QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
        ASSERT_TRUE(visitor.Visited());
    }
    EXPECT_EQ(dialogsOpen, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1150)}));
    EXPECT_EQ(f.Density, density);
}

TEST_F(TabTest, HelpOpensTheFileOfTheLanguageBesideTheProgram)
{
    // Installed before the help action runs, so the path is recorded instead of being handed to
    // the desktop.
    OpenRecorder recorder;
    TForm1 &f = Open();
    f.help1->trigger();
    EXPECT_EQ(recorder.paths, (std::vector<std::string>{prog_ + "/Vnmra_Help_en.html"}));
}

TEST_F(TabTest, HelpInJapaneseNamesTheJapaneseFile)
{
    CopyLanguageModule();
    OpenRecorder recorder;
    WriteSettings("", 1);
    // Start is used because Open would write the settings file again without the language argument
    // given above.
    TForm1 &f = Start();
    f.help1->trigger();
    EXPECT_EQ(recorder.paths, (std::vector<std::string>{prog_ + "/Vnmra_Help_jp.html"}));
}

TEST(ApplicationMessageBox, AnswersWithTheButtonThatClosedIt)
{
    using namespace venmora::widgets;
    std::vector<std::string> seen;
    // While a handler is set, it answers in place of a real box, and its result is passed back to
    // the caller.
    SetMessageBoxHandler([&](const std::string &text, const std::string &caption, MsgButtons buttons) {
        seen.push_back(caption + "|" + text + "|" + std::to_string(static_cast<int>(buttons)));
        return MsgResult::Cancel;
    });
    EXPECT_EQ(MessageBox("Sure?", "Venmora - Warning", MsgButtons::OkCancel), MsgResult::Cancel);
    EXPECT_EQ(seen, (std::vector<std::string>{"Venmora - Warning|Sure?|1"}));
    // Needed before the loop below, which tests the real box; it also drops the lambda's reference
    // to `seen`.
    SetMessageBoxHandler(nullptr);
    // The real box: Escape closes it as Cancel, or as No for a yes/no question.
    for (auto [buttons, expected] : {std::pair{MsgButtons::OkCancel, MsgResult::Cancel},
                                     std::pair{MsgButtons::YesNo, MsgResult::No},
                                     std::pair{MsgButtons::Ok, MsgResult::Ok}}) {
        // Scheduled first because MessageBox blocks; the key press arrives from within the box's
        // own event loop.
        QTimer::singleShot(30, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_EQ(MessageBox("Text", "Caption", buttons, MsgIcon::Error), expected);
    }
}
