#include "platform/widgets/focus_keeper.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef VENMORA_FOCUS_KEEPER_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace venmora::widgets {

namespace {

// The windows whose opener is remembered: drop-down lists, menus, dialogs.
bool Tracked(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Popup || type == Qt::Dialog || w->isModal();
}

// The window the user worked in when `w` showed: the active one, else the
// nearest window among `w`'s parents that is no list or menu.
QWidget *OpenerOf(QWidget *w)
{
    QWidget *active = QApplication::activeWindow();
    if (active && active != w && active->windowType() != Qt::Popup)
        return active;
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        QWidget *top = p->window();
        if (top != w && top->windowType() != Qt::Popup)
            return top;
        p = top;
    }
    return nullptr;
}

constexpr const char *kWatched = "venmoraOpenerWatched";

#ifdef VENMORA_FOCUS_KEEPER_XCB
xcb_connection_t *XConnection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the server gives the keys to no window of a program: to none, or
// to whatever window is under the pointer.
bool FocusWithNoWindow(xcb_connection_t *c)
{
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!reply)
        return false;
    const bool none = reply->focus == XCB_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT;
    std::free(reply);
    return none;
}
#endif

class Keeper : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Keeper(QObject *parent) : QObject(parent)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
            if (!now)
                QTimer::singleShot(0, this, [this] { Settle(); });
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous() ||
            !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !Tracked(w))
            return false;
        if (event->type() == QEvent::Show) {
            if (QWidget *opener = OpenerOf(w)) {
                // A window gone without hiding takes its entry along.
                if (!w->property(kWatched).toBool()) {
                    w->setProperty(kWatched, true);
                    connect(w, &QObject::destroyed, this, [this, w] { openers_.remove(w); });
                }
                openers_.insert(w, opener);
            }
            if (w->windowType() != Qt::Popup)
                StartSettling(w);
        } else if (const auto it = openers_.find(w); it != openers_.end()) {
            const QPointer<QWidget> opener = it.value();
            openers_.erase(it);
            if (GiveBack(w, opener))
                StartSettling(opener);
        }
        return false;
    }

#ifdef VENMORA_FOCUS_KEEPER_XCB
    // While a list or menu of the program holds the keyboard, the window
    // manager may move the focus away from the window that opened it (the
    // pointer entered the list). Qt would take that for the application
    // losing the focus and close the list by itself a moment later: the move
    // is kept from Qt, and the focus goes back to that window.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_OUT)
            return false;
        const auto *out = reinterpret_cast<const xcb_focus_out_event_t *>(event);
        // Taken back before Qt has acted on the loss, the window never turns
        // inactive, and a key the user pressed meanwhile still works.
        if (out->mode == XCB_NOTIFY_MODE_NORMAL && out->detail != XCB_NOTIFY_DETAIL_INFERIOR &&
            out->detail != XCB_NOTIFY_DETAIL_POINTER && settling_ && settling_->internalWinId() == out->event)
            Settle(true);
        if (out->mode != XCB_NOTIFY_MODE_WHILE_GRABBED || out->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        const QPointer<QWidget> opener = openers_.value(popup);
        if (!opener || !opener->isVisible() || opener->internalWinId() != out->event)
            return false;
        QTimer::singleShot(0, this, [opener] {
            if (opener && opener->isVisible() && QApplication::activePopupWidget() && opener->windowHandle())
                opener->windowHandle()->requestActivate();
        });
        return true;
    }
#else
    bool nativeEventFilter(const QByteArray &, void *, qintptr *) override { return false; }
#endif

private:
    // `closing` has closed: when no other window has the keys, the window
    // that opened it is active again, with its own focus control. True when
    // it was asked to be.
    static bool GiveBack(QWidget *closing, QWidget *opener)
    {
        if (!opener || !opener->isVisible() || QApplication::activePopupWidget())
            return false;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != opener)
            return false;
        QWidget *active = QApplication::activeWindow();
        if (active && active != closing && active->isVisible())
            return false;
        // A list closed by a click on another program's window leaves the
        // focus to that program.
        if (closing->windowType() == Qt::Popup) {
            const QPoint pointer = QCursor::pos();
            if (!closing->geometry().contains(pointer) && !opener->frameGeometry().contains(pointer))
                return false;
        }
        QApplication::setActiveWindow(opener);
        if (QWidget *focus = opener->focusWidget())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        opener->activateWindow();
        return true;
    }

    // A window that maps or unmaps under a pointer that stays put makes a
    // window manager whose focus follows the pointer move the focus as well,
    // to the window under the pointer or to none. On a busy machine that
    // move reaches the server after the program asked for the focus, with a
    // later time, and the server keeps it: the dialog the user has just
    // opened with a key would show without the keys. For a moment after a
    // window of ours shows or gets the focus back, and while the pointer has
    // not moved, such a move is undone. A move to another program's window
    // is left alone.
    static constexpr int kSettleMs = 5000;

    void StartSettling(QWidget *w)
    {
        settling_ = w;
        settlePointer_ = QCursor::pos();
        settleClock_.start();
        // The program's own request may be the one the server dropped, and
        // then no event comes to say so.
        for (int ms : {100, 400, 1000, 2500, 4500})
            QTimer::singleShot(ms, this, [this] { Settle(); });
    }

    // `lostNow`: the server has just told that `settling_` lost the focus.
    void Settle(bool lostNow = false)
    {
#ifdef VENMORA_FOCUS_KEEPER_XCB
        QWidget *target = settling_;
        if (!target || !settleClock_.isValid() || settleClock_.elapsed() > kSettleMs)
            return;
        // A loss the server has just told of counts whatever Qt holds active:
        // Qt takes a window's activation in some time after the server gave
        // it the focus.
        if (!target->isVisible() || (QApplication::activeWindow() && !lostNow) || QApplication::activePopupWidget())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != target)
            return;
        if (QCursor::pos() != settlePointer_) {
            settling_ = nullptr;
            return;
        }
        xcb_connection_t *c = XConnection();
        if (!c || !FocusWithNoWindow(c))
            return;
        // The time of the move is not known here; the server's current time
        // is later than it.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(target->internalWinId()),
                            XCB_CURRENT_TIME);
        xcb_flush(c);
#else
        static_cast<void>(lostNow);
#endif
    }

    QHash<QWidget *, QPointer<QWidget>> openers_;
    QPointer<QWidget> settling_;
    QPoint settlePointer_;
    QElapsedTimer settleClock_;
};

} // namespace

void KeepFocusWithOpeners()
{
    static QPointer<Keeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new Keeper(qApp);
    qApp->installEventFilter(keeper);
    qApp->installNativeEventFilter(keeper);
}

} // namespace venmora::widgets
