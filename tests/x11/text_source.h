// Another program on a test's X display that hands a text over the ways a
// user moves text between programs: selected in it (the PRIMARY selection,
// which a middle click pastes), copied in it (CLIPBOARD, which Ctrl+V and a
// menu's Paste take), or dragged out of it and dropped onto a window (the
// XDND protocol). It is an X client of its own, with a connection and a
// thread that answers the program's requests while the test goes on.
//
//   xtest::TextSource other(session.Name());
//   other.Offer("CLIPBOARD", "-150");      // as copying in the other program
//   ... Ctrl+V in the program's edit ...
//   other.StartDrop(window, x, y, "-150");  // dragged and dropped at x, y
//   other.WaitForDrop(30000);
//
// Or dragged with the pointer out of a window it shows, as a user drags:
//
//   const unsigned long w = other.Show(x, y, width, height);
//   other.ArmDrag("-150");
//   ... XTest: the first button pressed on w, the pointer moved onto the
//   program's window, other.WaitUntilTaken(30000), the button released ...
//   other.WaitForDrop(30000);
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct _XDisplay;
union _XEvent;

namespace xtest {

class TextSource {
public:
    explicit TextSource(const std::string &display);
    ~TextSource();
    TextSource(const TextSource &) = delete;
    TextSource &operator=(const TextSource &) = delete;

    // False when it could not connect to the display.
    bool Ready() const { return display_ != nullptr; }

    // Takes the selection ("PRIMARY" or "CLIPBOARD") with `text`, as
    // selecting or copying the text in the other program does; true once
    // the server has made it the owner.
    bool Offer(const std::string &selection, const std::string &text);

    // Drags `text` onto the top-level window `target` and drops it at the
    // screen point (x, y) once the window has said that it takes it. It
    // returns at once; the drop goes on on the other program's thread.
    void StartDrop(unsigned long target, int x, int y, const std::string &text);
    enum class Drop { Going, Taken, Refused };
    // How the drop ended (Going: it has not, within the time): Taken once
    // the window has fetched the text and said that it is done with it.
    Drop WaitForDrop(int timeoutMs);

    // Shows a window of the other program at (x, y) on the screen, above the
    // windows shown so far, that takes the keys as any program does (from
    // the window manager, from the server while the pointer rests on it, or
    // when clicked, as it then asks for them); its id, 0 when it could not.
    unsigned long Show(int x, int y, int width, int height);
    // The text of the keys the shown window has got so far.
    std::string KeysTyped();
    // The next press of the first button on the shown window starts a drag
    // of `text` as a toolkit does: the other program takes the pointer and
    // the keyboard (grabs them) until the button is released, tells each
    // window that takes drops that the pointer moves over where the drag
    // is, and at the release drops the text on the window under the
    // pointer if it takes it (else it leaves it), and lets the pointer and
    // the keyboard go. The pointer and the button come from the test.
    void ArmDrag(const std::string &text);
    // Waits until the window under the dragging pointer has said that it
    // takes the text there; false when it did not within the time.
    bool WaitUntilTaken(int timeoutMs);

private:
    // Runs `f` on the thread that owns the connection and waits for it.
    void OnThread(const std::function<void()> &f);
    void Loop();
    void Handle(::_XEvent &e);
    void Answer(::_XEvent &request);
    void SendToTarget(const char *type, long l1, long l2, long l3, long l4);
    // The pointer's drag, on the thread.
    void DragStarted(const ::_XEvent &press);
    void DragMoved(int x, int y, unsigned long time);
    void DragReleased(unsigned long time);
    unsigned long DropTargetAt(int x, int y);

    _XDisplay *display_ = nullptr;
    unsigned long window_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;
    // Owned on the thread only.
    std::string primary_, clipboard_, dragged_;
    bool ownsPrimary_ = false, ownsClipboard_ = false;
    unsigned long target_ = 0;
    bool dropSent_ = false;
    unsigned long shown_ = 0;
    std::string armed_;
    bool dragging_ = false;      // the button is held and the pointer grabbed
    bool released_ = false;      // released before the target answered
    bool byPointer_ = false;     // the drag is the pointer's, not StartDrop's
    bool statusDue_ = false;     // a place sent, the target's answer not in
    unsigned long releaseTime_ = 0;
    Drop drop_ = Drop::Taken;   // guarded by mutex_
    bool taken_ = false;        // guarded by mutex_: the target takes the text there
    std::string keys_;          // guarded by mutex_
    std::thread thread_;
};

} // namespace xtest
