/*
 * Rescales a typed number through two unit factors and writes the result back as text.
 */
#include "ui/style_convert.h"

#include "units/number_text.h"

#include <cmath>

namespace venmora::ui {

std::optional<std::string> ConvertTypedValue(std::string_view normalized, double fromFactor,
                                             double toFactor, std::string_view localeSep)
{
    double x = 0.0;
    if (!TextToFloat(normalized, x))
        return std::nullopt;
    const double y = x / fromFactor * toFactor;
    std::string whole = FormatFloat("0", y);
    // Factors 3600 and 60 turn 20 into 0.333, whole "0"; the sign is written apart from the
    // absolute value.
    if (whole == "0" && y != 0.0 && std::isfinite(y))
        return (y < 0 ? "-" : "") + FormatResult(std::fabs(y), 3, localeSep);
    return whole;
}

} // namespace venmora::ui
