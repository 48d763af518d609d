/*
 * Works out window rectangles and panel heights from plain integers, without asking the window
 * system for anything. A size is settled before its position, since PlaceOnAxis needs the final
 * extent. OnWorkArea goes through RestoredBounds, while RaisedBounds enlarges bounds already
 * restored and places them again.
 */
#include "app/startup_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace venmora::startup {

namespace {

int ToInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// One axis of the saved placement: far edge first, then the near one.
int PlaceOnAxis(int start, int extent, int screenStart, int screenExtent)
{
    const std::int64_t far = std::int64_t{screenStart} + screenExtent;
    std::int64_t pos = start;
    if (pos + extent > far)
        pos = far - extent;
    // Tested last so that the near edge wins when the window is larger than the screen: with start
    // 100, extent 2000 and a screen from 0 to 1920, pos goes to -80 and then to 0.
    if (pos < screenStart)
        pos = screenStart;
    return ToInt(pos);
}

} // namespace

OuterBounds RestoredBounds(const OuterBounds &stored, const OuterBounds &current,
                           const ScreenArea &screen, const ScreenArea &available)
{
    OuterBounds out;
    out.width = stored.width > 0 ? stored.width : current.width;
    out.height = stored.height > 0 ? stored.height : current.height;
    if (available.width > 0)
        out.width = std::min(out.width, available.width);
    if (available.height > 0)
        out.height = std::min(out.height, available.height);
    out.left = PlaceOnAxis(stored.left, out.width, screen.x, screen.width);
    out.top = PlaceOnAxis(stored.top, out.height, screen.y, screen.height);
    return out;
}

int RestoredPanelHeight(int stored, int maxHeight)
{
    if (maxHeight > 0 && stored > maxHeight)
        return maxHeight;
    return stored < 1 ? 1 : stored;
}

ClientSize DefaultClientSize(int pixelsPerInch)
{
    const std::int64_t ppi = pixelsPerInch;
    // Dividing first would lose the scale: at 120 dpi, 120 / 96 is 1 in integers, while 260 * 120
    // / 96 gives 325.
    return {ToInt(ppi * 260 / 96), ToInt(ppi * 340 / 96)};
}

int FittedClientWidth(int clientWidth, int deficit, int maxClientWidth)
{
    // A window already at or past the maximum leaves here, because the min below would narrow it.
    if (deficit <= 0 || clientWidth >= maxClientWidth)
        return clientWidth;
    // deficit / 0.45 == deficit * 20 / 9, rounded up.
    const std::int64_t grow = (std::int64_t{deficit} * 20 + 8) / 9;
    // A deficit of 10 gives grow = 208 / 9 = 23, so a width of 260 becomes 283 if the maximum
    // allows.
    return ToInt(std::min<std::int64_t>(std::int64_t{clientWidth} + grow, maxClientWidth));
}

int DefaultPanelHeight(int lowestRowTop, int lowestRowHeight)
{
    return ToInt(std::int64_t{lowestRowTop} + lowestRowHeight + 2);
}

OuterBounds CentredBounds(int outerWidth, int outerHeight, const ScreenArea &screen)
{
    OuterBounds out;
    out.width = outerWidth;
    out.height = outerHeight;
    out.left = ToInt(screen.x + (std::int64_t{screen.width} - outerWidth) / 2);
    out.top = ToInt(screen.y + (std::int64_t{screen.height} - outerHeight) / 2);
    return out;
}

OuterBounds OnWorkArea(const OuterBounds &wanted, const ScreenArea &workArea)
{
    // One empty side leaves both axes alone, unlike RestoredBounds, which tests each by itself.
    if (workArea.width <= 0 || workArea.height <= 0)
        return wanted;
    return RestoredBounds(wanted, wanted, workArea, workArea);
}

OuterBounds RaisedBounds(const OuterBounds &restored, const ClientSize &frame, const ClientSize &leastClient,
                         const ScreenArea &screen, const ScreenArea &available)
{
    OuterBounds out = restored;
    const auto raised = [](int now, int least, int frameSize, int room) {
        std::int64_t size = std::int64_t{least} + frameSize;
        if (room > 0)
            size = std::min<std::int64_t>(size, room);
        // The max comes after the cut to room, so a restored size above room stays: now 900, least
        // 700, frame 10 and room 800 give 900.
        return std::max(now, ToInt(size));
    };
    out.width = raised(restored.width, leastClient.width, frame.width, available.width);
    out.height = raised(restored.height, leastClient.height, frame.height, available.height);
    out.left = PlaceOnAxis(restored.left, out.width, screen.x, screen.width);
    out.top = PlaceOnAxis(restored.top, out.height, screen.y, screen.height);
    return out;
}

} // namespace venmora::startup
