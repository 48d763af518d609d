#include "app/settings_start_read.h"

#include "app/message_format.h"
#include "app/settings_notice.h"
#include "app/settings_path.h"
#include "app/string_table.h"
#include "platform/ini_file.h"
#include "platform/system_locale.h"
#include "platform/widgets/event_guard.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kMsgWaitingForSettings = 1343;

// A read that waits longer than this says why the program does not show.
constexpr auto kMoment = std::chrono::milliseconds(500);

// The notice of a read that waits: shown once the wait has lasted a
// moment, kept up to date while it lasts, gone with the wait.
class WaitNotice {
public:
    explicit WaitNotice(std::string path) : path_(std::move(path)) {}
    ~WaitNotice()
    {
        box_.reset();
        // The run's own language is loaded once the file has been read.
        if (languageLoaded_)
            venmora::ResetToBuiltInTexts();
    }
    WaitNotice(const WaitNotice &) = delete;
    WaitNotice &operator=(const WaitNotice &) = delete;

    void StillWaiting()
    {
        if (!box_) {
            if (std::chrono::steady_clock::now() - began_ < kMoment)
                return;
            Show();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    void Show()
    {
        // The language a first start takes, the system's.
        if (venmora::platform::SystemDefaultLcid() == 1041)
            languageLoaded_ = venmora::LoadLanguageModuleForLocale(venmora::ProgramFileInFolder(), 1041);
        // No button: the notice goes when the wait ends, and nothing the
        // user could choose would shorten it.
        box_ = std::make_unique<QMessageBox>(
            QMessageBox::Information, QString::fromStdString(venmora::widgets::ApplicationTitle()),
            QString::fromStdString(venmora::FormatStr(kMsgWaitingForSettings, {path_})));
        box_->setStandardButtons(QMessageBox::NoButton);
        box_->setWindowModality(Qt::NonModal);
        box_->show();
    }

    const std::string path_;
    const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::unique_ptr<QMessageBox> box_;
    bool languageLoaded_ = false;
};

} // namespace

void ReadSettingsAtStart()
{
    const std::string path = venmora::GetSettingsPath();
    std::string why;
    venmora::IniRunRead read;
    {
        WaitNotice notice(path);
        read = venmora::IniFile::ReadForRun(path, [&notice] { notice.StillWaiting(); }, &why);
    }
    TellSettingsRead(read, path, why);
}
