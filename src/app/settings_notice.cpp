#include "app/settings_notice.h"

#include "app/message_format.h"
#include "app/string_table.h"
#include "platform/ini_file.h"
#include "platform/widgets/message_box.h"

#include <memory>
#include <string>

void InstallSettingsSizeNotice()
{
    auto told = std::make_shared<bool>(false);
    venmora::SetIniTooLargeHandler([told](const std::string &path) {
        if (*told)
            return;
        *told = true;
        venmora::widgets::MessageBox(venmora::FormatStr(1340, {path}), venmora::LoadStr(1094));
    });
}
