// The [Font] section's style letters and the fall-backs to the window font.
#include <gtest/gtest.h>

#include <QFont>

#include "app/startup_font.h"

using namespace venmora::startup;

namespace {

struct StyleCase {
    const char *letters;
    FontStyleSet expected;
};

TEST(StartupFont, StyleLetters)
{
    // The four flags stand for B, I, U and S in that order, as the single-letter rows and "SUIB"
    // show. Order and repeats in the string make no difference, and other characters are skipped,
    // so "x-U-" gives underline alone.
    const StyleCase cases[] = {
        {"", {}},
        {"bi", {}},                                // lower case does not count
        {"BI", {true, true, false, false}},
        {"IB", {true, true, false, false}},
        {"BB", {true, false, false, false}},
        {"Bold", {true, false, false, false}},     // only its capital B counts
        {"SUIB", {true, true, true, true}},
        {"I", {false, true, false, false}},
        {"x-U-", {false, false, true, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeFontStyle(QString::fromUtf8(c.letters)), c.expected) << c.letters;
}

TEST(StartupFont, FallBacksToTheCurrentFont)
{
    const CurrentFont current{1, QStringLiteral("Sans"), 9};
    struct Case {
        const char *what;
        // The members are charset, face, size and style letters. Each falls back on its own:
        // charset 300 stays while the empty face and size 0 beside it become "Sans" and 9. Sizes 4
        // to 15 stand, and 3 or 16 gives the current 9.
        FontMembers read;
        FontMembers expected;
    } const cases[] = {
        {"nothing stored", {0, "", 0, ""}, {1, "Sans", 9, ""}},
        {"size 3 is too small", {0, "", 3, ""}, {1, "Sans", 9, ""}},
        {"size 4 stands", {0, "", 4, ""}, {1, "Sans", 4, ""}},
        {"size 15 stands", {0, "", 15, ""}, {1, "Sans", 15, ""}},
        {"size 16 is too large", {0, "", 16, ""}, {1, "Sans", 9, ""}},
        {"negative size", {0, "", -12, ""}, {1, "Sans", 9, ""}},
        {"charset 300 is kept whole", {300, "", 0, ""}, {300, "Sans", 9, ""}},
        {"any face name stands", {0, "No Such Face", 10, "Bold"}, {1, "No Such Face", 10, "Bold"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithFontFallbacks(c.read, current), c.expected) << c.what;
}

TEST(StartupFont, AppliedStyleReplacesTheWholeStyle)
{
    QFont font(QStringLiteral("Sans"), 9);
    // Bold and underline are set first so that the checks below can tell replacing from adding:
    // the letters "I" must leave italic alone set.
    font.setBold(true);
    font.setUnderline(true);
    ApplyFontMembers(font, {1, QStringLiteral("Serif"), 12, QStringLiteral("I")});
    EXPECT_EQ(font.family(), QStringLiteral("Serif"));
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.underline());

    // This goes on with the font as left above, italic and not bold, so both flags have to change
    // while the size stays 12.
    MakeBoldOnly(font);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(font.pointSize(), 12);
}

} // namespace
