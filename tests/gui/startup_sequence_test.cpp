// The start-up of the real main window as a whole: a first start with the
// default style files only, the settings section, captions and the font.
#include "startup_fixture.h"

#include "platform/ini_file.h"

#include <QFontInfo>
#include <QScreen>

using namespace startup_test;

namespace {

bool AllBlanks(const std::string &s)
{
    return !s.empty() && s.find_first_not_of(' ') == std::string::npos;
}

TEST_F(StartupTest, FirstStartWithOnlyTheDefaultStyleFiles)
{
    CopyDefaultStyleFiles();
    WriteSettings("");
    TForm1 &f = Start();

    EXPECT_TRUE(boxes_.empty()) << (boxes_.empty() ? "" : boxes_[0].text);
    EXPECT_TRUE(errors_.empty());

    // Both kinds from the English defaults, the first style of each chosen.
    ASSERT_GE(f.DuctStyleCB->Count(), 1);
    EXPECT_EQ(f.DuctStyleCB->ItemText(0), "Standard");
    EXPECT_EQ(f.DuctStyleCB->Items(), f.DuctStyleNames);
    EXPECT_EQ(f.DuctStyleCB->ItemIndex(), 0);
    EXPECT_EQ(f.DuctStyleIndex, 0);
    ASSERT_GE(f.KiguStyleCB->Count(), 1);
    EXPECT_EQ(f.KiguStyleCB->Items(), f.DiffuserStyleNames);
    EXPECT_EQ(f.KiguStyleCB->ItemIndex(), 0);
    const std::size_t n = f.DuctStyleNames.size();
    for (std::size_t len : {f.DuctMaterials.size(), f.DuctMaxVelocities.size(), f.DuctHumidities.size(),
                            f.DuctFlowUnits.size(), f.DuctTempUnits.size()})
        EXPECT_EQ(len, n);
    EXPECT_EQ(f.DiffuserAreaUnits.size(), f.DiffuserStyleNames.size());

    // The material table in its fixed order.
    ASSERT_EQ(f.MaterialNames.size(), 6u);
    EXPECT_EQ(f.MaterialNames[0], "Smooth(PVC planstic pipe)");
    EXPECT_EQ(f.MaterialNames[5], "other...");
    EXPECT_DOUBLE_EQ(f.MaterialRoughnessMetric[2], 0.15);
    EXPECT_DOUBLE_EQ(f.MaterialRoughnessImperial[2], 0.1524);
    EXPECT_DOUBLE_EQ(f.MaterialRoughnessImperial[5], 0.0);

    // Constants, unit table, histories, modes.
    EXPECT_EQ(f.Gravity, 9.80665);
    EXPECT_EQ(f.Pi, 3.141592653589793);
    EXPECT_DOUBLE_EQ(f.UnitFactors[venmora::FirstVelocityUnit + 1], 3.28084);
    ASSERT_TRUE(DuctFlowHistory && DiffuserFlowHistory);
    EXPECT_TRUE(DuctFlowHistory->empty());
    EXPECT_EQ(f.HistoryMax, 10);
    EXPECT_TRUE(f.WheelReady);
    EXPECT_EQ(f.DuctHistoryPos, 0);
    EXPECT_FALSE(f.DuctSizeMode);
    EXPECT_FALSE(f.DiffuserSizeMode);
    EXPECT_EQ(f.ProgramDir, prog_);

    // No [Settings] section: nothing of it applied, the default look.
    EXPECT_TRUE(f.CfgPath.empty());
    EXPECT_FALSE(f.topview->isChecked());
    EXPECT_FALSE(f.StayOnTop());
    EXPECT_TRUE(f.Skin00->isChecked());
    EXPECT_TRUE(f.SkinNames.empty());
    EXPECT_TRUE(f.English1->isChecked());

    // No [Window] section: the density-scaled default, centred, and the
    // start-up writes nothing.
    const int ppi = f.PixelsPerInch();
    // At least that wide: a wide font widens it (startup_fit_test.cpp).
    EXPECT_GE(f.width(), ppi * 260 / 96);
    EXPECT_EQ(f.height(), ppi * 340 / 96);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = f.frameGeometry();
    EXPECT_EQ(outer.y(), screen.y() + (screen.height() - outer.height()) / 2);
    EXPECT_EQ(outer.x(), screen.x() + (screen.width() - outer.width()) / 2);
    EXPECT_EQ(f.h_pro->height(), f.d_pro->height());
    EXPECT_FALSE(venmora::IniFile(settings_).SectionExists("Window"));
}

TEST_F(StartupTest, CaptionsHintsAndTheStatusNotice)
{
    CopyDefaultStyleFiles();
    WriteSettings("");
    TForm1 &f = Start();

    EXPECT_EQ(f.TS_1->Caption(), "&Duct Size");
    EXPECT_EQ(f.TS_2->Caption(), "Diffuser, Air &Grille");
    EXPECT_EQ(f.Language1->title().toStdString(), "&Language");
    EXPECT_EQ(f.SP1->toolTip().toStdString(), "Calc");
    EXPECT_EQ(f.HSCal->toolTip(), f.SP1->toolTip());
    EXPECT_EQ(f.Set_Button1->toolTip().toStdString(), "Setting");
    EXPECT_EQ(f.Set_Button2->toolTip(), f.Set_Button1->toolTip());
    EXPECT_EQ(f.SP2->toolTip().toStdString(), "ReCalc");
    EXPECT_EQ(f.BP2->toolTip().toStdString(), "ReCalc");
    EXPECT_EQ(f.RBT2->Caption(), "Properties of selected Duct  ");
    EXPECT_EQ(f.bRB2->Caption(), "Properties of selected Diffuser, Air Grille  ");
    EXPECT_EQ(f.L_ap->Caption(), "Aspect Ratio:");
    EXPECT_EQ(f.L_fa->Caption(), "F. Area[%]:");
    EXPECT_EQ(f.RoundMark, "\u03C6");

    EXPECT_EQ(f.topview->text().toStdString(), "View on &Top Most");
    EXPECT_EQ(f.about->text().toStdString(), "&About...");
    EXPECT_EQ(f.Skin1->title().toStdString(), "&Theme");
    EXPECT_EQ(f.help1->text().toStdString(), "&Help");
    EXPECT_EQ(f.Skin00->text().toStdString(), "&Default");

    // The notice twice on the status bar, the shadow copy on top.
    EXPECT_EQ(f.bri_f->parentWidget(), f.BottomPanel);
    EXPECT_EQ(f.bri_b->parentWidget(), f.BottomPanel);
    EXPECT_EQ(f.bri_f->Caption(), "Copyright \u00A9 BRIVANE. All rights reserved.");
    EXPECT_EQ(f.bri_b->Caption(), f.bri_f->Caption());
    EXPECT_EQ(f.bri_f->pos(), QPoint(4, 2));
    EXPECT_EQ(f.bri_b->pos(), QPoint(5, 3));
    const QObjectList kids = f.BottomPanel->children();
    EXPECT_GT(kids.indexOf(f.bri_b), kids.indexOf(f.bri_f));

    // Accent colours, splitters matching.
    EXPECT_EQ(f.Sh_1->BrushColor(), QColor(117, 200, 249));
    EXPECT_EQ(f.d_spli->Color(), QColor(117, 200, 249));
    EXPECT_EQ(f.Sh_2->BrushColor(), QColor(117, 135, 249));
    EXPECT_EQ(f.h_spli->Color(), QColor(117, 135, 249));

    // The mode buttons sit on their groups' frame lines, and each group's
    // caption is a run of blanks just wider than its button.
    const int blank = QFontMetrics(f.font()).horizontalAdvance(QLatin1Char(' '));
    ASSERT_GT(blank, 0);
    const std::pair<venmora::widgets::GroupBox *, venmora::widgets::RadioButton *> pairs[] = {
        {f.d_hyo, f.RBT1}, {f.d_pro, f.RBT2}, {f.h_hyo, f.bRB1}, {f.h_pro, f.bRB2}};
    for (const auto &[group, button] : pairs) {
        EXPECT_EQ(button->parentWidget(), group);
        EXPECT_EQ(button->pos(), QPoint(8, 0));
        const std::string caption = group->Caption();
        EXPECT_TRUE(AllBlanks(caption)) << group->objectName().toStdString();
        // Measured before any style renamed RBT1 and bRB1, so only the two
        // typed-size buttons are checked against their present width.
        if (button == f.RBT2 || button == f.bRB2) {
            EXPECT_EQ(static_cast<int>(caption.size()), button->width() / blank + 1);
        }
    }
}

TEST_F(StartupTest, SettingsSectionRestoresItsValues)
{
    CopyDefaultStyleFiles();
    WriteSettings("[Settings]\nS_TOP=2\nS_cnt=2\nK_cnt=1\nCfgPath=/srv/styles/\nSKM_SkinName=Ocean\n");
    TForm1 &f = Start();
    EXPECT_TRUE(f.topview->isChecked());
    EXPECT_TRUE(f.StayOnTop());
    EXPECT_EQ(f.DuctStyleIndex, 2);
    EXPECT_EQ(f.DuctStyleCB->ItemIndex(), 2);
    EXPECT_EQ(f.DiffuserStyleIndex, 1);
    EXPECT_EQ(f.KiguStyleCB->ItemIndex(), 1);
    EXPECT_EQ(f.CfgPath, "/srv/styles/");  // kept, not tested for existence
    EXPECT_EQ(f.SKM->SkinName, "Ocean");
    // No Skins folder: the saved theme cannot be active.
    EXPECT_FALSE(f.SKM->Active);
    EXPECT_TRUE(f.Skin00->isChecked());
}

TEST_F(StartupTest, SkinsFolderGoesToTheThemeManager)
{
    CopyDefaultStyleFiles();
    QDir().mkpath(QString::fromStdString(prog_ + "/Skins"));
    WriteSettings("");
    TForm1 &f = Start();
    EXPECT_EQ(f.SKM->SkinDirectory, prog_ + "/Skins");
    EXPECT_EQ(f.Skin00->isChecked(), !f.SKM->Active);
}

TEST_F(StartupTest, SettingsSectionWithNonNumbers)
{
    CopyDefaultStyleFiles();
    WriteSettings("[Settings]\nS_TOP=yes\nS_cnt=abc\nCfgPath=/x\n");
    TForm1 &f = Start();
    EXPECT_FALSE(f.topview->isChecked());
    EXPECT_EQ(f.DuctStyleIndex, 0);
    EXPECT_EQ(f.CfgPath, "/x");
}

TEST_F(StartupTest, SettingsSectionPresenceNeedsAKey)
{
    CopyDefaultStyleFiles();
    // A header alone is no saved state: the Documents default is not asked.
    WriteSettings("[Settings]\n[Window]\n");
    EXPECT_TRUE(Start().CfgPath.empty());
    form_.reset();

    // One key makes it present: an empty folder becomes the Documents
    // folder, created when missing.
    const std::string home = dir_.filePath(QStringLiteral("home")).toStdString();
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QByteArray::fromStdString(home));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/.config"));
    WriteSettings("[Settings]\nS_TOP=0\n");
    const std::string cfgPath = Start().CfgPath;
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(cfgPath, home + "/Documents");
    EXPECT_TRUE(QDir(QString::fromStdString(cfgPath)).exists());
    EXPECT_FALSE(form_->topview->isChecked());
}

struct FontCase {
    const char *what;
    const char *section;        // lines of [Font]
    const char *expectName;     // nullptr: the window's own face
    int expectSize;             // 0: the window's own size
    bool bold, italic, underline;
    const char *expectStyle;    // FontStyle as read
};

TEST_F(StartupTest, FontSectionVariants)
{
    const FontCase cases[] = {
        {"no section", "", nullptr, 0, false, false, false, ""},
        {"face, size and styles", "[Font]\nFont_Name=Courier\nFont_Size=12\nFont_Style=BI\n", "Courier", 12, true,
         true, false, "BI"},
        {"lower-case letters do not count", "[Font]\nFont_Size=4\nFont_Style=bu\n", nullptr, 4, false, false, false,
         "bu"},
        {"size 16 is out of range", "[Font]\nFont_Size=16\nFont_Style=Bold\n", nullptr, 0, true, false,
         false, "Bold"},
        {"size not a number", "[Font]\nFont_Size=ten\nFont_Style=U\n", nullptr, 0, false, false, true, "U"},
    };
    CopyDefaultStyleFiles();
    for (const FontCase &c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.section);
        const QFont before = QApplication::font();
        TForm1 &f = Start();
        const std::string face = c.expectName ? c.expectName : before.family().toStdString();
        const int size = c.expectSize ? c.expectSize : QFontInfo(before).pointSize();
        EXPECT_EQ(f.FontName, face);
        EXPECT_EQ(f.FontSize, size);
        EXPECT_EQ(f.FontStyle, c.expectStyle);
        EXPECT_EQ(f.FontCharset, 1);
        EXPECT_EQ(f.font().family().toStdString(), face);
        EXPECT_EQ(f.font().pointSize(), size);
        EXPECT_EQ(f.font().bold(), c.bold);
        EXPECT_EQ(f.font().italic(), c.italic);
        EXPECT_EQ(f.font().underline(), c.underline);
        // Controls that show the window's font follow it; the value fields
        // are bold and upright whatever the style asks for. (The layout
        // gives the flow boxes and candidate lists sizes of their own.)
        EXPECT_EQ(f.L_fl->font().italic(), c.italic);
        for (QWidget *w : {static_cast<QWidget *>(f.E_w), static_cast<QWidget *>(f.E_as),
                           static_cast<QWidget *>(f.M_wv), static_cast<QWidget *>(f.hsk),
                           static_cast<QWidget *>(f.haq)}) {
            EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
            EXPECT_FALSE(w->font().italic());
            EXPECT_FALSE(w->font().underline());
            EXPECT_EQ(w->font().pointSize(), size);
            EXPECT_EQ(w->font().family().toStdString(), face);
        }
        for (QWidget *w : {static_cast<QWidget *>(f.Q1), static_cast<QWidget *>(f.Q3)}) {
            EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
            EXPECT_FALSE(w->font().italic());
            EXPECT_EQ(w->font().family().toStdString(), face);
        }
        form_.reset();
    }
}

TEST_F(StartupTest, FontCharsetIsKeptAsRead)
{
    CopyDefaultStyleFiles();
    WriteSettings("[Font]\nFont_Charset=300\n");
    EXPECT_EQ(Start().FontCharset, 300);
}

} // namespace
