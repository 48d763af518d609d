// The main road from a fresh start with the default styles: a flow, Enter,
// the candidate list, a pick.
#include "tab_fixture.h"

using namespace tab_test;

TEST_F(TabTest, FreshStartFlowEnterListsTheDuctCandidates)
{
    TForm1 &f = Open();
    ASSERT_EQ(f.DuctStyleCB->ItemText(f.DuctStyleCB->ItemIndex()), "Standard");
    Type(f.Q1, "1000");
    Enter(f.Q1);
    EXPECT_EQ(Items(f.whl), (std::vector<std::string>{"276φ", "275φ", "250x250", "300x250", "350x200", "400x200",
                                                      "450x200", "500x150", "550x150", "600x150"}));
    EXPECT_EQ(f.dvlst->Count(), 10);
    EXPECT_EQ(f.aslst->ItemText(0), "1.00");
    EXPECT_EQ(DuctHistory(), (StringList{"1000"}));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
}
