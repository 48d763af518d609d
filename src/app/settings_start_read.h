// The settings file read once at the start of a run, before anything else
// reads it: every later reader of the start takes that one read.
#pragma once

// Reads the settings file for the run (IniFile::ReadForRun). While the read
// waits more than a moment for another program that holds the file, a
// notice says why the program does not show (message 1343, in the system's
// language: the user's own is in the file waited for). A file that cannot
// be read, held for the whole wait or unreadable, is told as the other
// settings notices are (TellSettingsRead); the run then takes the defaults
// and never writes the file.
void ReadSettingsAtStart();
