// The air state of a duct style: pressure, temperature (accepted from
// -100.1 to 360.1 °C) and relative humidity, the buttons that restore the
// standard pressure and temperature, and the highest humidity the pressure
// and temperature allow.
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "app/message_format.h"
#include "app/string_table.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/dialog_support.h"
#include "platform/widgets/message_box.h"
#include "units/unit_table.h"

using venmora::dialogs::FactorOf;
using venmora::dialogs::Figures;
using venmora::dialogs::StyleKind;
using venmora::dialogs::TypedValue;

namespace {
constexpr double kStandardPressure = 101.325;  // kPa
constexpr double kStandardTemperature = 20.0;  // °C
} // namespace

void TDuctStyle::E_tempChange(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    const int unit = DuctTempUnits[SelIndex];
    if (!E_temp->Text().empty() && venmora::dialogs::HoldsTyping(E_temp)) {
        const std::optional<double> t = venmora::dialogs::EditValue(E_temp);
        if (!t)
            return;   // no number (yet): nothing stored, nothing checked
        DuctTemperatures[SelIndex] = venmora::dialogs::TemperatureFromTyped(*t, unit);
    }
    const double stored = DuctTemperatures[SelIndex];
    if (!venmora::dialogs::TemperatureInRange(stored)) {
        const venmora::dialogs::TemperatureBounds b = venmora::dialogs::BoundsInUnit(unit);
        const std::string name = venmora::dialogs::UnitNameOf(venmora::FirstTempUnit, unit);
        venmora::widgets::MessageBox(venmora::FormatStr(1266, {venmora::dialogs::SignedFigures(b.low, 3) + name,
                                                               venmora::dialogs::SignedFigures(b.high, 3) + name}),
                                     venmora::LoadStr(1094));
        // The bound on the value's side; while the user types, the nested
        // change stores it.
        E_temp->SetText(venmora::dialogs::SignedFigures(stored >= 0 ? b.high : b.low, 3));
    }
    if (Has(StyleKind::Duct, SelIndex))
        HumidityLimit(DuctPressures[SelIndex], DuctTemperatures[SelIndex]);
}

void TDuctStyle::E_presChange(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    if (!E_pres->Text().empty() && venmora::dialogs::HoldsTyping(E_pres)) {
        const std::optional<double> t = venmora::dialogs::EditValue(E_pres);
        if (!t)
            return;
        DuctPressures[SelIndex] = *t / FactorOf(venmora::FirstPressureUnit, DuctPressureUnits[SelIndex]);
    }
    HumidityLimit(DuctPressures[SelIndex], DuctTemperatures[SelIndex]);
}

void TDuctStyle::E_humiChange(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    if (const std::optional<double> t = TypedValue(E_humi))
        DuctHumidities[SelIndex] = *t;
}

void TDuctStyle::E_tempKeyPress(QObject *, char16_t &Key)
{
    if (Key == venmora::widgets::KeyEnter)
        Key = 0;
}

void TDuctStyle::Btn_PresClick(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    DuctPressures[SelIndex] = kStandardPressure;
    E_pres->SetText(Figures(kStandardPressure * FactorOf(venmora::FirstPressureUnit, DuctPressureUnits[SelIndex]), 6));
}

void TDuctStyle::Btn_TempClick(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    DuctTemperatures[SelIndex] = kStandardTemperature;
    E_temp->SetText(Figures(venmora::dialogs::TemperatureShown(kStandardTemperature, DuctTempUnits[SelIndex]), 3));
}

void TDuctStyle::HumidityLimit(double Pressure, double Temperature)
{
    try {
        if (!Form1)
            return;
        const int limit = venmora::dialogs::HighestHumidity(
            [&](int rh) { return Form1->CalcAirProperties(Pressure, Temperature, rh, false) >= 0; });
        L_humi2->SetCaption(venmora::dialogs::HumidityLimitText(limit));
        // The edit shows the limit; the style keeps its own humidity until
        // the user types one.
        if (limit > 0 && Has(StyleKind::Duct, SelIndex) && DuctHumidities[SelIndex] > limit)
            E_humi->SetText(Figures(limit, 3));
    } catch (...) {
    }
}
