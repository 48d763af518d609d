// The numbers the window's layout pass reads off the controls and the places
// it gives the value boxes, for working out a layout at another width or
// under other captions without laying the window out (the fit of the
// window to its fonts, and its least width).
#pragma once

#include "ui/layout.h"

#include <array>
#include <utility>

class TForm1;

namespace venmora::widgets {
class Edit;
}

namespace venmora::ui {

// The header rows' and the properties panels' inputs as the pass reads them.
layout::HeaderInput HeaderLayoutInput(const TForm1 &f);
layout::PropsInput PanelLayoutInput(const TForm1 &f);

// The twelve read-only value boxes of both properties panels (the duct
// panel's seven first), each with its place in `pl`.
constexpr std::size_t kValueBoxes = 12;
using ValueBoxPlaces = std::array<std::pair<const widgets::Edit *, layout::Rect>, kValueBoxes>;
ValueBoxPlaces ValueBoxesIn(const TForm1 &f, const layout::PropsLayout &pl);

// How many layout passes the window has run in this process.
long LayoutPasses();

} // namespace venmora::ui
