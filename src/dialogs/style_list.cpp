// The style list: choosing the selected style in the grid, moving it one
// place up or down, and renaming a style by typing into its cell. Only the
// dialog's working copy changes.
#include "dialogs/Size_Prop.h"

#include "dialogs/style_tables.h"
#include "styles/style_name.h"

void TDuctStyle::SGNSelectCell(QObject *, int, int ARow, bool &)
{
    if (GridUpdating || rowByCode_)
        return;
    SelIndex = ARow;
    ShowSelectedStyle();
}

void TDuctStyle::SGNSetEditText(QObject *, int, int ARow, const std::string &Value)
{
    // The edited cell's own row names the style: the grid may already have
    // moved on when it hands the text over.
    const venmora::dialogs::StyleKind kind = Kind();
    if (!Has(kind, ARow))
        return;
    const std::string name = venmora::BoundStyleName(venmora::dialogs::QuotesToApostrophes(Value));
    Names(kind)[ARow] = name;
    if (name != Value)
        SGN->SetCell(ARow, name);
}

namespace {

// Moves the style of the grid's current row to `to` (an adjacent row).
void MoveStyle(TDuctStyle &d, int from, int to)
{
    const venmora::dialogs::StyleKind kind = d.Kind();
    d.GridUpdating = true;
    const std::vector<std::string> &names = d.Names(kind);
    const std::string atFrom = names[from], atTo = names[to];
    d.SGN->SetCell(to, atFrom);
    d.SGN->SetCell(from, atTo);
    d.Swap(kind, from, to);
    try {
        d.SGN->SetRow(to);
    } catch (...) {
        d.GridUpdating = false;
        throw;
    }
    d.SelIndex = d.SGN->Row();
    d.GridUpdating = false;
}

} // namespace

void TDuctStyle::btnUPClick(QObject *)
{
    const int r = SGN->Row();
    if (r <= 0 || !Has(Kind(), r))
        return;
    MoveStyle(*this, r, r - 1);
}

void TDuctStyle::btnDNClick(QObject *)
{
    const int r = SGN->Row();
    if (r < 0 || r > SGN->RowCount() - 2 || !Has(Kind(), r + 1))
        return;
    MoveStyle(*this, r, r + 1);
}
