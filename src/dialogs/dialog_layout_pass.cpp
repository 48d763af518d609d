// The layout pass: measures what follows the fonts, lets the arithmetic of
// dialog_layout.h place everything for the screen's density and the chosen
// interface font size, and applies the places with painting held back.
#include "dialogs/Size_Prop.h"

#include "dialogs/dialog_layout.h"

#include <QGuiApplication>
#include <QScreen>

void TDuctStyle::LayoutDialog()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    venmora::dialogs::DialogLayoutInput in;
    in.ppi = screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
    in.fontSize = FontSize > 0 ? FontSize : 9;
    // The first pass starts from the grid's width in the design.
    in.gridWidthBefore = gridWidth_ > 0 ? gridWidth_ : in.ppi * 263 / 96;
    in.comboHeight = CB_SZ->sizeHint().height();
    in.labelHeight = L_maxloss2->sizeHint().height();
    in.languageLabelWidth = L_lan->sizeHint().width();
    in.checkBoxHeight = CB_VT->sizeHint().height();
    const venmora::dialogs::DialogLayout layout = venmora::dialogs::LayoutSettingsDialog(in);

    setUpdatesEnabled(false);
    for (const auto &[name, r] : layout.places) {
        if (QWidget *w = findChild<QWidget *>(QString::fromStdString(name)))
            w->setGeometry(r.left, r.top, r.width, r.height);
    }
    SGN->SetDefaultRowHeight(layout.gridRowHeight);
    SGN->SetDefaultColumnWidth(layout.gridColumnWidth);
    gridWidth_ = layout.Of("SGN").width;
    setFixedSize(layout.clientWidth, layout.clientHeight);
    setUpdatesEnabled(true);
}
