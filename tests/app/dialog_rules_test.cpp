// The settings dialog's widget-free parts: the working copy's table
// operations, the proposed name of a new style, captions with units, the
// roughness in feet, temperatures and their range, the humidity limit, the
// font size chosen and the file-dialog filter.
#include "dialogs/dialog_rules.h"
#include "dialogs/style_tables.h"

#include <gtest/gtest.h>

using namespace venmora::dialogs;

namespace {

// Builds on NewDuctStyle and changes just two fields, so comparing whole styles also covers the
// fields left at their defaults.
venmora::DuctSelectionStyle Duct(const std::string &name, double velocity, int lengthUnit)
{
    venmora::DuctSelectionStyle s = NewDuctStyle(name);
    s.MaxVelocity = velocity;
    s.LengthUnit = lengthUnit;
    return s;
}

} // namespace

// Each field of a style lives in its own table, and one index must mean the same style in all of
// them. Comparing whole records from DuctAt, not only names, would expose a table that missed a
// shift. The order runs A New B C, then A New C B after the swap, then New C B after the erase.
TEST(DialogTables, InsertSwapAndEraseKeepEveryTableOfTheKindInStep)
{
    StyleTables t;
    t.SetDuctList({Duct("A", 1, 0), Duct("B", 2, 1), Duct("C", 3, 0)});
    t.InsertNew(StyleKind::Duct, 1, "New");
    ASSERT_EQ(t.Count(StyleKind::Duct), 4u);
    EXPECT_EQ(t.DuctStyleNames, (std::vector<std::string>{"A", "New", "B", "C"}));
    EXPECT_EQ(t.DuctAt(1), NewDuctStyle("New"));
    EXPECT_EQ(t.DuctAt(2), Duct("B", 2, 1));
    t.Swap(StyleKind::Duct, 2, 3);
    EXPECT_EQ(t.DuctAt(3), Duct("B", 2, 1));
    EXPECT_EQ(t.DuctAt(2), Duct("C", 3, 0));
    t.Erase(StyleKind::Duct, 0);
    EXPECT_EQ(t.DuctList(), (venmora::DuctStyleList{NewDuctStyle("New"), Duct("C", 3, 0), Duct("B", 2, 1)}));
    // The other kind is never touched.
    EXPECT_EQ(t.Count(StyleKind::Outlet), 0u);
    EXPECT_FALSE(t.Has(StyleKind::Outlet, 0));
    EXPECT_FALSE(t.Has(StyleKind::Duct, -1));
    // Three styles are left, so 3 is the first index past the end.
    EXPECT_FALSE(t.Has(StyleKind::Duct, 3));
}

TEST(DialogTables, ANewStyleGoesFirstIntoAnEmptyListAndNeverPastTheEnd)
{
    StyleTables t;
    t.InsertNew(StyleKind::Outlet, 0, "First");
    // An index beyond the end is brought back to it: 7 in a list of one appends.
    t.InsertNew(StyleKind::Outlet, 7, "Last");
    EXPECT_EQ(t.DiffuserStyleNames, (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(t.DiffuserAt(0), NewDiffuserStyle("First"));
    const venmora::DiffuserSelectionStyle s = NewDiffuserStyle("x");
    EXPECT_EQ(s.FreeArea, 75.0);
    EXPECT_EQ(s.MaxVelocity, 2.0);
    EXPECT_EQ(s.MaxAspect, 10.0);
    EXPECT_EQ(t.Count(StyleKind::Duct), 0u);
}

TEST(DialogTables, TablesOfUnequalLengthCountAsTheShortest)
{
    StyleTables t;
    t.SetDuctList({Duct("A", 1, 0), Duct("B", 2, 0)});
    // Shortening a single table makes the second style incomplete, so it must drop out of Count,
    // Has and DuctList alike.
    t.DuctTempUnits.pop_back();
    EXPECT_EQ(t.Count(StyleKind::Duct), 1u);
    EXPECT_FALSE(t.Has(StyleKind::Duct, 1));
    EXPECT_EQ(t.DuctList().size(), 1u);
}

TEST(DialogTables, CopiesAKindToAndFromAnyObjectWithTheSameTables)
{
    StyleTables a, b;
    a.SetDuctList({Duct("A", 1, 0)});
    a.SetDiffuserList({NewDiffuserStyle("G")});
    // The copy takes one kind only: the duct style in a must not appear in b.
    b.CopyKindFrom(a, StyleKind::Outlet);
    EXPECT_EQ(b.DiffuserStyleNames, (std::vector<std::string>{"G"}));
    EXPECT_TRUE(b.DuctStyleNames.empty());
    b.InsertNew(StyleKind::Outlet, 0, "H");
    // The copy back replaces the outlet tables of a instead of adding to them; otherwise G would
    // appear twice.
    b.CopyKindTo(a, StyleKind::Outlet);
    EXPECT_EQ(a.DiffuserStyleNames, (std::vector<std::string>{"H", "G"}));
    EXPECT_EQ(a.DuctStyleNames, (std::vector<std::string>{"A"}));
}

TEST(DialogRules, TheProposedNameIsTheFirstFreeNumber)
{
    EXPECT_EQ(ProposeStyleName("Style", {}), "Style 1");
    EXPECT_EQ(ProposeStyleName("Style", {"Style 1", "Style 3"}), "Style 2");
    // Names are compared exactly: a different case, or a trailing blank as in the next case, makes
    // another name and leaves the number free.
    EXPECT_EQ(ProposeStyleName("Style", {"style 1"}), "Style 1");
    EXPECT_EQ(ProposeStyleName("Style", {"Style 1 ", "Style 2", "Style 1"}), "Style 3");
    EXPECT_EQ(QuotesToApostrophes("a \"b\" c"), "a 'b' c");
}

TEST(DialogRules, CaptionsCarryTheirUnit)
{
    // The unit and a colon are appended even when the text already ends in a colon.
    EXPECT_EQ(UnitCaption("Max Air Velocity:", "m/s"), "Max Air Velocity:[m/s]:");
    EXPECT_EQ(RoughnessCaption("Absolute Roughness", 0, "mm"), "Absolute Roughness[mm]:");
    // With length unit 1 the given unit name is ignored in favour of ft, and no colon follows.
    EXPECT_EQ(RoughnessCaption("Absolute Roughness", 1, "mm"), "Absolute Roughness[ft]");
}

TEST(DialogRules, RoughnessOfInchStylesIsShownAndTypedInFeet)
{
    const double inch = 0.039370079;
    // The stored millimetres go to inches and then to feet: 0.1524 * 0.039370079 = 0.006 in, and
    // 0.006 / 12 = 0.0005 ft.
    EXPECT_NEAR(RoughnessShown(0.1524, 1, inch), 0.0005, 1e-10);
    EXPECT_DOUBLE_EQ(RoughnessShown(0.15, 0, 1.0), 0.15);
    EXPECT_NEAR(RoughnessFromTyped(0.0005, 1, inch), 0.1524, 1e-7);
    EXPECT_DOUBLE_EQ(RoughnessFromTyped(0.15, 0, 1.0), 0.15);
}

TEST(DialogRules, TemperaturesAndTheirAcceptedRange)
{
    EXPECT_DOUBLE_EQ(TemperatureShown(20, 1), 68);
    EXPECT_DOUBLE_EQ(TemperatureShown(-10, 1), 14);
    EXPECT_DOUBLE_EQ(TemperatureShown(-10, 0), -10);
    // Unit 1 is Fahrenheit: (680 - 32) * 5 / 9 = 360, the upper bound in Celsius.
    EXPECT_DOUBLE_EQ(TemperatureFromTyped(680, 1), 360);
    EXPECT_DOUBLE_EQ(TemperatureFromTyped(-148, 1), -100);
    // The check works in Celsius and reaches 0.1 beyond the bounds of -100 and 360 on both sides,
    // with the 0.1 itself still accepted.
    for (double kept : {-100.1, -100.05, 0.0, 360.05, 360.1})
        EXPECT_TRUE(TemperatureInRange(kept)) << kept;
    for (double refused : {-100.11, 360.11, 500.0})
        EXPECT_FALSE(TemperatureInRange(refused)) << refused;
    EXPECT_EQ(BoundsInUnit(0).low, -100);
    EXPECT_EQ(BoundsInUnit(0).high, 360);
    EXPECT_EQ(BoundsInUnit(1).low, -148);
    EXPECT_EQ(BoundsInUnit(1).high, 680);
}

TEST(DialogRules, TheHumidityLimitIsTheLastWholePercentAccepted)
{
    int calls = 0;
    EXPECT_EQ(HighestHumidity([&](int) { ++calls; return true; }), 100);
    // A hundred calls show that the search climbs from the low end; coming down from 100, it would
    // have stopped after one.
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(HighestHumidity([](int rh) { return rh <= 21; }), 21);
    // When no percent is accepted the result is 0, which HumidityLimitText words as "rh = 0"
    // instead of an empty range.
    EXPECT_EQ(HighestHumidity([](int) { return false; }), 0);
    EXPECT_EQ(HumidityLimitText(21), "0 < rh < 21");
    EXPECT_EQ(HumidityLimitText(100), "0 < rh < 100");
    EXPECT_EQ(HumidityLimitText(0), "rh = 0");
}

TEST(DialogRules, TypedNumbers)
{
    // Blanks around a number are allowed but a tab is not, and a comma is refused both as decimal
    // and as thousands separator.
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"12.5", 12.5}, {" 7 ", 7.0}, {"+7", 7.0}, {"-3", -3.0}, {"1e2", 100.0}, {"1E-1", 0.1},
        {"", std::nullopt}, {"-", std::nullopt}, {"1e", std::nullopt}, {"1.2.3", std::nullopt},
        {"1,000", std::nullopt}, {"abc", std::nullopt}, {"\t1", std::nullopt}, {".", std::nullopt},
    };
    // The values are compared without tolerance, so 1E-1 must read as the very double that 0.1
    // gives.
    for (const auto &c : cases)
        EXPECT_EQ(ReadTypedNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(DialogRules, TheFontSizeListWithoutAChoiceKeepsTheSizeInEffect)
{
    EXPECT_EQ(ChosenFontSize(std::string("12"), 9), 12);
    // A missing, unreadable or empty choice falls back to the second argument, so the result stays
    // a usable size.
    EXPECT_EQ(ChosenFontSize(std::nullopt, 14), 14);
    EXPECT_EQ(ChosenFontSize(std::string("x"), 14), 14);
    EXPECT_EQ(ChosenFontSize(std::string(""), 14), 14);
}

TEST(DialogRules, TheFileFilterMatchesBothCases)
{
    // The input alternates description and patterns, split by bars. The patterns shown in the
    // result come from the second part, so *.CFG leads although the description says *.cfg. Pairs
    // are joined by two semicolons, as Qt expects.
    EXPECT_EQ(FileDialogFilter("Config-file (*.cfg)|*.CFG|All files (*.*)|*.*"),
              "Config-file (*.CFG *.cfg);;All files (*.*)");
    // Each pattern appears as written, then in lower and upper case, with repeats left out: *.Log
    // gives three forms, *.txt two and *.* one.
    EXPECT_EQ(FileDialogFilter("Text|*.txt;*.Log"), "Text (*.txt *.TXT *.Log *.log *.LOG)");
    EXPECT_EQ(FileDialogFilter(""), "");
}
