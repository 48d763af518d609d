// An earlier version of Venmora, run under Wine, kept its settings and its
// two style lists in the prefix's user.reg, under the key
// HKEY_CURRENT_USER\Software\Brivane\Venmora. On the first start of this
// version (the settings file has no [Window] yet) they are carried into the
// settings file, so that the start-up that follows restores what the
// earlier version left behind. user.reg is only read. The folder of the
// last style file is a Windows path there; it is carried over as the folder
// of this system that the prefix's drive letters give, or not at all.
//
// Everything is gathered in memory and the settings file is replaced in one
// atomic write: a crash or a full disk during the import leaves either the
// old file or the whole import, never half of it. Where a value of
// the wrong type stops the import part way, what was gathered before it is
// still written, as one piece.
//
// user.reg is read once in a start, in one pass for the key and both style
// lists (it may be large): the window's construction, which looks up the
// language, and the import that follows take the same read. Nothing is
// written that the program cannot read back: a style list longer than its
// reader takes, or than the settings file can hold, is carried over as far
// as it fits, in whole lines, and the user is told.
#include "app/startup_steps.h"

#include "app/settings_path.h"
#include "app/string_table.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "styles/comma_text.h"
#include "styles/style_reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace {

using venmora::IniDocument;
using venmora::RegistryKey;
using venmora::RegistryKeys;

constexpr const char kDuctList[] = "Venmora_Duct.cfg";
constexpr const char kDefuList[] = "Venmora_Defu.cfg";

// "Software\" + "\Brivane\Venmora": the doubled separator counts as one.
std::string LegacyKeyPath()
{
    const std::string &tail = venmora::LoadStr(1097);
    return "Software\\" + (tail.empty() ? venmora::LoadStrEnglish(1097) : tail);
}

std::string Decimal(long long v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// One state of a file on disk; a file that is not there has none.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileState &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileState> StateOf(const std::string &path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileState{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The values of the legacy key that the import reads.
constexpr std::string_view kSettingNames[] = {"Top",       "Left",         "Width",     "Height",    "D_prop",
                                               "H_prop",    "CfgTop",       "CfgLeft",   "Font_Charset",
                                               "Font_Name", "Font_Size",    "Font_Style", "S_cnt",
                                               "K_cnt",     "S_TOP",        "CfgPath",   "SKM_SkinName",
                                               "Lang"};

bool IsSettingName(std::string_view name)
{
    for (const std::string_view setting : kSettingNames)
        if (SameIgnoringAsciiCase(name, setting))
            return true;
    return false;
}

bool IsLineNumber(std::string_view name)
{
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

// The read of user.reg that this start takes, until the import lets it go.
struct LegacyRead {
    std::string file, key;
    std::optional<FileState> state;
    std::shared_ptr<const RegistryKeys> keys;
};

LegacyRead &CurrentRead()
{
    static LegacyRead read;
    return read;
}

// The legacy key and its two style lists, read in one pass over user.reg;
// the read of this start again while the file is as it was then.
std::shared_ptr<const RegistryKeys> LegacyKeys()
{
    LegacyRead &read = CurrentRead();
    const std::string file = venmora::CurrentUserRegistryFile();
    const std::string key = LegacyKeyPath();
    const std::optional<FileState> state = StateOf(file);
    if (read.keys && state && read.state == state && read.file == file && read.key == key)
        return read.keys;
    // Of the key only the settings, of the style lists only their lines: a
    // key that holds much else costs no memory.
    const auto wanted = [](std::uint32_t k, std::string_view name) {
        return k == 0 ? IsSettingName(name) : IsLineNumber(name);
    };
    read = {file, key, state,
            std::make_shared<const RegistryKeys>(
                RegistryKeys::Load(file, {key, key + "\\" + kDuctList, key + "\\" + kDefuList}, wanted))};
    return read.keys;
}

// The entry of `folder` named `name`, found as Wine finds it: the exact name
// first, else one that differs only in letter case. Empty when none.
std::filesystem::path EntryOf(const std::filesystem::path &folder, const std::string &name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return folder / name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (SameIgnoringAsciiCase(it->path().filename().string(), name))
            return it->path();
    return {};
}

// The folder of this system that a Windows path of the earlier version
// ("C:\users\tanaka\Documents\Styles") names inside the Wine prefix: the
// drive through the prefix's link "dosdevices/c:", or for drive C without
// such a link the prefix's folder "drive_c", then each part of the path in
// its folder. Empty when the path names no drive letter, its drive is not
// known to the prefix or the folder does not exist: the program then opens
// its file dialogs at its default folder instead of at a name it cannot
// find.
std::string FolderInPrefix(const std::string &windowsPath, const std::filesystem::path &prefix)
{
    namespace fs = std::filesystem;
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || AsciiLower(windowsPath[0]) < 'a' ||
        AsciiLower(windowsPath[0]) > 'z' || (windowsPath.size() > 2 && windowsPath[2] != '\\' && windowsPath[2] != '/'))
        return {};
    const std::string drive = std::string(1, AsciiLower(windowsPath[0])) + ":";
    std::error_code ec;
    fs::path folder = prefix / "dosdevices" / drive;
    if (!fs::is_directory(folder, ec)) {
        folder = prefix / "drive_c";
        if (drive != "c:" || !fs::is_directory(folder, ec))
            return {};
    }
    std::size_t start = 2;
    while (start < windowsPath.size()) {
        std::size_t end = windowsPath.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = windowsPath.size();
        const std::string part = windowsPath.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return {};
        folder = EntryOf(folder, part);
        if (folder.empty())
            return {};
    }
    const fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec))
        return {};
    return real.string();
}

// The Wine prefix that holds user.reg.
std::filesystem::path PrefixFolder()
{
    return std::filesystem::path(venmora::CurrentUserRegistryFile()).parent_path();
}

// What the older version left, with the defaults of values it did not.
struct LegacySettings {
    int Top = 0, Left = 0, Width = 490, Height = 600, D_prop = 105, H_prop = 105;
    int CfgTop = 0, CfgLeft = 0;
    int Font_Charset = 1;
    std::string Font_Name;
    int Font_Size = 10;
    std::string Font_Style;
    int S_cnt = 0, K_cnt = 0;
    bool S_TOP = false;
    std::string CfgPath, SKM_SkinName;
    int Lang = 1;
};

// Throws when a value is stored with a type its setting cannot take.
LegacySettings ReadLegacySettings(const RegistryKey &reg)
{
    LegacySettings s;
    auto integer = [&](const char *name, int &v) {
        if (reg.ValueExists(name))
            v = reg.ReadInteger(name);
    };
    auto text = [&](const char *name, std::string &v) {
        if (reg.ValueExists(name))
            v = reg.ReadString(name);
    };
    integer("Top", s.Top);
    integer("Left", s.Left);
    integer("Width", s.Width);
    integer("Height", s.Height);
    integer("D_prop", s.D_prop);
    integer("H_prop", s.H_prop);
    integer("CfgTop", s.CfgTop);
    integer("CfgLeft", s.CfgLeft);
    integer("Font_Charset", s.Font_Charset);
    text("Font_Name", s.Font_Name);
    integer("Font_Size", s.Font_Size);
    text("Font_Style", s.Font_Style);
    integer("S_cnt", s.S_cnt);
    integer("K_cnt", s.K_cnt);
    if (reg.ValueExists("S_TOP"))
        s.S_TOP = reg.ReadBool("S_TOP");
    text("CfgPath", s.CfgPath);
    text("SKM_SkinName", s.SKM_SkinName);
    integer("Lang", s.Lang);
    return s;
}

int ReadIniInteger(const IniDocument &doc, const char *section, const char *key, int def)
{
    if (!doc.ValueExists(section, key))
        return def;
    int v;
    return venmora::ParseIniInteger(doc.ReadString(section, key, ""), v) ? v : def;
}

void WriteSettings(IniDocument &doc, const LegacySettings &s)
{
    auto integer = [&](const char *section, const char *key, int v) {
        doc.WriteString(section, key, Decimal(v));
    };
    integer("Window", "Top", s.Top);
    integer("Window", "Left", s.Left);
    integer("Window", "Width", s.Width);
    integer("Window", "Height", s.Height);
    integer("Window", "D_prop", s.D_prop);
    integer("Window", "H_prop", s.H_prop);
    integer("Window", "CfgTop", s.CfgTop);
    integer("Window", "CfgLeft", s.CfgLeft);

    if (!s.Font_Name.empty() && doc.ReadString("Font", "Font_Name", "").empty()) {
        integer("Font", "Font_Charset", s.Font_Charset);
        doc.WriteString("Font", "Font_Name", s.Font_Name);
        integer("Font", "Font_Size", s.Font_Size);
        doc.WriteString("Font", "Font_Style", s.Font_Style);
    }

    integer("Settings", "S_cnt", s.S_cnt);
    integer("Settings", "K_cnt", s.K_cnt);
    doc.WriteString("Settings", "S_TOP", s.S_TOP ? "1" : "0");
    if (!s.CfgPath.empty())
        doc.WriteString("Settings", "CfgPath", s.CfgPath);
    if (doc.ReadString("Settings", "SKM_SkinName", "def") == "def")
        doc.WriteString("Settings", "SKM_SkinName", s.SKM_SkinName);
    if (ReadIniInteger(doc, "Common", "Lang", -1) < 0)
        integer("Common", "Lang", s.Lang);
}

// The lines "0", "1", ... of one legacy style list, up to the first that is
// absent or empty, handed one by one to `take` until it takes no more; none
// when the subkey does not exist. Throws for a line read that is stored as
// something other than text.
void ReadLegacyList(const std::shared_ptr<const RegistryKeys> &keys, const char *list,
                    const std::function<bool(const std::string &)> &take)
{
    RegistryKey reg(keys);
    if (!reg.OpenKeyReadOnly(LegacyKeyPath() + "\\" + list))
        return;
    for (std::size_t i = 0;; ++i) {
        const std::string line = reg.ReadString(Decimal(static_cast<long long>(i)));
        if (line.empty() || !take(line))
            return;
    }
}

// A style line as the reader of the settings file will find it: line breaks
// and NULs written as blanks, blanks and tabs around it left out.
std::string_view AsReadBack(const std::string &line, std::string &scratch)
{
    scratch = line;
    for (char &c : scratch)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    std::string_view v(scratch);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}

// One list's section: its style lines under "0", "1", ... without gaps,
// comment lines left out. Only whole lines that the list's reader takes (no
// more fields than it splits) and that keep the settings file within the
// size it is read at go in; the first line that does not ends the list.
class ListSection {
public:
    // `room`: the bytes the file may still grow by.
    ListSection(const char *list, std::size_t room)
        : list_(list), room_(room), bytes_(std::strlen(list) + 6), styles_(std::strcmp(list, kDefuList) == 0)
    {
        full_ = bytes_ > room_;
    }

    // False once the list is full: this line and all after it are left out.
    bool Take(const std::string &line)
    {
        if (line.empty() || line[0] == ';')
            return true;
        if (!full_) {
            std::string key = Decimal(static_cast<long long>(values_.size()));
            // "key=line" and a line end of two bytes at most.
            const std::size_t cost = key.size() + line.size() + 3;
            const std::string_view read = AsReadBack(line, scratch_);
            fields_.clear();
            full_ = bytes_ + cost > room_ ||
                    (!read.empty() &&
                     !venmora::SplitCommaText(read, fields_, venmora::kMaxStyleListFields - fieldCount_));
            if (!full_) {
                fieldCount_ += fields_.size();
                for (const std::string &field : fields_)
                    styles_.Add(field);
                bytes_ += cost;
                values_.emplace_back(std::move(key), line);
                return true;
            }
        }
        cut_ = true;
        return false;
    }

    // Replaces the section by the lines taken; gives the number of styles
    // carried over, as the start-up reads them (a line may hold several),
    // when some were left out. `room` is lowered by what the section takes.
    std::optional<std::size_t> WriteTo(IniDocument &doc, std::size_t &room) const
    {
        doc.EraseSection(list_);
        doc.ReplaceSection(list_, values_);
        if (!values_.empty())
            room -= std::min(room, bytes_);
        if (!cut_)
            return std::nullopt;
        return styles_.Records();
    }

private:
    const char *list_;
    std::size_t room_;
    std::size_t bytes_;  // the header, and a blank line before it, to begin with
    bool full_ = false;
    bool cut_ = false;
    std::size_t fieldCount_ = 0;
    venmora::StyleRecordCounter styles_;
    venmora::IniValues values_;
    std::vector<std::string> fields_;
    std::string scratch_;
};

// Whether the import is still to come: the settings file, as the start
// read it, has no [Window] yet. A run that could not read the file imports
// nothing: it writes nothing to it.
bool ImportAwaited(const std::string &path)
{
    const std::optional<IniDocument> settings = venmora::SettingsReadAtStart(path);
    return settings && !settings->SectionExists("Window");
}

} // namespace

std::optional<int> LegacyLanguage()
{
    if (!ImportAwaited(venmora::GetSettingsPath()))
        return std::nullopt;
    RegistryKey reg(LegacyKeys());
    if (!reg.OpenKeyReadOnly(LegacyKeyPath()) || !reg.ValueExists("Lang"))
        return std::nullopt;
    try {
        // Only settings the import will carry over: none when a value of
        // the wrong type stops it.
        const int lang = ReadLegacySettings(reg).Lang;
        if (lang == 0 || lang == 1)
            return lang;
    } catch (...) {
    }
    return std::nullopt;
}

LegacyImport ImportRegistrySettings()
{
    LegacyImport result;
    // The settings file first: once it has [Window] nothing is imported, and
    // the registry file (which may be large) is not even opened.
    const std::string path = venmora::GetSettingsPath();
    if (!ImportAwaited(path))
        return result;

    // The read goes with this call, whichever way it ends.
    const std::shared_ptr<const RegistryKeys> keys = LegacyKeys();
    CurrentRead() = {};
    LegacySettings legacy;
    {
        RegistryKey reg(keys);
        if (!reg.OpenKeyReadOnly(LegacyKeyPath()))
            return result;
        try {
            legacy = ReadLegacySettings(reg);
        } catch (...) {
            return result;  // a value of the wrong type: nothing is imported
        }
    }
    legacy.CfgPath = FolderInPrefix(legacy.CfgPath, PrefixFolder());

    // One change of the file: another instance starting at the same time
    // either imported first, and this one finds [Window], or finds this
    // one's import.
    std::vector<std::pair<std::string, std::size_t>> cut;
    bool written = false;
    const bool stored = venmora::ChangeSettings(path, [&](IniDocument &doc) {
        if (doc.SectionExists("Window"))
            return false;
        WriteSettings(doc, legacy);
        // What the lists may take of the file: the rest of its size once the
        // settings are in and the old lists are gone.
        IniDocument settingsOnly = doc;
        settingsOnly.EraseSection(kDuctList);
        settingsOnly.EraseSection(kDefuList);
        const std::size_t size = settingsOnly.Serialize().size();
        std::size_t room = venmora::kMaxTextFileSize > size ? venmora::kMaxTextFileSize - size : 0;
        for (const char *list : {kDuctList, kDefuList}) {
            ListSection section(list, room);
            try {
                // Lines past what the list takes are not even read.
                ReadLegacyList(keys, list, [&section](const std::string &line) { return section.Take(line); });
            } catch (...) {
                // A style line stored as something other than text ends the
                // import; the lists after it are left as they are.
                break;
            }
            if (const std::optional<std::size_t> kept = section.WriteTo(doc, room))
                cut.emplace_back(list, *kept);
        }
        written = true;
        return true;
    });
    result.imported = stored && written;
    if (result.imported)
        result.cutLists = std::move(cut);
    return result;
}
