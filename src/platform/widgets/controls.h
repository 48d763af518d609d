// The controls of the program's windows: Qt widgets with the event semantics
// the window code relies on. Events are std::function members named after the
// event (OnClick, OnChange, ...); each runs through the handler guard
// (event_guard.h). Signatures: events.h.
//
// Texts in and out are UTF-8 std::string (Text/SetText, Caption/SetCaption);
// the Qt API stays available for everything else.
#pragma once

#include "platform/widgets/align.h"
#include "platform/widgets/caption_cut.h"
#include "platform/widgets/events.h"

#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QTabBar;

namespace venmora::widgets {

using NotifyEvent = std::function<void(QObject *Sender)>;
using KeyEvent = std::function<void(QObject *Sender, int &Key, ShiftState Shift)>;
using KeyPressEvent = std::function<void(QObject *Sender, char16_t &Key)>;
using MouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button, ShiftState Shift, int X, int Y)>;
using MouseMoveEvent = std::function<void(QObject *Sender, ShiftState Shift, int X, int Y)>;
using CanResizeEvent = std::function<void(QObject *Sender, int &NewSize, bool &Accept)>;

// Whether `e` would type a character with Alt or Meta held. Such a key
// reaches a control only when it is no access key of the window (an access
// key is taken first), and then types into no box and picks in no list:
// the toolkit's own controls would take its character as typed. AltGr,
// which the toolkit reports without Alt, types its character as ever.
bool TypesWithAlt(const QKeyEvent &e);

// Anything that has an enter event: it runs when the keyboard focus moves
// into the control (or, for a container, into any control inside it) from a
// control outside it. Switching to another window and back is no enter. The
// window (Form) raises these events.
class EnterEventSource {
public:
    virtual ~EnterEventSource() = default;
    NotifyEvent OnEnter;
};

// A caption: "&" marks the access key ("&&" is a plain "&"). Labels size
// themselves to their caption and font unless AutoSize is switched off; a
// label with a focus control gives that control the focus on its access key.
// A right-justified label keeps its right edge whenever it is sized (it grows
// and shrinks to the left, away from the control it names), any other label
// its left edge.
class Label : public QLabel {
public:
    explicit Label(QWidget *parent = nullptr);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    void SetAutoSize(bool on);
    bool AutoSize() const { return autoSize_; }
    void SetFocusControl(QWidget *control);
    void SetTransparent(bool on);
    // Font size in points, re-sizing the label at once.
    void SetFontSize(int points);
    void SetFontColor(const QColor &color);
    // Sizes the label, keeping the edge that its alignment anchors.
    void Resize(int width, int height);
    // Marked cuts (off by default): a caption that does not show whole,
    // because the label is narrower than it or runs past its parent's right
    // edge, shows its start and an ellipsis, and the whole caption as its
    // tool tip; never a start that reads as the whole ("v=1" of "v=10.0m/s").
    void SetMarkCut(bool on);
    bool IsCut() const;
    // The caption as it shows: whole, or its start and an ellipsis.
    QString ShownText() const;
    // Where the baseline of the caption's first line lies in the label, as
    // the label draws it (with the tallest face that its characters use).
    int TextBaseline() const;

    NotifyEvent OnClick;
    // The first click of a double click raises OnClick, the second OnDblClick.
    NotifyEvent OnDblClick;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void Fit();
    QString DisplayedText() const;
    QRect TextRoom() const;
    bool markCut_ = false;
    QPointer<QWidget> watchedParent_;
    std::string caption_;
    bool autoSize_ = true;
    bool pressed_ = false;
    bool doubleClicked_ = false;
};

// A one-line edit. OnChange runs whenever the text changes, typed or set by
// code, and not when code sets the text it already holds. Key events run
// before the edit handles the key.
class Edit : public QLineEdit, public EnterEventSource {
public:
    explicit Edit(QWidget *parent = nullptr);

    std::string Text() const;
    // Runs OnChange (when the text differs) before it returns; an error that
    // the handler raised is rethrown here.
    void SetText(const std::string &text);
    void Clear() { SetText(std::string()); }
    void SelectAll();
    void SetReadOnly(bool on) { setReadOnly(on); }
    void SetBorderless(bool on);
    void SetColor(const QColor &background);
    void SetFontColor(const QColor &color);
    void SetFontSize(int points);
    // A text that code sets is shown from its beginning (cursor at 0), so
    // that a box too narrow for it cuts off the end rather than the start:
    // a value then never reads as its own tail ("130" for "0.0130").
    void SetShowStart(bool on) { showStart_ = on; }
    bool ShowStart() const { return showStart_; }
    // Whether the focus arriving from the keyboard (Tab, the window showing)
    // selects the whole text; on by default. Off, the text and the cursor
    // stay as they were.
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool AutoSelect() const { return autoSelect_; }
    // Whether the change that OnChange reports now is the user's own
    // (keys, input method, a paste by keys, menu or middle button, a drop,
    // Undo or Redo) rather than a text that code sets, whether the edit
    // holds the focus or not (a window manager can leave the keys with a
    // window it gave no focus). A text that OnChange's handler writes into
    // the edit while it handles the user's change counts as the user's.
    bool ChangeIsTyped() const { return typing_ > 0 || edited_; }
    // For a box that takes a number or a formula: the full-width forms of
    // ASCII characters that an input method gives (U+FF01..U+FF5E: digits,
    // the point, signs, operators, brackets, letters) and the ideographic
    // space become the characters they stand for as they enter the box,
    // typed, committed, pasted or dropped; the box then shows what is read.
    void SetFoldsWideForms(bool on);

    NotifyEvent OnChange;
    NotifyEvent OnClick;
    KeyEvent OnKeyDown;
    KeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

private:
    bool pressed_ = false;
    bool showStart_ = false;
    bool autoSelect_ = true;
    int typing_ = 0;       // inside the edit's handling of the user's input
    bool edited_ = false;  // the edit reported the change as the user's
};

// A drop-down list of texts (no typing). OnChange runs only when the user
// picks an entry (mouse, keys or wheel), never when code sets ItemIndex. A
// letter typed picks the next entry it starts, but not with Alt held: such
// a key is left to the window.
//
// The wheel picks only in a list that has the focus, which the wheel never
// gives it: a notch over any other list passes on to what lies under it (a
// scrolled window scrolls), so a pointer merely passing over a list changes
// nothing. Nor does a list that the wheel's own scrolling has brought under a
// pointer at rest: the notches go on where the one before them went until
// the pointer moves.
class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget *parent = nullptr);

    int ItemIndex() const { return currentIndex(); }
    // Silent; an index outside the items leaves no entry selected (-1), and
    // on an empty list any index gives -1.
    void SetItemIndex(int index);
    int Count() const { return count(); }
    void AddItem(const std::string &text);
    std::string ItemText(int index) const;
    std::vector<std::string> Items() const;
    void Clear() { clear(); }
    // Width of the opened list: at least this wide, never narrower than the
    // box itself, and never wider than the screen it opens on; entries it
    // cannot show whole show their start and an ellipsis.
    void SetDroppedWidth(int width);
    int DroppedWidth() const { return droppedWidth_; }
    void SetFontSize(int points);

    // The entry shown in the closed list, whole or, where the list is too
    // narrow for it, its start and an ellipsis (the whole entry is its
    // tool tip then).
    bool IsCut() const;
    QString ShownText() const;
    // Entry `index` as the opened list shows it in its present width.
    QString ShownItemText(int index) const;

    // Whether the change that OnChange reports now is the user's pick.
    bool Picking() const { return picking_; }

    NotifyEvent OnChange;
    NotifyEvent OnDropDown;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    bool event(QEvent *e) override;

private:
    QRect TextRoom() const;

    int droppedWidth_ = 0;
    bool picking_ = false;
    // The user put the focus here (a click, Tab, Shift+Tab, an access key):
    // only then does the wheel pick.
    bool aimed_ = false;
    QAbstractItemDelegate *ownDelegate_ = nullptr;     // the toolkit's, for entries that fit
    QAbstractItemDelegate *cuttingDelegate_ = nullptr; // for entries that do not
};

// A list of texts. OnClick runs when the user selects a row with the mouse
// (also the row already selected) or moves the selection with the keys; not
// when code sets ItemIndex. With no row picked, the first arrow key picks the
// first row. A press raises OnClick before OnMouseDown. While
// the left button is held, the selection follows the pointer and OnMouseMove
// sees the new selection.
//
// Every row is drawn in the one face that the list's font gives its Latin
// text, also a row with a character of another script ("276φ"): a generic
// family ("Sans Serif") would otherwise be looked up once more for that
// script and could draw the whole row in another face, heavier and on
// another baseline than its neighbours. A row whose text does not show whole
// (its column narrower than the text, or part of it scrolled out of sight)
// shows the whole text as its tool tip.
class ListBox : public QListWidget {
public:
    explicit ListBox(QWidget *parent = nullptr);

    int Count() const { return count(); }
    void AddItem(const std::string &text);
    std::string ItemText(int index) const;
    std::vector<std::string> Items() const;
    void Clear() { clear(); }
    // The picked row, -1 when none is: the row the focus marks as current
    // is not picked until it is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // 0 = one ordinary column; n > 0 = the rows flow top to bottom in columns
    // of (client width / n) pixels, scrolled sideways.
    void SetColumns(int columns);
    int Columns() const { return columns_; }
    void SetFontSize(int points);
    // The height of one row as the list lays its rows out, also while it
    // is empty.
    int RowHeight() const;
    // The font the rows are drawn in: the list's font in the face it gives
    // Latin text.
    QFont RowFont() const;
    // The width row `index` needs to show its text whole, margins included;
    // the widest of them (0 while the list is empty).
    int RowWidth(int index) const;
    int WidestRowWidth() const;
    // Whether row `index` does not show its text whole: its room is
    // narrower than the text, or part of the text is scrolled out of sight.
    bool RowIsCut(int index) const;

    NotifyEvent OnClick;
    MouseEvent OnMouseDown;
    MouseMoveEvent OnMouseMove;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    void ApplyColumns();
    void ForgetRowWidths();
    int columns_ = 0;
    mutable int widestRow_ = -1;  // -1: to be measured again
    mutable QFont rowFont_;
    mutable QString rowFontKey_;  // key of the list font rowFont_ was made for
    bool gridWaits_ = false;  // columns set while empty: the grid comes with the first rows
    bool pressedOnEmpty_ = false;  // the left button went down on the list while it was empty
};

// A radio button. Radio buttons with the same parent exclude one another.
// OnClick runs when the user checks it; a click on a checked button does
// nothing, and checking it from code raises no event.
class RadioButton : public QRadioButton {
public:
    explicit RadioButton(QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }
    std::string Caption() const;
    void SetCaption(const std::string &caption);

    NotifyEvent OnClick;

protected:
    void nextCheckState() override;

private:
    bool userChecked_ = false;
};

// A flat button showing a glyph: an image of one or two cells side by side
// (normal, disabled), one cell drawn at its own size in the button's middle.
class SpeedButton : public QToolButton {
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    void SetGlyph(const QImage &glyph, int cells = 2);
    const QImage &Glyph() const { return glyph_; }
    int GlyphCells() const { return cells_; }
    // On: the glyph is drawn as a shape in the window's text colour (its
    // own colours are passed over, its transparency kept), so that it shows
    // on the window of every theme; it follows a change of palette.
    void SetInkFromText(bool on);

    NotifyEvent OnClick;

protected:
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void UpdateIcon();
    QImage glyph_;
    int cells_ = 2;
    bool inkFromText_ = false;
};

class Button : public QPushButton {
public:
    explicit Button(QWidget *parent = nullptr);
    std::string Caption() const;
    void SetCaption(const std::string &caption);
    // Marked cuts (off by default): a caption wider than the room the
    // button gives it shows cut with an ellipsis, its access key kept and
    // told apart from the buttons beside it (CaptionInRoom), and the whole
    // caption as its tool tip.
    void SetMarkCut(bool on);
    bool IsCut() const;
    QString ShownText() const;

    NotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    QRect TextRoom() const;
    // The captions of the other buttons shown in the same container.
    QStringList NeighbourCaptions() const;
    bool markCut_ = false;
};

// A filled rectangle without an outline.
class Shape : public QWidget {
public:
    explicit Shape(QWidget *parent = nullptr);
    void SetBrushColor(const QColor &color);
    QColor BrushColor() const { return brush_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor brush_ = Qt::white;
};

// A plain container (panel, divider, status bar).
class Panel : public QFrame {
public:
    explicit Panel(QWidget *parent = nullptr);
    void SetColor(const QColor &color);
};

// A framed group with a caption; its docked children fill the area inside
// the frame, while other children are placed from its top-left corner.
class GroupBox : public QGroupBox {
public:
    explicit GroupBox(QWidget *parent = nullptr);
    std::string Caption() const;
    void SetCaption(const std::string &caption);
    // A child that stands on the upper frame line in place of the caption
    // (a radio button at Top 0): the line runs through its vertical middle
    // rather than where the style draws it (Fusion: below the caption), and
    // leaves a gap as wide as the caption, or the child if wider, from the
    // child's left edge. nullptr gives the style's own frame.
    void SetFrameLineThrough(QWidget *child);
    // Where the upper frame line is drawn, in the group's coordinates.
    int FrameLineY() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int StyleFrameLineY() const;
    QPointer<QWidget> lineChild_;
    mutable QString lineKey_;
    mutable int styleLineY_ = 0;
};

// The Fusion style draws a group's frame from a picture among Qt's resources
// that it loads by file name. Loading it so, the first time, asks every image
// plugin installed whether it reads PNG, which loads each plugin's library.
// This decodes the picture once with the PNG reader named and puts it in the
// pixmap cache under the key that loading by name looks for; should the key
// differ in another Qt, the style just loads the picture itself as before.
// Returns the cache key of the picture put there (0 if there is none).
qint64 PrimeGroupFramePicture();

// One page of a PageControl; OnEnter runs when the focus moves into it.
class TabSheet : public QWidget, public EnterEventSource {
public:
    explicit TabSheet(QWidget *parent = nullptr);
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    class PageControl *Owner() const { return owner_; }

private:
    friend class PageControl;
    std::string caption_;
    class PageControl *owner_ = nullptr;
};

// Tabs along the top, one page shown below them. When the user picks a tab
// and the window's focus was in the old page or on the tabs (also while
// another window is active), the focus moves to the first control of the new
// page that takes it.
class PageControl : public QWidget, public CustomArrange {
public:
    explicit PageControl(QWidget *parent = nullptr);

    TabSheet *AddPage(const std::string &name);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet *Page(int index) const;
    TabSheet *ActivePage() const;
    int ActivePageIndex() const { return active_; }
    void SetActivePage(TabSheet *page);
    void SetActivePageIndex(int index);
    QTabBar *TabBar() const { return bar_; }
    void UpdateCaption(TabSheet *page);

    NotifyEvent OnChange;

    void ArrangeChildren() override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void ShowPage(int index, bool byUser);
    QTabBar *bar_;
    std::vector<TabSheet *> pages_;
    int active_ = -1;
};

// A bar dragged by the user to resize the docked control next to it (the
// control docked to the same edge just outside it). OnCanResize sees the new
// size and may refuse it; the size never goes below MinSize.
class Splitter : public QWidget {
public:
    explicit Splitter(QWidget *parent = nullptr);
    void SetResizeControl(QWidget *control) { control_ = control; }
    QWidget *ResizeControl() const;
    void SetMinSize(int size) { minSize_ = size; }
    int MinSize() const { return minSize_; }
    void SetColor(const QColor &color);
    QColor Color() const { return color_; }

    // The drag step itself: asks OnCanResize about newSize (clamped to the
    // room there is) and applies it when accepted. Returns whether it did.
    bool ResizeTo(int newSize);

    CanResizeEvent OnCanResize;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool Vertical() const;
    QWidget *control_ = nullptr;
    int minSize_ = 30;
    QColor color_;
    bool dragging_ = false;
    int pressPos_ = 0;
    int startSize_ = 0;
};

// A timer: Interval in milliseconds; OnTimer runs on every expiry while it
// is started.
class Timer : public QTimer {
public:
    explicit Timer(QObject *parent = nullptr);
    void SetEnabled(bool on);
    bool Enabled() const { return isActive(); }

    NotifyEvent OnTimer;
};

// Tag of a control or menu item (an integer it carries for its handlers).
void SetTag(QObject *o, int tag);
int Tag(const QObject *o);

// Strips the access-key marks of a caption for places that do not show them
// ("&Save" -> "Save", "R&&D" -> "R&D").
std::string StripAccelChars(const std::string &caption);

} // namespace venmora::widgets
