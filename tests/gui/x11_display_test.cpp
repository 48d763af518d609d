// On a real X server with a window manager (an Xvfb server of its own with
// twm): the captions the program's windows get, with the program itself
// started as a child process, and the message boxes that give the focus back
// when window activation goes through the window manager.
#include "program_process.h"
#include "x11/x_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The program or a test program of ours as a child of the X session.
class XServer {
public:
    ~XServer()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    // False when Xvfb or twm is missing or did not come up.
    bool Start() { return session_.Ready(); }
    const std::string &Error() const { return session_.Error(); }

    void StartProgram(const QString &path, const QString &home, const QStringList &arguments = {},
                      const QProcessEnvironment &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(session_.Name()));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert(more);
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.start(path, arguments);
    }

    // Waits for the program to end; its exit code, or -1 when it did not.
    int Finish(int ms, QString *output)
    {
        const bool ended = program_.waitForFinished(ms);
        *output = QString::fromUtf8(program_.readAll());
        return ended && program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    }

    QString WindowNames() const { return program_test::WindowNames(session_.Name()); }

private:
    xtest::XSession session_;
    QProcess program_;
};

} // namespace

// The program copied into a folder of its own without style files (its
// start then shows message 1101), with the Japanese module beside it.
QString CopyOfTheProgram(const QTemporaryDir &dir)
{
    const QString program = QCoreApplication::applicationDirPath() + "/venmora";
    EXPECT_TRUE(QFile::exists(program));
    const QString copy = dir.path() + "/venmora";
    EXPECT_TRUE(QFile::copy(program, copy));
    QFile::setPermissions(copy, QFile::permissions(program));
    QFile::copy(QCoreApplication::applicationDirPath() + "/venmora.JPN", dir.path() + "/venmora.JPN");
    QDir().mkpath(dir.path() + "/home");
    return copy;
}

// The names of the X server's windows once one of the program's boxes has
// come up.
QString NamesOnceABoxIsUp(XServer &x)
{
    QString names;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < gui_wait::kDeadlineMs) {
        names = x.WindowNames();
        if (names.contains("Venmora - "))
            break;
        QThread::msleep(100);
    }
    return names;
}

TEST(X11Display, AMessageBoxIsNamedExactlyByItsCaption)
{
    XTEST_NEED(!QStandardPaths::findExecutable("xwininfo").isEmpty(), "xwininfo missing");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = CopyOfTheProgram(dir);

    XServer x;
    XTEST_NEED(x.Start(), "no Xvfb or twm: " + x.Error());
    QProcessEnvironment english;
    english.insert("LANG", "en_US.UTF-8");
    english.insert("LC_ALL", "");
    x.StartProgram(copy, dir.path() + "/home", {}, english);
    const QString names = NamesOnceABoxIsUp(x);
    EXPECT_TRUE(names.contains("\"Venmora - Error\": (")) << names.toStdString();
    EXPECT_FALSE(names.contains("Venmora - Error \\")) << names.toStdString();
    EXPECT_FALSE(names.contains("Venmora - Error —")) << names.toStdString();
}

// The real program's first start on a system in English, with the settings
// of an earlier version set to Japanese in the Wine prefix: it speaks
// Japanese from its first box on, and keeps that language.
TEST(X11Display, TheFirstStartSpeaksTheLanguageChosenInTheEarlierVersion)
{
    XTEST_NEED(!QStandardPaths::findExecutable("xwininfo").isEmpty(), "xwininfo missing");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = CopyOfTheProgram(dir);
    QDir().mkpath(dir.path() + "/prefix");
    std::ofstream(dir.path().toStdString() + "/prefix/user.reg", std::ios::binary)
        << "WINE REGISTRY Version 2\n\n[Software\\\\Brivane\\\\Venmora] 1700000000\n\"Lang\"=dword:00000001\n";

    XServer x;
    XTEST_NEED(x.Start(), "no Xvfb or twm: " + x.Error());
    QProcessEnvironment env;
    env.insert("LANG", "en_US.UTF-8");
    env.insert("LC_ALL", "");
    env.insert("LC_MESSAGES", "");
    env.insert("WINEPREFIX", dir.path() + "/prefix");
    x.StartProgram(copy, dir.path() + "/home", {}, env);
    const QString names = NamesOnceABoxIsUp(x);
    EXPECT_TRUE(names.contains(QStringLiteral("\"Venmora - エラー\": ("))) << names.toStdString();
    std::ifstream in(dir.path().toStdString() + "/home/.config/BRIVANE/Venmora/settings.ini", std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("[Common]\nLang=1\n"), std::string::npos) << settings;
}

// The tests of the real message boxes and of the wheel, run again in a test
// program of their own on the X server, where the window manager activates
// windows: each box still gives the focus back before it returns, and the
// wheel still moves no focus.
TEST(X11Display, TheRealBoxesAndTheWheelKeepTheFocusUnderAWindowManager)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == "xcb")
        GTEST_SKIP() << "already on the X server";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XServer x;
    XTEST_NEED(x.Start(), "no Xvfb or twm: " + x.Error());
    x.StartProgram(QCoreApplication::applicationFilePath(), dir.path(),
                   {"--gtest_filter=DialogTest.WithTheRealBoxATypedTemperatureOutOfRangeLeavesExactlyItsBound:"
                    "DialogTest.OpeningShowsTheSelectedStyleOnce:"
                    "HistoryTest.NoNotchChangesAStyleATabOrTheFocus"});
    QString output;
    EXPECT_EQ(x.Finish(60000, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 3 tests")) << output.toStdString();
}
