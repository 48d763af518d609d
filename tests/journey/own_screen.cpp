/*
 * Runs a test again in a child copy of this test program when the current session's screen does
 * not fit. The environment carries the request: one function compares the screen variables with
 * what a test needs, the other sets them for the child, so that there the comparison holds and the
 * test body runs. The child's exit state and its gtest output then become the calling test's
 * outcome.
 */
#include "own_screen.h"

#include "journey.h"

#include "platform/child_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace journey {

bool OnScreen(const std::string &size, int xftDpi)
{
    // Unset variables count as 1280x1024 and 0, so a plain start matches ("1280x1024", 0) but not
    // ("800x600", 144).
    return qEnvironmentVariable("VENMORA_TEST_SCREEN", "1280x1024").toStdString() == size &&
           qEnvironmentVariableIntValue("VENMORA_TEST_XFT_DPI") == xftDpi;
}

void RunOnScreen(const std::string &size, int xftDpi)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    ASSERT_NE(Session(), nullptr);
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VENMORA_TEST_SCREEN", QString::fromStdString(size));
    env.insert("VENMORA_TEST_XFT_DPI", QString::number(xftDpi));
    env.insert("VENMORA_TEST_WM", QString::fromStdString(xtest::ManagerName(Session()->WindowManager())));
    // The child's own session gives it a display of its own.
    env.remove("DISPLAY");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([] { venmora::test::DefaultSignalActions(); });
    child.start(QCoreApplication::applicationFilePath(), {QString::fromStdString("--gtest_filter=" + name)});
    // A whole journey, with a session to start and stop.
    const bool ended = child.waitForFinished(10 * DeadlineMs());
    if (!ended)
        child.kill();
    // Reaps a killed child; `ended` keeps the first wait's answer.
    child.waitForFinished(-1);
    const std::string output = child.readAll().toStdString();
    const std::string where =
        "run on a screen of " + size + (xftDpi ? " scaled for " + std::to_string(xftDpi) + " dpi" : "");
    ASSERT_TRUE(ended) << "the " << where << " did not end:\n" << output;
    ASSERT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "the " << where << " failed:\n" << output;
    // A skipped test also exits with 0, so the exit code alone cannot tell it from a pass.
    if (const std::size_t skipped = output.find("[  SKIPPED ] " + name); skipped != std::string::npos) {
        // gtest prints the reason after the place of the skip.
        const std::size_t reason = output.rfind("Skipped\n", skipped);
        // With "Skipped\n" at 100 and the marker at 150, the 42 characters from 108 are kept.
        GTEST_SKIP() << "the " << where << " skipped: "
                     << (reason == std::string::npos ? "" : output.substr(reason + 8, skipped - reason - 8));
    }
    // A filter that matches no test exits with 0 too; only the OK line proves a run.
    ASSERT_NE(output.find("[       OK ] " + name), std::string::npos) << "the " << where << " ran no test:\n"
                                                                      << output;
}

} // namespace journey
