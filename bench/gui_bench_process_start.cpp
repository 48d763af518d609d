// What the user waits for: from launching a process until its window is
// shown and ready for input, for the main window and for an empty Qt
// window, each in a fresh process on the offscreen platform.
//
// Run without arguments, this program launches itself repeatedly, the two
// kinds in turn, and reports the times and their ratio. The child modes can
// be timed by any other tool too, e.g.
//   export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$(mktemp -d)
//   hyperfine -N --warmup 5 'bin/gui_bench_process_start --child=empty'
//                           'bin/gui_bench_process_start --child=window'
//
//   --child=empty    shows an empty QWidget of the window's size, then exits
//   --child=label    the same with one line of text on it: the floor of any
//                    window that shows text (the font system starts)
//   --child=window   starts the main window exactly as the program does
//                    (application title, construction, start-up handler,
//                    show), then exits
//   --phases         (parent) times the window child's steps in a fresh
//                    process too: the application object, the construction,
//                    the start-up handler, show() and the first exposure;
//                    the first time each is paid, unlike the in-process
//                    benchmark's warm figures
// A child exits at once when its window is exposed: the time measured ends
// there, and what comes after (the settings written at the end) is not
// part of starting.
#include "app/Main.h"
#include "platform/widgets/event_guard.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

int RunEmptyWindow(int argc, char **argv, bool withText)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(260, 340);
    if (withText)
        (new QLabel(QStringLiteral("Venmora"), &w))->move(8, 8);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::_Exit(3);
    std::_Exit(0);
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The steps of a window child in a fresh process, in milliseconds.
constexpr int kPhaseCount = 5;
const char *const kPhaseNames[kPhaseCount] = {"QApplication", "construction", "start-up handler", "show()",
                                              "first exposure"};

int RunMainWindow(int argc, char **argv, const char *phaseFile)
{
    const auto t0 = Clock::now();
    // As the program entry does it.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Venmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Venmora"));
    venmora::widgets::SetApplicationTitle("Venmora");
    const auto t1 = Clock::now();
    std::unique_ptr<TForm1> form;
    Clock::time_point t2;
    if (phaseFile) {
        // TForm1::Create() in its two steps, to time each.
        form = std::make_unique<TForm1>();
        t2 = Clock::now();
        TForm1 *f = form.get();
        venmora::widgets::RunGuarded([f] { f->FormCreate(f); });
    } else {
        form = TForm1::Create();
        t2 = Clock::now();
    }
    const auto t3 = Clock::now();
    form->show();
    const auto t4 = Clock::now();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::_Exit(3);
    const auto t5 = Clock::now();
    // The start-up must have found both style lists, or the figure means
    // nothing.
    if (form->DuctStyleCB->Count() == 0 || form->KiguStyleCB->Count() == 0)
        std::_Exit(2);
    if (phaseFile) {
        std::ofstream out(phaseFile, std::ios::binary);
        out << Ms(t0, t1) << ' ' << Ms(t1, t2) << ' ' << Ms(t2, t3) << ' ' << Ms(t3, t4) << ' ' << Ms(t4, t5)
            << '\n';
    }
    std::_Exit(0);
}

// Launches this program in one child mode and waits for its end; the time
// in milliseconds, or a negative value when the child failed.
double TimeChild(const char *self, const char *mode, const char *extra = nullptr)
{
    char *args[] = {const_cast<char *>(self), const_cast<char *>(mode), const_cast<char *>(extra), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

struct Stats {
    double median, mean, min;
};

Stats Summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return {median, std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()), v.front()};
}

int RunParent(const char *self, int runs, bool phases)
{
    // A second start: the settings file holds the window, the chosen styles
    // and the language; the default style files lie beside the program.
    QTemporaryDir config;
    QDir().mkpath(config.filePath(QStringLiteral("BRIVANE/Venmora")));
    std::ofstream(config.filePath(QStringLiteral("BRIVANE/Venmora/settings.ini")).toStdString(), std::ios::binary)
        << "[Common]\nLang=0\n"
           "[Window]\nTop=100\nLeft=120\nWidth=300\nHeight=420\nD_prop=120\nH_prop=110\n"
           "[Settings]\nS_cnt=1\nK_cnt=1\nS_TOP=0\nCfgPath=/tmp/\nSKM_SkinName=\n";
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", config.path().toLocal8Bit().constData(), 1);

    const std::string phaseFile = config.filePath(QStringLiteral("phases.txt")).toStdString();
    std::vector<double> empty, label, window;
    std::vector<std::vector<double>> steps(kPhaseCount);
    for (int i = -2; i < runs; ++i) {  // two warm-up rounds
        const double e = TimeChild(self, "--child=empty");
        const double l = TimeChild(self, "--child=label");
        const double w = TimeChild(self, "--child=window");
        if (e < 0 || l < 0 || w < 0) {
            std::fprintf(stderr, "a child failed\n");
            return 1;
        }
        if (i >= 0) {
            empty.push_back(e);
            label.push_back(l);
            window.push_back(w);
        }
        if (phases) {
            if (TimeChild(self, "--child=window", phaseFile.c_str()) < 0) {
                std::fprintf(stderr, "a child failed\n");
                return 1;
            }
            std::ifstream in(phaseFile, std::ios::binary);
            for (int k = 0; k < kPhaseCount; ++k) {
                double v = 0;
                in >> v;
                if (i >= 0)
                    steps[std::size_t(k)].push_back(v);
            }
        }
    }
    const Stats se = Summarise(empty), sl = Summarise(label), sw = Summarise(window);
    std::printf("launch to ready, %d runs each (ms)   median    mean     min\n", runs);
    std::printf("empty Qt window                    %8.2f %7.2f %7.2f\n", se.median, se.mean, se.min);
    std::printf("empty Qt window with one label     %8.2f %7.2f %7.2f\n", sl.median, sl.mean, sl.min);
    std::printf("main window                        %8.2f %7.2f %7.2f\n", sw.median, sw.mean, sw.min);
    std::printf("ratio (median)                     %8.3f\n", sw.median / se.median);
    std::printf("ratio (min)                        %8.3f\n", sw.min / se.min);
    std::printf("ratio to the labelled window       %8.3f\n", sw.median / sl.median);
    if (phases) {
        std::printf("window child's steps (ms)           median    mean     min\n");
        for (int k = 0; k < kPhaseCount; ++k) {
            const Stats s = Summarise(steps[std::size_t(k)]);
            std::printf("  %-32s %8.2f %7.2f %7.2f\n", kPhaseNames[k], s.median, s.mean, s.min);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child=empty") == 0)
        return RunEmptyWindow(argc, argv, false);
    if (argc > 1 && std::strcmp(argv[1], "--child=label") == 0)
        return RunEmptyWindow(argc, argv, true);
    if (argc > 1 && std::strcmp(argv[1], "--child=window") == 0)
        return RunMainWindow(argc, argv, argc > 2 ? argv[2] : nullptr);
    int runs = 30;
    bool phases = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            std::from_chars(argv[i] + 7, argv[i] + std::strlen(argv[i]), runs);
        else if (std::strcmp(argv[i], "--phases") == 0)
            phases = true;
    }
    runs = std::max(1, runs);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    self[n] = '\0';
    return RunParent(self, runs, phases);
}
