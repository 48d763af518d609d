// Values shared by the duct and outlet routines: the result status, the
// air and text conventions of the running program, and the parts of a
// selection style the routines read. Internal units throughout: m³/h, mm,
// m/s, mmAq/m, kPa, m²; unit fields are offsets within their unit group.
#pragma once

#include <string>

namespace venmora {

// How a routine ended, and so what its caller does with the result.
//  Ok              - write the result texts.
//  Silent          - write nothing (apart from texts the result marks as set).
//  Message         - show the message numbered in the result, nothing else.
//  ConversionError - a text passed the number test but is no number: write
//                    what the result marks as set, then raise the program's
//                    conversion error for `badText`.
enum class CalcStatus { Ok, Silent, Message, ConversionError };

// Message numbers the duct selection can ask for (caption 1094).
inline constexpr int MsgCorrectDuctLimits = 1093;  // a limit of 0 or less, or none can be met
inline constexpr int MsgFlowTooBig = 1095;         // flow above 10,000,000 m³/h
inline constexpr int MsgDuctListCut = 1330;        // a notice: the rectangle run was cut (%d rows)

// The program-wide values every routine reads besides its style.
struct CalcEnv {
    double density = 0;    // kg/m³, air of the duct style applied last
    double viscosity = 0;  // Pa·s
    double gravity = 9.80665;
    double pi = 3.141592653589793;
    std::string roundMark = "\xCF\x86";  // "φ" after a round diameter
    std::string localeSep = ".";          // the user's decimal separator
};

// The fields of a duct style that sizing reads (internal units).
struct DuctStyleValues {
    double maxVelocity = 0;  // m/s
    double maxLoss = 0;      // mmAq/m
    double maxAspect = 0;    // width / height
    double roughness = 0;    // mm
    int flowUnit = 0;
    int lossUnit = 0;
    int velocityUnit = 0;
    int lengthUnit = 0;      // 0 mm; anything else selects the inch grids
    int pressureUnit = 0;
};

// The fields of an outlet (diffuser, air grille) style that sizing reads.
struct OutletStyleValues {
    double velocity = 0;   // maximum surface velocity, m/s
    double freeRatio = 0;  // free area as a fraction (percent / 100)
    double maxAspect = 0;  // width / height
    int flowUnit = 0;
    int velocityUnit = 0;
    int lengthUnit = 0;    // 0 mm; anything else selects the inch steps
    int areaUnit = 0;
};

}  // namespace venmora
