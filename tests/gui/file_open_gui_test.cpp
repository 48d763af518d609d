// Named pipes and folders where the program expects a file: the settings
// file, a style file beside the program, the language module, a skin, the
// help file and a file chosen in Load from File. None may block the program;
// each is treated as a file that cannot be read.
#include "dialog_fixture.h"

#include "app/message_format.h"
#include "platform/fifo_release.h"
#include "ui/tab_support.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

using namespace dialog_test;

namespace {

class FifoTest : public DialogTest {
protected:
    // A named pipe at `path`; a reader that waits on it is let go after
    // a while, so that the test fails instead of hanging.
    void MakeFifo(const std::string &path)
    {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        releases_.push_back(std::make_unique<venmora::test::FifoRelease>(path));
    }

    // Whether some reader waited on one of the pipes and had to be let go.
    bool AReaderWaited() const
    {
        return std::any_of(releases_.begin(), releases_.end(), [](const auto &r) { return r->ReleasedAReader(); });
    }

    std::vector<std::unique_ptr<venmora::test::FifoRelease>> releases_;
};

TEST_F(FifoTest, LoadFromFileRefusesAPipeOrAFolderWithItsMessageAtOnce)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    const std::string fifo = dir_.filePath(QStringLiteral("styles.cfg")).toStdString();
    MakeFifo(fifo);
    const std::string folder = dir_.filePath(QStringLiteral("folder.cfg")).toStdString();
    std::filesystem::create_directory(folder);
    for (const std::string &chosen : {fifo, folder}) {
        SCOPED_TRACE(chosen);
        boxes_.clear();
        chosenFile_ = chosen;
        Click(d.BTN_LfF);
        EXPECT_FALSE(AReaderWaited());
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, "Unable to open \"" + chosen + "\" for reading.");
        EXPECT_EQ(boxes_[0].caption, Str(1094));
        EXPECT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard", "Inch", "Quiet"}));
    }
}

TEST_F(FifoTest, ASettingsFileThatIsAPipeOpensTheWindowWithTheDefaults)
{
    // The window opens at once with the default styles, and says why: the
    // file reads as one without keys and is not written.
    MakeFifo(settings_);
    TForm1 &f = Start();
    EXPECT_FALSE(AReaderWaited());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, venmora::FormatStr(1345, {settings_, "is not a regular file"}));
    EXPECT_TRUE(errors_.empty());
    ASSERT_GT(f.DuctStyleNames.size(), 3u);
    EXPECT_EQ(f.DuctStyleNames.front(), "Standard");
    EXPECT_FALSE(f.DiffuserStyleNames.empty());
    form_.reset();  // the shut-down leaves the pipe alone
    struct stat st {};
    ASSERT_EQ(::lstat(settings_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FifoTest, PipesBesideTheProgramArePassedOver)
{
    // The style files, the Japanese module and the saved skin are pipes:
    // the default styles and the English texts are used, at once.
    WriteSettings("[Settings]\nSKM_SkinName=Blue\n", 1);  // Japanese: the module is sought
    MakeFifo(prog_ + "/Venmora_Duct.cfg");
    MakeFifo(prog_ + "/Venmora_Defu.cfg");
    MakeFifo(prog_ + "/venmora.JPN");
    std::filesystem::create_directory(prog_ + "/Skins");
    MakeFifo(prog_ + "/Skins/Blue.asz");
    TForm1 &f = Start();
    EXPECT_FALSE(AReaderWaited());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_GT(f.DuctStyleNames.size(), 3u);  // the Japanese default list
    EXPECT_FALSE(f.DiffuserStyleNames.empty());
    EXPECT_EQ(venmora::LoadStr(1089), "ENU");  // the English texts stay
}

TEST_F(FifoTest, TheHelpGoesToTheDesktopOnlyWhenItCouldBeAFile)
{
    std::vector<std::string> opened;
    venmora::ui::SetDesktopOpenerForTests([&opened](const std::string &path) { opened.push_back(path); });
    TForm1 &f = Open();
    const std::string help = prog_ + "/" + Str(1157);
    f.help1Click(nullptr);  // missing: the desktop tells the user
    MakeFifo(help);
    f.help1Click(nullptr);
    std::filesystem::remove(help);
    std::filesystem::create_directory(help);
    f.help1Click(nullptr);
    std::filesystem::remove(help);
    WriteText(help, "<html></html>");
    f.help1Click(nullptr);
    venmora::ui::SetDesktopOpenerForTests(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{help, help}));
}

} // namespace
