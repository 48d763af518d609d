// The main road inside the real window (offscreen): the flow text set, Enter
// pressed in the flow box, the duct candidate list filled and the window laid
// out again. A second figure lets the event loop run after each request, so
// that the list's own item layout and the painting are counted as well.
#include "app/Main.h"
#include "app/settings_path.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/message_box.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

namespace {

// A fresh installation: the default style files beside the program and an
// empty settings file, the window started and shown.
class FreshStart {
public:
    FreshStart()
    {
        const std::string prog = dir_.filePath(QStringLiteral("prog")).toStdString();
        QDir().mkpath(QString::fromStdString(prog));
        for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Defu_default_en.cfg"})
            QFile::copy(QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(name),
                        QString::fromStdString(prog + "/" + name));
        const std::string settings = dir_.filePath(QStringLiteral("settings.ini")).toStdString();
        std::ofstream(settings, std::ios::binary) << "[Common]\nLang=0\n";
        venmora::SetProgramFolderForTests(prog);
        venmora::SetSettingsPathForTests(settings);
        venmora::widgets::SetMessageBoxHandler([this](const std::string &, const std::string &,
                                                      venmora::widgets::MsgButtons) {
            ++messages;
            return venmora::widgets::MsgResult::Ok;
        });
        venmora::widgets::SetErrorBoxHandler([this](const std::string &, const std::string &) { ++messages; });
        form = TForm1::Create();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            ++messages;
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            ++messages;
        form->Q1->setFocus();
    }
    ~FreshStart()
    {
        form.reset();
        venmora::SetProgramFolderForTests(std::nullopt);
        venmora::SetSettingsPathForTests(std::nullopt);
        venmora::widgets::SetMessageBoxHandler(nullptr);
        venmora::widgets::SetErrorBoxHandler(nullptr);
    }

    // One request as the user makes it.
    void Request(const char *flow)
    {
        form->Q1->SetText(flow);
        QTest::keyClick(form->Q1, Qt::Key_Return);
    }

    bool Listed() const { return form->whl->Count() == 10 && form->whl->item(2)->text() == "250x250"; }

    std::unique_ptr<TForm1> form;
    int messages = 0;

private:
    QTemporaryDir dir_;
};

// Alternating two texts makes every request a real change of the flow box,
// as typing is; both give the ten candidates of 1000 m³/h.
const char *const kFlows[2] = {"1000", "1000.0"};

void BM_MainRoad1000(benchmark::State &state)
{
    FreshStart app;
    int i = 0;
    for (auto _ : state)
        app.Request(kFlows[i++ & 1]);
    if (!app.Listed() || app.messages != 0)
        state.SkipWithError("the list is not the one of 1000 m3/h");
}

void BM_MainRoad1000WithEventLoop(benchmark::State &state)
{
    FreshStart app;
    int i = 0;
    for (auto _ : state) {
        app.Request(kFlows[i++ & 1]);
        QCoreApplication::processEvents();
    }
    if (!app.Listed() || app.messages != 0)
        state.SkipWithError("the list is not the one of 1000 m3/h");
}

BENCHMARK(BM_MainRoad1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MainRoad1000WithEventLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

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
