/*
 * Pins the exact texts and numbers that the conversion, caption and summary functions return for
 * given units. The typed-value cases run through one table of factors, while the caption tests
 * pass unit names in and compare whole strings, spacing included. The tests share no state, but
 * the duct summary test changes one input step by step, so its later expectations rest on the
 * earlier assignments.
 */
#include "ui/caption_text.h"
#include "ui/style_convert.h"

#include <gtest/gtest.h>

using namespace venmora::ui;

TEST(StyleConvert, TypedValuesBecomeWholeNumbersInTheNewUnit)
{
    struct Case { const char *text; double from, to; const char *sep; const char *expect; };
    // Each factor is how many of the unit make one internal unit, so a value is divided by the old
    // factor and multiplied by the new one: 24 in / 0.039370079 = 609.6 mm, expected as 610.
    const double lps = 1000.0 / 3600, cfm = 35.314667 / 60, perMin = 1.0 / 60, inch = 0.039370079;
    const Case cases[] = {
        {"3600", 1, lps, ".", "1000"},
        {"1000", 1, cfm, ".", "589"},
        {"1000", 1, perMin, ".", "17"},
        {"1.5", perMin, 1, ",", "90"},
        {"600", 1, inch, ".", "24"},
        {"300", 1, inch, ".", "12"},
        {"24", inch, 1, ".", "610"},
        {"0", 1, perMin, ".", "0"},
        // Rounding to 0 would hide a real flow: three figures instead.
        {"20", 1, perMin, ".", "0.333"},
        {"20", 1, perMin, ",", "0,333"},
        {"-20", 1, perMin, ".", "-0.333"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvertTypedValue(c.text, c.from, c.to, c.sep).value_or("<none>"), c.expect) << c.text;
    // A refused text gives no value at all rather than 0, and sums such as 100+50 are refused too,
    // not worked out.
    for (const char *bad : {"10-2", "e", "1.2.3", "", "100+50"})
        EXPECT_FALSE(ConvertTypedValue(bad, 1, lps, ".").has_value()) << bad;
}

TEST(CaptionText, DuctCaptionsCarryTheirUnits)
{
    // The unit names go in by position: flow, length, pressure, loss, velocity. All are plain
    // texts, so a swapped pair shows up only in these comparisons.
    DuctCaptions m = BuildDuctCaptions({"m³/h", "mm", "kPa", "mmAq/m", "m/s"});
    EXPECT_EQ(m.flow, "&Flow Rate[m³/h]:");
    EXPECT_EQ(m.listMode, "Duct Size [mm]  ");
    EXPECT_EQ(m.size, "Size [mm]:");
    EXPECT_EQ(m.dynPressure, "D. P.[kPa]:");
    EXPECT_EQ(m.loss, "⊿Pr.[mmAq/m]:");
    EXPECT_EQ(m.velocity, "Velocity[m/s]:");
    EXPECT_EQ(m.stdFlow, "STD.Flow[m³/h]:");
    EXPECT_EQ(m.eqDiameter, "E. D. [mm]:");
    EXPECT_EQ(m.eqVelocity, "Ve. E.D.[m/s]:");
    DuctCaptions i = BuildDuctCaptions({"ft³/min", "in", "psi", "inAq/100ft", "ft/m"});
    EXPECT_EQ(i.flow, "&Flow Rate[ft³/min]:");
    EXPECT_EQ(i.listMode, "Duct Size [in]  ");
    EXPECT_EQ(i.loss, "⊿Pr.[inAq/100ft]:");
    EXPECT_EQ(i.eqVelocity, "Ve. E.D.[ft/m]:");
}

TEST(CaptionText, OutletCaptionsCarryTheirUnits)
{
    // The outlet order differs from the duct one: flow, length, area, velocity.
    OutletCaptions c = BuildOutletCaptions({"m³/h", "mm", "m²", "m/s"});
    EXPECT_EQ(c.flow, "&Flow Rate[m³/h]:");
    EXPECT_EQ(c.listMode, "Diffuser, Air Grille Size [mm]  ");
    EXPECT_EQ(c.size, "Size[mm]:");
    EXPECT_EQ(c.needArea, "N. Area[m²]:");
    EXPECT_EQ(c.effArea, "E. Area[m²]:");
    EXPECT_EQ(c.surfVelocity, "S. Velocity[m/s]:");
    EXPECT_EQ(c.stdFlow, "STD.Flow[m³/h]:");
}

TEST(CaptionText, DuctSummaryItemsMetricAndInch)
{
    DuctSummaryInput in;
    in.density = 1.1651;
    in.roughness = 0.15;
    in.maxLoss = 0.102;
    in.maxVelocity = 10;
    in.lossName = "mmAq/m";
    in.velocityName = "m/s";
    auto items = DuctSummaryItems(in, ".");
    EXPECT_EQ(items[0], "ρ=1.17kg/m³");
    EXPECT_EQ(items[1], "ε=0.150mm");
    EXPECT_EQ(items[2], "⊿p=0.10mmAq/m");
    EXPECT_EQ(items[3], "v=10.0m/s");
    // The loss is multiplied by its factor before it is formatted: 0.102 * 9.80665 = 1.0003, shown
    // as 1.0.
    in.lossFactor = 9.80665;
    in.lossName = "Pa/m";
    EXPECT_EQ(DuctSummaryItems(in, ".")[2], "⊿p=1.0Pa/m");
    // Inch lengths also move density to lb/ft³ and roughness to feet: 0.15 mm / 304.8 = 0.000492
    // ft.
    in.inchLengths = true;
    items = DuctSummaryItems(in, ",");
    EXPECT_EQ(items[0], "ρ=0,0727lb/ft³");
    EXPECT_EQ(items[1], "ε=0,000492ft");
    EXPECT_EQ(items[3], "v=10,0m/s");   // the velocity keeps its own unit
}

TEST(CaptionText, OutletSummaryPercent)
{
    EXPECT_EQ(OutletSummaryPercent(0.75), 75);
    // Half a percent goes down here, 33.5 to 33, while 33.52 on the next line goes up to 34.
    EXPECT_EQ(OutletSummaryPercent(0.335), 33);
    EXPECT_EQ(OutletSummaryPercent(0.3352), 34);
    EXPECT_EQ(OutletSummaryPercent(0.996), 100);
}
