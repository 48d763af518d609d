#pragma once
// The per-user settings file: an INI file of [sections] holding key=value
// lines, written by this program, an earlier version or by hand.
//
// Reading takes what such files hold: LF or CR LF line ends, an
// optional byte-order mark (UTF-8, UTF-16 LE/BE; without one, and after a
// UTF-8 one, each line in UTF-8 when it is valid UTF-8, else in the legacy
// code page; a UTF-16 file stays UTF-16), blanks and tabs around names, "=" and
// values ignored, lines starting with ";" are comments, section and key
// names compared without regard to ASCII letter case. Keys keep the order
// they have in the file (a style list stored under "0", "1", ... "10" must
// come back in that order), and writing changes only the lines concerned.
//
// Every write reaches the file at once and replaces it atomically, as one
// change (ChangeIniFile): a read of the file as it is now, the change, and
// the write, under one lock that every change takes, so that a change made
// by another program meanwhile is never undone. A failed write throws
// IniWriteError ("Unable to write to <path>"), saying why, and leaves the
// file as it was. No write makes a file its readers refuse: a file that
// would grow past kMaxTextFileSize is not written, and one that is past it
// already is never changed.

#include "platform/atomic_write.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace venmora {

using IniValues = std::vector<std::pair<std::string, std::string>>;
// Called with a key and its value; false stops the walk.
using SectionVisitor = std::function<bool(std::string_view key, std::string_view value)>;

class IniWriteError : public std::runtime_error {
 public:
  enum class Reason {
    // The write itself failed: `failure` says why.
    Write,
    // The file is, or would become, larger than its readers take.
    TooLarge,
    // The file is there, but its content could not be read (`why`):
    // writing it would lose what it holds.
    NotRead,
    // Another program held the file for the whole wait (its write in place,
    // or its own lock on the file or on its changes).
    Held,
  };
  IniWriteError(const std::string& path, Reason reason, WriteFailure failure = {}, std::string why = {});
  const std::string& path() const { return path_; }
  Reason reason() const { return reason_; }
  bool tooLarge() const { return reason_ == Reason::TooLarge; }
  const WriteFailure& failure() const { return failure_; }
  // In the system's words, where it has some.
  const std::string& why() const { return why_; }

 private:
  std::string path_;
  Reason reason_;
  WriteFailure failure_;
  std::string why_;
};

// Reads an integer as the settings file stores it: optional sign, then
// decimal digits, or hexadecimal digits after "0x", "0X", "$", "x" or "X"
// (at most eight, so 0xFFFFFFFF is -1). Anything else, or a number out of
// range, is false.
bool ParseIniInteger(std::string_view text, int& value);

enum class IniRead;

// The content of an INI file in memory, line by line, so that what is not
// changed is written back exactly as it was read: every line the program
// does not write keeps its bytes and its line end, whatever its encoding.
//
// Lines are decoded one by one (UTF-8 where valid, else the legacy code
// page), so a hand-edited Latin-1 or CP932 line neither spoils the UTF-8
// lines beside it nor is re-encoded when another line is written.
//
// A document is a cheap handle: copies share the lines until one of them is
// changed. Parsing the same bytes again (every reader of the settings file
// opens it anew) gives the document of the last parse without parsing.
class IniDocument {
 public:
  IniDocument();
  // Parses the raw bytes of a file (any of the encodings above).
  static IniDocument Parse(std::string_view bytes);
  // The bytes to write: the lines as read, changed and new lines in UTF-8
  // (in UTF-16 for a UTF-16 file) with the file's line end (LF for a new
  // file), after the file's byte-order mark when it had one.
  std::string Serialize() const;
  // How many times bytes were really parsed in this process.
  static unsigned long long ParseCount();

  // True when the section holds at least one key: a header alone, as an
  // erased or emptied section may leave, does not count.
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The value of the first key of that name in the first section of that
  // name; `def` when the key is absent, "" when it is present and empty.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // The value as an integer (ParseIniInteger); `def` when the key is absent
  // or its value is no integer.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // True for every integer but 0; `def` when the value is no integer.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;
  // Every key line of the section with its own value, in file order.
  IniValues ReadSectionValues(std::string_view section) const;
  // The same key lines handed one by one to `visit`, without a copy of the
  // section; stops when `visit` returns false.
  void VisitSectionValues(std::string_view section, const SectionVisitor& visit) const;

  // The writers throw std::length_error, leaving the document partly
  // changed, when the texts written would pass 4 GiB in all.
  void WriteString(std::string_view section, std::string_view key,
                   std::string_view value);
  void DeleteKey(std::string_view section, std::string_view key);
  // Erases every section of that name, in one pass over the file however
  // many there are.
  void EraseSection(std::string_view section);
  // Makes the section hold exactly `values` in this order (no section at
  // all when `values` is empty); later sections of the same name go.
  void ReplaceSection(std::string_view section, const IniValues& values);

 private:
  friend class IniFile;
  friend IniRead ReadIniFile(const std::string& path, const LockWait& wait, IniDocument& doc, std::string* why,
                             bool toChange);
  friend void ChangeIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change,
                            const LockWait& wait, int* unlocked);
  enum class Kind : unsigned char { Other, Section, Key };
  enum class Utf16 : unsigned char { None, LittleEndian, BigEndian };
  struct Data;
  struct Line;
  using Range = std::pair<std::size_t, std::size_t>;

  // The parse to hand out for these bytes from now on (they were just
  // written from this document).
  static void Remember(std::string_view bytes, const IniDocument& doc);
  // Parse(), taking the bytes over; `toChange` for a document that is to be
  // changed and written at once.
  static IniDocument Parse(std::string&& bytes, bool toChange);
  static bool FromMemo(std::string_view bytes, std::size_t hash, bool toChange, IniDocument& doc);
  static IniDocument ParseNew(std::string&& bytes, std::size_t hash, bool toChange);
  Data& Mutable();

  std::string_view Text(const Line& l) const;
  static std::string_view RawOf(const Data& d, const Line& l);
  std::string_view NameOf(const Line& l) const;
  std::string_view ValueOf(const Line& l) const;
  // [first, last) line range of the first section of that name, or
  // first == npos when there is none. The range starts at the header.
  Range FindSection(std::string_view section) const;
  std::size_t FindKey(Range range, std::string_view key) const;
  std::size_t InsertPoint(Range range) const;
  std::size_t AppendSectionHeader(std::string_view section);
  Line MakeKey(std::string_view key, std::string_view value);
  void Reindex();

  std::shared_ptr<Data> d_;
};

// How a read of an INI file went.
enum class IniRead {
  Read,
  // There is no file (a first start): it reads as empty.
  Missing,
  // Larger than its readers take: at a start it reads as empty, and it is
  // never written.
  TooLarge,
  // Another program held it for the whole wait (its write in place, or its
  // own lock on the file).
  Held,
  // It is there, but could not be read.
  Unreadable,
};

// Reads the INI file at `path` as it is now, within `wait` for another
// program's write in place (one cut short is settled first): `doc` is its
// content when the result is Read, an empty document when it is Missing,
// and left as it was otherwise; `why` (when given) then says why, in the
// system's words, without the path. `toChange` for a document about to be
// changed and written.
IniRead ReadIniFile(const std::string& path, const LockWait& wait, IniDocument& doc, std::string* why = nullptr,
                    bool toChange = false);

// One change of the INI file at `path`: under the lock that every change of
// it takes (ChangeLock), the file is read as it is now (an empty document
// where there is none), handed to `change`, and, when `change` answers
// true, written back in one atomic replacement; all within `wait`. Throws
// IniWriteError, the file left as it was, when it could not be read or
// written, or when its bytes would be more than kMaxTextFileSize; a
// std::length_error of `change` (the document would pass 4 GiB) counts as
// a failed write. Where the change could take no lock, `unlocked` (when
// given) says why (ChangeLock::unlocked); else it is 0.
void ChangeIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change,
                   const LockWait& wait = {}, int* unlocked = nullptr);

// A read of an INI file that did not happen (IniFile): the file is there but
// could not be read (held by another program for the whole wait, larger
// than its readers take, or unreadable); `why` says why.
class IniReadError : public std::runtime_error {
 public:
  IniReadError(const std::string& path, IniRead read, std::string why);
  const std::string& path() const { return path_; }
  IniRead read() const { return read_; }
  const std::string& why() const { return why_; }

 private:
  std::string path_;
  IniRead read_;
  std::string why_;
};

// One INI file on disk, opened for one use. The object keeps no stale copy:
// every read sees the file as it is now (it is read again whenever it
// changed on disk), a missing file reads as empty, one that cannot be read
// throws IniReadError, and each write is one change of the file
// (ChangeIniFile: never of one that cannot be read). The program reads and
// changes its settings file through the settings store (settings_store.h)
// instead, which tells the user of every read or change that did not
// happen.
class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& FileName() const { return path_; }

  // True when the section holds at least one key (see IniDocument).
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // True for every integer but 0; `def` when the value is no integer.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;
  IniValues ReadSectionValues(std::string_view section) const;
  void VisitSectionValues(std::string_view section, const SectionVisitor& visit) const;

  // Writers; each throws IniWriteError when the file cannot be written.
  // Carriage returns, line feeds and NULs in names and values are written
  // as blanks: they would otherwise break the file's lines.
  void WriteString(std::string_view section, std::string_view key,
                   std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);
  // Replaces the whole section in one write: either the new keys are in
  // the file or the old ones still are.
  void ReplaceSection(std::string_view section, const IniValues& values);

 private:
  // What tells one state of the file on disk from another.
  struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const std::string& path);
  // The file's content, read again when the file changed since last time.
  const IniDocument& Current() const;

  template <typename Change>
  void Update(Change&& change);

  std::string path_;
  mutable bool known_ = false;  // doc_ holds the file as stamp_ describes it
  mutable FileStamp stamp_;
  mutable IniDocument doc_;
};

}  // namespace venmora
