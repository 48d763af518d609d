// The unit table: built once at start-up and read-only afterwards.
#include "units/unit_table.h"

namespace venmora {

void InitUnits(UnitTable& table, double gravity)
{
    auto& n = table.UnitNames;
    auto& f = table.UnitFactors;

    // Flow; the two per-minute/per-second cubic-foot factors derive from the
    // per-hour one so that the three stay consistent to the last bit.
    n[0] = "m³/h";     f[0] = 1.0;
    n[1] = "m³/min";   f[1] = 0.016666666666666666;
    n[2] = "ℓ/sec";    f[2] = 0.2777777777777778;
    n[3] = "ft³/h";    f[3] = 35.314667;
    n[4] = "ft³/min";  f[4] = f[3] / 60.0;
    n[5] = "ft³/sec";  f[5] = f[3] / 3600.0;

    // Friction loss.
    n[6] = "Pa/m";        f[6] = 9.80665;
    n[7] = "mmAq/m";      f[7] = 1.0;
    n[8] = "mAq/m";       f[8] = 0.001;
    n[9] = "ftAq/ft";     f[9] = 0.001;
    n[10] = "ftAq/100ft"; f[10] = 0.1;
    n[11] = "psi/100ft";  f[11] = 0.0433526;
    n[12] = "inAq/100ft"; f[12] = 1.2;

    // Velocity.
    n[13] = "m/s";  f[13] = 1.0;
    n[14] = "ft/s"; f[14] = 3.28084;
    n[15] = "ft/m"; f[15] = 196.8504;

    // Length (also the size unit of ducts and outlets).
    n[16] = "mm"; f[16] = 1.0;
    n[17] = "in"; f[17] = 0.039370079;

    // Pressure.
    n[18] = "kPa";    f[18] = 1.0;
    n[19] = "mmAq";   f[19] = 1000.0 / gravity;
    n[20] = "bar";    f[20] = 0.01;
    n[21] = "psi";    f[21] = 0.145038;
    n[22] = "kgf/m²"; f[22] = 1000.0 / gravity;

    // Area.
    n[23] = "m²";  f[23] = 1.0;
    n[24] = "in²"; f[24] = 1550.0031;
    n[25] = "ft²"; f[25] = 10.7639104;

    n[26].clear();  f[26] = 0.0;

    // Temperature: names only, converted by the two functions below.
    n[27] = "°C";
    n[28] = "°F";
}

double CelsiusToFahrenheit(double celsius)
{
    return celsius * 9.0 / 5.0 + 32.0;
}

double FahrenheitToCelsius(double fahrenheit)
{
    return (fahrenheit - 32.0) * 5.0 / 9.0;
}

int UnitGroupSize(int firstIndex)
{
    switch (firstIndex) {
    case FirstFlowUnit: return FlowUnitCount;
    case FirstLossUnit: return LossUnitCount;
    case FirstVelocityUnit: return VelocityUnitCount;
    case FirstLengthUnit: return LengthUnitCount;
    case FirstPressureUnit: return PressureUnitCount;
    case FirstAreaUnit: return AreaUnitCount;
    case FirstTempUnit: return TempUnitCount;
    default: return 0;
    }
}

bool IsUnitOffsetValid(int firstIndex, int offset)
{
    return offset >= 0 && offset < UnitGroupSize(firstIndex);
}

}  // namespace venmora
