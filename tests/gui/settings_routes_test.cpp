// Every route by which the program writes its settings file, met with a
// full disk (a file system of its own, filled), a read-only file (as root
// without the powers over file modes) and a file another program holds
// (its own lock on it): each either stores what it was given or tells the
// user why not, in one box for the user's action, having waited at most
// once and shown why while it waited; a new font or language that could
// not be stored restarts nothing. Each route runs in a process of its own
// (settings_route_child.h), the end of the program also as the real
// program stopped by a signal, which says it on standard error.
#include "bound_program.h"
#include "full_disk.h"
#include "waits.h"

#include "app/message_format.h"
#include "app/string_table.h"
#include "platform/child_signals.h"
#include "platform/file_modes_bind.h"
#include "platform/in_place_test_util.h"
#include "platform/test_temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using venmora::test::ReadBytes;
using venmora::test::WriteBytes;

enum class Condition { FullDisk, ReadOnly, Held };

const char *NameOf(Condition c)
{
    switch (c) {
    case Condition::FullDisk:
        return "FullDisk";
    case Condition::ReadOnly:
        return "ReadOnly";
    case Condition::Held:
        return "Held";
    }
    return "";
}

// What the user saw of one route, as the child wrote it.
struct Seen {
    std::map<std::string, std::vector<std::string>> boxes;  // by phase: caption, tab, text
    std::map<std::string, int> notices;                     // by phase
    std::map<std::string, std::string> values;
    bool ended = false;
    std::string output;
};

Seen Parse(const std::string &output)
{
    Seen seen;
    seen.output = output;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string f; std::getline(parts, f, '\t');)
            fields.push_back(f);
        if (fields.size() == 4 && fields[0] == "BOX")
            seen.boxes[fields[1]].push_back(fields[2] + "\t" + fields[3]);
        else if (fields.size() == 3 && fields[0] == "NOTICES")
            seen.notices[fields[1]] = std::stoi(fields[2]);
        else if (fields.size() == 2)
            seen.values[fields[0]] = fields[1];
    }
    return seen;
}

// The settings of a user who has used the program: every key the end of
// the program writes is there, and the styles of both kinds.
std::string UsedSettings(bool withLanguage = true)
{
    std::string s = withLanguage ? "[Common]\nLang=0\n" : "";
    s += "[Window]\nTop=40\nLeft=40\nWidth=400\nHeight=600\nCfgTop=100\nCfgLeft=120\n"
         "[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nCfgPath=/tmp/\nSKM_SkinName=\n"
         "[Venmora_Duct.cfg]\n"
         "0=  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\n"
         "1=  2,\"Quiet\",  2,   5.00,   0.80,   3.00,   0.15,101.32500,  20.00, 0.00, 0, 1, 0, 0, 0, 0\n"
         "[Venmora_Defu.cfg]\n0=  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\n";
    return s;
}

class SettingsRoutesTest : public bound_program::FoldersTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const std::string &f : {folder_, home_, cache_})
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(f)));
    }

    // The settings file holds `content` under `condition` (a held file is
    // held by the child at the route's moment).
    bool Prepare(Condition condition, const std::string &content)
    {
        if (condition == Condition::FullDisk)
            return full_disk::FullDiskPossible(config_);
        WriteBytes(settings_, content);
        return condition != Condition::ReadOnly || ::chmod(settings_.c_str(), 0444) == 0;
    }

    // Runs `route` in a child of this test program.
    Seen Run(const std::string &route, Condition condition, const std::string &content)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VENMORA_SETTINGS_ROUTE"), QString::fromStdString(route));
        env.insert(QStringLiteral("VENMORA_ROUTE_SETTINGS"), QString::fromStdString(settings_));
        env.insert(QStringLiteral("VENMORA_ROUTE_CONDITION"),
                   QString::fromLatin1(condition == Condition::Held ? "held" : ""));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config_));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home_));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(cache_));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const bool full = condition == Condition::FullDisk;
        const std::string config = config_;
        child.setChildProcessModifier([full, config, content, noFile = noFile_] {
            std::vector<std::pair<std::string, std::string>> files;
            if (!noFile)
                files.emplace_back("BRIVANE/Venmora/settings.ini", content);
            if (full && !full_disk::FullDiskAt(config, files))
                ::_exit(126);
            if (!venmora::test::DropFileModeOverridesForGood())
                ::_exit(127);
            venmora::test::DefaultSignalActions();
        });
        child.start(QCoreApplication::applicationFilePath(), {});
        // A deadline for what must end: a held file is waited for half a
        // minute at most, once a route.
        const bool ended = child.waitForFinished(150000);
        Seen seen = Parse(child.readAllStandardOutput().toStdString());
        seen.ended = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        return seen;
    }

    // The full disk holds no settings file yet.
    bool noFile_ = false;

    std::string Told(Condition condition) const
    {
        const int id = condition == Condition::FullDisk ? 1353 : condition == Condition::ReadOnly ? 1351 : 1347;
        return venmora::LoadStr(1094) + "\t" + venmora::FormatStr(id, {settings_});
    }

};

struct RouteCase {
    const char *route;
    Condition condition;
    // The phase of the user's action: "route", or "close" for what is
    // stored as the program ends, "start" for what the start stores.
    const char *phase;
};

std::string CaseName(const ::testing::TestParamInfo<RouteCase> &info)
{
    std::string name = std::string(info.param.route) + "_" + NameOf(info.param.condition);
    for (char &c : name)
        if (c == '-')
            c = '_';
    return name;
}

class EveryRouteTest : public SettingsRoutesTest, public ::testing::WithParamInterface<RouteCase> {};

// The action tells the user, once, why nothing was stored, and nothing of
// it reaches the file; a font or language that could not be stored starts
// no new run, and the styles of a Save are still in use. Where it waited
// for the file, the notice of the wait showed once: one wait an action.
TEST_P(EveryRouteTest, IsStoredOrToldOnceWithoutARestart)
{
    const RouteCase &c = GetParam();
    const bool firstStart = std::string(c.route) == "first-start-language";
    const std::string content = UsedSettings(!firstStart);
    if (!Prepare(c.condition, content))
        GTEST_SKIP() << "no mount namespace of its own here for a full disk";
    const Seen seen = Run(c.route, c.condition, content);
    ASSERT_TRUE(seen.ended) << seen.output;
    const std::vector<std::string> &told = seen.boxes.count(c.phase) ? seen.boxes.at(c.phase) : std::vector<std::string>{};
    EXPECT_EQ(told, std::vector<std::string>{Told(c.condition)}) << seen.output;
    if (c.condition == Condition::Held) {
        EXPECT_EQ(seen.notices.at(c.phase), 1) << "not one wait shown once\n" << seen.output;
    }
    if (std::string(c.phase) == "route") {
        EXPECT_EQ(seen.values.at("ROUTE_CHANGED"), "0") << seen.output;
        EXPECT_EQ(seen.values.at("RESTART"), "0") << "a restart into a choice not stored\n" << seen.output;
        EXPECT_EQ(seen.values.at("LANG"), "0") << seen.output;
    }
    if (seen.values.count("APPLIED")) {
        EXPECT_EQ(seen.values.at("APPLIED"), "1") << "the styles saved are not in use";
    }
    // A held file is let go once the action is through: a later action
    // may store.
    if (c.condition == Condition::FullDisk) {
        EXPECT_EQ(seen.values.at("CHANGED"), "0") << seen.output;
    } else if (c.condition == Condition::ReadOnly || std::string(c.phase) == "close") {
        EXPECT_EQ(ReadBytes(settings_), content);
    }
}

constexpr RouteCase kRoutes[] = {
    {"save", Condition::FullDisk, "route"},
    {"save", Condition::ReadOnly, "route"},
    {"save", Condition::Held, "route"},
    {"save-outlet", Condition::FullDisk, "route"},
    {"save-outlet", Condition::ReadOnly, "route"},
    {"apply-font", Condition::FullDisk, "route"},
    {"apply-font", Condition::ReadOnly, "route"},
    {"apply-font", Condition::Held, "route"},
    {"apply-language", Condition::FullDisk, "route"},
    {"apply-language", Condition::ReadOnly, "route"},
    {"menu-language", Condition::FullDisk, "route"},
    {"menu-language", Condition::ReadOnly, "route"},
    {"menu-language", Condition::Held, "route"},
    {"dialog-place", Condition::FullDisk, "route"},
    {"dialog-place", Condition::ReadOnly, "route"},
    {"dialog-place", Condition::Held, "route"},
    {"apply-theme", Condition::FullDisk, "close"},
    {"apply-theme", Condition::ReadOnly, "close"},
    {"apply-on-top", Condition::FullDisk, "close"},
    {"apply-on-top", Condition::ReadOnly, "close"},
    {"close", Condition::FullDisk, "close"},
    {"close", Condition::ReadOnly, "close"},
    {"close", Condition::Held, "close"},
    {"first-start-language", Condition::FullDisk, "start"},
    {"first-start-language", Condition::ReadOnly, "start"},
};

INSTANTIATE_TEST_SUITE_P(Routes, EveryRouteTest, ::testing::ValuesIn(kRoutes), CaseName);

// A first start on a full disk that holds no settings file yet: the
// language it chose cannot be stored, and the user hears that no file was
// made, nothing of what a file keeps.
TEST_F(SettingsRoutesTest, AFirstStartWithNoFileOnAFullDiskSaysNoFileWasMade)
{
    if (!full_disk::FullDiskPossible(config_))
        GTEST_SKIP() << "no mount namespace of its own here for a full disk";
    noFile_ = true;
    const Seen seen = Run("first-start-language", Condition::FullDisk, "");
    ASSERT_TRUE(seen.ended) << seen.output;
    const std::vector<std::string> told = {venmora::LoadStr(1094) + "\t" + venmora::FormatStr(1363, {settings_})};
    EXPECT_EQ(seen.boxes.count("start") ? seen.boxes.at("start") : std::vector<std::string>{}, told) << seen.output;
}

// A later read of a file another program holds (the settings dialog reads
// where it was left as it opens): the program waits once, showing why,
// then says that it could not read the file, and the dialog opens where a
// first opening does; its place is not stored over the user's.
TEST_F(SettingsRoutesTest, AReadThatGaveUpIsToldAndNothingIsStoredFromIt)
{
    const std::string content = UsedSettings();
    ASSERT_TRUE(Prepare(Condition::Held, content));
    const Seen seen = Run("dialog-open", Condition::Held, content);
    ASSERT_TRUE(seen.ended) << seen.output;
    const std::vector<std::string> told = {
        venmora::LoadStr(1243) + "\t" + venmora::FormatStr(1356, {settings_, "held by another program"})};
    EXPECT_EQ(seen.boxes.count("route") ? seen.boxes.at("route") : std::vector<std::string>{}, told) << seen.output;
    EXPECT_EQ(seen.notices.at("route"), 1) << seen.output;
    EXPECT_EQ(seen.values.at("ROUTE_CHANGED"), "0") << "the dialog's place was stored\n" << seen.output;
}

// The end of the real program, stopped by a signal: what it could not
// store is said on standard error, and the file keeps what it held.
TEST_F(SettingsRoutesTest, AStopThatCannotStoreSaysWhyOnStandardError)
{
    const std::string content = UsedSettings();
    for (const Condition condition : {Condition::ReadOnly, Condition::FullDisk}) {
        SCOPED_TRACE(NameOf(condition));
        if (!Prepare(condition, content))
            GTEST_SKIP() << "no mount namespace of its own here for a full disk";
        const std::string errors = base_ + "/errors-" + NameOf(condition) + ".txt";
        {
            bound_program::BoundRun run;
            if (condition == Condition::FullDisk)
                run.inChild = [config = config_, content] {
                    return full_disk::FullDiskAt(config, {{"BRIVANE/Venmora/settings.ini", content}});
                };
            bound_program::BoundProgram program(config_, home_, cache_, std::string(), errors, run);
            ASSERT_TRUE(program.Ready());
            program.Stop();
            EXPECT_TRUE(program.Ended());
        }
        const std::string told = ReadBytes(errors);
        const std::string text = venmora::LoadStr(1094) + ": " +
                                 venmora::FormatStr(condition == Condition::FullDisk ? 1353 : 1351, {settings_}) +
                                 "\n";
        EXPECT_NE(told.find(text), std::string::npos) << told;
        if (condition == Condition::ReadOnly) {
            EXPECT_EQ(ReadBytes(settings_), content);
        }
        ::chmod(settings_.c_str(), 0644);
    }
}

} // namespace

namespace {

// A stop signal while the start waits for a settings file another program
// holds ends the program at once, long before the half minute of the wait,
// and it writes nothing: it has read nothing.
TEST_F(SettingsRoutesTest, AStopSignalDuringTheStartsWaitEndsTheRunAtOnce)
{
    const std::string content = UsedSettings();
    ASSERT_TRUE(Prepare(Condition::Held, content));
    venmora::test::LockHolder holder(settings_);
    ASSERT_TRUE(holder.Held());
    bound_program::BoundProgram program(config_, home_, cache_, std::string(), std::string());
    ASSERT_TRUE(program.Ready());
    program.Stop();
    // Far less than the wait: a wait that went on to its end fails here on
    // any machine.
    EXPECT_TRUE(program.Ended(10000)) << "the start went on waiting";
    holder.Release();
    EXPECT_EQ(ReadBytes(settings_), content);
}

} // namespace
