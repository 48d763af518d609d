// A real X display for tests: an Xvfb server of its own (it picks a free
// display number itself, so tests can run side by side) with a window
// manager on it (twm unless the options name another, or none), which frames
// and reparents windows as a desktop does; and the few client calls the tests
// need to find, measure and close the program's window the way a user does.
//
//   xtest::XSession x;               // 1280 x 1024 x 24 at 96 dpi, with twm
//   if (!x.Ready()) FAIL() << x.Error();
//   ... start the program with DISPLAY=x.Name() ...
//   const unsigned long w = x.WaitForWindow(pid, 10000);
//   x.Frame(w);                      // outer bounds, frame and caption included
//   x.Close(w);                      // WM_DELETE_WINDOW, as the frame's close does
//
// The servers stop when the session object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace xtest {

// The full path of a program on PATH, or empty when there is none.
std::string FindProgram(const std::string &name);

// Whether this run must have its X server, window manager and X tools
// (VENMORA_REQUIRE_X11 set, as the project's test command does, which
// installs them): a missing one then fails the test instead of skipping it.
bool XRequired();

// Skips the test when `condition` does not hold, or fails it when the X
// parts are required.
#define XTEST_NEED(condition, why)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            if (xtest::XRequired())                                                                                    \
                FAIL() << (why);                                                                                       \
            GTEST_SKIP() << (why);                                                                                     \
        }                                                                                                              \
    } while (false)

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect &) const = default;
};

// The window managers a session can run, each handing the keyboard focus
// around in its own way.
enum class Manager {
    // None, a bare server: the focus stays where programs put it; at first
    // the server gives the keys to the window under the pointer
    // (PointerRoot).
    Bare,
    // twm giving each window the focus as the pointer enters it.
    Twm,
    // twm with NoTitleFocus: the focus stays at PointerRoot, so the keys go
    // to the window under the pointer without any window being given them.
    TwmPointerRoot,
    // Openbox with its own defaults: click to focus, a new window focused.
    Openbox,
};
// "none", "twm", "twm-notitlefocus", "openbox"; a name it does not know
// gives twm.
std::string ManagerName(Manager manager);
Manager ManagerNamed(const std::string &name);

struct SessionOptions {
    std::string screen = "1280x1024x24";
    int dpi = 96;
    // Xft.dpi in the server's resources, as a desktop set to a larger scale
    // gives it (Qt then scales its windows by it / 96); 0: none.
    int xftDpi = 0;
    Manager manager = Manager::Twm;
    // A display that runs already (a test program started on a session's
    // display gives its input there): nothing is started or stopped.
    std::string existingDisplay;
};

class XSession {
public:
    XSession() : XSession(SessionOptions{}) {}
    explicit XSession(const SessionOptions &options);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // False when the server or the window manager did not come up; Error()
    // then says why.
    bool Ready() const { return error_.empty(); }
    const std::string &Error() const { return error_; }
    // The value for DISPLAY, such as ":3".
    const std::string &Name() const { return name_; }
    Manager WindowManager() const { return manager_; }

    // The top-level window of process `pid` (the client window a window
    // manager frames) once it is mapped and has been framed, other than
    // `besides` (a dialog beside the main window); 0 when none came up
    // within the time.
    unsigned long WaitForWindow(pid_t pid, int timeoutMs, unsigned long besides = 0);
    // The same for a window of any process but `pid` (the new instance a
    // program starts of itself).
    unsigned long WaitForWindowOfAnotherProcess(pid_t pid, int timeoutMs);
    // The process that owns a window (_NET_WM_PID), or 0.
    pid_t WindowPid(unsigned long window);
    // A pop-up of process `pid` (an open drop-down list, a menu: a window
    // the window manager leaves alone) once it is mapped; 0 when none came
    // up within the time.
    unsigned long WaitForPopup(pid_t pid, int timeoutMs);
    // Waits until `window` is no longer shown; false when it still is.
    bool WaitUntilGone(unsigned long window, int timeoutMs);
    // Whether `window` is shown now.
    bool Shown(unsigned long window);
    // The same as WaitForWindow for the one whose title (WM_NAME) is
    // `title`.
    unsigned long WaitForWindowTitled(pid_t pid, int timeoutMs, const std::string &title);
    // Whether the keyboard focus is in `window`: on it or on a window inside
    // it.
    bool HasFocus(unsigned long window);
    // Whether the window manager has taken `window` under its care: framed
    // (reparented) and marked with its state. Until then a click can reach
    // the window while it is being moved into its frame, and be lost.
    // Without a window manager: whether it is shown.
    bool Managed(unsigned long window);
    // The window that holds the keyboard focus (1: the window under the
    // pointer, PointerRoot; 0: none).
    unsigned long FocusWindow();
    // Whether a key pressed now reaches `window`: the focus is in it, or the
    // focus follows the pointer (PointerRoot) and the pointer rests on it,
    // with no other window above it (such as the frame of a window that has
    // just closed, which the window manager has not taken away yet). Under
    // Openbox only the first: it has the keys follow the pointer only for a
    // moment, while it hands them from a window that has closed to the next.
    bool KeysGoTo(unsigned long window);
    // The window's outer bounds on the screen, the frame the window manager
    // gave it included, and the bounds of the window itself.
    Rect Frame(unsigned long window);
    // Whether `window` is stacked above `other`, frames and all.
    bool StackedAbove(unsigned long window, unsigned long other);
    Rect Client(unsigned long window);
    // Waits until the window's outer bounds have not changed for `quietMs`
    // and the program that owns it has acted on all it was sent before.
    Rect WaitForSteadyFrame(unsigned long window, int quietMs, int timeoutMs);
    // Asks the window to close (WM_DELETE_WINDOW), as the frame's close
    // button does.
    bool Close(unsigned long window);
    // Asks for the window to be `width` x `height` as another client does
    // (xdotool's windowsize): a request the window manager hands on as it
    // sees fit.
    void Resize(unsigned long window, int width, int height);
    // The least size the window asks a window manager to keep (its size
    // hints), 0 x 0 when it gives none.
    Rect LeastSize(unsigned long window);

    // Input through the server's XTest extension, as a user's keyboard and
    // mouse give it: the window manager and the toolkit see real device
    // events, focus hand-over included. Where the focus follows the pointer
    // (twm, with or without NoTitleFocus, or no window manager), a test moves
    // the pointer onto the window it types into. Each call waits until the
    // server has taken the events.
    bool HasInput();
    void MovePointer(int x, int y);
    // Press and release of `button` (1 left, 3 right) at a screen position.
    void Click(int x, int y, int button = 1);
    // The same with the move, the press and the release sent together, as a
    // quick hand gives them: the toolkit can see the press before it has
    // taken in the pointer's arrival (and the focus the window manager gives
    // for it).
    void ClickInOneGo(int x, int y, int button = 1);
    // A press, or a release, of `button` where the pointer is: a drag is a
    // press, moves (MovePointer) and a release.
    void Press(int button);
    void Release(int button);
    // One key with modifiers, by X keysym names joined with "+":
    // "Return", "Tab", "Shift+Tab", "Down", "Control+a", "Alt+d".
    bool Key(const std::string &combo);
    // Types printable ASCII text key by key, with Shift where the server's
    // keyboard map needs it.
    bool Type(const std::string &text);
    // The server's keyboard layout, as a user picks one (setxkbmap): with
    // "de" the right Alt key is AltGr (ISO_Level3_Shift) and types the third
    // character of a key, "@" on Q. False when it could not be set. A test
    // that sets another layout sets "us" again, the server's own.
    bool SetKeyboardLayout(const std::string &layout);
    // The keyboard focus to whatever window is under the pointer, taken
    // from the window that held it: what a window manager that gives the
    // focus to the window under the pointer does when the pointer enters a
    // window it does not manage (twm does). Keys then still reach the
    // window under the pointer, which is told that it lost the focus.
    void FocusPointerRoot();
    // A window of another program standing in the screen at `where`, above
    // the windows shown so far (a client of the session's own, no window of
    // the program's): it takes the keys the way any program does, from the
    // window manager or from the server while the pointer rests on it, and
    // asks for them itself when clicked (ClickOther). Once the window
    // manager has framed it (without one: once shown); 0 when it did not
    // come within the time.
    unsigned long OpenOtherWindow(const Rect &where, int timeoutMs);
    // A click into the other window, which then asks for the keys.
    void ClickOther(unsigned long other);
    // The other window asks for the keys by itself, as a program does that
    // takes them without a click; the pointer stays where it is.
    void GiveKeysToOther(unsigned long other);
    // The text of the keys the other window has been given so far.
    std::string KeysOfOther(unsigned long other);
    // The text on the clipboard (the CLIPBOARD selection as UTF-8), asked
    // of its owner as a pasting program does; empty when there is none or
    // the owner did not answer in time.
    std::string ClipboardText(int timeoutMs);

private:
    _XDisplay *Connection();
    unsigned long WaitForWindowWhere(bool (*owned)(unsigned long owner, pid_t pid), pid_t pid, int timeoutMs,
                                     unsigned long besides, const std::string &title = {});
    bool StartWindowManager(Manager manager);
    bool WaitForWindowManager(int timeoutMs);
    bool WaitUntilManaging(int timeoutMs);
    void RestPointer();
    // Takes the key presses the other windows got out of the connection's
    // queue, before anything drops what is there.
    void CollectOtherKeys();
    // Whether the program that owns `window` answers a ping before
    // `deadline`: its event loop has come to it.
    bool AnswersPing(unsigned long window, std::chrono::steady_clock::time_point deadline);

    long pings_ = 0;
    std::vector<std::pair<unsigned long, std::string>> otherKeys_;
    Manager manager_ = Manager::Twm;
    std::string name_;
    std::string error_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string windowManagerConfig_;
    _XDisplay *display_ = nullptr;
};

} // namespace xtest
