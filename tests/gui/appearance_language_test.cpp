// The language submenu of the real window: its mark follows the texts that
// are loaded, and choosing the other language saves the settings and asks
// for a restart.
#include "platform/ini_file.h"
#include "startup_fixture.h"

#include <QTimer>

#include <fstream>
#include <sstream>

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
        giveUp.start(5000);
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

TEST_F(LanguageTest, TextsOfAnUnknownLanguageMarkNothingAndEitherItemRestarts)
{
    WriteProgramFile("venmora.JPN", "1089=DEU\n");
    WriteSettings("", 1);
    TForm1 &f = Start();
    ASSERT_EQ(venmora::LoadStr(1089), "DEU");
    ExpectMark(f, false, true);  // as construction left it
    f.English1->setChecked(true);
    f.CheckLanguageMenu();
    ExpectMark(f, true, false);
    f.English1->trigger();
    EXPECT_EQ(f.Lang, 0);
    EXPECT_TRUE(TForm1::RestartRequested());
    ExpectTheLoopToEnd();
}

} // namespace
