// The settings dialog's layout arithmetic at the design density and font,
// at a larger font, a denser screen and a smaller font.
#include "dialogs/dialog_layout.h"

#include <gtest/gtest.h>

using venmora::dialogs::DialogLayoutInput;
using venmora::dialogs::LayoutRect;
using venmora::dialogs::LayoutSettingsDialog;
using venmora::dialogs::ScaleDesign;

namespace {

DialogLayoutInput Input(int ppi, int fontSize)
{
    DialogLayoutInput in;
    in.ppi = ppi;
    in.fontSize = fontSize;
    in.gridWidthBefore = 263;
    in.comboHeight = 21;
    in.labelHeight = 13;
    in.languageLabelWidth = 52;
    in.checkBoxHeight = 17;
    return in;
}

} // namespace

TEST(DialogLayout, ScalesTheDesignByDensityThenByFontSize)
{
    EXPECT_EQ(ScaleDesign(621, 96, 9), 621);
    EXPECT_EQ(ScaleDesign(352, 96, 12), 469);   // 469.3 cut
    EXPECT_EQ(ScaleDesign(621, 144, 9), 931);   // 931.5 cut first
    EXPECT_EQ(ScaleDesign(23, 144, 9), 34);
    EXPECT_EQ(ScaleDesign(23, 96, 8), 20);
}

TEST(DialogLayout, AtTheDesignDensityAndFont)
{
    const auto l = LayoutSettingsDialog(Input(96, 9));
    EXPECT_EQ(l.clientWidth, 621);
    EXPECT_EQ(l.clientHeight, 352);
    EXPECT_EQ(l.Of("StyleG"), (LayoutRect{0, 0, 306, 212}));
    EXPECT_EQ(l.Of("G_unit"), (LayoutRect{0, 216, 306, 100}));
    for (const char *name : {"d_area", "h_area"})
        EXPECT_EQ(l.Of(name), (LayoutRect{306, 0, 313, 212})) << name;
    EXPECT_EQ(l.Of("GB_UI"), (LayoutRect{306, 216, 313, 100}));
    EXPECT_EQ(l.Of("NewBTN"), (LayoutRect{3, 23, 85, 23}));
    EXPECT_EQ(l.Of("RenameBTN").left, 91);
    EXPECT_EQ(l.Of("DelBTN").left, 179);
    EXPECT_EQ(l.Of("btnUP"), (LayoutRect{269, 52, 34, 23}));
    EXPECT_EQ(l.Of("btnDN").top, 78);
    EXPECT_EQ(l.Of("SGN"), (LayoutRect{4, 52, 263, 157}));
    EXPECT_EQ(l.gridRowHeight, 23);
    for (const char *name : {"CB_SZ", "CB_FL", "CB_FV", "CB_LS", "CB_PR", "CB_TM"})
        EXPECT_EQ(l.Of(name).width, 73) << name;
    EXPECT_EQ(l.Of("CB_SZ").left, 79);
    EXPECT_EQ(l.Of("CB_FL").left, 230);
    EXPECT_EQ(l.Of("L_unit1"), (LayoutRect{-148, 18, 225, 21}));   // cut off at the group's edge
    EXPECT_EQ(l.Of("L_unit2"), (LayoutRect{152, 18, 76, 21}));
    const int buttonLefts[] = {8, 109, 210, 311, 412, 513};
    int i = 0;
    for (const char *name : {"BTN_StoF", "BTN_LfF", "Set_Save", "Set_Btn", "BtnCancel", "BtnHelp"}) {
        EXPECT_EQ(l.Of(name), (LayoutRect{buttonLefts[i], 322, 99, 23})) << name;
        ++i;
    }
    // Duct rows: value boxes at half the group's width, a fifth wide.
    EXPECT_EQ(l.Of("E_pres"), (LayoutRect{156, 17, 62, 23}));
    EXPECT_EQ(l.Of("L_pres"), (LayoutRect{3, 17, 151, 23}));
    EXPECT_EQ(l.Of("Btn_Pres"), (LayoutRect{221, 17, 89, 23}));
    EXPECT_EQ(l.Of("ZLIST"), (LayoutRect{156, l.Of("L_zlist").top, 155, 23}));
    EXPECT_EQ(l.Of("L_maxloss2").height, 13);
    EXPECT_EQ(l.Of("L_maxairve2").width, 92);
    // Outlet rows.
    EXPECT_EQ(l.Of("e_hkr"), (LayoutRect{187, 23, 62, 23}));
    EXPECT_EQ(l.Of("L_aper"), (LayoutRect{16, 23, 171, 23}));
    EXPECT_EQ(l.Of("L_surve2").left, 252);
    // Interface rows beside the unit rows.
    EXPECT_EQ(l.Of("CB_VT"), (LayoutRect{11, 20, 93, 17}));
    EXPECT_EQ(l.Of("CB_LAG"), (LayoutRect{218, 20, 93, 23}));
    EXPECT_EQ(l.Of("L_lan").left, 218 - 2 - 52);
    EXPECT_EQ(l.Of("CBFontsize"), (LayoutRect{269, l.Of("CB_TM").top, 42, 21}));
    EXPECT_EQ(l.Of("CBFontname").width, 187);
}

TEST(DialogLayout, GrowsWithTheFontAndTheDensity)
{
    const auto big = LayoutSettingsDialog(Input(96, 12));
    EXPECT_EQ(big.clientWidth, 828);
    EXPECT_EQ(big.clientHeight, 469);
    EXPECT_EQ(big.Of("BTN_StoF").width, 134);
    EXPECT_EQ(big.Of("BTN_StoF").left, 7);

    const auto dense = LayoutSettingsDialog(Input(144, 9));
    EXPECT_EQ(dense.clientWidth, 931);
    EXPECT_EQ(dense.clientHeight, 528);
    EXPECT_EQ(dense.Of("NewBTN").height, 34);

    const auto small = LayoutSettingsDialog(Input(96, 8));
    EXPECT_EQ(small.clientWidth, 552);
    EXPECT_EQ(small.clientHeight, 312);
    EXPECT_EQ(small.Of("NewBTN").height, 20);
}

TEST(DialogLayout, TheListButtonsTakeTheGridsWidthFromBeforeThePass)
{
    DialogLayoutInput in = Input(96, 12);
    in.gridWidthBefore = 263;
    const auto first = LayoutSettingsDialog(in);
    EXPECT_EQ(first.Of("NewBTN").width, 85);
    in.gridWidthBefore = first.Of("SGN").width;
    const auto second = LayoutSettingsDialog(in);
    EXPECT_EQ(second.Of("NewBTN").width, (first.Of("SGN").width - 6) / 3);
}

TEST(DialogLayout, GrowsWhereATextNeedsMoreRoomThanTheDesignGives)
{
    using venmora::dialogs::DialogTextNeeds;
    struct Case {
        const char *what;
        int DialogTextNeeds::*need;
        int value;
        // The room the layout then gives that text.
        int (*room)(const venmora::dialogs::DialogLayout &);
    };
    const Case cases[] = {
        {"limit label", &DialogTextNeeds::limitLabel, 220, [](const auto &l) { return l.Of("L_epu").width; }},
        {"limit note", &DialogTextNeeds::limitNote, 140, [](const auto &l) { return l.Of("L_humi2").width; }},
        {"outlet label", &DialogTextNeeds::outletLabel, 260, [](const auto &l) { return l.Of("L_surve1").width; }},
        {"left unit label", &DialogTextNeeds::unitLabelLeft, 120,
         [](const auto &l) { return l.Of("CB_FV").left - 4; }},
        {"right unit label", &DialogTextNeeds::unitLabelRight, 110,
         [](const auto &l) { return l.Of("L_unit4").width - 2; }},
        {"command button", &DialogTextNeeds::commandButton, 150,
         [](const auto &l) { return l.Of("BTN_LfF").width; }},
        {"stay on top", &DialogTextNeeds::stayOnTop, 150, [](const auto &l) { return l.Of("CB_VT").width; }},
        {"style button", &DialogTextNeeds::styleButton, 110, [](const auto &l) { return l.Of("RenameBTN").width; }},
        {"unit list", &DialogTextNeeds::unitList, 95, [](const auto &l) { return l.Of("CB_LS").width; }},
        {"language list", &DialogTextNeeds::languageList, 130, [](const auto &l) { return l.Of("CB_LAG").width; }},
        {"material list", &DialogTextNeeds::materialList, 320, [](const auto &l) { return l.Of("ZLIST").width; }},
        {"theme list", &DialogTextNeeds::themeList, 320, [](const auto &l) { return l.Of("CB_SKN").width; }},
        {"font list", &DialogTextNeeds::fontList, 320, [](const auto &l) { return l.Of("CBFontname").width; }},
    };
    for (const Case &c : cases) {
        DialogLayoutInput in = Input(96, 9);
        in.needs.*c.need = c.value;
        const auto l = LayoutSettingsDialog(in);
        EXPECT_GE(c.room(l), c.value) << c.what;
        EXPECT_GT(l.clientWidth, 621) << c.what;
        EXPECT_EQ(l.clientHeight, 352) << c.what;
        // The arrangement stays: two columns side by side, the bottom row
        // of buttons within the dialog.
        EXPECT_EQ(l.Of("StyleG").width + l.Of("d_area").width + 2, l.clientWidth) << c.what;
        EXPECT_LE(l.Of("BtnHelp").left + l.Of("BtnHelp").width, l.clientWidth) << c.what;
    }
}

// A closed list of names that needs more room than the design gives first
// reaches further left, up to its label's text, which still ends 2 pixels
// before it; only beyond that does the dialog grow.
TEST(DialogLayout, AListOfNamesReachesLeftToItsLabelBeforeTheDialogGrows)
{
    using venmora::dialogs::DialogTextNeeds;
    struct Case {
        const char *list, *label;
        int DialogTextNeeds::*need, DialogTextNeeds::*labelNeed;
    };
    const Case cases[] = {
        {"ZLIST", "L_zlist", &DialogTextNeeds::materialList, &DialogTextNeeds::materialLabel},
        {"CB_SKN", "L_the", &DialogTextNeeds::themeList, &DialogTextNeeds::themeLabel},
        {"CBFontname", "L_font1", &DialogTextNeeds::fontList, &DialogTextNeeds::fontLabel},
    };
    const auto right = [](const LayoutRect &r) { return r.left + r.width; };
    for (const Case &c : cases) {
        DialogLayoutInput in = Input(96, 9);
        in.needs.*c.labelNeed = 40;
        const auto design = LayoutSettingsDialog(in);
        ASSERT_EQ(design.clientWidth, 621) << c.list;
        for (int need : {design.Of(c.list).width + 30, 400}) {
            in.needs.*c.need = need;
            const auto l = LayoutSettingsDialog(in);
            EXPECT_GE(l.Of(c.list).width, need) << c.list << " " << need;
            EXPECT_EQ(right(l.Of(c.label)) + 2, l.Of(c.list).left) << c.list << " " << need;
            EXPECT_GE(l.Of(c.label).width, 40) << c.list << " " << need;
            if (need < 400) {
                EXPECT_EQ(l.clientWidth, 621) << c.list;
                EXPECT_EQ(right(l.Of(c.list)), right(design.Of(c.list))) << c.list;
            } else {
                EXPECT_GT(l.clientWidth, 621) << c.list;
            }
        }
    }
}

TEST(DialogLayout, TallerRowsAndButtonsMakeTheDialogHigher)
{
    DialogLayoutInput in = Input(96, 9);
    in.comboHeight = 26;
    in.needs.rowHeight = 27;
    in.needs.buttonHeight = 28;
    const auto l = LayoutSettingsDialog(in);
    EXPECT_EQ(l.clientWidth, 621);
    EXPECT_GT(l.clientHeight, 352);
    EXPECT_EQ(l.Of("E_pres").height, 27);
    EXPECT_EQ(l.Of("NewBTN").height, 28);
    EXPECT_EQ(l.Of("Set_Btn").height, 28);
    // Rows do not overlap, and the last of each group ends inside it.
    const char *rows[] = {"L_pres", "L_temp", "L_humi", "L_zlist", "L_epu", "L_maxairve1", "L_maxloss1", "L_aspect1"};
    for (int i = 1; i < 8; ++i)
        EXPECT_GE(l.Of(rows[i]).top, l.Of(rows[i - 1]).top + 27) << rows[i];
    EXPECT_LE(l.Of("L_aspect1").top + 27, l.Of("d_area").height);
    EXPECT_GE(l.Of("CB_FV").top, l.Of("CB_SZ").top + 26);
    EXPECT_GE(l.Of("CB_TM").top, l.Of("CB_FV").top + 26);
    EXPECT_LE(l.Of("CB_TM").top + 26, l.Of("G_unit").height);
    EXPECT_LE(l.Of("Set_Btn").top + 28, l.clientHeight);
    EXPECT_GE(l.Of("Set_Btn").top, l.Of("G_unit").top + l.Of("G_unit").height);
}

// The needs the dialog measured at 12 points in English on a screen that Qt
// scales by 1.5, where 1024x768 and 800x600 give some 679 x 495 and 529 x
// 383 pixels for its client.
DialogLayoutInput MeasuredAt12Points()
{
    DialogLayoutInput in = Input(96, 12);
    in.comboHeight = 27;
    in.labelHeight = 19;
    in.languageLabelWidth = 85;
    in.checkBoxHeight = 25;
    in.scrollBarExtent = 14;
    venmora::dialogs::DialogTextNeeds &n = in.needs;
    n = {232, 105, 64, 0, 0, 108, 95, 74, 32, 121, 62, 41, 121, {}, 73, 112, 301, 114, 100, 97, 260, 27, 27, 86};
    return in;
}

// On a smaller screen the dialog stays within the room there is: the spare
// height goes first, then the groups scroll above the buttons; the longest
// texts get less room, all alike, before anything scrolls sideways, but the
// unit lists keep the room their longest unit takes.
TEST(DialogLayout, OnASmallScreenItKeepsWithinTheRoomAndScrollsWhatDoesNotFit)
{
    struct Case {
        int maxWidth, maxHeight;
        bool scrollsDown, scrollsAcross;
    } const cases[] = {
        {679, 495, false, false},   // 1024x768 scaled by 1.5
        {529, 383, true, true},     // 800x600 scaled by 1.5: the unit lists
        {300, 200, true, true},     // less than a few characters a text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        DialogLayoutInput in = MeasuredAt12Points();
        in.maxClientWidth = c.maxWidth;
        in.maxClientHeight = c.maxHeight;
        const auto l = LayoutSettingsDialog(in);
        EXPECT_LE(l.clientWidth, c.maxWidth);
        EXPECT_LE(l.clientHeight, c.maxHeight);
        const int viewWidth = l.body.width - (c.scrollsDown ? in.scrollBarExtent : 0);
        const int viewHeight = l.body.height - (c.scrollsAcross ? in.scrollBarExtent : 0);
        EXPECT_EQ(l.contentHeight > viewHeight, c.scrollsDown);
        EXPECT_EQ(l.contentWidth > viewWidth, c.scrollsAcross);
        // The groups fill the content; the buttons lie below the body, in
        // the dialog, side by side.
        EXPECT_EQ(l.Of("StyleG").width + l.Of("d_area").width + 2, l.contentWidth);
        EXPECT_EQ(l.Of("G_unit").top + l.Of("G_unit").height, l.contentHeight);
        int left = 0;
        for (const char *name : {"BTN_StoF", "BTN_LfF", "Set_Save", "Set_Btn", "BtnCancel", "BtnHelp"}) {
            const LayoutRect b = l.Of(name);
            EXPECT_GE(b.top, l.body.height) << name;
            EXPECT_LE(b.top + b.height, l.clientHeight) << name;
            EXPECT_GE(b.left, left) << name;
            EXPECT_GT(b.width, 0) << name;
            left = b.left + b.width;
        }
        EXPECT_LE(left, l.clientWidth);
        // The rows of the limits do not run into each other.
        EXPECT_GE(l.Of("L_temp").top, l.Of("L_pres").top + l.Of("L_pres").height);
        EXPECT_LE(l.Of("L_aspect1").top + l.Of("L_aspect1").height, l.Of("d_area").height);
        // A unit cut short reads as any that starts alike.
        for (const char *name : {"CB_SZ", "CB_FV", "CB_TM"})
            EXPECT_GE(l.Of(name).width, in.needs.leftUnitList) << name;
        for (const char *name : {"CB_FL", "CB_LS", "CB_PR"})
            EXPECT_GE(l.Of(name).width, in.needs.unitList) << name;
    }
    // Where the groups fit at their least height, only the spare height
    // between the rows goes.
    DialogLayoutInput in = MeasuredAt12Points();
    in.maxClientWidth = 679;
    in.maxClientHeight = 440;
    const auto l = LayoutSettingsDialog(in);
    EXPECT_EQ(l.clientHeight, 440);
    EXPECT_EQ(l.body.height, l.contentHeight);
    EXPECT_LT(l.Of("SGN").height, LayoutSettingsDialog(MeasuredAt12Points()).Of("SGN").height);
}
