// Program entry: the application, its one main window and the event loop.
#include "app/Main.h"

#include "app/settings_path.h"
#include "platform/widgets/event_guard.h"

#include <QApplication>
#include <QProcess>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The name only: a display name would be appended by some platforms to
    // every window's caption ("Venmora - Error — Venmora").
    QApplication::setApplicationName(QStringLiteral("Venmora"));
    venmora::widgets::SetApplicationTitle("Venmora");

    std::unique_ptr<TForm1> form;
    try {
        form = TForm1::Create();
    } catch (...) {
        // The half-built window is gone; the program ends without a window.
        venmora::widgets::ShowException(std::current_exception());
        return 0;
    }
    form->show();
    QApplication::exec();

    // Destroying the window writes the settings for the last time; only then
    // may a new instance start and read them.
    form.reset();
    if (TForm1::RestartRequested())
        QProcess::startDetached(QString::fromStdString(venmora::ProgramFilePath()), QStringList());
    return 0;
}
