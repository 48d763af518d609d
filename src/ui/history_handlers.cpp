// Browsing the two flow histories: keys in each flow box, the mouse wheel
// for the flow box that has the focus, and the timer that re-arms the wheel.
#include "app/Main.h"

#include "ui/flow_history.h"

using venmora::ui::HistoryKey;

namespace {

// Keys other than the four browsing keys become Other; whether the cursor then moves is left to
// HistoryCursorForKey.
HistoryKey KeyOf(int key)
{
    switch (key) {
    case Qt::Key_PageUp: return HistoryKey::PageUp;
    case Qt::Key_PageDown: return HistoryKey::PageDown;
    case Qt::Key_Up: return HistoryKey::Up;
    case Qt::Key_Down: return HistoryKey::Down;
    default: return HistoryKey::Other;
    }
}

// Shows entry `cursor` of the list in the box (its change handler runs).
void ShowEntry(TForm1 &f, venmora::widgets::Edit *box, const StringList &list, int cursor)
{
    // The sign is tested before the cast, since a negative cursor would turn into a huge unsigned
    // number. Outside the list the box keeps its text.
    if (cursor >= 0 && static_cast<std::size_t>(cursor) < list.size())
        box->SetText(f.LocalizeDecimal(list[cursor]));
}

// The cursor is the caller's own position field, so a move lasts until the next key. A null or
// empty history, or a negative answer from HistoryCursorForKey, leaves both box and cursor as they
// were.
void BrowseWithKey(TForm1 &f, venmora::widgets::Edit *box, const StringList *list, int &cursor, int key)
{
    if (!list || list->empty())
        return;
    const int next = venmora::ui::HistoryCursorForKey(KeyOf(key), cursor, static_cast<int>(list->size()));
    if (next < 0)
        return;
    cursor = next;
    ShowEntry(f, box, *list, cursor);
}

void Wheel(TForm1 &f, bool up)
{
    if (!f.WheelReady)
        return;
    // The wheel step is spent even when neither flow box has the focus; further steps are ignored
    // until Timer1Timer sets the flag again.
    f.WheelReady = false;
    f.Timer1->SetEnabled(true);
    struct Tab {
        venmora::widgets::Edit *box;
        const StringList *list;
        // A reference, so that writing t.cursor below reaches the form's field although the loop
        // copies each Tab.
        int &cursor;
    };
    for (Tab t : {Tab{f.Q1, DuctFlowHistory.get(), f.DuctHistoryPos},
                  Tab{f.Q3, DiffuserFlowHistory.get(), f.DiffuserHistoryPos}}) {
        if (!t.box->hasFocus() || !t.list)
            continue;
        const int next = venmora::ui::HistoryCursorForWheel(up, t.cursor, static_cast<int>(t.list->size()));
        if (next < 0)
            continue;
        t.cursor = next;
        ShowEntry(f, t.box, *t.list, t.cursor);
    }
}

} // namespace

void TForm1::Q1KeyDown(QObject *, int &Key, ShiftState)
{
    BrowseWithKey(*this, Q1, DuctFlowHistory.get(), DuctHistoryPos, Key);
}

void TForm1::Q3KeyDown(QObject *, int &Key, ShiftState)
{
    BrowseWithKey(*this, Q3, DiffuserFlowHistory.get(), DiffuserHistoryPos, Key);
}

void TForm1::FormMouseWheelUp(QObject *, ShiftState, QPoint, bool &) { Wheel(*this, true); }
void TForm1::FormMouseWheelDown(QObject *, ShiftState, QPoint, bool &) { Wheel(*this, false); }

void TForm1::Timer1Timer(QObject *)
{
    WheelReady = true;
    // Stops itself after one tick; Wheel starts it again with the next accepted step.
    Timer1->SetEnabled(false);
}
