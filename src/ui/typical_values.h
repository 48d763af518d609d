// The widest texts the value boxes of the properties panels show in
// practice: every loaded style of each kind, over the flows that designers
// size for (100 to 100,000 in the style's own flow unit), run through the
// same routines as the tabs, each candidate size picked in turn, and written
// as those routines write them. The first start widens the window until
// these texts fit.
#pragma once

#include <QString>

#include <utility>
#include <vector>

class TForm1;
namespace venmora::widgets {
class Edit;
}

namespace venmora::ui {

// Value boxes, each with the widest text (in its own font) that the sweep
// gave it; a box the sweep gave no text is left out.
using WidestValues = std::vector<std::pair<const widgets::Edit *, QString>>;

// The duct panel's boxes for duct style `i`, the outlet panel's for outlet
// style `i` (valid indexes).
WidestValues WidestDuctValues(const TForm1 &f, int i);
WidestValues WidestOutletValues(const TForm1 &f, int i);

// The same for each of `styles`, in their order: the styles are swept side
// by side on the machine's cores, a sweep taking up to some milliseconds.
std::vector<WidestValues> WidestDuctValuesOf(const TForm1 &f, const std::vector<int> &styles);
std::vector<WidestValues> WidestOutletValuesOf(const TForm1 &f, const std::vector<int> &styles);

// The flows of the sweep, in a style's own flow unit.
std::vector<double> TypicalFlows();

} // namespace venmora::ui
