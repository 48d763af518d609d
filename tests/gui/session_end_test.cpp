// The end of the desktop session: the session manager asks the program to
// save while its window still lives; the keys of the shut-down are written
// then, and again when the window goes.
#include "startup_fixture.h"

#include "app/shutdown.h"
#include "platform/ini_file.h"


using namespace startup_test;

namespace {

TEST_F(StartupTest, TheSessionsSaveWritesTheShutDownKeysAndTheWindowGoesOn)
{
    WriteSettings("");
    TForm1 &f = Start();
    f.show();
    f.topview->setChecked(true);
    WriteShutdownSettings(f);
    const venmora::IniFile ini(settings_);
    EXPECT_TRUE(ini.ValueExists("Window", "Width"));
    EXPECT_TRUE(ini.ValueExists("Window", "D_prop"));
    EXPECT_EQ(ini.ReadString("Settings", "S_TOP", ""), "1");
    EXPECT_TRUE(f.isVisible());
    // The window is still in use: a later change reaches the file at the end.
    f.topview->setChecked(false);
    form_.reset();
    EXPECT_EQ(ini.ReadString("Settings", "S_TOP", ""), "0");
}

} // namespace
