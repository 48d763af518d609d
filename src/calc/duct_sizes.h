// Duct size selection: from a flow and a duct style, the round, standard
// round, preferred round, square and rectangular candidates, each with the
// texts of the five parallel result lists.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_types.h"
#include "calc/factors.h"
#include "units/unit_table.h"

namespace venmora {

// Flows above this many m³/h are refused (message 1095).
inline constexpr double kMaxDuctFlow = 10'000'000.0;
// The rectangle run stops after this many rows. With an aspect limit up to
// 100 no run at any accepted flow comes near it: the longest, at 10,000,000
// m³/h with air so slow that a round duct only just meets the limits, lists
// about 50,000 (aspect 20 with the usual limits gives 1,160, aspect 100 about
// 3,000). Only absurd aspect limits reach it; the result then says the list
// was cut.
inline constexpr std::size_t kMaxDuctRectangleRows = 100'000;

enum class DuctShape { Round, Square, Rectangle };

// One candidate in internal units.
struct DuctCandidate {
    DuctShape shape = DuctShape::Round;
    double width = 0;            // mm; the diameter of a round candidate
    double height = 0;           // mm; 0 for a round candidate
    double velocity = 0;         // mean velocity, m/s
    double loss = 0;             // friction loss, mmAq/m
    double dynamicPressure = 0;  // kPa
};

struct DuctCandidates {
    CalcStatus status = CalcStatus::Silent;  // Ok, Silent or Message
    int message = 0;                         // with Message: 1093 or 1095
    std::vector<DuctCandidate> rows;
    bool cut = false;  // the rectangle run stopped at kMaxDuctRectangleRows
};

// Reads a flow in m³/h, the style's limits and length unit, and the air
// (density, viscosity, gravity, pi). Returns the candidates in list order, or
// message 1093 (a limit of 0 or less, or no diameter meets the limits even at
// the lowest search velocity), message 1095 (flow above 10,000,000 m³/h), or
// Silent (flow of 0 or less, air never stored, unit offset out of range).
DuctCandidates ComputeDuctCandidates(double flowM3h, const DuctStyleValues& style,
                                     const CalcEnv& env, const UnitTable& units);

// The texts of one row of the five parallel lists, in the style's units:
// size ("250φ", "400x200"), velocity, friction loss, aspect ("1.00", "2.67";
// always with "."), dynamic pressure. They lie in the text store of the
// result that holds the row and live as long as it.
struct DuctCandidateRow {
    std::string_view size;             // whl
    std::string_view velocity;         // dvlst
    std::string_view loss;             // dplst
    std::string_view aspect;           // aslst
    std::string_view dynamicPressure;  // aplst
};

// Rows and the one block of characters all their texts lie in (a list of
// hundreds of rows is one allocation, not five per row). Moving keeps every
// text where it is; a copy would not, so there is none.
struct DuctCandidateTexts {
    std::vector<DuctCandidateRow> rows;
    std::unique_ptr<char[]> textStore;
};

struct DuctSizesResult {
    CalcStatus status = CalcStatus::Silent;  // Ok, Silent or Message
    int message = 0;                         // with Message: 1093 or 1095
    std::vector<DuctCandidateRow> rows;      // with Ok (may be empty)
    std::unique_ptr<char[]> textStore;       // where the rows' texts lie
    bool cut = false;                        // the rectangle run was cut short
};

// Reads the flow text as typed (locale separator), the style and the program
// values. Returns Silent for an empty or unconvertible text or a flow of 0 or
// less, a Message (1093 before 1095), or Ok with the rows to append to the
// five lists. The caller selects and focuses the flow edit first (when the
// duct tab is shown), whatever the outcome, and re-lays out the tab after Ok.
DuctSizesResult CalcDuctSizes(const std::string& flowText, const DuctStyleValues& style,
                              const CalcEnv& env, const UnitTable& units);

// The flow CalcDuctSizes reads from its text, in m³/h; 0 when it reads none
// (an empty or unreadable text, a flow of 0 or less).
double DuctFlowOfText(const std::string& flowText, const CalcEnv& env, const DuctFactors& f);

// A candidate's numbers as its row shows them, in the style's units, before
// they are written: the sides (with "0"; no height for a round size), the
// velocity, friction loss and dynamic pressure (FormatResult, 3 digits) and
// a rectangle's aspect ratio of its whole sides (with "0.00"; the round and
// square rows show "1.00").
struct DuctRowShown {
    double width = 0;
    double height = 0;
    double velocity = 0;
    double loss = 0;
    double dynamicPressure = 0;
    double aspect = 1;
};
DuctRowShown ShownDuctRow(const DuctCandidate& k, const DuctFactors& f);

// The row texts of computed candidates (CalcDuctSizes = read flow, compute,
// format).
DuctCandidateTexts FormatDuctCandidates(const std::vector<DuctCandidate>& rows,
                                                   const DuctStyleValues& style,
                                                   const CalcEnv& env, const UnitTable& units);

}  // namespace venmora
