// The language submenu: its check mark sits on the language whose texts are
// loaded (entry 1089 names it), and choosing the other language records it,
// saves the settings and restarts the program, whose new run loads it.
#include "app/Main.h"

#include "app/string_table.h"

namespace {
constexpr int kEnglishTag = 100;
constexpr int kJapaneseTag = 101;
} // namespace

void TForm1::CheckLanguageMenu()
{
    if (venmora::LoadStr(1089) == "ENU")
        English1->setChecked(true);
    if (venmora::LoadStr(1089) == "JPN")
        Japanese1->setChecked(true);
}

void TForm1::English1Click(QObject *Sender)
{
    const int tag = venmora::widgets::Tag(Sender);
    const std::string &loaded = venmora::LoadStr(1089);
    if ((tag == kEnglishTag && loaded == "ENU") || (tag == kJapaneseTag && loaded == "JPN")) {
        CheckLanguageMenu();
        return;
    }
    if (tag == kEnglishTag) {
        English1->setChecked(true);
        Lang = 0;
    } else if (tag == kJapaneseTag) {
        Japanese1->setChecked(true);
        Lang = 1;
    }
    RestartApplication();
}
