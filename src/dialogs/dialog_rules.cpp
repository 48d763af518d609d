/*
 * Pure conversions and text rules, with no state kept between calls. Roughness is held in mm and
 * temperature in °C; the functions ending in Shown convert to the style's unit and those ending in
 * FromTyped convert back, so each pair must change together. The file filter and the font size
 * reading rest on the small string helpers at the top.
 */
#include "dialogs/dialog_rules.h"

#include "units/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace venmora::dialogs {

namespace {

constexpr double kFeetPerInch = 1.0 / 12.0;

// Empty parts are kept, so "a||b" gives "a", "" and "b", and an empty text gives one empty part.
// FileDialogFilter needs this to keep descriptions and patterns paired.
std::vector<std::string> Split(const std::string &text, char sep)
{
    std::vector<std::string> out;
    std::string part;
    for (char c : text) {
        if (c == sep) {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(part);
    return out;
}

std::string Trim(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

std::string AsciiCase(std::string s, bool upper)
{
    // toupper and tolower are undefined for negative values other than EOF, hence the cast to
    // unsigned char.
    for (char &c : s)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string UnitCaption(const std::string &text, const std::string &unitName)
{
    return text + "[" + unitName + "]:";
}

std::string RoughnessCaption(const std::string &text, int lengthUnit, const std::string &mmName)
{
    return lengthUnit != 0 ? text + "[ft]" : UnitCaption(text, mmName);
}

double RoughnessShown(double mm, int lengthUnit, double lengthFactor)
{
    const double shown = mm * lengthFactor;
    return lengthUnit != 0 ? shown * kFeetPerInch : shown;
}

double RoughnessFromTyped(double typed, int lengthUnit, double lengthFactor)
{
    // With a factor of 0.5, 48 mm shows as 48 * 0.5 / 12 = 2, and a typed 2 returns 2 * 12 / 0.5 =
    // 48. The factor must not be zero.
    return lengthUnit != 0 ? typed * 12 / lengthFactor : typed / lengthFactor;
}

double TemperatureShown(double celsius, int tempUnit)
{
    return tempUnit != 0 ? celsius * 9 / 5 + 32 : celsius;
}

double TemperatureFromTyped(double typed, int tempUnit)
{
    return tempUnit != 0 ? (typed - 32) * 5 / 9 : typed;
}

// The range is 0.1 wider than BoundsInUnit at each end, so a bound written back still passes after
// rounding: 680 °F is (680 - 32) * 5 / 9 = 360 °C. NaN is refused.
bool TemperatureInRange(double celsius) { return celsius >= -100.1 && celsius <= 360.1; }

TemperatureBounds BoundsInUnit(int tempUnit)
{
    return tempUnit != 0 ? TemperatureBounds{-148, 680} : TemperatureBounds{-100, 360};
}

int HighestHumidity(const std::function<bool(int rh)> &accepted)
{
    // Values above the first refusal are not tried, so acceptance has to be one unbroken run from
    // 1.
    for (int rh = 1; rh <= 100; ++rh)
        if (!accepted(rh))
            return rh - 1;
    return 100;
}

std::string HumidityLimitText(int limit)
{
    return limit > 0 ? "0 < rh < " + std::to_string(limit) : std::string("rh = 0");
}

std::optional<double> ReadTypedNumber(std::string_view normalized)
{
    double v = 0;
    if (!TextToFloat(normalized, v))
        return std::nullopt;
    return v;
}

int ChosenFontSize(const std::optional<std::string> &itemText, int inEffect)
{
    if (!itemText)
        return inEffect;
    const std::string t = Trim(*itemText);
    int size = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), size);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "9pt" or "10.5".
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return inEffect;
    return size;
}

std::string FileDialogFilter(const std::string &pairs)
{
    const std::vector<std::string> parts = Split(pairs, '|');
    std::string out;
    // The i + 1 bound drops a last part without a partner, such as the empty one after a closing
    // "|".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string desc = Trim(parts[i]);
        // The description may name its patterns already: "Config-file (*.cfg)".
        if (!desc.empty() && desc.back() == ')') {
            const std::size_t open = desc.rfind('(');
            if (open != std::string::npos)
                desc = Trim(desc.substr(0, open));
        }
        std::vector<std::string> patterns;
        for (const std::string &p : Split(parts[i + 1], ';')) {
            const std::string t = Trim(p);
            if (t.empty())
                continue;
            // The pattern as written comes first, then its lower and upper case forms; the search
            // drops repeats, so "*.*" appears once.
            for (const std::string &v : {t, AsciiCase(t, false), AsciiCase(t, true)})
                if (std::find(patterns.begin(), patterns.end(), v) == patterns.end())
                    patterns.push_back(v);
        }
        std::string joined;
        for (const std::string &p : patterns)
            joined += (joined.empty() ? "" : " ") + p;
        if (!out.empty())
            out += ";;";
        out += desc + " (" + joined + ")";
    }
    return out;
}

} // namespace venmora::dialogs
