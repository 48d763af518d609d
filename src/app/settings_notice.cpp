#include "app/settings_notice.h"

#include "app/message_format.h"
#include "app/string_table.h"
#include "platform/ini_file.h"
#include "platform/widgets/message_box.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {
bool g_withoutBox = false;
}

SettingsNoticeWithoutBox::SettingsNoticeWithoutBox() : previous_(g_withoutBox) { g_withoutBox = true; }

SettingsNoticeWithoutBox::~SettingsNoticeWithoutBox() { g_withoutBox = previous_; }

void InstallSettingsSizeNotice()
{
    auto told = std::make_shared<bool>(false);
    venmora::SetIniTooLargeHandler([told](const std::string &path) {
        if (*told)
            return;
        *told = true;
        const std::string text = venmora::FormatStr(1340, {path});
        if (g_withoutBox) {
            std::fprintf(stderr, "%s: %s\n", venmora::LoadStr(1094).c_str(), text.c_str());
            std::fflush(stderr);
            return;
        }
        venmora::widgets::MessageBox(text, venmora::LoadStr(1094));
    });
}
