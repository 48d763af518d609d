// The settings dialog's rules that need no widget: captions with a unit,
// the roughness shown in feet for inch styles, temperatures in °C or °F and
// their accepted range, the humidity limit, the reading of a typed number,
// the font size chosen, and the file-dialog filter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace venmora::dialogs {

// text + "[" + unit name + "]:".
std::string UnitCaption(const std::string &text, const std::string &unitName);
// An inch style shows its roughness in feet: text + "[ft]" (no colon);
// otherwise text + "[" + mm name + "]:".
std::string RoughnessCaption(const std::string &text, int lengthUnit, const std::string &mmName);

// Roughness (mm) as shown: × the length unit's factor, and in feet (/ 12)
// for the inch unit (any length unit but 0).
double RoughnessShown(double mm, int lengthUnit, double lengthFactor);
// A typed roughness back to mm: the inverse of RoughnessShown.
double RoughnessFromTyped(double typed, int lengthUnit, double lengthFactor);

// Temperature (°C) in the style's unit: °C for 0, else °F.
double TemperatureShown(double celsius, int tempUnit);
double TemperatureFromTyped(double typed, int tempUnit);

// The stored temperatures the dialog accepts: -100.1 to 360.1 °C.
bool TemperatureInRange(double celsius);
// The bounds named in the range message and written back, in the unit.
struct TemperatureBounds {
    double low = 0;
    double high = 0;
};
TemperatureBounds BoundsInUnit(int tempUnit);

// The highest whole relative humidity 1..100 that `accepted` takes, trying
// 1, 2, ... and stopping at the first refused; 0 when 1 is refused.
int HighestHumidity(const std::function<bool(int rh)> &accepted);
// "0 < rh < N" for N > 0, "rh = 0" for 0.
std::string HumidityLimitText(int limit);

// A typed number, already with "." as decimal separator: blanks, an
// optional sign, digits with at most one ".", an optional exponent. Nothing
// for anything else.
std::optional<double> ReadTypedNumber(std::string_view normalized);

// The font size of the size list's chosen item; the size in effect when no
// item is chosen or its text is no whole number.
int ChosenFontSize(const std::optional<std::string> &itemText, int inEffect);

// The file dialog's filter from a "description|patterns|description|..."
// text: "Config-file (*.cfg)|*.CFG" becomes "Config-file (*.CFG *.cfg)",
// so that the patterns match whatever the case of the file names.
std::string FileDialogFilter(const std::string &pairs);

} // namespace venmora::dialogs
