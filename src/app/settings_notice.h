// What the user hears of the reads and writes of the settings file. The
// settings store tells every one that did not happen (settings_store.h), at
// most one a user action, and this is where it is said: in a box while the
// program runs, on standard error once a stop signal has come (or the
// session ends). Each names the file and why, so that the user knows what
// to mend, and says only what is true: of a change that made no file (there
// was none yet), nothing of what the file keeps:
// - a file another program held for the whole wait, or when a stop signal
//   ended the wait;
// - a file that may not be written (read-only, or a folder that takes no
//   new file), a disk without room, any other reason in the system's words;
// - a file written in place (its folder takes no new file) for which no
//   copy of the old content can be kept;
// - a file that is, or would become, larger than the program reads: written
//   past that size, the file would read as empty at every later start;
// - a file that could not be read: nothing is taken from it, and nothing is
//   written over it;
// - a settings file the start could not read (held, unreadable, or larger
//   than the program reads, with its size): the run takes the defaults and
//   never writes the file, and the user is told so at the start, and again
//   by each command that would have saved to it;
// - changes of the file that could take no lock (a file system that keeps
//   none): once in a run, as a warning; they are made all the same.
// Besides, a file changed after a write in place of it was cut short is
// left as it is, and the user hears where its old content is kept.
#pragma once

#include <string>
#include <vector>

// From now on the settings store's faults and the notices of writes in
// place are told as above (captions 1094 and 1243), and a wait of the
// store for another program that lasts more than a moment shows why
// (settings_wait.h). The main window's construction calls it.
void InstallSettingsNotices();

// While one lives, the notices go to standard error instead of a box: the
// program has been stopped (a signal) or the desktop session is ending, and
// nobody is there to answer a box, which would keep the program, or the
// logout, waiting for good.
class SettingsNoticeWithoutBox {
public:
    SettingsNoticeWithoutBox();
    ~SettingsNoticeWithoutBox();
    SettingsNoticeWithoutBox(const SettingsNoticeWithoutBox &) = delete;
    SettingsNoticeWithoutBox &operator=(const SettingsNoticeWithoutBox &) = delete;

private:
    bool previous_;
};

// While one lives, the notices wait, and they are told when it goes: the
// construction reads and may write the settings file before the texts of
// the user's language are loaded, and the notices are told in that
// language. A start given up by a stop signal drops them
// (DropHeldSettingsNotices): nobody is there to read them.
class SettingsNoticesHeld {
public:
    SettingsNoticesHeld();
    ~SettingsNoticesHeld();
    SettingsNoticesHeld(const SettingsNoticesHeld &) = delete;
    SettingsNoticesHeld &operator=(const SettingsNoticesHeld &) = delete;
};
void DropHeldSettingsNotices();
