// The theme engine: reading skin files, the palette they give, and finding
// skin files in a folder.
#include "platform/widgets/skin.h"
#include "contrast.h"

#include "platform/fifo_release.h"
#include "platform/text_file.h"
#include "ui/tab_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using venmora::widgets::SkinColours;

const char kJunk[] = "\x00\xFF\xFE[\x01=\n\x80\x81";

struct ParseCase {
    const char *name;
    std::string text;
    SkinColours expected;
};

TEST(SkinFileTest, ReadsTheColoursItUnderstandsAndPassesOverTheRest)
{
    const QColor c102030(0x10, 0x20, 0x30);
    const std::vector<ParseCase> cases = {
        {"plain", "[Colors]\nWindow=#102030\n", {{QPalette::Window, c102030}}},
        {"bom, CRLF, blanks, any case, short form",
         "\xEF\xBB\xBF[colors]\r\n  WINDOW = #abc \r\n\tbuttontext\t=\t#FfFfFf\r\n",
         {{QPalette::Window, QColor(0xAA, 0xBB, 0xCC)}, {QPalette::ButtonText, QColor(Qt::white)}}},
        {"British section name", "[Colours]\nText=#102030", {{QPalette::Text, c102030}}},
        {"comments, unknown roles, values that are no colours",
         "; a theme\n# also a comment\n[Colors]\nWindow=red\nBase=#12345\nText=#GGHHII\nButton=\n"
         "Frame=#102030\n=#102030\nLink\nHighlight=#102030",
         {{QPalette::Highlight, c102030}}},
        {"keys outside the colour section",
         "Window=#102030\n[Skin]\nText=#102030\n[Colors\nBase=#102030\n[Colors]\nLink=#102030\n",
         {{QPalette::Link, c102030}}},
        {"the later value wins", "[Colors]\nWindow=#000000\nWindow=#102030\n", {{QPalette::Window, c102030}}},
        {"empty", "", {}},
        {"binary junk", std::string(kJunk, sizeof kJunk - 1), {}},
    };
    for (const ParseCase &c : cases)
        EXPECT_EQ(venmora::widgets::ParseSkinText(c.text), c.expected) << c.name;
}

TEST(SkinFileTest, AFileThatCannotBeReadGivesNoColours)
{
    QTemporaryDir dir;
    EXPECT_TRUE(venmora::widgets::ReadSkinFile(dir.filePath(QStringLiteral("none.asz")).toStdString()).empty());
    EXPECT_TRUE(venmora::widgets::ReadSkinFile(dir.path().toStdString()).empty());  // a folder
}

TEST(SkinFileTest, OnlyARegularFileUpToTheTextFileCapIsRead)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("big.asz")).toStdString();
    const std::string text = "[Colors]\nWindow=#102030\n";
    std::ofstream(path, std::ios::binary) << text;
    const SkinColours window{{QPalette::Window, QColor(0x10, 0x20, 0x30)}};
    // Padded with zero bytes, which make one more line of nothing.
    std::filesystem::resize_file(path, venmora::kMaxTextFileSize);
    EXPECT_EQ(venmora::widgets::ReadSkinFile(path), window);
    std::filesystem::resize_file(path, venmora::kMaxTextFileSize + 1);
    EXPECT_TRUE(venmora::widgets::ReadSkinFile(path).empty());

    // A pipe is not waited on.
    const std::string fifo = dir.filePath(QStringLiteral("pipe.asz")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const venmora::test::FifoRelease release(fifo);
    EXPECT_TRUE(venmora::widgets::ReadSkinFile(fifo).empty());
    EXPECT_FALSE(release.ReleasedAReader());
}

TEST(SkinPaletteTest, TheSkinsColoursOverTheBuiltInLook)
{
    QPalette builtIn;
    builtIn.setColor(QPalette::Window, QColor(1, 1, 1));
    builtIn.setColor(QPalette::Base, QColor(250, 250, 250));
    builtIn.setColor(QPalette::Highlight, QColor(7, 7, 7));
    const QColor button(100, 120, 140), text(10, 20, 30), base(210, 220, 230);
    const QPalette p = venmora::widgets::SkinPalette(
        {{QPalette::Button, button}, {QPalette::Text, text}, {QPalette::Base, base}, {QPalette::Mid, Qt::red}},
        builtIn);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(p.color(g, QPalette::Button), button);
        EXPECT_EQ(p.color(g, QPalette::Text), text);
        EXPECT_EQ(p.color(g, QPalette::Base), base);
        // Shades of the button follow it, unless the file gives them.
        EXPECT_EQ(p.color(g, QPalette::Light), button.lighter(150));
        EXPECT_EQ(p.color(g, QPalette::Dark), button.darker(200));
        EXPECT_EQ(p.color(g, QPalette::Mid), QColor(Qt::red));
        // The window takes the button's colour the file gives; a role that
        // has nothing to go with keeps the built-in look.
        EXPECT_EQ(p.color(g, QPalette::Window), button);
        EXPECT_EQ(p.color(g, QPalette::Highlight), QColor(7, 7, 7));
    }
    // Disabled text leans toward its background; the placeholder lies
    // half-way.
    const QColor disabled = p.color(QPalette::Disabled, QPalette::Text);
    EXPECT_GT(disabled.red(), text.red());
    EXPECT_LT(disabled.red(), base.red());
    EXPECT_EQ(p.color(QPalette::Active, QPalette::PlaceholderText), QColor(110, 120, 130));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), base);
}

using contrast::Contrast;


// A theme that gives only some colours: what it leaves out goes with what
// it gives, and what it gives stays as it is.
TEST(SkinPaletteTest, ColoursLeftOutGoWithTheOnesGiven)
{
    const QColor red(0xFF, 0, 0), white(Qt::white), black(Qt::black);
    QPalette builtIn;
    builtIn.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    builtIn.setColor(QPalette::WindowText, black);
    builtIn.setColor(QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
    builtIn.setColor(QPalette::ButtonText, black);
    builtIn.setColor(QPalette::Base, white);
    builtIn.setColor(QPalette::Text, black);
    builtIn.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    builtIn.setColor(QPalette::HighlightedText, white);
    builtIn.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    builtIn.setColor(QPalette::ToolTipText, black);

    struct Pair {
        QPalette::ColorRole text, background;
    };
    const Pair pairs[] = {
        {QPalette::WindowText, QPalette::Window},  {QPalette::WindowText, QPalette::Button},
        {QPalette::ButtonText, QPalette::Button},  {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase}, {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    const struct {
        const char *what;
        SkinColours given;
        SkinColours expected;  // some of what the completion gives
    } cases[] = {
        {"window and its text: the tab pages and buttons take them",
         {{QPalette::Window, red}, {QPalette::WindowText, white}},
         {{QPalette::Button, red}, {QPalette::ButtonText, white}}},
        {"button and its text: the window takes them",
         {{QPalette::Button, black}, {QPalette::ButtonText, white}},
         {{QPalette::Window, black}, {QPalette::WindowText, white}}},
        {"a light text alone: a background dark enough for it", {{QPalette::WindowText, white}}, {}},
        {"a dark box alone: a light text in it", {{QPalette::Base, black}}, {}},
        {"a light highlight alone", {{QPalette::Highlight, QColor(0xFF, 0xFF, 0x00)}}, {}},
        {"a light window alone keeps the built-in dark text",
         {{QPalette::Window, QColor(0xF2, 0xEC, 0xE1)}},
         {{QPalette::WindowText, black}, {QPalette::ButtonText, black}}},
        {"a pair given whole is the theme's own choice, also for the buttons",
         {{QPalette::Window, QColor(0x77, 0x77, 0x77)}, {QPalette::WindowText, QColor(0x88, 0x88, 0x88)}},
         {{QPalette::Button, QColor(0x77, 0x77, 0x77)}, {QPalette::ButtonText, QColor(0x88, 0x88, 0x88)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const SkinColours done = venmora::widgets::CompleteSkinColours(c.given, builtIn);
        for (const auto &[role, colour] : c.given)
            EXPECT_EQ(done.at(role), colour) << "role " << role << " as given";
        for (const auto &[role, colour] : c.expected)
            EXPECT_EQ(done.count(role) ? done.at(role) : builtIn.color(role), colour) << "role " << role;
        const QPalette p = venmora::widgets::SkinPalette(c.given, builtIn);
        // The window's roles and the button's stand for each other.
        auto fromFile = [&](QPalette::ColorRole r) {
            const QPalette::ColorRole partner = r == QPalette::Button       ? QPalette::Window
                                                : r == QPalette::Window     ? QPalette::Button
                                                : r == QPalette::ButtonText ? QPalette::WindowText
                                                : r == QPalette::WindowText ? QPalette::ButtonText
                                                                            : r;
            return c.given.count(r) || c.given.count(partner);
        };
        for (const Pair &pair : pairs) {
            if (fromFile(pair.text) && fromFile(pair.background))
                continue;
            if (!done.count(pair.text) && !done.count(pair.background))
                continue;
            EXPECT_GE(Contrast(p.color(pair.text), p.color(pair.background)), 4.5)
                << "text " << pair.text << " on " << pair.background;
        }
    }
}

// Every theme of one or two colours, over the roles of texts and their
// backgrounds: each text stays readable (4.5:1) on each background it is
// drawn on, on both tabs (the outlet tab turns the colours 30 degrees), on
// the program's own built-in look. Left out are themes that ask for what
// cannot be: colours given for a pair that do not stand out from each
// other, and given colours no choice of the others reads with (a navy
// window and navy button texts: the labels must stand out from the navy
// window and from a button light enough for navy text). Whether a choice
// exists is tried over the greys, which do wherever any colours do and
// keep their contrast at every turn.
TEST(SkinPaletteTest, ThemesOfOneOrTwoColoursKeepEveryTextReadable)
{
    using R = QPalette::ColorRole;
    struct Pair {
        R text, background;
    };
    const Pair drawn[] = {
        {QPalette::WindowText, QPalette::Window},      {QPalette::WindowText, QPalette::Button},
        {QPalette::ButtonText, QPalette::Button},      {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},     {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    // The roles that are drawn with one another, apart from the rows of a
    // list, which lean toward their text as far as it reads.
    const std::vector<std::vector<R>> groups = {
        {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText},
        {QPalette::Base, QPalette::Text},
        {QPalette::Highlight, QPalette::HighlightedText},
        {QPalette::ToolTipBase, QPalette::ToolTipText},
    };
    // Black, white, navy and an olive that reads with black but not once
    // turned.
    const QColor colours[] = {QColor(0, 0, 0), QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0x80), QColor(0x7A, 0x7A, 0)};
    const int turns[] = {venmora::ui::kOutletHueOffset};
    const QPalette builtIn = QApplication::palette();
    const auto worst = [&turns](const QColor &a, const QColor &b) {
        double w = Contrast(a, b);
        for (int t : turns)
            w = std::min(w, Contrast(venmora::widgets::RotateHue(a, t), venmora::widgets::RotateHue(b, t)));
        return w;
    };
    const auto pairsOf = [&drawn](const std::vector<R> &group) {
        std::vector<Pair> in;
        for (const Pair &p : drawn)
            if (std::find(group.begin(), group.end(), p.text) != group.end() &&
                std::find(group.begin(), group.end(), p.background) != group.end())
                in.push_back(p);
        return in;
    };
    // Whether greys for the roles of `group` left out (one or two; with more
    // the built-in look and the one colour given leave room) read with what
    // the theme gives. A grey's luminance is the same at every turn.
    const auto someChoiceReads = [&](const std::vector<R> &group, const SkinColours &given) {
        std::vector<R> open;
        for (R r : group)
            if (!given.count(r))
                open.push_back(r);
        if (open.empty() || open.size() > 2)
            return true;
        std::map<R, std::vector<double>> lum;  // at turn 0 and each turn
        for (const auto &[r, c] : given) {
            lum[r].push_back(contrast::Luminance(c));
            for (int t : turns)
                lum[r].push_back(contrast::Luminance(venmora::widgets::RotateHue(c, t)));
        }
        const auto ratio = [](double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); };
        const std::vector<Pair> in = pairsOf(group);
        std::vector<double> grey(256);
        for (int level = 0; level < 256; ++level)
            grey[level] = contrast::Luminance(QColor(level, level, level));
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < (open.size() == 2 ? 256 : 1); ++b) {
                lum[open[0]].assign(1 + std::size(turns), grey[a]);
                if (open.size() == 2)
                    lum[open[1]].assign(1 + std::size(turns), grey[b]);
                if (std::all_of(in.begin(), in.end(), [&](const Pair &p) {
                        for (std::size_t t = 0; t <= std::size(turns); ++t)
                            if (ratio(lum[p.text][t], lum[p.background][t]) < 4.5)
                                return false;
                        return true;
                    }))
                    return true;
            }
        return false;
    };
    const auto askable = [&](const SkinColours &given) {
        for (const Pair &p : drawn)
            if (given.count(p.text) && given.count(p.background) && worst(given.at(p.text), given.at(p.background)) < 4.5)
                return false;
        return std::all_of(groups.begin(), groups.end(), [&](const auto &g) { return someChoiceReads(g, given); });
    };
    std::vector<R> roles;
    for (const auto &g : groups)
        roles.insert(roles.end(), g.begin(), g.end());
    std::vector<SkinColours> themes;
    for (R first : roles)
        for (const QColor &a : colours) {
            themes.push_back({{first, a}});
            for (R second : roles)
                if (second > first)
                    for (const QColor &b : colours)
                        themes.push_back({{first, a}, {second, b}});
        }
    int checked = 0;
    for (const SkinColours &given : themes) {
        if (!askable(given))
            continue;
        ++checked;
        std::string name;
        for (const auto &[role, c] : given)
            name += std::to_string(role) + "=" + c.name().toStdString() + " ";
        const QPalette p = venmora::widgets::SkinPalette(given, builtIn, turns);
        for (const auto &[role, c] : given)
            EXPECT_EQ(p.color(role), c) << name << "role " << role << " as given";
        for (const Pair &pair : drawn)
            EXPECT_GE(worst(p.color(pair.text), p.color(pair.background)), 4.5)
                << name << "text " << pair.text << " " << p.color(pair.text).name().toStdString() << " on "
                << pair.background << " " << p.color(pair.background).name().toStdString();
    }
    EXPECT_GT(checked, 600) << "of " << themes.size();
}

class SkinFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
    }
    void Touch(const std::string &name) { std::ofstream(folder_ + "/" + name) << "[Colors]\n"; }
    void MakeFolder(const std::string &name) { QDir().mkpath(QString::fromStdString(folder_ + "/" + name)); }

    QTemporaryDir dir_;
    std::string folder_;
};

TEST_F(SkinFolderTest, NamesAreTheSkinFilesWithoutTheirExtension)
{
    for (const char *f : {"Ocean.asz", "Night.ASZ", "my.dark.asz", ".hidden.asz", "readme.txt", "Ocean.asz.bak",
                          "asz", ".asz"})
        Touch(f);
    MakeFolder("Folder.asz");
    std::vector<std::string> names = venmora::widgets::SkinFileNames(folder_);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "Night", "Ocean", "my.dark"}));
    EXPECT_TRUE(venmora::widgets::SkinFileNames(folder_ + "/missing").empty());
    EXPECT_TRUE(venmora::widgets::SkinFileNames("").empty());
}

TEST_F(SkinFolderTest, ASkinFileIsFoundWhateverItsLetterCase)
{
    Touch("Ocean.asz");
    Touch("Night.ASZ");
    MakeFolder("Folder.asz");
    MakeFolder("sub");
    Touch("sub/Deep.asz");
    EXPECT_EQ(venmora::widgets::FindSkinFile(folder_, "Ocean"), folder_ + "/Ocean.asz");
    EXPECT_EQ(venmora::widgets::FindSkinFile(folder_, "OCEAN"), folder_ + "/Ocean.asz");
    EXPECT_EQ(venmora::widgets::FindSkinFile(folder_, "night"), folder_ + "/Night.ASZ");
    EXPECT_EQ(venmora::widgets::FindSkinFile(folder_, "Folder"), "");  // a folder is no skin file
    EXPECT_EQ(venmora::widgets::FindSkinFile(folder_, "sub/Deep"), "");  // a name, never a path
    EXPECT_EQ(venmora::widgets::FindSkinFile(folder_, ""), "");
    EXPECT_EQ(venmora::widgets::FindSkinFile("", "Ocean"), "");
    EXPECT_EQ(venmora::widgets::FindSkinFile(folder_, "Sand"), "");
}

} // namespace
