// Qt's own texts in the interface language: the buttons of message boxes
// (OK, Yes, No, Cancel) and the file dialogs come from the toolkit, which
// speaks English unless its own translation for the language is installed.
#pragma once

#include <string>

namespace venmora::widgets {

// Installs the toolkit's translation for the interface language that
// `languageCode` names as the string table does ("JPN" Japanese; "ENU" or
// any other code: none, English), in place of the one installed before.
// False when the language needs a translation that cannot be loaded (the
// toolkit's translations are not installed): its texts then stay English.
bool UseToolkitLanguage(const std::string &languageCode);

} // namespace venmora::widgets
