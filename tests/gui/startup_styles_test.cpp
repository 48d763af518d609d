// The style lists at start-up: which source wins, how records are read into
// the tables, the messages, and the selection of the saved styles.
#include "startup_fixture.h"

#include "app/message_format.h"
#include "platform/ini_file.h"

using namespace startup_test;

namespace {

const std::string kDuctFile = std::string(";comment\n") + kDuctStandard + "\n" + kDuctInch + "\n" + kDuctQuiet + "\n";
const std::string kDefuFile = std::string(kDefuGrille) + "\n" + kDefuSlot + "\n";

TEST_F(StartupTest, FirstSourceThatYieldsAFieldWins)
{
    struct Case {
        const char *what;
        std::string settings;
        bool programFile;
        std::vector<std::string> expected;  // empty: the English default list
    } const cases[] = {
        {"the section wins over the file and the default",
         Section("Venmora_Duct.cfg", {kDuctQuiet}), true, {"Quiet"}},
        {"a section with empty values only: the file beside the program",
         "[Venmora_Duct.cfg]\n0=\n1=\n", true, {"Standard", "Inch", "Quiet"}},
        {"no section, no file: the English default", "", false, {}},
    };
    CopyDefaultStyleFiles();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QString::fromStdString(prog_ + "/Venmora_Duct.cfg"));
        if (c.programFile)
            WriteProgramFile("Venmora_Duct.cfg", kDuctFile);
        WriteSettings(c.settings);
        boxes_.clear();
        TForm1 &f = Start();
        EXPECT_TRUE(boxes_.empty());
        if (c.expected.empty()) {
            ASSERT_FALSE(f.DuctStyleNames.empty());
            EXPECT_EQ(f.DuctStyleNames.front(), "Standard");
            EXPECT_GT(f.DuctStyleNames.size(), 3u);
        } else {
            EXPECT_EQ(f.DuctStyleNames, c.expected);
        }
        form_.reset();
    }
}

TEST_F(StartupTest, NothingUsableWithJapaneseAndOnlyEnglishDefaults)
{
    for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Defu_default_en.cfg"}) {
        const QString from = QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(name);
        QFile::copy(from, QString::fromStdString(prog_ + "/" + name));
    }
    WriteSettings("[Settings]\nS_cnt=2\nK_cnt=-4\nCfgPath=/x\n", 1);
    TForm1 &f = Start();
    EXPECT_EQ(f.Lang, 1);
    // The English defaults are not tried: one message for each kind.
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, Str(1101));
    EXPECT_EQ(boxes_[1].text, Str(1106));
    EXPECT_EQ(boxes_[0].caption, Str(1094));
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(f.DuctStyleCB->Count(), 0);
    EXPECT_EQ(f.DuctStyleCB->ItemIndex(), -1);
    EXPECT_EQ(f.KiguStyleCB->Count(), 0);
    EXPECT_TRUE(f.DuctStyleNames.empty());
    EXPECT_TRUE(f.DiffuserStyleNames.empty());
    // The saved indices survive to be written back; the materials are built.
    EXPECT_EQ(f.DuctStyleIndex, 2);
    EXPECT_EQ(f.DiffuserStyleIndex, -4);
    EXPECT_EQ(f.MaterialNames.size(), 6u);

    // The window stays usable: a flow typed and calculated on either tab
    // touches no style table.
    f.Q1->SetText("1000");
    f.SP1Click(f.SP1);
    f.Q3->SetText("1000");
    f.HSCalClick(f.HSCal);
    // The typed-size mode of both tabs likewise.
    f.RBT2->SetChecked(true);
    f.RBT2Click(f.RBT2);
    f.E_w->SetText("400");
    f.E_h->SetText("200");
    f.SP2Click(f.SP2);
    f.bRB2->SetChecked(true);
    f.bRB2Click(f.bRB2);
    f.bE_w->SetText("300");
    f.bE_h->SetText("300");
    f.BP2Click(f.BP2);
    EXPECT_EQ(f.whl->Count(), 0);
    EXPECT_EQ(f.hsbox->Count(), 0);
    EXPECT_EQ(f.Select->Caption(), Str(1101));
    EXPECT_EQ(f.Select2->Caption(), Str(1106));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StartupTest, JapaneseTextsAndDefaultStyles)
{
    CopyDefaultStyleFiles();
    CopyLanguageModule();
    WriteSettings("", 1);
    TForm1 &f = Start();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(venmora::LoadStr(1089), "JPN");
    EXPECT_EQ(f.TS_1->Caption(), venmora::LoadStr(1119));
    EXPECT_NE(f.TS_1->Caption(), "&Duct Size");
    EXPECT_EQ(f.MaterialNames[0], venmora::LoadStr(1151));
    // The Japanese default list, not the English one.
    ASSERT_FALSE(f.DuctStyleNames.empty());
    EXPECT_NE(f.DuctStyleNames.front(), "Standard");
    EXPECT_FALSE(f.DiffuserStyleNames.empty());
}

TEST_F(StartupTest, AFailureOutsideTheGuardsEndsTheStartUpButTheWindowOpens)
{
    // The first message box fails: the start-up ends there, the error is
    // shown in the error box, and the window is there with what was done.
    venmora::widgets::SetMessageBoxHandler(
        [](const std::string &, const std::string &, venmora::widgets::MsgButtons) -> venmora::widgets::MsgResult {
            throw std::runtime_error("Out of resources");
        });
    WriteSettings("");
    TForm1 &f = Start();
    EXPECT_EQ(errors_, std::vector<std::string>{"Out of resources."});
    EXPECT_EQ(f.DuctStyleCB->Count(), 0);
    EXPECT_TRUE(f.MaterialNames.empty());  // the step after the failure did not run
    EXPECT_EQ(f.RoundMark, "\u03C6");     // the steps before it did
    f.show();
    EXPECT_TRUE(f.isVisible());
}

TEST_F(StartupTest, NoDuctStyleButOutletStyles)
{
    WriteSettings("[Settings]\nS_cnt=5\nCfgPath=/x\n" + Section("Venmora_Defu.cfg", {kDefuGrille}));
    TForm1 &f = Start();
    ASSERT_EQ(Texts(), std::vector<std::string>{Str(1101)});
    EXPECT_EQ(f.KiguStyleCB->Count(), 1);
    EXPECT_EQ(f.KiguStyleCB->ItemIndex(), 0);
    EXPECT_EQ(f.DuctStyleCB->Count(), 0);
    EXPECT_EQ(f.MaterialNames.size(), 6u);
    EXPECT_TRUE(errors_.empty());
    // The outlet style is applied; the duct tab shows its captions without
    // units, as no duct style can name them, and that it has no style.
    EXPECT_NE(f.Select2->Caption(), Str(1106));
    EXPECT_EQ(f.Select->Caption(), Str(1101));
    EXPECT_EQ(f.L_fl->Caption(), Str(1121) + ":");
    // The saved duct index was never checked against a list: it is written
    // back as read.
    EXPECT_EQ(f.DuctStyleIndex, 5);
    form_.reset();
    EXPECT_EQ(venmora::IniFile(settings_).ReadInteger("Settings", "S_cnt", -99), 5);
}

TEST_F(StartupTest, DuctRecordWithRowNumberZero)
{
    std::string refused = kDuctInch;
    refused.replace(0, 3, "  0");
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard, refused, kDuctQuiet}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille}));
    TForm1 &f = Start();
    // One message; the whole record is passed over and the next one read.
    ASSERT_EQ(Texts(), std::vector<std::string>{Str(1100)});
    EXPECT_EQ(f.DuctStyleNames, (std::vector<std::string>{"Standard", "Quiet"}));
    EXPECT_EQ(f.DuctStyleCB->Items(), f.DuctStyleNames);
    EXPECT_EQ(f.DuctLossUnits, (std::vector<int>{0, 1}));
}

TEST_F(StartupTest, DuctRecordWithNonIntegerMaterial)
{
    std::string bad = kDuctInch;
    bad.replace(bad.find(",  2,"), 5, ",1.5,");
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard, bad, kDuctQuiet}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille}));
    TForm1 &f = Start();
    // The record's failure is shown once in the error box, with what it
    // means for the list; the loading of duct styles ends there and the
    // start-up goes on.
    ASSERT_EQ(errors_, std::vector<std::string>{"'1.5' is not a valid integer value.\n\n" +
                                                venmora::FormatStr(1322, {"Venmora_Duct.cfg"})});
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(f.DuctStyleNames, std::vector<std::string>{"Standard"});
    EXPECT_EQ(f.DuctStyleCB->Count(), 1);
    EXPECT_EQ(f.DuctMaterials.size(), 1u);
    EXPECT_EQ(f.DuctTempUnits.size(), 1u);
    EXPECT_EQ(f.MaterialNames.size(), 6u);
    EXPECT_EQ(f.DuctStyleCB->ItemIndex(), 0);
    EXPECT_EQ(f.KiguStyleCB->Count(), 1);
    EXPECT_EQ(f.KiguStyleCB->ItemIndex(), 0);
}

TEST_F(StartupTest, DuctRecordsAreConvertedWithTheirOwnUnits)
{
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard, kDuctInch}) + Section("Venmora_Defu.cfg", {kDefuGrille}));
    TForm1 &f = Start();
    ASSERT_EQ(f.DuctStyleNames.size(), 2u);
    EXPECT_NEAR(f.DuctMaxVelocities[1], 32.81 / 3.28084, 1e-9);
    EXPECT_NEAR(f.DuctRoughnesses[1], 0.254, 1e-6);
    EXPECT_NEAR(f.DuctTemperatures[1], 20.0, 1e-9);
    EXPECT_NEAR(f.DuctPressures[1], 101.325, 1e-3);
    EXPECT_EQ(f.DuctTempUnits[1], 1);
    EXPECT_EQ(f.DuctMaterials[1], 2);
    EXPECT_DOUBLE_EQ(f.DuctMaxAspects[1], 4.0);
}

TEST_F(StartupTest, OutletRecordsOfNineEightAndNineFields)
{
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille, kDefuOld, kDefuSlot}));
    TForm1 &f = Start();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
    ASSERT_EQ(f.DiffuserStyleNames, (std::vector<std::string>{"Grille A", "Old form", "Slot"}));
    EXPECT_EQ(f.KiguStyleCB->Items(), f.DiffuserStyleNames);
    EXPECT_DOUBLE_EQ(f.DiffuserMaxAspects[0], 6.0);
    EXPECT_DOUBLE_EQ(f.DiffuserMaxAspects[1], 10.0);  // the older form
    EXPECT_DOUBLE_EQ(f.DiffuserMaxAspects[2], 20.0);
    EXPECT_NEAR(f.DiffuserVelocities[1], 393.70 / 196.8504, 1e-9);
    EXPECT_EQ(f.DiffuserVelocityUnits, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(f.DiffuserFlowUnits, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(f.DiffuserLengthUnits, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(f.DiffuserAreaUnits, (std::vector<int>{0, 0, 2}));
    EXPECT_DOUBLE_EQ(f.DiffuserFreeAreas[2], 50.0);
}

TEST_F(StartupTest, OutletListCutShort)
{
    // The last record lacks its area unit: the records before it stay and
    // the missing field is reported.
    std::string shortRecord = kDefuSlot;
    shortRecord.erase(shortRecord.rfind(','));
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille, kDefuOld, shortRecord}));
    TForm1 &f = Start();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "List index out of bounds (25)\n\n" + venmora::FormatStr(1322, {"Venmora_Defu.cfg"}));
    EXPECT_EQ(f.DiffuserStyleNames, (std::vector<std::string>{"Grille A", "Old form"}));
    EXPECT_EQ(f.DiffuserAreaUnits.size(), 2u);
    EXPECT_EQ(f.KiguStyleCB->Count(), 2);
    EXPECT_EQ(f.KiguStyleCB->ItemIndex(), 0);
}

// The record's own error and what it means for the list end with one full
// stop, in the form of the language of the texts.
TEST_F(StartupTest, AListCutShortByARecordIsToldWithOneFullStopInEitherLanguage)
{
    CopyLanguageModule();
    std::string shortRecord = kDefuSlot;
    shortRecord.erase(shortRecord.rfind(','));
    for (const int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        errors_.clear();
        WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard}) +
                          Section("Venmora_Defu.cfg", {kDefuGrille, kDefuOld, shortRecord}),
                      lang);
        Start();
        EXPECT_EQ(venmora::LoadStr(1089), lang ? "JPN" : "ENU");
        const std::string told = venmora::FormatStr(1322, {"Venmora_Defu.cfg"});
        ASSERT_TRUE(told.ends_with(lang ? "。" : "."));
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], "List index out of bounds (25)\n\n" + told);
        form_.reset();
    }
}

TEST_F(StartupTest, OutletRowNumberThatIsNotANumberSkipsTheRecord)
{
    std::string word = kDefuGrille;
    word.replace(0, 3, "one");
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard}) + Section("Venmora_Defu.cfg", {word, kDefuOld}));
    TForm1 &f = Start();
    ASSERT_EQ(Texts(), std::vector<std::string>{Str(1105)});
    EXPECT_EQ(f.DiffuserStyleNames, std::vector<std::string>{"Old form"});
}

TEST_F(StartupTest, AListCutShortByAnEmptyFieldIsTold)
{
    // The first line ends in a comma: an empty field where the second
    // record's row number belongs. The styles after it are not read, and
    // the user learns of it before a save could erase them.
    WriteSettings(Section("Venmora_Duct.cfg", {std::string(kDuctStandard) + ",", kDuctQuiet}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille}));
    TForm1 &f = Start();
    EXPECT_EQ(f.DuctStyleNames, std::vector<std::string>{"Standard"});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("Venmora_Duct.cfg"), std::string::npos) << boxes_[0].text;
    EXPECT_NE(boxes_[0].text.find("not loaded"), std::string::npos) << boxes_[0].text;
    EXPECT_EQ(boxes_[0].caption, Str(1094));

    // A comma at the end of the last line cuts nothing off: no notice.
    boxes_.clear();
    form_.reset();
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard, std::string(kDuctQuiet) + ","}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille}));
    EXPECT_EQ(Start().DuctStyleNames.size(), 2u);
    EXPECT_TRUE(boxes_.empty());
}

// A line that cannot be read stops the list, in the settings file or in
// the file beside the program: the styles before it are loaded, and the
// user learns that the line and the styles after it were not, and that a
// save now would remove them (the help says not to save then).
TEST_F(StartupTest, AListStoppedByALineThatCannotBeReadSaysSavingWouldRemoveTheRest)
{
    // An empty number between two commas in the second of three lines.
    std::string empty = kDuctInch;
    empty.replace(empty.find("  32.81"), 7, "");
    struct Case {
        const char *where;
        bool inSettings;
        std::string named;
    } const cases[] = {
        {"settings file", true, "Venmora_Duct.cfg"},
        {"file beside the program", false, prog_ + "/Venmora_Duct.cfg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        form_.reset();
        errors_.clear();
        boxes_.clear();
        const std::vector<std::string> lines = {kDuctStandard, empty, kDuctQuiet};
        std::string file;
        for (const std::string &l : lines)
            file += l + "\n";
        WriteProgramFile("Venmora_Duct.cfg", c.inSettings ? std::string() : file);
        WriteSettings((c.inSettings ? Section("Venmora_Duct.cfg", lines) : std::string()) +
                      Section("Venmora_Defu.cfg", {kDefuGrille}));
        TForm1 &f = Start();
        EXPECT_EQ(f.DuctStyleNames, std::vector<std::string>{"Standard"});
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], "'' is not a valid floating point value.\n\nThe style list \"" + c.named +
                                  "\" stops at a line that cannot be read; that line and the styles after it were "
                                  "not loaded. Saving the styles now would remove them.");
        EXPECT_TRUE(boxes_.empty());
    }
}

TEST_F(StartupTest, AListWhoseFirstFieldIsEmpty)
{
    WriteSettings("[Settings]\nS_cnt=1\nCfgPath=/x\n" + Section("Venmora_Duct.cfg", {",1,2"}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille}));
    TForm1 &f = Start();
    EXPECT_EQ(f.DuctStyleCB->Count(), 0);
    EXPECT_EQ(f.DuctStyleCB->ItemIndex(), -1);
    EXPECT_EQ(f.DuctStyleIndex, 0);  // fields came, no style: brought to 0
    // The fields after the empty one are told of, 1101 is not shown.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text, Str(1101));
}

TEST_F(StartupTest, SavedIndexInAndOutOfRange)
{
    struct Case {
        int saved;
        int expected;
    } const cases[] = {{2, 2}, {0, 0}, {3, 0}, {-1, 0}, {2147483647, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved);
        WriteSettings("[Settings]\nCfgPath=/x\nS_cnt=" + std::to_string(c.saved) + "\nK_cnt=" +
                      std::to_string(c.saved) + "\n" +
                      Section("Venmora_Duct.cfg", {kDuctStandard, kDuctInch, kDuctQuiet}) +
                      Section("Venmora_Defu.cfg", {kDefuGrille, kDefuOld, kDefuSlot}));
        TForm1 &f = Start();
        EXPECT_EQ(f.DuctStyleIndex, c.expected);
        EXPECT_EQ(f.DuctStyleCB->ItemIndex(), c.expected);
        EXPECT_EQ(f.DiffuserStyleIndex, c.expected);
        EXPECT_EQ(f.KiguStyleCB->ItemIndex(), c.expected);
        EXPECT_TRUE(boxes_.empty());
        // The corrected index is what the shut-down keeps.
        form_.reset();
        const venmora::IniFile written(settings_);
        EXPECT_EQ(written.ReadInteger("Settings", "S_cnt", -99), c.expected);
        EXPECT_EQ(written.ReadInteger("Settings", "K_cnt", -99), c.expected);
    }
}

TEST_F(StartupTest, StyleFileThatIsNotTextIsPassedOver)
{
    // A UTF-16 file holds zero bytes: it is no style file, silently, and the
    // default file is read.
    CopyDefaultStyleFiles();
    WriteProgramFile("Venmora_Duct.cfg", std::string("\xFF\xFE" "1\0,\0", 6));
    WriteSettings("");
    TForm1 &f = Start();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(f.DuctStyleNames.front(), "Standard");
}

} // namespace
