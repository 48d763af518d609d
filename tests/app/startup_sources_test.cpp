// The order of the style-list sources and the choice of the default file.
#include <gtest/gtest.h>

#include <map>

#include "app/startup_sources.h"

using namespace venmora::startup;

namespace {

TEST(StartupSources, NamesAndDefaultFileByLanguage)
{
    // The last argument picks the language of the default file: 1 gives the "_jp" name, while 0
    // and values outside the two, here 7 and -1, give "_en". The section and the program file
    // carry the plain file name.
    const auto duct = SourcesFor(StyleKind::Duct, "Venmora_Duct.cfg", "/opt/venmora", 0);
    EXPECT_EQ(duct.section, "Venmora_Duct.cfg");
    EXPECT_EQ(duct.programFile, "/opt/venmora/Venmora_Duct.cfg");
    EXPECT_EQ(duct.defaultFile, "/opt/venmora/Venmora_Duct_default_en.cfg");
    EXPECT_EQ(SourcesFor(StyleKind::Duct, "Venmora_Duct.cfg", "/opt/venmora", 1).defaultFile,
              "/opt/venmora/Venmora_Duct_default_jp.cfg");
    EXPECT_EQ(SourcesFor(StyleKind::Duct, "Venmora_Duct.cfg", "/opt/venmora", 7).defaultFile,
              "/opt/venmora/Venmora_Duct_default_en.cfg");

    // A directory that is just "/" already ends in the separator, so the joined path must not
    // begin with two.
    const auto defu = SourcesFor(StyleKind::Diffuser, "Venmora_Defu.cfg", "/", 1);
    EXPECT_EQ(defu.programFile, "/Venmora_Defu.cfg");
    EXPECT_EQ(defu.defaultFile, "/Venmora_Defu_default_jp.cfg");
    EXPECT_EQ(SourcesFor(StyleKind::Diffuser, "Venmora_Defu.cfg", "/x", -1).defaultFile,
              "/x/Venmora_Defu_default_en.cfg");
}

// A fake world of sources: what each name yields.
struct FakeSources {
    std::map<std::string, std::vector<std::string>> yields;
    std::vector<std::string> asked;
    // Notes each name before looking it up, so sources that yield nothing are recorded too. The
    // unnamed flag has no effect here.
    bool operator()(const std::string &name, std::vector<std::string> &fields, bool)
    {
        asked.push_back(name);
        auto it = yields.find(name);
        if (it != yields.end())
            fields.insert(fields.end(), it->second.begin(), it->second.end());
        // Counts fields, not their text: one empty string is still a field, so {""} returns true
        // and ends the chain.
        return !fields.empty();
    }
};

TEST(StartupSources, FirstSourceThatYieldsAFieldWins)
{
    const StyleListSources s{"sec", "/p/file", "/p/default"};
    struct Case {
        const char *what;
        std::map<std::string, std::vector<std::string>> yields;
        // The names expected to be asked, in order. A source after the winning one must be missing
        // from this list, which shows that it was not even tried.
        std::vector<std::string> asked;
        std::vector<std::string> fields;
    } const cases[] = {
        {"section wins over both files",
         {{"sec", {"1", "a"}}, {"/p/file", {"2"}}, {"/p/default", {"3"}}},
         {"sec"},
         {"1", "a"}},
        {"a section of one empty field still ends the chain",
         {{"sec", {""}}, {"/p/file", {"2"}}},
         {"sec"},
         {""}},
        {"file beside the program when the section yields nothing",
         {{"/p/file", {"2"}}, {"/p/default", {"3"}}},
         {"sec", "/p/file"},
         {"2"}},
        {"default file last",
         {{"/p/default", {"3"}}},
         {"sec", "/p/file", "/p/default"},
         {"3"}},
        {"nothing anywhere", {}, {"sec", "/p/file", "/p/default"}, {}},
    };
    for (const auto &c : cases) {
        FakeSources fake{c.yields, {}};
        std::vector<std::string> fields;
        // std::ref keeps the calls on this very object; a copied fake would note the names in its
        // own list and leave the one checked below empty.
        FillFromFirstSource(s, fields, std::ref(fake));
        EXPECT_EQ(fake.asked, c.asked) << c.what;
        EXPECT_EQ(fields, c.fields) << c.what;
    }
}

} // namespace
