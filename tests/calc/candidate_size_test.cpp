#include "calc/candidate_size.h"

#include "units/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace venmora {
namespace {

TEST(CandidateSizeTest, SplitsAsAPickFillsTheBoxes) {
    const std::string phi = "\xCF\x86";
    struct Case {
        std::string size, mark, width, height;
        bool rectangular;
    };
    const Case cases[] = {
        {"400x200", phi, "400", "200", true},
        {"12.5x8.5", phi, "12.5", "8.5", true},
        {"250" + phi, phi, "250", "", false},
        {"250", phi, "250", "", false},  // a list without a mark
        {"250", "", "250", "", false},
        // With no mark known the whole text is the diameter.
        {"250" + phi, "", "250" + phi, "", false},
        // A mark of more than one character is cut as a whole.
        {"250(d)", "(d)", "250", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size + " / " + c.mark);
        const CandidateSize s = SplitCandidateSize(c.size, c.mark);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.rectangular, c.rectangular);
    }
}

TEST(CandidateSizeTest, ASideReadsBackAsItsTextSays) {
    // The number a side's text "0" reads as, or none where the text is no
    // positive number.
    const double cases[] = {0,     0.3,  0.5,  2.5,   -0.3,  -0.5,   -2,
                            399.99999999999994, 400.00000000000006, 0.49999999999999994,
                            15.748031496062993, 1e15 + 0.5, 9.99e17, 1e18, 1e300};
    for (const double x : cases) {
        SCOPED_TRACE(x);
        const std::string text = FormatFloat("0", x);
        const std::optional<double> read = SideAsRead(x);
        ASSERT_EQ(read.has_value(), IsPositiveNumberText(text, ".")) << text;
        if (!read)
            continue;
        double value = -1;
        ASSERT_TRUE(TextToFloat(text, value));
        EXPECT_EQ(*read, value) << text;
        EXPECT_FALSE(std::signbit(*read)) << text;
    }
    for (const double x : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(SideAsRead(x).has_value());
}

}  // namespace
}  // namespace venmora
