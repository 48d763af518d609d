// What the window's design cannot give by itself: accent colours, the
// status-bar notice, the mode buttons on their groups' frame lines, and the
// captions and hints in the interface language.
#include "app/Main.h"
#include "app/startup_steps.h"
#include "app/string_table.h"

#include <QColor>
#include <QFontMetrics>

#include <initializer_list>
#include <utility>

using venmora::LoadStr;

namespace venmora::startup {

namespace {

const QColor kDuctAccent(117, 200, 249);     // light sky blue
const QColor kDiffuserAccent(117, 135, 249); // periwinkle blue

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

void SetAccentColours(TForm1 &form)
{
    form.Sh_1->SetBrushColor(kDuctAccent);
    form.d_spli->SetColor(form.Sh_1->BrushColor());
    form.Sh_2->SetBrushColor(kDiffuserAccent);
    form.h_spli->SetColor(form.Sh_2->BrushColor());
}

void PlaceStatusNotice(TForm1 &form)
{
    form.bri_f->SetCaption(std::string(kNoticePrefix) + LoadStr(1090));
    form.bri_b->SetCaption(form.bri_f->Caption());
    // The shadow copy, added second, lies over the highlight copy one pixel
    // lower and to the right: a raised look.
    for (widgets::Label *l : {form.bri_f, form.bri_b}) {
        l->setParent(form.BottomPanel);
        l->show();
    }
    form.bri_b->raise();
    form.bri_b->move(5, 3);
    form.bri_f->move(4, 2);
}

void MoveModeButtonsOntoGroups(TForm1 &form)
{
    const std::pair<widgets::RadioButton *, widgets::GroupBox *> pairs[] = {
        {form.RBT1, form.d_hyo}, {form.RBT2, form.d_pro}, {form.bRB1, form.h_hyo}, {form.bRB2, form.h_pro}};
    for (const auto &[button, group] : pairs) {
        // On the group's upper frame line, so it moves with the group; the
        // line runs through the button's middle.
        button->setParent(group);
        button->move(8, 0);
        button->show();
        button->raise();
        group->SetFrameLineThrough(button);
    }
}

void SetMenuCaptions(TForm1 &form)
{
    form.topview->setText(Q(LoadStr(1098)));
    form.about->setText(Q(LoadStr(1099)));
    form.Skin1->setTitle(Q(LoadStr(1116)));
    form.help1->setText(Q(LoadStr(1117)));
    form.Skin00->setText(Q(LoadStr(1123)));
}

void SetGroupBoxCaptions(TForm1 &form)
{
    // Blanks in the window's font, just wider than the button on the frame
    // line, leave a gap in the line for the button.
    const int blank = QFontMetrics(form.font()).horizontalAdvance(QLatin1Char(' '));
    const std::pair<widgets::GroupBox *, widgets::RadioButton *> pairs[] = {
        {form.d_hyo, form.RBT1}, {form.d_pro, form.RBT2}, {form.h_hyo, form.bRB1}, {form.h_pro, form.bRB2}};
    for (const auto &[group, button] : pairs) {
        // The buttons size themselves to their caption in the current font.
        button->resize(button->sizeHint());
        if (blank <= 0) {
            group->SetCaption(std::string());
            continue;
        }
        const int count = button->width() / blank + 1;
        group->SetCaption(std::string(static_cast<std::size_t>(count), ' '));
    }
}

} // namespace venmora::startup

void TForm1::SetLanguageCaptions()
{
    TS_1->SetCaption(LoadStr(1119));
    TS_2->SetCaption(LoadStr(1120));
    Language1->setTitle(QString::fromStdString(LoadStr(1134)));
    SP1->setToolTip(QString::fromStdString(LoadStr(1122)));
    HSCal->setToolTip(SP1->toolTip());
    Set_Button1->setToolTip(QString::fromStdString(LoadStr(1124)));
    Set_Button2->setToolTip(Set_Button1->toolTip());
    RBT2->SetCaption(LoadStr(1126));
    L_ap->SetCaption(LoadStr(1128));
    RoundMark = "\u03C6";
    SP2->setToolTip(QString::fromStdString(LoadStr(1138)));
    BP2->setToolTip(QString::fromStdString(LoadStr(1138)));
    bRB2->SetCaption(LoadStr(1141));
    L_fa->SetCaption(LoadStr(1143));
}
