// What the user hears of the writes of the settings file. A write that fails
// is dropped without a word, except for one kind: a file that is, or would
// become, larger than the program reads. Written past that size, the file
// would read as empty at every later start (a first start every time) and
// refuse every write, freezing the settings for good; so such a write is
// refused, and the user is told which file it is.
#pragma once

// From now on, the first write of the settings file refused for its size
// shows message 1340 with the file's path (caption 1094); later refusals say
// nothing. The main window's construction calls it, so the user hears it
// once in a run.
void InstallSettingsSizeNotice();

// While one lives, the notice goes to standard error instead of a box: the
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
