// The main window's style-list storage: thin adapters over the style layer,
// which hands its messages back for the window to show.
#include "app/Main.h"
#include "app/settings_path.h"
#include "app/startup_steps.h"
#include "platform/settings_store.h"
#include "styles/style_storage.h"

bool TForm1::LoadConfigList(const std::string &Name, StringList &List, bool FromSettings)
{
    std::vector<venmora::StyleMessage> messages;
    // The lists are read as the start read the settings file; one it could
    // not read (it said why) holds none.
    const venmora::IniDocument settings =
        FromSettings ? venmora::SettingsReadAtStart(venmora::GetSettingsPath()).value_or(venmora::IniDocument())
                     : venmora::IniDocument();
    const bool got = venmora::LoadConfigList(Name, List, FromSettings, settings, messages);
    for (const venmora::StyleMessage &m : messages)
        venmora::startup::ShowStyleMessage(m);
    return got;
}

int TForm1::CheckTextFile(const std::string &Path)
{
    return venmora::CheckTextFile(Path);
}

void TForm1::SaveConfigList(const std::string &Name, const StringList &Lines, bool ToSettings)
{
    if (ToSettings) {
        // A settings file that cannot be written keeps its section; the
        // settings store says why.
        venmora::SaveConfigListToSection(venmora::GetSettingsPath(), Name, Lines);
        return;
    }
    const venmora::SaveFileResult result = venmora::SaveConfigListToFile(Name, Lines);
    CfgPath = result.folder;
    if (result.message)
        venmora::startup::ShowStyleMessage(*result.message);
}
