// Commands of the main window that open another window or change the window
// itself: the settings dialog, stay on top, the about box and the help file.
#include "app/Main.h"

#include "app/settings_path.h"
#include "app/string_table.h"
#include "appearance/BriAbout.h"
#include "dialogs/Size_Prop.h"
#include "platform/file_open.h"
#include "platform/settings_store.h"
#include "ui/tab_support.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Opens the settings dialog for one kind of style, modally, and remembers
// where it was left.
void OpenSettingsDialog(TForm1 &f, int16_t kind)
{
    // Only one dialog at a time: a request from inside an open dialog (its
    // Apply meeting an impossible air state) leaves the correction to it.
    if (DuctStyle)
        return;
    // The dialog edits the kind of the tab whose button was used, wherever
    // the focus was.
    f.ActiveTab = kind;
    if (f.topview->isChecked())
        f.SetStayOnTop(false);
    std::unique_ptr<TDuctStyle> dialog = std::make_unique<TDuctStyle>(&f);
    dialog->SetCaption(venmora::LoadStr(kind == 0 ? 1109 : 1115));
    dialog->d_area->setVisible(kind == 0);
    dialog->h_area->setVisible(kind != 0);
    dialog->exec();
    if (f.topview->isChecked())
        f.SetStayOnTop(true);
    // Stored as part of the action that closed the dialog (one wait, one
    // failure told at most), in one change; a place the dialog could not
    // read as it opened is not stored over the one the file holds.
    if (!dialog->PlaceRead())
        return;
    const venmora::SettingsAction action(dialog->ClosingAction());
    const int top = dialog->y(), left = dialog->x();
    venmora::ChangeSettings(venmora::GetSettingsPath(), [top, left](venmora::IniDocument &doc) {
        doc.WriteString("Window", "CfgTop", std::to_string(top));
        doc.WriteString("Window", "CfgLeft", std::to_string(left));
        return true;
    });
}

} // namespace

void TForm1::Set_Button1Click(QObject *) { OpenSettingsDialog(*this, 0); }
void TForm1::Set_Button2Click(QObject *) { OpenSettingsDialog(*this, 1); }

void TForm1::topviewClick(QObject *)
{
    if (topview->isChecked()) {
        SetStayOnTop(false);
        topview->setChecked(false);
    } else {
        SetStayOnTop(true);
        topview->setChecked(true);
    }
}

void TForm1::aboutClick(QObject *)
{
    if (topview->isChecked())
        SetStayOnTop(false);
    std::unique_ptr<TAboutBox> box = std::make_unique<TAboutBox>(this);
    box->exec();
    if (topview->isChecked())
        SetStayOnTop(true);
}

void TForm1::help1Click(QObject *)
{
    // The file beside the program, opened by the desktop's handler for it;
    // no shell ever sees the path.
    const std::string folder = ProgramDir.empty() ? venmora::ProgramFolder() : ProgramDir;
    const std::string path = folder + "/" + venmora::LoadStr(1157);
    // A FIFO or a folder of that name is nothing a browser could show, and
    // a FIFO would hang the program that tried; a missing file still goes
    // to the desktop, which tells the user.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !venmora::IsRegularFile(path))
        return;
    venmora::ui::OpenWithDesktop(path);
}
