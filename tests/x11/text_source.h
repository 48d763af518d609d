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

private:
    // Runs `f` on the thread that owns the connection and waits for it.
    void OnThread(const std::function<void()> &f);
    void Loop();
    void Handle(::_XEvent &e);
    void Answer(::_XEvent &request);
    void SendToTarget(const char *type, long l1, long l2, long l3, long l4);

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
    Drop drop_ = Drop::Taken;   // guarded by mutex_
    std::thread thread_;
};

} // namespace xtest
