/*
 * Fails unless Qt runs these tests offscreen, where no display is needed.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>

TEST(GuiSmoke, RunsOnOffscreenPlatform)
{
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
}
