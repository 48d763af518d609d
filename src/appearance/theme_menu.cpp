// The theme submenu of the pop-up menu: one item per skin file beside the
// program, the saved theme put in force at start-up, and the switch of
// themes. Both also colour the result boxes and size boxes of both tabs (the
// theme does not reach the colours set on them). The outlet tab shows
// the theme turned by its hue offset (the tabs set the offset on entry).
//
// An item's position in the submenu is its tag - 10 and the theme number it
// stands for: 0 the default look, i + 1 SkinNames[i]. The settings dialog
// chooses a theme by triggering the item at that position.
#include "app/Main.h"

#include "platform/widgets/readable_colour.h"
#include "platform/widgets/skin.h"
#include "ui/tab_support.h"

#include <QApplication>

namespace {

using venmora::ui::kDuctHueOffset;
using venmora::ui::kOutletHueOffset;
using venmora::widgets::Edit;

std::string SkinsFolder(const TForm1 &f) { return f.ProgramDir + "/Skins"; }

// The text colour follows the look in force again; the background set on
// the box stays.
void ResetTextColour(Edit *e)
{
    QPalette p;
    p.setColor(QPalette::Base, e->palette().color(QPalette::Base));
    e->setPalette(p);
}

// The notice on the status bar is embossed: its text in the shadow colour
// over a copy in the highlight colour a pixel up and to the left. Built
// for the default look, whose shadow grey is its design. A theme's shadow
// is taken as dark or as light as a text must be to read on the theme's
// window at each hue offset the window is seen at (the notice's own colours
// are not turned with it), and its highlight on the window's other side.
void ColourTheNotice(TForm1 &f)
{
    const venmora::widgets::SkinManager &skm = *f.SKM;
    if (!skm.Active) {
        const QPalette look = QApplication::palette();
        f.bri_f->SetFontColor(look.color(QPalette::Light));
        f.bri_b->SetFontColor(look.color(QPalette::Dark));
        return;
    }
    std::vector<QColor> windows{skm.GlobalColorAt(0)};
    for (int offset : skm.ShownAtHueOffsets)
        windows.push_back(skm.GlobalColorAt(offset));
    const QColor shadow = venmora::widgets::ReadableOnAll(skm.SkinColor(QPalette::Dark), windows);
    const bool shadowDarker = venmora::widgets::Luminance(shadow) < venmora::widgets::Luminance(skm.GlobalColor);
    f.bri_b->SetFontColor(shadow);
    f.bri_f->SetFontColor(venmora::widgets::Mix(skm.GlobalColor, shadowDarker ? Qt::white : Qt::black, 0.5));
}

// The boxes the theme does not reach take the colours of the look in force,
// each tab's at the hue offset that tab is seen at. One look for one state:
// the same whether the theme was chosen now or put in force at start-up, and
// whichever tab was entered since. A box shows the text colour that goes
// with its background: the size boxes on the window's colour its text, as
// the result boxes do.
void ColourBoxesForTheLook(TForm1 &f)
{
    Edit *const ductResults[] = {f.E_as, f.E_ap, f.E_aq, f.E_wv, f.E_dp, f.E_fai, f.M_wv};
    Edit *const outletResults[] = {f.hsk, f.hsv, f.haq, f.hsj, f.hsy};
    ColourTheNotice(f);
    const venmora::widgets::SkinManager &skm = *f.SKM;
    if (!skm.Active) {
        // A skin's colours on the size boxes and on the result texts would
        // clash with the default look (light text of a dark skin on a light
        // box): they take the default look's colours again.
        for (Edit *e : {f.E_w, f.E_h, f.bE_w, f.bE_h})
            venmora::ui::SetSizeBoxEditable(e, !e->isReadOnly());
        for (Edit *e : ductResults) {
            ResetTextColour(e);
            e->SetColor(venmora::ui::ButtonFaceColour());
        }
        for (Edit *e : outletResults) {
            ResetTextColour(e);
            e->SetColor(venmora::ui::ButtonFaceColour());
        }
        return;
    }
    const auto colour = [&skm](Edit *e, int hueOffset) {
        e->SetFontColor(skm.GlobalFontColorAt(hueOffset));
        e->SetColor(skm.GlobalColorAt(hueOffset));
    };
    for (Edit *e : {f.E_w, f.E_h})
        colour(e, kDuctHueOffset);
    for (Edit *e : {f.bE_w, f.bE_h})
        colour(e, kOutletHueOffset);
    for (Edit *e : ductResults)
        colour(e, kDuctHueOffset);
    for (Edit *e : outletResults)
        colour(e, kOutletHueOffset);
}

} // namespace

void TForm1::BuildSkinMenu()
{
    const std::vector<std::string> found = venmora::widgets::SkinFileNames(SkinsFolder(*this));
    SkinIndex = 0;
    const QString saved = QString::fromStdString(SKM->SkinName);
    for (std::size_t i = 0; i < found.size(); ++i) {
        SkinNames.push_back(found[i]);
        const int number = static_cast<int>(i) + 1;
        QAction *item = venmora::widgets::AddRadioMenuItem(Skin1, SkinMenuGroup, SkinNames.back(), number + 10,
                                                           [this](QObject *s) { Skin00Click(s); });
        if (!saved.isEmpty() && saved.compare(QString::fromStdString(found[i]), Qt::CaseInsensitive) == 0) {
            item->setChecked(true);
            SKM->SetActive(true);
            SkinIndex = number;
        }
    }
    // The saved theme looks as it does when chosen from the menu, before
    // either tab is entered.
    if (SKM->Active)
        ColourBoxesForTheLook(*this);
}

void TForm1::Skin00Click(QObject *Sender)
{
    const int tag = venmora::widgets::Tag(Sender);
    SkinIndex = tag - 10;
    if (SkinIndex == 0)
        ApplySkin(std::string());
    else
        ApplySkin(SkinNames.at(static_cast<std::size_t>(tag - 11)));
}

void TForm1::ApplySkin(const std::string &Name)
{
    if (Name.empty()) {
        Skin00->setChecked(true);
        SKM->SetActive(false);
    } else if (!venmora::widgets::FindSkinFile(SkinsFolder(*this), Name).empty()) {
        SKM->SkinName = Name;
        SKM->SetActive(true);
    }
    // A skin whose file is gone leaves the look in force: its colours again.
    ColourBoxesForTheLook(*this);
    DuctTabColoured = false;
    DiffuserTabColoured = false;
}
