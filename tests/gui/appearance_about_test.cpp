// The about box, opened from the real window's pop-up menu: its texts, its
// banner at several screen densities, the web address and a second box
// opened from the icon's menu over the first.
#include "app/string_table.h"
#include "appearance/BriAbout.h"
#include "tab_fixture.h"

#include <QScreen>

#include <functional>

namespace {

using venmora::appearance::Place;

// Runs `visit` on each about box the first time it is the active modal
// window; the box stays open unless the visit closes it.
class AboutVisitor {
public:
    // Must exist before the about item is triggered: trigger() returns only after the box has
    // closed, so the timer has to do its work from inside the box's event loop. A visit that
    // leaves the box open keeps the test waiting there.
    explicit AboutVisitor(std::function<void(TAboutBox *)> visit) : visit_(std::move(visit))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Without a modal window, or with one of another type, the cast gives null and the
            // tick does nothing.
            auto *box = dynamic_cast<TAboutBox *>(QApplication::activeModalWidget());
            if (box && box != last_) {
                // Remembering the box keeps later ticks from visiting it again while it stays
                // open. The pointer is only compared, so it does no harm that it outlives the box.
                last_ = box;
                ++visits_;
                visit_(box);
            }
        });
        timer_.start(10);
    }
    int Visits() const { return visits_; }

private:
    std::function<void(TAboutBox *)> visit_;
    QTimer timer_;
    TAboutBox *last_ = nullptr;
    int visits_ = 0;
};

// Collects the addresses that would be opened, so no browser starts during a test. The opener
// holds a pointer to this object, which therefore has to stay in place until its destructor takes
// the opener out again.
class WebOpenRecorder {
public:
    WebOpenRecorder()
    {
        venmora::appearance::SetWebOpenerForTests([this](const std::string &a) { addresses.push_back(a); });
    }
    ~WebOpenRecorder() { venmora::appearance::SetWebOpenerForTests(nullptr); }
    std::vector<std::string> addresses;
};

class AboutTest : public tab_test::TabTest {
protected:
    static std::string Shown(const QLabel *l) { return l->text().toStdString(); }
    static int ScreenPpi() { return static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInch()); }
};

TEST_F(AboutTest, TheBoxShowsTheVersionsTheNoticesAndTheAddress)
{
    TForm1 &f = Open();
    // Set inside the visit and checked at the end; if no box appeared, none of the checks in the
    // visit would run and the test would pass without them.
    bool seen = false;
    {
        AboutVisitor visitor([&](TAboutBox *box) {
            seen = true;
            // The global pointer names the open box, and goes back to null once trigger() has
            // returned.
            EXPECT_EQ(box, AboutBox);
            EXPECT_EQ(box->windowTitle().toStdString(), "Version information");
            EXPECT_EQ(Shown(box->Lt2), "version " + f.VersionText);
            EXPECT_EQ(Shown(box->Lt3), "AC ver." + f.SKM->Version);
            EXPECT_EQ(Shown(box->Lcp1), "Copyright \u00A9 BRIVANE. All rights reserved.");
            EXPECT_EQ(Shown(box->Lcp2), Str(1091));
            EXPECT_EQ(Shown(box->Lurl), "(" + Str(1092) + ")");
            const QFont url = box->Lurl->font();
            EXPECT_TRUE(url.underline());
            EXPECT_FALSE(url.bold() || url.italic() || url.strikeOut());
            EXPECT_TRUE(box->Lt2->font().bold());
            EXPECT_EQ(box->B_Ok->font(), f.font());
            EXPECT_FALSE(box->Ibri->pixmap().isNull());
            EXPECT_FALSE(box->Image1->pixmap().isNull());
            // The expected size and banner place follow the density of the screen the test runs
            // on. The fixed numbers are tested separately in TheBannerFollowsTheScreensDensity.
            const int ppi = ScreenPpi();
            EXPECT_EQ(box->size(), QSize(venmora::appearance::ScaleFor(ppi, 308), venmora::appearance::ScaleFor(ppi, 151)));
            const QRect banner = box->Image1->geometry();
            EXPECT_EQ((Place{banner.x(), banner.y(), banner.width(), banner.height()}),
                      venmora::appearance::AboutBannerPlace(ppi, box->width()));
            EXPECT_EQ(box->focusWidget(), box->B_Ok);
            // Closes the box through its own button, which also lets the trigger() call below
            // return.
            QTest::mouseClick(box->B_Ok, Qt::LeftButton);
        });
        f.about->trigger();
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(AboutBox, nullptr);
}

TEST_F(AboutTest, TheBannerFollowsTheScreensDensity)
{
    struct Case {
        int ppi, clientWidth;
        Place banner;
    };
    // Lengths scale from 96 per inch: at 120, 308 becomes 385 and the banner's 168 becomes 210.
    // The banner is centred, so its left edge is (385 - 210) / 2 = 87.5, kept as 87.
    for (const Case &c : {Case{96, 308, {70, 5, 168, 21}}, Case{120, 385, {87, 6, 210, 26}},
                          Case{144, 462, {105, 8, 252, 31}}, Case{192, 616, {140, 10, 336, 42}}}) {
        EXPECT_EQ(venmora::appearance::ScaleFor(c.ppi, 308), c.clientWidth) << c.ppi;
        EXPECT_EQ(venmora::appearance::AboutBannerPlace(c.ppi, c.clientWidth), c.banner) << c.ppi;
    }
}

TEST_F(AboutTest, AClickOnTheAddressOpensThePageAndTheBoxStays)
{
    TForm1 &f = Open();
    WebOpenRecorder web;
    bool stillOpen = false;
    {
        AboutVisitor visitor([&](TAboutBox *box) {
            QTest::mouseClick(box->Lurl, Qt::LeftButton);
            // Has to be read during the visit, because the box no longer exists when trigger()
            // returns.
            stillOpen = box->isVisible() && AboutBox == box;
            box->close();
        });
        f.about->trigger();
    }
    EXPECT_EQ(web.addresses, std::vector<std::string>{"https://www.brivane.example/venmora/"});
    EXPECT_TRUE(stillOpen);
}

TEST_F(AboutTest, OnlyAWebPageIsEverOpened)
{
    WebOpenRecorder web;
    for (const char *address : {"https://www.brivane.example/venmora/", "http://example.org/a?b=1&c=2"})
        venmora::appearance::OpenWebAddress(address);
    for (const char *address : {"file:///usr/bin/xterm", "/usr/bin/xterm", "xterm", "javascript:alert(1)",
                                "https://", "", "ftp://example.org/"})
        venmora::appearance::OpenWebAddress(address);
    // Comparing the whole list shows both that the two pages arrived in order and that nothing
    // else did.
    EXPECT_EQ(web.addresses,
              (std::vector<std::string>{"https://www.brivane.example/venmora/", "http://example.org/a?b=1&c=2"}));
}

TEST_F(AboutTest, TheTextsComeFromTheLanguageInForceAndShowAsTheyAre)
{
    TForm1 &f = Open();
    const std::string module = prog_ + "/texts.mod";
    // The doubled backslash puts the two characters \s into the file; the box shows a space and
    // "A&B" in that place. The ampersands in the notice and the address must come through single
    // and unchanged.
    WriteText(module, "1089=JPN\n100=Info\n1090=\\sA&B\n1091=Credit\n1092=http://example.org/?a=1&b=2\n");
    // Loaded after the window is open but before the box is, so the box has to fetch its texts
    // when it is created. If loading fails, the checks below would only see the former language.
    ASSERT_TRUE(venmora::LoadLanguageModule(module, "JPN"));
    WebOpenRecorder web;
    {
        AboutVisitor visitor([&](TAboutBox *box) {
            EXPECT_EQ(box->windowTitle().toStdString(), "Info");
            EXPECT_EQ(Shown(box->Lcp1), "Copyright \u00A9 A&B");
            EXPECT_EQ(Shown(box->Lcp2), "Credit");
            EXPECT_EQ(Shown(box->Lurl), "(http://example.org/?a=1&b=2)");
            // The label shows the address in brackets, yet the address opened must be without
            // them.
            QTest::mouseClick(box->Lurl, Qt::LeftButton);
            box->close();
        });
        f.about->trigger();
    }
    EXPECT_EQ(web.addresses, std::vector<std::string>{"http://example.org/?a=1&b=2"});
}

TEST_F(AboutTest, TheIconsMenuOpensASecondBoxOverTheFirst)
{
    TForm1 &f = Open();
    // Filled by the destroyed signals, whose handlers refer to these locals; both boxes are gone
    // before the locals are.
    std::vector<std::string> destroyed;
    TAboutBox *first = nullptr, *second = nullptr;
    bool menuShown = false, firstDesignatedAgain = false;
    {
        AboutVisitor visitor([&](TAboutBox *box) {
            if (!first) {
                first = box;
                QObject::connect(box, &QObject::destroyed, [&] { destroyed.push_back("first"); });
                // Emits the request directly in place of a right click, so the menu's appearance
                // doesn't depend on how the platform delivers mouse events.
                emit box->Ibri->customContextMenuRequested(QPoint(5, 5));
                menuShown = f.PopM->isVisible();
                f.PopM->hide();
                // The about item of that menu, chosen while this box is open;
                // the visitor's timer is busy here, so a second one closes.
                AboutVisitor inner([&](TAboutBox *b) {
                    // Until the second box is up, the first is still the active modal window and
                    // this visitor may find it; closing it here would spoil the nesting.
                    if (b == first)
                        return;
                    second = b;
                    QObject::connect(b, &QObject::destroyed, [&] { destroyed.push_back("second"); });
                    b->close();
                });
                // Returns when the inner visitor has closed the second box; only then can the next
                // line see whether the global pointer went back to the first.
                f.about->trigger();
                firstDesignatedAgain = AboutBox == first;
                box->close();
            }
        });
        f.about->trigger();
    }
    EXPECT_TRUE(menuShown);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(firstDesignatedAgain);
    // The inner box must be gone before the outer one, and each must be destroyed exactly once.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(AboutBox, nullptr);
}

TEST_F(AboutTest, AThemeChosenWhileTheBoxIsOpenReachesItAtOnce)
{
    // The theme file is written before the window opens, so that the window can find it for its
    // menu.
    QDir().mkpath(QString::fromStdString(prog_ + "/Skins"));
    WriteText(prog_ + "/Skins/Dark.asz", "[Colors]\nWindow=#202428\nWindowText=#E8EAED\n");
    TForm1 &f = Open();
    // The same colour as WindowText in the theme file, #E8EAED.
    const QColor light(0xE8, 0xEA, 0xED);
    bool seen = false;
    {
        AboutVisitor visitor([&](TAboutBox *box) {
            seen = true;
            const auto text = [](const QLabel *l) { return l->palette().color(QPalette::WindowText); };
            // The default look: the version and rights lines in black.
            EXPECT_EQ(text(box->Lt3), QColor(Qt::black));
            EXPECT_EQ(text(box->Lcp1), QColor(Qt::black));
            // A theme chosen from the icon's menu while the box is open.
            f.Skin1->actions().value(1)->trigger();
            // Lets pending events run, so that changes still queued for the labels have arrived
            // before the colours are read.
            QCoreApplication::processEvents();
            ASSERT_TRUE(f.SKM->Active);
            // The casts give the list one element type, which the loop over a braced list needs.
            for (const QLabel *l : {static_cast<const QLabel *>(box->Lt2), static_cast<const QLabel *>(box->Lt3),
                                    static_cast<const QLabel *>(box->Lcp1), static_cast<const QLabel *>(box->Lcp2)})
                EXPECT_EQ(text(l), light) << l->objectName().toStdString();
            EXPECT_EQ(box->palette().color(QPalette::Window), QColor(0x20, 0x24, 0x28));
            // And back to the default look.
            f.Skin1->actions().value(0)->trigger();
            QCoreApplication::processEvents();
            // The labels must return to black in the box that is already open, which shows that
            // the theme's colours don't stick to it.
            EXPECT_EQ(text(box->Lt3), QColor(Qt::black));
            EXPECT_EQ(text(box->Lcp1), QColor(Qt::black));
            box->close();
        });
        f.about->trigger();
    }
    EXPECT_TRUE(seen);
}

} // namespace
