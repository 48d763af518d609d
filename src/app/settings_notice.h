// What the user hears of the writes of the settings file. A write that fails
// is dropped without a word, except for the kinds that would otherwise go
// unseen for good:
// - a file that is, or would become, larger than the program reads: written
//   past that size, the file would read as empty at every later start (a
//   first start every time) and refuse every write, freezing the settings;
//   so such a write is refused, and the user is told which file it is;
// - a file written in place (its folder takes no new file) for which no copy
//   of the old content can be kept: it is not written, and the user is told
//   which folder must take that copy;
// - a file changed after a write in place of it was cut short: it is left as
//   it is, and the user is told where its content from before that write is
//   kept;
// - a file another program held for the whole wait of a write: it is not
//   written, and the user is told;
// - a settings file the start could not read: the run takes the defaults and
//   never writes the file, and the user is told so at the start, and again
//   by each command that would have saved to it.
#pragma once

#include <string>
#include <vector>

namespace venmora {
enum class IniRunRead;
}

// From now on, the first write of the settings file refused for its size
// shows message 1340 with the file's path (caption 1094), and the first
// refused for want of a copy of its old content message 1341, or 1348 where
// the disk has no room for that copy (caption 1094); later refusals of the
// same kind and file say nothing. Each old content kept aside shows message
// 1342 (caption 1243), each write that gave up waiting for another program
// message 1347 (caption 1094). The main window's construction calls it, so
// the user hears each once in a run.
void InstallSettingsNotices();

// Tells why the settings file at `path` could not be read at the start
// (`how`: Held gives message 1344, Unreadable message 1345 with `why`;
// caption 1243), as the other notices are told; nothing for a file read.
void TellSettingsRead(venmora::IniRunRead how, const std::string &path, const std::string &why);

// When this run could not read the settings file at its start, tells the
// user that a command's settings were not saved to it (message 1346,
// caption 1094) and answers true; false, without a word, in any other run.
bool TellSettingsNotSaved();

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
// language.
class SettingsNoticesHeld {
public:
    SettingsNoticesHeld();
    ~SettingsNoticesHeld();
    SettingsNoticesHeld(const SettingsNoticesHeld &) = delete;
    SettingsNoticesHeld &operator=(const SettingsNoticesHeld &) = delete;
};
