#include "calc/candidate_size.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace venmora
