// The limit edits: each stores what the user types, in internal units, into
// the selected style. A text the dialog writes itself (the edit has no
// focus) is display only, and a text that is no number changes nothing.
#include "dialogs/Size_Prop.h"

#include "dialogs/dialog_rules.h"
#include "dialogs/dialog_support.h"
#include "units/unit_table.h"

#include <optional>

using venmora::dialogs::FactorOf;
using venmora::dialogs::StyleKind;
using venmora::dialogs::TypedValue;

namespace {

// Stores `value(t)` into `table[index]` when the edit holds a typed number
// and the index names an element.
template <class Convert>
void Store(const venmora::widgets::Edit *edit, std::vector<double> &table, int index, Convert value)
{
    const std::optional<double> t = TypedValue(edit);
    if (!t || index < 0 || static_cast<std::size_t>(index) >= table.size())
        return;
    table[index] = value(*t);
}

} // namespace

void TDuctStyle::DVVChange(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    const double factor = FactorOf(venmora::FirstVelocityUnit, DuctVelocityUnits[SelIndex]);
    Store(DVV, DuctMaxVelocities, SelIndex, [factor](double t) { return t / factor; });
}

void TDuctStyle::DPPChange(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    const double factor = FactorOf(venmora::FirstLossUnit, DuctLossUnits[SelIndex]);
    Store(DPP, DuctMaxLosses, SelIndex, [factor](double t) { return t / factor; });
}

void TDuctStyle::EPUChange(QObject *)
{
    if (!Has(StyleKind::Duct, SelIndex))
        return;
    const int unit = DuctLengthUnits[SelIndex];
    const double factor = FactorOf(venmora::FirstLengthUnit, unit);
    Store(EPU, DuctRoughnesses, SelIndex,
          [unit, factor](double t) { return venmora::dialogs::RoughnessFromTyped(t, unit, factor); });
}

void TDuctStyle::MASPChange(QObject *)
{
    Store(MASP, DuctMaxAspects, Has(StyleKind::Duct, SelIndex) ? SelIndex : -1, [](double t) { return t; });
}

void TDuctStyle::e_hkrChange(QObject *)
{
    Store(e_hkr, DiffuserFreeAreas, Has(StyleKind::Outlet, SelIndex) ? SelIndex : -1, [](double t) { return t; });
}

void TDuctStyle::e_hdvChange(QObject *)
{
    if (!Has(StyleKind::Outlet, SelIndex))
        return;
    const double factor = FactorOf(venmora::FirstVelocityUnit, DiffuserVelocityUnits[SelIndex]);
    Store(e_hdv, DiffuserVelocities, SelIndex, [factor](double t) { return t / factor; });
}

void TDuctStyle::E_ASPChange(QObject *)
{
    Store(E_ASP, DiffuserMaxAspects, Has(StyleKind::Outlet, SelIndex) ? SelIndex : -1, [](double t) { return t; });
}
