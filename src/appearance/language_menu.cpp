// The language submenu: its check mark sits on the language whose texts are
// loaded (whatever the module's own entry 1089 says), and choosing the other
// language records it, saves the settings and restarts the program, whose
// new run loads it.
#include "app/Main.h"

#include "app/string_table.h"

namespace {
constexpr int kEnglishTag = 100;
constexpr int kJapaneseTag = 101;
} // namespace

void TForm1::CheckLanguageMenu()
{
    if (venmora::LanguageInUse() == "ENU")
        English1->setChecked(true);
    if (venmora::LanguageInUse() == "JPN")
        Japanese1->setChecked(true);
}

void TForm1::English1Click(QObject *Sender)
{
    const int tag = venmora::widgets::Tag(Sender);
    const std::string &loaded = venmora::LanguageInUse();
    if ((tag == kEnglishTag && loaded == "ENU") || (tag == kJapaneseTag && loaded == "JPN")) {
        CheckLanguageMenu();
        return;
    }
    const int inEffect = Lang;
    if (tag == kEnglishTag) {
        English1->setChecked(true);
        Lang = 0;
    } else if (tag == kJapaneseTag) {
        Japanese1->setChecked(true);
        Lang = 1;
    }
    // A language that could not be stored is not taken up: the run goes on
    // in the one loaded, which the menu marks again.
    if (!RestartApplication()) {
        Lang = inEffect;
        CheckLanguageMenu();
    }
}
