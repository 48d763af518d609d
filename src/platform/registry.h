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

#include "platform/large_blocks.h"

#include <cstddef>
#include <cstdint>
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

// The values of one key as the file holds them: for each name (compared
// without regard to ASCII letter case; the last line of a name wins) its
// type number and its data bytes (texts as UTF-16 LE with their terminating
// NUL, numbers little-endian). Names and data share one block of text and
// each value is a small record in a table indexed by name, so that a key of
// millions of values costs a few times the file's size at most and finding
// a value costs the same however many there are.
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
  void Store(std::string_view name, std::uint32_t type, std::string_view data);
  // The value of that name; what it refers to stays valid until the next
  // Store or Clear.
  std::optional<Value> Find(std::string_view name) const;
  std::size_t size() const { return records_.size(); }
  void Clear();

 private:
  struct Record {
    std::uint32_t nameOff, nameLen, dataOff, dataLen, type;
  };
  std::size_t Slot(std::string_view name, std::uint32_t hash) const;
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

// The values of one key of a registry file; std::nullopt when the key does
// not exist (a key exists when the file names it or one of its subkeys).
// The path's parts are separated by "\"; empty parts ("Software\\\Brivane")
// count as none. Never throws for a bad file; only memory can run out. The
// time it takes grows with the file's size alone.
std::optional<RegistryValues> LoadRegistryKey(const std::string& file, std::string_view keyPath);

// The registry reader the start-up uses: one hive, one open key at a time,
// read access only.
class RegistryKey {
 public:
  // HKEY_CURRENT_USER of the Wine prefix (CurrentUserRegistryFile()).
  RegistryKey();
  explicit RegistryKey(std::string hiveFile);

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
  std::string file_;
  bool open_ = false;
  RegistryValues values_;
};

}  // namespace venmora
