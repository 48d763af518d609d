// Journeys through the program as a user makes them: the main window runs in
// this test program on the X server of the program's own session (Xvfb with
// the window manager that the run names, started by journey_main.cpp), and
// every key press and click reaches it through the server's XTest
// extension, so the window manager and Qt hand the focus around exactly as
// they do for a user.
//
// A journey is a script that runs on a thread of its own while the test's
// main thread runs Qt's event loop, also the loops of the modal dialogs and
// message boxes that the journey opens and closes with its keys and clicks:
//
//   Script s;
//   s.Run([&] {
//       s.Post([&] { form = TForm1::Create(); form->show(); });
//       s.Need(s.WaitFor([&] { return form && form->isActiveWindow(); }), "active");
//       s.Type("1000\n");
//   });
//
// The script reads the widgets only through Gui(), which runs a function on
// the main thread; it waits on conditions, never on a fixed time.
#pragma once

#include "x11/x_session.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <string>
#include <type_traits>

class QApplication;

namespace journey {

// The X session of this test program, or null when none came up (Error()
// then says why); set by the program's main before any test runs.
xtest::XSession *Session();
const std::string &SessionError();
void SetSession(xtest::XSession *session, const std::string &error);

// How long a journey waits for what a user would see at once: generous, so
// that a loaded machine passes (30 s; VENMORA_TEST_DEADLINE_MS sets another,
// for a quick look at a run that is known to fail).
int DeadlineMs();

// Thrown by Need to end a script that cannot go on.
struct ScriptEnd {};

class Script {
public:
    Script();
    ~Script();
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;

    // Runs `body` on a thread of its own while this thread runs the event
    // loop; returns when the body has returned and every modal window and
    // pop-up it left open has been closed. Called on the main thread. What
    // the program's windows may still reach (a connection's captures) must
    // outlive Run, not the body: a script that fails leaves its windows to
    // close after the body's locals have gone.
    void Run(const std::function<void()> &body);

    // Runs `f` on the main thread and returns what it returns.
    template <class F>
    auto Gui(F f) -> decltype(f())
    {
        using R = decltype(f());
        if constexpr (std::is_void_v<R>) {
            InvokeBlocking([&] { f(); });
        } else {
            R result{};
            InvokeBlocking([&] { result = f(); });
            return result;
        }
    }
    // Has `f` run on the main thread soon, without waiting for it: for
    // steps that open a modal window, which the script then answers.
    void Post(std::function<void()> f);

    // Waits until `condition` (run on the main thread) holds; false when
    // the deadline passed first.
    bool WaitFor(const std::function<bool()> &condition, int ms = DeadlineMs());
    // Records a failure and ends the script when `ok` is false.
    void Need(bool ok, const std::string &what);

    // Input through the X server. Each returns once the program has taken
    // the input (Qt read the press and release of the key, or a press that
    // closed the window it went to, or the release of the button, sent to
    // one of the program's windows, and ran what was queued before it);
    // false when it never arrived.
    bool Key(const std::string &combo);
    bool Type(const std::string &text);
    bool Click(QWidget *w, int button = 1);
    bool Click(QWidget *w, QPoint local, int button = 1);
    bool ClickAt(QPoint global, int button = 1);
    // The move there and the click sent together (XSession::ClickInOneGo).
    bool ClickInOneGo(QPoint global, int button = 1);
    // One notch of the mouse wheel (the server's buttons 4 and 5: up and
    // down) with the pointer moved to `global` first.
    bool Wheel(QPoint global, bool up);
    // The pointer onto a widget's middle (where the focus follows the
    // pointer, that window gets the keys).
    void MoveOnto(QWidget *w);
    void MoveTo(QPoint global);

    // A widget's point on the screen, from the window system's place of
    // its window.
    QPoint Global(QWidget *w, QPoint local);
    QPoint Middle(QWidget *w);

    // What a user sees of the focus: the active window and the widget with
    // the keyboard focus (main thread only).
    static QWidget *ActiveWindow();
    static QWidget *FocusWidget();
    // Whether `w`'s window is the active one, `w` has the keyboard focus
    // and a key pressed now reaches the window through the server (see
    // WaitForKeys).
    bool WaitForFocus(QWidget *w, int ms = DeadlineMs());
    // Waits until `w`'s window is the active one and a key pressed now
    // reaches it through the server (XSession::KeysGoTo): Qt can count a
    // window active as soon as it has asked for the keys, before the window
    // manager has handed them over.
    bool WaitForKeys(QWidget *w, int ms = DeadlineMs());
    // Waits until a key pressed now reaches X window `window` (another
    // program's among them) through the server.
    bool WaitForKeysTo(unsigned long window, int ms = DeadlineMs());
    // Waits until a modal window of the given type is up and active, and a
    // key pressed now reaches it through the server (a window manager hands
    // a new window the keys a moment after Qt counts it active); null when
    // none came, and ModalReport() then says what there was.
    template <class T>
    T *WaitForModal(int ms = DeadlineMs())
    {
        T *found = nullptr;
        const auto up = [&] {
            found = dynamic_cast<T *>(ModalWidget());
            return found && found->isVisible() && found->isActiveWindow();
        };
        const bool came = WaitFor(up, ms) && WaitForKeys(found, ms);
        if (!came)
            modalReport_ = Gui([] { return DescribeWindows(); }) + ", X focus " + XFocusName();
        return came ? found : nullptr;
    }
    static QWidget *ModalWidget();
    // The modal window, the active window, the focus and the X focus as the
    // last WaitForModal that failed found them.
    const std::string &ModalReport() const { return modalReport_; }
    static std::string DescribeWindows();
    // The program's window that holds the X keyboard focus, by name.
    std::string XFocusName();

    xtest::XSession &X() { return *session_; }

private:
    void InvokeBlocking(const std::function<void()> &f);
    bool WaitForReleases(std::atomic<int> &counter, int before);
    // Waits until the key sent after `pressesBefore` presses has reached
    // the program (see ReleaseCounter in journey.cpp).
    bool WaitForKey(int pressesBefore);

    xtest::XSession *session_;
    std::string modalReport_;
    class ReleaseCounter *counter_ = nullptr;
};

// Names a widget for failure messages: its object name, or its class.
std::string NameOf(const QWidget *w);

} // namespace journey

// Skips (or, where the X parts are required, fails) a journey test without
// its X session.
#define JOURNEY_NEED_SESSION()                                                                                         \
    XTEST_NEED(journey::Session() != nullptr, "no X session for the journeys: " + journey::SessionError())

// Skips a test that plays a window manager's move of the focus to
// PointerRoot under Openbox, which never leaves the focus there and takes it
// back from the root at once (for a moment to a window of its own, where
// the keys are lost): the move is none that a user meets under it.
#define JOURNEY_SKIP_UNDER_OPENBOX()                                                                                   \
    do {                                                                                                               \
        if (journey::Session()->WindowManager() == xtest::Manager::Openbox)                                           \
            GTEST_SKIP() << "Openbox never leaves the focus with the window under the pointer";                      \
    } while (false)
