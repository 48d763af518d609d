// The language submenu of the real window: its mark follows the language
// whose texts are loaded, and choosing the other language saves the settings
// and asks for a restart. The language of a first start, and the toolkit's
// own texts in the loaded language.
#include "dialogs/Size_Prop.h"
#include "platform/ini_file.h"
#include "real_boxes.h"
#include "startup_fixture.h"
#include "waits.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

class LanguageTest : public startup_test::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
    }

    void CopyJapaneseModule()
    {
        const QString module = QCoreApplication::applicationDirPath() + QStringLiteral("/venmora.JPN");
        ASSERT_TRUE(QFile::exists(module)) << "the build places the module beside the programs";
        ASSERT_TRUE(QFile::copy(module, QString::fromStdString(prog_ + "/venmora.JPN")));
    }

    std::string SettingsText() const
    {
        std::ifstream in(settings_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int SavedLang() const { return venmora::IniFile(settings_).ReadInteger("Common", "Lang", -1); }

    // A restart ends the event loop once the running handlers are through;
    // that end must come, and come from the restart.
    static void ExpectTheLoopToEnd()
    {
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        // A deadline for an end that must come, not a speed goal.
        giveUp.start(gui_wait::kDeadlineMs);
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }

    static void ExpectMark(const TForm1 &f, bool english, bool japanese)
    {
        EXPECT_EQ(f.English1->isChecked(), english);
        EXPECT_EQ(f.Japanese1->isChecked(), japanese);
    }
};

TEST_F(LanguageTest, TheLoadedLanguageChosenAgainChangesNothing)
{
    WriteSettings("");
    TForm1 &f = Start();
    ExpectMark(f, true, false);
    const std::string before = SettingsText();
    f.English1->trigger();
    ExpectMark(f, true, false);
    EXPECT_EQ(f.Lang, 0);
    EXPECT_FALSE(TForm1::RestartRequested());
    EXPECT_EQ(SettingsText(), before);
}

TEST_F(LanguageTest, TheOtherLanguageIsSavedBeforeTheRestart)
{
    WriteSettings("[Settings]\nS_cnt=1\n");
    TForm1 &f = Start();
    f.Japanese1->trigger();
    EXPECT_EQ(f.Lang, 1);
    ExpectMark(f, false, true);
    EXPECT_TRUE(TForm1::RestartRequested());
    // All settings are on disk when the restart is asked for.
    EXPECT_EQ(SavedLang(), 1);
    EXPECT_EQ(venmora::IniFile(settings_).ReadInteger("Settings", "S_cnt", -1), 1);
    EXPECT_TRUE(venmora::IniFile(settings_).SectionExists("Window"));
    ExpectTheLoopToEnd();
    form_.reset();
    EXPECT_EQ(SavedLang(), 1);
}

TEST_F(LanguageTest, JapaneseTextsMarkJapaneseAndEnglishRestarts)
{
    CopyJapaneseModule();
    WriteSettings("", 1);
    TForm1 &f = Start();
    ASSERT_EQ(venmora::LoadStr(1089), "JPN");
    ExpectMark(f, false, true);
    f.Japanese1->trigger();
    EXPECT_FALSE(TForm1::RestartRequested());
    ExpectMark(f, false, true);

    // Another routine's mark goes back to the loaded language.
    f.English1->setChecked(true);
    f.CheckLanguageMenu();
    ExpectMark(f, false, true);

    f.English1->trigger();
    EXPECT_EQ(f.Lang, 0);
    EXPECT_TRUE(TForm1::RestartRequested());
    EXPECT_EQ(SavedLang(), 0);
    ExpectTheLoopToEnd();
}

TEST_F(LanguageTest, WithoutTheJapaneseModuleTheMarkFollowsTheTextsNotTheWish)
{
    WriteSettings("", 1);  // Japanese asked for, no module beside the program
    TForm1 &f = Start();
    EXPECT_EQ(f.Lang, 1);
    ExpectMark(f, true, false);
    f.English1->trigger();
    EXPECT_EQ(f.Lang, 1);
    EXPECT_FALSE(TForm1::RestartRequested());
    f.Japanese1->trigger();
    EXPECT_EQ(f.Lang, 1);
    EXPECT_TRUE(TForm1::RestartRequested());
    ExpectTheLoopToEnd();
}

// The language marked is the one whose module was loaded, whatever the
// module's own entry 1089 holds (a line passed over, no text, none at all,
// another language's code): the menu and the settings dialog mark Japanese,
// the toolkit's own buttons speak it, Japanese chosen again changes nothing
// and English restarts into English.
TEST_F(LanguageTest, TheMarkIsTheLanguageOfTheLoadedModuleWhateverItsEntry1089Holds)
{
    const std::string texts = "1119=\xE3\x83\x80\xE3\x82\xAF\xE3\x83\x88(&D)\n";  // ダクト(&D)
    for (const char *entry : {"1089=J\\qN\n", "1089=\n", "", "1089=DEU\n", "1089=ENU\n"}) {
        SCOPED_TRACE(entry);
        WriteProgramFile("venmora.JPN", entry + texts);
        WriteSettings("", 1);
        TForm1 &f = Start();
        ASSERT_NE(venmora::LoadStr(1119), venmora::LoadStrEnglish(1119)) << "the module was not loaded";
        ExpectMark(f, false, true);
        EXPECT_EQ(TDuctStyle(&f).CB_LAG->ItemIndex(), 1);
        {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Yes);
            EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")))
                << box.button(QMessageBox::Yes)->text().toStdString();
        }

        f.Japanese1->trigger();
        EXPECT_FALSE(TForm1::RestartRequested());
        ExpectMark(f, false, true);
        EXPECT_EQ(f.Lang, 1);

        f.English1->trigger();
        EXPECT_EQ(f.Lang, 0);
        ExpectMark(f, true, false);
        EXPECT_TRUE(TForm1::RestartRequested());
        EXPECT_EQ(SavedLang(), 0);
        ExpectTheLoopToEnd();
        form_.reset();
        TForm1::ClearRestartRequest();
        venmora::ResetToBuiltInTexts();
    }
}

// Sets environment variables for one scope and gives the old values back.
class Environment {
public:
    void Set(const char *name, const std::string &value)
    {
        const char *old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The first start of this version speaks the language the user chose in the
// earlier one, whose settings it carries over, whatever the system's locale;
// without such a choice, or once this version has run, the locale decides
// only while the settings file names no language.
TEST_F(LanguageTest, TheFirstStartTakesTheLanguageOfTheEarlierVersion)
{
    CopyJapaneseModule();
    const std::string prefix = dir_.filePath(QStringLiteral("prefix")).toStdString();
    QDir().mkpath(QString::fromStdString(prefix));
    const struct {
        const char *what;
        const char *legacyLang;  // the value's data in user.reg, nullptr: none
        const char *locale;
        const char *settings;    // nullptr: no settings file (the first start)
        int lang;
    } cases[] = {
        {"Japanese chosen before, English locale", "dword:00000001", "en_US.UTF-8", nullptr, 1},
        {"English chosen before, Japanese locale", "dword:00000000", "ja_JP.UTF-8", nullptr, 0},
        {"no choice left: the locale", nullptr, "ja_JP.UTF-8", nullptr, 1},
        {"a choice of the wrong type: the locale", "\"1\"", "en_US.UTF-8", nullptr, 0},
        {"a language this version lacks: the locale", "dword:00000002", "en_US.UTF-8", nullptr, 0},
        {"this version has run: nothing imported, the locale", "dword:00000001", "en_US.UTF-8",
         "[Window]\nTop=0\n", 0},
        {"the settings file names the language", "dword:00000001", "en_US.UTF-8", "[Common]\nLang=0\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Environment env;
        env.Set("WINEPREFIX", prefix);
        env.Set("LC_ALL", "");
        env.Set("LC_MESSAGES", "");
        env.Set("LANG", c.locale);
        std::ofstream(prefix + "/user.reg", std::ios::binary)
            << "WINE REGISTRY Version 2\n\n[Software\\\\Brivane\\\\Venmora] 1700000000\n\"Top\"=dword:00000010\n"
            << (c.legacyLang ? std::string("\"Lang\"=") + c.legacyLang + "\n" : std::string());
        std::filesystem::remove(settings_);
        if (c.settings)
            WriteText(settings_, c.settings);
        venmora::ResetToBuiltInTexts();
        TForm1 &f = Start();
        EXPECT_EQ(f.Lang, c.lang);
        EXPECT_EQ(venmora::LoadStr(1089), c.lang == 1 ? "JPN" : "ENU");
        ExpectMark(f, c.lang == 0, c.lang == 1);
        EXPECT_EQ(SavedLang(), c.lang);
        form_.reset();
        EXPECT_EQ(SavedLang(), c.lang);
    }
}

// Qt's own texts follow the loaded language: the buttons of a Yes/No box
// and of the file dialogs.
TEST_F(LanguageTest, TheToolkitsOwnButtonsSpeakTheLoadedLanguage)
{
    CopyJapaneseModule();
    auto buttonsOfAYesNoBox = [this](int lang) {
        form_.reset();
        venmora::ResetToBuiltInTexts();  // as a new run of the program starts
        WriteSettings("", lang);
        Start();
        real_boxes::RealBoxes boxes;
        venmora::widgets::MessageBox("?", Str(1243), venmora::widgets::MsgButtons::YesNo,
                                     venmora::widgets::MsgIcon::Question);
        EXPECT_EQ(boxes.seen.size(), 1u);
        return boxes.seen.empty() ? std::vector<std::string>{} : boxes.seen[0].buttons;
    };
    auto hasButton = [](const std::vector<std::string> &buttons, const std::string &text) {
        return std::any_of(buttons.begin(), buttons.end(),
                           [&](const std::string &b) { return b.find(text) != std::string::npos; });
    };

    const std::vector<std::string> japanese = buttonsOfAYesNoBox(1);
    ASSERT_EQ(venmora::LoadStr(1089), "JPN");
    EXPECT_TRUE(hasButton(japanese, "はい")) << ::testing::PrintToString(japanese);
    EXPECT_TRUE(hasButton(japanese, "いいえ")) << ::testing::PrintToString(japanese);
    {
        QFileDialog dialog(nullptr, QStringLiteral("?"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const QPushButton *b) {
            return b->text().contains(QStringLiteral("キャンセル"));
        }));
    }

    // English again: Qt's own words.
    const std::vector<std::string> english = buttonsOfAYesNoBox(0);
    EXPECT_TRUE(hasButton(english, "Yes")) << ::testing::PrintToString(english);
    EXPECT_TRUE(hasButton(english, "No")) << ::testing::PrintToString(english);
}

} // namespace
