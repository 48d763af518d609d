// The test program as a child of its own test: started with
// VENMORA_SETTINGS_ROUTE naming a route to the settings file (a command of
// the settings dialog, the language menu, the end of the program), it runs
// that route on the real main window instead of the tests and writes what
// the user saw to standard output, phase by phase:
//   BOX <phase> <caption> <text>    each box shown (and answered with Enter)
//   NOTICES <phase> <n>             how often the notice of a wait showed
//   RESTART, LANG, FONT, APPLIED    what the route came to
//   ROUTE_CHANGED, CHANGED          whether the settings file changed by the
//                                   end of the route, and of the program
// VENMORA_ROUTE_SETTINGS names the settings file; VENMORA_ROUTE_CONDITION
// "held" has another program take the file's lock at the route's moment.
// The parent sets up the rest (a full disk, a read-only file) before the
// child starts.
#pragma once

#include <string>

int RunSettingsRoute(const std::string &route);
