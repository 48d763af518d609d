#include "journey.h"

#include <QScreen>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <exception>
#include <thread>

#include <xcb/xcb.h>

namespace journey {

namespace {

xtest::XSession *g_session = nullptr;
std::string g_error;

using Clock = std::chrono::steady_clock;

} // namespace

int DeadlineMs()
{
    static const int ms = [] {
        const QByteArray set = qgetenv("VENMORA_TEST_DEADLINE_MS");
        bool ok = false;
        const int v = set.toInt(&ok);
        return ok && v > 0 ? v : 30000;
    }();
    return ms;
}

xtest::XSession *Session() { return g_session; }
const std::string &SessionError() { return g_error; }

void SetSession(xtest::XSession *session, const std::string &error)
{
    g_session = session;
    g_error = error;
}

std::string NameOf(const QWidget *w)
{
    if (!w)
        return "(none)";
    const QString name = w->objectName();
    return name.isEmpty() ? std::string(w->metaObject()->className()) : name.toStdString();
}

// Counts the keys, button releases and wheel notches that reach the
// program's windows: each is the end of one key press, click or notch of the
// script. Keys are counted as Qt reads them from the X server, before a
// modal window that the press opened can keep the release from the window
// below it; buttons (which Qt reads through the X input extension) as they
// reach a window.
//
// A key has reached the program once its press has and then its release,
// or once the press has closed the window it went to: the server may take
// the release only after the program has acted on the press, and gives it
// to whatever window has the keys by then (a box that Return answered has
// gone, and the keys may be on their way to the next window, by a window
// manager's own).
class ReleaseCounter : public QObject, public QAbstractNativeEventFilter {
public:
    std::atomic<int> presses{0};
    // A release has come since the last press.
    std::atomic<bool> released{false};
    // The window the last press went to.
    std::atomic<unsigned long> pressedIn{0};
    std::atomic<int> buttons{0};
    std::atomic<int> wheels{0};

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
            released = false;
            pressedIn = reinterpret_cast<const xcb_key_press_event_t *>(event)->event;
            ++presses;
            break;
        case XCB_KEY_RELEASE:
            released = true;
            break;
        default:
            break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A release reaches the window first, then its widget: the window
        // counts it once.
        if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QWindow *>(watched))
            ++buttons;
        // A notch of the wheel comes as one event, also from its buttons.
        if (event->type() == QEvent::Wheel && qobject_cast<QWindow *>(watched))
            ++wheels;
        return false;
    }
};

Script::Script() : session_(Session())
{
    counter_ = new ReleaseCounter;
    qApp->installEventFilter(counter_);
    qApp->installNativeEventFilter(counter_);
}

Script::~Script()
{
    qApp->removeNativeEventFilter(counter_);
    qApp->removeEventFilter(counter_);
    delete counter_;
}

void Script::InvokeBlocking(const std::function<void()> &f)
{
    QMetaObject::invokeMethod(qApp, [&f] { f(); }, Qt::BlockingQueuedConnection);
}

void Script::Post(std::function<void()> f)
{
    QMetaObject::invokeMethod(qApp, [f = std::move(f)] { f(); }, Qt::QueuedConnection);
}

void Script::Run(const std::function<void()> &body)
{
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        try {
            body();
        } catch (const ScriptEnd &) {
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the journey ended with " << e.what();
        }
        finished = true;
    });
    // Once the script is through, whatever it left open closes, innermost
    // first, and then the loop ends.
    QTimer sweeper;
    QObject::connect(&sweeper, &QTimer::timeout, [&] {
        if (!finished)
            return;
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->close();
            return;
        }
        loop.quit();
    });
    sweeper.start(20);
    loop.exec();
    worker.join();
}

bool Script::WaitFor(const std::function<bool()> &condition, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        if (Gui([&] { return condition(); }))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Script::Need(bool ok, const std::string &what)
{
    if (ok)
        return;
    ADD_FAILURE() << what;
    throw ScriptEnd{};
}

bool Script::WaitForReleases(std::atomic<int> &counter, int before)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(DeadlineMs());
    while (counter.load() <= before) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The release came through the loop; what the press started has run.
    Gui([] {});
    return true;
}

bool Script::WaitForKey(int pressesBefore)
{
    // Every press and release sent has reached its window once the server
    // has taken them (which the session waits for): a release read before
    // this key's press is an earlier key's.
    const auto taken = [&] {
        if (counter_->presses.load() <= pressesBefore)
            return false;
        if (counter_->released.load())
            return true;
        const WId pressedIn = counter_->pressedIn.load();
        return Gui([pressedIn] {
            const QWidget *w = QWidget::find(pressedIn);
            return !w || !w->isVisible();
        });
    };
    const auto deadline = Clock::now() + std::chrono::milliseconds(DeadlineMs());
    while (!taken()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // What the key started has run.
    Gui([] {});
    return true;
}

bool Script::Key(const std::string &combo)
{
    const int before = counter_->presses.load();
    return session_->Key(combo) && WaitForKey(before);
}

bool Script::Type(const std::string &text)
{
    for (const char c : text) {
        const int before = counter_->presses.load();
        if (!session_->Type(std::string(1, c)) || !WaitForKey(before))
            return false;
    }
    return true;
}

QPoint Script::Global(QWidget *w, QPoint local)
{
    return Gui([&] { return w->mapToGlobal(local); });
}

QPoint Script::Middle(QWidget *w)
{
    return Gui([&] { return w->mapToGlobal(w->rect().center()); });
}

namespace {

// A point of Qt's on the X server's screen: the same unless Qt scales the
// screen (a desktop's Xft.dpi above 96).
QPoint OnServer(QPoint global)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return ratio == 1 ? global : QPoint(qRound(global.x() * ratio), qRound(global.y() * ratio));
}

} // namespace

void Script::MoveTo(QPoint global)
{
    const QPoint at = OnServer(global);
    session_->MovePointer(at.x(), at.y());
}

void Script::MoveOnto(QWidget *w) { MoveTo(Middle(w)); }

bool Script::ClickAt(QPoint global, int button)
{
    const int before = counter_->buttons.load();
    const QPoint at = OnServer(global);
    session_->Click(at.x(), at.y(), button);
    return WaitForReleases(counter_->buttons, before);
}

bool Script::ClickInOneGo(QPoint global, int button)
{
    const int before = counter_->buttons.load();
    const QPoint at = OnServer(global);
    session_->ClickInOneGo(at.x(), at.y(), button);
    return WaitForReleases(counter_->buttons, before);
}

bool Script::Wheel(QPoint global, bool up)
{
    const int before = counter_->wheels.load();
    const QPoint at = OnServer(global);
    session_->Click(at.x(), at.y(), up ? 4 : 5);
    return WaitForReleases(counter_->wheels, before);
}

bool Script::Click(QWidget *w, int button)
{
    const QPoint at = Middle(w);
    // Qt must see the widget there too (no window above it, none moving).
    Need(WaitFor([w, at] {
             QWidget *there = QApplication::widgetAt(at);
             return there && (there == w || w->isAncestorOf(there));
         }),
         NameOf(w) + " is not what lies at its own middle: " + Gui([at] {
             QWidget *there = QApplication::widgetAt(at);
             return NameOf(there) + (there ? " in " + NameOf(there->window()) : std::string());
         }));
    return ClickAt(at, button);
}

bool Script::Click(QWidget *w, QPoint local, int button) { return ClickAt(Global(w, local), button); }

std::string Script::DescribeWindows()
{
    QWidget *modal = QApplication::activeModalWidget();
    std::string out = "modal " + NameOf(modal);
    if (modal)
        out += modal->isVisible() ? " (shown)" : " (hidden)";
    out += ", active window " + NameOf(QApplication::activeWindow()) + ", focus " +
           NameOf(QApplication::focusWidget()) + ", focus window " +
           (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "(none)");
    return out;
}

std::string Script::XFocusName()
{
    const unsigned long focus = session_->FocusWindow();
    if (focus == 0 || focus == 1)
        return focus == 0 ? "none" : "the window under the pointer";
    return Gui([focus] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->internalWinId() == focus)
                return NameOf(w);
        return std::string("another window");
    });
}

QWidget *Script::ActiveWindow() { return QApplication::activeWindow(); }
QWidget *Script::FocusWidget() { return QApplication::focusWidget(); }
QWidget *Script::ModalWidget() { return QApplication::activeModalWidget(); }

bool Script::WaitForFocus(QWidget *w, int ms)
{
    return WaitFor([w] { return w->window()->isActiveWindow() && w->hasFocus(); }, ms) && WaitForKeys(w, ms);
}

bool Script::WaitForKeysTo(unsigned long window, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!session_->KeysGoTo(window)) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool Script::WaitForKeys(QWidget *w, int ms)
{
    const unsigned long id = Gui([w] { return static_cast<unsigned long>(w->window()->winId()); });
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!(session_->KeysGoTo(id) && Gui([w] { return w->window()->isActiveWindow(); }))) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace journey
