// From nothing to a main window ready for input: construction, the start-up
// handler (settings, both style lists, the saved styles applied) and the
// first show, on the offscreen platform; beside it an empty QWidget shown on
// the same machine, the floor any Qt window pays.
//
// Each iteration is timed by hand from before the construction until the
// window is exposed; the teardown (which writes the settings file) is not
// counted.
#include "app/Main.h"
#include "app/settings_path.h"
#include "platform/text_file.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/message_box.h"
#include "styles/style_line.h"
#include "units/unit_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A program folder with the default style files and a settings file as a
// second start finds it: window, settings and both style lists saved.
// The settings a second start finds: window, settings and both style lists
// saved.
const char kSavedSettings[] =
    "[Common]\nLang=0\n"
    "[Window]\nTop=100\nLeft=120\nWidth=300\nHeight=420\nD_prop=120\nH_prop=110\n"
    "[Settings]\nS_cnt=1\nK_cnt=2\nS_TOP=0\nCfgPath=/tmp/\nSKM_SkinName=\n"
    "[Venmora_Duct.cfg]\n"
    "0=  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\n"
    "1=  2,\"Quiet\",  2,   5.00,   0.80,   3.00,   0.15,101.32500,  20.00, 0.00, 0, 1, 0, 0, 0, 0\n"
    "[Venmora_Defu.cfg]\n"
    "0=  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\n"
    "1=  2,\"Grille B\",  70.00,   2.00,   6.00, 0, 0, 0, 0\n"
    "2=  3,\"Slot\",  50.00,   3.00,  20.00, 0, 0, 0, 0\n";

class Installation {
public:
    explicit Installation(std::string extraSettings = {}, std::string settings = kSavedSettings)
    {
        prog_ = dir_.filePath(QStringLiteral("prog")).toStdString();
        QDir().mkpath(QString::fromStdString(prog_));
        for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Defu_default_en.cfg"})
            QFile::copy(QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(name),
                        QString::fromStdString(prog_ + "/" + name));
        settings_ = dir_.filePath(QStringLiteral("settings.ini")).toStdString();
        text_ = settings + extraSettings;
        Rewrite();
        venmora::SetProgramFolderForTests(prog_);
        venmora::SetSettingsPathForTests(settings_);
        venmora::widgets::SetMessageBoxHandler(
            [this](const std::string &, const std::string &, venmora::widgets::MsgButtons) {
                ++messages;
                return venmora::widgets::MsgResult::Ok;
            });
        venmora::widgets::SetErrorBoxHandler([this](const std::string &, const std::string &) { ++messages; });
    }
    ~Installation()
    {
        venmora::SetProgramFolderForTests(std::nullopt);
        venmora::SetSettingsPathForTests(std::nullopt);
        venmora::widgets::SetMessageBoxHandler(nullptr);
        venmora::widgets::SetErrorBoxHandler(nullptr);
    }
    // The settings file as the installation began, before a shut-down
    // rewrote it.
    void Rewrite() const { WriteText(settings_, text_); }
    int messages = 0;

private:
    std::string text_;
    QTemporaryDir dir_;
    std::string prog_;
    std::string settings_;
};

void BM_EmptyWidgetShown(benchmark::State &state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto w = std::make_unique<QWidget>();
        w->resize(260, 340);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            state.SkipWithError("window not exposed");
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        w.reset();
        QCoreApplication::processEvents();
    }
}

// The main window created and shown, the time to its first exposure taken
// as the iteration's.
std::unique_ptr<TForm1> TimedStart(benchmark::State &state)
{
    const auto t0 = Clock::now();
    std::unique_ptr<TForm1> form = TForm1::Create();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        state.SkipWithError("window not exposed");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    return form;
}

void BM_MainWindowReadyForInput(benchmark::State &state)
{
    Installation install;
    for (auto _ : state) {
        std::unique_ptr<TForm1> form = TimedStart(state);
        if (form->DuctStyleCB->Count() != 2 || form->KiguStyleCB->ItemIndex() != 2 || install.messages != 0)
            state.SkipWithError("the start-up did not load the saved styles");
        form.reset();
        QCoreApplication::processEvents();
    }
}

// The same, split into its three parts: the window's construction, the
// start-up handler, and the first show (polish, layout, first paint).
void BM_MainWindowPhases(benchmark::State &state)
{
    Installation install;
    double construct = 0, startUp = 0, show = 0;
    const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto form = std::make_unique<TForm1>();
        const auto t1 = Clock::now();
        venmora::widgets::RunGuarded([&] { form->FormCreate(form.get()); });
        const auto t2 = Clock::now();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            state.SkipWithError("window not exposed");
        const auto t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
        construct += us(t1 - t0);
        startUp += us(t2 - t1);
        show += us(t3 - t2);
        form.reset();
        QCoreApplication::processEvents();
    }
    state.counters["construct_us"] = benchmark::Counter(construct, benchmark::Counter::kAvgIterations);
    state.counters["startup_us"] = benchmark::Counter(startUp, benchmark::Counter::kAvgIterations);
    state.counters["show_us"] = benchmark::Counter(show, benchmark::Counter::kAvgIterations);
}

// The end of the program: the destroy handler writing the settings file
// (window, settings and language keys) and giving back the floating-point
// environment.
void BM_ShutDownWrite(benchmark::State &state)
{
    Installation install;
    std::unique_ptr<TForm1> form = TForm1::Create();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        state.SkipWithError("window not exposed");
    for (auto _ : state) {
        const auto t0 = Clock::now();
        form->FormDestroy(form.get());
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

// The largest settings file the program reads: the sections above, then a
// section of short keys up to the size limit of 32 MiB (some 2.7 million
// with LF line ends). Every start parses it once (the shut-down of the
// iteration before rewrote it), and every reader of the start-up takes the
// parse.
std::string KeysUpToTheSizeLimit()
{
    std::string s = "[History]\n";
    const std::size_t room = venmora::kMaxTextFileSize - 1024;  // the sections above
    s.reserve(room);
    char line[32];
    for (int i = 0;; ++i) {
        const int n = std::snprintf(line, sizeof line, "k%d=%d\n", i, i % 1000);
        if (s.size() + static_cast<std::size_t>(n) > room)
            break;
        s.append(line, static_cast<std::size_t>(n));
    }
    return s;
}

void BM_MainWindowLargestSettingsFile(benchmark::State &state)
{
    Installation install(KeysUpToTheSizeLimit());
    double construct = 0, handler = 0, startUp = 0, shutDown = 0;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto form = std::make_unique<TForm1>();  // reads the language: the one parse
        const auto ta = Clock::now();
        venmora::widgets::RunGuarded([&] { form->FormCreate(form.get()); });
        const auto tb = Clock::now();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            state.SkipWithError("window not exposed");
        const auto t1 = Clock::now();
        construct += ms(ta - t0);
        handler += ms(tb - ta);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (form->DuctStyleCB->Count() != 2 || form->KiguStyleCB->ItemIndex() != 2 || install.messages != 0)
            state.SkipWithError("the start-up did not load the saved styles");
        const auto t2 = Clock::now();
        form.reset();
        shutDown += ms(Clock::now() - t2);
        startUp += ms(t1 - t0);
        QCoreApplication::processEvents();
    }
    state.counters["construct_ms"] = benchmark::Counter(construct, benchmark::Counter::kAvgIterations);
    state.counters["handler_ms"] = benchmark::Counter(handler, benchmark::Counter::kAvgIterations);
    state.counters["startup_ms"] = benchmark::Counter(startUp, benchmark::Counter::kAvgIterations);
    state.counters["shutdown_ms"] = benchmark::Counter(shutDown, benchmark::Counter::kAvgIterations);
}

// A settings file with `count` duct records of 16 fields and as many outlet
// records (at most 16,384, what a list holds), as a shared style collection
// brings them: each with limits of its own, one in eight in inch-pound
// units. With `window` the window's keys are stored (a later start);
// without, the start is a first start, which fits the window to the values
// and summary lines of every style.
constexpr int kManyStyles = 16384;

std::string ManyStyles(bool window, int count)
{
    std::string s = "[Common]\nLang=0\n";
    if (window)
        s += "[Window]\nTop=100\nLeft=120\nWidth=360\nHeight=420\nD_prop=120\nH_prop=110\n";
    s += "[Settings]\nS_cnt=5\nK_cnt=7\nS_TOP=0\nCfgPath=/tmp/\nSKM_SkinName=\n[Venmora_Duct.cfg]\n";
    char line[200];
    for (int i = 0; i < count; ++i) {
        const bool inch = i % 8 == 7;
        std::snprintf(line, sizeof line,
                      inch ? "%d=%d,\"Inch %d\",2,%.2f,%.2f,4.00,0.01,14.69598,68.00,0.00,4,6,1,1,3,1\n"
                           : "%d=%d,\"Style %d\",2,%.2f,%.2f,%.2f,0.15,101.32500,20.00,0.00,0,%d,0,0,0,0\n",
                      i, i + 1, i, (inch ? 20.0 : 3.0) + (i % 97) * 0.1, (inch ? 0.05 : 0.5) + (i % 13) * 0.05,
                      2.0 + (i % 7), i % 2);
        s += line;
    }
    s += "[Venmora_Defu.cfg]\n";
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line,
                      i % 8 == 7 ? "%d=%d,\"Slot %d\",%.2f,%.2f,20.00,1,0,1,2\n"
                                 : "%d=%d,\"Grille %d\",%.2f,%.2f,6.00,0,0,0,0\n",
                      i, i + 1, i, 40.0 + (i % 51), 1.5 + (i % 31) * 0.1);
        s += line;
    }
    return s;
}

// Time to the first window with the settings file `styles` gives (window
// stored or not, `count` styles of each kind), a first start against a
// later one: the fit of the first start may measure each style's texts,
// but no more. A few styles beside the most show what the fit costs
// whatever the count.
void FirstWindowWith(benchmark::State &state, std::string (*styles)(bool window, int count))
{
    const bool first = state.range(0) == 0;
    const int count = static_cast<int>(state.range(1));
    Installation install({}, styles(!first, count));
    // Fonts and caches warmed once, untimed, as for every later iteration.
    install.Rewrite();
    TForm1::Create().reset();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        install.Rewrite();
        std::unique_ptr<TForm1> form = TimedStart(state);
        if (form->DuctStyleCB->Count() != count || form->KiguStyleCB->Count() != count ||
            install.messages != 0)
            state.SkipWithError("the start-up did not load every style");
        form.reset();
        QCoreApplication::processEvents();
    }
    state.SetLabel(first ? "first start" : "later start");
}

// The largest user.reg the legacy import reads (128 MiB) in the Wine prefix
// of a user who has not started this version yet: every start is a first
// start that imports. Two kinds of file: one that is mostly the headers of
// other programs' keys (each one a line to look at), and one whose bytes
// are values of the older version's own key and style list, which are
// read and kept.
constexpr std::size_t kLargestUserReg = std::size_t{128} << 20;

const char kLegacyKey[] =
    "[Software\\\\Brivane\\\\Venmora] 1700000000\n#time=1d9a2b3c4d5e6f7\n"
    "\"Top\"=dword:00000064\n\"Left\"=dword:00000078\n\"Width\"=dword:000001ea\n"
    "\"Height\"=dword:00000258\n\"Lang\"=dword:00000000\n";
const char kLegacyDuctLine[] =
    "\"  1,\\\"Standard\\\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\"\n";

std::string UserRegOfKeyHeaders()
{
    std::string s = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n#arch=win64\n\n";
    s.reserve(kLargestUserReg);
    s += kLegacyKey;
    s += "\n[Software\\\\Brivane\\\\Venmora\\\\Venmora_Duct.cfg] 1700000000\n\"0\"=";
    s += kLegacyDuctLine;
    char line[128];
    for (int i = 0;; ++i) {
        const int n = std::snprintf(line, sizeof line,
                                    "\n[Software\\\\Wine\\\\Fonts\\\\Replacements\\\\Face%08d] 1700000000\n", i);
        if (s.size() + static_cast<std::size_t>(n) > kLargestUserReg)
            break;
        s.append(line, static_cast<std::size_t>(n));
    }
    s.append(kLargestUserReg - s.size(), '\n');
    return s;
}

std::string UserRegOfValues()
{
    std::string s = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n#arch=win64\n\n";
    s.reserve(kLargestUserReg);
    s += kLegacyKey;
    char line[64];
    for (int i = 0; s.size() < std::size_t{72} << 20; ++i)
        s.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "\"v%d\"=\"\"\n", i)));
    s += "\n[Software\\\\Brivane\\\\Venmora\\\\Venmora_Duct.cfg] 1700000000\n";
    for (int i = 0;; ++i) {
        const int n = std::snprintf(line, sizeof line, "\"%d\"=", i);
        if (s.size() + static_cast<std::size_t>(n) + sizeof kLegacyDuctLine > kLargestUserReg)
            break;
        s.append(line, static_cast<std::size_t>(n));
        s += kLegacyDuctLine;
    }
    s.append(kLargestUserReg - s.size(), '\n');
    return s;
}

void BM_LargestUserRegToFirstWindow(benchmark::State &state)
{
    const bool headers = state.range(0) == 0;
    QTemporaryDir prefix;
    WriteText(prefix.filePath(QStringLiteral("user.reg")).toStdString(),
              headers ? UserRegOfKeyHeaders() : UserRegOfValues());
    const QByteArray savedPrefix = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    // No settings file: the start imports.
    Installation install({}, {});
    const std::string settings = venmora::GetSettingsPath();
    for (auto _ : state) {
        std::remove(settings.c_str());
        std::unique_ptr<TForm1> form = TimedStart(state);
        if (form->DuctStyleCB->Count() != (headers ? 1 : 16384))
            state.SkipWithError("the start-up did not import the style list");
        form.reset();
        QCoreApplication::processEvents();
    }
    state.SetLabel(headers ? "key headers" : "values");
    if (savedPrefix.isNull())
        qunsetenv("WINEPREFIX");
    else
        qputenv("WINEPREFIX", savedPrefix);
}

void BM_ManyStylesToFirstWindow(benchmark::State &state) { FirstWindowWith(state, ManyStyles); }

// As many styles with their units chosen at random, each style's values
// written in its own units, as lists gathered from many projects bring
// them: some thousand sets of duct captions and a hundred of outlet
// captions, where ManyStyles has two of each.
std::string ManyStylesInRandomUnits(bool window, int count)
{
    venmora::UnitTable units;
    venmora::InitUnits(units, 9.80665);
    std::mt19937 random(27);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto between = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::string s = "[Common]\nLang=0\n";
    if (window)
        s += "[Window]\nTop=100\nLeft=120\nWidth=360\nHeight=420\nD_prop=120\nH_prop=110\n";
    s += "[Settings]\nS_cnt=5\nK_cnt=7\nS_TOP=0\nCfgPath=/tmp/\nSKM_SkinName=\n[Venmora_Duct.cfg]\n";
    for (int i = 0; i < count; ++i) {
        venmora::DuctSelectionStyle d;
        d.StyleName = "Style " + std::to_string(i);
        d.Material = 2;
        d.MaxVelocity = between(3, 15);
        d.MaxLoss = between(0.05, 0.5);
        d.MaxAspect = 2 + pick(7);
        d.Roughness = 0.15;
        d.Pressure = between(90, 105);
        d.Temperature = between(0, 40);
        d.Humidity = between(0, 80);
        d.FlowUnit = pick(venmora::FlowUnitCount);
        d.LossUnit = pick(venmora::LossUnitCount);
        d.VelocityUnit = pick(venmora::VelocityUnitCount);
        d.LengthUnit = pick(venmora::LengthUnitCount);
        d.PressureUnit = pick(venmora::PressureUnitCount);
        d.TempUnit = pick(venmora::TempUnitCount);
        s += std::to_string(i) + "=" + venmora::FormatDuctRecord(d, i + 1, units) + "\n";
    }
    s += "[Venmora_Defu.cfg]\n";
    for (int i = 0; i < count; ++i) {
        venmora::DiffuserSelectionStyle o;
        o.StyleName = "Grille " + std::to_string(i);
        o.FreeArea = between(40, 90);
        o.MaxVelocity = between(1.5, 5);
        o.MaxAspect = 6 + pick(15);
        o.FlowUnit = pick(venmora::FlowUnitCount);
        o.VelocityUnit = pick(venmora::VelocityUnitCount);
        o.LengthUnit = pick(venmora::LengthUnitCount);
        o.AreaUnit = pick(venmora::AreaUnitCount);
        s += std::to_string(i) + "=" + venmora::FormatDiffuserRecord(o, i + 1, units) + "\n";
    }
    return s;
}

void BM_ManyStylesInRandomUnitsToFirstWindow(benchmark::State &state)
{
    FirstWindowWith(state, ManyStylesInRandomUnits);
}

BENCHMARK(BM_EmptyWidgetShown)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MainWindowReadyForInput)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MainWindowPhases)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ShutDownWrite)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MainWindowLargestSettingsFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ManyStylesToFirstWindow)
    ->ArgNames({"window_stored", "styles"})
    ->ArgsProduct({{1, 0}, {8, 2048, kManyStyles}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LargestUserRegToFirstWindow)
    ->ArgName("values")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ManyStylesInRandomUnitsToFirstWindow)
    ->ArgNames({"window_stored", "styles"})
    ->ArgsProduct({{1, 0}, {100, 2000, kManyStyles}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
