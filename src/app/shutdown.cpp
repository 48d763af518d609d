// The end of the program: the settings written when the main window goes,
// the flow histories freed when it closes, and the restart that a change of
// language or font needs.
#include "app/Main.h"

#include "app/settings_path.h"
#include "platform/ini_file.h"
#include "platform/widgets/align.h"

#include <QCoreApplication>

namespace {
bool g_restartRequested = false;
}

void TForm1::FormDestroy(QObject *)
{
    try {
        venmora::IniFile settings(venmora::GetSettingsPath());
        const QRect bounds = venmora::widgets::OuterBounds(this);
        settings.WriteInteger("Window", "Top", bounds.y());
        settings.WriteInteger("Window", "Left", bounds.x());
        settings.WriteInteger("Window", "Width", bounds.width());
        settings.WriteInteger("Window", "Height", bounds.height());
        settings.WriteInteger("Window", "D_prop", d_pro->height());
        settings.WriteInteger("Window", "H_prop", h_pro->height());
        settings.WriteInteger("Settings", "S_cnt", DuctStyleIndex);
        settings.WriteInteger("Settings", "K_cnt", DiffuserStyleIndex);
        settings.WriteBool("Settings", "S_TOP", topview->isChecked());
        settings.WriteString("Settings", "CfgPath", CfgPath);
        settings.WriteString("Settings", "SKM_SkinName", SKM->Active ? SKM->SkinName : std::string());
        settings.WriteInteger("Common", "Lang", Lang);
    } catch (...) {
        // Settings that cannot be written are lost without a word; the keys
        // written so far stay, and the program ends normally.
    }
    venmora::platform::RestoreFpEnvironment(SavedFpuCW);
}

void TForm1::FormClose(QObject *, CloseAction &)
{
    DuctFlowHistory.reset();
    DiffuserFlowHistory.reset();
}

void TForm1::RestartApplication()
{
    FormDestroy(this);
    // The new instance starts from the program entry once the main window is
    // gone, after its last write of the settings file: a start here would
    // race the writes that the caller still has to make.
    g_restartRequested = true;
    // Ends the event loop once the running handlers (and a modal dialog's
    // own ending) are through, as a request to terminate does.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool TForm1::RestartRequested() { return g_restartRequested; }
void TForm1::ClearRestartRequest() { g_restartRequested = false; }
