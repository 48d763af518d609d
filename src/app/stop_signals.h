// The ways a desktop session stops the program: a logout, a closed terminal
// or Ctrl+C send SIGTERM, SIGHUP or SIGINT, and the X session manager asks
// the program to save before the session ends. Each ends the program the way
// closing its window does, so the settings of the shut-down are written.
#pragma once

#include <functional>

class QGuiApplication;

namespace venmora {

// A stop signal of a kind that first came at least this long ago, and has
// not ended the program, ends it at once: the program is stuck.
inline constexpr long long kStuckAfterMs = 1000;

// From now on SIGTERM, SIGHUP and SIGINT run `stop` on the GUI thread, from
// the event loop (never inside the signal handler); a signal the program was
// started with ignored (SIGHUP under nohup) stays ignored. Any number and mix
// of them in a burst, as a session manager sends at logout, still lets the
// program end its own way and write its settings; only a repeat of one kind
// kStuckAfterMs or more after the first of that kind (Ctrl+C pressed again on
// a program that never reacted) takes the signal's default action. Call
// once, after the application object exists.
void InstallStopSignals(std::function<void()> stop);

// Whether a stop signal has come since InstallStopSignals: safe to ask
// anywhere, also while the program waits outside its event loop.
bool StopSignalCame();

// The session manager's request to save (end of the session): `save` runs.
void OnSessionSave(QGuiApplication &app, std::function<void()> save);

} // namespace venmora
