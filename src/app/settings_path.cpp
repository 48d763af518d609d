/*
 * Works out the settings path from the environment and the program's paths from Qt anew at every
 * call, so the QCoreApplication must exist before the latter are asked for, unless an override
 * replaces the settings path or program folder.
 */
#include "app/settings_path.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace venmora {

namespace {

std::optional<std::string> g_settingsPath;
std::optional<std::string> g_programFolder;

std::string ConfigBase()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config";
    return std::string();
}

std::string Join(const std::string &a, const std::string &b)
{
    // With no base the name stays relative; a separator here would put it under the root, as
    // "/BRIVANE/Venmora".
    if (a.empty())
        return b;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

} // namespace

std::string GetSettingsPath()
{
    // An override returns before any folder is created.
    if (g_settingsPath)
        return *g_settingsPath;
    const std::string folder = Join(ConfigBase(), "BRIVANE/Venmora");
    std::error_code ec;
    // The error_code overloads keep a failure from throwing here.
    if (!std::filesystem::is_directory(folder, ec))
        std::filesystem::create_directories(folder, ec);  // failure shows at the first write
    return Join(folder, "settings.ini");
}

std::string ProgramFolder()
{
    if (g_programFolder)
        return *g_programFolder;
    std::string dir = QCoreApplication::applicationDirPath().toStdString();
    // The root "/" keeps its one character: emptied, it would make Join give a relative path.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string ProgramFilePath() { return QCoreApplication::applicationFilePath().toStdString(); }

std::string ProgramFileInFolder() { return Join(ProgramFolder(), "venmora"); }

void SetSettingsPathForTests(std::optional<std::string> path) { g_settingsPath = std::move(path); }
void SetProgramFolderForTests(std::optional<std::string> folder) { g_programFolder = std::move(folder); }

} // namespace venmora
