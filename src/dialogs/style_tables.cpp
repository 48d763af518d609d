/*
 * Keeps the styles of both kinds as parallel tables, one vector per field, so that index i across
 * the tables of a kind makes up one style. Edits of the list run one operation over every table of
 * the kind, which keeps the rows in step. Whole styles enter through the push helpers and leave as
 * records through DuctAt and DiffuserAt, the form in which the dialog saves, exports and imports
 * them. The functions at the end supply a new style's starting values and handle name text.
 */
#include "dialogs/style_tables.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace venmora::dialogs {

namespace {

// Count, Swap, InsertNew, Erase and Clear reach the duct tables only through this list, so a new
// field's table must be added here as well as in PushDuct and DuctAt, or its rows drift from the
// others. Tables is deduced, which lets the const Count use it too.
template <class Tables, class F>
void ForEachDuctTable(Tables &t, F &&f)
{
    f(t.DuctStyleNames);
    f(t.DuctMaterials);
    f(t.DuctMaxVelocities);
    f(t.DuctMaxLosses);
    f(t.DuctMaxAspects);
    f(t.DuctRoughnesses);
    f(t.DuctPressures);
    f(t.DuctTemperatures);
    f(t.DuctHumidities);
    f(t.DuctFlowUnits);
    f(t.DuctLossUnits);
    f(t.DuctVelocityUnits);
    f(t.DuctLengthUnits);
    f(t.DuctPressureUnits);
    f(t.DuctTempUnits);
}

template <class Tables, class F>
void ForEachOutletTable(Tables &t, F &&f)
{
    f(t.DiffuserStyleNames);
    f(t.DiffuserFreeAreas);
    f(t.DiffuserVelocities);
    f(t.DiffuserMaxAspects);
    f(t.DiffuserFlowUnits);
    f(t.DiffuserVelocityUnits);
    f(t.DiffuserLengthUnits);
    f(t.DiffuserAreaUnits);
}

// The callback must be generic (auto &), since the tables hold strings as well as numbers.
template <class Tables, class F>
void ForEachTable(Tables &t, StyleKind kind, F &&f)
{
    if (kind == StyleKind::Duct)
        ForEachDuctTable(t, std::forward<F>(f));
    else
        ForEachOutletTable(t, std::forward<F>(f));
}

void PushDuct(StyleTables &t, const DuctSelectionStyle &s)
{
    t.DuctStyleNames.push_back(s.StyleName);
    t.DuctMaterials.push_back(s.Material);
    t.DuctMaxVelocities.push_back(s.MaxVelocity);
    t.DuctMaxLosses.push_back(s.MaxLoss);
    t.DuctMaxAspects.push_back(s.MaxAspect);
    t.DuctRoughnesses.push_back(s.Roughness);
    t.DuctPressures.push_back(s.Pressure);
    t.DuctTemperatures.push_back(s.Temperature);
    t.DuctHumidities.push_back(s.Humidity);
    t.DuctFlowUnits.push_back(s.FlowUnit);
    t.DuctLossUnits.push_back(s.LossUnit);
    t.DuctVelocityUnits.push_back(s.VelocityUnit);
    t.DuctLengthUnits.push_back(s.LengthUnit);
    t.DuctPressureUnits.push_back(s.PressureUnit);
    t.DuctTempUnits.push_back(s.TempUnit);
}

void PushOutlet(StyleTables &t, const DiffuserSelectionStyle &s)
{
    t.DiffuserStyleNames.push_back(s.StyleName);
    t.DiffuserFreeAreas.push_back(s.FreeArea);
    t.DiffuserVelocities.push_back(s.MaxVelocity);
    t.DiffuserMaxAspects.push_back(s.MaxAspect);
    t.DiffuserFlowUnits.push_back(s.FlowUnit);
    t.DiffuserVelocityUnits.push_back(s.VelocityUnit);
    t.DiffuserLengthUnits.push_back(s.LengthUnit);
    t.DiffuserAreaUnits.push_back(s.AreaUnit);
}

// Moves the last element of every table of the kind to `index`.
void MoveLastTo(StyleTables &t, StyleKind kind, int index)
{
    // With index 1, A B C N becomes A N B C: the rows from index on keep their order and move down
    // one. Every table needs at least one element, which the push just before guarantees.
    ForEachTable(t, kind, [index](auto &v) { std::rotate(v.begin() + index, v.end() - 1, v.end()); });
}

} // namespace

std::size_t StyleTables::Count(StyleKind kind) const
{
    // Starts at the largest value so that the first table's size replaces it. The shortest table
    // decides: sizes 3, 3 and 2 give 2, so an index below the count is valid in all tables.
    std::size_t n = std::numeric_limits<std::size_t>::max();
    ForEachTable(*this, kind, [&n](const auto &v) { n = std::min(n, v.size()); });
    return n;
}

bool StyleTables::Has(StyleKind kind, int index) const
{
    // The sign is tested before the cast, because -1 (no selection) would turn into a huge
    // unsigned number.
    return index >= 0 && static_cast<std::size_t>(index) < Count(kind);
}

const std::vector<std::string> &StyleTables::Names(StyleKind kind) const
{
    return kind == StyleKind::Duct ? DuctStyleNames : DiffuserStyleNames;
}

std::vector<std::string> &StyleTables::Names(StyleKind kind)
{
    // Callers may change names through this reference but not the vector's length, which must
    // match the kind's other tables.
    return kind == StyleKind::Duct ? DuctStyleNames : DiffuserStyleNames;
}

void StyleTables::Swap(StyleKind kind, int a, int b)
{
    // Neither index is checked here; the Up and Down buttons test the row with Has first.
    ForEachTable(*this, kind, [a, b](auto &v) { std::swap(v[a], v[b]); });
}

void StyleTables::InsertNew(StyleKind kind, int index, const std::string &name)
{
    // Tables of unequal length are first cut to the common length, so that
    // the new style lands at the same index in all of them.
    const std::size_t n = Count(kind);
    ForEachTable(*this, kind, [n](auto &v) { v.resize(n); });
    // With 3 styles, index 7 becomes 3 and the new style stays last, while -1 becomes 0 and puts
    // it first.
    index = std::clamp(index, 0, static_cast<int>(n));
    if (kind == StyleKind::Duct)
        PushDuct(*this, NewDuctStyle(name));
    else
        PushOutlet(*this, NewDiffuserStyle(name));
    MoveLastTo(*this, kind, index);
}

void StyleTables::Erase(StyleKind kind, int index)
{
    ForEachTable(*this, kind, [index](auto &v) {
        // Tested against each table's own size, so a shorter table without this row is left alone.
        if (index >= 0 && static_cast<std::size_t>(index) < v.size())
            v.erase(v.begin() + index);
    });
}

void StyleTables::Clear(StyleKind kind)
{
    ForEachTable(*this, kind, [](auto &v) { v.clear(); });
}

// The index is not checked; it must be below Count, as in the DuctList loop.
DuctSelectionStyle StyleTables::DuctAt(int i) const
{
    DuctSelectionStyle s;
    s.StyleName = DuctStyleNames[i];
    s.Material = DuctMaterials[i];
    s.MaxVelocity = DuctMaxVelocities[i];
    s.MaxLoss = DuctMaxLosses[i];
    s.MaxAspect = DuctMaxAspects[i];
    s.Roughness = DuctRoughnesses[i];
    s.Pressure = DuctPressures[i];
    s.Temperature = DuctTemperatures[i];
    s.Humidity = DuctHumidities[i];
    s.FlowUnit = DuctFlowUnits[i];
    s.LossUnit = DuctLossUnits[i];
    s.VelocityUnit = DuctVelocityUnits[i];
    s.LengthUnit = DuctLengthUnits[i];
    s.PressureUnit = DuctPressureUnits[i];
    s.TempUnit = DuctTempUnits[i];
    return s;
}

DiffuserSelectionStyle StyleTables::DiffuserAt(int i) const
{
    DiffuserSelectionStyle s;
    s.StyleName = DiffuserStyleNames[i];
    s.FreeArea = DiffuserFreeAreas[i];
    s.MaxVelocity = DiffuserVelocities[i];
    s.MaxAspect = DiffuserMaxAspects[i];
    s.FlowUnit = DiffuserFlowUnits[i];
    s.VelocityUnit = DiffuserVelocityUnits[i];
    s.LengthUnit = DiffuserLengthUnits[i];
    s.AreaUnit = DiffuserAreaUnits[i];
    return s;
}

DuctStyleList StyleTables::DuctList() const
{
    DuctStyleList out;
    const int n = static_cast<int>(Count(StyleKind::Duct));
    for (int i = 0; i < n; ++i)
        out.push_back(DuctAt(i));
    return out;
}

DiffuserStyleList StyleTables::DiffuserList() const
{
    DiffuserStyleList out;
    const int n = static_cast<int>(Count(StyleKind::Outlet));
    for (int i = 0; i < n; ++i)
        out.push_back(DiffuserAt(i));
    return out;
}

void StyleTables::SetDuctList(const DuctStyleList &styles)
{
    // Only the tables change here. The grid and SelIndex still describe the old list until the
    // caller refreshes them, as BTN_LfFClick does.
    Clear(StyleKind::Duct);
    for (const DuctSelectionStyle &s : styles)
        PushDuct(*this, s);
}

void StyleTables::SetDiffuserList(const DiffuserStyleList &styles)
{
    Clear(StyleKind::Outlet);
    for (const DiffuserSelectionStyle &s : styles)
        PushOutlet(*this, s);
}

DuctSelectionStyle NewDuctStyle(const std::string &name)
{
    DuctSelectionStyle s;
    s.StyleName = name;
    s.Material = 2;        // "Average(Galvanized steel)"; its table roughness replaces 0.015 when shown
    // Limits are stored in internal units; ShowSelectedStyle multiplies velocity, loss and
    // pressure by the factor of the style's unit.
    s.MaxVelocity = 10.0;
    s.MaxLoss = 0.102;
    s.MaxAspect = 4.0;
    s.Roughness = 0.015;
    s.Pressure = 101.325;
    s.Temperature = 20.0;
    s.Humidity = 0.0;
    return s;
}

DiffuserSelectionStyle NewDiffuserStyle(const std::string &name)
{
    DiffuserSelectionStyle s;
    s.StyleName = name;
    s.FreeArea = 75.0;
    s.MaxVelocity = 2.0;
    s.MaxAspect = 10.0;
    return s;
}

std::string ProposeStyleName(const std::string &prefix, const std::vector<std::string> &names)
{
    // Takes the lowest free number: with prefix "Duct" and the names "Duct 1" and "Duct 3" it
    // returns "Duct 2". The loop ends because the list of names is finite.
    for (std::size_t n = 1;; ++n) {
        std::string candidate = prefix + " " + std::to_string(n);
        if (std::find(names.begin(), names.end(), candidate) == names.end())
            return candidate;
    }
}

std::string QuotesToApostrophes(std::string name)
{
    // Turns 12" round into 12' round. The length stays the same, and SGNSetEditText writes the
    // cell again when the result differs from what was typed.
    std::replace(name.begin(), name.end(), '"', '\'');
    return name;
}

} // namespace venmora::dialogs
