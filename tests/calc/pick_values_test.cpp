// The numbers of every pick, written as the routines write them, are the
// texts the lists and the standard-flow routines give when each row's size
// is read back from its text.
#include <gtest/gtest.h>

#include <string>

#include "calc/pick_values.h"
#include "calc_fixture.h"
#include "units/number_text.h"

namespace venmora {
namespace {

using test::ExampleDuctStyle;
using test::ExampleOutletStyle;
using test::PickOf;
using test::StandardAir;
using test::Units;

// The size text a row writes: sides with "0", a rectangle's joined by "x".
std::string SizeText(double width, double height, bool rectangular, const std::string& roundMark) {
    // Only a round carries the mark; the "x" of a rectangle is what the tests below look for to
    // tell both shapes apart.
    return FormatFloat("0", width) + (rectangular ? "x" + FormatFloat("0", height) : roundMark);
}

// A missing value becomes an empty text, so one comparison covers both a number and its absence.
std::string Shown(const std::optional<double>& value, const std::string& sep) {
    return value ? FormatResult(*value, 3, sep) : std::string();
}

// The units are indexes into the style's choices. No expected numbers are stored: the list and
// standard-flow routines supply them when the test runs.
struct DuctCase {
    const char* name;
    int flowUnit, lengthUnit, velocityUnit, lossUnit, pressureUnit;
    double maxAspect;
    std::string flow;
    std::string sep;
};

TEST(PickValuesTest, EveryDuctPickShowsWhatTheListAndTheStandardFlowWrite) {
    // The inch cases matter because a size then loses digits in its text. 100 mm is 3.94 in and
    // shows as 4, and reading 4 in back gives 101.6 mm. A pick's standard flow must come from the
    // 4, while its velocity and loss must match those of the listed row.
    const DuctCase cases[] = {
        {"example style", 0, 0, 0, 1, 0, 4, "1000", "."},
        {"inch sides, whose texts round", 0, 1, 0, 1, 0, 4, "1000", "."},
        {"a preferred 100 mm shown as 4 in", 0, 1, 0, 1, 0, 4, "40", "."},
        {"m³/min at its largest typical flow: hundreds of rows", 1, 0, 0, 1, 0, 8, "100000", "."},
        {"ft³/s, inch, fpm, inch of water", 4, 1, 2, 4, 3, 6, "2500", "."},
        {"a decimal comma", 2, 0, 1, 3, 2, 4, "12,5", ","},
        {"a small flow", 0, 0, 0, 1, 0, 4, "10", "."},
        {"no rectangles", 0, 0, 0, 1, 0, 0.5, "1000", "."},
        {"too large a flow", 0, 0, 0, 1, 0, 4, "10000001", "."},
        {"no flow", 0, 0, 0, 1, 0, 4, "0", "."},
        {"no number", 0, 0, 0, 1, 0, 4, "abc", "."},
    };
    for (const DuctCase& c : cases) {
        SCOPED_TRACE(c.name);
        DuctStyleValues style = ExampleDuctStyle();
        style.flowUnit = c.flowUnit;
        style.lengthUnit = c.lengthUnit;
        style.velocityUnit = c.velocityUnit;
        style.lossUnit = c.lossUnit;
        style.pressureUnit = c.pressureUnit;
        style.maxAspect = c.maxAspect;
        CalcEnv env = StandardAir();
        env.localeSep = c.sep;
        const DuctSizesResult list = CalcDuctSizes(c.flow, style, env, Units());
        const DuctPicks picks = DuctPicksAt(c.flow, style, env, Units());
        // Compared even for flows that give no rows, where the loop below has nothing to check.
        EXPECT_EQ(picks.status, list.status);
        // The loop reads both lists by one index, so unequal lengths must stop the test first.
        ASSERT_EQ(picks.rows.size(), list.rows.size());
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            const DuctCandidateRow& r = list.rows[i];
            const DuctPick& p = picks.rows[i];
            SCOPED_TRACE(std::string(r.size));
            const bool rectangular = r.size.find('x') != std::string_view::npos;
            EXPECT_EQ(SizeText(p.row.width, p.row.height, rectangular, env.roundMark), r.size);
            EXPECT_EQ(FormatResult(p.row.velocity, 3, c.sep), r.velocity);
            EXPECT_EQ(FormatResult(p.row.loss, 3, c.sep), r.loss);
            EXPECT_EQ(FormatResult(p.row.dynamicPressure, 3, c.sep), r.dynamicPressure);
            // The aspect in the list is compared with its point kept, whatever the decimal mark
            // is; the standard flow's aspect further down is localized.
            EXPECT_EQ(FormatFloat("0.00", p.row.aspect), r.aspect);
            // Builds the entry from the row's text, not from its numbers, as if the size had been
            // picked from the list. This is what brings the rounded sides into the comparison.
            const DuctStdFlowResult s =
                CalcDuctStdFlow(PickOf<DuctSizeEntry>(r.size, c.flow, env.roundMark), style, env, Units());
            // The aspect serves as the sign that the routine gave a result, so a pick must hold a
            // standard flow exactly when the aspect is there.
            ASSERT_EQ(p.stdFlow.has_value(), s.aspect.has_value());
            if (!p.stdFlow) continue;
            EXPECT_EQ(Shown(p.stdFlow->stdFlow, c.sep), s.stdFlow);
            EXPECT_EQ(Shown(p.stdFlow->equivalentDiameter, c.sep), s.equivalentDiameter);
            EXPECT_EQ(Shown(p.stdFlow->roundVelocity, c.sep), s.roundVelocity);
            EXPECT_EQ(LocalizeDecimal(FormatFloat("0.00", p.stdFlow->aspect), c.sep), *s.aspect);
        }
        // Makes sure that this case does cover a long list; two short lists that agree would pass
        // everything above.
        if (c.flow == "100000") {
            EXPECT_GE(picks.rows.size(), 100u);
        }
    }
}

struct OutletCase {
    const char* name;
    int flowUnit, lengthUnit, velocityUnit, areaUnit;
    std::string flow;
    std::string sep;
    // Stated for each case, unlike for ducts, so the list and the picks can't pass by agreeing on
    // a wrong status.
    CalcStatus status;
};

TEST(PickValuesTest, EveryOutletPickShowsWhatTheListAndTheStandardFlowWrite) {
    const OutletCase cases[] = {
        {"example style", 0, 0, 0, 0, "1000", ".", CalcStatus::Ok},
        {"inch sides, whose texts round", 0, 1, 0, 0, "1000", ".", CalcStatus::Ok},
        {"inch sides at a small flow", 0, 1, 0, 0, "7", ".", CalcStatus::Ok},
        {"m³/min at its largest typical flow: the longest list", 1, 0, 0, 0, "100000", ".", CalcStatus::Ok},
        {"ft³/s, inch, fpm, ft²", 4, 1, 2, 1, "2500", ".", CalcStatus::Ok},
        {"a decimal comma", 2, 0, 1, 0, "12,5", ",", CalcStatus::Ok},
        {"flow 0: one-step sizes", 0, 0, 0, 0, "0", ".", CalcStatus::Ok},
        {"no number", 0, 0, 0, 0, "abc", ".", CalcStatus::Silent},
        {"no number it converts", 0, 0, 0, 0, "1..2", ".", CalcStatus::ConversionError},
    };
    for (const OutletCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutletStyleValues style = ExampleOutletStyle();
        style.flowUnit = c.flowUnit;
        style.lengthUnit = c.lengthUnit;
        style.velocityUnit = c.velocityUnit;
        style.areaUnit = c.areaUnit;
        CalcEnv env = StandardAir();
        env.localeSep = c.sep;
        // Both calls get the same flow text, style and environment, so a difference can only come
        // from the two routines.
        const OutletSizesResult list = CalcDiffuserSizes(c.flow, style, env, Units());
        const OutletPicks picks = OutletPicksAt(c.flow, style, env, Units());
        EXPECT_EQ(list.status, c.status);
        EXPECT_EQ(picks.status, c.status);
        ASSERT_EQ(picks.rows.size(), list.rows.size());
        // The areas and the ratio are compared for a successful calculation only; the failing
        // cases end with the status and the row count.
        if (c.status != CalcStatus::Ok) continue;
        EXPECT_EQ(FormatResult(picks.sizes.effectiveArea, 3, c.sep), list.effectiveArea);
        EXPECT_EQ(FormatResult(picks.sizes.necessaryArea, 3, c.sep), list.necessaryArea);
        // The list writes the ratio with two figures, the standard flow below as a whole number. A
        // ratio of 8.4 would read 8.4 here and 8 there.
        EXPECT_EQ(FormatResult(picks.sizes.freeRatio, 2, c.sep), list.freeRatio);
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            const OutletRow& r = list.rows[i];
            const OutletPick& p = picks.rows[i];
            SCOPED_TRACE(r.size);
            const bool rectangular = r.size.find('x') != std::string::npos;
            EXPECT_EQ(SizeText(p.row.width, p.row.height, rectangular, env.roundMark), r.size);
            EXPECT_EQ(FormatResult(p.row.surfaceVelocity, 3, c.sep), r.surfaceVelocity);
            const OutletStdFlowResult s =
                CalcDiffuserStdFlow(PickOf<OutletSizeEntry>(r.size, c.flow, env.roundMark), style, env, Units());
            // Two levels can be empty: the outer one when the entry gives no result at all, the
            // inner flow when the result is Ok but has no flow, as for a width of 0.
            ASSERT_EQ(p.stdFlow.has_value(), s.status == CalcStatus::Ok);
            if (!p.stdFlow) continue;
            EXPECT_EQ(FormatFloat("0", p.stdFlow->freeRatio), s.freeRatio);
            EXPECT_EQ(p.stdFlow->stdFlow.has_value(), s.stdFlow.has_value());
            // The check above only records a mismatch and goes on, so both sides are tested again
            // before they are dereferenced.
            if (p.stdFlow->stdFlow && s.stdFlow) {
                EXPECT_EQ(FormatResult(*p.stdFlow->stdFlow, 3, c.sep), *s.stdFlow);
            }
        }
        if (c.flow == "100000") {
            EXPECT_GE(picks.rows.size(), 100u);
        }
    }
}

}  // namespace
}  // namespace venmora
