/*
 * Joins the passed-over line numbers into one list and sets it, with the module's path, into a
 * single message.
 */
#include "app/language_notice.h"

#include "app/message_format.h"

namespace venmora {

std::string PassedOverNotice(const PassedOverLines &passedOver)
{
    if (passedOver.count == 0)
        return {};
    std::string lines;
    for (const int line : passedOver.lines)
        lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    // With 12 counted and 10 listed, 1361 wraps the joined numbers and the remaining 2.
    if (passedOver.count > passedOver.lines.size())
        lines = FormatStr(1361, {lines, passedOver.count - passedOver.lines.size()});
    return FormatStr(1360, {passedOver.path, lines});
}

} // namespace venmora
