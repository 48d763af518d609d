// Properties and standard flow of one duct size, typed or picked: the texts
// of the duct tab's properties panel.
#pragma once

#include <optional>
#include <string>

#include "calc/calc_types.h"
#include "calc/factors.h"
#include "units/unit_table.h"

namespace venmora {

// The edit texts and shape controls the two routines read, as shown.
struct DuctSizeEntry {
    std::string flowText;      // Q1
    std::string widthText;     // E_w: width, or the diameter of a round duct
    std::string heightText;    // E_h
    bool heightVisible = false;  // E_h shown: the properties' idea of the shape
    std::string shapeCaption;  // Bn_x: exactly "x" means rectangular to the standard flow
};

// Standard flow (whole m³/h) and equivalent diameter (mm) of a size in mm:
// the flow at which the size reaches the friction-loss limit by the power
// law, or, when that needs more than the velocity limit, the flow at the
// velocity limit through its own cross-section. A height below 0.01 mm, or
// rectangular false, counts as a round duct of diameter W.
struct DuctStdFlowValues {
    double stdFlow = 0;
    double equivalentDiameter = 0;
};
DuctStdFlowValues DuctStandardFlow(double widthMm, double heightMm, bool rectangular,
                                   const DuctStyleValues& style, double pi);

// The flow CalcDuctStdFlow reads from Q1 for the round velocity, in m³/h:
// 0 for a text that is no positive number; unset for one that passes that
// test but does not convert (the routine then writes nothing).
std::optional<double> StdFlowFlowOfText(const std::string& flowText, const CalcEnv& env, const DuctFactors& f);

// What CalcDuctStdFlow shows for a size read as W x H mm (`rectangular`:
// the shape caption is "x"; `heightVisible`: E_h is shown) and the flow Q
// m³/h (0 when Q1 holds none), as numbers in the style's units before they
// are written: FormatResult with 3 digits each, the aspect with "0.00".
// An unset value leaves its box empty.
struct DuctStdFlowShown {
    std::optional<double> stdFlow;             // E_aq
    std::optional<double> equivalentDiameter;  // E_fai
    std::optional<double> roundVelocity;      // M_wv
    double aspect = 1;                         // E_as
};
DuctStdFlowShown ShownDuctStdFlow(double W, double H, bool rectangular, bool heightVisible, double Q,
                                  const DuctStyleValues& style, const CalcEnv& env, const DuctFactors& f);

// What CalcDuctStdFlow writes. The three texts are always written (empty
// when not computed); the aspect only when set.
struct DuctStdFlowResult {
    std::string stdFlow;                // E_aq, standard flow in the flow unit
    std::string equivalentDiameter;     // E_fai, in the length unit
    std::string roundVelocity;          // M_wv, the flow's velocity in that round duct
    std::optional<std::string> aspect;  // E_as
};

// Reads the width, height and shape caption (and the flow, for the round
// velocity only), the style's limits, roughness and units. Returns the
// standard flow (whole m³/h, limited by friction loss or velocity), the
// equivalent diameter, the velocity of the flow in a round duct of that
// diameter and the aspect ratio. A width, or a rectangle's height, that is no
// positive number, and any text that passes that test but does not convert,
// leaves all three texts empty and the aspect unset. Never fails otherwise.
DuctStdFlowResult CalcDuctStdFlow(const DuctSizeEntry& entry, const DuctStyleValues& style,
                                  const CalcEnv& env, const UnitTable& units);

struct DuctPropertiesResult {
    CalcStatus status = CalcStatus::Silent;  // Ok or Silent (nothing written)
    std::string velocity;                    // E_wv, mean velocity
    std::string loss;                        // E_dp, friction loss per length
    std::string dynamicPressure;             // E_ap
    std::string sizeText;                    // DuctSizeText: "200φ", "400x200"
    DuctStdFlowResult stdFlow;               // then written as CalcDuctStdFlow's
};

// Reads the flow, width, height and its visibility, the style and the stored
// air. Returns Silent when the flow or width is no positive number or does
// not convert; otherwise Ok with the velocity, friction loss, dynamic
// pressure and size text of the size (rectangular when the height is shown,
// a positive number and at least 0.01 mm, else round), followed by the
// standard-flow texts. The caller then gives the width edit the focus.
DuctPropertiesResult CalcDuctProperties(const DuctSizeEntry& entry, const DuctStyleValues& style,
                                        const CalcEnv& env, const UnitTable& units);

}  // namespace venmora
