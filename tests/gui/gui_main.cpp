// Test entry for the widget tests: a real QApplication on the offscreen
// platform, so the tests drive real widgets without a display.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start-up imports settings an older version left in a Wine prefix;
    // the tests must never pick up the prefix of whoever runs them.
    qputenv("WINEPREFIX", "/nonexistent/venmora-tests-wine-prefix");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
