#include "dialogs/Size_Prop.h"

#include <gtest/gtest.h>

using venmora::dialogs::DialogPlace;

TEST(DialogPlace, TheWholeDialogOnTheScreenThatShowsMostOfItAtItsStoredPlace)
{
    const QRect primary(0, 0, 1920, 1080);
    const std::vector<QRect> screens = {primary, QRect(1920, 0, 1280, 1024)};
    const QSize size(400, 300);
    const QPoint centred(760, 390);
    EXPECT_EQ(DialogPlace(std::nullopt, size, primary, screens), centred);
    EXPECT_EQ(DialogPlace(QPoint(100, 50), size, primary, screens), QPoint(100, 50));
    EXPECT_EQ(DialogPlace(QPoint(2500, 600), size, primary, screens), QPoint(2500, 600));   // second screen
    // Partly off the screen's edges: moved on as little as it takes.
    EXPECT_EQ(DialogPlace(QPoint(-380, 10), size, primary, screens), QPoint(0, 10));
    EXPECT_EQ(DialogPlace(QPoint(100, 1075), size, primary, screens), QPoint(100, 780));
    EXPECT_EQ(DialogPlace(QPoint(1000, 900), QSize(621, 352), QRect(0, 0, 1280, 1024), {QRect(0, 0, 1280, 1024)}),
              QPoint(659, 672));
    // Across two screens: onto the one that shows more of it.
    EXPECT_EQ(DialogPlace(QPoint(1800, 100), size, primary, screens), QPoint(1920, 100));
    EXPECT_EQ(DialogPlace(QPoint(1700, 100), size, primary, screens), QPoint(1520, 100));
    // On no screen (a monitor that is gone): centred.
    EXPECT_EQ(DialogPlace(QPoint(4000, 4000), size, primary, screens), centred);
    // Larger than its screen: its top-left corner on the screen.
    EXPECT_EQ(DialogPlace(QPoint(2000, 50), QSize(1400, 300), primary, screens), QPoint(1920, 50));
    // A dialog wider than the screen, with no place stored: half pixels are
    // cut toward zero.
    EXPECT_EQ(DialogPlace(std::nullopt, QSize(1923, 300), primary, screens), QPoint(-1, 390));
}
