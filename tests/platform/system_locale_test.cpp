/*
 * Checks how locale names map to numeric ids: letter case and codeset suffix make no difference,
 * while "C", the empty name and de_DE@euro all give 1033.
 */
#include "platform/system_locale.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(SystemLocaleTest, LocaleNamesGiveTheirLocaleNumber)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"ja_JP.UTF-8", 1041}, {"ja_JP", 1041},       {"ja", 1041},     {"JA_jp.eucJP", 1041},
        {"en_US.UTF-8", 1033}, {"en_GB.UTF-8", 2057}, {"de_DE@euro", 1033},
        {"C", 1033},           {"POSIX", 1033},       {"", 1033},
    };
    for (const auto &[name, lcid] : cases)
        EXPECT_EQ(venmora::platform::LcidForLocaleName(name), lcid) << name;
}
