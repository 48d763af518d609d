// The main window object: construction and its process conventions, the
// interface language, the settings written at shut-down, the restart and the
// program entry.
#include "platform/env_var.h"
#include "platform/in_place_test_util.h"
#include "platform/test_temp_dir.h"
#include "startup_fixture.h"
#include "real_boxes.h"
#include "waits.h"
#include "app/Main.h"
#include "app/message_format.h"
#include "app/settings_path.h"
#include "app/shutdown.h"
#include "app/string_table.h"
#include "app/version.h"
#include "platform/fp_env.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/system_locale.h"
#include "platform/write_journal.h"
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDevice>
#include <QMessageBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <fenv.h>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using venmora::test::EnvVar;
using venmora::test::ReadBytes;

void WriteFile(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settingsPath_ = dir_.filePath(QStringLiteral("settings.ini")).toStdString();
        venmora::SetSettingsPathForTests(settingsPath_);
        venmora::ResetToBuiltInTexts();
        venmora::widgets::SetSystemDecimalSeparatorForTests(".");
        venmora::widgets::SetErrorBoxHandler(
            [this](const std::string &, const std::string &text) { errorBoxes_.push_back(text); });
        venmora::widgets::SetMessageBoxHandler(
            [this](const std::string &text, const std::string &, venmora::widgets::MsgButtons) {
                messages_.push_back(text);
                return venmora::widgets::MsgResult::Ok;
            });
        TForm1::ClearRestartRequest();
    }

    void TearDown() override
    {
        venmora::SetSettingsPathForTests(std::nullopt);
        venmora::SetProgramFolderForTests(std::nullopt);
        venmora::widgets::SetSystemDecimalSeparatorForTests(std::nullopt);
        venmora::widgets::SetErrorBoxHandler(nullptr);
        venmora::widgets::SetMessageBoxHandler(nullptr);
        venmora::ResetToBuiltInTexts();
        startup_test::EndAnyRestart();
    }

    // A program folder of its own, with or without the Japanese module.
    void UseProgramFolder(bool withJapaneseModule)
    {
        const QString folder = dir_.filePath(QStringLiteral("prog"));
        QDir().mkpath(folder);
        if (withJapaneseModule) {
            const QString module = QCoreApplication::applicationDirPath() + QStringLiteral("/venmora.JPN");
            ASSERT_TRUE(QFile::exists(module)) << "the build places the module beside the programs";
            QFile::copy(module, folder + QStringLiteral("/venmora.JPN"));
        }
        venmora::SetProgramFolderForTests(folder.toStdString());
    }

    venmora::IniFile Settings() const { return venmora::IniFile(settingsPath_); }

    QTemporaryDir dir_;
    std::string settingsPath_;
    std::vector<std::string> errorBoxes_;
    std::vector<std::string> messages_;
    EnvVar lcAll_{"LC_ALL", nullptr};
    EnvVar lcMessages_{"LC_MESSAGES", nullptr};
    EnvVar lang_{"LANG", "en_US.UTF-8"};
};

} // namespace

TEST_F(MainWindowTest, StartsWithBothTabsAndEveryNamedControl)
{
    UseProgramFolder(false);
    {
        auto form = TForm1::Create();
        EXPECT_EQ(Form1, form.get());
        form->show();
        ASSERT_TRUE(gui_wait::Exposed(form.get()));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Venmora"));
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        ASSERT_EQ(form->PC_1->PageCount(), 2);
        EXPECT_EQ(form->PC_1->Page(0), form->TS_1);
        EXPECT_EQ(form->PC_1->Page(1), form->TS_2);
        EXPECT_TRUE(form->TS_1->isVisible());
        for (const char *name :
             {"PC_1", "TS_1", "TS_2", "BottomPanel", "bri_f", "bri_b", "dvlst", "dplst", "aslst", "aplst", "HSVV",
              "Panel1", "Select", "Set_Button1", "DuctStyleCB", "Sh_1", "L_fl", "Q1", "SP1", "Spacer1", "RBT1",
              "d_hyo", "spacer3", "whl", "d_spli", "RBT2", "d_pro", "L_sz", "E_w", "E_h", "Bn_x", "SP2", "E_as",
              "E_wv", "E_ap", "E_dp", "E_aq", "E_fai", "M_wv", "L_ap", "L_ve", "L_dy", "L_dp", "L_sf", "L_ed", "L_da",
              "Panel5", "Select2", "Set_Button2", "KiguStyleCB", "Sh_2", "L_fl2", "Q3", "HSCal", "Spacer2", "bRB1",
              "h_hyo", "spacer4", "Blank2", "hsbox", "h_spli", "bRB2", "h_pro", "L_sz2", "bE_w", "bE_h", "Bn_x2",
              "BP2", "hsk", "hsv", "hsj", "hsy", "haq", "L_fa", "L_sv2", "l_hm", "l_ym", "L_sf2"})
            EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
        for (QWidget *hidden : {static_cast<QWidget *>(form->dvlst), static_cast<QWidget *>(form->HSVV)})
            EXPECT_FALSE(hidden->isVisible());
        // The duct tab's column: header, list group, splitter, properties.
        EXPECT_LT(form->Panel1->y(), form->d_hyo->y());
        EXPECT_EQ(form->d_spli->y() + form->d_spli->height(), form->d_pro->y());
        EXPECT_EQ(form->d_pro->y() + form->d_pro->height(), form->TS_1->height());
        EXPECT_TRUE(form->RBT1->Checked());
        EXPECT_FALSE(form->SP2->isEnabled());
        EXPECT_FALSE(form->BP2->isEnabled());
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_EQ(form->Timer1->interval(), 100);
        EXPECT_FALSE(form->SKM->Active);
    }
    EXPECT_EQ(Form1, nullptr);
}

TEST_F(MainWindowTest, PopupMenuOpensOnARightClickWithItsItems)
{
    UseProgramFolder(false);
    auto form = TForm1::Create();
    form->show();
    ASSERT_TRUE(gui_wait::Exposed(form.get()));
    const QList<QAction *> items = form->PopM->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], form->Skin1->menuAction());
    EXPECT_EQ(items[1], form->Language1->menuAction());
    EXPECT_EQ(items[2], form->topview);
    EXPECT_EQ(items[3], form->help1);
    EXPECT_EQ(items[4], form->about);
    EXPECT_EQ(form->Skin1->actions(), QList<QAction *>{form->Skin00});
    EXPECT_EQ(venmora::widgets::Tag(form->Skin00), 10);
    EXPECT_EQ(venmora::widgets::Tag(form->English1), 100);
    EXPECT_EQ(venmora::widgets::Tag(form->Japanese1), 101);
    EXPECT_FALSE(form->topview->isChecked());

    // A right click on the candidate list, which has no menu of its own.
    QWidget *target = form->whl->viewport();
    const QPoint at(5, 5);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menuEvent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->PopM->isVisible(); }, gui_wait::kDeadlineMs));
    form->PopM->hide();

    // The language items exclude each other.
    form->Japanese1->setChecked(true);
    EXPECT_FALSE(form->English1->isChecked());
}

TEST_F(MainWindowTest, ConstructionSetsItsConventionsAndEmptiesTheEdits)
{
    UseProgramFolder(false);
    venmora::widgets::SetSystemDecimalSeparatorForTests(",");
    TForm1 form;
    EXPECT_EQ(form.VersionText, venmora::GetVersionText());
    EXPECT_EQ(form.LocaleDecimalSep, ",");
    EXPECT_TRUE(form.LocaleSepNotDot);
    EXPECT_EQ(form.Lang, 0);
    EXPECT_TRUE(form.English1->isChecked());
    EXPECT_FALSE(form.Japanese1->isChecked());
    EXPECT_EQ(form.ActiveTab, 0);
    EXPECT_FALSE(form.DuctTabColoured);
    EXPECT_FALSE(form.DiffuserTabColoured);
    EXPECT_FALSE(form.DuctSizeMode);
    EXPECT_FALSE(form.DiffuserSizeMode);
    for (venmora::widgets::Edit *e : {form.Q1, form.E_w, form.E_h, form.E_as, form.E_wv, form.M_wv, form.E_dp,
                                      form.E_ap, form.E_aq, form.E_fai, form.Q3, form.bE_w, form.bE_h, form.hsk,
                                      form.hsv, form.hsj, form.hsy, form.haq})
        EXPECT_EQ(e->Text(), "") << e->objectName().toStdString();
    EXPECT_EQ(form.DuctStyleCB->ItemIndex(), -1);
    EXPECT_EQ(form.KiguStyleCB->ItemIndex(), -1);
    EXPECT_TRUE(form.DuctStyleNames.empty());
    // The notice has its face from the start, already at the size the layout
    // pass gives it for this window font: the face is loaded at one size.
    for (venmora::widgets::Label *l : {form.bri_f, form.bri_b}) {
        EXPECT_EQ(l->font().family(), "Times New Roman");
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(l->font().pointSize(), venmora::ui::layout::SmallFontSize(form.font().pointSize()));
    }
    // The number-text operations use the captured separator.
    EXPECT_EQ(form.NormalizeDecimal("1,5"), "1.5");
    EXPECT_EQ(form.LocalizeDecimal("1.5"), "1,5");
    EXPECT_EQ(form.FormatResult(1.5, 3), "1,50");
    // The first start stored its language choice at once.
    EXPECT_EQ(Settings().ReadInteger("Common", "Lang", -1), 0);
}

TEST_F(MainWindowTest, DotSeparatorNeedsNoReplacement)
{
    UseProgramFolder(false);
    TForm1 form;
    EXPECT_EQ(form.LocaleDecimalSep, ".");
    EXPECT_FALSE(form.LocaleSepNotDot);
    EXPECT_EQ(form.NormalizeDecimal("1,5"), "1,5");
}

TEST_F(MainWindowTest, JapaneseLocaleOnTheFirstStartChoosesAndLoadsJapanese)
{
    EnvVar lang("LANG", "ja_JP.UTF-8");
    UseProgramFolder(true);
    ASSERT_EQ(venmora::LoadStr(1089), "ENU");
    TForm1 form;
    EXPECT_EQ(form.Lang, 1);
    EXPECT_TRUE(form.Japanese1->isChecked());
    EXPECT_FALSE(form.English1->isChecked());
    EXPECT_EQ(Settings().ReadInteger("Common", "Lang", -1), 1);
    EXPECT_EQ(venmora::LoadStr(1089), "JPN");
    EXPECT_NE(venmora::LoadStr(1119), venmora::LoadStrEnglish(1119));
}

TEST_F(MainWindowTest, WithoutTheModuleTheEnglishTextsStay)
{
    EnvVar lang("LANG", "ja_JP.UTF-8");
    UseProgramFolder(false);
    TForm1 form;
    EXPECT_EQ(form.Lang, 1);
    EXPECT_TRUE(form.Japanese1->isChecked());
    EXPECT_EQ(venmora::LoadStr(1089), "ENU");
    EXPECT_TRUE(errorBoxes_.empty());
}

TEST_F(MainWindowTest, AStoredLanguageIsReadAndNotWrittenAgain)
{
    UseProgramFolder(true);
    struct Case {
        std::string stored;
        int lang;
        bool english, japanese;
        std::string module;
        bool rewritten;
    };
    const std::vector<Case> cases = {
        {"[Common]\nLang=1\n", 1, false, true, "JPN", false},
        {"[Common]\nLang=0\n", 0, true, false, "ENU", false},
        // Neither language: no check, the English texts, nothing written.
        {"[Common]\nLang=7\n", 7, false, false, "ENU", false},
        {"[Common]\nLang=0x1\n", 1, false, true, "JPN", false},
        // Not a whole number: counts as missing and is replaced.
        {"[Common]\nLang=abc\n", 0, true, false, "ENU", true},
    };
    for (const Case &c : cases) {
        venmora::ResetToBuiltInTexts();
        WriteFile(settingsPath_, c.stored);
        {
            TForm1 form;
            EXPECT_EQ(form.Lang, c.lang) << c.stored;
            EXPECT_EQ(form.English1->isChecked(), c.english) << c.stored;
            EXPECT_EQ(form.Japanese1->isChecked(), c.japanese) << c.stored;
            EXPECT_EQ(venmora::LoadStr(1089), c.module) << c.stored;
            EXPECT_EQ(ReadBytes(settingsPath_) != c.stored, c.rewritten) << c.stored;
            // Leave the shut-down out of this comparison.
            venmora::SetSettingsPathForTests(dir_.filePath(QStringLiteral("other.ini")).toStdString());
        }
        venmora::SetSettingsPathForTests(settingsPath_);
    }
}

TEST_F(MainWindowTest, ALanguageThatCannotBeStoredDoesNotStopTheStart)
{
    EnvVar lang("LANG", "ja_JP.UTF-8");
    UseProgramFolder(false);
    // The settings folder cannot exist: a file stands in its way.
    const std::string blocker = dir_.filePath(QStringLiteral("blocker")).toStdString();
    WriteFile(blocker, "x");
    venmora::SetSettingsPathForTests(blocker + "/settings.ini");
    auto form = TForm1::Create();
    EXPECT_EQ(form->Lang, 1);
    // Without the module the texts are English, and the start-up checks
    // the item of the texts in use.
    EXPECT_TRUE(form->English1->isChecked());
    form.reset();  // the shut-down cannot write either, and says nothing
    EXPECT_TRUE(errorBoxes_.empty());
    EXPECT_EQ(ReadBytes(blocker), "x");
}

TEST_F(MainWindowTest, FloatingPointIsMaskedWhileTheWindowLives)
{
    UseProgramFolder(false);
    feenableexcept(FE_DIVBYZERO);
    ASSERT_TRUE(venmora::platform::FpExceptionsTrap(FE_DIVBYZERO));
    {
        TForm1 form;
        EXPECT_FALSE(venmora::platform::FpExceptionsTrap(FE_ALL_EXCEPT));
        volatile double zero = 0.0;
        EXPECT_TRUE(std::isinf(1.0 / zero));
        EXPECT_TRUE(std::isnan(zero / zero));
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    }
    // The environment found before construction is back.
    EXPECT_TRUE(venmora::platform::FpExceptionsTrap(FE_DIVBYZERO));
    fedisableexcept(FE_ALL_EXCEPT);
}

TEST_F(MainWindowTest, ClosingWritesTheSettingsAndTheNextStartReadsTheLanguage)
{
    UseProgramFolder(false);
    QRect shown;
    {
        auto form = TForm1::Create();
        form->show();
        ASSERT_TRUE(gui_wait::Exposed(form.get()));
        venmora::widgets::SetOuterBounds(form.get(), 40, 30, 300, 420);
        shown = form->frameGeometry();
        venmora::widgets::SetHeight(form->d_pro, 97);
        venmora::widgets::SetHeight(form->h_pro, 88);
        form->DuctStyleIndex = 3;
        form->DiffuserStyleIndex = 12;  // saved as it stands
        form->topview->setChecked(true);
        form->CfgPath = "/home/user/styles/";
        form->SKM->SkinName = "Blue";   // not active: not saved
        form->Lang = 1;
        DuctFlowHistory = std::make_unique<StringList>(StringList{"100"});
        DiffuserFlowHistory = std::make_unique<StringList>();
        EXPECT_TRUE(form->close());
        EXPECT_EQ(DuctFlowHistory, nullptr);
        EXPECT_EQ(DiffuserFlowHistory, nullptr);
    }
    venmora::IniFile ini = Settings();
    const QRect outer(ini.ReadInteger("Window", "Left", -1), ini.ReadInteger("Window", "Top", -1),
                      ini.ReadInteger("Window", "Width", -1), ini.ReadInteger("Window", "Height", -1));
    EXPECT_EQ(outer, shown);
    EXPECT_EQ(outer.width(), 300);
    EXPECT_EQ(outer.height(), 420);
    EXPECT_EQ(ini.ReadInteger("Window", "D_prop", -1), 97);
    EXPECT_EQ(ini.ReadInteger("Window", "H_prop", -1), 88);
    EXPECT_EQ(ini.ReadInteger("Settings", "S_cnt", -1), 3);
    EXPECT_EQ(ini.ReadInteger("Settings", "K_cnt", -1), 12);
    EXPECT_EQ(ini.ReadString("Settings", "S_TOP", "?"), "1");
    EXPECT_EQ(ini.ReadString("Settings", "CfgPath", "?"), "/home/user/styles/");
    EXPECT_TRUE(ini.ValueExists("Settings", "SKM_SkinName"));
    EXPECT_EQ(ini.ReadString("Settings", "SKM_SkinName", "?"), "");
    EXPECT_EQ(ini.ReadInteger("Common", "Lang", -1), 1);
    EXPECT_FALSE(ini.SectionExists("Font"));

    // The next start takes the stored language and writes nothing while it
    // is constructed; its start-up reads the rest back.
    const std::string before = ReadBytes(settingsPath_);
    {
        auto form = std::make_unique<TForm1>();
        EXPECT_EQ(form->Lang, 1);
        EXPECT_TRUE(form->Japanese1->isChecked());
        EXPECT_EQ(ReadBytes(settingsPath_), before);
        form->FormCreate(form.get());
        EXPECT_TRUE(form->topview->isChecked());
        EXPECT_EQ(form->CfgPath, "/home/user/styles/");
        EXPECT_EQ(venmora::widgets::OuterBounds(form.get()).size(), shown.size());
        form->SKM->SkinName = "Blue";
        form->SKM->Active = true;
        form->topview->setChecked(false);
    }
    ini = Settings();
    EXPECT_EQ(ini.ReadString("Settings", "SKM_SkinName", "?"), "Blue");
    EXPECT_EQ(ini.ReadString("Settings", "S_TOP", "?"), "0");
}

// The shut-down replaces the file once, holding every key: what other
// writers stored stays, and a file that may not be written stays whole,
// with the floating-point environment given back and the user told why.
TEST_F(MainWindowTest, ShutDownRewritesTheFileOnceAndKeepsWhatOthersStored)
{
    UseProgramFolder(false);
    const std::string stored = "; kept\n[Font]\nFont_Name=Arial\nFont_Size=9\n[Window]\nTop=5\nCfgTop=77\n"
                               "[Venmora_Duct.cfg]\n0=a,b\n1=c\n[Common]\nLang=0\n";
    WriteFile(settingsPath_, stored);
    {
        TForm1 form;
        form.DuctStyleIndex = 4;
        form.CfgPath = "/x/\ny";  // a line end cannot break the file's lines
        // Count the files renamed into the settings folder.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, dir_.path().toUtf8().constData(), IN_MOVED_TO), 0);
        form.FormDestroy(&form);
        int replacements = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len && std::string(event->name) == "settings.ini")
                    ++replacements;
                p += sizeof(inotify_event) + event->len;
            }
        close(watch);
        EXPECT_EQ(replacements, 1);
    }
    const venmora::IniFile ini = Settings();
    EXPECT_EQ(ini.ReadString("Font", "Font_Name", "?"), "Arial");
    EXPECT_EQ(ini.ReadInteger("Window", "CfgTop", -1), 77);
    EXPECT_EQ(ini.ReadSection("Venmora_Duct.cfg"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(ini.ReadInteger("Settings", "S_cnt", -1), 4);
    EXPECT_EQ(ini.ReadString("Settings", "CfgPath", "?"), "/x/ y");
    EXPECT_EQ(ini.ReadSection("Window"),
              (std::vector<std::string>{"Top", "CfgTop", "Left", "Width", "Height", "D_prop", "H_prop"}));
    EXPECT_EQ(ReadBytes(settingsPath_).rfind("; kept\n", 0), 0u);

    // Read-only: nothing changes, and the user hears why.
    const std::string now = ReadBytes(settingsPath_);
    QFile::setPermissions(QString::fromStdString(settingsPath_), QFileDevice::ReadOwner);
    feenableexcept(FE_DIVBYZERO);
    {
        TForm1 form;
        form.DuctStyleIndex = 9;
    }
    EXPECT_TRUE(venmora::platform::FpExceptionsTrap(FE_DIVBYZERO));
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(ReadBytes(settingsPath_), now);
    EXPECT_TRUE(errorBoxes_.empty());
    EXPECT_EQ(messages_, std::vector<std::string>{venmora::FormatStr(1351, {settingsPath_})});
    QFile::setPermissions(QString::fromStdString(settingsPath_), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A settings file a few bytes under the size its readers take: the shut-down
// that would carry it past that size writes nothing (every later start would
// read an empty file), and the user hears of it in the program's own box,
// each time a write of the program's is refused; a write that keeps the file
// within the size is still made. A file past that size already is never
// changed, and that is told too.
TEST_F(MainWindowTest, WritesThatWouldMakeTheSettingsFileUnreadableAreRefusedAndTold)
{
    UseProgramFolder(false);
    real_boxes::RealBoxes boxes;
    const auto fileOfSize = [](std::size_t size) {
        std::string s = "[Common]\nLang=0\n[Window]\nTop=5\n[Settings]\nCfgPath=/tmp/\n;";
        s.append(size - s.size() - 1, ';');
        return s + "\n";
    };
    const std::string near = fileOfSize(venmora::kMaxTextFileSize - 4);
    WriteFile(settingsPath_, near);
    {
        TForm1 form;
        form.CfgPath = "/home/user/styles/";
        EXPECT_FALSE(WriteShutdownSettings(form));
        EXPECT_THROW(Settings().WriteInteger("Window", "CfgTop", 12345), venmora::IniWriteError);
    }
    EXPECT_EQ(ReadBytes(settingsPath_), near);
    // The shut-down above and the one of the window's end.
    ASSERT_EQ(boxes.seen.size(), 2u);
    for (const auto &box : boxes.seen) {
        EXPECT_EQ(box.caption, venmora::LoadStr(1094));
        EXPECT_EQ(box.text, venmora::FormatStr(1340, {settingsPath_}));
    }
    EXPECT_EQ(Settings().ReadInteger("Window", "Top", -1), 5) << "still read";
    // A write that keeps the file within the size is still made, as the
    // notice says, and nothing more is told.
    Settings().WriteInteger("Window", "Top", 6);
    EXPECT_EQ(Settings().ReadInteger("Window", "Top", -1), 6);
    EXPECT_EQ(ReadBytes(settingsPath_).size(), near.size());
    EXPECT_EQ(boxes.seen.size(), 2u);

    // Over the size: the start could not read it, and says so with its
    // size and the limit; the run keeps the defaults and writes nothing to
    // it, not even at its end, where nothing more is said.
    const std::string over = fileOfSize(venmora::kMaxTextFileSize + 1);
    WriteFile(settingsPath_, over);
    {
        TForm1 form;
    }
    EXPECT_EQ(ReadBytes(settingsPath_), over);
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[2].caption, venmora::LoadStr(1243));
    EXPECT_EQ(boxes.seen[2].text, venmora::FormatStr(1358, {settingsPath_, "32.01"}));
}

// A run killed while it wrote the settings file in place left its old and
// new content in the cache folder. The next start reads the old content,
// put back in a file the write left torn, and the journal goes. A file
// edited since (a line the user added) keeps the edit: it is read as it
// stands, its old content is kept in a file of its own, and the user hears
// where, in the language of the settings, in the program's own box.
TEST_F(MainWindowTest, AStartUndoesAKilledWriteButNeverWhatWasWrittenSince)
{
    UseProgramFolder(true);
    const EnvVar cache("XDG_CACHE_HOME", dir_.filePath(QStringLiteral("cache")).toLocal8Bit().constData());
    const EnvVar runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string journals = dir_.filePath(QStringLiteral("cache/BRIVANE/Venmora")).toStdString();
    for (const int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        const std::string old = "[Common]\nLang=" + std::to_string(lang) + "\n[Settings]\nCfgPath=/old/\n";
        const std::string fresh = "[Common]\nLang=" + std::to_string(lang) + "\n[Settings]\nCfgPath=/new/place/\n";
        const std::string torn = fresh.substr(0, 30) + old.substr(30);
        const std::string edited = torn + "[UserNotes]\nnote=mine\n";

        ASSERT_FALSE(venmora::KeepJournal(settingsPath_, old, fresh).empty());
        WriteFile(settingsPath_, torn);
        {
            real_boxes::RealBoxes boxes;
            TForm1 form;
            EXPECT_EQ(Settings().ReadString("Settings", "CfgPath", ""), "/old/");
            EXPECT_TRUE(boxes.seen.empty());
        }
        EXPECT_TRUE(QDir(QString::fromStdString(journals)).isEmpty());

        ASSERT_FALSE(venmora::KeepJournal(settingsPath_, old, fresh).empty());
        WriteFile(settingsPath_, edited);
        // A new start speaks its built-in English until it has read the
        // language.
        venmora::ResetToBuiltInTexts();
        real_boxes::RealBoxes boxes;
        {
            TForm1 form;
            EXPECT_EQ(form.Lang, lang);
            EXPECT_EQ(Settings().ReadString("UserNotes", "note", ""), "mine");
        }
        EXPECT_NE(ReadBytes(settingsPath_).find("note=mine"), std::string::npos);
        const QStringList kept = QDir(QString::fromStdString(journals)).entryList(QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        const std::string keptPath = journals + "/" + kept[0].toStdString();
        EXPECT_TRUE(kept[0].startsWith(QStringLiteral("settings.ini.before-")));
        EXPECT_EQ(ReadBytes(keptPath), old);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].caption, venmora::LoadStr(1243));
        EXPECT_EQ(boxes.seen[0].text, venmora::FormatStr(1342, {settingsPath_, keptPath}));
        EXPECT_EQ(venmora::LoadStr(1089), lang ? "JPN" : "ENU");
        QFile::remove(QString::fromStdString(keptPath));
    }
}

// Another program holds the settings file as the window is made (its write
// in place under way, or its own lock on the file): the start waits for it
// once, saying why in a notice of its own, without a button, once the wait
// lasts a moment, and reads the file as soon as it is free. The window has
// the stored settings, the notice is gone, and nothing more is told.
TEST_F(MainWindowTest, AStartWaitsOnceForASettingsFileAnotherProgramHoldsAndSaysWhy)
{
    UseProgramFolder(false);
    WriteFile(settingsPath_, "[Common]\nLang=0\n[Settings]\nCfgPath=/stored/\n[Venmora_Duct.cfg]\n0=" +
                                 std::string(startup_test::kDuctStandard) + "\n[Venmora_Defu.cfg]\n0=" +
                                 startup_test::kDefuGrille + "\n");
    venmora::test::LockHolder holder(settingsPath_);
    ASSERT_TRUE(holder.Held());
    std::vector<std::string> notices;
    int buttons = -1;
    QElapsedTimer held;
    held.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *notice = qobject_cast<QMessageBox *>(w);
            if (notice && notice->isVisible()) {
                notices.push_back(notice->text().toStdString());
                buttons = static_cast<int>(notice->buttons().size());
                holder.Release();
            }
        }
        // The file goes free in any case, notice or none.
        if (held.elapsed() > 5000)
            holder.Release();
    });
    watch.start(20);
    {
        const auto form = TForm1::Create();
        watch.stop();
        EXPECT_EQ(form->CfgPath, "/stored/");
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QMessageBox *>(w) && w->isVisible()) << "the notice stayed";
    }
    ASSERT_FALSE(notices.empty()) << "no notice of the wait";
    EXPECT_EQ(notices.front(), venmora::FormatStr(1343, {settingsPath_}));
    EXPECT_EQ(buttons, 0);
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_.front());
    EXPECT_TRUE(errorBoxes_.empty());
}

TEST_F(MainWindowTest, RestartSavesFirstAndLeavesTheStartToTheEnd)
{
    UseProgramFolder(false);
    {
        TForm1 form;
        form.Lang = 1;
        form.RestartApplication();
        EXPECT_TRUE(TForm1::RestartRequested());
        // The settings are on disk before the caller goes on.
        EXPECT_EQ(Settings().ReadInteger("Common", "Lang", -1), 1);
        form.Lang = 0;
    }
    // The destruction writes once more: the last write wins.
    EXPECT_EQ(Settings().ReadInteger("Common", "Lang", -1), 0);
    // The request to end waits for the event loop, and then ends it (the
    // timer only stops a loop that would never end).
    QTimer::singleShot(gui_wait::kDeadlineMs, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(SettingsPathTest, ConfigFolderAndItsSubfoldersAreCreated)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    {
        EnvVar xdg("XDG_CONFIG_HOME", (base + "/cfg/").c_str());
        EXPECT_EQ(venmora::GetSettingsPath(), base + "/cfg/BRIVANE/Venmora/settings.ini");
        EXPECT_TRUE(QDir(QString::fromStdString(base + "/cfg/BRIVANE/Venmora")).exists());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(base + "/cfg/BRIVANE/Venmora/settings.ini")));
    }
    {
        EnvVar xdg("XDG_CONFIG_HOME", "relative/path");  // not absolute: ignored
        EnvVar home("HOME", base.c_str());
        EXPECT_EQ(venmora::GetSettingsPath(), base + "/.config/BRIVANE/Venmora/settings.ini");
    }
}

TEST(VersionTextTest, ThreeNumbersOrZeros)
{
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"0.1.0", "0.1.0"}, {"2.1.5.300", "2.1.5"}, {"1.0.0.0", "1.0.0"}, {"1.0", "0.0.0"},
        {"", "0.0.0"},      {nullptr, "0.0.0"},     {"a.b.c", "0.0.0"},   {"10.20.30", "10.20.30"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(venmora::VersionTextFrom(in), out) << (in ? in : "null");
    EXPECT_NE(venmora::GetVersionText(), "0.0.0");
}

TEST(ProgramEntryTest, TheProgramStartsItsWindowAndStoresTheLanguage)
{
    QTemporaryDir dir;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/venmora");
    ASSERT_TRUE(QFile::exists(program));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted());
    const std::string settings = dir.path().toStdString() + "/BRIVANE/Venmora/settings.ini";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadBytes(settings).find("Lang=1") != std::string::npos; },
                                gui_wait::kDeadlineMs));
    // Still running: the window is up and the loop waits for events.
    QTest::qWait(200);
    EXPECT_EQ(p.state(), QProcess::Running);
    p.kill();
    p.waitForFinished();
}
