// Texts of the unit-bearing captions and of the style summary lines of both
// tabs, built from string-table texts, unit names and values. Widget-free.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace venmora::ui {

// The captions of the duct tab, in the order they are written. An empty unit
// name gives the caption without its brackets: the captions of a kind that
// has no style yet.
struct DuctCaptions {
    std::string flow, listMode, size, dynPressure, loss, velocity, stdFlow, eqDiameter, eqVelocity;
};
struct DuctUnitNames {
    std::string flow, length, pressure, loss, velocity;
};
DuctCaptions BuildDuctCaptions(const DuctUnitNames &units);

struct OutletCaptions {
    std::string flow, listMode, size, needArea, effArea, surfVelocity, stdFlow;
};
struct OutletUnitNames {
    std::string flow, length, area, velocity;
};
OutletCaptions BuildOutletCaptions(const OutletUnitNames &units);

// The four items of the duct summary line: density, roughness, friction-loss
// limit (two figures) and velocity limit. Only the length unit chooses the
// metric or inch-pound forms of the first two.
struct DuctSummaryInput {
    double density = 0;         // kg/m³
    double roughness = 0;       // mm
    double maxLoss = 0;         // mmAq/m
    double maxVelocity = 0;     // m/s
    bool inchLengths = false;
    double inchFactor = 0.039370079;  // length factor of the style's unit
    double lossFactor = 1;
    std::string lossName;
    double velocityFactor = 1;
    std::string velocityName;
};
std::array<std::string, 4> DuctSummaryItems(const DuctSummaryInput &in, std::string_view localeSep);
// What each item is made of: its name, its number written with `digits`
// significant figures (FormatResult), and its unit (a view into `in` or a
// constant).
struct SummaryItem {
    std::string_view name;
    double value = 0;
    int digits = 3;
    std::string_view unit;
};
std::array<SummaryItem, 4> DuctSummaryParts(const DuctSummaryInput &in);

// Whole percent of the outlet summary line: 33.5 % shows 33, 33.52 % 34.
int OutletSummaryPercent(double freeRatio);

} // namespace venmora::ui
