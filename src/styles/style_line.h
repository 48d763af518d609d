#pragma once
// Writing styles as style-list lines, and the comment header of a style file.
//
// Duct line:    "%3d,"%s",%3d,%7.2f,%7.2f,%7.2f,%7.2f,%9.5f,%7.2f,%5.2f,%2d,%2d,%2d,%2d,%2d,%2d"
//   row, name, material, velocity, friction loss, aspect limit, roughness,
//   pressure, temperature, humidity, then the six unit offsets (flow, loss,
//   velocity, length, pressure, temperature).
// Outlet line:  "%3d,"%s",%7.2f,%7.2f,%7.2f,%2d,%2d,%2d,%2d"
//   row, name, free area, velocity, aspect limit, then the four unit offsets
//   (flow, velocity, length, area).
// Values are written in the style's own display units ("." as the decimal
// point whatever the locale).

#include "styles/style_record.h"
#include "units/unit_table.h"

#include <array>
#include <string>
#include <vector>

namespace venmora {

// A fixed-point field as "%<width>.<decimals>f" writes it, except where that
// would lose the value: a nonzero value that would be written as zero, or
// that would read back more than 1 % off, is written to seven significant
// digits (trailing zeros dropped), so that it reads back within 1e-6
// (relative). A value the field holds well keeps the plain text, so lists
// written before keep their exact lines. A field read back and written
// again gives the same text.
std::string FormatLimitField(double value, int width, int decimals);

std::string FormatDuctRecord(const DuctSelectionStyle& style, int rowNo,
                             const UnitTable& units);
std::string FormatDiffuserRecord(const DiffuserSelectionStyle& style, int rowNo,
                                 const UnitTable& units);

// The texts of the comment header in the current language: [0] entry 1201
// (the dash line), [1]..[15] entries 1202..1216, [16] entry 1234 (title).
using CfgHeaderLines = std::array<std::string, 17>;
// Entries 1267..1270: the air-state lines of a duct style file's header.
using DuctAirHeaderLines = std::array<std::string, 4>;

// The duct header: 18 lines with the air-state lines (style file), 14
// without (a list for the settings file). Every line begins with ";".
std::vector<std::string> DuctCommentHeader(const CfgHeaderLines& header,
                                           const DuctAirHeaderLines* airLines);
// The outlet header: 11 lines.
std::vector<std::string> DiffuserCommentHeader(const CfgHeaderLines& header);

// A whole style list: the header, then one line per style (row 1, 2, ...).
std::vector<std::string> BuildDuctStyleList(const DuctStyleList& styles,
                                            const UnitTable& units,
                                            const CfgHeaderLines& header,
                                            const DuctAirHeaderLines* airLines);
std::vector<std::string> BuildDiffuserStyleList(const DiffuserStyleList& styles,
                                                const UnitTable& units,
                                                const CfgHeaderLines& header);

}  // namespace venmora
