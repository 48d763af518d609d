// What the user is told of a language module whose reader passed lines
// over: the file and the lines, whose texts show in English.
#pragma once

#include "app/string_table.h"

#include <string>

namespace venmora {

// Message 1360 naming the module file and the lines passed over, in the
// texts in force: the first lines by number, and how many more there are
// (1361). Empty when no line was passed over.
std::string PassedOverNotice(const PassedOverLines &passedOver);

} // namespace venmora
