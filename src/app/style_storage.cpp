// The main window's style-list storage: thin adapters over the style layer,
// which hands its messages back for the window to show.
#include "app/Main.h"
#include "app/settings_path.h"
#include "app/startup_steps.h"
#include "styles/style_storage.h"

bool TForm1::LoadConfigList(const std::string &Name, StringList &List, bool FromSettings)
{
    std::vector<venmora::StyleMessage> messages;
    const bool got = venmora::LoadConfigList(Name, List, FromSettings, venmora::GetSettingsPath(), messages);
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
