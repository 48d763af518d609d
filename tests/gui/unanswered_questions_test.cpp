// Every question the program asks, closed without the user's answer: by the
// program's stop (a stop signal ends every modal loop at once, as the end of
// the desktop session does) or by the window manager's close. Each answers
// as Cancel or No does: nothing is overwritten, deleted, added, renamed or
// applied.
#include "dialog_fixture.h"

#include "platform/ini_file.h"

#include <QFileDialog>
#include <QMessageBox>

#include <fstream>
#include <sstream>

using namespace dialog_test;

namespace {

enum class Way { Stop, Close };

// Runs `command`; the first modal window of type W that it brings up gets
// `before` (what the user typed) and is then closed the given way. True
// when such a window came.
template <class W>
bool CloseUnanswered(Way way, const std::function<void(W &)> &before, const std::function<void()> &command)
{
    bool came = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *w = dynamic_cast<W *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || came)
            return;
        came = true;
        if (before)
            before(*w);
        if (way == Way::Stop)
            QCoreApplication::exit(0); // what the program's stop does
        else
            w->close();
    });
    timer.start(10);
    command();
    timer.stop();
    // After a stop no loop of this thread runs until the application's own
    // loop has run once: let it, for the next row.
    if (way == Way::Stop) {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return came;
}

class UnansweredTest : public DialogTest {
protected:
    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> StoredDucts() const
    {
        return venmora::IniFile(settings_).ReadSection("Venmora_Duct.cfg");
    }
};

} // namespace

TEST_F(UnansweredTest, EveryQuestionClosedWithoutAnAnswerChangesNothing)
{
    TForm1 &f = OpenWith();
    const std::string folder = dir_.path().toStdString();
    f.CfgPath = folder;
    const std::string existing = folder + "/Venmora_Duct.cfg";
    WriteText(existing, "; the user's own styles\n");
    const std::vector<std::string> names = {"Standard", "Inch", "Quiet"};
    const std::vector<std::string> stored = StoredDucts();
    const auto nothingChanged = [&](TDuctStyle *d) {
        EXPECT_EQ(Contents(existing), "; the user's own styles\n");
        EXPECT_EQ(StoredDucts(), stored);
        EXPECT_EQ(f.DuctStyleNames, names);
        if (d) {
            EXPECT_EQ(GridNames(*d), names);
            EXPECT_EQ(d->DuctStyleNames, names);
        }
    };
    // The program's own boxes and file dialogs, for real.
    venmora::widgets::SetMessageBoxHandler(nullptr);
    venmora::dialogs::SetFileDialogHandlerForTests(nullptr);

    for (const Way way : {Way::Stop, Way::Close}) {
        SCOPED_TRACE(way == Way::Stop ? "stopped" : "closed by the window manager");

        // The settings dialog itself, a style renamed in it: nothing applied.
        EXPECT_TRUE(CloseUnanswered<TDuctStyle>(
            way, [](TDuctStyle &d) { d.DuctStyleNames[0] = "Renamed"; }, [&] { f.Set_Button1Click(nullptr); }));
        nothingChanged(nullptr);

        TDuctStyle &d = Dialog(f, 0);
        // Save to File onto an existing file: the overwrite question (1148).
        chosenFile_ = existing;
        venmora::dialogs::SetFileDialogHandlerForTests([&](const auto &) { return chosenFile_; });
        EXPECT_TRUE(CloseUnanswered<QMessageBox>(way, {}, [&] { Click(d.BTN_StoF); }));
        venmora::dialogs::SetFileDialogHandlerForTests(nullptr);
        nothingChanged(&d);
        EXPECT_TRUE(d.isVisible());

        // The file dialogs of Save to File and Load from File.
        EXPECT_TRUE(CloseUnanswered<QFileDialog>(way, {}, [&] { Click(d.BTN_StoF); }));
        nothingChanged(&d);
        EXPECT_TRUE(CloseUnanswered<QFileDialog>(way, {}, [&] { Click(d.BTN_LfF); }));
        nothingChanged(&d);

        // The delete question (1219, Yes/No).
        ClickGridRow(d, 1);
        EXPECT_TRUE(CloseUnanswered<QMessageBox>(way, {}, [&] { Click(d.DelBTN); }));
        nothingChanged(&d);

        // The name of a new style, and a new name for one: typed, not given.
        const auto typed = [](TDuctStyle2 &n) { n.name->SetText("Typed"); };
        EXPECT_TRUE(CloseUnanswered<TDuctStyle2>(way, typed, [&] { Click(d.NewBTN); }));
        nothingChanged(&d);
        EXPECT_TRUE(CloseUnanswered<TDuctStyle2>(way, typed, [&] { Click(d.RenameBTN); }));
        nothingChanged(&d);
        dialog_.reset();
    }
}
