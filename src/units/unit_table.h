// The display units of every quantity: names and conversion factors, grouped
// by quantity. Values are held internally in m³/h, mmAq/m, m/s, mm, kPa, m²
// and °C; a style stores only an offset within each group, so the order of the
// entries is fixed for good (style records on disk depend on it).
#pragma once

#include <array>
#include <string>

namespace venmora {

// First index of each quantity's group, and the number of units in it.
inline constexpr int FirstFlowUnit = 0;
inline constexpr int FlowUnitCount = 6;
inline constexpr int FirstLossUnit = 6;
inline constexpr int LossUnitCount = 7;
inline constexpr int FirstVelocityUnit = 13;
inline constexpr int VelocityUnitCount = 3;
inline constexpr int FirstLengthUnit = 16;
inline constexpr int LengthUnitCount = 2;
inline constexpr int FirstPressureUnit = 18;
inline constexpr int PressureUnitCount = 5;
inline constexpr int FirstAreaUnit = 23;
inline constexpr int AreaUnitCount = 3;
// Slot 26 lies between the area group and the temperature names; no group
// reaches it. Temperatures have names but no factors.
inline constexpr int FirstTempUnit = 27;
inline constexpr int TempUnitCount = 2;

inline constexpr int UnitNameCount = 29;
inline constexpr int UnitFactorCount = 27;

// UnitFactors[k] is how many of unit k make one internal unit:
//   shown value = internal value * UnitFactors[k]
//   internal value = shown value / UnitFactors[k]
// Names are UTF-8 ("m³/h", "ℓ/sec", "°C", ...).
struct UnitTable {
    std::array<std::string, UnitNameCount> UnitNames;
    std::array<double, UnitFactorCount> UnitFactors{};
};

// Fills the whole table; `gravity` (standard gravity, 9.80665) gives the two
// water-column pressure factors as 1000 / gravity. Cannot fail.
void InitUnits(UnitTable& table, double gravity);

// t * 9 / 5 + 32, and (t - 32) * 5 / 9, in exactly this order of operations.
double CelsiusToFahrenheit(double celsius);
double FahrenheitToCelsius(double fahrenheit);

// Number of units in the group that starts at `firstIndex` (one of the First*
// constants above); 0 for any other index.
int UnitGroupSize(int firstIndex);

// True when `offset` addresses a unit of the group starting at `firstIndex`.
// Readers of stored records check offsets with it before using them as an
// index: an offset outside its group must never reach the table.
bool IsUnitOffsetValid(int firstIndex, int offset);

}  // namespace venmora
