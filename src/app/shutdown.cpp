// The end of the program: the settings written when the main window goes,
// the flow histories freed when it closes, and the restart that a change of
// language or font needs.
#include "app/Main.h"
#include "app/panel_heights.h"

#include "app/settings_notice.h"
#include "app/settings_path.h"
#include "app/shutdown.h"
#include "platform/settings_store.h"
#include "platform/widgets/align.h"

#include <QCoreApplication>

#include <string>

namespace {
bool g_restartRequested = false;
}

void TForm1::FormDestroy(QObject *)
{
    WriteShutdownSettings(*this);
    venmora::platform::RestoreFpEnvironment(SavedFpuCW);
}

bool WriteShutdownSettings(TForm1 &form, bool final)
{
    const std::string path = venmora::GetSettingsPath();
    if (final && venmora::SettingsUnreadInRun(path))
        return false;
    // All keys go to the file in one change: a crash or a restart leaves
    // either the old file or the new one, and the end of the program pays
    // for one flush to disk instead of one per key. Refused, like a failed
    // write, when the file would grow past what its readers take. The
    // values are taken inside the change, where the store tells whatever
    // fails.
    return venmora::ChangeSettings(path, [&form](venmora::IniDocument &settings) {
        const auto integer = [&settings](const char *section, const char *key, int value) {
            settings.WriteString(section, key, std::to_string(value));
        };
        const QRect bounds = venmora::widgets::OuterBounds(&form);
        integer("Window", "Top", bounds.y());
        integer("Window", "Left", bounds.x());
        integer("Window", "Width", bounds.width());
        integer("Window", "Height", bounds.height());
        integer("Window", "D_prop", venmora::startup::PanelHeightToStore(*form.d_pro));
        integer("Window", "H_prop", venmora::startup::PanelHeightToStore(*form.h_pro));
        integer("Settings", "S_cnt", form.DuctStyleIndex);
        integer("Settings", "K_cnt", form.DiffuserStyleIndex);
        settings.WriteString("Settings", "S_TOP", form.topview->isChecked() ? "1" : "0");
        settings.WriteString("Settings", "CfgPath", form.CfgPath);
        settings.WriteString("Settings", "SKM_SkinName", form.SKM->Active ? form.SKM->SkinName : std::string());
        integer("Common", "Lang", form.Lang);
        return true;
    });
}

void TForm1::FormClose(QObject *, CloseAction &)
{
    DuctFlowHistory.reset();
    DiffuserFlowHistory.reset();
}

bool TForm1::RestartApplication()
{
    // The new run must start with the language or font chosen: a choice
    // that could not be stored (the store says why; a run that could not
    // read the file says so too) restarts nothing.
    if (!WriteShutdownSettings(*this, false))
        return false;
    venmora::platform::RestoreFpEnvironment(SavedFpuCW);
    // The new instance starts from the program entry once the main window is
    // gone, after its last write of the settings file: a start here would
    // race the writes that the caller still has to make.
    g_restartRequested = true;
    // Ends the event loop once the running handlers (and a modal dialog's
    // own ending) are through, as a request to terminate does.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return true;
}

bool TForm1::RestartRequested() { return g_restartRequested; }
void TForm1::ClearRestartRequest() { g_restartRequested = false; }
