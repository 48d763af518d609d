// Entry of the journey tests: an X session of the program's own (Xvfb with
// the window manager that VENMORA_TEST_WM names, twm by default, on a screen
// of the size VENMORA_TEST_SCREEN gives, such as 800x600, 1280x1024 by
// default, which Qt scales by VENMORA_TEST_XFT_DPI / 96 where that is set,
// as a desktop with that Xft.dpi has it), and a
// QApplication on Qt's X platform connected to it, so that the windows the
// tests open are real X windows that a window manager frames and the XTest
// input reaches. Listing the tests needs neither.
#include "journey.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The start-up imports settings an older version left in a Wine prefix;
    // the tests must never pick up the prefix of whoever runs them.
    qputenv("WINEPREFIX", "/nonexistent/venmora-tests-wine-prefix");
    std::unique_ptr<xtest::XSession> session;
    if (!GTEST_FLAG_GET(list_tests)) {
        // The window manager the run asks for (the four set-ups of the
        // project's tests), twm when it names none.
        xtest::SessionOptions options;
        options.manager = xtest::ManagerNamed(qEnvironmentVariable("VENMORA_TEST_WM", "twm").toStdString());
        if (qEnvironmentVariableIsSet("VENMORA_TEST_SCREEN"))
            options.screen = qEnvironmentVariable("VENMORA_TEST_SCREEN").toStdString() + "x24";
        options.xftDpi = qEnvironmentVariableIntValue("VENMORA_TEST_XFT_DPI");
        session = std::make_unique<xtest::XSession>(options);
        if (session->Ready() && session->HasInput()) {
            qputenv("DISPLAY", session->Name().c_str());
            qputenv("QT_QPA_PLATFORM", "xcb");
            journey::SetSession(session.get(), {});
        } else {
            journey::SetSession(nullptr, session->Ready() ? "the X server has no XTest extension" : session->Error());
        }
    }
    if (!journey::Session())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    journey::SetSession(nullptr, {});
    return result;
}
