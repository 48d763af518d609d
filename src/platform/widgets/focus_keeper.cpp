#include "platform/widgets/focus_keeper.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#ifdef VENMORA_FOCUS_KEEPER_XCB
#include "platform/widgets/x_focus.h"

#include <chrono>
#include <cstring>
#include <thread>
#endif

namespace venmora::widgets {

namespace {

// The window the user worked in when dialog `w` showed: the active one, else
// the nearest window among `w`'s parents that is no list or menu.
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

// A window that a modal dialog of the program keeps from the user.
bool Blocked(const QWidget *w)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != w && w->windowType() != Qt::Popup;
}

constexpr const char *kWatched = "venmoraOpenerWatched";

#ifdef VENMORA_FOCUS_KEEPER_XCB
using namespace x;

// Whether the program is to ask for the keys for its window `w`: they would
// not reach it, and the pointer rests on no other program's window.
// `closed` is the top-level window (the frame) of a window that has just
// closed: the server may still keep the focus there, for no window, until
// the window manager takes the frame away, and may still show it under the
// pointer.
bool KeysWanted(xcb_connection_t *c, const QWidget *w, xcb_window_t closed)
{
    const xcb_window_t top = TopOf(c, static_cast<xcb_window_t>(w->internalWinId()));
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, static_cast<xcb_window_t>(w->internalWinId())), nullptr), &std::free);
    if (!top || !tree)
        return false;
    // Asked of the root, the pointer's place tells the root's child it is
    // in: none over the bare desktop.
    const Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, xcb_query_pointer(c, tree->root), nullptr),
                                                   &std::free);
    const Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                                  &std::free);
    if (!pointer || !focus)
        return false;
    // What the pointer rests on once the frame of the window that has just
    // closed is gone, as it soon will be.
    const xcb_window_t under = closed && pointer->child == closed
                                   ? UnderAllBut(c, tree->root, closed, pointer->root_x, pointer->root_y)
                                   : pointer->child;
    if (under && !HoldsOurs(c, under))
        return false;
    const xcb_window_t f = focus->focus;
    if (f == XCB_INPUT_FOCUS_POINTER_ROOT || f == tree->root)
        return under != top;
    return f == XCB_NONE || TopOf(c, f) != top;
}
#endif

class Keeper : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Keeper(QObject *parent) : QObject(parent)
    {
#ifdef VENMORA_FOCUS_KEEPER_XCB
        // A hand's move from one window to the next takes some tenths of a
        // second.
        pointerWatch_.setInterval(100);
        connect(&pointerWatch_, &QTimer::timeout, this, [this] { PointerWatched(); });
#endif
    }

#ifdef VENMORA_FOCUS_KEEPER_XCB
    // The pointer's place looked at as a crossing would tell it: a wait
    // reads no crossing. Only where the keys may have to move is the server
    // held for the move (see KeysAfterPointer).
    void WhileWaiting()
    {
        xcb_connection_t *c = Connection();
        if (!c || ManagerHands() || QApplication::activePopupWidget() || !HeldByName(c))
            return;
        const Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, Root(c)), nullptr), &std::free);
        if (pointer && pointer->child && !HoldsOurs(c, pointer->child))
            KeysAfterPointer(XCB_CURRENT_TIME);
    }
#else
    void WhileWaiting() {}
#endif

    bool eventFilter(QObject *watched, QEvent *event) override
    {
#ifdef VENMORA_FOCUS_KEEPER_XCB
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && watched->isWindowType())
            Clicked(static_cast<QWindow *>(watched), static_cast<QMouseEvent *>(event)->timestamp());
#endif
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous() ||
            !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || w->windowType() == Qt::Popup)
            return false;
        const bool dialog = w->windowType() == Qt::Dialog || w->isModal();
        if (event->type() == QEvent::Show) {
#ifdef VENMORA_FOCUS_KEEPER_XCB
            // Once on the screen, a window that the program shows because of
            // what the user did (the start, a command) gets the keys.
            if (Connection())
                showing_.insert(w->internalWinId(), w);
#endif
            if (QWidget *opener = dialog ? OpenerOf(w) : nullptr) {
                // A window gone without hiding takes its entry along.
                if (!w->property(kWatched).toBool()) {
                    w->setProperty(kWatched, true);
                    connect(w, &QObject::destroyed, this, [this, w] { openers_.remove(w); });
                }
                openers_.insert(w, opener);
            }
            return false;
        }
#ifdef VENMORA_FOCUS_KEEPER_XCB
        // Qt still names the window that has hidden its focus window.
        const bool held = w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle();
#endif
        if (const auto it = openers_.find(w); it != openers_.end()) {
            const QPointer<QWidget> opener = it.value();
            openers_.erase(it);
            if (opener)
                Closed(w, opener);
        }
#ifdef VENMORA_FOCUS_KEEPER_XCB
        if (held)
            KeysLeft();
#endif
        return false;
    }

#ifdef VENMORA_FOCUS_KEEPER_XCB
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            if (!ManagerHands()) {
                auto *focus = reinterpret_cast<xcb_focus_in_event_t *>(event);
                if ((event->response_type & 0x7f) == XCB_FOCUS_IN)
                    FocusCame(*focus);
                FocusChanged(focus);
            }
            break;
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY:
            if (!ManagerHands()) {
                if ((event->response_type & 0x7f) == XCB_LEAVE_NOTIFY)
                    PointerLeft(*reinterpret_cast<const xcb_leave_notify_event_t *>(event));
                PointerCrossed(event);
            }
            break;
        case XCB_MAP_NOTIFY:
            if (const QPointer<QWidget> w =
                    showing_.take(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window)) {
                // A window manager may have come or gone since.
                managerHands_ = -1;
                // Before Qt acts on the mapping: it asks for the keys for a
                // modal window then.
                if (w->isModal())
                    KeysStayWhereTheUserTypes();
                // Once Qt has acted on the mapping, and the server on that
                // request.
                QTimer::singleShot(0, this, [this, w] {
                    if (w)
                        GiveKeysTo(w);
                });
            }
            break;
        default:
            break;
        }
        return false;
    }
#else
    bool nativeEventFilter(const QByteArray &, void *, qintptr *) override { return false; }
#endif

private:
#ifdef VENMORA_FOCUS_KEEPER_XCB
    // With the focus at PointerRoot the server gives the keys to the window
    // under the pointer. It tells a window that they come to it or leave it
    // by a focus change of detail "Pointer" as the focus moves to or from
    // PointerRoot, and by the focus mark of a crossing as the pointer enters
    // or leaves it; Qt passes over both and counts the window inactive. Told
    // as a plain focus change, each makes the window active exactly while
    // the keys are its own, as if it had been clicked. A window that a
    // dialog blocks is left alone: Qt would hand the keys to the dialog.
    static void FocusChanged(xcb_focus_in_event_t *focus)
    {
        QWidget *w = focus->detail == XCB_NOTIFY_DETAIL_POINTER ? QWidget::find(focus->event) : nullptr;
        if (w && w->isWindow() && !Blocked(w))
            focus->detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    }

    void PointerCrossed(xcb_generic_event_t *event)
    {
        const auto *cross = reinterpret_cast<const xcb_enter_notify_event_t *>(event);
        constexpr uint8_t kFocusMark = 0x01;
        if (!(cross->same_screen_focus & kFocusMark) || cross->mode != XCB_NOTIFY_MODE_NORMAL ||
            cross->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return;
        QWidget *w = QWidget::find(cross->event);
        if (!w || !w->isWindow())
            return;
        const bool enter = (cross->response_type & 0x7f) == XCB_ENTER_NOTIFY;
        if (Blocked(w)) {
            if (enter)
                KeysToModal(cross->time);
            return;
        }
        if (!enter) {
            // A window of the program given the keys by name keeps them as
            // the pointer leaves it. Anywhere else they have left this
            // window: with the pointer, to no window, or to the window of
            // another program that has taken them since the pointer left
            // (twm gives them to the window the pointer enters, a program
            // clicked asks for them), and Qt, told of none of these, would
            // go on counting the window active; a click into it would then
            // not ask for the keys, which would stay with that program.
            xcb_connection_t *c = Connection();
            if (!c || HeldByName(c))
                return;
        }
        // Qt reads crossings from the input extension and passes over this
        // one: it reads the focus change in its place.
        xcb_focus_in_event_t focus{};
        focus.response_type = enter ? XCB_FOCUS_IN : XCB_FOCUS_OUT;
        focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        focus.sequence = cross->sequence;
        focus.event = cross->event;
        focus.mode = XCB_NOTIFY_MODE_NORMAL;
        std::memcpy(event, &focus, sizeof focus);
    }
#endif

    // Dialog `w` has closed.
    void Closed(QWidget *w, QWidget *opener)
    {
#ifdef VENMORA_FOCUS_KEEPER_XCB
        if (Connection()) {
            // Closed while its keys were the user's, its opener takes them
            // over. (Qt counts no window active once the active one hides;
            // its own focus window is still this one.)
            if (w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle())
                GiveKeysTo(opener, w);
            return;
        }
#endif
        // Off X (the tests' screen without a display) the opener is asked
        // to be active again, of its window: Qt still holds the dialog for
        // the focus window, or is about to, and its opener for active.
        if (opener->isVisible() && opener->windowHandle())
            opener->windowHandle()->requestActivate();
    }

#ifdef VENMORA_FOCUS_KEEPER_XCB
    // A window of the program that held the keys has closed. The server
    // hands them to the window that held it (a window manager's frame) and
    // on to no window at all as that goes too: then no program gets a key,
    // not even the one under the pointer, until one asks for them. Where no
    // window manager hands them on, they follow the pointer again then, as
    // before the program showed its window (a window of the program that
    // is to have them asks for them itself).
    void KeysLeft()
    {
        xcb_connection_t *c = Connection();
        if (!c || ManagerHands())
            return;
        WatchRootFocus(c);
        keysLeft_ = true;
        if (FocusWindow(c) == XCB_NONE)
            KeysToPointerAgain(c);
    }

    void KeysToPointerAgain(xcb_connection_t *c)
    {
        keysLeft_ = false;
        KeysToPointer(c, XCB_CURRENT_TIME);
    }

    // The keys have come to a window of the program, or to none.
    void FocusCame(const xcb_focus_in_event_t &focus)
    {
        xcb_connection_t *c = Connection();
        if (!c)
            return;
        if (focus.event == Root(c)) {
            if (focus.detail == XCB_NOTIFY_DETAIL_NONE && keysLeft_)
                KeysToPointerAgain(c);
            return;
        }
        QWidget *w = QWidget::find(focus.event);
        if (!w || !w->isWindow() || focus.detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        keysLeft_ = false;
        // Given to the window by name while the pointer rests on another
        // program's window (by a tool that hands windows the keys, or just
        // as the pointer moved on), the keys stay as long as the pointer
        // does; nothing of the program's windows or of the desktop tells
        // when it moves on from there to yet another program's window, so
        // the pointer's place is looked at meanwhile.
        const Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, Root(c)), nullptr), &std::free);
        if (pointer && pointer->child && HeldByName(c) && !HoldsOurs(c, pointer->child)) {
            restsOn_ = pointer->child;
            pointerWatch_.start();
        }
    }

    // Whether a window of the program holds the keys by name: given them
    // by the program or the toolkit, not by following the pointer.
    static bool HeldByName(xcb_connection_t *c)
    {
        const QWidget *w = QWidget::find(FocusWindow(c));
        return w && w->isWindow();
    }

    // The pointer has left a window of the program, or the bare desktop for
    // some window (Qt has the root tell it of crossings).
    void PointerLeft(const xcb_leave_notify_event_t &leave)
    {
        if (leave.mode != XCB_NOTIFY_MODE_NORMAL)
            return;
        const bool fromDesktop = leave.event == leave.root && leave.detail == XCB_NOTIFY_DETAIL_INFERIOR;
        const QWidget *w = fromDesktop ? nullptr : QWidget::find(leave.event);
        if (fromDesktop || (w && w->isWindow() && leave.detail != XCB_NOTIFY_DETAIL_INFERIOR))
            KeysAfterPointer(leave.time);
    }

    // Where a window of the program holds the keys by name and the pointer
    // has come to rest on another program's window, the keys follow it
    // there, as the window manager would have them follow it (or the server
    // without one). Not while a list or menu of the program is open, nor
    // while a button is held (a drag). `time`: that of the crossing.
    void KeysAfterPointer(xcb_timestamp_t time)
    {
        xcb_connection_t *c = Connection();
        if (!c || ManagerHands() || QApplication::activePopupWidget() || !HeldByName(c))
            return;
        // A window manager that gives the keys to the window the pointer
        // enters (twm) does so for the same crossing: looked at and moved
        // with the server held, the keys are either moved by it already and
        // left alone, or moved here first, with the crossing's time, so that
        // its own move for that crossing still wins.
        xcb_grab_server(c);
        const Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, Root(c)), nullptr), &std::free);
        constexpr uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                      XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                      XCB_KEY_BUT_MASK_BUTTON_5;
        if (pointer && !(pointer->mask & kButtons) && pointer->child && HeldByName(c) &&
            !HoldsOurs(c, pointer->child)) {
            pointerWatch_.stop();
            KeysToPointer(c, time);
        }
        xcb_ungrab_server(c);
        xcb_flush(c);
    }

    void PointerWatched()
    {
        xcb_connection_t *c = Connection();
        if (!c || !HeldByName(c)) {
            pointerWatch_.stop();
            return;
        }
        const Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, Root(c)), nullptr), &std::free);
        if (pointer && pointer->child != restsOn_) {
            pointerWatch_.stop();
            KeysAfterPointer(XCB_CURRENT_TIME);
        }
    }

    bool ManagerHands()
    {
        if (managerHands_ < 0) {
            xcb_connection_t *c = Connection();
            managerHands_ = c && ManagerHandsTheFocus(c) ? 1 : 0;
        }
        return managerHands_ == 1;
    }

    // A modal window of the program has been mapped, and Qt is about to ask
    // for the keys for it, with the time of the last event it read. Where
    // they go to another program's window, the user is typing there, and a
    // window the program shows now (most often by itself: a message of the
    // start, one after a wait) must take nothing typed for that program, nor
    // be answered by a Space or a Return typed there. The keys are asked for
    // where they are, with the server's time, which Qt's request cannot
    // outweigh. The window gets them as the pointer comes onto a window of
    // the program, as the main window does.
    void KeysStayWhereTheUserTypes()
    {
        xcb_connection_t *c = Connection();
        if (!c || ManagerHands() || !KeysWithAnotherProgram(c))
            return;
        // Every event Qt has read came before this mapping, so Qt's time is
        // at most the server's time then; a tick of the server's clock later
        // (milliseconds) the server's time is past it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        KeysStayWithAnotherProgram(c);
    }

    // Asks for the keys for `w` where no window manager hands them over,
    // they would not reach it and the pointer rests on no other program's
    // window. `closed`: a dialog that has just closed.
    void GiveKeysTo(QWidget *w, QWidget *closed = nullptr)
    {
        xcb_connection_t *c = Connection();
        if (!c || ManagerHands() || !w->isVisible() || QApplication::activePopupWidget() || Blocked(w) ||
            !KeysWanted(c, w, closed ? TopOf(c, static_cast<xcb_window_t>(closed->internalWinId())) : 0))
            return;
        // Asked with the server's time: Qt asks with the time of the last
        // event it read, and a window manager's move that the server took
        // after that key or click (its frame of the closed dialog taken
        // away) would outweigh it. Should the window go, the keys follow the
        // pointer again.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(w->internalWinId()),
                            XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    // The user has clicked into `window` of the program. Qt asks for the
    // keys on a click only for a window it does not count as having them,
    // and it goes on counting a window as having them for a tenth of a
    // second after they have left it, in case they come back. A program
    // that lags behind the user (a busy machine) reads the loss of the keys
    // and the click at one go, and the click would ask for nothing: the keys
    // would stay with the program that took them. Where they are with
    // another program's window, or with none, they are asked for here, with
    // the click's time.
    void Clicked(QWindow *window, quint64 time)
    {
        xcb_connection_t *c = Connection();
        if (!c || ManagerHands() || QApplication::activePopupWidget())
            return;
        QWidget *w = QWidget::find(window->winId());
        if (!w || !w->isWindow() || w->windowType() == Qt::Popup || Blocked(w))
            return;
        const xcb_window_t f = FocusWindow(c);
        if (f == XCB_INPUT_FOCUS_POINTER_ROOT || f == Root(c) || QWidget::find(f))
            return;
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(w->internalWinId()),
                            static_cast<xcb_timestamp_t>(time));
        xcb_flush(c);
    }

    // The pointer has come onto a window of the program that a modal window
    // keeps from the user while the keys follow the pointer: the server
    // would give them to that window, and Qt drops what a blocked window
    // gets. They go to the modal window, as a window manager that hands the
    // keys to the window entered has them go (the toolkit passes them on to
    // the modal window). `time`: the crossing's, so that a window manager's
    // own move for the same crossing still wins.
    void KeysToModal(xcb_timestamp_t time)
    {
        xcb_connection_t *c = Connection();
        const QWidget *modal = QApplication::activeModalWidget();
        if (!c || !modal || !modal->isVisible() || !modal->internalWinId() || QApplication::activePopupWidget())
            return;
        const xcb_window_t f = FocusWindow(c);
        if (f != XCB_INPUT_FOCUS_POINTER_ROOT && f != Root(c))
            return;
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(modal->internalWinId()), time);
        xcb_flush(c);
    }
#endif

    QHash<QWidget *, QPointer<QWidget>> openers_;
    QHash<WId, QPointer<QWidget>> showing_;
    int managerHands_ = -1;  // not known yet
#ifdef VENMORA_FOCUS_KEEPER_XCB
    // A window of the program that held the keys has closed, and they have
    // not come to any window of it since.
    bool keysLeft_ = false;
    // While a window of the program holds the keys by name with the pointer
    // on another program's window: that window (the root's child).
    QTimer pointerWatch_;
    xcb_window_t restsOn_ = 0;
#endif
};

} // namespace

namespace {
QPointer<Keeper> g_keeper;
} // namespace

void KeepFocusWithOpeners()
{
    if (g_keeper || !qApp)
        return;
    g_keeper = new Keeper(qApp);
    qApp->installEventFilter(g_keeper);
    qApp->installNativeEventFilter(g_keeper);
}

void KeysFollowThePointerWhileWaiting()
{
    if (g_keeper)
        g_keeper->WhileWaiting();
}

} // namespace venmora::widgets
