/*
 * Brings up an X display for a test and then acts on it as a user and an observer would. The
 * constructor starts Xvfb, connects, starts the chosen window manager and waits until it frames
 * windows, or joins an existing display; a step that fails leaves its reason in error_. After that
 * the methods share one Xlib connection, display_, opened by Connection(). Some poll the server's
 * window tree until a deadline, others send XTest input, and the rest send client messages or set
 * the focus. Key presses on the session's own windows wait in that connection's event queue until
 * CollectOtherKeys moves them to otherKeys_, so code that empties the queue has to collect them
 * first.
 */
#include "x_session.h"

#include "platform/child_signals.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <cstdlib>
#include <thread>
#include <vector>

namespace xtest {

// These names are also what ManagerNamed compares with and what the error texts show, so a new
// manager needs its case here and its place in the list there.
std::string ManagerName(Manager manager)
{
    switch (manager) {
    case Manager::Bare: return "none";
    case Manager::Twm: return "twm";
    case Manager::TwmPointerRoot: return "twm-notitlefocus";
    case Manager::Openbox: return "openbox";
    }
    return "twm";
}

// Turns a name back into its manager by asking ManagerName for each, so the two cannot disagree on
// spelling. An unknown or empty name gives Twm.
Manager ManagerNamed(const std::string &name)
{
    for (Manager m : {Manager::Bare, Manager::Twm, Manager::TwmPointerRoot, Manager::Openbox})
        if (ManagerName(m) == name)
            return m;
    return Manager::Twm;
}

// Unset, empty and "0" mean no; any other value, "false" included, means yes.
bool XRequired()
{
    const char *v = std::getenv("VENMORA_REQUIRE_X11");
    return v && *v && std::string(v) != "0";
}

namespace {

using Clock = std::chrono::steady_clock;

// Starts `argv` with DISPLAY set to `display` (unless empty), its output
// dropped and `keepFd` left open; the child ends with the test process.
pid_t Spawn(const std::vector<std::string> &argv, const std::string &display, int keepFd = -1)
{
    // Everything the child needs is made before the fork.
    std::vector<std::string> envText;
    // The comparison takes in the "=", so a variable whose name merely begins with DISPLAY is
    // kept. An inherited DISPLAY is dropped even when no new one is set.
    for (char **e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 8) != "DISPLAY=")
            envText.emplace_back(*e);
    if (!display.empty())
        envText.push_back("DISPLAY=" + display);
    // These pointers lead into the strings of envText, so they are taken once it is complete: a
    // later push_back could move the strings and leave them dangling.
    std::vector<char *> env;
    for (std::string &e : envText)
        env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    // The parent gets the child's id, or -1 when the fork failed. Stop takes -1 as nothing to
    // stop.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The setting outlasts the execve below. The kernel sends the signal when the thread that
    // forked ends, so a session made on a short-lived thread would lose its server with that
    // thread.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Stopped by SIGTERM, whatever the test was started with.
    venmora::test::DefaultSignalActions();
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // Keeps the test's own descriptors, its X connection among them, out of the child. `keepFd`
    // stays open under its own number, because Xvfb is told that number on its command line. The
    // extra /dev/null descriptor is closed here too; its copies on 0 to 2 remain.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    // No search of PATH happens here, so argv[0] has to be a path such as FindProgram returns. The
    // call comes back only when it failed.
    execve(args[0], args.data(), env.data());
    // Ends the child without the exit handlers and buffered output it copied from the test
    // process, which would otherwise run or appear twice.
    _exit(127);
}

// Asks with SIGTERM, looks 200 times at 10 ms intervals, about 2 s, and then kills. Either way the
// child is reaped, and `pid` becomes -1 so that a second call does nothing.
void Stop(pid_t &pid)
{
    // To kill(), 0 means the caller's process group and -1 every process it may signal, so neither
    // may get past this line.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Xlib's default handler ends the process on a protocol error. The windows looked at here belong
// to programs that can close them between two requests, so the error is dropped and the failed
// call's return value tells of it.
int IgnoreErrors(Display *, XErrorEvent *) { return 0; }

// Reads a property that holds exactly one 32-bit item, such as a process id. `value` is left as it
// was when the result is false: the window is gone, the property is absent, or it has another
// format.
bool ReadCardinal(Display *d, Window w, Atom property, unsigned long &value)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return false;
    const bool ok = count == 1 && format == 32;
    // Xlib hands over 32-bit items as an array of long, 8 bytes each on a 64-bit machine, hence
    // the type of the cast.
    if (ok)
        value = *reinterpret_cast<unsigned long *>(data);
    XFree(data);
    return ok;
}

// The request succeeds for an absent property as well; what tells the two apart is the type, which
// is None when there is no such property.
bool HasProperty(Display *d, Window w, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
        Success)
        return false;
    if (data)
        XFree(data);
    return type != None;
}

// The server lists children from the lowest to the topmost. A window that has gone and one without
// children both give an empty list.
std::vector<Window> Children(Display *d, Window w)
{
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &kids, &n) && kids) {
        out.assign(kids, kids + n);
        XFree(kids);
    }
    return out;
}

// Gives 0 for a window that has gone and for the root itself, which ends the upward walks of the
// callers. `rootOut` is written only when the query succeeded.
Window Parent(Display *d, Window w, Window *rootOut = nullptr)
{
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n))
        return 0;
    if (kids)
        XFree(kids);
    if (rootOut)
        *rootOut = root;
    return parent;
}

std::string TitleOf(Display *d, Window w)
{
    char *name = nullptr;
    std::string title;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

} // namespace

// Returns the first executable match in the order of PATH, or an empty string, which callers take
// as not installed.
std::string FindProgram(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The bound includes size() so that an empty last entry counts: for "/bin:" the second round
    // starts at 5, finds an empty name and looks in the current directory, as an empty PATH entry
    // means.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

XSession::XSession(const SessionOptions &options) : manager_(options.manager)
{
    // A display that is already there is only connected to: no server or window manager is started
    // and the pointer stays where it is. manager_ still comes from the options, and Managed judges
    // windows by it.
    if (!options.existingDisplay.empty()) {
        name_ = options.existingDisplay;
        if (!Connection())
            error_ = "cannot connect to " + name_;
        return;
    }
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    // The server writes the display number it took to this pipe once it
    // accepts connections.
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe for -displayfd";
        return;
    }
    // -displayfd lets the server pick a free display number, so parallel tests do not compete for
    // one. -noreset keeps it from resetting when its last client leaves, which would drop
    // properties set on the root window.
    server_ = Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", options.screen, "-dpi",
                     std::to_string(options.dpi), "-nolisten", "tcp", "-noreset"},
                    "", fds[1]);
    // With the parent's copy closed, the server holds the only write end. If it dies early, or the
    // fork failed, read() returns 0 and the loop below ends at once instead of at its deadline.
    close(fds[1]);
    std::string number;
    // Deadlines here and for the window manager below are for what must
    // come, long enough for a machine busy with parallel builds.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // The number may arrive in pieces, so it is complete only with its newline. The 100 ms poll
    // lets the deadline be checked while nothing comes.
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not report its display";
        return;
    }
    // "99\n" becomes ":99", the form XOpenDisplay and DISPLAY take.
    name_ = ":" + number.substr(0, number.find('\n'));
    if (!Connection()) {
        error_ = "cannot connect to " + name_;
        return;
    }
    // Toolkits read Xft.dpi from this root window property, so it is set before the window manager
    // or the program under test starts. With 120 it reads "Xft.dpi:\t120\n". It replaces whatever
    // resources were there.
    if (options.xftDpi > 0) {
        const std::string resources = "Xft.dpi:\t" + std::to_string(options.xftDpi) + "\n";
        XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(resources.data()), static_cast<int>(resources.size()));
        XSync(display_, False);
    }
    if (options.manager == Manager::Bare) {
        RestPointer();
        return;
    }
    if (!StartWindowManager(options.manager))
        return;
    // The waits go from the weaker sign to the stronger: first that some client has claimed the
    // root's children, then that a window really gets framed. Each has 30 s of its own.
    if (!WaitForWindowManager(30000) || !WaitUntilManaging(30000)) {
        error_ = ManagerName(options.manager) + " did not take the screen";
        return;
    }
    RestPointer();
}

// Only starts the program; the constructor waits for it to take the screen. On false, error_ says
// why.
bool XSession::StartWindowManager(Manager manager)
{
    // Both twm variants run the same program and differ in one line of the configuration written
    // below.
    const bool twm = manager == Manager::Twm || manager == Manager::TwmPointerRoot;
    const std::string program = FindProgram(twm ? "twm" : "openbox");
    if (program.empty()) {
        error_ = ManagerName(manager) + " is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    if (manager == Manager::Openbox) {
        // Its own defaults, whatever the user running the tests has set.
        const char *config = "/etc/xdg/openbox/rc.xml";
        // --sm-disable keeps Openbox from connecting to a session manager, which could belong to
        // the desktop the tests are run from.
        std::vector<std::string> argv{program, "--sm-disable"};
        if (access(config, R_OK) == 0)
            argv.insert(argv.end(), {"--config-file", config});
        windowManager_ = Spawn(argv, name_);
        return true;
    }
    // twm's own configuration names fonts that a bare Xvfb lacks, and
    // without RandomPlacement it waits for a click to place a new window;
    // "fixed" is built into every X server. NoTitleFocus leaves the focus
    // with the server, which gives the keys to the window under the pointer
    // (PointerRoot), instead of twm handing it to each window entered.
    char config[] = "/tmp/venmora-twmrc-XXXXXX";
    // mkstemp creates the file and puts its final name into `config`, so parallel sessions get
    // files of their own.
    const int fd = mkstemp(config);
    if (fd < 0) {
        error_ = "no file for the twm configuration";
        return false;
    }
    std::string text = "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                       "IconFont \"fixed\"\nIconManagerFont \"fixed\"\nRandomPlacement\n";
    if (manager == Manager::TwmPointerRoot)
        text += "NoTitleFocus\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    // Stored before the result of the write is looked at, so that the destructor removes the file
    // after a failed write too.
    windowManagerConfig_ = config;
    if (!written) {
        error_ = "cannot write the twm configuration";
        return false;
    }
    windowManager_ = Spawn({program, "-f", windowManagerConfig_}, name_);
    return true;
}

// Xvfb starts with the pointer in the middle of the screen, where the
// program's windows open: under a window manager whose focus follows the
// pointer, a window mapped or unmapped under it would take the focus from
// the one the test works in. The pointer rests in the bottom right corner,
// outside every window the tests open.
void XSession::RestPointer()
{
    // With None as the source and the root as the destination, the coordinates are absolute. The
    // last pixel is one less than the size: 1279, 1023 on a 1280 x 1024 screen.
    Display *d = Connection();
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, DisplayWidth(d, DefaultScreen(d)) - 1,
                 DisplayHeight(d, DefaultScreen(d)) - 1);
    XSync(d, False);
}

// The connection is closed while the server still runs, since Xlib ends the process when it finds
// a connection broken. The window manager goes before the server it depends on, and its
// configuration is removed once it has ended.
XSession::~XSession()
{
    if (display_)
        XCloseDisplay(display_);
    Stop(windowManager_);
    Stop(server_);
    if (!windowManagerConfig_.empty())
        unlink(windowManagerConfig_.c_str());
}

// Opens the connection at the first call and hands out the same one afterwards; after a failure
// the next call tries again. It is null while there is no display name. The error handler is set
// for the whole process, so it serves other Xlib connections in the test as well.
_XDisplay *XSession::Connection()
{
    if (!display_ && !name_.empty()) {
        display_ = XOpenDisplay(name_.c_str());
        if (display_)
            XSetErrorHandler(IgnoreErrors);
    }
    return display_;
}

// A window manager selects the redirection of the root window's children;
// the root window reports the events that all its clients selected.
bool XSession::WaitForWindowManager(int timeoutMs)
{
    // The server grants this redirection to one client at a time, so the mask on the root shows
    // that a manager is in charge. The connection has to be open before this is called, as it is
    // in the constructor.
    Display *d = Connection();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, DefaultRootWindow(d), &a) && (a.all_event_masks & SubstructureRedirectMask))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A window manager can take the screen before it acts on the windows asked
// to be shown (Openbox, as it starts, lets such a request go by): a window
// of the session's own is shown, asked again until the manager has framed
// it, and closed.
bool XSession::WaitUntilManaging(int timeoutMs)
{
    Display *d = Connection();
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool managed = false;
    while (!managed && Clock::now() < deadline) {
        // Mapping a window that is already mapped has no effect, so repeating the request every
        // 500 ms does no harm once the manager has acted on it.
        XMapWindow(d, probe);
        XSync(d, False);
        const auto again = Clock::now() + std::chrono::milliseconds(500);
        // The assignment is intended: the result ends this inner wait and also decides whether the
        // outer loop asks again.
        while (!(managed = Managed(probe)) && Clock::now() < again)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return managed;
}

// Waits for a visible top-level window whose _NET_WM_PID is `pid`. `besides` names a window to
// pass over, such as a main window already known when a dialog is awaited; 0 passes over none.
// Gives 0 when the time runs out.
unsigned long XSession::WaitForWindow(pid_t pid, int timeoutMs, unsigned long besides)
{
    return WaitForWindowWhere([](unsigned long owner, pid_t p) { return owner == static_cast<unsigned long>(p); },
                              pid, timeoutMs, besides);
}

// A window that names no process does not count, as it cannot be said to be another's.
unsigned long XSession::WaitForWindowOfAnotherProcess(pid_t pid, int timeoutMs)
{
    return WaitForWindowWhere(
        [](unsigned long owner, pid_t p) { return owner != 0 && owner != static_cast<unsigned long>(p); }, pid,
        timeoutMs, 0);
}

// The id is what the window's own client has put in _NET_WM_PID; 0 means that it is not there or
// the window has gone.
pid_t XSession::WindowPid(unsigned long window)
{
    Display *d = Connection();
    unsigned long owner = 0;
    if (!d || !ReadCardinal(d, window, XInternAtom(d, "_NET_WM_PID", False), owner))
        return 0;
    return static_cast<pid_t>(owner);
}

// Menus and other popups are override-redirect windows: the manager leaves them unframed and
// without WM_STATE, so WaitForWindowWhere would pass over them under a manager. They stay direct
// children of the root, and one level is enough to search.
unsigned long XSession::WaitForPopup(pid_t pid, int timeoutMs)
{
    Display *d = Connection();
    if (!d)
        return 0;
    const Atom netPid = XInternAtom(d, "_NET_WM_PID", False);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        for (Window c : Children(d, DefaultRootWindow(d))) {
            unsigned long owner = 0;
            XWindowAttributes a;
            if (XGetWindowAttributes(d, c, &a) && a.override_redirect && a.map_state == IsViewable &&
                ReadCardinal(d, c, netPid, owner) && owner == static_cast<unsigned long>(pid))
                return c;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Viewable means that the window and all its ancestors are mapped, so a client inside a hidden
// frame is not shown.
bool XSession::Shown(unsigned long window)
{
    Display *d = Connection();
    XWindowAttributes a;
    return d && XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable;
}

// Destroyed and merely hidden both count as gone. False means that the time ran out or there is no
// connection.
bool XSession::WaitUntilGone(unsigned long window, int timeoutMs)
{
    Display *d = Connection();
    if (!d)
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, window, &a) || a.map_state != IsViewable)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The search behind the other WaitForWindow methods: every 20 ms it walks the tree level by level
// and returns the first window that passes all tests. `owned` is a plain function pointer, so
// callers pass lambdas without captures and `pid` travels as an argument. An empty `title` accepts
// any title.
unsigned long XSession::WaitForWindowWhere(bool (*owned)(unsigned long owner, pid_t pid), pid_t pid, int timeoutMs,
                                           unsigned long besides, const std::string &title)
{
    Display *d = Connection();
    if (!d)
        return 0;
    const Atom netPid = XInternAtom(d, "_NET_WM_PID", False);
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    // Under a manager a window also needs WM_STATE, which the manager puts on the client windows
    // it has taken over. Without that test a window could be returned before it is framed, or a
    // frame in place of its client.
    const bool framed = windowManager_ > 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        // Client windows are the root's children, or their children and
        // grandchildren once a window manager has framed them.
        std::vector<Window> level{DefaultRootWindow(d)};
        // Round 0 looks at the root's children, round 1 at theirs and round 2 at the
        // grandchildren.
        for (int depth = 0; depth < 3; ++depth) {
            std::vector<Window> next;
            for (Window w : level)
                for (Window c : Children(d, w)) {
                    next.push_back(c);
                    // A window can vanish between being listed and being asked about. Its queries
                    // then fail, it is passed over, and the next walk starts from a fresh list.
                    unsigned long owner = 0;
                    XWindowAttributes a;
                    if (c != besides && ReadCardinal(d, c, netPid, owner) && owned(owner, pid) &&
                        XGetWindowAttributes(d, c, &a) && a.map_state == IsViewable &&
                        (!framed || HasProperty(d, c, wmState)) && (title.empty() || TitleOf(d, c) == title))
                        return c;
                }
            level.swap(next);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// The title has to match the window's name exactly, which tells apart several windows of one
// process.
unsigned long XSession::WaitForWindowTitled(pid_t pid, int timeoutMs, const std::string &title)
{
    return WaitForWindowWhere([](unsigned long owner, pid_t p) { return owner == static_cast<unsigned long>(p); },
                              pid, timeoutMs, 0, title);
}

// A toolkit may put the focus on a window inside its top-level one, so the walk goes from the
// focus window up to the root and looks for `window` on the way. PointerRoot is a mode rather than
// a window and gives false; KeysGoTo covers that case.
bool XSession::HasFocus(unsigned long window)
{
    Display *d = Connection();
    if (!d)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    Window root = 0;
    for (Window w = focus; w && w != PointerRoot; w = Parent(d, w, &root)) {
        if (w == window)
            return true;
        if (w == root)
            break;
    }
    return false;
}

bool XSession::Managed(unsigned long window)
{
    Display *d = Connection();
    if (!d)
        return false;
    // Without a window manager a window is where it is once shown.
    if (manager_ == Manager::Bare)
        return Shown(window);
    // Framing gives the window a parent other than the root, and WM_STATE shows that the manager
    // has taken it over. Both are asked for, as either may come first.
    Window root = 0;
    const Window parent = Parent(d, window, &root);
    return parent && parent != root && HasProperty(d, window, XInternAtom(d, "WM_STATE", False));
}

// The result may be PointerRoot, which is no window id, or None, which equals the 0 given without
// a connection.
unsigned long XSession::FocusWindow()
{
    Display *d = Connection();
    if (!d)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus;
}

// Tells where a key sent now would arrive. With the focus on a particular window the answer is
// HasFocus; with it on the root or on PointerRoot, the place of the pointer decides.
bool XSession::KeysGoTo(unsigned long window)
{
    Display *d = Connection();
    if (!d)
        return false;
    const Window focus = FocusWindow();
    const Window root = DefaultRootWindow(d);
    if (focus != PointerRoot && focus != root)
        return HasFocus(window);
    // Openbox leaves the keys with the pointer only while it hands them on
    // from a window that has gone (the server gives them back to the pointer
    // then), and on its way gives them to a window of its own, where a key
    // is lost: they go to no window until it has given them to one.
    if (manager_ == Manager::Openbox)
        return false;
    // The keys go to the innermost window under the pointer and on up
    // through the windows that hold it.
    Window under = root;
    // XQueryPointer names the child of `under` that holds the pointer, so each round goes one
    // level deeper until there is none. The bound of 16 keeps a changing tree from holding the
    // loop.
    for (int depth = 0; depth < 16; ++depth) {
        Window pointerRoot = 0, child = 0;
        int rx = 0, ry = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(d, under, &pointerRoot, &child, &rx, &ry, &x, &y, &mask) || !child)
            break;
        under = child;
    }
    for (Window w = under; w && w != root; w = Parent(d, w))
        if (w == window)
            return true;
    return false;
}

// Gives the outer bounds on the screen: it climbs to the ancestor directly below the root, which
// is the frame, or the window itself when unframed. X counts the border outside the width, so 330
// with a border of 2 gives 334. A window that has gone gives a default Rect.
Rect XSession::Frame(unsigned long window)
{
    Display *d = Connection();
    XSync(d, False);
    Window w = window, root = 0;
    for (Window p = Parent(d, w, &root); p && p != root; p = Parent(d, w, &root))
        w = p;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return {};
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

// Stacking order exists only among siblings, so both windows are first replaced by their ancestors
// directly below the root. Two windows in the same frame have equal places, and neither is above
// the other.
bool XSession::StackedAbove(unsigned long window, unsigned long other)
{
    Display *d = Connection();
    XSync(d, False);
    const auto topLevel = [d](Window w) {
        Window root = 0;
        for (Window p = Parent(d, w, &root); p && p != root; p = Parent(d, w, &root))
            w = p;
        return w;
    };
    const Window a = topLevel(window), b = topLevel(other);
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n) || !kids)
        return false;
    // The root's children, lowest first.
    int at = -1, otherAt = -1;
    for (unsigned int i = 0; i < n; ++i) {
        if (kids[i] == a)
            at = static_cast<int>(i);
        if (kids[i] == b)
            otherAt = static_cast<int>(i);
    }
    XFree(kids);
    return at >= 0 && otherAt >= 0 && at > otherAt;
}

// Under a manager the request goes to it first, and it may choose another size or act later. XSync
// only makes sure that the server has the request; WaitForSteadyFrame waits for the outcome.
void XSession::Resize(unsigned long window, int width, int height)
{
    Display *d = Connection();
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
}

// Reads the minimum the program has declared to the window manager. It is a size of the client
// area without the frame, with the place left at 0, 0; a default Rect means that no minimum is
// declared.
Rect XSession::LeastSize(unsigned long window)
{
    Display *d = Connection();
    XSync(d, False);
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(d, window, &hints, &supplied) || !(hints.flags & PMinSize))
        return {};
    return {0, 0, hints.min_width, hints.min_height};
}

// A framed window's own x and y count from its frame, so its corner is translated to the root to
// get a place on the screen. The size leaves out the frame.
Rect XSession::Client(unsigned long window)
{
    Display *d = Connection();
    XSync(d, False);
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(d, window, &a) ||
        !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return {};
    return {x, y, a.width, a.height};
}

// Sends the window a _NET_WM_PING, which its program answers from its event loop, and waits for
// the answer until `deadline`. An answer therefore shows that the loop is running and has reached
// this message.
bool XSession::AnswersPing(unsigned long window, std::chrono::steady_clock::time_point deadline)
{
    Display *d = Connection();
    if (!d)
        return false;
    // The answer goes to the root window, for the clients that listen to
    // its own changes; only while waiting for it does this one.
    const Window root = DefaultRootWindow(d);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    // Each ping has a number of its own, so a late answer to an earlier one is not taken for this
    // one's.
    const long stamp = ++pings_;
    // Selected before the ping is sent, so that a quick answer is not missed.
    XSelectInput(d, root, StructureNotifyMask);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = static_cast<long>(window);
    const bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
    XFlush(d);
    bool answered = false;
    while (sent && !answered && Clock::now() < deadline) {
        XEvent reply;
        // Takes only client messages to the root out of the queue and leaves the rest, key presses
        // among them. One that does not match is dropped, and the next is looked at without a
        // pause.
        if (XCheckTypedWindowEvent(d, root, ClientMessage, &reply)) {
            answered = reply.xclient.message_type == protocols && reply.xclient.data.l[0] == static_cast<long>(ping) &&
                       reply.xclient.data.l[1] == stamp;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XSelectInput(d, root, NoEventMask);
    // What came meanwhile is of no use to anyone here, but for the keys of
    // another program's window.
    CollectOtherKeys();
    // Discards every event still queued, so the keys have to be collected before it.
    XSync(d, True);
    return answered;
}

// Waits until the frame has kept its place and size for `quietMs`, the program has answered two
// pings, and a further `quietMs` has brought no change. With 300 that is at least 600 ms. The last
// frame seen is returned even when the deadline passed or a ping went unanswered, so the result
// alone does not prove that it settled.
Rect XSession::WaitForSteadyFrame(unsigned long window, int quietMs, int timeoutMs)
{
    Rect last = Frame(window);
    auto since = Clock::now();
    const auto deadline = since + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Rect now = Frame(window);
        // Any change starts the quiet time again, so a window that moves in several steps is
        // waited for to the last.
        if (!(now == last)) {
            last = now;
            since = Clock::now();
            continue;
        }
        if (Clock::now() - since < std::chrono::milliseconds(quietMs))
            continue;
        // Quiet is not enough on a loaded machine: the program may not yet
        // have acted on the frame it was given (it places itself by its
        // outer bounds once framed). Two pings answered mean its loop has
        // gone through all that came before the first, and acted on it;
        // then the window manager is given the quiet time once more.
        if (!AnswersPing(window, deadline) || !AnswersPing(window, deadline))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
        const Rect after = Frame(window);
        if (after == last)
            break;
        // The frame changed after the pings, so the whole wait, pings included, starts over from
        // the new frame.
        last = after;
        since = Clock::now();
    }
    return last;
}

// Sends the WM_DELETE_WINDOW message a window manager sends when its close button is used, so the
// program runs its own closing code. True means only that the message was sent; WaitUntilGone
// tells whether the window went.
bool XSession::Close(unsigned long window)
{
    Display *d = Connection();
    if (!d)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
    XSync(d, False);
    return sent;
}

// The window belongs to this session's connection, so its key presses come into this queue, where
// KeysOfOther finds them. It returns once the window is framed, or shown when there is no manager;
// 0 means no connection or no time left.
unsigned long XSession::OpenOtherWindow(const Rect &where, int timeoutMs)
{
    Display *d = Connection();
    if (!d)
        return 0;
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), where.x, where.y, static_cast<unsigned>(where.width),
                                         static_cast<unsigned>(where.height), 0, BlackPixel(d, screen),
                                         WhitePixel(d, screen));
    XStoreName(d, w, "Another program");
    // Placed where asked, and taking keyboard input.
    XSizeHints size{};
    // The US flags say that the user chose the place and size, which managers respect where they
    // might otherwise place the window themselves.
    size.flags = USPosition | USSize;
    size.x = where.x;
    size.y = where.y;
    size.width = where.width;
    size.height = where.height;
    XSetWMNormalHints(d, w, &size);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(d, w, &hints);
    // Selected before the window is mapped, so that no key or click on it is missed from the
    // moment it shows.
    XSelectInput(d, w, KeyPressMask | ButtonPressMask);
    XMapRaised(d, w);
    XSync(d, False);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Managed(w)) {
        if (Clock::now() > deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return w;
}

void XSession::ClickOther(unsigned long other)
{
    Display *d = Connection();
    const Rect r = Client(other);
    // The middle of the client area is clear of the frame, so the click reaches the window rather
    // than its title bar.
    Click(r.x + r.width / 2, r.y + r.height / 2);
    // The program's own answer to the click.
    XSetInputFocus(d, other, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

// Moves the focus without a click and without moving the pointer. Should the window go, the server
// gives the keys to the window under the pointer.
void XSession::GiveKeysToOther(unsigned long other)
{
    Display *d = Connection();
    if (!d)
        return;
    XSetInputFocus(d, other, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

// Moves the waiting key presses, in the order they came, from Xlib's queue to otherKeys_, each
// with its window. It does not wait for events still on their way.
void XSession::CollectOtherKeys()
{
    Display *d = Connection();
    if (!d)
        return;
    XEvent e;
    while (XCheckMaskEvent(d, KeyPressMask, &e)) {
        char text[8] = {};
        KeySym sym = 0;
        // Applies the modifiers held at the press, so Shift and a give "A". A key without text,
        // such as Shift itself, adds an empty string.
        const int n = XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
        otherKeys_.emplace_back(e.xkey.window, std::string(text, static_cast<std::size_t>(std::max(n, 0))));
    }
    // Button presses need no answer here.
    while (XCheckMaskEvent(d, ButtonPressMask, &e)) {
    }
}

// XSync first brings in the events the server has already sent. The record is not emptied, so each
// call gives everything typed in that window so far, earlier results included.
std::string XSession::KeysOfOther(unsigned long other)
{
    Display *d = Connection();
    if (d)
        XSync(d, False);
    CollectOtherKeys();
    std::string typed;
    for (const auto &[window, text] : otherKeys_)
        if (window == other)
            typed += text;
    return typed;
}

// The methods that move the pointer or send buttons and keys need the server's XTEST extension;
// this tells whether it is there.
bool XSession::HasInput()
{
    Display *d = Connection();
    int event = 0, error = 0, major = 0, minor = 0;
    return d && XTestQueryExtension(d, &event, &error, &major, &minor);
}

void XSession::MovePointer(int x, int y)
{
    Display *d = Connection();
    if (!d)
        return;
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
}

void XSession::Click(int x, int y, int button)
{
    Display *d = Connection();
    if (!d)
        return;
    // Synchronised before the pause, so that the 30 ms count from when the server has moved the
    // pointer.
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    // A press at once after the motion can reach the toolkit before it has
    // seen the pointer enter the window below.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
}

// The button stays down for the server until Release is called with the same number, so that a
// drag can be made with MovePointer in between.
void XSession::Press(int button)
{
    Display *d = Connection();
    if (!d)
        return;
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XSync(d, False);
}

void XSession::Release(int button)
{
    Display *d = Connection();
    if (!d)
        return;
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
}

// Leaves the keys with the window under the pointer, the state in which KeysGoTo follows the
// pointer.
void XSession::FocusPointerRoot()
{
    Display *d = Connection();
    if (!d)
        return;
    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

// Unlike Click it leaves no pause after the motion, so the press can reach the program before it
// has dealt with the pointer's arrival.
void XSession::ClickInOneGo(int x, int y, int button)
{
    Display *d = Connection();
    if (!d)
        return;
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
}

namespace {

// The key code that gives `sym`, and whether Shift is needed for it, from
// the server's own keyboard map.
bool KeyFor(Display *d, KeySym sym, KeyCode &code, bool &shift)
{
    // The map is asked for anew at each call, so it follows a change made by SetKeyboardLayout. It
    // has one row of `perCode` keysyms for each key code from `low` on.
    int low = 0, high = 0;
    XDisplayKeycodes(d, &low, &high);
    int perCode = 0;
    KeySym *map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (!map)
        return false;
    bool found = false;
    // Column 0 is the key alone and column 1 the key with Shift; later columns need other
    // modifiers and are not searched. With low 8 and 7 columns, code 10 with Shift is entry (10 -
    // 8) * 7 + 1 = 15. The lowest matching key code wins.
    for (int c = low; c <= high && !found; ++c)
        for (int column = 0; column < std::min(perCode, 2) && !found; ++column)
            if (map[(c - low) * perCode + column] == sym) {
                code = static_cast<KeyCode>(c);
                shift = column == 1;
                found = true;
            }
    XFree(map);
    return found;
}

// All key codes are looked up before the first event is sent, so a keysym the layout lacks gives
// false with no key left held down.
bool PressKeys(Display *d, const std::vector<KeySym> &modifiers, KeySym sym)
{
    KeyCode code = 0;
    bool shift = false;
    if (!KeyFor(d, sym, code, shift))
        return false;
    std::vector<KeyCode> held;
    for (KeySym m : modifiers) {
        KeyCode mc = 0;
        bool unused = false;
        if (!KeyFor(d, m, mc, unused))
            return false;
        held.push_back(mc);
    }
    KeyCode shiftCode = 0;
    bool unused = false;
    // Adds Shift for a keysym in the shifted column: on a US layout "A" is the a key with Shift
    // held.
    if (shift && KeyFor(d, XK_Shift_L, shiftCode, unused))
        held.push_back(shiftCode);
    for (KeyCode c : held)
        XTestFakeKeyEvent(d, c, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    // Released in the reverse order of the presses, as fingers leave a chord, and after the key
    // itself, so that its release still carries the modifiers.
    for (auto c = held.rbegin(); c != held.rend(); ++c)
        XTestFakeKeyEvent(d, *c, False, CurrentTime);
    XSync(d, False);
    return true;
}

} // namespace

// Takes X keysym names joined by "+": the last is the key, those before it are held.
// "Control+Shift+Left" holds Control_L and Shift_L while Left is pressed and released. A name X
// does not know gives false before anything is sent.
bool XSession::Key(const std::string &combo)
{
    Display *d = Connection();
    if (!d || combo.empty())
        return false;
    std::vector<KeySym> syms;
    std::size_t start = 0;
    while (start <= combo.size()) {
        std::size_t end = combo.find('+', start);
        // A "+" at the end is the key itself ("Shift+plus" reads better, but
        // "Control++" is accepted).
        if (end == start && start + 1 == combo.size())
            end = std::string::npos;
        const std::string name = combo.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string full = name;
        // X has no keysyms with these short names, only one for the left key and one for the
        // right; the left one is used.
        if (name == "Shift" || name == "Control" || name == "Alt")
            full = name + "_L";
        const KeySym sym = XStringToKeysym(full.c_str());
        if (sym == NoSymbol)
            return false;
        syms.push_back(sym);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const KeySym key = syms.back();
    syms.pop_back();
    return PressKeys(d, syms, key);
}

// Runs setxkbmap on this display and waits for it to end. The layout changes for the whole server,
// and so for every program on it. False covers a missing program, no connection and an exit status
// other than 0.
bool XSession::SetKeyboardLayout(const std::string &layout)
{
    const std::string program = FindProgram("setxkbmap");
    Display *d = Connection();
    if (program.empty() || !d)
        return false;
    pid_t pid = Spawn({program, "-layout", layout}, name_);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return false;
    // The new map is the server's before the next key is sent.
    XSync(d, False);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Pastes as a program does: it asks the clipboard's owner for UTF-8 text, and the owner writes it
// to a property of the window named in the request. An empty result can mean empty text, no owner,
// a refusal or no answer in time.
std::string XSession::ClipboardText(int timeoutMs)
{
    Display *d = Connection();
    if (!d)
        return {};
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom property = XInternAtom(d, "VENMORA_TEST_PASTE", False);
    // Never shown, and new for each call: an answer that comes after its call gave up goes to a
    // destroyed window and cannot be taken for a later one's.
    const Window requestor = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(d, clipboard, utf8, property, requestor, CurrentTime);
    XFlush(d);
    std::string text;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        XEvent e;
        if (!XCheckTypedWindowEvent(d, requestor, SelectionNotify, &e)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // None is the answer when nobody owns the clipboard or the owner cannot give the text as
        // UTF-8.
        if (e.xselection.property == None)
            break;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // The length counts units of 4 bytes, so up to 65536 * 4 = 262144 bytes are read. True
        // deletes the property once it has been read to its end.
        if (XGetWindowProperty(d, requestor, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            // Text comes as 8-bit items, and `count` is then its length in bytes. Data in another
            // format is left out, and the result stays empty.
            if (format == 8)
                text.assign(reinterpret_cast<const char *>(data), count);
            XFree(data);
        }
        break;
    }
    XDestroyWindow(d, requestor);
    XSync(d, False);
    return text;
}

// Presses one key for each char, so `text` is taken as Latin-1. It stops with false at the first
// character the layout has no key for; those before it have been typed by then.
bool XSession::Type(const std::string &text)
{
    Display *d = Connection();
    if (!d)
        return false;
    for (const char c : text) {
        // Latin-1 keysyms equal their character codes; the control keys
        // typed as text have names of their own.
        KeySym sym = static_cast<unsigned char>(c);
        if (c == '\n')
            sym = XK_Return;
        else if (c == '\t')
            sym = XK_Tab;
        else if (c == '\b')
            sym = XK_BackSpace;
        if (!PressKeys(d, {}, sym))
            return false;
    }
    return true;
}

} // namespace xtest
