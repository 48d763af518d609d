// The settings file read once at the start of a run, before anything else
// reads it: every later reader of the start takes that one read.
#pragma once

// Thrown by ReadSettingsAtStart when a stop signal came while the start
// waited for the file: the run ends at once, and writes nothing.
struct StartGivenUp {};

// Reads the settings file for the run (ReadSettingsForRun). While the read
// waits more than a moment for another program that holds the file, a
// notice says why the program does not show (message 1343, in the system's
// language: the user's own is in the file waited for). A file that cannot
// be read, held for the whole wait or unreadable, is told as every fault of
// the settings file is; the run then takes the defaults and never writes
// the file.
void ReadSettingsAtStart();
