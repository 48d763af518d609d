// Test entry for the widget tests: a real QApplication on the offscreen
// platform, so the tests drive real widgets without a display.
#include "settings_route_child.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

int main(int argc, char **argv)
{
    // The offscreen screen as large as the X tests' (1280 x 1024), not the
    // platform's own 800 x 800: windows are fitted to the screen they open
    // on, and one that small cannot hold them at 144 pixels per inch.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VENMORA_SOURCE_DIR "/tests/gui/offscreen_screen.json");
    // The start-up imports settings an older version left in a Wine prefix;
    // the tests must never pick up the prefix of whoever runs them.
    qputenv("WINEPREFIX", "/nonexistent/venmora-tests-wine-prefix");
    QApplication app(argc, argv);
    // A child of a test that takes one route to the settings file in a
    // process of its own (its own mount of a full disk, say).
    if (const char *route = std::getenv("VENMORA_SETTINGS_ROUTE"))
        return RunSettingsRoute(route);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
