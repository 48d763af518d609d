#include "app/settings_wait.h"

#include "app/message_format.h"
#include "app/settings_path.h"
#include "app/stop_signals.h"
#include "app/string_table.h"
#include "platform/settings_store.h"
#include "platform/system_locale.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/focus_keeper.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kMsgWaitingAtStart = 1343;
constexpr int kMsgWaiting = 1349;

// A wait that lasts longer than this says why the program does not answer.
constexpr auto kMoment = std::chrono::milliseconds(500);

bool g_atStart = false;
bool g_startGivenUp = false;

// The notice of one wait: shown once the wait has lasted a moment, kept up
// to date while it lasts, gone with the wait.
class WaitNotice {
public:
    WaitNotice(std::string path, bool atStart) : path_(std::move(path)), atStart_(atStart) {}
    ~WaitNotice()
    {
        delete box_.data();
        // The run's own language is loaded once the file has been read.
        if (languageLoaded_)
            venmora::ResetToBuiltInTexts();
    }
    WaitNotice(const WaitNotice &) = delete;
    WaitNotice &operator=(const WaitNotice &) = delete;

    void StillWaiting()
    {
        // The user may go on at another program meanwhile, from the start
        // of the wait.
        venmora::widgets::KeysFollowThePointerWhileWaiting();
        if (!box_) {
            if (std::chrono::steady_clock::now() - began_ < kMoment)
                return;
            Show();
        }
        // The windows are painted, the notice among them; what the user
        // types or clicks meanwhile waits for the program.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    void Show()
    {
        // The language a first start takes, the system's.
        if (atStart_ && venmora::platform::SystemDefaultLcid() == 1041)
            languageLoaded_ = venmora::LoadLanguageModuleForLocale(venmora::ProgramFileInFolder(), 1041);
        // No button: the notice goes when the wait ends, and nothing the
        // user could choose would shorten it. Over the window of the
        // program the user works in, which has the keys already (a window
        // manager would stack a notice that took none below it, hidden);
        // where none of the program's windows has them (the start), it
        // takes none: they are meant for the window the user types into.
        QWidget *over = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                           : QApplication::activeWindow();
        box_ = new QMessageBox(
            QMessageBox::Information, QString::fromStdString(venmora::widgets::ApplicationTitle()),
            QString::fromStdString(venmora::FormatStr(atStart_ ? kMsgWaitingAtStart : kMsgWaiting, {path_})),
            QMessageBox::NoButton, over);
        box_->setStandardButtons(QMessageBox::NoButton);
        // Modal over a window of the program, as the boxes are (window
        // managers keep it above the modal dialog it comes from); nothing
        // of the user's reaches the program while it waits anyway.
        box_->setWindowModality(over ? Qt::ApplicationModal : Qt::NonModal);
        if (!over)
            box_->setAttribute(Qt::WA_ShowWithoutActivating);
        box_->show();
    }

    const std::string path_;
    const bool atStart_;
    const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    // Gone with the window it shows over, when that goes first.
    QPointer<QMessageBox> box_;
    bool languageLoaded_ = false;
};

std::unique_ptr<WaitNotice> g_notice;

} // namespace

StartWait::StartWait()
{
    g_atStart = true;
    g_startGivenUp = false;
}

StartWait::~StartWait() { g_atStart = false; }

bool StartWait::GivenUp() const { return g_startGivenUp; }

void InstallSettingsWaitNotice()
{
    venmora::SetSettingsWaitHandler([](const std::string &path, bool waiting) {
        if (!waiting) {
            g_notice.reset();
            return true;
        }
        // A program that has been stopped waits for nothing: it ends within
        // moments, however long another program holds the file (a session
        // that ends kills what has not ended by then). What gave up is told
        // (on standard error, as after a stop); a start given up has read
        // nothing, and writes nothing.
        if (venmora::StopSignalCame()) {
            if (g_atStart)
                g_startGivenUp = true;
            return false;
        }
        if (!g_notice)
            g_notice = std::make_unique<WaitNotice>(path, g_atStart);
        g_notice->StillWaiting();
        return true;
    });
}
