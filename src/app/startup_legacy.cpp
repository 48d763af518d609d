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
#include "app/startup_steps.h"

#include "app/settings_path.h"
#include "app/string_table.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/text_file.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace {

using venmora::IniDocument;
using venmora::RegistryKey;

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

bool SameIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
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
// absent or empty; none when the subkey does not exist. Throws for a line
// stored as something other than text.
std::vector<std::string> ReadLegacyList(const char *list)
{
    std::vector<std::string> lines;
    RegistryKey reg;
    if (!reg.OpenKeyReadOnly(LegacyKeyPath() + "\\" + list))
        return lines;
    for (std::size_t i = 0;; ++i) {
        std::string line = reg.ReadString(Decimal(static_cast<long long>(i)));
        if (line.empty())
            break;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The list's section holds its style lines under "0", "1", ... without gaps;
// comment lines are left out.
void WriteList(IniDocument &doc, const char *list, const std::vector<std::string> &lines)
{
    venmora::IniValues values;
    for (const std::string &line : lines) {
        if (line.empty() || line[0] == ';')
            continue;
        values.emplace_back(Decimal(static_cast<long long>(values.size())), line);
    }
    doc.EraseSection(list);
    doc.ReplaceSection(list, values);
}

void Commit(const std::string &path, const IniDocument &doc)
{
    // A file that cannot be written, or would be too large to be read,
    // stays as it is; nothing is shown but what the writer tells.
    try {
        venmora::WriteIniDocument(path, doc);
    } catch (const venmora::IniWriteError &) {
    }
}

// The settings file as it stands, when the import is still to come: it has
// no [Window] yet. A settings file that exists but cannot be read cannot be
// written either without losing what it holds.
std::optional<IniDocument> SettingsAwaitingImport(const std::string &path)
{
    IniDocument doc;
    std::string bytes;
    if (venmora::ReadFileBytes(path, bytes)) {
        doc = IniDocument::Parse(bytes);
    } else {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 || errno != ENOENT)
            return std::nullopt;
    }
    if (doc.SectionExists("Window"))
        return std::nullopt;
    return doc;
}

} // namespace

std::optional<int> LegacyLanguage()
{
    if (!SettingsAwaitingImport(venmora::GetSettingsPath()))
        return std::nullopt;
    RegistryKey reg;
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

void ImportRegistrySettings()
{
    // The settings file first: once it has [Window] nothing is imported, and
    // the registry file (which may be large) is not even opened.
    const std::string path = venmora::GetSettingsPath();
    std::optional<IniDocument> awaiting = SettingsAwaitingImport(path);
    if (!awaiting)
        return;
    IniDocument &doc = *awaiting;

    LegacySettings legacy;
    {
        RegistryKey reg;
        if (!reg.OpenKeyReadOnly(LegacyKeyPath()))
            return;
        try {
            legacy = ReadLegacySettings(reg);
        } catch (...) {
            return;  // a value of the wrong type: nothing is imported
        }
        reg.CloseKey();
    }
    legacy.CfgPath = FolderInPrefix(legacy.CfgPath, PrefixFolder());

    WriteSettings(doc, legacy);
    for (const char *list : {kDuctList, kDefuList}) {
        std::vector<std::string> lines;
        try {
            lines = ReadLegacyList(list);
        } catch (...) {
            // A style line stored as something other than text ends the
            // import; the lists after it are left as they are.
            Commit(path, doc);
            return;
        }
        WriteList(doc, list, lines);
    }
    Commit(path, doc);
}
