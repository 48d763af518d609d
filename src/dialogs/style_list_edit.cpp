// New, Rename and Delete of the style list. New and Rename ask for the name
// in the name dialog; Delete asks first and never deletes the last style.
#include "dialogs/Size_Prop.h"

#include "app/string_table.h"
#include "dialogs/Style_name.h"
#include "dialogs/style_tables.h"
#include "platform/widgets/message_box.h"

#include <memory>

using venmora::LoadStr;
using venmora::dialogs::StyleKind;

namespace {

// A fresh name dialog, centred on the settings dialog.
std::unique_ptr<TDuctStyle2> NameDialog(TDuctStyle &owner, const std::string &caption, const std::string &preset)
{
    auto dialog = std::make_unique<TDuctStyle2>(&owner);
    const QRect outer = owner.frameGeometry();
    const QSize size = dialog->frameGeometry().size();
    dialog->move(static_cast<int>(outer.left() + (outer.width() - size.width()) * 0.5),
                 static_cast<int>(outer.top() + (outer.height() - size.height()) * 0.5));
    dialog->SetCaption(caption);
    dialog->name->SetText(preset);
    return dialog;
}

} // namespace

void TDuctStyle::NewBTNClick(QObject *)
{
    const StyleKind kind = Kind();
    std::unique_ptr<TDuctStyle2> dialog =
        NameDialog(*this, LoadStr(1218), venmora::dialogs::ProposeStyleName(LoadStr(1254), Names(kind)));
    if (dialog->exec() == QDialog::Accepted) {
        const std::string name = dialog->name->Text();
        const int idx = SelIndex < 0 ? 0 : std::min(SelIndex, static_cast<int>(Count(kind)));
        InsertNew(kind, idx, name);
        // The grid grows by one row; the rows from idx on move down.
        const int n = static_cast<int>(Count(kind));
        WithoutRowEvent([&] { SGN->SetRowCount(n); });
        for (int i = idx; i < n; ++i)
            SGN->SetCell(i, Names(kind)[i]);
        SelIndex = idx;
        if (SGN->Row() != idx)
            WithoutRowEvent([&] { SGN->SetRow(idx); });
        UpdateSelectionState();
    }
    dialog.reset();
    ShowSelectedStyle();
}

void TDuctStyle::RenameBTNClick(QObject *)
{
    const StyleKind kind = Kind();
    if (!Has(kind, SelIndex))
        return;
    std::unique_ptr<TDuctStyle2> dialog = NameDialog(*this, RenameCaption, SGN->Cell(SelIndex));
    if (dialog->exec() == QDialog::Accepted && Has(kind, SelIndex)) {
        const std::string name = dialog->name->Text();
        SGN->SetCell(SelIndex, name);
        Names(kind)[SelIndex] = name;
    }
}

void TDuctStyle::DelBTNClick(QObject *)
{
    const StyleKind kind = Kind();
    const int r = SGN->Row();
    if (r < 0 || !Has(kind, r))
        return;
    if (Count(kind) <= 1) {
        venmora::widgets::MessageBox(LoadStr(1241), LoadStr(1242));
        return;
    }
    const std::string question = LoadStr(1219) + Names(kind)[r] + LoadStr(1220);
    if (venmora::widgets::MessageBox(question, LoadStr(1243), venmora::widgets::MsgButtons::YesNo) !=
        venmora::widgets::MsgResult::Yes)
        return;
    Erase(kind, r);
    const int n = static_cast<int>(Count(kind));
    SGN->SetCell(SGN->RowCount() - 1, std::string());
    // Cutting the last row away moves the grid's row, and SelIndex with it.
    SGN->SetRowCount(n);
    for (int i = 0; i < n; ++i)
        SGN->SetCell(i, Names(kind)[i]);
    ShowSelectedStyle();
}
