/*
 * Answers from a process-wide override while one is set, and otherwise asks Qt's system locale
 * afresh on each call.
 */
#include "platform/widgets/system_locale.h"

#include <QLocale>

namespace venmora::widgets {

namespace {
std::optional<std::string> g_override;
}

std::string SystemDecimalSeparator()
{
    if (g_override)
        return *g_override;
    return QLocale::system().decimalPoint().toStdString();
}

void SetSystemDecimalSeparatorForTests(std::optional<std::string> separator) { g_override = std::move(separator); }

} // namespace venmora::widgets
