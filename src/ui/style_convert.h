// Converting what the user typed on a tab (flow, width, height) from the
// units of the previous style into those of the new one. Widget-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace venmora::ui {

// `normalized` is the box's text with "." as decimal separator. The value is
// taken from the old unit (factor `fromFactor`) into the new one and written
// as a whole number. A small nonzero value that would round to 0 (20 m³/h in
// m³/min) is written to three significant figures instead, so the box never
// claims a flow of zero. No value (the strict reading fails): nullopt, and the
// caller leaves the box as typed.
std::optional<std::string> ConvertTypedValue(std::string_view normalized, double fromFactor,
                                             double toFactor, std::string_view localeSep);

} // namespace venmora::ui
