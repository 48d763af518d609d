// The settings dialog's working copy of the styles: the 23 parallel tables
// under the main window's names, and what the dialog does to them as a whole
// (insert, delete, swap two styles, convert to and from style records).
// Widget-free. Element i of every table of a kind is style i; only the
// tables of the kind being edited are ever filled.
#pragma once

#include "styles/style_record.h"

#include <cstddef>
#include <string>
#include <vector>

namespace venmora::dialogs {

// The kind of styles a dialog edits: the main window's current tab.
enum class StyleKind { Duct, Outlet };
inline StyleKind KindOfTab(int activeTab) { return activeTab == 0 ? StyleKind::Duct : StyleKind::Outlet; }

struct StyleTables {
    std::vector<std::string> DuctStyleNames;
    std::vector<int> DuctMaterials;
    std::vector<double> DuctMaxVelocities;     // m/s
    std::vector<double> DuctMaxLosses;         // mmAq/m
    std::vector<double> DuctMaxAspects;
    std::vector<double> DuctRoughnesses;       // mm
    std::vector<double> DuctPressures;         // kPa
    std::vector<double> DuctTemperatures;      // °C
    std::vector<double> DuctHumidities;        // %
    std::vector<std::string> DiffuserStyleNames;
    std::vector<double> DiffuserFreeAreas;     // %
    std::vector<double> DiffuserVelocities;    // m/s
    std::vector<double> DiffuserMaxAspects;
    std::vector<int> DuctFlowUnits;
    std::vector<int> DuctLossUnits;
    std::vector<int> DuctVelocityUnits;
    std::vector<int> DuctLengthUnits;
    std::vector<int> DuctPressureUnits;
    std::vector<int> DuctTempUnits;
    std::vector<int> DiffuserFlowUnits;
    std::vector<int> DiffuserVelocityUnits;
    std::vector<int> DiffuserLengthUnits;
    std::vector<int> DiffuserAreaUnits;

    // Number of styles of the kind: the length of its shortest table, so
    // that no index below it reaches past any table.
    std::size_t Count(StyleKind kind) const;
    // True when `index` names a style of the kind.
    bool Has(StyleKind kind, int index) const;
    const std::vector<std::string> &Names(StyleKind kind) const;
    std::vector<std::string> &Names(StyleKind kind);

    // Both indices must name styles of the kind.
    void Swap(StyleKind kind, int a, int b);
    // A style with the defaults of its kind, named `name`, at `index`
    // (0..Count); the styles from there on move one place down.
    void InsertNew(StyleKind kind, int index, const std::string &name);
    // `index` must name a style of the kind.
    void Erase(StyleKind kind, int index);
    void Clear(StyleKind kind);

    DuctSelectionStyle DuctAt(int index) const;
    DiffuserSelectionStyle DiffuserAt(int index) const;
    DuctStyleList DuctList() const;
    DiffuserStyleList DiffuserList() const;
    // Replaces the kind's tables whole.
    void SetDuctList(const DuctStyleList &styles);
    void SetDiffuserList(const DiffuserStyleList &styles);

    // The kind's tables become copies of those of `from` (any object with
    // tables of these names: the main window), and the reverse.
    template <class T>
    void CopyKindFrom(const T &from, StyleKind kind);
    template <class T>
    void CopyKindTo(T &to, StyleKind kind) const;
};

// Defaults of a style made with New.
DuctSelectionStyle NewDuctStyle(const std::string &name);
DiffuserSelectionStyle NewDiffuserStyle(const std::string &name);

// The first of "<prefix> 1", "<prefix> 2", ... that no name equals (names
// compared whole and with case).
std::string ProposeStyleName(const std::string &prefix, const std::vector<std::string> &names);

// Style names are written between double quotes: each one becomes an
// apostrophe.
std::string QuotesToApostrophes(std::string name);

template <class T>
void StyleTables::CopyKindFrom(const T &f, StyleKind kind)
{
    if (kind == StyleKind::Duct) {
        DuctStyleNames = f.DuctStyleNames;
        DuctMaterials = f.DuctMaterials;
        DuctMaxVelocities = f.DuctMaxVelocities;
        DuctMaxLosses = f.DuctMaxLosses;
        DuctMaxAspects = f.DuctMaxAspects;
        DuctRoughnesses = f.DuctRoughnesses;
        DuctPressures = f.DuctPressures;
        DuctTemperatures = f.DuctTemperatures;
        DuctHumidities = f.DuctHumidities;
        DuctFlowUnits = f.DuctFlowUnits;
        DuctLossUnits = f.DuctLossUnits;
        DuctVelocityUnits = f.DuctVelocityUnits;
        DuctLengthUnits = f.DuctLengthUnits;
        DuctPressureUnits = f.DuctPressureUnits;
        DuctTempUnits = f.DuctTempUnits;
    } else {
        DiffuserStyleNames = f.DiffuserStyleNames;
        DiffuserFreeAreas = f.DiffuserFreeAreas;
        DiffuserVelocities = f.DiffuserVelocities;
        DiffuserMaxAspects = f.DiffuserMaxAspects;
        DiffuserFlowUnits = f.DiffuserFlowUnits;
        DiffuserVelocityUnits = f.DiffuserVelocityUnits;
        DiffuserLengthUnits = f.DiffuserLengthUnits;
        DiffuserAreaUnits = f.DiffuserAreaUnits;
    }
}

template <class T>
void StyleTables::CopyKindTo(T &f, StyleKind kind) const
{
    if (kind == StyleKind::Duct) {
        f.DuctStyleNames = DuctStyleNames;
        f.DuctMaterials = DuctMaterials;
        f.DuctMaxVelocities = DuctMaxVelocities;
        f.DuctMaxLosses = DuctMaxLosses;
        f.DuctMaxAspects = DuctMaxAspects;
        f.DuctRoughnesses = DuctRoughnesses;
        f.DuctPressures = DuctPressures;
        f.DuctTemperatures = DuctTemperatures;
        f.DuctHumidities = DuctHumidities;
        f.DuctFlowUnits = DuctFlowUnits;
        f.DuctLossUnits = DuctLossUnits;
        f.DuctVelocityUnits = DuctVelocityUnits;
        f.DuctLengthUnits = DuctLengthUnits;
        f.DuctPressureUnits = DuctPressureUnits;
        f.DuctTempUnits = DuctTempUnits;
    } else {
        f.DiffuserStyleNames = DiffuserStyleNames;
        f.DiffuserFreeAreas = DiffuserFreeAreas;
        f.DiffuserVelocities = DiffuserVelocities;
        f.DiffuserMaxAspects = DiffuserMaxAspects;
        f.DiffuserFlowUnits = DiffuserFlowUnits;
        f.DiffuserVelocityUnits = DiffuserVelocityUnits;
        f.DiffuserLengthUnits = DiffuserLengthUnits;
        f.DiffuserAreaUnits = DiffuserAreaUnits;
    }
}

} // namespace venmora::dialogs
