#pragma once
// The summary lines the first start's fit makes room for (startup_fit.cpp):
// of a list of thousands of styles, the line that needs the most room once
// its style is applied, found without writing and measuring every line.

#include <QString>

#include <optional>
#include <vector>

class TForm1;

namespace venmora::startup {

// The widest of the summary lines that `styles` (indexes into the duct or
// the outlet style list) show once applied, on that tab's summary label;
// none when `styles` is empty. Styles whose lines are made of the same
// items give one line; so do items that differ only in their digits where
// the label's font writes every digit as wide as the others.
std::optional<QString> WidestSummaryLine(const TForm1 &form, bool duct, const std::vector<int> &styles);

} // namespace venmora::startup
