// Where the program's files are: the per-user settings file and the folder
// of the program file, beside which its data files lie.
#pragma once

#include <optional>
#include <string>

namespace venmora {

// Full path of the per-user settings file: the user's configuration folder
// ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config) +
// "BRIVANE/Venmora/settings.ini". The two folders are created when missing;
// a failure there shows only at the first write of the file. Without a home
// folder the path is relative: "BRIVANE/Venmora/settings.ini".
std::string GetSettingsPath();

// Folder of the running program file, resolved through links, without a
// trailing separator.
std::string ProgramFolder();

// The program file, for starting a new instance: the running executable.
std::string ProgramFilePath();

// The program file's name as the data files are named after it ("venmora":
// the language module is "venmora.JPN" beside it), whatever executable runs
// the window code (tests run it too).
std::string ProgramFileInFolder();

// Tests: a settings file path and a program folder of their own
// (std::nullopt gives the real ones back).
void SetSettingsPathForTests(std::optional<std::string> path);
void SetProgramFolderForTests(std::optional<std::string> folder);

} // namespace venmora
