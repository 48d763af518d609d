// The unit table, number texts and formula evaluation as operations of the
// main window, with the window's gravity and decimal separator.
#include "app/Main.h"

#include "units/number_text.h"
#include "units/unit_table.h"

// UnitFactors is a copy worked out with the Gravity of this moment, so it does not follow a later
// change of Gravity. Calling again refreshes it but also sets all five current units back to 0.
void TForm1::InitUnits()
{
    venmora::UnitTable table;
    venmora::InitUnits(table, Gravity);
    UnitNames = table.UnitNames;
    UnitFactors = table.UnitFactors;
    CurFlowUnit = 0;
    CurLossUnit = 0;
    CurVelocityUnit = 0;
    CurLengthUnit = 0;
    CurPressureUnit = 0;
}

// With LocaleSepNotDot false the text comes back unchanged and LocaleDecimalSep is not looked at.
std::string TForm1::NormalizeDecimal(const std::string &Text) const
{
    return LocaleSepNotDot ? venmora::NormalizeDecimal(Text, LocaleDecimalSep) : Text;
}

std::string TForm1::LocalizeDecimal(const std::string &Text) const
{
    return LocaleSepNotDot ? venmora::LocalizeDecimal(Text, LocaleDecimalSep) : Text;
}

bool TForm1::IsPositiveNumberText(const std::string &Text) const
{
    // The callee needs a separator in either case, so a dot stands in when LocaleSepNotDot is
    // false.
    return venmora::IsPositiveNumberText(Text, LocaleSepNotDot ? LocaleDecimalSep : std::string("."));
}

bool TForm1::IsPlainNumber(const std::string &Text) const { return venmora::IsPlainNumber(Text); }

// The two unnamed integers have no effect on the text.
std::string TForm1::FormatResult(double Value, int Digits, int, int) const
{
    return venmora::FormatResult(Value, Digits, LocaleSepNotDot ? LocaleDecimalSep : std::string("."));
}

void TForm1::ReplaceAll(std::string &Text, const std::string &From, const std::string &To) const
{
    venmora::ReplaceAll(Text, From, To);
}

std::string TForm1::EvaluateFlowText(const std::string &Text) { return EvalState.EvaluateFlowText(Text); }
