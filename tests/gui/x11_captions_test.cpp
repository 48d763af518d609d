// The captions the program's windows get from a real X server and window
// manager: the program itself, started as a child process on an Xvfb server
// of its own with twm, shows its start-up message box (no style files beside
// it); the box's window is named exactly by its caption.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

class XServer {
public:
    ~XServer()
    {
        for (QProcess *p : {&program_, &wm_, &server_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Starts Xvfb on a free display and twm on it; false when either is
    // missing or does not come up.
    bool Start()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("twm").isEmpty())
            return false;
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QElapsedTimer t;
        t.start();
        QByteArray out;
        while (!out.contains('\n') && t.elapsed() < 10000 && server_.state() != QProcess::NotRunning) {
            server_.waitForReadyRead(100);
            out += server_.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (!ok)
            return false;
        display_ = QStringLiteral(":%1").arg(number);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        wm_.setProcessEnvironment(env);
        wm_.start("twm", {});
        return wm_.waitForStarted(5000);
    }

    QString Display() const { return display_; }

    void StartProgram(const QString &path, const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        program_.setProcessEnvironment(env);
        program_.start(path, {});
    }

    // The names of all windows, as the X server holds them (WM_NAME).
    QString WindowNames() const
    {
        QProcess info;
        info.start("xwininfo", {"-display", display_, "-root", "-tree"});
        info.waitForFinished(5000);
        return QString::fromUtf8(info.readAllStandardOutput());
    }

private:
    QProcess server_;
    QProcess wm_;
    QProcess program_;
    QString display_;
};

} // namespace

TEST(X11Captions, AMessageBoxIsNamedExactlyByItsCaption)
{
    if (QStandardPaths::findExecutable("xwininfo").isEmpty())
        GTEST_SKIP() << "xwininfo missing";
    const QString program = QCoreApplication::applicationDirPath() + "/venmora";
    ASSERT_TRUE(QFile::exists(program));
    // A program folder without style files: the start shows message 1101.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.path() + "/venmora";
    ASSERT_TRUE(QFile::copy(program, copy));
    QFile::setPermissions(copy, QFile::permissions(program));
    QDir().mkpath(dir.path() + "/home");

    XServer x;
    if (!x.Start())
        GTEST_SKIP() << "no Xvfb or twm";
    x.StartProgram(copy, dir.path() + "/home");
    QString names;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        names = x.WindowNames();
        if (names.contains("Venmora - "))
            break;
        QThread::msleep(100);
    }
    EXPECT_TRUE(names.contains("\"Venmora - Error\": (")) << names.toStdString();
    EXPECT_FALSE(names.contains("Venmora - Error \\")) << names.toStdString();
    EXPECT_FALSE(names.contains("Venmora - Error —")) << names.toStdString();
}
