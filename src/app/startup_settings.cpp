// The [Settings] section at start-up (stay on top, the saved style indices,
// the style-file folder, the theme's name), then the theme menu and the mark
// of the language whose texts are loaded.
#include "app/Main.h"
#include "app/startup_sources.h"
#include "app/startup_steps.h"
#include "platform/file_open.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace venmora::startup {

namespace {

// The user's documents folder, created when missing; the program folder when
// there is none to be had.
std::string DocumentsFolderOr(const std::string &fallback)
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QDir().mkpath(docs))
        return fallback;
    return docs.toStdString();
}

} // namespace

void ReadSettingsSection(TForm1 &form, const IniDocument &settings)
{
    if (!settings.SectionExists("Settings"))
        return;
    // A failure keeps what was set before it, silently.
    try {
        if (settings.ReadBool("Settings", "S_TOP", false)) {
            form.SetStayOnTop(true);
            form.topview->setChecked(true);
        }
        form.DuctStyleIndex = settings.ReadInteger("Settings", "S_cnt", 0);
        form.DiffuserStyleIndex = settings.ReadInteger("Settings", "K_cnt", 0);
        form.CfgPath = settings.ReadString("Settings", "CfgPath", "");
        // A folder of /proc or /sys is no place to start a file dialog in:
        // some of its files block whoever reads them.
        if (form.CfgPath.empty() || venmora::IsPseudoFileSystemFolder(form.CfgPath))
            form.CfgPath = DocumentsFolderOr(form.ProgramDir);
        const std::string skin = settings.ReadString("Settings", "SKM_SkinName", "");
        if (!skin.empty())
            form.SKM->SkinName = skin;
    } catch (...) {
    }
}

void PrepareThemeAndLanguageMenus(TForm1 &form)
{
    const std::string skins = JoinProgramPath(form.ProgramDir, "Skins");
    if (QFileInfo(QString::fromStdString(skins)).isDir()) {
        form.SKM->SkinDirectory = skins;
        form.BuildSkinMenu();
    }
    if (!form.SKM->Active)
        form.Skin00->setChecked(true);
    form.CheckLanguageMenu();
}

} // namespace venmora::startup
