// Save to File and Load from File: the export asks for a file and whether
// to replace an existing one, applies, then writes the file and the
// settings-file section; the import replaces the dialog's list with every
// record of a style file, or with none.
#include "dialog_fixture.h"

#include "platform/ini_file.h"

#include <fstream>
#include <sstream>

using namespace dialog_test;

namespace {

class FilesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        out_ = dir_.filePath(QStringLiteral("out.cfg")).toStdString();
    }

    static std::vector<std::string> Lines(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
        }
        return out;
    }

    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static std::size_t CommentLines(const std::vector<std::string> &lines)
    {
        std::size_t n = 0;
        for (const std::string &l : lines)
            if (l.find(';') != std::string::npos && l.find(';') <= 3)
                ++n;
        return n;
    }

    std::string out_;
};

} // namespace

TEST_F(FilesTest, ExportAppliesThenWritesTheFileAndTheSection)
{
    TForm1 &f = OpenWith();
    f.CfgPath = prog_ + "/";
    TDuctStyle &d = Dialog(f, 0);
    Click(d.DelBTN);   // Standard
    chosenFile_ = out_;
    Click(d.BTN_StoF);
    ASSERT_EQ(fileRequests_.size(), 1u);
    const venmora::dialogs::FileDialogRequest &r = fileRequests_[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.fileName, "Venmora_Duct.cfg");
    EXPECT_EQ(r.initialDir, prog_ + "/");
    EXPECT_EQ(r.title, Str(1245));
    EXPECT_EQ(r.filter, Str(1244));
    EXPECT_EQ(boxes_.size(), 1u);   // the delete question; a new file asks nothing

    const std::vector<std::string> lines = Lines(out_);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(CommentLines(lines), 18u);
    EXPECT_NE(lines[18].find("\"Inch\""), std::string::npos);
    EXPECT_NE(lines[19].find("\"Quiet\""), std::string::npos);
    EXPECT_EQ(venmora::IniFile(settings_).ReadSection("Venmora_Duct.cfg"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(f.DuctStyleNames, (std::vector<std::string>{"Inch", "Quiet"}));
    EXPECT_EQ(f.CfgPath, dir_.path().toStdString() + "/");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(FilesTest, AnOutletExportHasTheShortHeader)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 1);
    chosenFile_ = out_;
    Click(d.BTN_StoF);
    ASSERT_EQ(fileRequests_.size(), 1u);
    EXPECT_EQ(fileRequests_[0].fileName, "Venmora_Defu.cfg");
    const std::vector<std::string> lines = Lines(out_);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(CommentLines(lines), 11u);
}

TEST_F(FilesTest, ACancelledExportChangesNothingAndLeavesTheDialogOpen)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    Click(d.DelBTN);
    // Cancelled in the file dialog.
    chosenFile_.reset();
    Click(d.BTN_StoF);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(f.DuctStyleNames.size(), 3u);
    // Not allowed to replace the existing file.
    WriteText(out_, "keep me");
    chosenFile_ = out_;
    answers_.push_back(MsgResult::Cancel);
    Click(d.BTN_StoF);
    ASSERT_EQ(boxes_.size(), 2u);   // the delete question, the overwrite question
    EXPECT_EQ(boxes_[1].text, "The file \"" + out_ + "\" already exists. Do you wish to overwrite it?");
    EXPECT_EQ(boxes_[1].caption, Str(1245));
    EXPECT_EQ(Contents(out_), "keep me");
    EXPECT_FALSE(venmora::IniFile(settings_).ReadSection("Venmora_Duct.cfg").size() == 2u);
    EXPECT_EQ(f.DuctStyleNames.size(), 3u);
    EXPECT_TRUE(d.isVisible());
    // Allowed: replaced.
    Click(d.BTN_StoF);
    EXPECT_EQ(Lines(out_).size(), 20u);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(FilesTest, AnExportThatRestartsWritesItsFilesBeforeTheRestartIsAskedFor)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    Pick(d.CB_LAG, 1);
    chosenFile_ = out_;
    Click(d.BTN_StoF);
    EXPECT_TRUE(TForm1::RestartRequested());
    EXPECT_EQ(Lines(out_).size(), 21u);
    const venmora::IniFile ini(settings_);
    EXPECT_EQ(ini.ReadSection("Venmora_Duct.cfg").size(), 3u);
    // The restart's own save of the settings already knows the new folder.
    EXPECT_EQ(ini.ReadString("Settings", "CfgPath", ""), dir_.path().toStdString() + "/");
    EXPECT_EQ(ini.ReadInteger("Common", "Lang", -1), 1);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // A deadline for an end that must come, not a speed goal.
    giveUp.start(gui_wait::kDeadlineMs);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(FilesTest, AnExportedFileImportsBackIntoAnotherOpening)
{
    TForm1 &f = OpenWith();
    {
        TDuctStyle &d = Dialog(f, 0);
        chosenFile_ = out_;
        Click(d.BTN_StoF);
    }
    TDuctStyle &d = Dialog(f, 0);
    Click(d.DelBTN);
    Click(d.DelBTN);
    ASSERT_EQ(d.DuctStyleNames.size(), 1u);
    ClickGridRow(d, 0);
    Click(d.BTN_LfF);
    ASSERT_EQ(fileRequests_.size(), 2u);
    EXPECT_FALSE(fileRequests_[1].save);
    EXPECT_EQ(fileRequests_[1].title, Str(1271));
    EXPECT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard", "Inch", "Quiet"}));
    EXPECT_EQ(GridNames(d), d.DuctStyleNames);
    EXPECT_EQ(d.SelIndex, 0);
    EXPECT_EQ(d.SGN->Row(), 0);
    EXPECT_EQ(d.DVV->Text(), "10.0");
    EXPECT_NEAR(d.DuctTemperatures[1], 20.0, 1e-9);   // written as 68.00 °F
    EXPECT_NEAR(d.DuctMaxLosses[2], 0.8, 1e-9);
    EXPECT_EQ(d.ZLIST->Items(), f.MaterialNames);
    EXPECT_TRUE(boxes_.size() == 2u);   // the two delete questions
    // Not yet in the main window.
    EXPECT_EQ(f.DuctStyleNames.size(), 3u);
}

TEST_F(FilesTest, AFileThatCannotBeReadWholeChangesNothing)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 2);
    const std::string bad = dir_.filePath(QStringLiteral("bad.cfg")).toStdString();
    // The second record's material is no whole number.
    WriteText(bad, std::string(startup_test::kDuctStandard) + "\r\n" +
                       "  2,\"Bad\",  x,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\r\n");
    chosenFile_ = bad;
    Click(d.BTN_LfF);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Unable to open \"" + bad + "\" for reading.");
    EXPECT_EQ(boxes_[0].caption, Str(1094));
    EXPECT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard", "Inch", "Quiet"}));
    // The selection stays where the grid shows it.
    EXPECT_EQ(d.SelIndex, 2);
    EXPECT_EQ(d.SGN->Row(), 2);
    EXPECT_EQ(d.DVV->Text(), "5.00");

    // An outlet file read on the duct tab is refused the same way.
    const std::string outlets = dir_.filePath(QStringLiteral("outlets.cfg")).toStdString();
    WriteText(outlets, std::string(startup_test::kDefuGrille) + "\r\n");
    chosenFile_ = outlets;
    Click(d.BTN_LfF);
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(d.DuctStyleNames.size(), 3u);
    // Cancelled: nothing at all.
    chosenFile_.reset();
    Click(d.BTN_LfF);
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(d.SelIndex, 2);
}

// A line ending in a comma leaves an empty field where the next record's
// number belongs: the records before it are taken, and the user learns that
// those after it are not, before a save stores the list without them. A
// comma at the end of the last line cuts nothing off.
TEST_F(FilesTest, AFileWhoseListStopsAtAnEmptyFieldSaysTheStylesAfterItWereNotLoaded)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    const std::string file = dir_.filePath(QStringLiteral("cut.cfg")).toStdString();
    WriteText(file, std::string(startup_test::kDuctStandard) + ",\r\n" + startup_test::kDuctQuiet + "\r\n");
    chosenFile_ = file;
    Click(d.BTN_LfF);
    EXPECT_EQ(d.DuctStyleNames, std::vector<std::string>{"Standard"});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "The style list \"" + file +
                                  "\" stops at an empty field; the styles after it were not loaded. Saving the "
                                  "styles now would remove them.");
    EXPECT_EQ(boxes_[0].caption, Str(1094));

    WriteText(file, std::string(startup_test::kDuctStandard) + "\r\n" + startup_test::kDuctQuiet + ",\r\n");
    Click(d.BTN_LfF);
    EXPECT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard", "Quiet"}));
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(FilesTest, ImportFillsAKindThatHadNoStyles)
{
    for (const char *name : {"Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"})
        QFile::remove(QString::fromStdString(prog_ + "/" + name));
    TForm1 &f = OpenWith(kDucts, {});
    TDuctStyle &d = Dialog(f, 1);
    ASSERT_EQ(d.SelIndex, -1);
    const std::string file = dir_.filePath(QStringLiteral("outlets.cfg")).toStdString();
    WriteText(file, std::string(startup_test::kDefuGrille) + "\r\n" + startup_test::kDefuOld + "\r\n");
    chosenFile_ = file;
    Click(d.BTN_LfF);
    EXPECT_EQ(d.DiffuserStyleNames, (std::vector<std::string>{"Grille A", "Old form"}));
    EXPECT_EQ(d.DiffuserMaxAspects[1], 10.0);   // the older form's limit
    EXPECT_EQ(d.SelIndex, 0);
    EXPECT_TRUE(d.h_area->isEnabled());
    EXPECT_TRUE(d.DelBTN->isEnabled());
    EXPECT_EQ(d.e_hkr->Text(), "75");
    Click(d.Set_Btn);
    EXPECT_EQ(f.KiguStyleCB->Count(), 2);
    EXPECT_EQ(f.DiffuserStyleIndex, 0);
    EXPECT_DOUBLE_EQ(f.DiffuserFreeRatio, 0.75);
}

// A folder of /proc (or /sys) is no folder for style files, and some of its
// files block whoever reads them: a Save to File typed there fails, and the
// next file dialog still starts where the last one that could be written
// went; one stored from before is not taken at the start either.
TEST_F(FilesTest, AFolderOfProcIsNeverKeptAsTheStyleFileFolder)
{
    TForm1 &f = OpenWith(kDucts, kOutlets, "[Settings]\nCfgPath=/proc/\n");
    EXPECT_NE(f.CfgPath, "/proc/");
    f.CfgPath = prog_ + "/";
    TDuctStyle &d = Dialog(f, 0);
    chosenFile_ = "/proc/styles.cfg";
    Click(d.BTN_StoF);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, Str(1112) + "/proc/styles.cfg" + Str(1113));
    EXPECT_EQ(f.CfgPath, prog_ + "/");
}
