// Event semantics of the control layer, driven through real widgets.
#include "waits.h"

#include "platform/widgets/align.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/form.h"
#include "platform/widgets/menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWheelEvent>

#include <stdexcept>
#include <string>
#include <vector>

using namespace venmora::widgets;

namespace {

// Records error boxes instead of showing them.
struct ErrorBoxes {
    // Each entry is the box's caption, then its text, in the order the boxes came up. The tests
    // check the size before they index it, since an error that raised no box leaves the vector
    // short.
    std::vector<std::pair<std::string, std::string>> shown;
    ErrorBoxes()
    {
        // The handler holds a pointer to this object, so the recorder has to stay where it was
        // built for as long as the handler is installed.
        SetErrorBoxHandler([this](const std::string &c, const std::string &t) { shown.emplace_back(c, t); });
    }
    // Taking the handler out here also covers a test that returns early on a failed ASSERT;
    // otherwise the next error box would be written into a destroyed vector.
    ~ErrorBoxes() { SetErrorBoxHandler(nullptr); }
};

// The rectangle is in the coordinates of the list's viewport, so the clicks that use this point
// must be sent to list.viewport(), not to the list itself. The row has to exist.
QPoint RowCentre(ListBox &list, int row) { return list.visualItemRect(list.item(row)).center(); }

} // namespace

TEST(EditEvents, ChangeRunsForEveryNewTextButNotForTheSameText)
{
    Edit edit;
    int changes = 0;
    edit.OnChange = [&](QObject *s) {
        EXPECT_EQ(s, &edit);
        ++changes;
    };
    edit.SetText("12");
    EXPECT_EQ(changes, 1);
    edit.SetText("12");  // the text it already holds
    EXPECT_EQ(changes, 1);
    edit.Clear();
    EXPECT_EQ(changes, 2);
    edit.Clear();
    EXPECT_EQ(changes, 2);
    // Two keys are two changes, one for each character, which takes the count from 2 to 4. Text
    // set by code counts once, however long it is.
    QTest::keyClicks(&edit, "34");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(edit.Text(), "34");
}

// The user's typing and a text that code sets are told apart inside the
// change event, whether or not the edit holds the focus: a code-set text
// written from within the typing's own change is still no typing of its
// neighbour's.
TEST(EditEvents, AChangeIsTypedOnlyWhenTheUserTypedIt)
{
    Edit edit, other;
    std::vector<std::pair<std::string, bool>> seen;
    // The entry is recorded before the neighbour is written, so each change of edit is followed by
    // its nested "other" entry. Reading the flag after SetText would no longer show what it was
    // when the event began.
    edit.OnChange = [&](QObject *) {
        seen.emplace_back(edit.Text(), edit.ChangeIsTyped());
        other.SetText(edit.Text());
    };
    other.OnChange = [&](QObject *) { seen.emplace_back("other", other.ChangeIsTyped()); };
    edit.SetText("1");
    // The key is appended to the "1" set by code, giving "12" as a typed change. The write to the
    // neighbour that it sets off still reports false, because the flag belongs to each edit and
    // not to the event in progress.
    QTest::keyClicks(&edit, "2");
    edit.SetText("3");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"1", false},
                                                              {"other", false},
                                                              {"12", true},
                                                              {"other", false},
                                                              {"3", false},
                                                              {"other", false},
                                                              {"", true},
                                                              {"other", false}}));
    // The last change was typed, so this shows that the flag is dropped once the event is over and
    // does not linger until the next SetText.
    EXPECT_FALSE(edit.ChangeIsTyped());
}

TEST(EditEvents, ShowStartKeepsTheHeadOfACodeSetTextInView)
{
    // A box too narrow for its value: by default the view follows the cursor
    // to the end ("130" of "0.0130"); with ShowStart the head stays in view.
    Edit plain;
    Edit value;
    value.SetShowStart(true);
    EXPECT_FALSE(plain.ShowStart());
    EXPECT_TRUE(value.ShowStart());
    int changes = 0;
    value.OnChange = [&](QObject *) { ++changes; };
    for (Edit *e : {&plain, &value}) {
        e->SetReadOnly(true);
        e->SetBorderless(true);
        // The width of "0.0" has no room for the six characters of "0.0130", so the edit must
        // choose which end to show. It is measured in the edit's own font, to hold whatever font
        // the machine has.
        e->resize(QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("0.0")), 20);
        e->grab();
    }
    // With the box still empty the cursor stands where a line begins. That x is the reference
    // below: a cursor at position 0 drawn there means that the text has not been scrolled.
    const int lineStart = value.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    // The last text equals the first but replaces a different one, so it is a change as well:
    // three texts, three events. It also shows that the head comes back into view after a longer
    // value.
    for (const char *text : {"0.0130", "12345.678", "0.0130"}) {
        SCOPED_TRACE(text);
        plain.SetText(text);
        value.SetText(text);
        // The line edit scrolls its text while painting, so both boxes are painted before their
        // cursor rectangles are read. Without this the positions could be those of the previous
        // text.
        plain.grab();
        value.grab();
        EXPECT_EQ(plain.cursorPosition(), static_cast<int>(std::string(text).size()));
        EXPECT_EQ(value.cursorPosition(), 0);
        EXPECT_EQ(value.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), lineStart);
        EXPECT_GT(plain.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), lineStart);
    }
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(value.Text(), "0.0130");
}

TEST(EditEvents, KeyPressSeesTheCharacterAndCanDiscardOrReplaceIt)
{
    Edit edit;
    std::vector<char16_t> seen;
    edit.OnKeyPress = [&](QObject *, char16_t &key) {
        // The key is noted before it is altered, so the list holds the comma and the x as typed,
        // while the edit ends up with "1.5": the comma became a point and the x was dropped.
        seen.push_back(key);
        if (key == KeyEnter || key == u'x')
            key = 0;           // discarded
        else if (key == u',')
            key = u'.';        // replaced
    };
    QTest::keyClicks(&edit, "1,5x");
    // Return reaches the handler as the character KeyEnter, after the four typed ones, and is
    // discarded there like the x.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Text(), "1.5");
    EXPECT_EQ(seen, (std::vector<char16_t>{u'1', u',', u'5', u'x', KeyEnter}));
}

TEST(EditEvents, KeyDownRunsFirstAndAZeroKeyIsConsumed)
{
    Edit edit;
    std::vector<std::string> order;
    edit.OnKeyDown = [&](QObject *, int &key, ShiftState shift) {
        order.push_back("down");
        EXPECT_FALSE(shift.HasShift());
        // Zeroing the key stops the whole keystroke: B gives a "down" but no "press" and no
        // character, so the order ends in a lone "down" and the text stays "a".
        if (key == Qt::Key_B)
            key = 0;
    };
    edit.OnKeyPress = [&](QObject *, char16_t &) { order.push_back("press"); };
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(edit.Text(), "a");
    EXPECT_EQ(order, (std::vector<std::string>{"down", "press", "down"}));
}

TEST(EditEvents, ClickRunsOnRelease)
{
    Edit edit;
    edit.resize(100, 20);
    int clicks = 0;
    edit.OnClick = [&](QObject *) { ++clicks; };
    QTest::mouseClick(&edit, Qt::LeftButton);
    // The right button must leave the count alone: of the two clicks sent, the left one is
    // counted.
    QTest::mouseClick(&edit, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ComboBoxEvents, ChangeRunsOnlyOnTheUsersChoice)
{
    ComboBox combo;
    combo.SetItemIndex(0);  // empty: nothing to select
    EXPECT_EQ(combo.ItemIndex(), -1);
    int changes = 0;
    combo.OnChange = [&](QObject *) { ++changes; };
    combo.AddItem("A");
    combo.AddItem("B");
    combo.AddItem("C");
    EXPECT_EQ(combo.ItemIndex(), -1) << "adding items selects nothing";
    combo.SetItemIndex(1);
    // An index past the end clears the selection; it neither keeps entry 1 nor moves to the last
    // entry. The handler stays silent for this as for the other selections made by code.
    combo.SetItemIndex(7);
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(0);
    EXPECT_EQ(changes, 0);
    bool picking = false;
    combo.OnChange = [&](QObject *) {
        ++changes;
        // The flag is copied inside the handler because it holds just for the length of the event;
        // the checks before and after the key press both find it false.
        picking = combo.Picking();
    };
    EXPECT_FALSE(combo.Picking());
    // Starting from entry 0, set by code above, one Down lands on entry 1. The selection has to be
    // in place before the key, or the expected index would differ.
    QTest::keyClick(&combo, Qt::Key_Down);  // the user picks the next entry
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(picking) << "the change is the user's pick";
    EXPECT_FALSE(combo.Picking());
    EXPECT_EQ(combo.ItemText(1), "B");
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ComboBoxEvents, DropDownRunsBeforeTheListOpens)
{
    ComboBox combo;
    combo.AddItem("a rather long style name");
    int dropDowns = 0;
    combo.OnDropDown = [&](QObject *s) {
        ++dropDowns;
        // A width set inside the event still applies to the list about to open, which is why the
        // event has to run before the popup is laid out. The sender is the combo box itself, hence
        // the cast.
        static_cast<ComboBox *>(s)->SetDroppedWidth(300);
    };
    combo.show();
    combo.showPopup();
    EXPECT_EQ(dropDowns, 1);
    EXPECT_GE(combo.view()->width(), 300);
    combo.hidePopup();
}

// A notch picks in a list only where the user put the focus: by the keys
// that walk it there (Tab) or its access key; not where the program put it
// (with Tab's reason or any other, or as the window's first focus), nor
// where the toolkit handed it on from a control disabled under it. The pick
// ends with any move of the focus elsewhere; a trip to another window and
// back keeps it.
TEST(ComboBoxEvents, TheWheelPicksOnlyWhereTheUserPutTheFocus)
{
    struct Case {
        const char *how;
        bool picks;
    };
    for (const Case &c : {Case{"Tab", true}, Case{"access key", true}, Case{"set with Tab's reason", false},
                          Case{"set", false}, Case{"the window's first focus", false},
                          Case{"handed on from a disabled button", false},
                          Case{"Tab, then away and back by the program", false},
                          Case{"Tab, then another window and back", true}}) {
        SCOPED_TRACE(c.how);
        // Everything is built anew for each case, so no focus history of one case can leak into
        // the next and make a wheel pick there.
        Form form;
        form.resize(300, 120);
        auto *button = new Button(&form);
        button->setGeometry(10, 10, 80, 24);
        auto *label = new Label(&form);
        label->setGeometry(100, 10, 60, 24);
        label->SetCaption("&Style");
        auto *combo = new ComboBox(&form);
        combo->setGeometry(170, 10, 100, 24);
        label->SetFocusControl(combo);
        for (const char *item : {"A", "B", "C"})
            combo->AddItem(item);
        combo->SetItemIndex(0);
        Form other;
        const std::string how = c.how;
        // For this case the button is made unable to take the focus before the window is shown,
        // which leaves the combo box as the control the window gives its first focus to. The other
        // cases start with the focus on the button.
        const bool firstFocus = how == "the window's first focus";
        if (firstFocus)
            button->setFocusPolicy(Qt::NoFocus);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(gui_wait::Activate(&form));
        if (!firstFocus)
            button->setFocus();
        // The prefix test matches the three cases whose text begins with "Tab". "set with Tab's
        // reason" does not begin so and gets its focus from code further down.
        if (how.rfind("Tab", 0) == 0)
            QTest::keyClick(button, Qt::Key_Tab);
        else if (how == "access key")
            QTest::keyClick(button, Qt::Key_S, Qt::AltModifier);
        else if (how == "set with Tab's reason")
            combo->setFocus(Qt::TabFocusReason);
        else if (how == "set")
            combo->setFocus();
        else if (how == "handed on from a disabled button")
            button->setEnabled(false);
        // The combo box has the focus in all cases by now; what differs is how it got there.
        // Without this check a case expecting no pick would pass merely because the focus was
        // elsewhere.
        ASSERT_TRUE(combo->hasFocus());
        if (how == "Tab, then away and back by the program") {
            button->setFocus();
            combo->setFocus();
        } else if (how == "Tab, then another window and back") {
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_TRUE(gui_wait::Activate(&other));
            QApplication::setActiveWindow(&form);
            ASSERT_TRUE(gui_wait::Activate(&form));
            ASSERT_TRUE(combo->hasFocus());
        }
        // An angle of -120 is one notch towards the user, which moves a list one entry down. From
        // entry 0 a pick therefore ends at 1, and a notch that is ignored leaves 0.
        QWheelEvent notch(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &notch);
        EXPECT_EQ(combo->ItemIndex(), c.picks ? 1 : 0);
    }
}

TEST(LabelEvents, ClickThenDoubleClick)
{
    Label label;
    label.SetCaption("&Flow");
    // The displayed text loses the access key mark while Caption() returns the string as it was
    // set, so code that reads a caption back gets the "&" too.
    EXPECT_EQ(label.text().toStdString(), "Flow");
    EXPECT_EQ(label.Caption(), "&Flow");
    std::vector<std::string> seen;
    label.OnClick = [&](QObject *) { seen.push_back("click"); };
    label.OnDblClick = [&](QObject *) { seen.push_back("dbl"); };
    // A double click arrives as press, release, double-click press, release:
    // one click, then the double click, and no click for the last release.
    auto send = [&](QEvent::Type type) {
        // A release reports no button as still held, unlike a press or a double-click press, so
        // the state passed here depends on the type, as with real mouse events.
        QMouseEvent e(type, QPointF(2, 2), label.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(seen, (std::vector<std::string>{"click", "dbl"}));
}

TEST(LabelEvents, AutoSizeFollowsCaptionAndFont)
{
    Label label;
    label.SetCaption("x");
    const int narrow = label.width();
    label.SetCaption("a much longer caption");
    EXPECT_GT(label.width(), narrow);
    const int small = label.height();
    label.SetFontSize(30);
    EXPECT_GT(label.height(), small);
    // Sizing is switched off before the resize, since a caption set with it on would fit the label
    // again and undo the width of 5.
    label.SetAutoSize(false);
    label.resize(5, 5);
    label.SetCaption("another caption");
    EXPECT_EQ(label.width(), 5);
}

TEST(ListBoxEvents, ClickMeansTheUserSelected)
{
    ListBox list;
    list.resize(120, 200);
    for (const char *t : {"100φ", "125φ", "150φ", "200x100"})
        list.AddItem(t);
    list.show();
    ASSERT_TRUE(gui_wait::Exposed(&list));
    std::vector<std::string> seen;
    list.OnClick = [&](QObject *) { seen.push_back("click " + std::to_string(list.ItemIndex())); };
    list.OnMouseDown = [&](QObject *, Qt::MouseButton b, ShiftState, int, int) {
        seen.push_back(b == Qt::LeftButton ? "down left" : "down other");
    };
    list.SetItemIndex(2);  // code: no event
    EXPECT_TRUE(seen.empty());
    // Each left click raises "click" first and "down left" after it, so a mouse-down handler
    // already sees the new selection. The second click on the same row raises both again, although
    // the selection does not change.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, 1));  // same row again
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, RowCentre(list, 3));  // no selection
    // Down goes from row 1 to row 2, which proves that the right click on row 3 just before it
    // moved nothing: from row 3, the last one, "click 2" could not result.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(seen, (std::vector<std::string>{"click 1", "down left", "click 1", "down left", "down other",
                                              "click 2"}));
    EXPECT_EQ(list.ItemText(3), "200x100");
    // An index beyond the last row gives an empty string, so callers may ask for a row without
    // checking the range first.
    EXPECT_EQ(list.ItemText(9), "");
}

// The focus arriving by Tab marks the first row as current without picking
// it; the first arrow key then picks that first row, not the second.
TEST(ListBoxEvents, TheFirstArrowOfAListWithNoPickPicksTheFirstRow)
{
    // Up and Left are tried as well as Down and Right: whatever its direction, the first arrow
    // picks row 0, and the Down that follows moves on to row 1, hence 0 then 1 for each key.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
        SCOPED_TRACE(key);
        QWidget window;
        QLineEdit before(&window);
        ListBox list(&window);
        list.setGeometry(0, 30, 120, 200);
        for (const char *t : {"100φ", "125φ", "150φ", "200x100"})
            list.AddItem(t);
        window.show();
        ASSERT_TRUE(gui_wait::Activate(&window));
        std::vector<int> picks;
        list.OnClick = [&](QObject *) { picks.push_back(list.ItemIndex()); };
        before.setFocus();
        QTest::keyClick(&before, Qt::Key_Tab);
        ASSERT_TRUE(gui_wait::Focused(&list));
        EXPECT_EQ(list.ItemIndex(), -1) << "the focus alone picks nothing";
        QTest::keyClick(&list, key);
        QTest::keyClick(&list, Qt::Key_Down);
        EXPECT_EQ(picks, (std::vector<int>{0, 1}));
    }
}

TEST(ListBoxEvents, SelectionFollowsADragWithTheLeftButton)
{
    ListBox list;
    list.resize(120, 200);
    for (const char *t : {"a", "b", "c", "d"})
        list.AddItem(t);
    list.show();
    ASSERT_TRUE(gui_wait::Exposed(&list));
    std::vector<int> picked;
    list.OnMouseMove = [&](QObject *, ShiftState shift, int, int) {
        // The index is read during the move, so the selection must have followed the mouse before
        // this handler runs; otherwise the list would read 0, 1 and not 1, 2. Row 0 is missing
        // because it is picked by the press, not by a move.
        if (shift.HasLeft())
            picked.push_back(list.ItemIndex());
    };
    QWidget *vp = list.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, RowCentre(list, 0));
    for (int row : {1, 2}) {
        // The move is put together by hand so that it carries the left button as held, the state
        // the handler asks for. Its own button is none, as for any mouse move.
        QMouseEvent move(QEvent::MouseMove, RowCentre(list, row), vp->mapToGlobal(RowCentre(list, row)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, RowCentre(list, 2));
    EXPECT_EQ(picked, (std::vector<int>{1, 2}));
}

TEST(ListBoxEvents, ColumnsFlowTopToBottom)
{
    ListBox list;
    list.resize(200, 60);
    for (int i = 0; i < 12; ++i)
        list.AddItem(std::to_string(i));
    list.SetColumns(4);
    list.show();
    ASSERT_TRUE(gui_wait::Exposed(&list));
    EXPECT_EQ(list.Columns(), 4);
    // The second row sits below the first, and later rows wrap to the right.
    EXPECT_GT(list.visualItemRect(list.item(1)).top(), list.visualItemRect(list.item(0)).top());
    EXPECT_GT(list.visualItemRect(list.item(11)).left(), list.visualItemRect(list.item(0)).left());
    // Zero columns returns to a single column, so the last row lines up with the first again. The
    // events are processed before the check because the new layout may still be pending.
    list.SetColumns(0);
    QApplication::processEvents();
    EXPECT_EQ(list.visualItemRect(list.item(11)).left(), list.visualItemRect(list.item(0)).left());
}

TEST(ListBoxEvents, ColumnsSetWhileEmptyHoldForTheRowsThatComeLater)
{
    // The layout pass sets the columns of the candidate lists before they
    // hold anything; the rows filled in later (also after a Clear) lie
    // exactly where they would with the columns set after the rows.
    ListBox early, late;
    for (ListBox *l : {&early, &late}) {
        l->resize(200, 60);
        l->show();
        ASSERT_TRUE(gui_wait::Exposed(l));
    }
    early.SetColumns(4);
    // The second round begins with a Clear on lists that already have columns. It shows that the
    // setting made once on the early list outlives the removal of its rows.
    for (int round = 0; round < 2; ++round) {
        early.Clear();
        late.Clear();
        for (int i = 0; i < 12; ++i) {
            early.AddItem(std::to_string(i));
            late.AddItem(std::to_string(i));
        }
        late.SetColumns(4);
        QApplication::processEvents();
        EXPECT_EQ(early.gridSize(), late.gridSize());
        // The cell height is pinned to the font's height plus 2 and so does not depend on rows
        // being present, which is what lets the columns be set on an empty list.
        EXPECT_EQ(early.gridSize().height(), early.fontMetrics().height() + 2);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(early.visualItemRect(early.item(i)), late.visualItemRect(late.item(i))) << "row " << i;
        EXPECT_GT(early.visualItemRect(early.item(11)).left(), early.visualItemRect(early.item(0)).left());
    }
}

TEST(RadioButtonEvents, ClickOnlyWhenTheUserChecksIt)
{
    QWidget parent;
    RadioButton a(&parent), b(&parent);
    a.SetCaption("list");
    b.SetCaption("typed size");
    a.SetChecked(true);
    int clicksA = 0, clicksB = 0;
    a.OnClick = [&](QObject *) { ++clicksA; };
    b.OnClick = [&](QObject *) { ++clicksB; };
    b.SetChecked(true);  // code: no event, but the sibling is cleared
    EXPECT_FALSE(a.Checked());
    EXPECT_EQ(clicksB, 0);
    // Button b was checked by code a moment ago, so the user's click alters nothing and raises
    // nothing. The click on a below does change the choice and is the one that counts.
    QTest::mouseClick(&b, Qt::LeftButton);  // already checked: nothing
    EXPECT_EQ(clicksB, 0);
    EXPECT_TRUE(b.Checked());
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_EQ(clicksA, 1);
    EXPECT_TRUE(a.Checked());
    EXPECT_FALSE(b.Checked());
}

// Each mode button of a tab stands alone on its group: a click or Space on
// it while it is checked leaves it checked and raises nothing.
TEST(RadioButtonEvents, AButtonAloneInItsParentStaysCheckedWhenClickedAgain)
{
    QWidget window;
    // Each button has its own parent, so neither can clear the other. With no sibling in the
    // group, the rule that a checked button stays checked has to hold for the single button by
    // itself.
    QWidget groupA(&window), groupB(&window);
    RadioButton a(&groupA), b(&groupB);
    a.SetCaption("list");
    b.SetCaption("typed size");
    a.SetChecked(true);
    int clicks = 0;
    a.OnClick = [&](QObject *) { ++clicks; };
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_TRUE(a.Checked());
    a.setFocus();
    QTest::keyClick(&a, Qt::Key_Space);
    EXPECT_TRUE(a.Checked());
    // This is the third way in, after the mouse and the Space key. The count of 0 below covers all
    // three.
    a.click();
    EXPECT_TRUE(a.Checked());
    EXPECT_EQ(clicks, 0);
    // Clearing from code raises no event. The next click is then a real change from unchecked to
    // checked, and brings the count to 1.
    a.SetChecked(false);  // code may still clear it
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_TRUE(a.Checked());
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButtonEvents, GlyphCellsAndClick)
{
    SpeedButton button;
    QImage glyph(32, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::red);
    button.SetGlyph(glyph);
    // The image is 32 by 16, twice as wide as it is high, and the icon is one 16 by 16 cell of it,
    // not the whole strip.
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    int clicks = 0;
    button.OnClick = [&](QObject *) { ++clicks; };
    button.resize(22, 22);
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(DockingTest, EdgesStackAndClientFillsTheRestAtOnce)
{
    QWidget box;  // never shown: docking must not wait for resize events
    box.resize(200, 300);
    auto *top = new QWidget(&box);
    top->resize(10, 40);
    SetAlign(top, Align::Top);
    auto *client = new QWidget(&box);
    // The client is docked before the two bottom controls and still gets what they leave over: 300
    // - 40 - 100 - 5 = 155 high. The order of docking matters among controls on the same edge, not
    // for the client.
    SetAlign(client, Align::Client);
    auto *bottom = new QWidget(&box);
    bottom->resize(10, 100);
    SetAlign(bottom, Align::Bottom);
    auto *bar = new QWidget(&box);
    bar->resize(10, 5);
    // Docked second on the bottom edge, the bar stacks above the first control: that one starts at
    // 300 - 100 = 200, so the bar starts at 195.
    SetAlign(bar, Align::Bottom);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 40));
    EXPECT_EQ(bottom->geometry(), QRect(0, 200, 200, 100));
    EXPECT_EQ(bar->geometry(), QRect(0, 195, 200, 5));
    EXPECT_EQ(client->geometry(), QRect(0, 40, 200, 155));
    // One changed height restacks the others at once: the bottom control starts at 300 - 60 = 240,
    // the bar at 235, and the client grows to 235 - 40 = 195.
    SetHeight(bottom, 60);
    EXPECT_EQ(bottom->geometry(), QRect(0, 240, 200, 60));
    EXPECT_EQ(bar->y(), 235);
    EXPECT_EQ(client->height(), 195);
    SetBounds(&box, 0, 0, 300, 200);
    EXPECT_EQ(client->geometry(), QRect(0, 40, 300, 95));
    // A hidden control gives up its place: the client gains the bar's 5 pixels, from 95 to 100.
    bar->hide();
    EXPECT_EQ(client->height(), 100);
}

TEST(SplitterTest, CanResizeDecidesAndTheControlFollows)
{
    QWidget tab;
    tab.resize(200, 300);
    auto *list = new QWidget(&tab);
    SetAlign(list, Align::Client);
    auto *props = new QWidget(&tab);
    props->resize(10, 100);
    SetAlign(props, Align::Bottom);
    auto *split = new Splitter(&tab);
    split->resize(10, 5);
    split->SetMinSize(1);
    // The splitter is docked to the same edge after the panel and so lies directly above it. That
    // position is what makes the panel the control it resizes.
    SetAlign(split, Align::Bottom);
    EXPECT_EQ(split->ResizeControl(), props);
    const int limit = 120;
    std::vector<int> asked;
    split->OnCanResize = [&](QObject *, int &newSize, bool &accept) {
        // The size arrives here with the minimum already applied: the request for 0 is recorded as
        // 1. A refusal leaves the height as it was and makes ResizeTo return false, as 121 shows
        // against the limit of 120.
        asked.push_back(newSize);
        if (newSize > limit)
            accept = false;
    };
    EXPECT_TRUE(split->ResizeTo(120));
    EXPECT_EQ(props->height(), 120);
    EXPECT_FALSE(split->ResizeTo(121));
    EXPECT_EQ(props->height(), 120);
    EXPECT_TRUE(split->ResizeTo(0));  // never below the minimum
    EXPECT_EQ(props->height(), 1);
    EXPECT_EQ(asked, (std::vector<int>{120, 121, 1}));
    EXPECT_EQ(list->height(), 300 - 5 - 1);

    // Dragging the bar upwards makes the control below it taller.
    tab.show();
    ASSERT_TRUE(gui_wait::Exposed(&tab));
    // The press is at y 2 and the drag ends at y -48, so the bar moves up by 50. The panel was
    // left 1 high, which makes it 51, well under the limit the handler still enforces.
    QTest::mousePress(split, Qt::LeftButton, {}, QPoint(5, 2));
    QMouseEvent move(QEvent::MouseMove, QPoint(5, -48), split->mapToGlobal(QPoint(5, -48)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(split, &move);
    QTest::mouseRelease(split, Qt::LeftButton, {}, QPoint(5, -48));
    EXPECT_EQ(props->height(), 51);
}

TEST(HandlerGuard, AnEscapingErrorIsShownAndTheLoopGoesOn)
{
    ErrorBoxes boxes;
    // The title becomes the caption of the error boxes, so it is set before the first error.
    SetApplicationTitle("Venmora");
    Edit edit;
    edit.OnChange = [](QObject *) { throw std::runtime_error("'1..2' is not a valid floating point value"); };
    QTest::keyClicks(&edit, "1");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, "Venmora");
    EXPECT_EQ(boxes.shown[0].second, "'1..2' is not a valid floating point value.");
    // A thrown value that is no standard exception carries no message: the box still comes up,
    // with an empty text. The check after it shows that the handler state is unwound on this path
    // too.
    edit.OnChange = [](QObject *) { throw 42; };
    QTest::keyClicks(&edit, "2");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].second, "");
    EXPECT_FALSE(InsideHandler());
}

TEST(HandlerGuard, AnErrorOfANestedChangeEventEndsTheOuterHandler)
{
    ErrorBoxes boxes;
    Edit flow, other;
    flow.OnChange = [](QObject *) { throw std::runtime_error("inner"); };
    bool outerGoesOn = false;
    Button button;
    button.OnClick = [&](QObject *) {
        // The text is stored before the change event runs, so the edit keeps "7" although its
        // handler fails. The error then leaves this handler as well and is shown once, by the
        // outermost one.
        flow.SetText("7");  // runs flow's change event, which fails
        outerGoesOn = true;
    };
    button.click();
    EXPECT_FALSE(outerGoesOn);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].second, "inner.");
    EXPECT_EQ(flow.Text(), "7");
}

TEST(HandlerGuard, DisplayTextRule)
{
    // The last character decides. An ASCII one gets a full stop if it sorts after ".": the "s" of
    // "3 items" does, while "-" comes just before it and is left alone. Japanese text gets one
    // too, unless it already ends in a sentence mark of its own.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"Bad value", "Bad value."},
        {"Done.", "Done."},
        {"Why?", "Why?."},       // "?" sorts after "."
        {"(x)", "(x)"},          // ")" sorts before "."
        {"3 items", "3 items."},
        {"長さ", "長さ."},
        // A Japanese sentence keeps its own one full stop.
        {"読み込まれていません。", "読み込まれていません。"},
        {"削除しますか？", "削除しますか？"},
        {"注意！", "注意！"},
        {"ｵﾜﾘ｡", "ｵﾜﾘ｡"},
        {"３．", "３．"},
        {"a-", "a-"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ExceptionDisplayText(in), out) << in;
}

TEST(FormEvents, WheelReachesTheWindowOnceWhateverControlIsUnderTheMouse)
{
    Form form;
    form.resize(200, 200);
    auto *edit = new Edit(&form);
    edit->setGeometry(10, 10, 100, 20);
    form.show();
    ASSERT_TRUE(gui_wait::Exposed(&form));
    int up = 0, down = 0;
    form.OnMouseWheelUp = [&](QObject *s, ShiftState, QPoint, bool &) {
        EXPECT_EQ(s, &form);
        ++up;
    };
    form.OnMouseWheelDown = [&](QObject *, ShiftState, QPoint, bool &handled) {
        ++down;
        handled = true;
    };
    // Each call has its own timestamp, so the events stand for separate turns of the wheel and not
    // for one event seen twice on its way from the edit to the window.
    auto wheel = [&](QWidget *target, int delta, ulong stamp) {
        QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        e.setTimestamp(stamp);
        QApplication::sendEvent(target, &e);
    };
    wheel(edit, 120, 1);    // the edit lets it pass up to the window
    wheel(edit, 120, 2);
    wheel(edit, -120, 3);
    wheel(&form, 60, 4);    // half a notch: nothing yet
    // The two halves add up to 60 + 60 = 120, one notch, which makes the third upward event after
    // the two sent to the edit.
    wheel(&form, 60, 5);
    EXPECT_EQ(up, 3);
    EXPECT_EQ(down, 1);
}

TEST(FormEvents, EnterEventsFollowTheFocusAcrossPages)
{
    Form form;
    form.resize(300, 200);
    auto *pages = new PageControl(&form);
    SetAlign(pages, Align::Client);
    TabSheet *one = pages->AddPage("one");
    TabSheet *two = pages->AddPage("two");
    one->SetCaption("&One");
    two->SetCaption("&Two");
    auto *e1 = new Edit(one);
    auto *e2 = new Edit(two);
    auto *e3 = new Edit(two);
    e3->move(0, 30);
    std::vector<std::string> entered;
    one->OnEnter = [&](QObject *) { entered.push_back("one"); };
    two->OnEnter = [&](QObject *) { entered.push_back("two"); };
    e2->OnEnter = [&](QObject *) { entered.push_back("e2"); };
    e3->OnEnter = [&](QObject *) { entered.push_back("e3"); };
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(gui_wait::Activate(&form));
    e1->setFocus();
    // The edit has no handler of its own; the focus entering it counts as entering its page, so
    // the page's event runs.
    EXPECT_EQ(entered, (std::vector<std::string>{"one"}));
    // The user picks the second tab: the focus moves into its first control.
    pages->TabBar()->setCurrentIndex(1);
    EXPECT_EQ(pages->ActivePage(), two);
    EXPECT_EQ(QApplication::focusWidget(), e2);
    e3->setFocus();
    // Going into a page raises the page's event first and then the control's. The step from e2 to
    // e3 stays within the page, so "two" is not repeated.
    EXPECT_EQ(entered, (std::vector<std::string>{"one", "two", "e2", "e3"}));
    // Code that changes the page moves no focus.
    pages->SetActivePageIndex(0);
    EXPECT_EQ(pages->ActivePage(), one);
    EXPECT_EQ(entered.size(), 4u);
}

TEST(FormEvents, CloseActionNoneKeepsTheWindow)
{
    Form form;
    // The handler reads this variable by reference, so the test can change the answer between the
    // two calls of close() without installing a new handler.
    CloseAction next = CloseAction::None;
    int closes = 0;
    form.OnClose = [&](QObject *, CloseAction &a) {
        ++closes;
        // The action comes in preset to Free, so a handler that leaves it alone lets the window
        // close; None has to be written to keep it open.
        EXPECT_EQ(a, CloseAction::Free);
        a = next;
    };
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    next = CloseAction::Free;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(closes, 2);
}

TEST(MenuItems, AutoCheckAndHandlerDecidedChecks)
{
    QMenu menu;
    QActionGroup group(&menu);
    std::vector<int> tags;
    QAction *a = AddRadioMenuItem(&menu, &group, "&Default", 10, [&](QObject *s) { tags.push_back(Tag(s)); });
    QAction *b = AddRadioMenuItem(&menu, &group, "Blue", 11, [&](QObject *s) { tags.push_back(Tag(s)); });
    // trigger() stands for the user's click: it checks the item and runs the handler with the item
    // as sender, from which the tag 11 is read.
    b->trigger();
    EXPECT_TRUE(b->isChecked());
    // The group allows one check at a time, so checking this item clears the other. Neither change
    // adds a tag, which is why the list ends as 11, 10.
    a->setChecked(true);  // code: no event
    EXPECT_FALSE(b->isChecked());
    a->trigger();
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(tags, (std::vector<int>{11, 10}));

    QAction top(QStringLiteral("View on &Top Most"));
    top.setCheckable(true);
    int clicks = 0;
    // The last argument is false here: the item is checkable and a trigger would flip its check,
    // but the check is left for the handler to set. This handler just counts, so the item stays
    // unchecked.
    ConnectMenuItem(&top, [&](QObject *) { ++clicks; }, false);
    top.trigger();
    EXPECT_FALSE(top.isChecked()) << "the handler, not the item, sets the check";
    EXPECT_EQ(clicks, 1);
}

TEST(TimerEvents, TimerRunsItsEventWhileStarted)
{
    Timer timer;
    timer.setInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](QObject *s) {
        ++ticks;
        // The timer is stopped from inside its own event, and that has to hold at once, or a
        // second tick would follow.
        static_cast<Timer *>(s)->SetEnabled(false);
    };
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, gui_wait::kDeadlineMs));
    // 30 ms is three intervals of 10, time enough for further ticks if the timer were still
    // running. A count of 1 after it shows that the stop took effect.
    QTest::qWait(30);
    EXPECT_EQ(ticks, 1);
}
