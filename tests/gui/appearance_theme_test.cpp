// The theme submenu of the real window: built from the skin files of the
// program folder, the saved theme at start-up, switching themes from the
// menu (as the settings dialog does, by position) and the colours of the
// result and size boxes.
#include "platform/ini_file.h"
#include "platform/widgets/skin.h"
#include "contrast.h"
#include "tab_fixture.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QMenu>
#include <QLabel>
#include <QTabBar>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace {

using venmora::widgets::Edit;

const QColor kOceanWindow(0x10, 0x20, 0x30);
const QColor kOceanText(0xE0, 0xE1, 0xE2);
const QColor kSandWindow(0xF2, 0xEC, 0xE1);
// Ocean's window and button turned 30 degrees round the hue circle (hue 210
// to 240; saturation and value kept).
const QColor kOceanWindowTurned(0x10, 0x10, 0x30);
const QColor kOceanButtonTurned(0x20, 0x20, 0x30);

using contrast::Contrast;

// The strongest contrast any pixel of `area` of `img` has with `background`.
double StrongestContrast(const QImage &img, const QRect &area, const QColor &background)
{
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.rect().contains(x, y))
                best = std::max(best, Contrast(img.pixelColor(x, y), background));
    return best;
}

class ThemeTest : public tab_test::TabTest {
protected:
    void SetUp() override
    {
        TabTest::SetUp();
        builtIn_ = QApplication::palette();
        QDir().mkpath(QString::fromStdString(Skins()));
    }

    void TearDown() override
    {
        TabTest::TearDown();
        // The window is gone: the application wears its built-in look again.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), builtIn_.color(QPalette::Window));
    }

    std::string Skins() const { return prog_ + "/Skins"; }

    void WriteSkin(const std::string &file, const std::string &colours)
    {
        WriteText(Skins() + "/" + file, "; test theme\n[Colors]\n" + colours);
    }
    void WriteOcean(const std::string &file = "Ocean.asz")
    {
        WriteSkin(file, "Window=#102030\nWindowText=#E0E1E2\nButton=#202830\nBase=#000000\nText=#FFFFFF\n");
    }
    void WriteSand() { WriteSkin("Sand.asz", "Window=#F2ECE1\nWindowText=#3A2F22\n"); }
    // The themes the program ships, in the program folder.
    std::vector<std::string> CopyShippedThemes()
    {
        const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/Skins"));
        std::vector<std::string> names;
        for (const QString &file : shipped.entryList({QStringLiteral("*.asz")}, QDir::Files)) {
            QFile::copy(shipped.filePath(file), QString::fromStdString(Skins() + "/") + file);
            names.push_back(file.chopped(4).toStdString());
        }
        return names;
    }
    static void EnterOutletTab(TForm1 &f)
    {
        f.PC_1->SetActivePage(f.TS_2);
        f.Q3->setFocus();
    }
    static void EnterDuctTab(TForm1 &f)
    {
        f.PC_1->SetActivePage(f.TS_1);
        f.Q1->setFocus();
    }

    // The theme item of a theme name (-1 when the menu has none).
    static int PositionOf(const TForm1 &f, const std::string &name)
    {
        const auto it = std::find(f.SkinNames.begin(), f.SkinNames.end(), name);
        return it == f.SkinNames.end() ? -1 : static_cast<int>(it - f.SkinNames.begin()) + 1;
    }
    static QAction *Item(const TForm1 &f, int position) { return f.Skin1->actions().value(position); }
    // Chooses theme `position` as a click on its item does.
    static void Choose(const TForm1 &f, int position)
    {
        ASSERT_NE(Item(f, position), nullptr) << position;
        Item(f, position)->trigger();
    }

    static QColor Background(const Edit *e) { return e->palette().color(QPalette::Base); }
    static QColor TextColour(const Edit *e) { return e->palette().color(QPalette::Text); }
    static std::vector<Edit *> ResultBoxes(const TForm1 &f)
    {
        return {f.E_as, f.E_ap, f.E_aq, f.E_wv, f.E_dp, f.E_fai, f.M_wv, f.hsk, f.hsv, f.haq, f.hsj, f.hsy};
    }
    static std::vector<Edit *> SizeBoxes(const TForm1 &f) { return {f.E_w, f.E_h, f.bE_w, f.bE_h}; }

    std::string SavedThemeName() const
    {
        return venmora::IniFile(settings_).ReadString("Settings", "SKM_SkinName", "?");
    }

    QPalette builtIn_;
};

TEST_F(ThemeTest, TheMenuListsTheSkinFilesAtTheirThemeNumbers)
{
    WriteOcean();
    WriteOcean("Night.ASZ");
    WriteOcean("my.dark.asz");
    WriteText(Skins() + "/readme.txt", "");
    WriteText(Skins() + "/.asz", "");
    QDir().mkpath(QString::fromStdString(Skins() + "/Folder.asz"));
    TForm1 &f = Open();

    std::vector<std::string> sorted = f.SkinNames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Night", "Ocean", "my.dark"}));
    const QList<QAction *> items = f.Skin1->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], f.Skin00);
    for (int position = 0; position < items.size(); ++position) {
        QAction *item = items[position];
        EXPECT_EQ(venmora::widgets::Tag(item), position + 10);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->actionGroup(), f.SkinMenuGroup);
        if (position > 0) {
            EXPECT_EQ(item->text().toStdString(), f.SkinNames[static_cast<std::size_t>(position - 1)]);
        }
    }
    EXPECT_TRUE(f.SkinMenuGroup->isExclusive());
    EXPECT_TRUE(f.Skin00->isChecked());
    EXPECT_EQ(f.SkinIndex, 0);
    EXPECT_FALSE(f.SKM->Active);
}

TEST_F(ThemeTest, WithoutSkinFilesTheMenuHoldsTheDefaultLookAlone)
{
    {
        TForm1 &f = Open();  // an empty Skins folder
        EXPECT_EQ(f.Skin1->actions(), QList<QAction *>{f.Skin00});
        EXPECT_EQ(f.SkinIndex, 0);
        EXPECT_TRUE(f.Skin00->isChecked());
    }
    form_.reset();
    QDir(QString::fromStdString(Skins())).removeRecursively();
    WriteSettings("[Settings]\nSKM_SkinName=Ocean\n");
    TForm1 &f = Start();
    EXPECT_EQ(f.Skin1->actions(), QList<QAction *>{f.Skin00});
    EXPECT_FALSE(f.SKM->Active);
}

TEST_F(ThemeTest, TheSavedThemeIsInForceAtStartWhateverItsLetterCase)
{
    WriteOcean();
    WriteSand();
    TForm1 &f = Open("[Settings]\nSKM_SkinName=ocean\n");
    const int ocean = PositionOf(f, "Ocean");
    ASSERT_GT(ocean, 0);
    EXPECT_TRUE(f.SKM->Active);
    EXPECT_EQ(f.SKM->SkinName, "ocean");  // the saved name, letter for letter
    EXPECT_EQ(f.SkinIndex, ocean);
    EXPECT_TRUE(Item(f, ocean)->isChecked());
    EXPECT_FALSE(f.Skin00->isChecked());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kOceanWindow);
    EXPECT_EQ(f.SKM->GetGlobalColor(), kOceanWindow);
    EXPECT_EQ(f.SKM->GetGlobalFontColor(), kOceanText);
    // The boxes look as when the theme is chosen from the menu (see
    // TheResultBoxesShowOneLookForOneThemeWhereverItCameFrom).
    EXPECT_EQ(Background(f.E_w), kOceanWindow);
    EXPECT_EQ(Background(f.bE_w), kOceanWindowTurned);
    EXPECT_EQ(TextColour(f.E_as), kOceanText);
    form_.reset();
    EXPECT_EQ(SavedThemeName(), "ocean");
}

// What a box shows: its colours and the pixel drawn at its middle.
struct BoxLook {
    std::string name;
    QRgb background, text, shown;
    bool operator==(const BoxLook &) const = default;
};
std::ostream &operator<<(std::ostream &out, const BoxLook &l)
{
    return out << l.name << " background " << QColor(l.background).name().toStdString() << " text "
               << QColor(l.text).name().toStdString() << " shown " << QColor(l.shown).name().toStdString();
}

// The twelve result boxes and the four size boxes of a theme look the same
// whether the theme was chosen from the menu or saved from the last run,
// before and after either tab is entered; the default look's result boxes
// show the button face at start as after a theme and "Default".
TEST_F(ThemeTest, TheResultBoxesShowOneLookForOneThemeWhereverItCameFrom)
{
    WriteOcean();
    const auto looks = [this](TForm1 &f) {
        QCoreApplication::processEvents();
        std::vector<BoxLook> out;
        std::vector<Edit *> boxes = ResultBoxes(f);
        for (Edit *e : SizeBoxes(f))
            boxes.push_back(e);
        for (Edit *e : boxes) {
            const QImage shown = e->grab().toImage();
            out.push_back({e->objectName().toStdString(), Background(e).rgb(), TextColour(e).rgb(),
                           shown.pixel(shown.width() / 2, shown.height() / 2)});
        }
        return out;
    };
    std::vector<BoxLook> defaultAtStart, oceanChosen, defaultAgain;
    {
        TForm1 &f = Open();
        defaultAtStart = looks(f);
        Choose(f, PositionOf(f, "Ocean"));
        oceanChosen = looks(f);
        Choose(f, 0);
        defaultAgain = looks(f);
    }
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(QColor(defaultAtStart[i].shown).name().toStdString(),
                  builtIn_.color(QPalette::Button).name().toStdString())
            << defaultAtStart[i];
    EXPECT_EQ(defaultAgain, defaultAtStart);

    form_.reset();
    TForm1 &f = Open("[Settings]\nSKM_SkinName=Ocean\n");
    ASSERT_TRUE(f.SKM->Active);
    EXPECT_EQ(looks(f), oceanChosen);
    EnterOutletTab(f);
    EnterDuctTab(f);
    EXPECT_EQ(looks(f), oceanChosen);
}

TEST_F(ThemeTest, ASavedThemeWithoutItsFileLeavesTheDefaultLook)
{
    WriteOcean();
    TForm1 &f = Open("[Settings]\nSKM_SkinName=Gone\n");
    EXPECT_FALSE(f.SKM->Active);
    EXPECT_EQ(f.SkinIndex, 0);
    EXPECT_TRUE(f.Skin00->isChecked());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), builtIn_.color(QPalette::Window));
    form_.reset();
    EXPECT_EQ(SavedThemeName(), "");
}

TEST_F(ThemeTest, ChoosingAThemeColoursTheBoxesAndTheDefaultLookGivesThemBack)
{
    WriteOcean();
    WriteSand();
    TForm1 &f = Open();
    const int ocean = PositionOf(f, "Ocean");
    ASSERT_GT(ocean, 0);
    f.DuctTabColoured = f.DiffuserTabColoured = true;

    Choose(f, ocean);
    EXPECT_EQ(f.SkinIndex, ocean);
    EXPECT_TRUE(Item(f, ocean)->isChecked());
    EXPECT_TRUE(f.SKM->Active);
    EXPECT_EQ(f.SKM->SkinName, "Ocean");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kOceanWindow);
    // The outlet tab's boxes take the colours that tab shows, the text's
    // included, turned by its hue offset.
    for (Edit *e : SizeBoxes(f))
        EXPECT_EQ(Background(e), e == f.bE_w || e == f.bE_h ? kOceanWindowTurned : kOceanWindow)
            << e->objectName().toStdString();
    for (Edit *e : ResultBoxes(f)) {
        EXPECT_EQ(Background(e), f.TS_2->isAncestorOf(e) ? kOceanWindowTurned : kOceanWindow)
            << e->objectName().toStdString();
        EXPECT_EQ(TextColour(e).rgb(), venmora::widgets::RotateHue(kOceanText, f.TS_2->isAncestorOf(e) ? 30 : 0).rgb())
            << e->objectName().toStdString();
    }
    // Each tab paints its result boxes again when next entered.
    EXPECT_FALSE(f.DuctTabColoured);
    EXPECT_FALSE(f.DiffuserTabColoured);

    // The theme in force, chosen again, is applied again.
    f.M_wv->SetColor(Qt::white);
    f.DuctTabColoured = true;
    Choose(f, ocean);
    EXPECT_EQ(Background(f.M_wv), kOceanWindow);
    EXPECT_FALSE(f.DuctTabColoured);

    // The default look: the built-in colours, on the result texts and the
    // size boxes too (a dark skin's light text would be lost on a light box).
    f.DuctTabColoured = true;
    Choose(f, 0);
    EXPECT_EQ(f.SkinIndex, 0);
    EXPECT_TRUE(f.Skin00->isChecked());
    EXPECT_FALSE(f.SKM->Active);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), builtIn_.color(QPalette::Window));
    for (Edit *e : ResultBoxes(f)) {
        EXPECT_EQ(Background(e), builtIn_.color(QPalette::Button)) << e->objectName().toStdString();
        EXPECT_EQ(TextColour(e), builtIn_.color(QPalette::Text)) << e->objectName().toStdString();
    }
    // The size boxes show a picked size, read-only, until a size is typed.
    for (Edit *e : SizeBoxes(f))
        EXPECT_EQ(Background(e), e->isReadOnly() ? builtIn_.color(QPalette::Button) : builtIn_.color(QPalette::Base));
    EXPECT_FALSE(f.DuctTabColoured);
    form_.reset();
    EXPECT_EQ(SavedThemeName(), "");
}

TEST_F(ThemeTest, AThemeWhoseFileIsGoneMovesTheMarkButKeepsTheLook)
{
    WriteOcean();
    WriteSand();
    TForm1 &f = Open();
    const int ocean = PositionOf(f, "Ocean"), sand = PositionOf(f, "Sand");
    Choose(f, ocean);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Skins() + "/Sand.asz")));
    f.DiffuserTabColoured = true;
    Choose(f, sand);
    EXPECT_EQ(f.SkinIndex, sand);
    EXPECT_TRUE(Item(f, sand)->isChecked());
    EXPECT_TRUE(f.SKM->Active);
    EXPECT_EQ(f.SKM->SkinName, "Ocean");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kOceanWindow);
    EXPECT_FALSE(f.DiffuserTabColoured);
    EXPECT_TRUE(boxes_.empty());
    form_.reset();
    EXPECT_EQ(SavedThemeName(), "Ocean");
}

TEST_F(ThemeTest, AFileWithACapitalExtensionIsChosenByItsName)
{
    WriteSkin("Sand.ASZ", "Window=#F2ECE1\n");
    TForm1 &f = Open();
    ASSERT_EQ(f.SkinNames, std::vector<std::string>{"Sand"});
    Choose(f, 1);
    EXPECT_TRUE(f.SKM->Active);
    EXPECT_EQ(f.SKM->SkinName, "Sand");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kSandWindow);
}

TEST_F(ThemeTest, ASkinFileThatSaysLittleOrNothingDrawsWithTheBuiltInColours)
{
    const char junk[] = "\x00\x01 not a theme \xFF\n[Colors]\nWindow=blue\n";
    WriteText(Skins() + "/Broken.asz", std::string(junk, sizeof junk - 1));
    WriteSkin("Half.asz", "Window=#F2ECE1\n");
    TForm1 &f = Open();
    Choose(f, PositionOf(f, "Broken"));
    EXPECT_TRUE(f.SKM->Active);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), builtIn_.color(QPalette::Window));
    EXPECT_EQ(f.SKM->GetGlobalColor(), builtIn_.color(QPalette::Window));
    Choose(f, PositionOf(f, "Half"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kSandWindow);
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), builtIn_.color(QPalette::Text));
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ThemeTest, TheShippedThemesAreReadable)
{
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/Skins"));
    const std::vector<std::string> names = venmora::widgets::SkinFileNames(shipped.path().toStdString());
    ASSERT_GE(names.size(), 3u) << "the build places the themes beside the programs";
    for (const std::string &name : names) {
        const venmora::widgets::SkinColours colours =
            venmora::widgets::ReadSkinFile(venmora::widgets::FindSkinFile(shipped.path().toStdString(), name));
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                         QPalette::Button, QPalette::ButtonText, QPalette::Highlight,
                                         QPalette::HighlightedText})
            EXPECT_TRUE(colours.count(role)) << name << " role " << role;
        // Text stands out from its background.
        const auto contrast = [&](QPalette::ColorRole a, QPalette::ColorRole b) {
            return std::abs(colours.at(a).lightness() - colours.at(b).lightness());
        };
        EXPECT_GT(contrast(QPalette::WindowText, QPalette::Window), 120) << name;
        EXPECT_GT(contrast(QPalette::Text, QPalette::Base), 120) << name;
        EXPECT_GT(contrast(QPalette::ButtonText, QPalette::Button), 120) << name;
    }
}

TEST_F(ThemeTest, TheOutletTabShowsTheThemeTurnedByItsHueOffset)
{
    WriteOcean();
    TForm1 &f = Open();
    EnterDuctTab(f);
    Choose(f, PositionOf(f, "Ocean"));
    ASSERT_EQ(QApplication::palette().color(QPalette::Window), kOceanWindow);

    EnterOutletTab(f);
    EXPECT_EQ(f.SKM->HueOffset, 30);
    const QPalette outlet = QApplication::palette();
    EXPECT_EQ(outlet.color(QPalette::Window), kOceanWindowTurned);
    EXPECT_EQ(outlet.color(QPalette::Button), kOceanButtonTurned);
    EXPECT_EQ(outlet.color(QPalette::Base), QColor(Qt::black));  // no hue to turn
    EXPECT_EQ(Background(f.hsk), kOceanWindowTurned);
    EXPECT_EQ(Background(f.bE_w), kOceanWindowTurned);

    EnterDuctTab(f);
    EXPECT_EQ(f.SKM->HueOffset, 0);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kOceanWindow);
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(0x20, 0x28, 0x30));
    EXPECT_EQ(Background(f.E_as), kOceanWindow);

    // A theme chosen while the outlet tab is shown is drawn turned at once,
    // and the duct tab's boxes keep the theme's own colours.
    Choose(f, 0);
    EnterOutletTab(f);
    Choose(f, PositionOf(f, "Ocean"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kOceanWindowTurned);
    EXPECT_EQ(Background(f.E_w), kOceanWindow);
    EXPECT_EQ(Background(f.E_as), kOceanWindow);
    EXPECT_EQ(Background(f.bE_w), kOceanWindowTurned);

    // The default look turns nothing.
    Choose(f, 0);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), builtIn_.color(QPalette::Window));
    EnterDuctTab(f);
    EnterOutletTab(f);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), builtIn_.color(QPalette::Window));
}

TEST_F(ThemeTest, EveryShippedThemeKeepsItsTextsReadableOnBothTabs)
{
    struct Pair {
        QPalette::ColorRole text, background;
    };
    // Every text role on each background it is drawn on (selected items,
    // tooltips, links, the placeholder of an empty box), and the box text on
    // the window colour too.
    const std::vector<Pair> pairs = {
        {QPalette::WindowText, QPalette::Window},      {QPalette::WindowText, QPalette::Button},
        {QPalette::Text, QPalette::Base},              {QPalette::Text, QPalette::AlternateBase},
        {QPalette::Text, QPalette::Window},            {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},   {QPalette::Link, QPalette::Base},
        {QPalette::Link, QPalette::Window},            {QPalette::LinkVisited, QPalette::Base},
        {QPalette::LinkVisited, QPalette::Window},     {QPalette::BrightText, QPalette::Dark},
    };
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/Skins"));
    const std::vector<std::string> names = venmora::widgets::SkinFileNames(shipped.path().toStdString());
    ASSERT_GE(names.size(), 3u);
    for (const std::string &name : names) {
        const QPalette own = venmora::widgets::SkinPalette(
            venmora::widgets::ReadSkinFile(venmora::widgets::FindSkinFile(shipped.path().toStdString(), name)),
            builtIn_);
        for (int offset : {0, 30}) {
            const QPalette p = venmora::widgets::RotatePalette(own, offset);
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                for (const Pair &pair : pairs)
                    EXPECT_GE(Contrast(p.color(g, pair.text), p.color(g, pair.background)), 4.5)
                        << name << " hue offset " << offset << " group " << g << " text " << pair.text
                        << " on " << pair.background;
        }
    }
}

TEST_F(ThemeTest, TheSettingsIconAndTheIndicatorsShowOnEveryShippedTheme)
{
    const std::vector<std::string> names = CopyShippedThemes();
    ASSERT_GE(names.size(), 3u);
    TForm1 &f = Open();
    QCheckBox check(QStringLiteral("check"));
    check.resize(check.sizeHint());
    for (const std::string &name : names) {
        Choose(f, PositionOf(f, name));
        for (bool outlet : {false, true}) {
            if (outlet)
                EnterOutletTab(f);
            else
                EnterDuctTab(f);
            const std::string where = name + (outlet ? " (outlet tab)" : " (duct tab)");
            const QColor window = QApplication::palette().color(QPalette::Window);
            auto *settings = outlet ? f.Set_Button2 : f.Set_Button1;
            const QImage icon = settings->grab().toImage();
            EXPECT_GE(StrongestContrast(icon, icon.rect(), window), 3.0) << where << ": the settings icon";

            // An unchecked radio button and check box: their outlines.
            auto *radio = outlet ? f.bRB2 : f.RBT2;
            ASSERT_FALSE(radio->isChecked());
            for (QAbstractButton *b : {static_cast<QAbstractButton *>(radio), static_cast<QAbstractButton *>(&check)}) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                const bool isRadio = b == radio;
                const QRect indicator = b->style()->subElementRect(
                    isRadio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b);
                const QImage img = b->grab().toImage();
                EXPECT_GE(StrongestContrast(img, indicator, window), 3.0)
                    << where << (isRadio ? ": the radio button" : ": the check box");
            }
        }
    }
}

// Themes of one colour: a role with a colour its built-in partner does not
// stand out from (and, for Window, an olive that reads with black text only
// until the outlet tab turns it).
const struct OneColour {
    const char *role;
    const char *colour;
    std::string Name() const { return std::string(role) + colour; }
} kOneColourThemes[] = {
    {"Window", "#000000"}, {"Window", "#FFFFFF"}, {"Button", "#000080"},     {"Button", "#FFFFFF"},
    {"Base", "#000000"},   {"Text", "#FFFFFF"},   {"WindowText", "#FFFFFF"}, {"ButtonText", "#FFFFFF"},
    {"Highlight", "#000000"}, {"Window", "#7A7A00"},
};

// A theme of one colour: every box of both tabs shows its value readably
// (4.5:1) in each state the size boxes pass through: as the theme left
// them, showing a picked size, and open to typing. The value is drawn as
// the box's palette says, which the pixels of a size box confirm.
TEST_F(ThemeTest, ThemesOfOneColourKeepEveryBoxReadable)
{
    for (const OneColour &t : kOneColourThemes)
        WriteSkin(t.Name() + ".asz", std::string(t.role) + "=" + t.colour + "\n");
    TForm1 &f = Open();
    struct Tab {
        venmora::widgets::TabSheet *page;
        QWidget *focus;
        QAbstractButton *listMode, *typedMode;
        std::vector<Edit *> boxes;
        Edit *sizeBox;
    };
    const Tab tabs[] = {
        {f.TS_1, f.Q1, f.RBT1, f.RBT2, {f.Q1, f.E_w, f.E_h, f.E_as, f.E_ap, f.E_aq, f.E_wv, f.E_dp, f.E_fai, f.M_wv},
         f.E_w},
        {f.TS_2, f.Q3, f.bRB1, f.bRB2, {f.Q3, f.bE_w, f.bE_h, f.hsk, f.hsv, f.haq, f.hsj, f.hsy}, f.bE_w},
    };
    for (const OneColour &t : kOneColourThemes) {
        const std::string name = t.Name();
        Choose(f, PositionOf(f, name));
        for (const Tab &tab : tabs) {
            f.PC_1->SetActivePage(tab.page);
            tab.focus->setFocus();
            for (const char *state : {"as the theme left it", "typed-size mode", "list mode"}) {
                if (state[0] == 't')
                    tab.typedMode->click();
                else if (state[0] == 'l')
                    tab.listMode->click();
                for (Edit *e : tab.boxes)
                    if (e->text().isEmpty())
                        e->setText(QStringLiteral("888"));
                QCoreApplication::processEvents();
                const std::string where = name + ", " + state;
                for (Edit *e : tab.boxes) {
                    const QPalette p = e->palette();
                    EXPECT_GE(Contrast(p.color(QPalette::Active, QPalette::Text),
                                       p.color(QPalette::Active, QPalette::Base)),
                              4.5)
                        << where << ": " << e->objectName().toStdString() << " "
                        << p.color(QPalette::Text).name().toStdString() << " on "
                        << p.color(QPalette::Base).name().toStdString();
                }
                const QImage shown = tab.sizeBox->grab().toImage();
                const QColor background = shown.pixelColor(shown.width() - 4, shown.height() / 2);
                EXPECT_EQ(background, tab.sizeBox->palette().color(QPalette::Base)) << where;
                EXPECT_GE(StrongestContrast(shown, shown.rect().adjusted(3, 3, -3, -3), background), 4.5)
                    << where << ": the size box's digits on " << background.name().toStdString();
            }
        }
    }
}

// A theme of one colour: the pop-up menu and a style's drop-down list show
// their texts readably (4.5:1) on what they stand on.
TEST_F(ThemeTest, ThemesOfOneColourKeepTheMenuAndTheDropDownListsReadable)
{
    for (const OneColour &t : kOneColourThemes)
        WriteSkin(t.Name() + ".asz", std::string(t.role) + "=" + t.colour + "\n");
    TForm1 &f = Open();
    for (const OneColour &t : kOneColourThemes) {
        Choose(f, PositionOf(f, t.Name()));
        for (bool outlet : {false, true}) {
            if (outlet)
                EnterOutletTab(f);
            else
                EnterDuctTab(f);
            const std::string where = t.Name() + (outlet ? " (outlet tab)" : " (duct tab)");
            f.PopM->popup(f.mapToGlobal(QPoint(10, 10)));
            QCoreApplication::processEvents();
            const QImage menu = f.PopM->grab().toImage();
            f.PopM->hide();
            // The first item, beside its text.
            const QRect first = f.PopM->actionGeometry(f.PopM->actions().value(0));
            const QColor menuBackground = menu.pixelColor(first.right() - 3, first.center().y());
            EXPECT_GE(StrongestContrast(menu, first, menuBackground), 4.5)
                << where << ": the menu on " << menuBackground.name().toStdString();

            auto *styles = outlet ? f.KiguStyleCB : f.DuctStyleCB;
            ASSERT_GE(styles->count(), 2);
            styles->showPopup();
            QCoreApplication::processEvents();
            QAbstractItemView *view = styles->view();
            // A row that is not the current one, which shows selected.
            const QModelIndex other = view->model()->index(styles->currentIndex() == 0 ? 1 : 0, 0);
            const QImage list = view->viewport()->grab().toImage();
            const QRect row = view->visualRect(other) & list.rect();
            styles->hidePopup();
            const QColor listBackground = list.pixelColor(row.right() - 2, row.center().y());
            EXPECT_GE(StrongestContrast(list, row, listBackground), 4.5)
                << where << ": the drop-down list on " << listBackground.name().toStdString();
        }
    }
}

// A theme that gives only the window and its text: the labels of the tab
// pages and the tabs' captions stand out from what they are drawn on as
// clearly as the theme's own pair does (white on red, 4.0:1), not the
// built-in grey of the pages (1.03:1).
TEST_F(ThemeTest, AThemeOfTheWindowColoursAloneKeepsTheTabsReadable)
{
    WriteSkin("Red.asz", "Window=#FF0000\nWindowText=#FFFFFF\n");
    TForm1 &f = Open();
    Choose(f, PositionOf(f, "Red"));
    EnterDuctTab(f);
    QCoreApplication::processEvents();
    const double own = Contrast(QColor(0xFF, 0, 0), Qt::white);
    const QImage window = f.grab().toImage();
    // The text of each label against the page beside it (a label fills no
    // background of its own: its corner shows the page).
    for (QLabel *label : {static_cast<QLabel *>(f.L_fl), static_cast<QLabel *>(f.L_sz),
                          static_cast<QLabel *>(f.L_ve), static_cast<QLabel *>(f.L_sf)}) {
        ASSERT_TRUE(label->isVisible()) << label->objectName().toStdString();
        const QRect r(label->mapTo(&f, QPoint(0, 0)), label->size());
        const QColor page = window.pixelColor(r.topLeft());
        EXPECT_GE(StrongestContrast(window, r, page), own * 0.9)
            << label->objectName().toStdString() << " on " << page.name().toStdString();
    }
    QTabBar *tabs = f.PC_1->TabBar();
    const QImage bar = tabs->grab().toImage();
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect r = tabs->tabRect(i);
        const QColor tab = bar.pixelColor(r.center().x(), r.top() + 4);
        EXPECT_GE(StrongestContrast(bar, r.adjusted(4, 4, -4, -4), tab), 3.0)
            << "tab " << i << " on " << tab.name().toStdString();
    }
}

} // namespace
