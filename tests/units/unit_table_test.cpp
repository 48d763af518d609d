/*
 * Pins down the unit table that InitUnits fills: parallel arrays of names and factors in which
 * each quantity owns a consecutive run of slots. A value held in the internal unit is multiplied
 * by a factor to show it and divided by the same factor to go back. The tests check the stored
 * order and exact factors, the way the groups cover the slots, the offset check, worked
 * conversions and the temperature functions. The last test looks at a table that InitUnits has not
 * touched.
 */
#include "units/unit_table.h"

#include "units/number_text.h"

#include <gtest/gtest.h>

#include <set>

namespace venmora {
namespace {

// Passed to InitUnits and used again in the expected pressure factors, so both sides of the exact
// comparison start from the same double.
constexpr double Gravity = 9.80665;

class UnitTableTest : public ::testing::Test {
protected:
    void SetUp() override { InitUnits(table, Gravity); }
    UnitTable table;

    // k is an index into the whole table, not an offset within a group: 19 is mmAq, the second
    // pressure unit after kPa at 18.
    double Show(double internal, int k) const { return internal * table.UnitFactors[k]; }
};

TEST_F(UnitTableTest, NamesAndFactorsInStoredOrder)
{
    const std::array<std::string, UnitNameCount> names = {
        "m³/h", "m³/min", "ℓ/sec", "ft³/h", "ft³/min", "ft³/sec",
        "Pa/m", "mmAq/m", "mAq/m", "ftAq/ft", "ftAq/100ft", "psi/100ft", "inAq/100ft",
        "m/s", "ft/s", "ft/m",
        "mm", "in",
        "kPa", "mmAq", "bar", "psi", "kgf/m²",
        "m²", "in²", "ft²",
        "",
        "°C", "°F"};
    EXPECT_EQ(table.UnitNames, names);

    // A factor of 1 marks the internal unit of its group: m³/h, mmAq/m, m/s, mm, kPa and m². The
    // blank slot 26 holds 0, and the two temperature names after it have no entry here because
    // their conversion needs an offset as well as a scale.
    const std::array<double, UnitFactorCount> factors = {
        1, 0.016666666666666666, 0.2777777777777778, 35.314667, 35.314667 / 60, 35.314667 / 3600,
        9.80665, 1, 0.001, 0.001, 0.1, 0.0433526, 1.2,
        1, 3.28084, 196.8504,
        1, 0.039370079,
        1, 1000 / Gravity, 0.01, 0.145038, 1000 / Gravity,
        1, 1550.0031, 10.7639104,
        0};
    for (int k = 0; k < UnitFactorCount; ++k)
        EXPECT_EQ(table.UnitFactors[k], factors[k]) << "factor " << k;  // bit for bit

    // Literal and quotient forms must give the same double, so these also catch a change to
    // Gravity that the list above would follow silently.
    EXPECT_EQ(table.UnitFactors[19], 101.97162129779284);
    EXPECT_EQ(table.UnitFactors[1], 1.0 / 60);
    EXPECT_EQ(table.UnitFactors[2], 1000.0 / 3600);
}

TEST_F(UnitTableTest, GroupsTileTheTableAndSkipSlot26)
{
    struct Group { int first, count; };
    const Group groups[] = {{FirstFlowUnit, FlowUnitCount}, {FirstLossUnit, LossUnitCount},
                            {FirstVelocityUnit, VelocityUnitCount}, {FirstLengthUnit, LengthUnitCount},
                            {FirstPressureUnit, PressureUnitCount}, {FirstAreaUnit, AreaUnitCount},
                            {FirstTempUnit, TempUnitCount}};
    std::set<int> reached;
    for (const Group& g : groups) {
        EXPECT_EQ(UnitGroupSize(g.first), g.count);
        for (int u = 0; u < g.count; ++u) {
            // insert reports false for an index already in the set, which is how an overlap
            // between two groups shows up.
            EXPECT_TRUE(reached.insert(g.first + u).second) << "index " << g.first + u << " in two groups";
            EXPECT_FALSE(table.UnitNames[g.first + u].empty());
        }
    }
    // Twenty-eight distinct indices with 28 as the highest and 26 absent leave no other gap in
    // slots 0 to 28.
    EXPECT_EQ(reached.size(), 28u);
    EXPECT_EQ(reached.count(26), 0u);
    EXPECT_EQ(*reached.rbegin(), UnitNameCount - 1);
    EXPECT_EQ(FirstTempUnit + TempUnitCount, UnitNameCount);
}

TEST(UnitOffsetTest, OnlyOffsetsInsideTheirGroupAreValid)
{
    struct Row { int first, offset; bool valid; };
    // Each group is tried at its last valid offset and one past it. A first index that starts no
    // group is refused even with offset 0: 26 is the blank slot and 1 lies inside the flow group.
    // The last row spells the smallest int as a subtraction because 2147483648 does not fit an
    // int.
    const Row rows[] = {
        {FirstFlowUnit, 0, true},     {FirstFlowUnit, 5, true},     {FirstFlowUnit, 6, false},
        {FirstFlowUnit, -1, false},   {FirstLossUnit, 6, true},     {FirstLossUnit, 7, false},
        {FirstVelocityUnit, 2, true}, {FirstVelocityUnit, 3, false}, {FirstLengthUnit, 1, true},
        {FirstLengthUnit, 2, false},  {FirstPressureUnit, 4, true}, {FirstPressureUnit, 5, false},
        {FirstAreaUnit, 2, true},     {FirstAreaUnit, 3, false},    {FirstTempUnit, 1, true},
        {FirstTempUnit, 2, false},    {26, 0, false},               {1, 0, false},
        {FirstFlowUnit, 1 << 30, false}, {FirstTempUnit, -2147483647 - 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsUnitOffsetValid(r.first, r.offset), r.valid) << r.first << " + " << r.offset;
}

TEST_F(UnitTableTest, ShownValuesOfEachQuantity)
{
    // Flow: 1000 m³/h.
    EXPECT_DOUBLE_EQ(Show(1000, 1), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(Show(1000, 2), 2500.0 / 9);
    EXPECT_DOUBLE_EQ(Show(1000, 3), 35314.667);
    // 1000 × 35.314667 / 60 is 588.57778, compared as text rounded to four decimals.
    EXPECT_EQ(FormatFloat("0.0000", Show(1000, 4)), "588.5778");
    EXPECT_EQ(FormatFloat("0.0000", Show(1000, 5)), "9.8096");

    // Friction loss: 0.1 mmAq/m.
    EXPECT_DOUBLE_EQ(Show(0.1, 6), 0.980665);
    EXPECT_DOUBLE_EQ(Show(0.1, 7), 0.1);
    EXPECT_DOUBLE_EQ(Show(0.1, 8), 0.0001);
    EXPECT_DOUBLE_EQ(Show(0.1, 9), 0.0001);
    EXPECT_DOUBLE_EQ(Show(0.1, 10), 0.01);
    EXPECT_DOUBLE_EQ(Show(0.1, 11), 0.00433526);
    EXPECT_DOUBLE_EQ(Show(0.1, 12), 0.12);

    // Pressure: 101.325 kPa.
    EXPECT_EQ(FormatFloat("0.00", Show(101.325, 19)), "10332.27");
    EXPECT_EQ(FormatFloat("0.00", Show(101.325, 22)), "10332.27");
    EXPECT_DOUBLE_EQ(Show(101.325, 20), 1.01325);
    EXPECT_EQ(FormatFloat("0.000", Show(101.325, 21)), "14.696");

    // Area and length.
    EXPECT_DOUBLE_EQ(Show(1, 24), 1550.0031);
    EXPECT_DOUBLE_EQ(Show(1, 25), 10.7639104);
    // The stored inch factor is itself rounded, so 25.4 mm gives slightly more than 1 and only the
    // rounded text is exact.
    EXPECT_EQ(FormatFloat("0.0000", Show(25.4, 17)), "1.0000");

    // A typed value goes back by division, and a unit change is both steps.
    EXPECT_DOUBLE_EQ(35314.667 / table.UnitFactors[3], 1000);
    // 1000 m³/h divided by 1 and multiplied by 1/60 gives about 16.667 m³/min.
    EXPECT_DOUBLE_EQ(1000.0 / table.UnitFactors[0] * table.UnitFactors[1], 1000.0 / 60);
}

TEST(TemperatureTest, CelsiusAndFahrenheit)
{
    EXPECT_EQ(CelsiusToFahrenheit(20), 68);
    EXPECT_EQ(FahrenheitToCelsius(68), 20);
    EXPECT_EQ(CelsiusToFahrenheit(-40), -40);
    EXPECT_EQ(FahrenheitToCelsius(32), 0);
    EXPECT_DOUBLE_EQ(FahrenheitToCelsius(CelsiusToFahrenheit(37.5)), 37.5);
}

TEST(UnitTableBeforeInitTest, StartsEmpty)
{
    // A plain TEST with its own table, since the fixture's SetUp would already have filled it.
    UnitTable table;
    for (const auto& name : table.UnitNames)
        EXPECT_TRUE(name.empty());
    for (double f : table.UnitFactors)
        EXPECT_EQ(f, 0.0);
}

}  // namespace
}  // namespace venmora
