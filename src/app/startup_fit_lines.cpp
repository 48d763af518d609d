#include "app/startup_fit_lines.h"

#include "app/Main.h"
#include "app/startup_fit_measures.h"
#include "calc/air.h"
#include "platform/side_by_side.h"
#include "ui/tab_support.h"
#include "units/number_text.h"

#include <QFontMetricsF>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

namespace venmora::startup {

namespace {

// The density a duct style's line shows is that of the style's own air,
// once applied; a style whose air cannot be computed keeps the one before.
double LineDensity(const TForm1 &form, int style)
{
    const auto i = static_cast<std::size_t>(style);
    const venmora::AirProperties air =
        venmora::CalcAirProperties(form.DuctPressures[i], form.DuctTemperatures[i], form.DuctHumidities[i]);
    return air.result == 1 ? air.density : form.Density;
}

// What a style's summary line is made of, each part ended by a unit
// separator, written over `parts`. With `digitsAlike` its numbers stand by
// what the line writes beside their digits: the power of ten of their first
// figure where that tells it, else their texts with every digit as 0.
void LineParts(const TForm1 &form, bool duct, int style, double density, const std::string &sep, bool digitsAlike,
               std::string &parts)
{
    parts.clear();
    const auto number = [&](double value, int digits) {
        if (digitsAlike) {
            if (const std::optional<int> power = venmora::ResultPower(value, digits)) {
                parts += '\x01';
                parts += static_cast<char>(*power + 64);
                parts += static_cast<char>(digits + 64);
                parts += '\x1f';
                return;
            }
        }
        const std::size_t from = parts.size();
        venmora::AppendFormatResult(parts, value, digits, sep);
        if (digitsAlike)
            std::replace_if(parts.begin() + static_cast<std::ptrdiff_t>(from), parts.end(),
                            [](char c) { return c >= '1' && c <= '9'; }, '0');
        parts += '\x1f';
    };
    const auto text = [&](std::string_view part) {
        parts += part;
        parts += '\x1f';
    };
    if (duct) {
        const venmora::ui::DuctSummaryInput in = venmora::ui::DuctSummaryInputOf(form, style, density);
        for (const venmora::ui::SummaryItem &item : venmora::ui::DuctSummaryParts(in)) {
            number(item.value, item.digits);
            text(item.unit);
        }
    } else {
        const venmora::ui::OutletSummaryArgs a = venmora::ui::OutletSummaryArgsOf(form, style);
        std::string percent = std::to_string(a.percent);
        if (digitsAlike)
            std::replace_if(percent.begin(), percent.end(), [](char c) { return c >= '1' && c <= '9'; }, '0');
        text(percent);
        number(a.velocity, 3);
        text(a.velocityUnit);
    }
}

bool DigitsAlike(const QFont &font)
{
    const QFontMetricsF fm(font);
    const qreal zero = fm.horizontalAdvance(QChar('0'));
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) != zero)
            return false;
    return true;
}

// The lines of `styles` that may be the widest: one of each set of
// styles whose lines are made of the same parts. Where the line's font
// writes every digit as wide as the others, parts that differ only in
// their digits make lines as wide, and a line is written for the first
// style of each such set alone: a long list of styles whose limits differ
// gives some hundreds of lines to measure, not one for each style. The
// parts are worked out for stretches of the list side by side, the first
// style of each set in a stretch kept, and the stretches joined in order.
std::vector<QString> LinesToMeasure(const TForm1 &form, bool duct, const std::vector<int> &styles)
{
    const bool digitsAlike = DigitsAlike((duct ? form.Select : form.Select2)->font());
    const std::string sep = venmora::ui::ResultSeparator(form);
    constexpr std::size_t kStretch = 1024;
    struct First {
        int style;
        double density;
        std::string parts;
    };
    std::vector<std::vector<First>> firsts((styles.size() + kStretch - 1) / kStretch);
    venmora::platform::SideBySide(firsts.size(), [&](std::size_t k) {
        std::unordered_set<std::string> seen;
        std::string parts;
        const std::size_t end = std::min(styles.size(), (k + 1) * kStretch);
        for (std::size_t at = k * kStretch; at < end; ++at) {
            const int style = styles[at];
            const double density = duct ? LineDensity(form, style) : 0;
            LineParts(form, duct, style, density, sep, digitsAlike, parts);
            if (seen.insert(parts).second)
                firsts[k].push_back({style, density, parts});
        }
    });
    std::unordered_set<std::string> seen;
    std::vector<QString> lines;
    for (const std::vector<First> &stretch : firsts)
        for (const First &first : stretch) {
            if (!seen.insert(first.parts).second)
                continue;
            lines.push_back(QString::fromStdString(duct ? venmora::ui::DuctSummaryLine(form, first.style, first.density)
                                                        : venmora::ui::OutletSummaryLine(form, first.style)));
        }
    return lines;
}

} // namespace

std::optional<QString> WidestSummaryLine(const TForm1 &form, bool duct, const std::vector<int> &styles)
{
    const std::vector<QString> lines = LinesToMeasure(form, duct, styles);
    if (lines.empty())
        return std::nullopt;
    return WidestLabelText(duct ? *form.Select : *form.Select2, lines);
}

} // namespace venmora::startup
