/*
 * Helpers between the dialog's edits and the main window, reached through Form1. Each one that
 * uses Form1 tests it first and falls back to a neutral result, so they can be called without a
 * main window. A typed number passes from HoldsTyping through EditValue to ReadTypedNumber.
 */
#include "dialogs/dialog_support.h"

#include "app/Main.h"
#include "dialogs/dialog_rules.h"
#include "units/unit_table.h"

#include <cmath>

namespace venmora::dialogs {

double FactorOf(int first, int offset)
{
    // The offset is checked before the table is indexed; the fallback of 1.0 leaves a value
    // unchanged whether multiplied or divided by it.
    return Form1 && IsUnitOffsetValid(first, offset) ? Form1->UnitFactors[first + offset] : 1.0;
}

std::string UnitNameOf(int first, int offset)
{
    return Form1 && IsUnitOffsetValid(first, offset) ? Form1->UnitNames[first + offset] : std::string();
}

std::string Figures(double value, int digits) { return Form1 ? Form1->FormatResult(value, digits, 0, 1) : std::string(); }

std::string SignedFigures(double value, int digits)
{
    return value < 0 ? "-" + Figures(std::fabs(value), digits) : Figures(value, digits);
}

std::optional<double> EditValue(const widgets::Edit *edit)
{
    const std::string text = edit->Text();
    if (text.empty())
        return std::nullopt;
    return ReadTypedNumber(Form1 ? Form1->NormalizeDecimal(text) : text);
}

bool HoldsTyping(const widgets::Edit *edit) { return edit->ChangeIsTyped(); }

std::optional<double> TypedValue(const widgets::Edit *edit)
{
    if (edit->Text().empty() || !HoldsTyping(edit))
        return std::nullopt;
    return EditValue(edit);
}

} // namespace venmora::dialogs
