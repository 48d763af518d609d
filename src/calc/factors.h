// Display factors of a style's units (a shown value = internal value x
// factor), looked up only after every offset has been checked against its
// group, so a damaged style can never index past the unit table.
#pragma once

#include "calc/calc_types.h"
#include "units/unit_table.h"

namespace venmora {

struct DuctFactors {
    bool valid = false;
    double flow = 1, length = 1, velocity = 1, loss = 1, pressure = 1;
    bool inch = false;  // any length unit but mm selects the inch grids
    double inchPerMm = 0;
};

struct OutletFactors {
    bool valid = false;
    double flow = 1, length = 1, velocity = 1, area = 1;
    bool inch = false;
    double inchPerMm = 0;
};

inline DuctFactors FactorsOf(const DuctStyleValues& s, const UnitTable& t) {
    DuctFactors f;
    if (!IsUnitOffsetValid(FirstFlowUnit, s.flowUnit) ||
        !IsUnitOffsetValid(FirstLengthUnit, s.lengthUnit) ||
        !IsUnitOffsetValid(FirstVelocityUnit, s.velocityUnit) ||
        !IsUnitOffsetValid(FirstLossUnit, s.lossUnit) ||
        !IsUnitOffsetValid(FirstPressureUnit, s.pressureUnit))
        return f;
    f.valid = true;
    f.flow = t.UnitFactors[FirstFlowUnit + s.flowUnit];
    f.length = t.UnitFactors[FirstLengthUnit + s.lengthUnit];
    f.velocity = t.UnitFactors[FirstVelocityUnit + s.velocityUnit];
    f.loss = t.UnitFactors[FirstLossUnit + s.lossUnit];
    f.pressure = t.UnitFactors[FirstPressureUnit + s.pressureUnit];
    f.inch = s.lengthUnit != 0;
    f.inchPerMm = t.UnitFactors[FirstLengthUnit + 1];
    return f;
}

inline OutletFactors FactorsOf(const OutletStyleValues& s, const UnitTable& t) {
    OutletFactors f;
    if (!IsUnitOffsetValid(FirstFlowUnit, s.flowUnit) ||
        !IsUnitOffsetValid(FirstLengthUnit, s.lengthUnit) ||
        !IsUnitOffsetValid(FirstVelocityUnit, s.velocityUnit) ||
        !IsUnitOffsetValid(FirstAreaUnit, s.areaUnit))
        return f;
    f.valid = true;
    f.flow = t.UnitFactors[FirstFlowUnit + s.flowUnit];
    f.length = t.UnitFactors[FirstLengthUnit + s.lengthUnit];
    f.velocity = t.UnitFactors[FirstVelocityUnit + s.velocityUnit];
    f.area = t.UnitFactors[FirstAreaUnit + s.areaUnit];
    f.inch = s.lengthUnit != 0;
    f.inchPerMm = t.UnitFactors[FirstLengthUnit + 1];
    return f;
}

}  // namespace venmora
