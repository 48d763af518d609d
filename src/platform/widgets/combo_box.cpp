// The drop-down list of the program's windows: a pick raises OnChange, the
// list's width is set before it opens, an entry that does not show whole, in
// the closed box or in the opened list, shows its start and an ellipsis, and
// the wheel picks only where the user has put the focus.
#include "platform/widgets/controls.h"

#include "platform/widgets/event_guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace venmora::widgets {

namespace {

QString Q(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr QChar kMark(0x2026);

// The rows of an opened list whose entries run wider than the list: each
// drawn as a list's row, with its start and the mark where it does not fit.
class CuttingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text of a row as drawn in the room the row gives it: the room the
    // style leaves for the text, less the margins it keeps inside that.
    static QString Shown(const QStyleOptionViewItem &option)
    {
        const QWidget *w = option.widget;
        const QStyle *style = w ? w->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, w).width() - 2 * margin;
        const QFontMetrics fm(option.font);
        if (fm.horizontalAdvance(option.text) <= room)
            return option.text;
        const QString shown = fm.elidedText(option.text, Qt::ElideRight, std::max(0, room));
        return shown.isEmpty() ? QString(kMark) : shown;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = Shown(*option);
    }
};

// The focus coming back from another window, or from the list's own opened
// list: the aim it had when it left.
bool WindowOrPopup(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The keys a user walks from control to control with: Tab and Shift+Tab,
// and the arrows the main window's value boxes pass the focus on with.
bool WalksTheFocus(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

// Where the user aims, and where the wheel's notches went.
//
// The user aims at a control by putting the focus on it: a click, an access
// key, or the keys that walk the focus (Tab, Shift+Tab). The program's own
// moves of the focus (a page shown, a window's first focus) aim at nothing,
// nor does the toolkit's handing on of the focus from a control disabled
// or hidden, which it gives Tab's reason too: a move for Tab counts only
// while such a key is being handled.
//
// Each notch is seen as it reaches its window, before any control, and a
// list that takes one says so. The trail ends where the user aims anew: the
// pointer moved, a button pressed, or the focus put on a control.
class WheelTrail : public QObject {
public:
    static WheelTrail &Instance()
    {
        static QPointer<WheelTrail> trail;
        if (!trail) {
            trail = new WheelTrail(qApp);
            qApp->installEventFilter(trail);
        }
        return *trail;
    }

    bool ByTheUser(Qt::FocusReason reason) const
    {
        switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            return true;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            return walking_;
        default:
            return false;
        }
    }

    // Whether the notch now on its way to `list` goes on from the one
    // before it, which went elsewhere with the pointer where it is now: the
    // list has come under the pointer by that notch's scrolling, not by the
    // user's aim.
    bool GoesOnElsewhere(const QWidget *list) const
    {
        return previous_.seen && previous_.at == current_.at && previous_.takenBy != list;
    }
    void TakenBy(const QWidget *list) { current_.takenBy = list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Until the key has been handled, wherever it went.
            walking_ = WalksTheFocus(*static_cast<QKeyEvent *>(event));
            if (walking_)
                QTimer::singleShot(0, this, [this] { walking_ = false; });
            return false;
        }
        if (event->type() == QEvent::FocusIn) {
            if (ByTheUser(static_cast<QFocusEvent *>(event)->reason()))
                current_.seen = false;
            return false;
        }
        if (!watched->isWindowType())
            return false;
        switch (event->type()) {
        case QEvent::Wheel:
            previous_ = current_;
            current_ = Notch{static_cast<QWheelEvent *>(event)->globalPosition(), nullptr, true};
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent *>(event)->globalPosition() != current_.at)
                current_.seen = false;
            break;
        case QEvent::MouseButtonPress:
            current_.seen = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    struct Notch {
        QPointF at;
        QPointer<const QWidget> takenBy;
        bool seen = false;
    };
    Notch previous_;
    Notch current_;
    bool walking_ = false;
};

} // namespace

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // The wheel gives no list the focus: over a list, a notch is the
    // pointer passing by unless the user put the focus there.
    setFocusPolicy(Qt::StrongFocus);
    WheelTrail::Instance();
    connect(this, &QComboBox::activated, this, [this] {
        picking_ = true;
        Fire(OnChange, this);
        picking_ = false;
    });
}

void ComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void ComboBox::AddItem(const std::string &text)
{
    // Adding the first item selects nothing by itself.
    const int before = currentIndex();
    addItem(Q(text));
    if (before < 0)
        setCurrentIndex(-1);
}

std::string ComboBox::ItemText(int index) const { return itemText(index).toStdString(); }

std::vector<std::string> ComboBox::Items() const
{
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(itemText(i).toStdString());
    return out;
}

void ComboBox::SetDroppedWidth(int width) { droppedWidth_ = std::max(0, width); }

void ComboBox::SetFontSize(int points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

QRect ComboBox::TextRoom() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The label is drawn a pixel inside the edit field on either side.
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(1, 0, -1, 0);
}

bool ComboBox::IsCut() const
{
    const QString text = currentText();
    return !text.isEmpty() && fontMetrics().horizontalAdvance(text) > TextRoom().width();
}

QString ComboBox::ShownText() const
{
    if (!IsCut())
        return currentText();
    const QString shown = fontMetrics().elidedText(currentText(), Qt::ElideRight, TextRoom().width());
    return shown.isEmpty() ? QString(kMark) : shown;
}

QString ComboBox::ShownItemText(int index) const
{
    const QAbstractItemView *v = view();
    const QModelIndex at = model()->index(index, modelColumn(), rootModelIndex());
    QStyleOptionViewItem option;
    option.initFrom(v);
    option.widget = v;
    option.font = v->font();
    option.rect = v->visualRect(at);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = itemText(index);
    return v->itemDelegate() == cuttingDelegate_ ? CuttingDelegate::Shown(option) : option.text;
}

void ComboBox::showPopup()
{
    Fire(OnDropDown, this);
    // Never wider than the screen it opens on, the list's frame included.
    const QScreen *on = screen();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int screenRoom = on ? on->availableGeometry().width() - frame : std::numeric_limits<int>::max();
    const int wanted = std::max(droppedWidth_, width());
    const int room = std::max(1, std::min(wanted, screenRoom));
    view()->setMinimumWidth(room);
    // Entries too wide for it show their start and the mark.
    if (!ownDelegate_)
        ownDelegate_ = itemDelegate();
    const bool cut = droppedWidth_ > room;
    if (cut && !cuttingDelegate_)
        cuttingDelegate_ = new CuttingDelegate(this);
    QAbstractItemDelegate *rows = cut ? cuttingDelegate_ : ownDelegate_;
    if (itemDelegate() != rows)
        setItemDelegate(rows);
    QComboBox::showPopup();
}

void ComboBox::paintEvent(QPaintEvent *)
{
    // As the toolkit paints it, with the entry cut to the room.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = placeholderText();
    } else {
        opt.currentText = ShownText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void ComboBox::keyPressEvent(QKeyEvent *e)
{
    // A letter or digit with Alt that is no access key of the window (an
    // access key never reaches the list) picks nothing: without Alt it
    // would pick the next entry it starts. The key goes on to the window.
    if (TypesWithAlt(*e)) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void ComboBox::wheelEvent(QWheelEvent *e)
{
    WheelTrail &trail = WheelTrail::Instance();
    if (!hasFocus() || !aimed_ || trail.GoesOnElsewhere(this)) {
        e->ignore();
        return;
    }
    trail.TakenBy(this);
    QComboBox::wheelEvent(e);
}

bool ComboBox::event(QEvent *e)
{
    // The focus the user put here, kept while it goes to another window or
    // into the opened list and back; any other move of it ends that, and so
    // does hiding (a page switched away, a window closed).
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        // The toolkit names the control the focus goes to already as it
        // tells this one that it lost it; the opened list is a window of its
        // own that this one holds.
        bool intoList = false;
        if (e->type() == QEvent::FocusOut)
            for (const QWidget *w = QApplication::focusWidget(); w && !intoList; w = w->parentWidget())
                intoList = w->parentWidget() == this && w->isWindow();
        if (e->type() == QEvent::FocusIn && WheelTrail::Instance().ByTheUser(reason))
            aimed_ = true;
        else if (!WindowOrPopup(reason) && !intoList)
            aimed_ = false;
    } else if (e->type() == QEvent::Hide) {
        aimed_ = false;
    }
    if (e->type() == QEvent::ToolTip && IsCut()) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), currentText(), this);
        return true;
    }
    return QComboBox::event(e);
}

} // namespace venmora::widgets
