// A style name as long as a style file can hold (a valid record whose name
// takes all of the 32 MiB that the readers take): the program starts with it
// beside it, and the settings dialog loads it from a file, in about the time
// and memory of a file of the same size with a short name. Such a name is
// kept as its first characters and a "…", 255 UTF-16 units in all.
#include "dialog_fixture.h"
#include "waits.h"

#include "platform/child_signals.h"
#include "platform/cpu_time.h"
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using venmora::kMaxTextFileSize;
using venmora::test::ReadBytes;

const char kTail[] = "\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\r\n";

// A duct style file of the size limit whose one record's name fills it.
std::string LongNameFile()
{
    const std::string head = "\xEF\xBB\xBF  1,\"";
    return head + std::string(kMaxTextFileSize - head.size() - (sizeof kTail - 1), 'W') + kTail;
}

// A file of the same size with a short name and a comment line in place of
// the long name: what the readers must take in any case.
std::string ShortNameFileOfTheSameSize()
{
    const std::string record = "\xEF\xBB\xBF" + std::string(startup_test::kDuctStandard) + "\r\n;";
    return record + std::string(kMaxTextFileSize - record.size() - 2, 'W') + "\r\n";
}

// The name that such a long one is kept as.
std::string CutName() { return std::string(254, 'W') + "\xE2\x80\xA6"; }

struct ProgramRun {
    bool ended = false;
    double cpuSeconds = 0;  // user and system time
    long peakKiB = 0;
};

// Runs the real program from a folder of its own holding `ductFile` as the
// duct style file beside it (and the default outlet styles), on a settings
// file of its own, from its start until it has ended again on a stop signal
// sent once it is ready: the whole start, with its layout, and the end.
ProgramRun RunProgramWith(const std::string &ductFile)
{
    ProgramRun run;
    QTemporaryDir dir;
    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = dir.filePath(QStringLiteral("venmora"));
    // A link of its own where the system allows it, else a copy: the
    // program finds its files beside the path it was started from.
    if (::link((bin + "/venmora").toUtf8().constData(), program.toUtf8().constData()) != 0 &&
        !QFile::copy(bin + "/venmora", program))
        return run;
    QFile::copy(bin + "/Venmora_Defu_default_en.cfg", dir.filePath(QStringLiteral("Venmora_Defu.cfg")));
    {
        QFile file(dir.filePath(QStringLiteral("Venmora_Duct.cfg")));
        if (!file.open(QIODevice::WriteOnly))
            return run;
        file.write(ductFile.data(), static_cast<qint64>(ductFile.size()));
    }
    const std::string config = dir.filePath(QStringLiteral("config")).toStdString();
    const std::string settings = config + "/BRIVANE/Venmora/settings.ini";
    const std::string programPath = program.toStdString();
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("LANG", "en_US.UTF-8", 1);
        ::unsetenv("LC_ALL");
        venmora::test::DefaultSignalActions();
        ::execl(programPath.c_str(), programPath.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Ready once the construction has stored its language: the stop signal
    // is then handled by the program's event loop, after the start-up.
    int status = 0;
    struct rusage usage {};
    bool stopped = false;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            run.ended = stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            break;
        }
        if (!stopped && ReadBytes(settings).find("Lang=0") != std::string::npos) {
            ::kill(pid, SIGTERM);
            stopped = true;
        }
        // A deadline for a program that must end, not a speed goal: it
        // takes a second or two here.
        if (std::chrono::steady_clock::now() - t0 > std::chrono::minutes(3)) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

TEST(LongStyleNameTest, TheProgramStartsWithTheLongestNameAsWithAShortOne)
{
    ProgramRun base, longName;
    const double cost = venmora::test::LeastCpuRatio(
        [&] {
            base = RunProgramWith(ShortNameFileOfTheSameSize());
            return base.cpuSeconds;
        },
        [&] {
            longName = RunProgramWith(LongNameFile());
            return longName.cpuSeconds;
        },
        venmora::test::kMaxCostOverPlain);
    std::printf("[ long name ] short name: %.2f s %ld MiB; longest name: %.2f s %ld MiB (CPU)\n", base.cpuSeconds,
                base.peakKiB / 1024, longName.cpuSeconds, longName.peakKiB / 1024);
    RecordProperty("cpu_over_a_short_name", std::to_string(cost));
    ASSERT_TRUE(base.ended);
    EXPECT_TRUE(longName.ended);
    EXPECT_LT(cost, venmora::test::kMaxCostOverPlain);
    // The name itself is read as a field of the list, then cut.
    EXPECT_LT(longName.peakKiB, base.peakKiB + 4 * static_cast<long>(kMaxTextFileSize / 1024));
}

class LongNameImportTest : public dialog_test::DialogTest {};

TEST_F(LongNameImportTest, LoadFromFileTakesTheLongestNameCut)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    const auto importTime = [&](const std::string &content) {
        const std::string path = dir_.filePath(QStringLiteral("styles.cfg")).toStdString();
        WriteText(path, content);
        chosenFile_ = path;
        const double t0 = venmora::test::ThreadCpuSeconds();
        Click(d.BTN_LfF);
        // The dialog lays itself out with the new list, and so does the
        // window when it is resized.
        QCoreApplication::processEvents();
        d.resize(d.width() + 40, d.height() + 20);
        QCoreApplication::processEvents();
        return venmora::test::ThreadCpuSeconds() - t0;
    };
    const double cost = venmora::test::LeastCpuRatio(
        [&] {
            const double seconds = importTime(ShortNameFileOfTheSameSize());
            EXPECT_EQ(d.DuctStyleNames, std::vector<std::string>{"Standard"});
            return seconds;
        },
        [&] { return importTime(LongNameFile()); }, venmora::test::kMaxCostOverPlain);
    RecordProperty("cpu_over_a_short_name", std::to_string(cost));
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(d.DuctStyleNames.size(), 1u);
    // Compared, not printed: a failure would print megabytes.
    EXPECT_TRUE(d.DuctStyleNames[0] == CutName()) << "a name of " << d.DuctStyleNames[0].size() << " bytes";
    EXPECT_TRUE(GridNames(d) == d.DuctStyleNames);
    EXPECT_LT(cost, venmora::test::kMaxCostOverPlain);
}

// What the user types is no longer than the names kept: a longer name typed
// into the name dialog or into a cell of the grid is cut with the mark when
// it is handed over.
TEST_F(LongNameImportTest, TypedNamesAreNoLongerThanTheNamesKept)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 0);
    dialog_test::NameDialogAnswer answer(dialog_test::TypeName(std::string(300, 'n')));
    Click(d.NewBTN);
    ASSERT_TRUE(answer.Done());
    ASSERT_EQ(d.DuctStyleNames.size(), 4u);
    EXPECT_EQ(d.DuctStyleNames[0], std::string(254, 'n') + "\xE2\x80\xA6");

        ASSERT_TRUE(gui_wait::Activate(&d));
    d.SGN->setFocus();
    d.SGN->SetRow(1);
    d.SGN->editItem(d.SGN->item(1, 0));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, d.SGN);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString(300, QLatin1Char('e')));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.DuctStyleNames[1], std::string(254, 'e') + "\xE2\x80\xA6");
    EXPECT_EQ(d.SGN->Cell(1), d.DuctStyleNames[1]);
}

} // namespace
