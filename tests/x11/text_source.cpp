/*
 * Plays another X program that hands out text through selections and XDND drags, and that records
 * the keys typed into its window. One thread runs Loop and does the X work between construction
 * and destruction; the other methods queue their work to it through OnThread. Drag state belongs
 * to that thread, while tasks_, stop_, keys_, drop_ and taken_ are shared under mutex_. A drag
 * starts either from a real button press after ArmDrag or from StartDrop, and Handle carries it on
 * as the target's replies arrive. WaitUntilTaken and WaitForDrop sleep on changed_ until those
 * replies change the shared state.
 */
#include "text_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <vector>

namespace xtest {

namespace {

// False creates an atom that does not exist yet, so the callers need no check for None.
Atom AtomNamed(Display *d, const char *name) { return XInternAtom(d, name, False); }

// The forms of text it hands over, those that toolkits ask for.
const char *const kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT"};
// Sent in the top byte of XdndEnter's first value: 5 << 24 is 0x05000000. Bit 0 stays clear, which
// tells the target that the three types in the message are the whole list.
constexpr long kXdndVersion = 5;

} // namespace

TextSource::TextSource(const std::string &display)
{
    display_ = XOpenDisplay(display.c_str());
    // Without a display no thread starts, and OnThread returns without running its function;
    // callers then keep the results they began with.
    if (!display_)
        return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSync(display_, False);
    thread_ = std::thread([this] { Loop(); });
}

TextSource::~TextSource()
{
    if (!display_)
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Loop uses the connection until it returns, so the join comes before the window and display
    // go. It sees stop_ at the start of its next round.
    thread_.join();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

// Runs f on the X thread and returns when it is done, which is why callers may capture their
// locals by reference. Calling it from that thread would hang: it would wait for a task that only
// it can run.
void TextSource::OnThread(const std::function<void()> &f)
{
    if (!display_)
        return;
    std::promise<void> done;
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back([&] {
            f();
            done.set_value();
        });
    }
    done.get_future().wait();
}

void TextSource::Loop()
{
    const int fd = ConnectionNumber(display_);
    while (true) {
        std::deque<std::function<void()>> tasks;
        {
            const std::lock_guard lock(mutex_);
            if (stop_)
                return;
            // Taken out under the lock but run without it, so tasks may lock mutex_ themselves and
            // other threads can queue more meanwhile.
            tasks.swap(tasks_);
        }
        for (const auto &task : tasks)
            task();
        // The queue must be empty before poll: events Xlib has already read no longer make the
        // socket readable. XPending also flushes requests that are still buffered.
        while (XPending(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
            Handle(e);
        }
        // Whichever comes first: a request from the server or the next look
        // at the tasks.
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
}

// Stores the text before claiming the selection, so that a request finds it at once. Asking the
// server for the owner afterwards shows whether the claim held. Any name but "PRIMARY" stores into
// clipboard_.
bool TextSource::Offer(const std::string &selection, const std::string &text)
{
    bool owner = false;
    OnThread([&] {
        const Atom name = AtomNamed(display_, selection.c_str());
        (selection == "PRIMARY" ? primary_ : clipboard_) = text;
        XSetSelectionOwner(display_, name, window_, CurrentTime);
        owner = XGetSelectionOwner(display_, name) == window_;
    });
    return owner;
}

// Writes the asked-for data into a property on the requestor's window and then sends
// SelectionNotify. The order matters, as the requestor reads the property when the notice comes.
// An unknown selection or target still gets a reply, since a requestor would otherwise wait for
// one.
void TextSource::Answer(XEvent &e)
{
    const XSelectionRequestEvent &r = e.xselectionrequest;
    Display *d = display_;
    const std::string *text = nullptr;
    if (r.selection == XA_PRIMARY)
        text = &primary_;
    else if (r.selection == AtomNamed(d, "CLIPBOARD"))
        text = &clipboard_;
    else if (r.selection == AtomNamed(d, "XdndSelection"))
        text = &dragged_;
    // An old requestor names no property: the target's name is used.
    const Atom property = r.property == None ? r.target : r.property;
    XEvent event{};
    XSelectionEvent &reply = event.xselection;
    reply.type = SelectionNotify;
    reply.display = d;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    // None means refusal; it is replaced only where a property has been written.
    reply.property = None;
    if (text && r.target == AtomNamed(d, "TARGETS")) {
        std::vector<Atom> targets{AtomNamed(d, "TARGETS")};
        for (const char *t : kTextTargets)
            targets.push_back(AtomNamed(d, t));
        // Format 32 data is passed to Xlib as an array of longs, also where a long has 64 bits.
        // Atom is an unsigned long, so the vector fits as it is.
        XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(targets.data()), static_cast<int>(targets.size()));
        reply.property = property;
    } else if (text) {
        for (const char *t : kTextTargets)
            if (r.target == AtomNamed(d, t)) {
                // The same bytes go out for each of the text targets, with the property's type set
                // to the target asked for.
                XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(text->data()), static_cast<int>(text->size()));
                reply.property = property;
            }
    }
    XSendEvent(d, r.requestor, False, NoEventMask, &event);
    XFlush(d);
}

// Sends an XDND message to target_, which must be set before. The first value names window_ as the
// source, so the target knows where to send its replies.
void TextSource::SendToTarget(const char *type, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = display_;
    e.xclient.window = target_;
    e.xclient.message_type = AtomNamed(display_, type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(window_);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display_, target_, False, NoEventMask, &e);
    XFlush(display_);
}

void TextSource::Handle(XEvent &e)
{
    if (e.type == SelectionRequest) {
        Answer(e);
        return;
    }
    if (shown_ && e.xany.window == shown_) {
        if (e.type == KeyPress) {
            char text[8] = {};
            KeySym sym = 0;
            // Return comes out as '\r', and keys such as Shift give no bytes at all.
            const int n = XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
            const std::lock_guard lock(mutex_);
            keys_.append(text, static_cast<std::size_t>(std::max(n, 0)));
        } else if (e.type == ButtonPress && e.xbutton.button == Button1) {
            // As a program clicked asks for the keys.
            XSetInputFocus(display_, shown_, RevertToPointerRoot, e.xbutton.time);
            // Without armed text a press only takes the focus, and the motion and release after it
            // are ignored because dragging_ is false.
            if (!armed_.empty())
                DragStarted(e);
        } else if (e.type == MotionNotify && dragging_) {
            DragMoved(e.xmotion.x_root, e.xmotion.y_root, e.xmotion.time);
        } else if (e.type == ButtonRelease && e.xbutton.button == Button1 && dragging_) {
            DragMoved(e.xbutton.x_root, e.xbutton.y_root, e.xbutton.time);
            DragReleased(e.xbutton.time);
        }
        return;
    }
    // XDND replies carry the target's window in the first value. A late answer from a window the
    // drag has left is dropped here.
    if (e.type != ClientMessage || target_ == 0 || static_cast<unsigned long>(e.xclient.data.l[0]) != target_)
        return;
    const auto ended = [this](Drop how) {
        const std::lock_guard lock(mutex_);
        drop_ = how;
        changed_.notify_all();
    };
    // In a pointer drag a status only updates taken_, unless the button is already up: then this
    // answer decides between drop and leave.
    if (e.xclient.message_type == AtomNamed(display_, "XdndStatus") && byPointer_) {
        const bool takes = e.xclient.data.l[1] & 1;
        statusDue_ = false;
        {
            const std::lock_guard lock(mutex_);
            taken_ = takes;
            changed_.notify_all();
        }
        if (released_) {
            released_ = false;
            if (takes) {
                SendToTarget("XdndDrop", 0, static_cast<long>(releaseTime_), 0, 0);
                dropSent_ = true;
            } else {
                SendToTarget("XdndLeave", 0, 0, 0, 0);
                ended(Drop::Refused);
            }
        }
    } else if (e.xclient.message_type == AtomNamed(display_, "XdndStatus") && !dropSent_) {
        // One position was sent: the window's answer to it decides.
        if (e.xclient.data.l[1] & 1) {
            SendToTarget("XdndDrop", 0, CurrentTime, 0, 0);
            // Keeps a further status from sending a second XdndDrop. drop_ stays Going until
            // XdndFinished tells how it ended.
            dropSent_ = true;
        } else {
            SendToTarget("XdndLeave", 0, 0, 0, 0);
            ended(Drop::Refused);
        }
    } else if (e.xclient.message_type == AtomNamed(display_, "XdndFinished")) {
        ended(e.xclient.data.l[1] & 1 ? Drop::Taken : Drop::Refused);
    }
}

unsigned long TextSource::Show(int x, int y, int width, int height)
{
    unsigned long shown = 0;
    OnThread([&] {
        Display *d = display_;
        const int screen = DefaultScreen(d);
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), 0, BlackPixel(d, screen),
                                             WhitePixel(d, screen));
        XStoreName(d, w, "Another program");
        // Placed where asked, and taking keyboard input.
        XSizeHints size{};
        size.flags = USPosition | USSize;
        size.x = x;
        size.y = y;
        size.width = width;
        size.height = height;
        XSetWMNormalHints(d, w, &size);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(d, w, &hints);
        XSelectInput(d, w, KeyPressMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask);
        XMapRaised(d, w);
        XSync(d, False);
        // Events for the new window cannot be missed for want of shown_: this thread handles them
        // only after the task has returned.
        shown_ = w;
        shown = w;
    });
    return shown;
}

std::string TextSource::KeysTyped()
{
    // What the server has sent so far comes into the queue, and the thread
    // reads the queue before it runs the next task.
    OnThread([this] { XSync(display_, False); });
    // The first task's batch was already taken out of tasks_, so this empty one falls into the
    // next round, after Handle has seen the synced events.
    OnThread([] {});
    const std::lock_guard lock(mutex_);
    return keys_;
}

// The text waits for the next Button1 press on the shown window, which uses it up: one call gives
// one drag. Show must have been called for such a press to arrive.
void TextSource::ArmDrag(const std::string &text)
{
    OnThread([&] { armed_ = text; });
}

void TextSource::DragStarted(const XEvent &press)
{
    Display *d = display_;
    dragged_ = armed_;
    armed_.clear();
    byPointer_ = true;
    dragging_ = true;
    released_ = false;
    statusDue_ = false;
    dropSent_ = false;
    // With no target yet, the first motion over a window that takes drops counts as a change and
    // sends XdndEnter.
    target_ = 0;
    {
        const std::lock_guard lock(mutex_);
        drop_ = Drop::Going;
        taken_ = false;
    }
    XSetSelectionOwner(d, AtomNamed(d, "XdndSelection"), window_, press.xbutton.time);
    // The press's own grab of the pointer, made the drag's, and the keyboard
    // for the Esc that would cancel it.
    XGrabPointer(d, shown_, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None, None,
                 press.xbutton.time);
    XGrabKeyboard(d, shown_, False, GrabModeAsync, GrabModeAsync, press.xbutton.time);
    XFlush(d);
}

// Goes down from the root through the windows under the point and returns the first that has
// XdndAware. The search has to go below the top level, because a window manager's frame may hold
// the program's window. It gives 0 over shown_ itself, or if nothing is found within 16 levels.
unsigned long TextSource::DropTargetAt(int x, int y)
{
    Display *d = display_;
    const Window root = DefaultRootWindow(d);
    const Atom aware = AtomNamed(d, "XdndAware");
    int wx = 0, wy = 0;
    Window child = 0;
    XTranslateCoordinates(d, root, root, x, y, &wx, &wy, &child);
    for (int depth = 0; child && child != shown_ && depth < 16; ++depth) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        // Only the presence of the property counts; its value is freed unread.
        if (XGetWindowProperty(d, child, aware, 0, 1, False, AnyPropertyType, &type, &format, &items, &after,
                               &data) == Success && data) {
            XFree(data);
            if (type != None)
                return child;
        }
        const Window w = child;
        child = 0;
        XTranslateCoordinates(d, root, w, x, y, &wx, &wy, &child);
    }
    return 0;
}

void TextSource::DragMoved(int x, int y, unsigned long time)
{
    const unsigned long target = DropTargetAt(x, y);
    // The old target gets its leave while target_ still names it, since SendToTarget sends there.
    // Its acceptance is cleared, as it says nothing about the new one.
    if (target != target_) {
        if (target_)
            SendToTarget("XdndLeave", 0, 0, 0, 0);
        target_ = target;
        statusDue_ = false;
        {
            const std::lock_guard lock(mutex_);
            taken_ = false;
        }
        if (target_)
            SendToTarget("XdndEnter", kXdndVersion << 24, static_cast<long>(AtomNamed(display_, kTextTargets[0])),
                         static_cast<long>(AtomNamed(display_, kTextTargets[1])),
                         static_cast<long>(AtomNamed(display_, kTextTargets[2])));
    }
    if (!target_)
        return;
    // Root coordinates share one value: x 300 and y 200 give 300 * 65536 + 200 = 19661000.
    SendToTarget("XdndPosition", 0, (static_cast<long>(x) << 16) | (y & 0xffff), static_cast<long>(time),
                 static_cast<long>(AtomNamed(display_, "XdndActionCopy")));
    statusDue_ = true;
}

// Ends the pointer's part of the drag. With an answer still due, the decision is left to Handle,
// which uses releaseTime_ for the drop. Otherwise the last answer counts: drop if the target takes
// it, else leave and report Refused.
void TextSource::DragReleased(unsigned long time)
{
    Display *d = display_;
    dragging_ = false;
    releaseTime_ = time;
    bool takes = false;
    {
        const std::lock_guard lock(mutex_);
        takes = taken_;
    }
    if (target_ && statusDue_) {
        // Dropped once the window has answered for the last place.
        released_ = true;
    } else if (target_ && takes) {
        SendToTarget("XdndDrop", 0, static_cast<long>(time), 0, 0);
        dropSent_ = true;
    } else {
        if (target_)
            SendToTarget("XdndLeave", 0, 0, 0, 0);
        const std::lock_guard lock(mutex_);
        drop_ = Drop::Refused;
        changed_.notify_all();
    }
    XUngrabKeyboard(d, time);
    XUngrabPointer(d, time);
    XFlush(d);
}

// True once the window now under the drag has accepted; false if the time runs out first.
bool TextSource::WaitUntilTaken(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return taken_; });
}

void TextSource::StartDrop(unsigned long target, int x, int y, const std::string &text)
{
    {
        const std::lock_guard lock(mutex_);
        // Set before the task is queued, so that a quick answer is not overwritten. Without a
        // display there will be no answer, and WaitForDrop returns Refused at once.
        drop_ = display_ ? Drop::Going : Drop::Refused;
    }
    OnThread([&] {
        dragged_ = text;
        target_ = target;
        // Selects the branch in Handle that drops or leaves on the first status, as no button
        // release will come. The call returns once enter and position are sent.
        byPointer_ = false;
        dropSent_ = false;
        XSetSelectionOwner(display_, AtomNamed(display_, "XdndSelection"), window_, CurrentTime);
        SendToTarget("XdndEnter", kXdndVersion << 24, static_cast<long>(AtomNamed(display_, kTextTargets[0])),
                     static_cast<long>(AtomNamed(display_, kTextTargets[1])),
                     static_cast<long>(AtomNamed(display_, kTextTargets[2])));
        SendToTarget("XdndPosition", 0, (static_cast<long>(x) << 16) | (y & 0xffff), CurrentTime,
                     static_cast<long>(AtomNamed(display_, "XdndActionCopy")));
    });
}

TextSource::Drop TextSource::WaitForDrop(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return drop_ != Drop::Going; });
    // Still Going if the time ran out, for example when the target never answered.
    return drop_;
}

} // namespace xtest
