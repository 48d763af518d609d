#pragma once
// The one way into the settings file during a run. Every read and every
// change of it goes through here, and so does every failure: the store
// never hands out an empty document for a file it could not read, never
// writes what it could not read, takes for each change the lock that every
// change of the file takes (so that a change another instance stored
// meanwhile is never undone), and tells each read or write that did not
// happen to the one handler the program sets, which says so to the user.
// A new caller cannot hide a failure: there is nothing to catch and no
// result that stands for a failure no one heard of.

#include "platform/ini_file.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace venmora {

// A read or a change of the settings file that did not happen, as the
// store tells it.
struct SettingsFault {
  enum class Kind {
    // Another program held the file for the whole wait (its write in place
    // stopped half way, or its own lock on the file).
    Held,
    // The file is there but could not be read; `why` says why.
    NotRead,
    // A change in a run that could not read the file at its start: the
    // run writes nothing to it (the start said so already).
    UnreadAtStart,
    // The file is, or would become, larger than the program reads.
    TooLarge,
    // The file may not be written (read-only, or on a read-only disk).
    ReadOnly,
    // There is no file yet, and its folder takes no new file.
    NoNewFile,
    // The disk (or the user's share of it) has no room.
    NoRoom,
    // The folder takes no new file, so the file is written in place, which
    // needs a copy of its old content first; none could be kept: `where`
    // is the folder it was to be kept in, `cause` why that folder took none.
    NoCopy,
    // Any other reason, in the system's words: `why`.
    Failed,
    // No fault, but a notice, told once in a run: a change was made
    // without the lock every change takes (ChangeLock::unlocked; `why` in
    // the system's words), so that another instance's change at the same
    // moment could be lost. It is not the action's fault: a fault of the
    // same action is told too.
    Unlocked,
  };
  Kind kind = Kind::Failed;
  // A change, else a read.
  bool write = false;
  // The read at the start of the run (ReadSettingsForRun).
  bool atStart = false;
  // The file was there when the read or change ended: a change of a file
  // that is not there leaves no file, rather than one that keeps what it
  // held.
  bool existed = true;
  // The wait for another program was given up before its time (the
  // program is to end: SettingsWaitHandler).
  bool givenUp = false;
  std::string file;
  std::string where;
  int cause = 0;
  std::string why;
  // The file's size in bytes, where it is too large.
  unsigned long long size = 0;
};

// Told each fault, on the thread of the read or change, once the file is
// no longer locked; at most one a user action (SettingsAction). An empty
// function: nobody is told.
using SettingsFaultHandler = std::function<void(const SettingsFault&)>;
void SetSettingsFaultHandler(SettingsFaultHandler handler);

// Called while a read or a change waits for another program that holds the
// file: with `waiting` true every few milliseconds while it waits, and once
// with false as the read or change ends, if it waited at all. The program
// shows why it does not answer, and keeps its windows painted. Its false,
// while it waits, gives the wait up at once (the program is to end).
using SettingsWaitHandler = std::function<bool(const std::string& path, bool waiting)>;
void SetSettingsWaitHandler(SettingsWaitHandler handler);

// One user action (a click, a menu command, the end of the program): while
// one lives, its reads and changes of the settings file share one wait for
// another program holding the file (half a minute in all; once it has run
// out, every later one gives up at once) and tell at most one fault. One
// made while another lives joins it. A read or change outside of any is an
// action of its own.
class SettingsAction {
 public:
  struct State;
  SettingsAction();
  // Goes on with an action begun earlier (`state` from Shared()); a null
  // state begins one.
  explicit SettingsAction(std::shared_ptr<State> state);
  ~SettingsAction();
  SettingsAction(const SettingsAction&) = delete;
  SettingsAction& operator=(const SettingsAction&) = delete;

  // The action, to go on with it after this object has gone (the closing
  // of a dialog that a command of it began).
  std::shared_ptr<State> Shared() const { return state_; }

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<State> outer_;
};

// The settings file at `path` as it is now: an empty document where there
// is none. Nothing when it is there but could not be read; that is told,
// but in a run that could not read it at its start (the start told that).
std::optional<IniDocument> ReadSettings(const std::string& path);

// One change of the settings file at `path` (ChangeIniFile): `change` gets
// the file as it is now and answers whether to write it. True when it was
// written or nothing was to be written; false, told, when the file stays as
// it was, also where `change` throws. A run that could not read the file
// at its start changes nothing in it (told as UnreadAtStart).
bool ChangeSettings(const std::string& path, const std::function<bool(IniDocument&)>& change);

// The read at the start of a run, before anything else reads the file: a
// write in place that an ended run left half done is settled, another
// program's write waited for as every read waits, and the file parsed. A
// file that is there and could not be read (Held, TooLarge, Unreadable) is
// told, `why` (when given) says why, and the run is done with it: it reads
// nothing more of it (SettingsReadAtStart gives nothing, ReadSettings
// nothing without a word) and changes nothing in it (ChangeSettings): what
// the run knows is not what the file holds, and must not replace it.
IniRead ReadSettingsForRun(const std::string& path, std::string* why = nullptr);

// What the start of the run read of the settings file at `path`
// (ReadSettingsForRun), with what the run's own changes made of it since:
// every reader of the start takes it, so that a start reads the file once,
// however many read it. Nothing when the start could not read the file (it
// told why, and the run goes on with its defaults). Where the run has no
// such read of `path`, the file as it is now (ReadSettings).
std::optional<IniDocument> SettingsReadAtStart(const std::string& path);

// Whether this run could not read the file at `path` at its start
// (ReadSettingsForRun).
bool SettingsUnreadInRun(const std::string& path);

}  // namespace venmora
