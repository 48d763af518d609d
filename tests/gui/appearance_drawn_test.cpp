// The texts of both tabs and of the settings dialog as the widget style
// draws them under a theme: each stands out from the face painted beneath
// it (a button's gradient, a tab, a group's tint, a focus frame) by 4.5:1,
// measured from the pixels, for themes of one colour, of two colours and
// the themes the program ships, in English and in Japanese.
#include "dialog_fixture.h"
#include "drawn_contrast.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using drawn_contrast::DrawnText;

// What a text needs against what it is drawn on (WCAG AA).
constexpr double kReadableContrast = 4.5;

struct Theme {
    const char *kind;
    const char *name;
    const char *colours;
};

// Colours whose palette partners the theme logic derives, chosen where the
// style draws their faces furthest from the palette colour: a dark button
// drawn lighter and bluer, a light window text whose derived faces the style
// lightens, an olive window whose button face turns green with the outlet
// tab's hue, a white selection under a focus frame.
const Theme kThemes[] = {
    {"one role", "Window000", "Window=#000000\n"},
    {"one role", "WindowFFF", "Window=#FFFFFF\n"},
    {"one role", "Window333", "Window=#333333\n"},
    {"one role", "Window7A7A00", "Window=#7A7A00\n"},
    {"one role", "Button000080", "Button=#000080\n"},
    {"one role", "ButtonFFF", "Button=#FFFFFF\n"},
    {"one role", "Base000", "Base=#000000\n"},
    {"one role", "TextFFF", "Text=#FFFFFF\n"},
    {"one role", "WindowTextFFF", "WindowText=#FFFFFF\n"},
    {"one role", "WindowTextEFEFEF", "WindowText=#EFEFEF\n"},
    {"one role", "ButtonTextFFF", "ButtonText=#FFFFFF\n"},
    {"one role", "Highlight000", "Highlight=#000000\n"},
    {"one role", "HighlightFFF", "Highlight=#FFFFFF\n"},
    {"two roles", "WindowFFF_Button000", "Window=#FFFFFF\nButton=#000000\n"},
    {"two roles", "Window000_ButtonFFF", "Window=#000000\nButton=#FFFFFF\n"},
    {"two roles", "Button000080_ButtonText999", "Button=#000080\nButtonText=#999999\n"},
    {"two roles", "Window333_WindowTextFFF", "Window=#333333\nWindowText=#FFFFFF\n"},
    {"two roles", "Base000_TextFFF", "Base=#000000\nText=#FFFFFF\n"},
    {"two roles", "HighlightFFF_HighlightedText000", "Highlight=#FFFFFF\nHighlightedText=#000000\n"},
    {"two roles", "WindowTextFFF_ButtonText000", "WindowText=#FFFFFF\nButtonText=#000000\n"},
};

class DrawnThemeTest : public dialog_test::DialogTest, public ::testing::WithParamInterface<int> {
protected:
    // The themes above and the shipped ones in the program folder; the kind
    // of each theme by its name.
    std::map<std::string, std::string> WriteThemes()
    {
        std::map<std::string, std::string> kinds;
        QDir().mkpath(QString::fromStdString(prog_ + "/Skins"));
        for (const Theme &t : kThemes) {
            WriteText(prog_ + "/Skins/" + t.name + ".asz", std::string("[Colors]\n") + t.colours);
            kinds[t.name] = t.kind;
        }
        const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/Skins"));
        for (const QString &file : shipped.entryList({QStringLiteral("*.asz")}, QDir::Files)) {
            QFile::copy(shipped.filePath(file), QString::fromStdString(prog_ + "/Skins/") + file);
            kinds[file.chopped(4).toStdString()] = "shipped";
        }
        return kinds;
    }

    // The window in the language of the test, with the test's styles, a
    // list of candidates on each tab and one of them picked.
    TForm1 &OpenWithCandidates()
    {
        if (GetParam() == 1)
            CopyLanguageModule();
        WriteSettings(Section("Venmora_Duct.cfg", dialog_test::kDucts) +
                          Section("Venmora_Defu.cfg", dialog_test::kOutlets),
                      GetParam());
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        EXPECT_TRUE(gui_wait::Activate(&f));
        for (auto [page, flow, list] : {std::tuple{f.TS_1, f.Q1, f.whl}, std::tuple{f.TS_2, f.Q3, f.hsbox}}) {
            f.PC_1->SetActivePage(page);
            Type(flow, "1000");
            Enter(flow);
            EXPECT_GE(list->count(), 2);
            ClickRow(list, 1);
        }
        return f;
    }

    static void Choose(const TForm1 &f, const std::string &name)
    {
        const auto it = std::find(f.SkinNames.begin(), f.SkinNames.end(), name);
        ASSERT_NE(it, f.SkinNames.end()) << name;
        f.Skin1->actions().value(static_cast<int>(it - f.SkinNames.begin()) + 1)->trigger();
    }

    // Every text of the window on both tabs and of the dialog of both kinds,
    // the candidate list and the dialog's style grid holding the focus (the
    // picked row under its focus frame), and once more with the pointer on
    // a button and on a drop-down list of the dialog (their faces drawn for
    // the pointer).
    std::vector<DrawnText> MeasureEverything(TForm1 &f)
    {
        std::vector<DrawnText> all;
        const auto add = [&all](const std::string &where, std::vector<DrawnText> texts) {
            for (DrawnText &t : texts) {
                t.where = where + t.where;
                all.push_back(std::move(t));
            }
        };
        for (int tab : {0, 1}) {
            f.PC_1->SetActivePage(tab == 0 ? f.TS_1 : f.TS_2);
            QWidget *list = tab == 0 ? f.whl : f.hsbox;
            list->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const std::string tabName = tab == 0 ? "duct tab: " : "outlet tab: ";
            add(tabName, drawn_contrast::MeasureWindow(&f));
            TDuctStyle &d = Dialog(f, tab);
            d.SGN->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            add(tabName + "dialog: ", drawn_contrast::MeasureWindow(&d));
            for (QWidget *pointed : {static_cast<QWidget *>(d.Set_Btn), static_cast<QWidget *>(d.CB_SKN)}) {
                QTest::mouseMove(pointed);
                QCoreApplication::processEvents();
                add(tabName + "dialog, pointer on: ", drawn_contrast::MeasureWindow(&d, pointed));
            }
            dialog_.reset();
            EXPECT_TRUE(gui_wait::Activate(&f));
        }
        return all;
    }
};

TEST_P(DrawnThemeTest, EveryTextStandsOutFromTheFaceDrawnBeneathIt)
{
    const std::map<std::string, std::string> kinds = WriteThemes();
    TForm1 &f = OpenWithCandidates();
    std::map<std::string, DrawnText> lowest;  // by kind of theme
    for (const auto &[name, kind] : kinds) {
        Choose(f, name);
        const std::vector<DrawnText> texts = MeasureEverything(f);
        // The window, both tabs and the dialog's three columns show dozens.
        EXPECT_GT(texts.size(), 100u) << name;
        for (const DrawnText &t : texts) {
            EXPECT_GE(t.contrast, kReadableContrast)
                << name << ", " << t.where << ": " << t.text.name().toStdString() << " on "
                << t.face.name().toStdString();
            DrawnText &least = lowest[kind];
            if (least.where.empty() || t.contrast < least.contrast) {
                least = t;
                least.where = name + ", " + t.where;
            }
        }
    }
    for (const auto &[kind, t] : lowest)
        std::printf("[ contrast ] lowest of themes of %s: %.2f, %s (%s on %s)\n", kind.c_str(), t.contrast,
                    t.where.c_str(), t.text.name().toStdString().c_str(), t.face.name().toStdString().c_str());
}

INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, DrawnThemeTest, ::testing::Values(0, 1));

} // namespace
