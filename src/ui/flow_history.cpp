/*
 * Works out the next history position by index arithmetic alone, 0 being the newest entry; the
 * caller keeps the cursor and leaves it on -1.
 */
#include "ui/flow_history.h"

#include <algorithm>

namespace venmora::ui {

int HistoryCursorForKey(HistoryKey key, int cursor, int count)
{
    if (count <= 0)
        return -1;
    switch (key) {
    case HistoryKey::PageUp:
        return count - 1;
    case HistoryKey::PageDown:
        return 0;
    case HistoryKey::Up:
        return std::clamp(cursor + 1, 0, count - 1);
    case HistoryKey::Down:
        return std::clamp(cursor - 1, 0, count - 1);
    case HistoryKey::Other:
        break;
    }
    return -1;
}

int HistoryCursorForWheel(bool wheelUp, int cursor, int count)
{
    if (count < 2)
        return -1;
    // With three entries, wheel up goes 2, 1, 0, 2; a cursor of 7 lands on 2.
    if (wheelUp)
        return cursor <= 0 ? count - 1 : std::min(cursor - 1, count - 1);
    return cursor >= count - 1 ? 0 : std::max(cursor + 1, 0);
}

} // namespace venmora::ui
