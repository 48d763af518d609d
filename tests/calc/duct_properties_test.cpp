/*
 * Checks the duct figures in two layers: the bare standard-flow calculation, compared as numbers,
 * and the two entry points that take typed texts and return texts in the style's units. Each test
 * starts from the example style and the standard air and changes only the fields it is about.
 * Numeric expectations are exact whole m³/h, while the text expectations are the same figures cut
 * to three significant digits, so 1279 becomes "1280". The tests share no changing state and can
 * run in any order.
 */
#include "calc/duct_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/air.h"
#include "calc_fixture.h"
#include "units/number_text.h"

namespace venmora {
namespace {

using test::ExampleDuctStyle;
using test::StandardAir;
using test::Units;

// Handed to DuctStandardFlow as an argument and used again for the velocity worked by hand further
// down.
constexpr double kPi = 3.141592653589793;

// The flow is compared exactly because it is a whole number of m³/h. For 1600x800 at the 10 m/s
// limit, 1.6 x 0.8 x 10 x 3600 gives 46080, and swapping the sides of 400x200 must leave 1279
// unchanged.
TEST(DuctStandardFlowTest, WholeFlowsOfTheExamples) {
    struct Case {
        double W, H;
        bool rectangular;
        double roughness;
        double stdFlow;
    };
    const Case cases[] = {
        {200, 0, false, 0.15, 414},      // friction-limited, vR 3.667 m/s
        {400, 200, true, 0.15, 1279},    // friction-limited, vR 4.874 m/s
        {200, 400, true, 0.15, 1279},
        {1000, 0, false, 0.15, 28274},   // velocity-limited, round area
        {1600, 800, true, 0.15, 46080},  // velocity-limited, the rectangle's own area
        // 1.4 x 0.7 x 3600 x 10 is 35279.999999999993 in doubles; the flow
        // is whole in exact arithmetic and must not come out as 35279.
        {1400, 700, true, 0.15, 35280},
        {200, 0, false, 0.0, 1130},      // smooth wall: the velocity limit applies
        {400, 0, true, 0.15, 2649},      // height 0 counts as round (400 mm)
        {400, 0.005, true, 0.15, 2649},  // and so does any height below 0.01 mm
    };
    for (const Case& c : cases) {
        DuctStyleValues style = ExampleDuctStyle();
        style.roughness = c.roughness;
        const DuctStdFlowValues v = DuctStandardFlow(c.W, c.H, c.rectangular, style, kPi);
        EXPECT_EQ(v.stdFlow, c.stdFlow) << c.W << "x" << c.H;
    }
    EXPECT_NEAR(DuctStandardFlow(400, 200, true, ExampleDuctStyle(), kPi).equivalentDiameter, 304.675, 5e-4);

    // A loss limit of 0 gives vR = 0 and no standard flow.
    DuctStyleValues zero = ExampleDuctStyle();
    zero.maxLoss = 0;
    EXPECT_EQ(DuctStandardFlow(200, 0, false, zero, kPi).stdFlow, 0.0);
}

// One entry and the texts it must produce. An aspect of nullopt means that no aspect is given at
// all, which is different from an empty text.
struct StdFlowCase {
    const char* name;
    DuctSizeEntry entry;
    std::string stdFlow, diameter, velocity;
    std::optional<std::string> aspect;
};

TEST(DuctStdFlowTest, PanelTexts) {
    // A flow such as "1000a" or "-1000" blanks the velocity alone, since the other three texts
    // depend only on the size. A number with two points in any box, or a missing side, blanks
    // everything. The aspect is width over height as typed, so 200x400 gives 0.50.
    const StdFlowCase cases[] = {
        {"round 200 with 1000 m³/h", {"1000", "200", "", false, "φ"}, "414", "200", "8.84", "1.00"},
        {"rectangle 400x200", {"1000", "400", "200", true, "x"}, "1280", "305", "3.81", "2.00"},
        {"height above width", {"", "200", "400", true, "x"}, "1280", "305", "", "0.50"},
        {"rectangle 1400x700", {"", "1400", "700", true, "x"}, "35300", "1070", "", "2.00"},
        {"flow with a letter", {"1000a", "200", "", false, "φ"}, "414", "200", "", "1.00"},
        {"flow with a sign", {"-1000", "200", "", false, "φ"}, "414", "200", "", "1.00"},
        {"height 0 is round", {"", "400", "0", true, "x"}, "2650", "400", "", "1.00"},
        {"width 1..2", {"1000", "1..2", "", false, "φ"}, "", "", "", std::nullopt},
        {"flow 1..2", {"1..2", "200", "", false, "φ"}, "", "", "", std::nullopt},
        {"no width", {"1000", "", "", false, "φ"}, "", "", "", std::nullopt},
        {"rectangle without height", {"1000", "400", "", true, "x"}, "", "", "", std::nullopt},
        {"rectangle height 1..2", {"1000", "400", "1..2", true, "x"}, "", "", "", std::nullopt},
    };
    for (const StdFlowCase& c : cases) {
        const DuctStdFlowResult r = CalcDuctStdFlow(c.entry, ExampleDuctStyle(), StandardAir(), Units());
        EXPECT_EQ(r.stdFlow, c.stdFlow) << c.name;
        EXPECT_EQ(r.equivalentDiameter, c.diameter) << c.name;
        EXPECT_EQ(r.roundVelocity, c.velocity) << c.name;
        EXPECT_EQ(r.aspect, c.aspect) << c.name;
    }
}

TEST(DuctStdFlowTest, UnitsAndSeparator) {
    // Inch: 8 in is 203.2 mm; flow shown in ft³/min.
    DuctStyleValues style = ExampleDuctStyle();
    style.lengthUnit = 1;
    style.flowUnit = 4;
    const double W = 8 / 0.039370079;
    const double q = DuctStandardFlow(W, 0, false, style, kPi).stdFlow;
    DuctStdFlowResult r = CalcDuctStdFlow({"", "8", "", false, "φ"}, style, StandardAir(), Units());
    // The expected text is converted from the whole m³/h figure, so rounding to a whole flow has
    // to come before the change of unit.
    EXPECT_EQ(r.stdFlow, FormatResult(q * 35.314667 / 60.0, 3));
    EXPECT_EQ(r.equivalentDiameter, "8.00");

    CalcEnv comma = StandardAir();
    comma.localeSep = ",";
    r = CalcDuctStdFlow({"1000,5", "200", "400", true, "x"}, ExampleDuctStyle(), comma, Units());
    EXPECT_EQ(r.aspect, "0,50");
    // A velocity appears only if "1000,5" was read as a number, so this shows that the comma is
    // accepted on input as well as written in the aspect.
    EXPECT_FALSE(r.roundVelocity.empty());
}

TEST(DuctPropertiesTest, RectangleAtTwoThousand) {
    CalcEnv env = StandardAir();
    // A round density keeps the pressure easy to check: 2000 / 3600 / 0.08 is 6.94 m/s, and 6.94²
    // x 1.2 x 0.5 x 0.001 is 0.0289.
    env.density = 1.2;
    const DuctPropertiesResult r =
        CalcDuctProperties({"2000", "400", "200", true, "x"}, ExampleDuctStyle(), env, Units());
    ASSERT_EQ(r.status, CalcStatus::Ok);
    EXPECT_EQ(r.velocity, "6.94");  // in the rectangle, not in its round equivalent
    EXPECT_EQ(r.dynamicPressure, "0.0289");
    EXPECT_EQ(r.sizeText, "400x200");
    // The loss is that of the 304.675 mm round duct at about 7.62 m/s.
    const double De = EquivalentDiameter(400, 200);
    // Dividing the diameter in mm by 2000 gives the radius in metres.
    const double ve = 2000.0 / 3600.0 / (kPi * (De / 2000.0) * (De / 2000.0));
    EXPECT_NEAR(ve, 7.62, 0.005);
    const FrictionAir air{1.2, env.viscosity, 0.15, env.gravity};
    EXPECT_EQ(r.loss, FormatResult(CalcFrictionLoss(air, De, ve), 3));
    EXPECT_EQ(r.stdFlow.stdFlow, "1280");
    EXPECT_EQ(r.stdFlow.aspect, "2.00");
}

TEST(DuctPropertiesTest, ShapeAndSizeText) {
    struct Case {
        const char* name;
        DuctSizeEntry entry;
        int lengthUnit;
        std::string size;
    };
    // The shape is settled before the size is rounded for display: a height of 0.01 still counts
    // as a rectangle, though its text reads 0. An unreadable height falls back to round here,
    // whereas the standard-flow texts above go blank for it.
    const Case cases[] = {
        {"round 250.6 mm", {"1000", "250.6", "", false, "φ"}, 0, "251φ"},
        {"inch round 8", {"1000", "8", "", false, "φ"}, 1, "8φ"},
        {"height 1..2 makes it round", {"1000", "400", "1..2", true, "x"}, 0, "400φ"},
        {"height hidden makes it round", {"1000", "400", "200", false, "x"}, 0, "400φ"},
        {"height 0 makes it round", {"1000", "400", "0", true, "x"}, 0, "400φ"},
        {"height 0.01 is a rectangle", {"1000", "400", "0.01", true, "x"}, 0, "400x0"},
    };
    for (const Case& c : cases) {
        DuctStyleValues style = ExampleDuctStyle();
        style.lengthUnit = c.lengthUnit;
        const DuctPropertiesResult r = CalcDuctProperties(c.entry, style, StandardAir(), Units());
        EXPECT_EQ(r.status, CalcStatus::Ok) << c.name;
        EXPECT_EQ(r.sizeText, c.size) << c.name;
    }
}

// These entries end with the Silent status and not with a message. A signed flow is refused here,
// although the standard-flow texts still appear for one.
TEST(DuctPropertiesTest, UnreadableFlowOrWidthWritesNothing) {
    const DuctSizeEntry entries[] = {
        {"", "200", "", false, "φ"},
        {"1000", "", "", false, "φ"},
        {"-5", "200", "", false, "φ"},
        {"1..2", "200", "", false, "φ"},
        {"1000", "1..2", "", false, "φ"},
    };
    for (const DuctSizeEntry& e : entries) {
        const DuctPropertiesResult r = CalcDuctProperties(e, ExampleDuctStyle(), StandardAir(), Units());
        EXPECT_EQ(r.status, CalcStatus::Silent) << e.flowText << " / " << e.widthText;
    }
}

}  // namespace
}  // namespace venmora
