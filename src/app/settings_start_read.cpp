#include "app/settings_start_read.h"

#include "app/settings_notice.h"
#include "app/settings_path.h"
#include "app/settings_wait.h"
#include "platform/settings_store.h"

void ReadSettingsAtStart()
{
    const StartWait start;
    venmora::ReadSettingsForRun(venmora::GetSettingsPath());
    if (start.GivenUp()) {
        // Nobody is there to read why the file could not be read.
        DropHeldSettingsNotices();
        throw StartGivenUp();
    }
}
