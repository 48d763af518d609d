#include "platform/widgets/form.h"

#include "platform/widgets/event_guard.h"
#include "platform/widgets/focus_keeper.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <vector>

namespace venmora::widgets {

namespace {

// Controls that a wheel step would set to another choice (a list's entry, a
// tab, a number): in the window the wheel browses the flow histories, and a
// step that only passes over such a control must change nothing. A list
// that the user has put the focus on takes the wheel, as lists do.
bool WheelChangesChoice(const QWidget *w)
{
    if (qobject_cast<const QScrollBar *>(w))
        return false;
    if (qobject_cast<const QComboBox *>(w))
        return !w->hasFocus();
    return qobject_cast<const QTabBar *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractSlider *>(w);
}

} // namespace

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget *, QWidget *now) { FocusChanged(now); });
    qApp->installEventFilter(this);
    KeepFocusWithOpeners();
}

Form::~Form()
{
    if (qApp)
        qApp->removeEventFilter(this);
    disconnect(focusConnection_);
    disconnect(screenConnection_);
}

std::string Form::Caption() const { return windowTitle().toStdString(); }
void Form::SetCaption(const std::string &caption) { setWindowTitle(QString::fromStdString(caption)); }

void Form::SetStayOnTop(bool on)
{
    if (StayOnTop() == on)
        return;
    const Qt::WindowFlags flags = on ? windowFlags() | Qt::WindowStaysOnTopHint
                                     : windowFlags() & ~Qt::WindowStaysOnTopHint;
    QWindow *w = windowHandle();
    if (isVisible() && w) {
        // The window shown is told the new state in place. Setting the
        // widget's flags would hide it and show it again: it would come
        // back without the focus and with the edit that had it deselected,
        // so that the next key typed there would add to the old text.
        overrideWindowFlags(flags);
        w->setFlags(flags);
        return;
    }
    setWindowFlags(flags);
}

bool Form::StayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

int PixelsPerInchOf(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
}

int PixelsPerInchOf(const QWidget *widget) { return PixelsPerInchOf(widget ? widget->screen() : nullptr); }

int Form::PixelsPerInch() const { return PixelsPerInchOf(this); }

void Form::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A window manager may pass another client's resize on without looking
    // at the size hints (twm does): below its least size the controls would
    // run into each other, so the window asks for that size back. Once for
    // each size it is given: a window manager that insists (a tiling one)
    // has its way, and the window is laid out as it is.
    const QSize least = size().expandedTo(minimumSize());
    const bool managed = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
    if (isWindow() && isVisible() && !managed && least != size() && size() != belowLeast_) {
        belowLeast_ = size();
        resize(least);
        if (size() == least)
            return;   // laid out by the resize just made
    } else if (least == size()) {
        belowLeast_ = QSize();
    }
    ArrangeTree(this);
    Fire(OnResize, this);
}

void Form::closeEvent(QCloseEvent *e)
{
    CloseAction action = CloseAction::Free;
    Fire(OnClose, this, action);
    switch (action) {
    case CloseAction::None:
        e->ignore();
        break;
    case CloseAction::Minimize:
        e->ignore();
        showMinimized();
        break;
    case CloseAction::Hide:
    case CloseAction::Free:
        e->accept();
        break;
    }
}

void Form::contextMenuEvent(QContextMenuEvent *e)
{
    if (!popupMenu_) {
        QWidget::contextMenuEvent(e);
        return;
    }
    popupMenu_->popup(e->globalPos());
    e->accept();
}

void Form::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    WatchScreen();
}

void Form::WatchScreen()
{
    QWindow *w = windowHandle();
    if (!w || screenConnection_)
        return;
    dpi_ = PixelsPerInch();
    screenConnection_ = connect(w, &QWindow::screenChanged, this, [this](QScreen *) {
        const int old = dpi_;
        dpi_ = PixelsPerInch();
        if (dpi_ != old)
            Fire(OnAfterMonitorDpiChanged, this, old, dpi_);
    });
}

void Form::FocusChanged(QWidget *now)
{
    if (!now || now->window() != this || now == lastFocus_.data())
        return;
    QWidget *before = lastFocus_.data();
    lastFocus_ = now;
    // Enter events of the controls that now hold the focus and did not
    // before, outermost first.
    std::vector<QWidget *> entered;
    for (QWidget *w = now; w && w != this; w = w->parentWidget()) {
        if (before && (w == before || w->isAncestorOf(before)))
            break;
        entered.push_back(w);
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        QPointer<QWidget> w = *it;
        if (!w)
            continue;
        if (auto *source = dynamic_cast<EnterEventSource *>(w.data()))
            Fire(source->OnEnter, w.data());
    }
}

bool Form::HandleWheel(QWidget *receiver, QWheelEvent *e)
{
    // The same event reaches each parent in turn when a control lets it
    // pass; the window acts on its first delivery only.
    const QPoint pos = e->globalPosition().toPoint();
    const bool repeat = lastWheelReceiver_ && receiver->isAncestorOf(lastWheelReceiver_.data()) &&
                        static_cast<qint64>(e->timestamp()) == lastWheelStamp_ && pos == lastWheelPos_;
    lastWheelReceiver_ = receiver;
    lastWheelStamp_ = static_cast<qint64>(e->timestamp());
    lastWheelPos_ = pos;
    if (repeat)
        return false;
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return false;
    // One event per notch (120 units), also from devices that send parts.
    wheelRemainder_ += delta;
    bool handled = false;
    ShiftState shift;
    shift.Keys = e->modifiers();
    shift.Buttons = e->buttons();
    while (wheelRemainder_ >= 120 || wheelRemainder_ <= -120) {
        const bool up = wheelRemainder_ > 0;
        wheelRemainder_ += up ? -120 : 120;
        bool h = false;
        Fire(up ? OnMouseWheelUp : OnMouseWheelDown, this, shift, pos, h);
        handled = handled || h;
    }
    return handled;
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() == this && isEnabled()) {
            const bool handled = HandleWheel(w, static_cast<QWheelEvent *>(event));
            return handled || WheelChangesChoice(w);
        }
    }
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        // The wheel moves no focus in the window: the flow box being browsed
        // keeps it whatever lies under the mouse.
        auto *w = static_cast<QWidget *>(watched);
        if (w != this && w->window() == this && w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace venmora::widgets
