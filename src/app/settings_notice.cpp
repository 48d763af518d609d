#include "app/settings_notice.h"

#include "app/message_format.h"
#include "app/settings_wait.h"
#include "app/stop_signals.h"
#include "app/string_table.h"
#include "platform/atomic_write.h"
#include "platform/settings_store.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/system_locale.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <span>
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
constexpr int kMsgReadOnly = 1351;
constexpr int kMsgFolderTakesNoFile = 1352;
constexpr int kMsgDiskFull = 1353;
constexpr int kMsgNotWritten = 1354;
constexpr int kMsgNotWrittenUnread = 1355;
constexpr int kMsgNotRead = 1356;
constexpr int kMsgSettingsTooLargeAtStart = 1358;
constexpr int kMsgChangesUnlocked = 1359;
constexpr int kMsgNotCreatedWhileHeld = 1362;
constexpr int kMsgNotCreatedDiskFull = 1363;
constexpr int kMsgNotCreated = 1364;
constexpr int kMsgNotSavedWhenStopped = 1365;
constexpr int kMsgNotCreatedWhenStopped = 1366;
constexpr int kErrorCaption = 1094;
constexpr int kWarningCaption = 1243;

bool g_withoutBox = false;
int g_held = 0;
// A notice waiting while the notices are held: it is worded when told.
std::vector<std::function<void()>> g_waiting;

void Show(int id, std::span<const venmora::FormatArg> args, int caption)
{
    const std::string text = venmora::FormatStr(id, args);
    // Once a stop signal has come, nobody answers a box, and the loop a
    // box would run ends at once, before anybody could read it.
    if (g_withoutBox || venmora::StopSignalCame()) {
        std::fprintf(stderr, "%s: %s\n", venmora::LoadStr(caption).c_str(), text.c_str());
        std::fflush(stderr);
        return;
    }
    venmora::widgets::MessageBox(text, venmora::LoadStr(caption));
}

void Show(int id, std::initializer_list<venmora::FormatArg> args, int caption)
{
    Show(id, std::span<const venmora::FormatArg>(args.begin(), args.size()), caption);
}

void Tell(std::function<void()> notice)
{
    if (g_held > 0)
        g_waiting.push_back(std::move(notice));
    else
        notice();
}

// The message of a fault, with its arguments and caption.
struct Worded {
    int id;
    std::vector<venmora::FormatArg> args;
    int caption = kErrorCaption;
};

// A size in MiB with two decimals, rounded up: a file just past a limit
// never reads as the limit itself.
std::string MiB(unsigned long long bytes)
{
    constexpr unsigned long long kMiB = 1ull << 20;
    const unsigned long long hundredths = bytes / kMiB * 100 + ((bytes % kMiB) * 100 + kMiB - 1) / kMiB;
    const unsigned long long cents = hundredths % 100;
    return std::to_string(hundredths / 100) + venmora::widgets::SystemDecimalSeparator() + (cents < 10 ? "0" : "") +
           std::to_string(cents);
}

Worded WordingOf(const venmora::SettingsFault &fault)
{
    using Kind = venmora::SettingsFault::Kind;
    const std::string &file = fault.file;
    if (fault.atStart) {
        if (fault.kind == Kind::Held)
            return {kMsgSettingsHeldAtStart, {file}, kWarningCaption};
        if (fault.kind == Kind::TooLarge)
            return {kMsgSettingsTooLargeAtStart, {file, MiB(fault.size)}, kWarningCaption};
        return {kMsgSettingsUnreadableAtStart, {file, fault.why}, kWarningCaption};
    }
    // Of a change that leaves no file, nothing is said of what the file
    // keeps.
    const bool kept = fault.existed;
    switch (fault.kind) {
    case Kind::Held:
        if (fault.write && fault.givenUp)
            return {kept ? kMsgNotSavedWhenStopped : kMsgNotCreatedWhenStopped, {file}};
        if (fault.write)
            return {kept ? kMsgNotWrittenWhileHeld : kMsgNotCreatedWhileHeld, {file}};
        return {kMsgNotRead, {file, fault.why.empty() ? std::string("held by another program") : fault.why},
                kWarningCaption};
    case Kind::NotRead:
        if (fault.write)
            return {kMsgNotWrittenUnread, {file, fault.why}};
        return {kMsgNotRead, {file, fault.why}, kWarningCaption};
    case Kind::UnreadAtStart:
        return {kMsgSettingsNotSaved, {file}};
    case Kind::TooLarge:
        return {kMsgSettingsTooLarge, {file}};
    case Kind::ReadOnly:
        return {kMsgReadOnly, {file}};
    case Kind::NoNewFile:
        return {kMsgFolderTakesNoFile, {file}};
    case Kind::NoRoom:
        return {kept ? kMsgDiskFull : kMsgNotCreatedDiskFull, {file}};
    case Kind::NoCopy: {
        // What the user can do about it: free some space, or let the folder
        // take files.
        const bool full = fault.cause == ENOSPC || fault.cause == EDQUOT;
        return {full ? kMsgNotWrittenWithoutRoom : kMsgNotWrittenWithoutCopy, {file, fault.where}};
    }
    case Kind::Unlocked:
        return {kMsgChangesUnlocked, {file, fault.why}, kWarningCaption};
    case Kind::Failed:
        break;
    }
    return {kept ? kMsgNotWritten : kMsgNotCreated, {file, fault.why}};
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

void DropHeldSettingsNotices() { g_waiting.clear(); }

void InstallSettingsNotices()
{
    venmora::SetSettingsFaultHandler([](const venmora::SettingsFault &fault) {
        // Worded when told, in the language loaded by then.
        Tell([fault] {
            const Worded w = WordingOf(fault);
            Show(w.id, w.args, w.caption);
        });
    });
    venmora::SetInPlaceNoticeHandler([](const venmora::InPlaceNotice &notice) {
        Tell([notice] { Show(kMsgOldContentKeptAside, {notice.file, notice.where}, kWarningCaption); });
    });
    InstallSettingsWaitNotice();
}
