// The session manager of the session-end tests (session_manager.h), on the
// X session management library. Its headers stay here: their macros (Bool,
// Status, True) clash with the test framework's names.
#include "session_manager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <signal.h>

#include <QElapsedTimer>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace session_test {

// Plays the session manager towards one client inside the test's own process, with no thread of
// its own. The constructor opens the listeners and builds the address; ServeUntil then accepts
// connections and reads their messages, and only during that reading do the callbacks set by
// NewClient run and change the flags held here. EndTheSession and Die merely send a request, so a
// test calls ServeUntil afterwards to see the answer. Both use the registered client without a
// check: wait for HasClient first.
struct SessionManager::State {
    std::string error;
    std::string address;
    int count = 0;
    IceListenObj *listeners = nullptr;
    // Indices into listeners, not descriptors; the others in that array are never polled or
    // accepted from.
    std::vector<int> local;
    std::vector<IceConn> connections;
    SmsConn client = nullptr;
    bool saved = false;
    bool askedToInteract = false;
    bool closed = false;
    struct sigaction savedPipe {};
};

namespace {

using State = SessionManager::State;

// The id must not be null. "local/host:/path" and "unix/host:/path" pass, "tcp/host:4000" does
// not.
bool IsLocal(const char *id) { return std::strncmp(id, "local/", 6) == 0 || std::strncmp(id, "unix/", 5) == 0; }

Bool LocalOnly(char *host) { return host && IsLocal(host); }

Status NewClient(SmsConn, SmPointer data, unsigned long *mask, SmsCallbacks *cb, char **)
{
    std::memset(cb, 0, sizeof *cb);
    // The client counts as present from its registration on, not from the opening of its
    // connection. The generated id is the caller's to free.
    cb->register_client.callback = [](SmsConn c, SmPointer d, char *) -> Status {
        char *id = SmsGenerateClientID(c);
        const Status ok = SmsRegisterClientReply(c, id);
        std::free(id);
        static_cast<State *>(d)->client = c;
        return ok;
    };
    // Granted at once, without a queue, since a single client is expected.
    cb->interact_request.callback = [](SmsConn c, SmPointer d, int) {
        static_cast<State *>(d)->askedToInteract = true;
        SmsInteract(c);
    };
    cb->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
    cb->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
    cb->save_yourself_phase2_request.callback = [](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); };
    // The client's success flag is not looked at: saved means that it answered, not that its save
    // succeeded.
    cb->save_yourself_done.callback = [](SmsConn, SmPointer d, Bool) { static_cast<State *>(d)->saved = true; };
    // SmsCleanUp frees the SmsConn, so the pointer to it is dropped first. The ICE connection
    // beneath stays in connections, and is closed by ServeUntil or the destructor.
    cb->close_connection.callback = [](SmsConn c, SmPointer d, int count, char **reasons) {
        SmFreeReasons(count, reasons);
        auto *s = static_cast<State *>(d);
        if (s->client == c)
            s->client = nullptr;
        s->closed = true;
        SmsCleanUp(c);
    };
    // The callback owns the array and each property in it. Nothing is kept, which is why
    // get_properties answers with an empty list.
    cb->set_properties.callback = [](SmsConn, SmPointer, int count, SmProp **props) {
        for (int i = 0; i < count; ++i)
            SmFreeProperty(props[i]);
        std::free(props);
    };
    cb->delete_properties.callback = [](SmsConn, SmPointer, int count, char **names) {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    };
    cb->get_properties.callback = [](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); };
    // Each callback receives its own manager_data as the State pointer; one left out here would be
    // handed null.
    for (SmPointer *slot : {&cb->register_client.manager_data, &cb->interact_request.manager_data,
                            &cb->interact_done.manager_data, &cb->save_yourself_request.manager_data,
                            &cb->save_yourself_phase2_request.manager_data, &cb->save_yourself_done.manager_data,
                            &cb->close_connection.manager_data, &cb->set_properties.manager_data,
                            &cb->delete_properties.manager_data, &cb->get_properties.manager_data})
        *slot = data;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    // Nonzero accepts the client.
    return 1;
}

} // namespace

SessionManager::SessionManager() : s_(std::make_unique<State>())
{
    // A client that has gone is written to as its connection closes.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &s_->savedPipe);
    // The library's own handlers end the process on a broken connection
    // (the program ending is one).
    IceSetIOErrorHandler([](IceConn) {});
    IceSetErrorHandler([](IceConn, Bool, int, unsigned long, int, int, IcePointer) {});
    SmsSetErrorHandler([](SmsConn, Bool, int, unsigned long, int, int, SmPointer) {});
    char error[256] = "";
    // The State goes to NewClient as its data, so it has to outlive the connections.
    if (!SmsInitialize("venmora-tests", "1", &NewClient, s_.get(), &LocalOnly, sizeof error, error)) {
        s_->error = std::string("no session manager: ") + error;
        return;
    }
    if (!IceListenForConnections(&s_->count, &s_->listeners, sizeof error, error) || s_->count == 0) {
        s_->error = std::string("cannot listen: ") + error;
        return;
    }
    // Local connections only: through a socket in the file system.
    for (int i = 0; i < s_->count; ++i) {
        IceSetHostBasedAuthProc(s_->listeners[i], &LocalOnly);
        // The string is allocated for the caller and freed whether used or not. Two local ids "a"
        // and "b" give the address "a,b".
        char *id = IceGetListenConnectionString(s_->listeners[i]);
        if (id && IsLocal(id)) {
            s_->local.push_back(i);
            s_->address += (s_->address.empty() ? "" : ",") + std::string(id);
        }
        std::free(id);
    }
    if (s_->local.empty())
        s_->error = "no local connection to listen on";
}

SessionManager::~SessionManager()
{
    // Connections close while SIGPIPE is still ignored; the former handling returns last.
    for (IceConn c : s_->connections)
        IceCloseConnection(c);
    if (s_->listeners)
        IceFreeListenObjs(s_->count, s_->listeners);
    ::sigaction(SIGPIPE, &s_->savedPipe, nullptr);
}

bool SessionManager::Ready() const { return s_->error.empty(); }
const std::string &SessionManager::Error() const { return s_->error; }
const std::string &SessionManager::Address() const { return s_->address; }
bool SessionManager::HasClient() const { return s_->client != nullptr; }
bool SessionManager::SaveDone() const { return s_->saved; }
bool SessionManager::AskedToInteract() const { return s_->askedToInteract; }
bool SessionManager::Closed() const { return s_->closed; }

// The condition is tested before the time, so with ms 0 it can still return true, but no message
// is read. Each poll lasts at most 50 ms, which bounds how late a change outside the messages is
// noticed.
bool SessionManager::ServeUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= ms)
            return false;
        std::vector<pollfd> fds;
        for (int i : s_->local)
            fds.push_back({IceGetListenConnectionNumber(s_->listeners[i]), POLLIN, 0});
        for (IceConn c : s_->connections)
            fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        std::size_t k = 0;
        for (int i : s_->local) {
            if (fds[k++].revents & POLLIN) {
                IceAcceptStatus status;
                if (IceConn c = IceAcceptConnection(s_->listeners[i], &status))
                    s_->connections.push_back(c);
            }
        }
        // With one listener and two connections, first is 1 and fds[2] belongs to connections[1].
        // A connection accepted in this round lies past the end of fds and is read from the next
        // round on.
        const std::size_t first = k;
        for (; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            IceConn &c = s_->connections[k - first];
            if (IceProcessMessages(c, nullptr, nullptr) == IceProcessMessagesIOError) {
                IceCloseConnection(c);
                // Only marked here: erasing inside the loop would shift the later connections away
                // from their fds entries.
                c = nullptr;
            }
        }
        std::erase(s_->connections, nullptr);
    }
    return true;
}

void SessionManager::EndTheSession()
{
    // Cleared so that SaveDone speaks of this save and not of an earlier one.
    s_->saved = false;
    SmsSaveYourself(s_->client, SmSaveBoth, True, SmInteractStyleAny, False);
}

// The client answers by closing its connection, which Closed reports once ServeUntil has read it.
void SessionManager::Die() { SmsDie(s_->client); }

} // namespace session_test
