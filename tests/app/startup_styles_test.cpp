// Loading a kind of styles at start-up, without a window: the messages in
// their order and the notice for a list cut short by an empty field.
#include <gtest/gtest.h>

#include <map>

#include "app/startup_styles.h"
#include "styles/comma_text.h"

using namespace venmora;
using namespace venmora::startup;

namespace {

const char kDuct1[] = "  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
const char kDuct2[] = "  2,\"Low velocity\",  2,   6.00,   0.80,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 1, 0, 0, 0, 0";
const char kDefu9[] = "  1,\"Grille A\",  75.00,   2.50,  10.00, 0, 0, 0, 0";
const char kDefu8[] = "  2,\"Old form\",  60.00,   3.00, 0, 0, 0, 0";

FieldList Fields(std::initializer_list<const char *> lines)
{
    FieldList out;
    for (const char *line : lines) {
        SplitCommaText(line, out);
    }
    return out;
}

UnitTable Units()
{
    UnitTable t;
    InitUnits(t, 9.80665);
    return t;
}

ListLoader SectionYields(FieldList fields)
{
    return [fields](const std::string &, std::vector<std::string> &out, bool fromSettings) {
        if (fromSettings)
            out.insert(out.end(), fields.begin(), fields.end());
        return !out.empty();
    };
}

const StyleListSources kSources{"Venmora_Duct.cfg", "/p/Venmora_Duct.cfg", "/p/default.cfg"};

TEST(StartupStyles, EmptyFieldWithStylesAfterItIsTold)
{
    // A first line ending in a comma leaves an empty field before line two.
    FieldList f = Fields({kDuct1});
    f.push_back("");
    const FieldList two = Fields({kDuct2});
    f.insert(f.end(), two.begin(), two.end());
    EXPECT_TRUE(FieldsLeftUnread(StyleKind::Duct, f));

    const auto load = LoadDuctKind(kSources, SectionYields(f), Units());
    ASSERT_EQ(load.styles.size(), 1u);
    ASSERT_EQ(load.messages.size(), 1u);
    EXPECT_EQ(load.messages[0].id, kMsgStyleListCutShort);
    EXPECT_EQ(load.messages[0].arg, "Venmora_Duct.cfg");
}

TEST(StartupStyles, TrailingEmptyFieldsAreNotACut)
{
    FieldList f = Fields({kDuct1, kDuct2});
    f.push_back("");
    f.push_back("");
    EXPECT_FALSE(FieldsLeftUnread(StyleKind::Duct, f));
    EXPECT_FALSE(FieldsLeftUnread(StyleKind::Duct, Fields({kDuct1})));
    EXPECT_FALSE(FieldsLeftUnread(StyleKind::Duct, FieldList{""}));
    EXPECT_TRUE(FieldsLeftUnread(StyleKind::Duct, FieldList{"", "1"}));
}

TEST(StartupStyles, OutletWalkFollowsEachRecordsForm)
{
    FieldList f = Fields({kDefu9, kDefu8, kDefu9});
    EXPECT_FALSE(FieldsLeftUnread(StyleKind::Diffuser, f));
    // An empty field right after the 8-field record, then one more record.
    FieldList cut = Fields({kDefu9, kDefu8});
    cut.push_back("");
    const FieldList more = Fields({kDefu9});
    cut.insert(cut.end(), more.begin(), more.end());
    EXPECT_TRUE(FieldsLeftUnread(StyleKind::Diffuser, cut));
    // A fifth field of one character is the old form however many bytes it
    // takes: the empty field after that record is seen.
    FieldList accented = Fields({"1,\"A\",75.00,2.50,\xC3\xA9,0,0,0"});
    accented.push_back("");
    const FieldList after = Fields({kDefu9});
    accented.insert(accented.end(), after.begin(), after.end());
    EXPECT_TRUE(FieldsLeftUnread(StyleKind::Diffuser, accented));
}

TEST(StartupStyles, NoSourceGivesTheNotRegisteredMessage)
{
    const auto duct = LoadDuctKind(kSources, SectionYields({}), Units());
    EXPECT_FALSE(duct.gotFields);
    ASSERT_EQ(duct.messages.size(), 1u);
    EXPECT_EQ(duct.messages[0].id, kMsgDuctNotRegistered);

    const auto defu = LoadDiffuserKind(kSources, SectionYields({}), Units());
    ASSERT_EQ(defu.messages.size(), 1u);
    EXPECT_EQ(defu.messages[0].id, kMsgDiffuserNotRegistered);
}

TEST(StartupStyles, AListOfEmptyFieldsGivesNoStyleAndOneNotice)
{
    // A section of commas alone: found, but no style in it, and the user is
    // told once, as when no list is found.
    const auto duct = LoadDuctKind(kSources, SectionYields({"", "", ""}), Units());
    EXPECT_TRUE(duct.gotFields);
    EXPECT_TRUE(duct.styles.empty());
    ASSERT_EQ(duct.messages.size(), 1u);
    EXPECT_EQ(duct.messages[0].id, kMsgDuctNotRegistered);

    const auto defu = LoadDiffuserKind(kSources, SectionYields({"", "", ""}), Units());
    EXPECT_TRUE(defu.gotFields);
    EXPECT_TRUE(defu.styles.empty());
    ASSERT_EQ(defu.messages.size(), 1u);
    EXPECT_EQ(defu.messages[0].id, kMsgDiffuserNotRegistered);
}

TEST(StartupStyles, UnreadableRecordIsToldOnceNamingTheListItStops)
{
    FieldList f = Fields({kDuct1, kDuct2});
    f[16 + 2] = "1.5";  // material of the second record
    f.push_back("");    // and an empty field after it: no second notice
    f.push_back("1");
    const auto load = LoadDuctKind(kSources, SectionYields(f), Units());
    EXPECT_TRUE(load.gotFields);
    ASSERT_EQ(load.styles.size(), 1u);
    ASSERT_EQ(load.messages.size(), 1u);
    EXPECT_EQ(load.messages[0].id, kMsgStyleListUnreadable);
    EXPECT_EQ(load.messages[0].arg, "Venmora_Duct.cfg");
    EXPECT_EQ(load.messages[0].text, "'1.5' is not a valid integer value");

    // A list from a file is named by the file's path.
    const ListLoader fromDefaultFile = [f](const std::string &name, std::vector<std::string> &out, bool) {
        if (name == kSources.defaultFile)
            out.insert(out.end(), f.begin(), f.end());
        return !out.empty();
    };
    const auto fromFile = LoadDuctKind(kSources, fromDefaultFile, Units());
    ASSERT_EQ(fromFile.messages.size(), 1u);
    EXPECT_EQ(fromFile.messages[0].arg, kSources.defaultFile);
}

} // namespace
