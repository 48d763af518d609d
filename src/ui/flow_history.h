// Flow history of one tab: the last flow texts a calculation read, newest
// first, browsed with the keys of the flow box and with the mouse wheel.
// Widget-free; the list type is a template parameter so the same rules serve
// a std::vector<std::string> in tests and the window's QStringList.
#pragma once

namespace venmora::ui {

// Records one text: a full list first loses its oldest entry (even when the
// text then turns out to equal the newest), and the text goes to the front
// unless it equals the newest entry exactly.
template <class List, class Text>
void PushFlowHistory(List &list, const Text &text, int max)
{
    if (max > 0 && static_cast<long long>(list.size()) >= max)
        list.pop_back();
    if (list.empty())
        list.push_back(text);
    else if (!(list.front() == text))
        list.insert(list.begin(), text);
}

enum class HistoryKey { PageUp, PageDown, Up, Down, Other };

// New cursor for a browse key, or -1 when the key leaves cursor and box alone
// (an empty list, or a key that does not browse). Keys stop at both ends.
int HistoryCursorForKey(HistoryKey key, int cursor, int count);

// New cursor for one wheel notch, wrapping at both ends, or -1 when the list
// is too short to browse with the wheel (fewer than two entries). Wheel up
// goes one entry newer, wheel down one entry older.
int HistoryCursorForWheel(bool wheelUp, int cursor, int count);

} // namespace venmora::ui
