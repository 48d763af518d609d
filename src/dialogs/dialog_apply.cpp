// Apply: the dialog's styles handed to the main window (typed values
// converted into the selected style's units, tables replaced, the style
// list refilled and the selected style applied to its tab), then the
// interface choices (font, theme, stay on top, language). A new font or
// language needs a restart of the program.
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "app/settings_path.h"
#include "app/startup_steps.h"
#include "dialogs/dialog_rules.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "platform/widgets/event_guard.h"
#include "ui/style_convert.h"
#include "ui/tab_support.h"
#include "units/unit_table.h"

using venmora::dialogs::StyleKind;

namespace {

// Converts one box from the unit of factor `from` into that of `to`; false
// (the box left as typed) when its text reads as no number.
bool ConvertBox(TForm1 &f, venmora::widgets::Edit *box, double from, double to)
{
    const auto y = venmora::ui::ConvertTypedValue(f.NormalizeDecimal(box->Text()), from, to,
                                                  f.LocaleSepNotDot ? f.LocaleDecimalSep : std::string("."));
    if (!y)
        return false;
    box->SetText(*y);
    return true;
}

struct KindControls {
    venmora::widgets::Edit *flow;
    venmora::widgets::Edit *width;
    venmora::widgets::Edit *height;
    venmora::widgets::RadioButton *sizeMode;
    venmora::widgets::ComboBox *list;
};

KindControls ControlsOf(TForm1 &f, StyleKind kind)
{
    if (kind == StyleKind::Duct)
        return {f.Q1, f.E_w, f.E_h, f.RBT2, f.DuctStyleCB};
    return {f.Q3, f.bE_w, f.bE_h, f.bRB2, f.KiguStyleCB};
}

} // namespace

void TDuctStyle::Set_BtnClick(QObject *)
{
    const venmora::SettingsAction action;
    BeginClosingAction(action);
    ApplyToMainWindow();
}

void TDuctStyle::ApplyToMainWindow() { FinishApply(ApplyStylesAndChoices()); }

bool TDuctStyle::RefusesSelectedAir()
{
    const int s = SelIndex;
    if (!Form1 || Kind() != StyleKind::Duct || !Has(StyleKind::Duct, s))
        return false;
    if (Form1->CalcAirProperties(DuctPressures[s], DuctTemperatures[s], DuctHumidities[s], false) >= 0)
        return false;
    venmora::ui::ShowErrorMessage(1150);
    return true;
}

TDuctStyle::ApplyOutcome TDuctStyle::ApplyStylesAndChoices()
{
    if (!Form1)
        return ApplyOutcome::Done;
    // All or nothing: a style the main window could not work with is refused
    // before anything of the dialog reaches the window, so that the open
    // dialog means "nothing applied" and Cancel leaves the window as it was.
    if (RefusesSelectedAir())
        return ApplyOutcome::CorrectAir;
    TForm1 &f = *Form1;
    const StyleKind kind = Kind();
    const bool duct = kind == StyleKind::Duct;
    const KindControls c = ControlsOf(f, kind);
    const int p = duct ? f.DuctStyleIndex : f.DiffuserStyleIndex;
    const int s = SelIndex;

    // The typed values, from the units of the style in force into those of
    // the style selected here; only when both styles exist.
    const std::vector<int> &oldFlow = duct ? f.DuctFlowUnits : f.DiffuserFlowUnits;
    const std::vector<int> &oldLength = duct ? f.DuctLengthUnits : f.DiffuserLengthUnits;
    const bool bothExist = p >= 0 && static_cast<std::size_t>(p) < oldFlow.size() &&
                           static_cast<std::size_t>(p) < oldLength.size() && Has(kind, s);
    if (bothExist) {
        const int fromFlow = oldFlow[p], toFlow = (duct ? DuctFlowUnits : DiffuserFlowUnits)[s];
        if (fromFlow != toFlow && !c.flow->Text().empty() && venmora::IsUnitOffsetValid(venmora::FirstFlowUnit, fromFlow) &&
            venmora::IsUnitOffsetValid(venmora::FirstFlowUnit, toFlow))
            ConvertBox(f, c.flow, f.UnitFactors[venmora::FirstFlowUnit + fromFlow],
                       f.UnitFactors[venmora::FirstFlowUnit + toFlow]);
        const int fromLen = oldLength[p], toLen = (duct ? DuctLengthUnits : DiffuserLengthUnits)[s];
        if (fromLen != toLen && c.sizeMode->Checked() && venmora::IsUnitOffsetValid(venmora::FirstLengthUnit, fromLen) &&
            venmora::IsUnitOffsetValid(venmora::FirstLengthUnit, toLen)) {
            const double from = f.UnitFactors[venmora::FirstLengthUnit + fromLen];
            const double to = f.UnitFactors[venmora::FirstLengthUnit + toLen];
            // A width that cannot be read leaves both boxes as they are.
            const bool widthRead = c.width->Text().empty() || ConvertBox(f, c.width, from, to);
            if (widthRead && !c.height->Text().empty())
                ConvertBox(f, c.height, from, to);
        }
    }

    // Tables, style list and the tab.
    const bool hadStyle = duct ? venmora::ui::HasDuctStyle(f) : venmora::ui::HasOutletStyle(f);
    CopyKindTo(f, kind);
    c.list->Clear();
    for (const std::string &name : Names(kind))
        c.list->AddItem(name);
    c.list->SetItemIndex(s);
    (duct ? f.DuctStyleIndex : f.DiffuserStyleIndex) = Has(kind, s) ? s : 0;
    try {
        if (duct)
            f.DuctStyleCBChange(c.list);
        else
            f.KiguStyleCBChange(c.list);
    } catch (...) {
        // The tab's own calculation failed (a flow that is no number): that
        // is shown, and the dialog's work is still handed over in full.
        venmora::widgets::ShowException(std::current_exception());
    }
    // The kind's first style: Calc and ReCalc, idle until now whatever the
    // flow, follow the flow as it stands.
    if (!hadStyle) {
        if (duct)
            venmora::ui::EnableDuctCalculations(f);
        else
            venmora::ui::EnableOutletCalculations(f);
    }
    // Styles the window was not fitted to (the kind's first, a new one, one
    // edited) may give values longer than its boxes hold.
    venmora::startup::FitWindowToNewStyles(f);

    // Interface font: the size list's choice, the name list's choice; no
    // choice keeps the font in effect.
    if (CBFontname->ItemIndex() >= 0)
        FontName = CBFontname->ItemText(CBFontname->ItemIndex());
    const std::optional<std::string> sizeText =
        CBFontsize->ItemIndex() >= 0 ? std::optional<std::string>(CBFontsize->ItemText(CBFontsize->ItemIndex()))
                                     : std::nullopt;
    FontSize = venmora::dialogs::ChosenFontSize(sizeText, FontSize);
    const QFont windowFont = f.font();
    bool fontStored = true;
    if (FontName != windowFont.family().toStdString() || FontSize != windowFont.pointSize() ||
        FontStyle != f.FontStyle || FontCharset != f.FontCharset) {
        // A font that cannot be stored (the store says why) is not taken up
        // by a restart: the new run would not have it.
        fontStored = venmora::ChangeSettings(venmora::GetSettingsPath(), [this](venmora::IniDocument &doc) {
            doc.WriteString("Font", "Font_Charset", std::to_string(FontCharset));
            doc.WriteString("Font", "Font_Name", FontName);
            doc.WriteString("Font", "Font_Size", std::to_string(FontSize));
            doc.WriteString("Font", "Font_Style", FontStyle);
            return true;
        });
    }

    // Theme: switched at once through its menu item.
    const int skin = CB_SKN->ItemIndex();
    if (skin >= 0 && f.SkinIndex != skin) {
        f.SkinIndex = skin;
        const QList<QAction *> items = f.Skin1 ? f.Skin1->actions() : QList<QAction *>();
        if (skin < items.size())
            items[skin]->trigger();
    }

    // Stay on top: the opener sets the window's state from the check.
    if (f.topview && f.topview->isChecked() != CB_VT->Checked())
        f.topview->setChecked(CB_VT->Checked());

    const int lang = CB_LAG->ItemIndex();
    const QList<QAction *> languages = f.Language1 ? f.Language1->actions() : QList<QAction *>();
    const bool languageInEffect = lang < 0 || lang >= languages.size() || languages[lang]->isChecked();
    const bool same = FontName == f.FontName && FontSize == f.FontSize && FontCharset == f.FontCharset &&
                      FontStyle == f.FontStyle && languageInEffect;
    return same || !fontStored ? ApplyOutcome::Done : ApplyOutcome::Restart;
}

void TDuctStyle::FinishApply(ApplyOutcome outcome)
{
    if (outcome == ApplyOutcome::CorrectAir)
        return;
    if (outcome == ApplyOutcome::Restart && Form1) {
        TForm1 &f = *Form1;
        const int lang = CB_LAG->ItemIndex();
        const QList<QAction *> languages = f.Language1 ? f.Language1->actions() : QList<QAction *>();
        const int inEffect = f.Lang;
        if (lang >= 0 && lang < languages.size()) {
            languages[lang]->setChecked(true);
            f.Lang = lang;
        }
        f.CheckLanguageMenu();
        // Settings that could not be stored (the store says why) restart
        // nothing: the run goes on in the language loaded.
        if (!f.RestartApplication())
            f.Lang = inEffect;
    }
    accept();
}
