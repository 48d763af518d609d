// The ways a desktop session stops the program: a logout, a closed terminal
// or Ctrl+C send SIGTERM, SIGHUP or SIGINT, and the X session manager asks
// the program to save before the session ends. Each ends the program the way
// closing its window does, so the settings of the shut-down are written.
#pragma once

#include <functional>

class QGuiApplication;

namespace venmora {

// From now on SIGTERM, SIGHUP and SIGINT run `stop` on the GUI thread, from
// the event loop (never inside the signal handler); a signal the program was
// started with ignored (SIGHUP under nohup) stays ignored. After the first
// signal the three get their default action back, so that a second one ends
// a program that does not manage to stop. Call once, after the application
// object exists.
void InstallStopSignals(std::function<void()> stop);

// The session manager's request to save (end of the session): `save` runs.
void OnSessionSave(QGuiApplication &app, std::function<void()> save);

} // namespace venmora
