#include "dialogs/Size_Prop.h"

#include <gtest/gtest.h>

using venmora::dialogs::DialogPlace;

TEST(DialogPlace, StoredPlaceWhileItsCaptionCanBeReached)
{
    const QRect primary(0, 0, 1920, 1080);
    const std::vector<QRect> screens = {primary, QRect(1920, 0, 1280, 1024)};
    const QSize size(400, 300);
    const QPoint centred(760, 390);
    EXPECT_EQ(DialogPlace(std::nullopt, size, primary, screens), centred);
    EXPECT_EQ(DialogPlace(QPoint(100, 50), size, primary, screens), QPoint(100, 50));
    EXPECT_EQ(DialogPlace(QPoint(2500, 600), size, primary, screens), QPoint(2500, 600));   // second screen
    EXPECT_EQ(DialogPlace(QPoint(-380, 10), size, primary, screens), centred);   // 20 px showing: too little
    EXPECT_EQ(DialogPlace(QPoint(-300, 10), size, primary, screens), QPoint(-300, 10));
    EXPECT_EQ(DialogPlace(QPoint(100, 1075), size, primary, screens), centred);  // 5 px of caption showing
    EXPECT_EQ(DialogPlace(QPoint(4000, 4000), size, primary, screens), centred); // a monitor that is gone
    // A dialog wider than the screen: half pixels are cut toward zero.
    EXPECT_EQ(DialogPlace(std::nullopt, QSize(1923, 300), primary, screens), QPoint(-1, 390));
}
