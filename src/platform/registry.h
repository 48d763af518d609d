#pragma once
// Read-only access to the settings an earlier version of the program left
// in a Wine prefix: the per-user key tree (HKEY_CURRENT_USER) is the text
// file "user.reg" of the prefix ($WINEPREFIX, else ~/.wine).
//
// The file format, as Wine writes it:
//   WINE REGISTRY Version 2
//   ;; comments
//   [Software\\Brivane\\Venmora] 1700000000      key (relative to the hive)
//   #time=1d9a...                                 key metadata, ignored
//   "Width"=dword:000001ea                        REG_DWORD
//   "CfgPath"="C:\\Users\\me\\Styles"             REG_SZ
//   "Path"=str(2):"%USERPROFILE%\\x"              REG_EXPAND_SZ (str(7): multi)
//   "Blob"=hex:01,02,\                            REG_BINARY, continued
//     03                                           after a trailing "\"
//   "Big"=hex(b):01,00,00,00,00,00,00,00          other types by number
//   @="default value"
// Quoted texts are UTF-8 with C-like escapes (\\ \" \n \r \t ..., octal, and
// \xHHHH for one UTF-16 unit). Key and value names compare without regard
// to ASCII letter case.
//
// Nothing here ever writes the file. A file that is missing, not a regular
// file, larger than kMaxUserRegBytes or without the header holds no keys;
// a line that cannot be read is skipped, so its value counts as absent.
// The file is opened as every file the program reads (file_open.h): only
// when it is a regular file, and never as a terminal of the program.

#include "platform/large_blocks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace venmora {

// Value types of the file (the numbers that hex(N) names).
enum class RegType : std::uint32_t {
  None = 0,
  String = 1,        // REG_SZ
  ExpandString = 2,  // REG_EXPAND_SZ
  Binary = 3,        // REG_BINARY
  Dword = 4,         // REG_DWORD
  DwordBigEndian = 5,
  Link = 6,
  MultiString = 7,
  Qword = 11,
};

// A read that the value's type or data does not allow (an integer read of a
// text, a text read of raw bytes, a value that does not exist, ...).
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The values of the keys read from a file, each key by its index in the
// list that was read, as the file holds them: for each key and name (names
// compared without regard to ASCII letter case; the last line of a name
// wins) its type number and its data bytes (texts as UTF-16 LE with their
// terminating NUL, numbers little-endian). Names and data share one block
// of text and each value is a small record in a table indexed by key and
// name, so that keys of millions of values cost a few times the file's size
// at most and finding a value costs the same however many there are.
class RegistryValues {
 public:
  struct Value {
    std::string_view name;  // "" for the default value "@"
    std::uint32_t type = 0;
    std::string_view data;
  };

  // Room for the values that a file of `fileBytes` bytes can hold; memory
  // the values do not fill is never touched.
  void Reserve(std::size_t fileBytes);
  void Store(std::uint32_t key, std::string_view name, std::uint32_t type, std::string_view data);
  // The value of that name in that key; what it refers to stays valid
  // until the next Store or Clear.
  std::optional<Value> Find(std::uint32_t key, std::string_view name) const;
  std::size_t size() const { return records_.size(); }
  void Clear();

 private:
  struct Record {
    std::uint32_t nameOff, nameLen, dataOff, dataLen, type, key;
  };
  std::size_t Slot(std::uint32_t key, std::string_view name, std::uint32_t hash) const;
  void Grow();

  LargeString text_;
  LargeVector<Record> records_;
  LargeVector<std::uint64_t> slots_;  // 0 for none
};

// Larger files are not read at all: real user.reg files are a few MB.
inline constexpr std::size_t kMaxUserRegBytes = 128u << 20;

// Path of the HKEY_CURRENT_USER file: $WINEPREFIX/user.reg when WINEPREFIX
// is set and not empty, else $HOME/.wine/user.reg; "" without either.
std::string CurrentUserRegistryFile();

// Keys of a registry file read together, in one pass over the file: a
// start-up that needs a key and its subkeys reads the file once. Key paths
// have their parts separated by "\"; empty parts ("Software\\\Brivane")
// count as none, and letter case (ASCII) does not count.
class RegistryKeys {
 public:
  // Whether to keep the value `name` of the key of that index (its place
  // in the paths asked for).
  using ValueFilter = std::function<bool(std::uint32_t key, std::string_view name)>;

  // The keys `paths` of `file`; of their values only those that `keep`
  // takes, when it is given (a key of millions of values that nobody asks
  // for then costs no memory). A file that is missing, not a regular file
  // (it is not even opened then), larger than kMaxUserRegBytes or without
  // the header holds none of them. Never throws for a bad file; only memory
  // can run out. The time it takes grows with the file's size alone,
  // however many keys are asked for.
  static RegistryKeys Load(const std::string& file, const std::vector<std::string>& paths,
                           const ValueFilter& keep = {});

  // The index of `path` among the keys read; std::nullopt when it was not
  // asked for or does not exist in the file (a key exists when the file
  // names it or one of its subkeys).
  std::optional<std::uint32_t> Find(std::string_view path) const;
  const RegistryValues& values() const { return values_; }

 private:
  std::vector<std::string> paths_;  // as compared
  std::vector<char> exists_;
  RegistryValues values_;
};

// The registry reader the start-up uses: one hive, one open key at a time,
// read access only.
class RegistryKey {
 public:
  // HKEY_CURRENT_USER of the Wine prefix (CurrentUserRegistryFile()).
  RegistryKey();
  // Each key opened is read from that file.
  explicit RegistryKey(std::string hiveFile);
  // Keys read already: only those open, and no file is read.
  explicit RegistryKey(std::shared_ptr<const RegistryKeys> keys);

  // Opens an existing key; false (and no key open) when it does not exist
  // or the hive cannot be read. Never creates anything, never throws but
  // for lack of memory.
  bool OpenKeyReadOnly(std::string_view path);
  void CloseKey();
  bool HasCurrentKey() const { return open_; }

  bool ValueExists(std::string_view name) const;
  // The value's type; RegistryError when it does not exist.
  RegType GetDataType(std::string_view name) const;
  // A REG_DWORD of four bytes; RegistryError for anything else.
  int ReadInteger(std::string_view name) const;
  // ReadInteger() != 0.
  bool ReadBool(std::string_view name) const;
  // A REG_SZ or REG_EXPAND_SZ as stored (nothing expanded), up to its first
  // NUL; "" for a value without data of any type and for an absent value;
  // RegistryError for data of another type.
  std::string ReadString(std::string_view name) const;

 private:
  std::optional<RegistryValues::Value> Find(std::string_view name) const;

  std::string file_;
  bool given_ = false;  // keys_ came with the reader
  std::shared_ptr<const RegistryKeys> keys_;
  std::uint32_t key_ = 0;
  bool open_ = false;
};

}  // namespace venmora
