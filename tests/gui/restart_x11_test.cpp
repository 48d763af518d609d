// A restart for a new language or font under a window manager that frames
// the window (twm on an Xvfb server of its own), with the real program: the
// restarted window is measured, widened and raised as a framed window, so
// every value and caption shows whole and both candidate lists show two
// whole rows, a window wide enough keeps its width, and a start with
// nothing new keeps every key of [Window].
//
// Where to click in the real program's windows is read off the same window
// and dialog laid out here, in the same fonts; how many candidate rows the
// real window shows, off the same window here at the real one's client size.
#include "fit_check.h"
#include "program_process.h"
#include "startup_fixture.h"
#include "waits.h"
#include "x11/x_session.h"

#include "app/shutdown.h"
#include "dialogs/Size_Prop.h"
#include "platform/ini_file.h"
#include "platform/widgets/align.h"

#include <QApplication>
#include <QTest>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

using namespace startup_test;

namespace {

constexpr std::array<const char *, 6> kWindowKeys = {"Top", "Left", "Width", "Height", "D_prop", "H_prop"};

std::map<std::string, int> WindowKeys(const std::string &settings)
{
    const venmora::IniFile ini(settings);
    std::map<std::string, int> keys;
    for (const char *key : kWindowKeys)
        keys[key] = ini.ReadInteger("Window", key, -1);
    return keys;
}

struct Appearance {
    bool japanese = false;
    int fontSize = 9;
};

std::string AppearanceKeys(const Appearance &a)
{
    return "[Common]\nLang=" + std::string(a.japanese ? "1" : "0") + "\n[Font]\nFont_Size=" +
           std::to_string(a.fontSize) + "\n";
}

// The settings text with the appearance's keys replaced (Lang, Font_Size).
std::string InAppearance(std::string text, const Appearance &a)
{
    for (const auto &[key, value] : {std::pair<std::string, std::string>{"Lang=", a.japanese ? "1" : "0"},
                                     {"Font_Size=", std::to_string(a.fontSize)}}) {
        const std::size_t at = text.find(key);
        if (at == std::string::npos)
            continue;
        const std::size_t end = text.find('\n', at);
        text.replace(at + key.size(), end - at - key.size(), value);
    }
    return text;
}

// Waits until process `pid`, a child of this one or left to it, ends; true
// when it ended by itself with exit code 0.
bool Reap(pid_t pid, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

class RestartUnderWindowManager : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
        CopyLanguageModule();
        XTEST_NEED(!xtest::FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
        session_ = std::make_unique<xtest::XSession>();
        ASSERT_TRUE(session_->Ready()) << session_->Error();
        ASSERT_TRUE(session_->HasInput());
        program_.UseDisplay(session_->Name());
        // The new instance a restart starts is left to this process, which
        // then waits for its end and reads what it wrote.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }

    void TearDown() override
    {
        if (restarted_ > 0) {
            kill(restarted_, SIGKILL);
            waitpid(restarted_, nullptr, 0);
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        session_.reset();
        StartupTest::TearDown();
    }

    // The window laid out here as the real program lays it out: the same
    // settings, fonts and client size.
    TForm1 &Here(const std::string &settings, const QSize &client)
    {
        form_.reset();
        venmora::ResetToBuiltInTexts();
        WriteText(settings_, settings);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        venmora::widgets::SetClientSize(&f, client.width(), client.height());
        QCoreApplication::processEvents();
        return f;
    }

    static QPoint Centre(const QWidget *w, const QWidget *window)
    {
        return w->mapTo(window, w->rect().center());
    }

    void ClickAt(const xtest::Rect &client, const QPoint &at)
    {
        session_->Click(client.x + at.x(), client.y + at.y());
    }

    // Whole rows each candidate list shows in the window laid out here.
    std::pair<int, int> CandidateRows(const std::string &settings, const QSize &client)
    {
        TForm1 &f = Here(settings, client);
        f.Q1->SetText("1000");
        f.SP1Click(f.SP1);
        f.Q3->SetText("1000");
        f.HSCalClick(f.HSCal);
        std::pair<int, int> rows;
        for (venmora::widgets::TabSheet *page : {f.TS_1, f.TS_2}) {
            f.PC_1->SetActivePage(page);
            QCoreApplication::processEvents();
            const venmora::widgets::ListBox *list = page == f.TS_1 ? f.whl : f.hsbox;
            EXPECT_GT(list->count(), 2);
            const QRect first = list->visualItemRect(list->item(0));
            const QRect second = list->visualItemRect(list->item(1));
            const int row = second.top() - first.top();
            const int whole = row > 0 ? (list->viewport()->height() - first.top()) / row : 1;
            (page == f.TS_1 ? rows.first : rows.second) = whole;
        }
        form_.reset();
        return rows;
    }

    // What does not show whole in the window laid out here at the real
    // one's client size (fit_check.h).
    std::vector<std::string> CutAt(const std::string &settings, const QSize &client)
    {
        TForm1 &f = Here(settings, client);
        const std::vector<std::string> faults = fit_check::TypicalResultsCut(f);
        form_.reset();
        return faults;
    }

    // Starts the real program (`arguments`) and waits for its framed window,
    // steady once the frame is known.
    unsigned long StartReal(const QStringList &arguments = {})
    {
        if (!program_.Start(arguments))
            return 0;
        const unsigned long w = session_->WaitForWindow(program_.Pid(), gui_wait::kDeadlineMs);
        if (w)
            session_->WaitForSteadyFrame(w, 300, gui_wait::kDeadlineMs);
        return w;
    }

    // In the running program: the settings dialog, `change` in it (its
    // language or font size list set to `last` or the first entry), and
    // Apply; the window of the new instance the restart starts, once
    // steady.
    unsigned long RestartThroughTheDialog(unsigned long window, const std::string &settings, const Appearance &now,
                                          bool languageList, bool last)
    {
        const xtest::Rect client = session_->Client(window);
        const std::string here = InAppearance(settings, now);
        TForm1 &f = Here(here, QSize(client.width, client.height));
        const QPoint opener = Centre(f.Set_Button1, &f);
        QPoint list, apply;
        {
            TDuctStyle dialog(&f);
            dialog.show();
            EXPECT_TRUE(gui_wait::Exposed(&dialog));
            list = Centre(languageList ? dialog.CB_LAG : dialog.CBFontsize, &dialog);
            apply = Centre(dialog.Set_Btn, &dialog);
        }
        form_.reset();

        const pid_t before = program_.Pid();
        ClickAt(client, opener);
        const unsigned long dialog = session_->WaitForWindow(before, gui_wait::kDeadlineMs, window);
        if (!dialog) {
            ADD_FAILURE() << "no settings dialog after a click at " << opener.x() << "," << opener.y();
            return 0;
        }
        session_->WaitForSteadyFrame(dialog, 300, gui_wait::kDeadlineMs);
        const xtest::Rect inside = session_->Client(dialog);
        // The list opens on a click, and the keys choose in it once the
        // user has seen it open: a list that the toolkit takes the click's
        // release for a pick in (a loaded machine shows it late) closes
        // again, and is opened once more.
        unsigned long popup = 0;
        for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
            ClickAt(inside, list);
            popup = session_->WaitForPopup(before, gui_wait::kDeadlineMs);
            if (!popup) {
                const xtest::Rect now = session_->Client(dialog);
                ADD_FAILURE() << "the list did not open on a click at " << list.x() << "," << list.y()
                              << " of the dialog's client at " << inside.x << "," << inside.y << " "
                              << inside.width << "x" << inside.height << ", now at " << now.x << "," << now.y
                              << " " << now.width << "x" << now.height;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(QApplication::doubleClickInterval() + 100));
            if (!session_->Shown(popup))
                popup = 0;
        }
        if (!popup) {
            ADD_FAILURE() << "the list closed by itself each time it opened";
            return 0;
        }
        session_->Key(last ? "End" : "Home");
        session_->Key("Return");
        EXPECT_TRUE(session_->WaitUntilGone(popup, gui_wait::kDeadlineMs));
        ClickAt(inside, apply);
        if (!program_.WaitForEnd(gui_wait::kDeadlineMs)) {
            ADD_FAILURE() << "the program did not end for its restart; the settings dialog is "
                          << (session_->Shown(dialog) ? "still open" : "closed");
            return 0;
        }
        const unsigned long next = session_->WaitForWindowOfAnotherProcess(before, gui_wait::kDeadlineMs);
        if (next) {
            restarted_ = session_->WindowPid(next);
            session_->WaitForSteadyFrame(next, 300, gui_wait::kDeadlineMs);
        }
        return next;
    }

    std::unique_ptr<xtest::XSession> session_;
    program_test::Program program_;
    pid_t restarted_ = 0;
};

TEST_F(RestartUnderWindowManager, TheSettingsDialogsRestartsShowTheNewTextsWholeAndTwoCandidateRows)
{
    // A window an English user left at 9 points, the panels as they fit
    // that font; then Japanese, 12 points, English and 8 points, each
    // chosen in the settings dialog and applied (a font size as the first
    // or the last of the list), each restart closed as the user closes a
    // window.
    const std::string start = AppearanceKeys({false, 9}) +
                              "[Window]\nTop=100\nLeft=120\nWidth=372\nHeight=363\nD_prop=124\nH_prop=104\n";
    program_.WriteSettings(start);
    struct Step {
        const char *what;
        Appearance from, to;
        bool languageList;
    } const steps[] = {
        {"English to Japanese", {false, 9}, {true, 9}, true},
        {"9 to 12 points", {true, 9}, {true, 12}, false},
        {"Japanese to English", {true, 12}, {false, 12}, true},
        {"12 to 8 points", {false, 12}, {false, 8}, false},
    };
    int width = 372;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        const unsigned long window = StartReal();
        ASSERT_NE(window, 0u);
        const std::string before = program_test::ReadBytes(program_.Settings());
        const unsigned long next = RestartThroughTheDialog(window, before, s.from, s.languageList,
                                                            s.languageList ? s.to.japanese : s.to.fontSize == 12);
        ASSERT_NE(next, 0u) << "no restarted window";
        const xtest::Rect frame = session_->Frame(next);
        const xtest::Rect client = session_->Client(next);
        ASSERT_TRUE(session_->Close(next));
        ASSERT_TRUE(Reap(restarted_, gui_wait::kDeadlineMs));
        restarted_ = 0;
        const std::string after = program_test::ReadBytes(program_.Settings());
        const venmora::IniFile ini(program_.Settings());
        ASSERT_EQ(ini.ReadInteger("Common", "Lang", -1), s.to.japanese ? 1 : 0) << "the choice did not reach the dialog";
        ASSERT_EQ(ini.ReadInteger("Font", "Font_Size", -1), s.to.fontSize) << "the choice did not reach the dialog";
        const auto stored = WindowKeys(program_.Settings());
        // The outer size the window showed is the one stored, never
        // narrower than the user left it, and as wide where a smaller font
        // needs no more room.
        EXPECT_EQ(stored.at("Width"), frame.width);
        EXPECT_EQ(stored.at("Height"), frame.height);
        EXPECT_GE(frame.width, width);
        if (s.to.fontSize < s.from.fontSize) {
            EXPECT_EQ(frame.width, width);
        }
        EXPECT_GE(stored.at("Height"), 363);
        width = frame.width;
        // The frame is taken off the stored size, and what is left shows
        // every value and caption whole and two whole rows of candidates on
        // both tabs.
        const QSize size(client.width, client.height);
        const std::vector<std::string> cut = CutAt(after, size);
        EXPECT_TRUE(cut.empty()) << fit_check::Joined(cut);
        const auto [duct, outlet] = CandidateRows(after, size);
        EXPECT_GE(duct, 2);
        EXPECT_GE(outlet, 2);
    }
}

TEST_F(RestartUnderWindowManager, ARestartsStartIsRaisedAsAFramedWindowAndOnlyOnce)
{
    // The window a first start fitted to the former appearance, then the
    // start a restart makes (the settings as the dialog leaves them), which
    // widens and raises it for the new texts, then the same start again
    // with nothing new, then a start by the user.
    struct Case {
        const char *what;
        Appearance from, to;
    } const cases[] = {
        {"English 9 to 12 points", {false, 9}, {false, 12}},
        {"English 9 to Japanese 12 points", {false, 9}, {true, 12}},
        {"English 8 to 12 points", {false, 8}, {false, 12}},
    };
    const QStringList restart{QString::fromLatin1(kRestartArgument)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        program_.WriteSettings(AppearanceKeys(c.from));
        const auto startAndClose = [&](const QStringList &arguments, xtest::Rect *client) {
            const unsigned long w = StartReal(arguments);
            ASSERT_NE(w, 0u);
            if (client)
                *client = session_->Client(w);
            ASSERT_TRUE(session_->Close(w));
            ASSERT_TRUE(program_.WaitForEnd(gui_wait::kDeadlineMs));
        };
        startAndClose({}, nullptr);
        const auto fitted = WindowKeys(program_.Settings());
        program_.WriteSettings(InAppearance(program_test::ReadBytes(program_.Settings()), c.to));
        xtest::Rect client;
        startAndClose(restart, &client);
        const auto raised = WindowKeys(program_.Settings());
        EXPECT_GE(raised.at("Width"), fitted.at("Width"));
        EXPECT_GE(raised.at("Height"), fitted.at("Height"));
        const std::string settings = program_test::ReadBytes(program_.Settings());
        const std::vector<std::string> cut = CutAt(settings, QSize(client.width, client.height));
        EXPECT_TRUE(cut.empty()) << fit_check::Joined(cut);
        const auto [duct, outlet] = CandidateRows(settings, QSize(client.width, client.height));
        EXPECT_GE(duct, 2);
        EXPECT_GE(outlet, 2);
        for (const QStringList &arguments : {restart, QStringList{}}) {
            startAndClose(arguments, nullptr);
            EXPECT_EQ(WindowKeys(program_.Settings()), raised) << "started with " << arguments.size() << " arguments";
        }
    }
}

} // namespace
