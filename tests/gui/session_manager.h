// A session manager of the X session management protocol, as small as the
// tests need: the program connects to it through SESSION_MANAGER, and the
// test ends the session as a desktop does at logout, asking the program to
// save, waiting for it to say it is done, then telling it to end.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace session_test {

class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    bool Ready() const;
    const std::string &Error() const;
    // The value of SESSION_MANAGER for the program.
    const std::string &Address() const;

    // Serves the connections until `done` holds or `ms` have passed; true
    // when it held.
    bool ServeUntil(const std::function<bool()> &done, int ms);

    // A client that has registered and is ready to be asked.
    bool HasClient() const;
    // The end of the session: the client is asked to save before it ends,
    // and may ask to talk to the user.
    void EndTheSession();
    bool SaveDone() const;
    bool AskedToInteract() const;
    // The session is over: the client is to end.
    void Die();
    bool Closed() const;

    struct State;

private:
    std::unique_ptr<State> s_;
};

} // namespace session_test
