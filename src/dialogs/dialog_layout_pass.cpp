// The layout pass: measures what follows the fonts (heights, and the room
// each text needs), lets the arithmetic of dialog_layout.h place everything
// for the screen's density and the chosen interface font size, and applies
// the places with painting held back.
#include "dialogs/Size_Prop.h"

#include "app/startup_fit_measures.h"
#include "app/string_table.h"
#include "dialogs/dialog_layout.h"
#include "platform/widgets/form.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/dialog_support.h"
#include "units/unit_table.h"

#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

using venmora::widgets::Button;
using venmora::widgets::Label;

int TextWidth(const QWidget *w, const std::string &caption)
{
    return QFontMetrics(w->font()).horizontalAdvance(
        QString::fromStdString(venmora::widgets::StripAccelChars(caption)));
}

// The widest of the captions a label may show, in its font.
int LabelNeed(const Label *l, const std::vector<std::string> &captions)
{
    int widest = TextWidth(l, l->Caption());
    for (const std::string &c : captions)
        widest = std::max(widest, TextWidth(l, c));
    return widest + 1;
}

int LabelsNeed(std::initializer_list<const Label *> labels)
{
    int widest = 0;
    for (const Label *l : labels)
        widest = std::max(widest, LabelNeed(l, {}));
    return widest;
}

// A button's text with the frame and margins its style draws around it.
int ButtonsNeed(std::initializer_list<const Button *> buttons)
{
    int widest = 0;
    for (const Button *b : buttons) {
        const QStyle *st = b->style();
        const int frame = 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const int margin = st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        widest = std::max(widest, TextWidth(b, b->Caption()) + frame + margin);
    }
    return widest;
}

// What a closed drop-down list needs to show each of its entries whole: the
// widest in the list's font, the pixel its style leaves on either side of
// the text, and the frame and arrow around the field. Entries wider than
// `cap` pixels of text (a font family or a theme file named at great length)
// are left out, so that one of them cannot stretch the dialog beyond use;
// the current entry always counts. An empty list needs nothing.
int ClosedListNeed(const venmora::widgets::ComboBox *cb, int cap = std::numeric_limits<int>::max())
{
    const QFontMetrics fm(cb->font());
    int widest = -1;
    for (int i = 0; i < cb->count(); ++i) {
        const int w = fm.horizontalAdvance(cb->itemText(i));
        if (i == cb->currentIndex() || w <= cap)
            widest = std::max(widest, w);
    }
    if (widest < 0)
        return 0;
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = false;
    opt.frame = cb->hasFrame();
    const int probe = 1000;
    opt.rect = QRect(0, 0, probe, std::max(cb->height(), cb->sizeHint().height()));
    const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    return widest + 2 + (probe - field.width());
}

// The captions a unit-bearing label shows for each unit of its quantity.
std::vector<std::string> UnitCaptions(int id, int first, int count)
{
    std::vector<std::string> out;
    for (int u = 0; u < count; ++u)
        out.push_back(venmora::dialogs::UnitCaption(venmora::LoadStr(id), venmora::dialogs::UnitNameOf(first, u)));
    return out;
}

} // namespace

void TDuctStyle::LayoutDialog()
{
    venmora::dialogs::DialogLayoutInput in;
    in.ppi = venmora::widgets::PixelsPerInchOf(this);
    in.fontSize = FontSize > 0 ? FontSize : 9;
    // The first pass starts from the grid's width in the design.
    in.gridWidthBefore = gridWidth_ > 0 ? gridWidth_ : in.ppi * 263 / 96;
    in.comboHeight = CB_SZ->sizeHint().height();
    in.labelHeight = L_maxloss2->sizeHint().height();
    in.languageLabelWidth = L_lan->sizeHint().width();
    in.checkBoxHeight = CB_VT->sizeHint().height();

    // The room the texts need, for whichever style the user selects: the
    // captions that carry a unit are measured for every unit. Only the
    // limits of the kind being edited are shown.
    using venmora::LoadStr;
    venmora::dialogs::DialogTextNeeds &n = in.needs;
    const bool duct = Kind() == venmora::dialogs::StyleKind::Duct;
    std::vector<std::string> roughness;
    for (int u = 0; u < venmora::LengthUnitCount; ++u)
        roughness.push_back(venmora::dialogs::RoughnessCaption(
            LoadStr(1229), u, venmora::dialogs::UnitNameOf(venmora::FirstLengthUnit, 0)));
    n.limitLabel = std::max({LabelsNeed({L_humi, L_zlist, L_aspect1}), LabelNeed(L_epu, roughness),
                             LabelNeed(L_maxairve1, UnitCaptions(1230, venmora::FirstVelocityUnit,
                                                                 venmora::VelocityUnitCount)),
                             LabelNeed(L_maxloss1, UnitCaptions(1232, venmora::FirstLossUnit, venmora::LossUnitCount)),
                             LabelNeed(L_pres, UnitCaptions(1264, venmora::FirstPressureUnit,
                                                            venmora::PressureUnitCount)),
                             LabelNeed(L_temp, UnitCaptions(1263, venmora::FirstTempUnit, venmora::TempUnitCount))});
    n.limitNote = LabelsNeed({L_humi2, L_maxairve2, L_maxloss2, L_aspect2});
    n.defaultButton = ButtonsNeed({Btn_Pres, Btn_Temp});
    n.outletLabel = std::max(LabelsNeed({L_aper, L_aspect3}),
                             LabelNeed(L_surve1, UnitCaptions(1237, venmora::FirstVelocityUnit,
                                                              venmora::VelocityUnitCount)));
    n.outletNote = LabelsNeed({L_surve2, L_aspect4});
    // A unit list asks for the width of its longest unit name: a name cut
    // short reads as another unit. Those of the left column (length,
    // velocity, temperature) hold shorter names, and may be narrower.
    for (const venmora::widgets::ComboBox *cb : {CB_SZ, CB_FL, CB_FV, CB_LS, CB_PR, CB_TM})
        n.unitList = std::max(n.unitList, cb->sizeHint().width());
    for (const venmora::widgets::ComboBox *cb : {CB_SZ, CB_FV, CB_TM})
        n.leftUnitList = std::max(n.leftUnitList, cb->sizeHint().width());
    // The closed lists of names show their current entry whole, whichever
    // the user picks: the material and language lists every entry, the theme
    // and font lists every name up to 40 average characters.
    n.materialList = ClosedListNeed(ZLIST);
    n.materialLabel = LabelNeed(L_zlist, {});
    n.languageList = ClosedListNeed(CB_LAG);
    const int longName = 40 * QFontMetrics(CBFontname->font()).averageCharWidth();
    n.themeList = ClosedListNeed(CB_SKN, longName);
    n.fontList = ClosedListNeed(CBFontname, longName);
    if (!duct)
        n.limitLabel = n.limitNote = n.defaultButton = n.materialList = n.materialLabel = 0;
    else
        n.outletLabel = n.outletNote = 0;
    n.unitLabelLeft = LabelsNeed({L_unit1, L_unit3, L_unit6});
    n.unitLabelRight = LabelsNeed({L_unit2, L_unit4, L_unit5});
    n.styleButton = ButtonsNeed({NewBTN, RenameBTN, DelBTN});
    n.moveButton = ButtonsNeed({btnUP, btnDN});
    n.stayOnTop = CB_VT->sizeHint().width();
    n.themeLabel = LabelsNeed({L_the});
    n.fontLabel = LabelsNeed({L_font1});
    n.commandButton = ButtonsNeed({BTN_StoF, BTN_LfF, Set_Save, Set_Btn, BtnCancel, BtnHelp});
    std::size_t b = 0;
    for (const Button *command : {BTN_StoF, BTN_LfF, Set_Save, Set_Btn, BtnCancel, BtnHelp})
        n.commandButtons[b++] = ButtonsNeed({command});
    // A value box of the limits holds a pressure to six figures, and what
    // the boxes hold now.
    n.valueBox = venmora::startup::NeededEditWidth(*E_pres, QStringLiteral("101.325"));
    for (const venmora::widgets::Edit *e : {E_pres, E_temp, E_humi, EPU, DVV, DPP, MASP, e_hkr, e_hdv, E_ASP})
        n.valueBox = std::max(n.valueBox, venmora::startup::NeededEditWidth(*e, e->text()));
    // The work area of the screen the dialog opens on, less the frame a
    // window manager puts around it (as around the main window). Where Qt
    // scales the screen by a fraction it knows the frame only to the
    // nearest logical pixel: one more is kept free on each side.
    if (const QScreen *s = screen()) {
        QSize frame;
        if (const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr; main && main->isVisible())
            frame = main->frameGeometry().size() - main->size();
        const int slack = venmora::widgets::FrameSlack(this);
        frame += QSize(2 * slack, 2 * slack);
        in.maxClientWidth = std::max(1, s->availableGeometry().width() - frame.width());
        in.maxClientHeight = std::max(1, s->availableGeometry().height() - frame.height());
    }
    in.scrollBarExtent = DialogBody->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DialogBody);
    n.rowHeight = std::max({in.comboHeight, E_pres->sizeHint().height(), in.labelHeight});
    n.buttonHeight = std::max({NewBTN->sizeHint().height(), ZLIST->sizeHint().height(), in.labelHeight});
    const venmora::dialogs::DialogLayout layout = venmora::dialogs::LayoutSettingsDialog(in);

    setUpdatesEnabled(false);
    for (const auto &[name, r] : layout.places) {
        if (QWidget *w = findChild<QWidget *>(QString::fromStdString(name)))
            w->setGeometry(r.left, r.top, r.width, r.height);
    }
    const venmora::dialogs::LayoutRect &body = layout.body;
    DialogBody->setGeometry(body.left, body.top, body.width, body.height);
    DialogContent->setFixedSize(layout.contentWidth, layout.contentHeight);
    SGN->SetDefaultRowHeight(layout.gridRowHeight);
    gridWidth_ = layout.Of("SGN").width;
    setFixedSize(layout.clientWidth, layout.clientHeight);
    setUpdatesEnabled(true);
}
