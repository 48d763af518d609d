// The dialog's small commands: Cancel, Help, the drop-down width of the
// lists with long items, and a new layout on a screen of another density.
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "ui/layout.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

void TDuctStyle::BtnCancelClick(QObject *) { reject(); }

void TDuctStyle::BtnHelpClick(QObject *)
{
    if (Form1)
        Form1->help1Click(this);
}

void TDuctStyle::ZLISTDropDown(QObject *Sender)
{
    auto *cb = dynamic_cast<venmora::widgets::ComboBox *>(Sender);
    if (!cb)
        return;
    // The list opens at least as wide as its widest item.
    const QFontMetrics fm(cb->font());
    int widest = 0;
    for (int i = 0; i < cb->Count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(cb->itemText(i)));
    cb->SetDroppedWidth(venmora::ui::layout::DropDownWidth(
        widest, cb->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cb)));
}

void TDuctStyle::FormAfterMonitorDpiChanged(QObject *, int, int) { LayoutDialog(); }
