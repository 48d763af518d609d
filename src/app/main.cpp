// Program entry: the application, its one main window and the event loop.
#include "app/Main.h"

#include "app/settings_notice.h"
#include "app/settings_path.h"
#include "app/settings_start_read.h"
#include "app/shutdown.h"
#include "app/startup_steps.h"
#include "app/stop_signals.h"
#include "platform/settings_store.h"
#include "platform/widgets/event_guard.h"

#include <QApplication>
#include <QProcess>

#include <csignal>
#include <optional>

int main(int argc, char **argv)
{
    // A write beyond the file-size limit (ulimit -f) is a failed write like
    // any other: the writer removes its temporary file and goes on, instead
    // of the signal ending the program half way.
    std::signal(SIGXFSZ, SIG_IGN);
    // An output nobody reads any more (a launcher that has gone, or the
    // first instance's reader after a restart) must not end the program at
    // its first warning, before its settings are written.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    // The name only: a display name would be appended by some platforms to
    // every window's caption ("Venmora - Error — Venmora").
    QApplication::setApplicationName(QStringLiteral("Venmora"));
    venmora::widgets::SetApplicationTitle("Venmora");

    std::unique_ptr<TForm1> form;
    // A logout, a closed terminal or Ctrl+C ends the program as closing the
    // window does; also a modal dialog's or message box's own loop ends.
    bool stopped = false;
    venmora::InstallStopSignals([&stopped] {
        stopped = true;
        QCoreApplication::exit(0);
    });
    // The save of an ending session and the end of the program that follows
    // are one action: a write that failed is told once.
    std::shared_ptr<venmora::SettingsAction::State> sessionEnd;
    venmora::OnSessionSave(app, [&form, &sessionEnd] {
        // The session may end without a word from the user: the save asks
        // nothing of them, nor does the end of the program that follows.
        const SettingsNoticeWithoutBox noBox;
        const venmora::SettingsAction action(sessionEnd);
        sessionEnd = action.Shared();
        if (form)
            WriteShutdownSettings(*form);
    });
    venmora::startup::SetRestartedForAppearance(
        QCoreApplication::arguments().contains(QString::fromLatin1(kRestartArgument)));
    try {
        form = TForm1::Create();
    } catch (const StartGivenUp &) {
        // Stopped while the start waited for the settings file: nothing was
        // read, and nothing is written.
        return 0;
    } catch (...) {
        // The half-built window is gone; the program ends without a window.
        venmora::widgets::ShowException(std::current_exception());
        return 0;
    }
    form->show();
    // A signal that came while a start-up message was shown has ended that
    // message's loop already; the program's own loop is then not started.
    if (!stopped)
        QApplication::exec();
    // After a stop nobody answers a box: what the last write has to say
    // goes to standard error, and the program ends.
    std::optional<SettingsNoticeWithoutBox> noBox;
    if (stopped || sessionEnd)
        noBox.emplace();
    const venmora::SettingsAction action(sessionEnd);
    // The handlers that ran when the signal came are through: the window
    // closes as the user would close it.
    if (stopped)
        form->close();

    // Destroying the window writes the settings for the last time; only then
    // may a new instance start and read them.
    form.reset();
    if (TForm1::RestartRequested())
        QProcess::startDetached(QString::fromStdString(venmora::ProgramFilePath()),
                                QStringList{QString::fromLatin1(kRestartArgument)});
    return 0;
}
