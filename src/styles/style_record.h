#pragma once
// The two kinds of selection style as the program holds them, every value in
// its internal unit (m/s, mmAq/m, mm, kPa, degrees C, %). Unit fields are
// offsets inside their quantity's group of the unit table.

#include <string>
#include <vector>

namespace venmora {

// Built-in duct materials; a material index must lie below this.
inline constexpr int kMaterialCount = 6;

// Aspect-ratio limit of an outlet record of the older 8-field form.
inline constexpr double kOldFormMaxAspect = 10.0;

struct DuctSelectionStyle {
  std::string StyleName;
  int Material = 0;
  double MaxVelocity = 0;  // m/s
  double MaxLoss = 0;      // mmAq/m
  double MaxAspect = 0;    // width / height
  double Roughness = 0;    // mm
  double Pressure = 0;     // kPa
  double Temperature = 0;  // degrees C
  double Humidity = 0;     // % relative humidity
  int FlowUnit = 0;        // 0..5
  int LossUnit = 0;        // 0..6
  int VelocityUnit = 0;    // 0..2
  int LengthUnit = 0;      // 0 mm, 1 in
  int PressureUnit = 0;    // 0..4
  int TempUnit = 0;        // 0 degrees C, 1 degrees F

  bool operator==(const DuctSelectionStyle&) const = default;
};

struct DiffuserSelectionStyle {
  std::string StyleName;
  double FreeArea = 0;     // % of the face
  double MaxVelocity = 0;  // m/s at the face
  double MaxAspect = 0;    // width / height
  int FlowUnit = 0;        // 0..5
  int VelocityUnit = 0;    // 0..2
  int LengthUnit = 0;      // 0 mm, 1 in
  int AreaUnit = 0;        // 0 m2, 1 in2, 2 ft2

  bool operator==(const DiffuserSelectionStyle&) const = default;
};

using DuctStyleList = std::vector<DuctSelectionStyle>;
using DiffuserStyleList = std::vector<DiffuserSelectionStyle>;

}  // namespace venmora
