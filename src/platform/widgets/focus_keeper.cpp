#include "platform/widgets/focus_keeper.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define VENMORA_FOCUS_KEEPER_XCB 1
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

class Keeper : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Keeper(QObject *parent) : QObject(parent) {}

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
        } else if (const auto it = openers_.find(w); it != openers_.end()) {
            const QPointer<QWidget> opener = it.value();
            openers_.erase(it);
            GiveBack(w, opener);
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
    // that opened it is active again, with its own focus control.
    static void GiveBack(QWidget *closing, QWidget *opener)
    {
        if (!opener || !opener->isVisible() || QApplication::activePopupWidget())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != opener)
            return;
        QWidget *active = QApplication::activeWindow();
        if (active && active != closing && active->isVisible())
            return;
        // A list closed by a click on another program's window leaves the
        // focus to that program.
        if (closing->windowType() == Qt::Popup) {
            const QPoint pointer = QCursor::pos();
            if (!closing->geometry().contains(pointer) && !opener->frameGeometry().contains(pointer))
                return;
        }
        QApplication::setActiveWindow(opener);
        if (QWidget *focus = opener->focusWidget())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        opener->activateWindow();
    }

    QHash<QWidget *, QPointer<QWidget>> openers_;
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
