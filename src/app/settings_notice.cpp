#include "app/settings_notice.h"

#include "app/message_format.h"
#include "app/settings_path.h"
#include "app/string_table.h"
#include "platform/atomic_write.h"
#include "platform/ini_file.h"
#include "platform/widgets/message_box.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr int kMsgSettingsTooLarge = 1340;
constexpr int kMsgNotWrittenWithoutCopy = 1341;
constexpr int kMsgOldContentKeptAside = 1342;
constexpr int kMsgSettingsHeldAtStart = 1344;
constexpr int kMsgSettingsUnreadableAtStart = 1345;
constexpr int kMsgSettingsNotSaved = 1346;
constexpr int kMsgNotWrittenWhileHeld = 1347;
constexpr int kMsgNotWrittenWithoutRoom = 1348;
constexpr int kErrorCaption = 1094;
constexpr int kWarningCaption = 1243;

bool g_withoutBox = false;
int g_held = 0;
// A notice waiting while the notices are held: it is worded when told.
std::vector<std::function<void()>> g_waiting;

void Show(int id, std::initializer_list<venmora::FormatArg> args, int caption)
{
    const std::string text = venmora::FormatStr(id, args);
    if (g_withoutBox) {
        std::fprintf(stderr, "%s: %s\n", venmora::LoadStr(caption).c_str(), text.c_str());
        std::fflush(stderr);
        return;
    }
    venmora::widgets::MessageBox(text, venmora::LoadStr(caption));
}

void Tell(std::function<void()> notice)
{
    if (g_held > 0)
        g_waiting.push_back(std::move(notice));
    else
        notice();
}

// Whether `path` has been told of under `kind` in this run; it counts as
// told from now on.
bool ToldBefore(std::set<std::pair<int, std::string>> &told, int kind, const std::string &path)
{
    return !told.emplace(kind, path).second;
}

} // namespace

SettingsNoticeWithoutBox::SettingsNoticeWithoutBox() : previous_(g_withoutBox) { g_withoutBox = true; }

SettingsNoticeWithoutBox::~SettingsNoticeWithoutBox() { g_withoutBox = previous_; }

SettingsNoticesHeld::SettingsNoticesHeld() { ++g_held; }

SettingsNoticesHeld::~SettingsNoticesHeld()
{
    if (--g_held > 0)
        return;
    std::vector<std::function<void()>> waiting = std::move(g_waiting);
    g_waiting.clear();
    try {
        for (const auto &notice : waiting)
            notice();
    } catch (...) {
        // A notice that cannot be shown is not worth an ended program.
    }
}

void InstallSettingsNotices()
{
    auto told = std::make_shared<std::set<std::pair<int, std::string>>>();
    venmora::SetIniTooLargeHandler([told](const std::string &path) {
        // Once in the run, whichever file: the message tells what every
        // later write of it meets too.
        if (ToldBefore(*told, kMsgSettingsTooLarge, std::string()))
            return;
        Tell([path] { Show(kMsgSettingsTooLarge, {path}, kErrorCaption); });
    });
    venmora::SetInPlaceNoticeHandler([told](const venmora::InPlaceNotice &notice) {
        switch (notice.kind) {
        case venmora::InPlaceNotice::Kind::KeptAside:
            Tell([notice] { Show(kMsgOldContentKeptAside, {notice.file, notice.where}, kWarningCaption); });
            return;
        case venmora::InPlaceNotice::Kind::Held:
            // Each time: the file may be free for the next write, and a
            // write that waited half a minute for nothing must say so.
            Tell([notice] { Show(kMsgNotWrittenWhileHeld, {notice.file}, kErrorCaption); });
            return;
        case venmora::InPlaceNotice::Kind::NotWritten:
            break;
        }
        if (ToldBefore(*told, kMsgNotWrittenWithoutCopy, notice.file))
            return;
        // What the user can do about it: free some space, or let the folder
        // take files.
        const bool full = notice.cause == ENOSPC || notice.cause == EDQUOT;
        Tell([notice, full] {
            Show(full ? kMsgNotWrittenWithoutRoom : kMsgNotWrittenWithoutCopy, {notice.file, notice.where},
                 kErrorCaption);
        });
    });
}

void TellSettingsRead(venmora::IniRunRead how, const std::string &path, const std::string &why)
{
    if (how == venmora::IniRunRead::Held)
        Tell([path] { Show(kMsgSettingsHeldAtStart, {path}, kWarningCaption); });
    else if (how == venmora::IniRunRead::Unreadable)
        Tell([path, why] { Show(kMsgSettingsUnreadableAtStart, {path, why}, kWarningCaption); });
}

bool TellSettingsNotSaved()
{
    const std::string path = venmora::GetSettingsPath();
    if (!venmora::IniFile::UnreadInRun(path))
        return false;
    Tell([path] { Show(kMsgSettingsNotSaved, {path}, kErrorCaption); });
    return true;
}
