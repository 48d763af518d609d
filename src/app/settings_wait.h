// A wait for the settings file that another program holds (another
// instance stopped half way through its write, or a program's own lock on
// the file): it lasts half a minute at most, and once it has lasted a
// moment a notice says why the program does not answer, while the
// program's windows keep being painted. The notice has no button: it goes
// when the wait ends, and it takes no keys.
#pragma once

// From now on every wait of the settings store shows its notice (message
// 1349; the start's, message 1343), and ends at once when a stop signal
// has come. InstallSettingsNotices calls it.
void InstallSettingsWaitNotice();

// While one lives, a wait is the start's: its notice is worded in the
// system's language (the user's own is in the file waited for), and a stop
// signal that comes during it ends the start (every wait of a run ends at
// once on a stop signal; one later in a run is told as given up).
class StartWait {
public:
    StartWait();
    ~StartWait();
    StartWait(const StartWait &) = delete;
    StartWait &operator=(const StartWait &) = delete;
    // A stop signal ended the wait.
    bool GivenUp() const;
};
