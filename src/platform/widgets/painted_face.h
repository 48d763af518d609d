// The face a text is about to be drawn on, read back from what has already
// been painted beneath it. A widget style draws the faces of buttons, drop-
// down lists, tabs and group boxes lighter or darker than the palette colour
// a theme chose their texts for (gradients, tints); the colours actually
// there tell how a text will read.
#pragma once

#include <QColor>
#include <QRect>

#include <optional>
#include <utility>

class QPainter;

namespace venmora::widgets {

// The darkest and the lightest colour already painted opaque in `box` (in
// the painter's own coordinates) on the painter's device, leaving out the
// few pixels of a line or a mark that cross it (2% at either end). Nothing
// when the device cannot be read back (neither an image nor a pixmap) or
// nothing opaque lies under the box yet.
std::optional<std::pair<QColor, QColor>> PaintedFaces(QPainter &painter, const QRect &box);

} // namespace venmora::widgets
