// Properties and standard flow of one outlet size, typed or picked: the
// texts of the outlet tab's properties panel.
#pragma once

#include <optional>
#include <string>

#include "calc/calc_types.h"
#include "calc/factors.h"
#include "units/unit_table.h"

namespace venmora {

// The edit texts and shape controls the two routines read, as shown.
struct OutletSizeEntry {
    std::string flowText;        // Q3 (the properties only)
    std::string widthText;       // bE_w: width, or the diameter of a round size
    std::string heightText;      // bE_h
    bool heightVisible = false;  // bE_h shown: the properties' idea of the shape
    std::string shapeCaption;    // Bn_x2: exactly "x" means rectangular to the standard flow
};

struct OutletStdFlowResult {
    CalcStatus status = CalcStatus::Silent;  // Ok: write freeRatio, then stdFlow if set
    std::string freeRatio;                   // hsk, whole percent
    std::optional<std::string> stdFlow;      // haq, in the flow unit; unset keeps its text
};

// What CalcDiffuserStdFlow shows, once it has read the width Wm and height
// Hm (m) and the shape (`rectangular`: the caption is "x"), as numbers in
// the style's units before they are written: the free-area ratio in
// percent (with "0") and the standard flow (FormatResult, 3 digits), unset
// for a width of 0 (haq keeps its text).
struct OutletStdFlowShown {
    double freeRatio = 0;           // hsk
    std::optional<double> stdFlow;  // haq
};
OutletStdFlowShown ShownOutletStdFlow(double Wm, double Hm, bool rectangular, const OutletStyleValues& style,
                                      const CalcEnv& env, const OutletFactors& f);

// Reads the width, height and shape caption, and the style's surface
// velocity, free-area ratio and units. Silent when the width is no positive
// number, or a width or rectangle height passes that test but does not
// convert. Otherwise Ok with the free-area ratio and, for a width above 0,
// the standard flow: the flow through the face at the style's surface
// velocity (a rectangle when the caption is "x" and the height is above 0,
// else the round size of diameter W).
OutletStdFlowResult CalcDiffuserStdFlow(const OutletSizeEntry& entry, const OutletStyleValues& style,
                                        const CalcEnv& env, const UnitTable& units);

struct OutletPropertiesResult {
    // Silent: write freeRatio if set, nothing more. ConversionError: write
    // freeRatio if set, then raise the conversion error for badText. Ok:
    // write everything, then give the width edit the focus.
    CalcStatus status = CalcStatus::Silent;
    std::string badText;
    std::optional<std::string> freeRatio;  // hsk, whole percent
    std::string surfaceVelocity;           // hsv (Ok only)
    OutletStdFlowResult stdFlow;           // (Ok only) written as CalcDiffuserStdFlow's
};

// Reads the flow, width, height and its visibility, and the style. A flow
// that is no positive number: Silent, nothing written. A flow that passes but
// does not convert: ConversionError before anything is written. Then the
// free-area ratio is due; a width that is no positive number ends Silent, one
// that does not convert with ConversionError. Otherwise Ok with the surface
// velocity (rectangular when the height is shown, a positive number,
// convertible and not 0; else round) and the standard-flow texts.
OutletPropertiesResult CalcDiffuserProperties(const OutletSizeEntry& entry,
                                              const OutletStyleValues& style, const CalcEnv& env,
                                              const UnitTable& units);

}  // namespace venmora
