// Save, Save to File and Load from File: the dialog's styles stored in the
// kind's section of the settings file, written as a style file, or replaced
// by the styles of a style file (all of them or none).
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "app/message_format.h"
#include "app/settings_path.h"
#include "app/string_table.h"
#include "platform/file_open.h"
#include "platform/settings_store.h"
#include "platform/widgets/message_box.h"
#include "styles/style_commands.h"
#include "ui/tab_support.h"

#include <filesystem>
#include <system_error>

using venmora::LoadStr;
using venmora::dialogs::StyleKind;

namespace {

std::string SectionOf(StyleKind kind) { return LoadStr(kind == StyleKind::Duct ? 1096 : 1104); }

void Show(const venmora::StyleMessage &m)
{
    venmora::widgets::MessageBox(venmora::MessageText(m, [](int id) { return LoadStr(id); }), LoadStr(m.caption));
}

bool FileExists(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

} // namespace

void TDuctStyle::Set_SaveClick(QObject *)
{
    // A style the main window would refuse is not stored either.
    if (!Form1 || RefusesSelectedAir())
        return;
    // The store, the choices and the dialog's place as it closes: one
    // action, which waits once at most for the settings file and tells at
    // most one failure of it.
    const venmora::SettingsAction action;
    BeginClosingAction(action);
    const StyleKind kind = Kind();
    const venmora::UnitTable units = venmora::ui::Units(*Form1);
    // Styles that cannot be stored (the store says why, before the dialog
    // closes) are still applied.
    if (kind == StyleKind::Duct)
        venmora::SaveDuctStyles(venmora::GetSettingsPath(), SectionOf(kind), DuctList(), units, CfgHeaderLines);
    else
        venmora::SaveDiffuserStyles(venmora::GetSettingsPath(), SectionOf(kind), DiffuserList(), units,
                                    CfgHeaderLines);
    FinishApply(ApplyStylesAndChoices());
}

void TDuctStyle::BTN_StoFClick(QObject *)
{
    // Refused before a file is asked for: the export writes nothing the
    // main window would not take.
    if (!Form1 || RefusesSelectedAir())
        return;
    TForm1 &f = *Form1;
    venmora::dialogs::FileDialogRequest request;
    request.save = true;
    request.fileName = SectionOf(Kind());
    request.initialDir = f.CfgPath;
    request.filter = LoadStr(1244);
    request.title = LoadStr(1245);
    const std::optional<std::string> path = venmora::dialogs::RunFileDialog(this, request);
    if (!path)
        return;
    if (FileExists(*path) &&
        venmora::widgets::MessageBox(venmora::FormatStr(1148, {*path}), request.title,
                                     venmora::widgets::MsgButtons::OkCancel) != venmora::widgets::MsgResult::Ok)
        return;

    // The styles are applied first; a restart the interface choices ask for
    // waits until the file and the section are written.
    const venmora::SettingsAction action;
    BeginClosingAction(action);
    const ApplyOutcome outcome = ApplyStylesAndChoices();
    const StyleKind kind = Kind();
    const venmora::UnitTable units = venmora::ui::Units(f);
    venmora::ExportResult result;
    if (kind == StyleKind::Duct) {
        const venmora::DuctAirHeaderLines air = {LoadStr(1267), LoadStr(1268), LoadStr(1269), LoadStr(1270)};
        result = venmora::ExportDuctStyles(*path, venmora::GetSettingsPath(), SectionOf(kind), DuctList(), units,
                                           CfgHeaderLines, air);
    } else {
        result = venmora::ExportDiffuserStyles(*path, venmora::GetSettingsPath(), SectionOf(kind), DiffuserList(),
                                               units, CfgHeaderLines);
    }
    // A folder of a file system the kernel makes up (/proc, /sys) is no
    // place for style files, and the next file dialog is not to start there.
    if (!venmora::IsPseudoFileSystemFolder(result.cfgPath))
        f.CfgPath = result.cfgPath;
    if (result.message)
        Show(*result.message);
    FinishApply(outcome);
}

void TDuctStyle::BTN_LfFClick(QObject *)
{
    if (!Form1)
        return;
    TForm1 &f = *Form1;
    venmora::dialogs::FileDialogRequest request;
    request.initialDir = f.CfgPath;
    request.filter = LoadStr(1244);
    request.title = LoadStr(1271);
    const std::optional<std::string> path = venmora::dialogs::RunFileDialog(this, request);
    if (!path)
        return;

    const StyleKind kind = Kind();
    const venmora::UnitTable units = venmora::ui::Units(f);
    bool replaced = false;
    if (kind == StyleKind::Duct) {
        auto result = venmora::ImportDuctStyles(*path, units, static_cast<int>(f.MaterialNames.size()));
        for (const venmora::StyleMessage &m : result.messages)
            Show(m);
        if (result.ok) {
            SetDuctList(result.styles);
            replaced = true;
        }
    } else {
        auto result = venmora::ImportDiffuserStyles(*path, units);
        for (const venmora::StyleMessage &m : result.messages)
            Show(m);
        if (result.ok) {
            SetDiffuserList(result.styles);
            replaced = true;
        }
    }

    // A failed import keeps the list and its selection; a replaced list
    // starts at its first style.
    WithoutRowEvent([&] {
        FillGrid();
        if (kind == StyleKind::Duct)
            FillMaterials();
        if (replaced) {
            SelIndex = 0;
            SGN->SetRow(0);
        }
    });
    UpdateSelectionState();
    ShowSelectedStyle();
}
