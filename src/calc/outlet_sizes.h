// Diffuser and air-grille size selection: from a flow and an outlet style,
// the effective and necessary areas and the candidate face sizes (one round,
// one square, a run of rectangles of growing width) with their surface
// velocities.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/calc_types.h"
#include "calc/factors.h"
#include "units/unit_table.h"

namespace venmora {

// The candidate list ends after this many rows. Ordinary outlets give tens of
// rows (10,000 m³/h at aspect limit 10 gives 35); without a cap an extreme
// flow with an extreme aspect limit would build millions.
inline constexpr std::size_t kMaxOutletRows = 1000;

// One candidate in internal units.
struct OutletCandidate {
    bool round = false;
    double width = 0;            // mm; the diameter of the round candidate
    double height = 0;           // mm; 0 for the round candidate
    double surfaceVelocity = 0;  // m/s through the free area
};

struct OutletCandidates {
    bool valid = false;        // false only for a unit offset out of range
    double effectiveArea = 0;  // m²
    double necessaryArea = 0;  // m²
    double step = 0;           // mm
    std::vector<OutletCandidate> rows;  // round, square, rectangles
};

// Reads a flow in m³/h, the style's surface velocity, free-area ratio, aspect
// limit and length unit, and pi. Returns the areas and the candidates in list
// order (at most kMaxOutletRows). No limit on the flow; 0 gives the one-step
// sizes.
OutletCandidates ComputeOutletCandidates(double flowM3h, const OutletStyleValues& style,
                                         const CalcEnv& env, const UnitTable& units);

// How CalcDiffuserSizes reads its flow text: Ok with the flow in m³/h,
// Silent for a text that is no positive number, ConversionError for one
// that passes that test but does not convert.
struct OutletFlowRead {
    CalcStatus status = CalcStatus::Silent;
    double flowM3h = 0;
};
OutletFlowRead OutletFlowOfText(const std::string& flowText, const CalcEnv& env, const OutletFactors& f);

// The numbers CalcDiffuserSizes shows for a flow, in the style's units,
// before they are written: the areas (FormatResult, 3 digits) and the
// free-area ratio in percent (FormatResult, 2 digits).
struct OutletSizesShown {
    double effectiveArea = 0;  // hsy
    double necessaryArea = 0;  // hsj
    double freeRatio = 0;      // hsk
};
OutletSizesShown ShownOutletSizes(const OutletCandidates& k, const OutletStyleValues& style, const OutletFactors& f);

// A candidate's numbers as its row shows them: the sides (with "0"; no
// height for the round size) and the surface velocity (FormatResult, 3
// digits).
struct OutletRowShown {
    double width = 0;
    double height = 0;
    double surfaceVelocity = 0;
};
OutletRowShown ShownOutletRow(const OutletCandidate& c, const OutletFactors& f);

struct OutletRow {
    std::string size;             // hsbox: "500φ", "500x400"
    std::string surfaceVelocity;  // HSVV, in the velocity unit
};

struct OutletSizesResult {
    CalcStatus status = CalcStatus::Silent;  // Ok, Silent or ConversionError
    std::string badText;                     // with ConversionError
    std::string effectiveArea;               // hsy, area unit, 3 figures
    std::string necessaryArea;               // hsj, area unit, 3 figures
    std::string freeRatio;                   // hsk, percent, 2 figures
    std::vector<OutletRow> rows;             // replace hsbox and HSVV
};

// Reads the flow text as typed (Q3), the style and the program values.
// Silent: the text is no positive number, nothing changes. ConversionError:
// it passed that test but is no number (e.g. "1..2"); nothing changes and the
// caller raises the conversion error. Ok: the caller empties both lists,
// writes the three fields and the rows, focuses the flow and re-lays out.
OutletSizesResult CalcDiffuserSizes(const std::string& flowText, const OutletStyleValues& style,
                                    const CalcEnv& env, const UnitTable& units);

}  // namespace venmora
