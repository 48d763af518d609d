/*
 * Puts together the captions and summary texts from string-table entries, unit names and numbers.
 * Both caption builders go through Caption, which handles a missing unit; DuctSummaryItems formats
 * what DuctSummaryParts has chosen, so values and units are decided in one place.
 */
#include "ui/caption_text.h"

#include "app/string_table.h"
#include "units/number_text.h"

namespace venmora::ui {

namespace {
// The text, then the unit between the brackets of `open` and `close`; with
// no unit (a kind without any style) no brackets, only what follows them.
std::string Caption(int id, std::string_view open, const std::string &unit, std::string_view close)
{
    std::string s = LoadStr(id);
    if (unit.empty()) {
        // Only the closing bracket goes: "]:" still leaves the colon and "]  " its two spaces.
        // `open` is left out whole, with any leading space.
        if (!close.empty() && close.front() == ']')
            close.remove_prefix(1);
        s += close;
        return s;
    }
    s += open;
    s += unit;
    s += close;
    return s;
}
} // namespace

DuctCaptions BuildDuctCaptions(const DuctUnitNames &u)
{
    DuctCaptions c;
    c.flow = Caption(1121, "[", u.flow, "]:");
    c.listMode = Caption(1125, " [", u.length, "]  ");
    c.size = Caption(1127, " [", u.length, "]:");
    c.dynPressure = Caption(1130, "[", u.pressure, "]:");
    c.loss = "\u22BF" + Caption(1132, "[", u.loss, "]:");
    c.velocity = Caption(1129, "[", u.velocity, "]:");
    c.stdFlow = Caption(1135, "[", u.flow, "]:");
    c.eqDiameter = Caption(1136, " [", u.length, "]:");
    c.eqVelocity = Caption(1137, "[", u.velocity, "]:");
    return c;
}

OutletCaptions BuildOutletCaptions(const OutletUnitNames &u)
{
    OutletCaptions c;
    c.flow = Caption(1121, "[", u.flow, "]:");
    c.listMode = Caption(1140, " [", u.length, "]  ");
    c.size = Caption(1142, "[", u.length, "]:");
    c.needArea = Caption(1144, "[", u.area, "]:");
    c.effArea = Caption(1145, "[", u.area, "]:");
    c.surfVelocity = Caption(1146, "[", u.velocity, "]:");
    c.stdFlow = Caption(1147, "[", u.flow, "]:");
    return c;
}

std::array<SummaryItem, 4> DuctSummaryParts(const DuctSummaryInput &in)
{
    // The last two units are views of strings in `in`, so `in` must outlive the returned parts.
    std::array<SummaryItem, 4> parts;
    if (!in.inchLengths) {
        parts[0] = {"\u03C1=", in.density, 3, "kg/m\u00B3"};
        parts[1] = {"\u03B5=", in.roughness, 3, "mm"};
    } else {
        parts[0] = {"\u03C1=", in.density * 0.06242796058, 3, "lb/ft\u00B3"};
        // Millimetres to inches, then to feet: 0.15 mm is about 0.0059 in, or 0.00049 ft.
        parts[1] = {"\u03B5=", in.roughness * in.inchFactor / 12, 3, "ft"};
    }
    // The limits are held in internal units, so they are multiplied by the factor that the style
    // reader divides by.
    parts[2] = {"\u22BFp=", in.maxLoss * in.lossFactor, 2, in.lossName};
    parts[3] = {"v=", in.maxVelocity * in.velocityFactor, 3, in.velocityName};
    return parts;
}

std::array<std::string, 4> DuctSummaryItems(const DuctSummaryInput &in, std::string_view sep)
{
    std::array<std::string, 4> items;
    const std::array<SummaryItem, 4> parts = DuctSummaryParts(in);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = parts[i].name;
        AppendFormatResult(items[i], parts[i].value, parts[i].digits, sep);
        items[i] += parts[i].unit;
    }
    return items;
}

int OutletSummaryPercent(double freeRatio)
{
    // The cast drops the fraction, so adding 0.49 rounds to nearest but sends an exact half down:
    // 0.456 gives 46.09 and shows 46.
    const double p = freeRatio * 100 + 0.49;
    // Written as a negation because every comparison with NaN is false. Casting NaN or a value
    // beyond int would be undefined.
    if (!(p > -1e9 && p < 1e9))   // NaN or a ratio no style can hold
        return 0;
    return static_cast<int>(p);
}

} // namespace venmora::ui
