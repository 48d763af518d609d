// Hostile and damaged files given to the real readers of the settings file,
// of style files and of the language module. Each case runs in a child
// process of its own, so that a reader that hangs is stopped at its limit
// and the time and peak memory of the reader alone can be measured (the
// child's CPU time, and its maximum resident set less that of a child that
// reads nothing).
//
// Time is judged by growth, the same on any machine: a reader whose work
// grows with its input reads the same kind of input at 1/256 of it, 1/16 and
// whole in the same run, and each size may take at most kMaxGrowthBySixteen
// times the CPU time of the one before (platform/cpu_time.h). The steps are
// of sixteen because a step of four may cross from sizes the caches hold to
// sizes they do not, and cost a linear writer six times the smaller size:
// too near the ten that such a step may take. Where growth hides a fault,
// the whole input is also read against a plain one of the same size and
// kind, in the same run, and may take at most kMaxCostOverPlain times as
// long: past a cap on the input (a module's ids stop at 65,535, so a search
// among the ids read so far costs each line no more past the first
// sixteenth), or where a sixteenth of the input costs mostly what any read
// costs (a pass over the file for each of 50,000 duplicate sections shows
// as sixty times a sixteenth of them, and as twenty times one section of as
// many lines).
#include "app/language_module.h"
#include "platform/child_report.h"
#include "platform/cpu_time.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"
#include "styles/comma_text.h"
#include "styles/style_reader.h"
#include "styles/style_commands.h"
#include "styles/style_storage.h"
#include "units/unit_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <time.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VENMORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENMORA_SANITIZED 1
#endif
#endif

namespace venmora {
namespace {

using test::kLeastReferenceCpuSeconds;
using test::kMaxCostOverPlain;
using test::kMaxGrowthBySixteen;
using test::kRounds;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr std::size_t kMiB = std::size_t{1} << 20;

#ifdef VENMORA_SANITIZED
// The sanitizer's shadow memory and quarantine make the memory figures
// meaningless.
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif

// The sizes a row's input is read at, as parts of the whole.
constexpr double kScales[] = {1.0 / 256, 1.0 / 16, 1.0};

// Deadlines for what must end, not speed goals, so long that no machine
// where the code is right comes near them: the smallest input of a row and
// a refused file take milliseconds here, even under the sanitizer.
constexpr double kSmallestInputCpuSeconds = 60;
constexpr double kRefusedWallSeconds = 60;

// The time on the clock a run may take besides its CPU time: a reader that
// waits on something uses none, and a loaded machine gives a child only a
// part of a core.
double WallSecondsFor(double cpuSeconds) { return 60 + 10 * cpuSeconds; }

struct ChildRun {
  bool finished = false;  // false: stopped at a limit
  bool passed = false;    // the case's own checks
  std::string failure;    // what the checks found
  double cpuSeconds = 0;  // user and system time
  long peakKiB = 0;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs `body` in a child, stopped once it has taken `cpuLimit` seconds of
// CPU time or `wallLimit` seconds on the clock; the child reports through a
// pipe whether its checks passed (an empty text) or what failed.
ChildRun RunInChild(const std::function<std::string()>& body, double cpuLimit, double wallLimit) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    test::ReportFromChild(fds[1], body);
  }
  ::close(fds[1]);
  clockid_t cpuClock{};
  const bool cpuClockKnown = ::clock_getcpuclockid(pid, &cpuClock) == 0;
  ChildRun run;
  int status = 0;
  struct rusage usage {};
  for (;;) {
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (done == pid) {
      run.finished = WIFEXITED(status);
      break;
    }
    timespec cpu{};
    const bool overCpu = cpuClockKnown && ::clock_gettime(cpuClock, &cpu) == 0 &&
                         static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9 > cpuLimit;
    if (overCpu || wallSeconds > wallLimit) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  const std::string report = test::ReadChildReport(fds[0]);
  run.peakKiB = usage.ru_maxrss;
  run.passed = run.finished && report == "ok";
  run.failure = run.finished ? report : "did not finish";
  return run;
}

// The settings file as the program reads it: empty where it cannot be read.
IniDocument SettingsAt(const std::string& path) { return ReadSettings(path).value_or(IniDocument()); }

UnitTable Units() {
  UnitTable units;
  InitUnits(units, 9.80665);
  return units;
}

std::string Expect(bool ok, const std::string& what) { return ok ? std::string() : what; }

// The settings file as the start-up reads it: the language, then the
// [Font], [Window] and [Settings] keys through one object, both style lists
// through objects of their own, each opened anew as the program does.
std::string StartUpReads(const std::string& path, int expectedTop, std::size_t ductLines = 1) {
  // As a start reads it: once, every step taking that read; a file it
  // could not read leaves the defaults.
  ReadSettingsForRun(path);
  const IniDocument settings = SettingsReadAtStart(path).value_or(IniDocument());
  const int lang = settings.ReadInteger("Common", "Lang", -1);
  settings.ReadString("Font", "Font_Name", "");
  settings.ReadInteger("Font", "Font_Size", 0);
  int top = -1;
  if (settings.SectionExists("Window")) {
    top = settings.ReadInteger("Window", "Top", -1);
    for (const char* key : {"Left", "Width", "Height", "D_prop", "H_prop"})
      settings.ReadInteger("Window", key, 0);
  }
  if (settings.SectionExists("Settings")) {
    for (const char* key : {"S_TOP", "S_cnt", "K_cnt"}) settings.ReadInteger("Settings", key, 0);
    settings.ReadString("Settings", "CfgPath", "");
    settings.ReadString("Settings", "SKM_SkinName", "");
  }
  std::vector<std::string> duct, defu;
  std::vector<StyleMessage> messages;
  LoadConfigList("Venmora_Duct.cfg", duct, true, settings, messages);
  LoadConfigList("Venmora_Defu.cfg", defu, true, settings, messages);
  if (top != expectedTop) return "Top read as " + std::to_string(top);
  if (expectedTop >= 0 && (lang != 0 || duct.size() != 16 * ductLines || defu.size() != 9 || !messages.empty()))
    return "the start-up keys or style lists were not read";
  return {};
}

// The import of a style file on the duct tab: refused with message 1149.
std::string ImportRefused(const std::string& path) {
  const auto result = ImportDuctStyles(path, Units(), kMaterialCount);
  if (result.ok) return "the import took the file";
  if (result.messages.empty() || result.messages.back().id != kMsgUnableToOpen)
    return "the import did not end with message 1149";
  return {};
}

// The most a language module may be (the reader refuses a larger one).
constexpr std::size_t kModuleBytes = std::size_t{4} << 20;

// A language module of `size` bytes made of `line` over and over, the rest
// a comment.
std::size_t WriteModule(const TempDir& d, std::size_t size, const std::string& line) {
  std::string s;
  s.reserve(size);
  while (s.size() + line.size() <= size) s += line;
  s.append(size - s.size(), '#');
  WriteBytes(d.File("venmora.JPN"), s);
  return kModuleBytes;
}

// The module read as the program reads it: what it took and passed over,
// checked by `check`.
std::string ReadModule(const TempDir& d, const std::function<bool(const ParsedModule&)>& check) {
  const std::optional<ParsedModule> module = ReadLanguageModule(d.File("venmora.JPN"));
  if (!module) return "the module was refused";
  if (module->passedOver.size() > kMostToldLines) return "more lines named than are told";
  return Expect(check(*module), "the module was not read as it should be");
}

struct HostileCase {
  const char* name;
  // Makes the input in `dir` (in the parent, before the clock starts), at
  // `scale` of its size for a case that grows, and gives the size of the
  // file that the memory limit is a multiple of.
  std::function<std::size_t(const TempDir& dir, double scale)> make;
  // Reads it as the program does and checks what it got, at that scale.
  std::function<std::string(const TempDir& dir, double scale)> read;
  // The reader's work grows with its input: read at each of kScales. Else
  // refused whatever the file holds, within a deadline.
  bool grows;
  // The row whose whole input is a plain one of the same size and kind,
  // where what this row adds should cost next to nothing: read whole, this
  // row may take at most kMaxCostOverPlain times as long as that row does.
  const char* plain = nullptr;
};

std::size_t Scaled(std::size_t size, double scale) {
  return static_cast<std::size_t>(static_cast<double>(size) * scale);
}

const char kDuctLine[] =
    "  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
const char kDefuLine[] = "  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0";

// A settings file of `size` bytes: the keys of a normal file, then a
// section of short keys to the end (at the size limit of 32 MiB, the
// largest file the program reads: some 2.5 million keys with these CRLF
// line ends).
std::string SettingsFileOfKeys(std::size_t size) {
  std::string s = std::string("[Common]\r\nLang=0\r\n[Window]\r\nTop=100\r\nLeft=120\r\nWidth=300\r\n") +
                  "Height=420\r\nD_prop=120\r\nH_prop=110\r\n[Settings]\r\nS_cnt=0\r\nK_cnt=0\r\n" +
                  "S_TOP=0\r\nCfgPath=/tmp/\r\nSKM_SkinName=\r\n[Venmora_Duct.cfg]\r\n0=" + kDuctLine +
                  "\r\n[Venmora_Defu.cfg]\r\n0=" + kDefuLine + "\r\n[History]\r\n";
  s.reserve(size);
  char line[32];
  for (int i = 0;; ++i) {
    const int n = std::snprintf(line, sizeof line, "k%d=%d\r\n", i, i % 1000);
    if (s.size() + static_cast<std::size_t>(n) > size) break;
    s.append(line, static_cast<std::size_t>(n));
  }
  s.append(size - s.size(), ';');  // a comment line to the last byte
  return s;
}

// A settings file of `size` bytes: the keys of a normal file, then a
// comment line to the last byte.
std::string SettingsFileOfSize(std::size_t size) {
  std::string s = std::string("[Common]\nLang=0\n[Window]\nTop=100\nLeft=120\nWidth=300\nHeight=420\n") +
                  "[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nCfgPath=/tmp/\nSKM_SkinName=\n[Venmora_Duct.cfg]\n0=" +
                  kDuctLine + "\n[Venmora_Defu.cfg]\n0=" + kDefuLine + "\n;";
  s.append(size - s.size() - 1, ';');
  return s + "\n";
}

// The settings file's writers, each the way the program uses it: a key of
// the settings dialog, a style list, and the shut-down's one replacement of
// the whole file. Where the file is too large for them (`refused`), each
// must be refused for its size, told through the handler, and leave the
// file as it was; a file well under the limit takes them all.
std::string WritesForSize(const std::string& path, bool refused) {
  std::string before, after;
  ReadFileBytes(path, before, 2 * kMaxTextFileSize);
  int refusals = 0;
  const auto attempt = [&](const std::function<void()>& write) {
    try {
      write();
    } catch (const IniWriteError& e) {
      refusals += e.tooLarge();
    }
  };
  attempt([&] { IniFile(path).WriteString("Settings", "CfgPath", "/home/user/styles/"); });
  attempt([&] { IniFile(path).ReplaceSection("Venmora_Duct.cfg", {{"0", kDuctLine}, {"1", kDuctLine}}); });
  attempt([&] {
    ChangeIniFile(path, [](IniDocument& doc) {
      doc.WriteString("Window", "Top", "1234");
      doc.WriteString("Settings", "SKM_SkinName", "Blue");
      return true;
    });
  });
  const int expected = refused ? 3 : 0;
  if (refusals != expected) return "refused for the size: " + std::to_string(refusals) + " of 3";
  if (!refused) {
    const IniFile ini(path);
    return Expect(ini.ReadString("Settings", "CfgPath", "") == "/home/user/styles/" &&
                      ini.ReadInteger("Window", "Top", 0) == 1234 &&
                      ini.ValueExists("Venmora_Duct.cfg", "1"),
                  "the writes were not taken");
  }
  ReadFileBytes(path, after, 2 * kMaxTextFileSize);
  return Expect(after == before, "a refused write changed the file");
}

// A user.reg of `size` bytes; at the size limit (128 MiB) the largest the
// legacy import reads. The older version's key holding its settings, hex
// values carried over thousands of continuation lines each (50,000 at the
// limit) and millions of short values of their own names, then a style
// list of some 400,000 lines and the outlet list, each part in proportion
// to the size; a comment line to the last byte.
std::string RegistryFileOfSize(std::size_t size) {
  const double scale = static_cast<double>(size) / kMaxUserRegBytes;
  std::string s =
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n#arch=win64\n\n"
      "[Software\\\\Brivane\\\\Venmora] 1700000000\n#time=1d9a2b3c4d5e6f7\n"
      "\"Top\"=dword:00000064\n\"Left\"=dword:00000078\n\"Width\"=dword:0000012c\n"
      "\"Height\"=dword:000001a4\n\"S_TOP\"=dword:00000001\n\"CfgPath\"=\"C:\\\\Styles\"\n"
      "\"Lang\"=dword:00000000\n";
  s.reserve(size);
  std::string bytesLine = "  ";
  for (int i = 0; i < 25; ++i) bytesLine += "4a,";
  bytesLine += "\\\n";  // 25 bytes a line, carried on by "\"
  for (int blob = 0; blob < 8; ++blob) {
    s += "\"Blob" + std::to_string(blob) + "\"=hex:01,\\\n";
    for (std::size_t line = 0; line < Scaled(50000, scale); ++line) s += bytesLine;
    s += "  02\n";
  }
  char line[64];
  for (int i = 0; s.size() < Scaled(std::size_t{72} << 20, scale); ++i) {
    s.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "\"v%d\"=\"\"\n", i)));
  }
  // A style line as a registry text: its quotes escaped.
  const auto quoted = [](std::string_view text) {
    std::string q = "\"";
    for (const char c : text) {
      if (c == '"') q += '\\';
      q += c;
    }
    return q + "\"\n";
  };
  const std::string ductLine = quoted(kDuctLine);
  s += "\n[Software\\\\Brivane\\\\Venmora\\\\Venmora_Duct.cfg] 1700000000\n";
  for (int i = 0; s.size() < Scaled(std::size_t{120} << 20, scale); ++i) {
    s.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "\"%d\"=", i)));
    s += ductLine;
  }
  s += "\n[Software\\\\Brivane\\\\Venmora\\\\Venmora_Defu.cfg] 1700000000\n\"0\"=" + quoted(kDefuLine) + ";";
  s.append(size - 1 - s.size(), ';');
  s += "\n";
  return s;
}

// What the legacy import reads of that file: the settings, then the two
// style lists line by line up to the first that is missing.
std::string LegacyImportReads(const std::string& path, double scale) {
  RegistryKey reg(path);
  if (!reg.OpenKeyReadOnly("Software\\Brivane\\Venmora")) return "the key did not open";
  const std::string lastOfAMillion = "v" + std::to_string(Scaled(1000000, scale));
  const bool settings = reg.ReadInteger("Top") == 100 && reg.ReadInteger("Width") == 300 &&
                        reg.ReadBool("S_TOP") && reg.ReadString("CfgPath") == "C:\\Styles" &&
                        reg.ReadInteger("Lang") == 0 && !reg.ValueExists("Font_Name") &&
                        reg.GetDataType("Blob7") == RegType::Binary && reg.ValueExists(lastOfAMillion);
  if (!settings) return "the settings were not read";
  std::size_t lines[2] = {0, 0};
  const char* lists[2] = {"Venmora_Duct.cfg", "Venmora_Defu.cfg"};
  for (int k = 0; k < 2; ++k) {
    RegistryKey list(path);
    if (!list.OpenKeyReadOnly(std::string("Software\\Brivane\\Venmora\\") + lists[k]))
      return std::string("no key ") + lists[k];
    if (list.ReadString("0") != (k == 0 ? kDuctLine : kDefuLine)) return "a style line was not read as stored";
    while (!list.ReadString(std::to_string(lines[k])).empty()) ++lines[k];
  }
  return Expect(lines[0] > Scaled(400000, scale) && lines[1] == 1, "the style lists were not read whole");
}

// A file of a [Window] section and the duct list (over many sections or
// one): its sections listed, the list replaced by one line, then erased.
std::string ListReplacedAndErased(const std::string& path) {
  IniFile ini(path);
  const bool listed = ini.ReadSections().size() == 2;
  ini.ReplaceSection("Venmora_Duct.cfg", {{"0", kDuctLine}});
  const bool one = IniFile(path).ReadSections().size() == 2 &&
                   ReadBytes(path) == "[Window]\nTop=7\n[Venmora_Duct.cfg]\n0=" + std::string(kDuctLine) + "\n";
  ini.EraseSection("Venmora_Duct.cfg");
  return Expect(listed && one && ReadBytes(path) == "[Window]\nTop=7\n", "the sections were not replaced or erased");
}

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      // A named pipe with no writer: opened without waiting and refused as
      // no regular file.
      {"fifo as settings file",
       [](const TempDir& d, double) { return ::mkfifo(d.File("settings.ini").c_str(), 0600) == 0 ? 1 : 0; },
       [](const TempDir& d, double) { return StartUpReads(d.File("settings.ini"), -1); }, false},
      {"fifo as style file",
       [](const TempDir& d, double) { return ::mkfifo(d.File("Venmora_Duct.cfg").c_str(), 0600) == 0 ? 1 : 0; },
       [](const TempDir& d, double) { return ImportRefused(d.File("Venmora_Duct.cfg")); }, false},
      {"folder as settings file",
       [](const TempDir& d, double) { return ::mkdir(d.File("settings.ini").c_str(), 0700) == 0 ? 1 : 0; },
       [](const TempDir& d, double) { return StartUpReads(d.File("settings.ini"), -1); }, false},
      {"folder as style file",
       [](const TempDir& d, double) { return ::mkdir(d.File("Venmora_Duct.cfg").c_str(), 0700) == 0 ? 1 : 0; },
       [](const TempDir& d, double) { return ImportRefused(d.File("Venmora_Duct.cfg")); }, false},
      // Read as a missing file; the first write creates the link's target
      // and leaves the link where the user put it.
      {"dangling link as settings file",
       [](const TempDir& d, double) {
         return ::symlink(d.File("linked.ini").c_str(), d.File("settings.ini").c_str()) == 0 ? 1 : 0;
       },
       [](const TempDir& d, double) {
         std::string failure = StartUpReads(d.File("settings.ini"), -1);
         IniFile(d.File("settings.ini")).WriteInteger("Common", "Lang", 0);
         struct stat st {};
         if (failure.empty() && (::lstat(d.File("settings.ini").c_str(), &st) != 0 || !S_ISLNK(st.st_mode) ||
                                 ReadBytes(d.File("linked.ini")) != "[Common]\nLang=0\n"))
           failure = "the write did not go through the link";
         return failure;
       },
       false},
      {"dangling link as style file",
       [](const TempDir& d, double) {
         return ::symlink(d.File("gone.cfg").c_str(), d.File("Venmora_Duct.cfg").c_str()) == 0 ? 1 : 0;
       },
       [](const TempDir& d, double) { return ImportRefused(d.File("Venmora_Duct.cfg")); }, false},
      // 32 MiB of commas: a style list with one empty field per comma.
      {"32 MiB of commas as style file",
       [](const TempDir& d, double scale) {
         WriteBytes(d.File("commas.cfg"), std::string(Scaled(kMaxTextFileSize, scale), ','));
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) { return ImportRefused(d.File("commas.cfg")); }, true},
      {"32 MiB of commas in a style-list section",
       [](const TempDir& d, double scale) {
         WriteBytes(d.File("settings.ini"),
                    "[Venmora_Duct.cfg]\n0=" + std::string(Scaled(kMaxTextFileSize, scale) - 24, ',') + "\n");
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double scale) {
         std::vector<std::string> fields;
         std::vector<StyleMessage> messages;
         const bool got = LoadConfigListFromSection(SettingsAt(d.File("settings.ini")), "Venmora_Duct.cfg", fields,
                                                    &messages);
         // The smallest lists of the kind have fewer fields than a list may.
         const std::size_t commas = Scaled(kMaxTextFileSize, scale) - 24;
         if (commas < kMaxStyleListFields) {
           return Expect(got && fields.size() == commas + 1 && messages.empty(), "a list of few fields was refused");
         }
         return Expect(!got && fields.empty() && messages.size() == 1 &&
                           messages[0].id == kMsgStyleListTooLarge && messages[0].arg == "Venmora_Duct.cfg",
                       "the list was not refused with its message");
       },
       true},
      // Larger than a style list may be: refused by its size, with the
      // message that says so (not that it is missing), before a byte of it
      // is read (a file of gigabytes was
      // scanned whole for control bytes first).
      {"style file over the size limit",
       [](const TempDir& d, double) {
         WriteBytes(d.File("large.cfg"), std::string(kMaxTextFileSize + 1, 'x'));
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) {
         const std::string path = d.File("large.cfg");
         const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
         if (watch < 0 || ::inotify_add_watch(watch, path.c_str(), IN_ACCESS) < 0) return std::string("no inotify");
         const auto result = ImportDuctStyles(path, Units(), kMaterialCount);
         alignas(inotify_event) char events[4096];
         const bool read = ::read(watch, events, sizeof events) > 0;
         ::close(watch);
         return Expect(!result.ok && result.messages.size() == 2 && result.messages[0].id == kMsgFileTooLarge &&
                           result.messages[0].arg == path && result.messages[1].id == kMsgUnableToOpen && !read,
                       read ? "the file was read" : "the import was not refused as too large and with 1149");
       },
       false},
      // One record whose name takes all the room: taken, with the name cut
      // to the length names are kept in, from a style file and from the
      // settings file alike.
      {"longest style name",
       [](const TempDir& d, double scale) {
         const std::size_t size = Scaled(kMaxTextFileSize, scale);
         const std::string head = "\xEF\xBB\xBF  1,\"";
         const std::string tail = std::string("\"") + (kDuctLine + 14) + "\r\n";
         WriteBytes(d.File("name.cfg"), head + std::string(size - head.size() - tail.size(), 'W') + tail);
         const std::string key = "[Venmora_Duct.cfg]\n0=  1,\"";
         WriteBytes(d.File("settings.ini"), key + std::string(size - key.size() - tail.size(), 'W') + tail);
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) {
         const std::string cut = std::string(254, 'W') + "\xE2\x80\xA6";
         const auto imported = ImportDuctStyles(d.File("name.cfg"), Units(), kMaterialCount);
         std::vector<std::string> fields;
         std::vector<StyleMessage> messages;
         LoadConfigListFromSection(SettingsAt(d.File("settings.ini")), "Venmora_Duct.cfg", fields, &messages);
         const auto started = ReadDuctStylesAtStartup(fields, Units());
         return Expect(imported.ok && imported.styles.size() == 1 && imported.styles[0].StyleName == cut &&
                           imported.styles[0].MaxVelocity == 10.0 && started.styles.size() == 1 &&
                           started.styles[0].StyleName == cut && started.messages.empty(),
                       "the record was not taken with its name cut");
       },
       true},
      {"32 MiB of empty lines as style file",
       [](const TempDir& d, double scale) {
         WriteBytes(d.File("lines.cfg"), std::string(Scaled(kMaxTextFileSize, scale), '\n'));
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) { return ImportRefused(d.File("lines.cfg")); }, true},
      // A style list of 50,000 lines in one section: listed, replaced and
      // erased.
      {"50,000 lines in one section",
       [](const TempDir& d, double scale) {
         std::string s = "[Window]\nTop=7\n[Venmora_Duct.cfg]\n";
         for (std::size_t i = 0; i < Scaled(50000, scale); ++i) s += std::to_string(i) + "=" + kDuctLine + "\n";
         WriteBytes(d.File("settings.ini"), s);
         return s.size();
       },
       [](const TempDir& d, double) { return ListReplacedAndErased(d.File("settings.ini")); }, true},
      // A file grown by a writer that appended its section again and again:
      // each step one pass over the file, whatever the count, as for the
      // lines of one section.
      {"50,000 duplicate sections",
       [](const TempDir& d, double scale) {
         std::string s = "[Window]\nTop=7\n";
         for (std::size_t i = 0; i < Scaled(50000, scale); ++i)
           s += "[Venmora_Duct.cfg]\n0=" + std::string(kDuctLine) + "\n";
         WriteBytes(d.File("settings.ini"), s);
         return s.size();
       },
       [](const TempDir& d, double) { return ListReplacedAndErased(d.File("settings.ini")); }, true,
       "50,000 lines in one section"},
      {"largest accepted settings file",
       [](const TempDir& d, double scale) {
         WriteBytes(d.File("settings.ini"), SettingsFileOfKeys(Scaled(kMaxTextFileSize, scale)));
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) {
         const std::string path = d.File("settings.ini");
         // The second start-up finds the parse of the first.
         std::string failure = StartUpReads(path, 100);
         if (failure.empty()) failure = StartUpReads(path, 100);
         return failure;
       },
       true},
      // Four bytes under the limit: every write that would carry the file
      // past it is refused (the readers would see an empty file from then
      // on), one that keeps it within the limit is not.
      {"settings file 4 bytes under the limit, written",
       [](const TempDir& d, double) {
         WriteBytes(d.File("settings.ini"), SettingsFileOfSize(kMaxTextFileSize - 4));
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) {
         const std::string path = d.File("settings.ini");
         std::string failure = WritesForSize(path, true);
         if (failure.empty()) {
           IniFile(path).WriteInteger("Window", "Top", 7);
           failure = StartUpReads(path, 7);
         }
         return failure;
       },
       false},
      // Half as large: every write is taken.
      {"16 MiB settings file, written",
       [](const TempDir& d, double scale) {
         WriteBytes(d.File("settings.ini"), SettingsFileOfSize(Scaled(kMaxTextFileSize / 2, scale)));
         return kMaxTextFileSize / 2;
       },
       [](const TempDir& d, double) {
         const std::string path = d.File("settings.ini");
         std::string failure = WritesForSize(path, false);
         if (failure.empty()) {
           IniFile(path).WriteInteger("Window", "Top", 7);
           failure = StartUpReads(path, 7, 2);
         }
         return failure;
       },
       true},
      // Past the limit already: never made larger, nor changed at all.
      {"settings file over the limit, written",
       [](const TempDir& d, double) {
         WriteBytes(d.File("settings.ini"), SettingsFileOfSize(kMaxTextFileSize + 1));
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) { return WritesForSize(d.File("settings.ini"), true); }, false},
      {"settings file one byte over the limit",
       [](const TempDir& d, double) {
         WriteBytes(d.File("settings.ini"), SettingsFileOfKeys(kMaxTextFileSize) + "\n");
         return kMaxTextFileSize;
       },
       [](const TempDir& d, double) { return StartUpReads(d.File("settings.ini"), -1); }, false},
      // A language module of lines the reader cannot take, each passed over
      // alone and counted, the first few named: no list of a million lines.
      {"4 MiB module of lines that cannot be read",
       [](const TempDir& d, double scale) { return WriteModule(d, Scaled(kModuleBytes, scale), "1094=\\q\n"); },
       [](const TempDir& d, double scale) {
         return ReadModule(d, [scale](const ParsedModule& m) {
           return m.entries.empty() && m.passedOverCount == Scaled(kModuleBytes, scale) / 8 &&
                  m.passedOver.size() == std::min(kMostToldLines, m.passedOverCount);
         });
       },
       true},
      // Every id the module may give, again and again, with the blanks and
      // tabs an editor leaves: the first of each id read, the others passed
      // over, each found given before at no more cost than a line that is
      // passed over for its text.
      {"4 MiB module of every id again, trailing blanks",
       [](const TempDir& d, double scale) {
         std::string s;
         for (int id = 0; s.size() < Scaled(kModuleBytes, scale); id = (id + 1) % 65536)
           s += std::to_string(id) + "=text \t\r\n";
         s.resize(Scaled(kModuleBytes, scale));
         WriteBytes(d.File("venmora.JPN"), s);
         return kModuleBytes;
       },
       [](const TempDir& d, double scale) {
         return ReadModule(d, [scale](const ParsedModule& m) {
           const bool whole = Scaled(kModuleBytes, scale) > 1000000;
           return m.entries.size() <= 65536 && (!whole || m.entries.size() == 65536) &&
                  std::all_of(m.entries.begin(), m.entries.end(),
                              [](const auto& e) { return std::string_view("text").starts_with(e.second); });
         });
       },
       true, "4 MiB module of lines that cannot be read"},
      // One entry of 4 MiB: its text, taken whole.
      {"4 MiB module of one entry",
       [](const TempDir& d, double scale) {
         WriteBytes(d.File("venmora.JPN"), "1094=" + std::string(Scaled(kModuleBytes, scale) - 5, 'W'));
         return kModuleBytes;
       },
       [](const TempDir& d, double scale) {
         return ReadModule(d, [scale](const ParsedModule& m) {
           return m.passedOverCount == 0 && m.entries.size() == 1 &&
                  m.entries[0].second.size() == Scaled(kModuleBytes, scale) - 5;
         });
       },
       true},
      // Larger than a module may be, or no regular file: refused whole.
      {"language module over the size limit",
       [](const TempDir& d, double) {
         WriteBytes(d.File("venmora.JPN"), std::string(kModuleBytes + 1, '#'));
         return kModuleBytes;
       },
       [](const TempDir& d, double) {
         return Expect(!ReadLanguageModule(d.File("venmora.JPN")), "the module was read");
       },
       false},
      {"fifo as language module",
       [](const TempDir& d, double) { return ::mkfifo(d.File("venmora.JPN").c_str(), 0600) == 0 ? 1 : 0; },
       [](const TempDir& d, double) {
         return Expect(!ReadLanguageModule(d.File("venmora.JPN")), "the module was read");
       },
       false},
      // Lines in three encodings in one file: each read in its own, and
      // kept byte for byte when another line is written.
      {"mixed encodings",
       [](const TempDir& d, double) {
         WriteBytes(d.File("settings.ini"),
                    "[Venmora_Duct.cfg]\r\n0=Caf\xE9\r\n1=\x95\x57\x8F\x80\r\n2=\xE6\xA8\x99\r\n");
         WriteBytes(d.File("mixed.cfg"), "; Caf\xE9\r\n; \x95\x57\r\n" + std::string(kDuctLine) + "\r\n");
         return std::size_t{64};
       },
       [](const TempDir& d, double) {
         const std::string path = d.File("settings.ini");
         SetLegacyCodePage(LegacyCodePage::Windows1252);
         const IniValues values = IniFile(path).ReadSectionValues("Venmora_Duct.cfg");
         IniFile(path).WriteInteger("Common", "Lang", 1);
         const auto result = ImportDuctStyles(d.File("mixed.cfg"), Units(), kMaterialCount);
         return Expect(values.size() == 3 && values[0].second == "Caf\xC3\xA9" &&
                           values[2].second == "\xE6\xA8\x99" &&
                           ReadBytes(path) ==
                               "[Venmora_Duct.cfg]\r\n0=Caf\xE9\r\n1=\x95\x57\x8F\x80\r\n2=\xE6\xA8\x99\r\n"
                               "\r\n[Common]\r\nLang=1\r\n" &&
                           result.ok && result.styles.size() == 1,
                       "the lines were not read in their encodings or not kept");
       },
       false},
  };
  return cases;
}

// The legacy import, on the largest file it reads (four times the largest
// settings file): a test of its own, which runs beside the others.
const HostileCase kLargestUserReg = {
    "largest accepted user.reg",
    [](const TempDir& d, double scale) {
      const std::size_t size = Scaled(kMaxUserRegBytes, scale);
      const std::string bytes = RegistryFileOfSize(size);
      WriteBytes(d.File("user.reg"), bytes);
      return bytes.size() == size ? bytes.size() : 0;
    },
    [](const TempDir& d, double scale) { return LegacyImportReads(d.File("user.reg"), scale); }, true};

const HostileCase& CaseNamed(std::string_view name);

// Reads the case's input, at each of kScales if it grows, and checks what
// was read, the growth of the CPU time (and its cost over its plain row's)
// and the memory of the whole input.
void ReadWithinBounds(const HostileCase& c) {
  SCOPED_TRACE(c.name);
  const std::vector<double> scales =
      c.grows ? std::vector<double>(std::begin(kScales), std::end(kScales)) : std::vector<double>{1.0};
  std::vector<std::unique_ptr<TempDir>> dirs;
  std::size_t size = 0;
  for (const double scale : scales) {
    dirs.push_back(std::make_unique<TempDir>());
    size = c.make(*dirs.back(), scale);
    ASSERT_GT(size, 0u) << "the input could not be made at " << scale << " of its size";
  }
  // Each read of an input on one made for it: a reader may change what it
  // reads (a list replaced, a file written), and a round read again.
  std::vector<bool> readBefore(scales.size(), false);
  const auto readAt = [&](std::size_t i, double cpuLimit) {
    if (readBefore[i]) {
      dirs[i] = std::make_unique<TempDir>();
      c.make(*dirs[i], scales[i]);
    }
    readBefore[i] = true;
    return RunInChild([&] { return c.read(*dirs[i], scales[i]); }, cpuLimit,
                      c.grows ? WallSecondsFor(cpuLimit) : kRefusedWallSeconds);
  };
  // The plain row's whole input, read in a child as this row's is.
  const HostileCase* plain = c.plain ? &CaseNamed(c.plain) : nullptr;
  const auto readPlain = [&] {
    const TempDir plainDir;
    plain->make(plainDir, 1.0);
    const ChildRun p = RunInChild([&] { return plain->read(plainDir, 1.0); }, kSmallestInputCpuSeconds,
                                  WallSecondsFor(kSmallestInputCpuSeconds));
    EXPECT_TRUE(p.passed) << "the plain row " << plain->name << ": " << p.failure;
    return p.cpuSeconds;
  };
  double plainSeconds = 0;
  std::vector<double> taken, limits;  // CPU seconds at each scale, and what they were allowed
  ChildRun run, idle;
  for (std::size_t i = 0; i < scales.size(); ++i) {
    // What a child that reads nothing holds, forked from the test as it is
    // now: the floor the reader's memory adds to.
    if (scales[i] == 1) idle = RunInChild([] { return std::string(); }, kRefusedWallSeconds, kRefusedWallSeconds);
    if (i == 0) {
      limits.push_back(c.grows ? kSmallestInputCpuSeconds : kRefusedWallSeconds);
      run = readAt(i, limits.back());
      ASSERT_TRUE(run.finished) << "not done within " << limits.back() << " s at " << scales[i] << " of its size";
    } else {
      const bool againstPlain = plain && scales[i] == 1;
      double reference = taken.back();
      if (againstPlain) plainSeconds = readPlain();
      for (int round = 1;; ++round) {
        double limit = kMaxGrowthBySixteen * std::max(reference, kLeastReferenceCpuSeconds);
        if (againstPlain) {
          limit = std::min(limit, kMaxCostOverPlain * std::max(plainSeconds, kLeastReferenceCpuSeconds));
        }
        limits.push_back(limit);
        run = readAt(i, limits.back());
        if (run.finished || round == kRounds) break;
        std::printf("[ hostile ] %s at %g of its size: over %.3f s in round %d\n", c.name, scales[i],
                    limits.back(), round);
        // The smaller and the plain input once more, on the machine as
        // loaded as it is now.
        limits.pop_back();
        reference = readAt(i - 1, limits.back()).cpuSeconds;
        if (againstPlain) plainSeconds = readPlain();
      }
      char over[160];
      std::snprintf(over, sizeof over, "over %g times the %.3f s of a sixteenth of that%s", kMaxGrowthBySixteen,
                    reference, againstPlain ? " or" : "");
      if (againstPlain) {
        std::snprintf(over + std::strlen(over), sizeof over - std::strlen(over),
                      " over %g times the %.3f s of the plain row", kMaxCostOverPlain, plainSeconds);
      }
      ASSERT_TRUE(run.finished) << "at " << scales[i] << " of its size, " << over << ", in each of " << kRounds
                                << " rounds";
    }
    EXPECT_TRUE(run.passed) << "at " << scales[i] << " of its size: " << run.failure;
    taken.push_back(run.cpuSeconds);
  }
  const double usedMiB = static_cast<double>(run.peakKiB - idle.peakKiB) / 1024.0;
  std::string figures;
  char figure[64];
  for (std::size_t i = 0; i < taken.size(); ++i) {
    std::snprintf(figure, sizeof figure, " %.3f", taken[i]);
    figures += figure;
    if (i > 0) {
      std::snprintf(figure, sizeof figure, " (x%.1f of x%.0f)",
                    taken[i] / std::max(taken[i - 1], kLeastReferenceCpuSeconds), kMaxGrowthBySixteen);
      figures += figure;
    }
  }
  if (plain) {
    std::snprintf(figure, sizeof figure, " (x%.2f of plain, x%.0f)",
                  taken.back() / std::max(plainSeconds, kLeastReferenceCpuSeconds), kMaxCostOverPlain);
    figures += figure;
  }
  std::printf("[ hostile ] %-48s %7.1f MiB, CPU s:%s\n", c.name, usedMiB, figures.c_str());
  // A small multiple of the file's size, over a few megabytes of lists and
  // buffers.
  if (kMeasureMemory) {
    EXPECT_LT(usedMiB, 8.0 * static_cast<double>(size) / kMiB + 16) << "MiB";
  }
}

const HostileCase& CaseNamed(std::string_view name) {
  const auto& cases = Cases();
  const auto found = std::find_if(cases.begin(), cases.end(), [&](const HostileCase& c) { return c.name == name; });
  if (found == cases.end()) std::abort();  // a row names a plain row that the table lacks
  return *found;
}

TEST(HostileInput, RefusedOrReadInBoundedTimeAndMemory) {
  for (const HostileCase& c : Cases()) ReadWithinBounds(c);
}

TEST(HostileInput, LargestUserRegReadInBoundedTimeAndMemory) { ReadWithinBounds(kLargestUserReg); }

}  // namespace
}  // namespace venmora
