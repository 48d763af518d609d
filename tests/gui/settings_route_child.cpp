// One route of the program to the settings file, taken in a process of its
// own (settings_route_child.h): the real main window on the settings file
// the parent test prepared, the real settings dialog opened by its button
// and worked by clicks, and the program's own boxes, shown for real and
// answered as the user would (Enter). What the user saw is written to
// standard output for the parent to judge.
#include "settings_route_child.h"

#include "real_boxes.h"
#include "waits.h"

#include "app/Main.h"
#include "app/message_format.h"
#include "app/settings_path.h"
#include "app/string_table.h"
#include "dialogs/Size_Prop.h"
#include "platform/in_place_test_util.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

std::string Env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string OneLine(std::string s)
{
    for (char &c : s)
        if (c == '\n' || c == '\t')
            c = ' ';
    return s;
}

// What the user saw, phase by phase: the boxes, and how many times the
// notice of a wait for the settings file (a box without buttons) showed.
class Watch {
public:
    Watch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(5);
    }
    void Phase(const std::string &phase)
    {
        Report();
        phase_ = phase;
        from_ = boxes_.seen.size();
        notices_ = 0;
    }
    void Report()
    {
        if (phase_.empty())
            return;
        for (std::size_t i = from_; i < boxes_.seen.size(); ++i)
            std::printf("BOX\t%s\t%s\t%s\n", phase_.c_str(), OneLine(boxes_.seen[i].caption).c_str(),
                        OneLine(boxes_.seen[i].text).c_str());
        std::printf("NOTICES\t%s\t%d\n", phase_.c_str(), notices_);
        std::fflush(stdout);
    }

private:
    void Look()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible() && box->buttons().isEmpty() && !seen_.count(box)) {
                seen_.insert(box);
                ++notices_;
            }
        }
    }

    real_boxes::RealBoxes boxes_;
    QTimer timer_;
    std::set<const void *> seen_;
    std::string phase_;
    std::size_t from_ = 0;
    int notices_ = 0;
};

// Runs `act` on the settings dialog once its button has opened it, from
// the dialog's own loop.
void WithDialog(TForm1 &f, int kind, const std::function<void(TDuctStyle &)> &act)
{
    QTimer timer;
    bool done = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (done || !DuctStyle || !DuctStyle->isVisible())
            return;
        done = true;
        act(*DuctStyle);
    });
    timer.start(10);
    (kind == 0 ? f.Set_Button1Click(nullptr) : f.Set_Button2Click(nullptr));
}

void Pick(venmora::widgets::ComboBox *cb, int index)
{
    cb->setFocus();
    cb->setCurrentIndex(index);
    emit cb->activated(index);
}

void Click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

} // namespace

int RunSettingsRoute(const std::string &route)
{
    const std::string settings = Env("VENMORA_ROUTE_SETTINGS");
    const bool held = Env("VENMORA_ROUTE_CONDITION") == "held";
    venmora::SetSettingsPathForTests(settings);
    Watch watch;
    std::optional<venmora::test::LockHolder> holder;
    // Another program takes the file's lock from now on.
    const auto hold = [&] {
        if (held)
            holder.emplace(settings);
    };

    watch.Phase("start");
    std::unique_ptr<TForm1> form = TForm1::Create();
    TForm1 &f = *form;
    f.show();
    gui_wait::Exposed(&f);
    const std::string before = ReadAll(settings);

    watch.Phase("route");
    if (route == "save" || route == "save-outlet") {
        const int kind = route == "save" ? 0 : 1;
        WithDialog(f, kind, [&](TDuctStyle &d) {
            Pick(d.CB_FL, 2);
            hold();
            Click(d.Set_Save);
        });
        std::printf("APPLIED\t%d\n", kind == 0 ? f.DuctFlowUnits[0] == 2 : f.DiffuserFlowUnits[0] == 2);
    } else if (route == "apply-font" || route == "apply-language" || route == "apply-theme" ||
               route == "apply-on-top") {
        WithDialog(f, 0, [&](TDuctStyle &d) {
            if (route == "apply-font")
                Pick(d.CBFontsize, d.CBFontsize->ItemIndex() == 3 ? 4 : 3);
            else if (route == "apply-language")
                Pick(d.CB_LAG, 1);
            else if (route == "apply-theme")
                Pick(d.CB_SKN, 1);
            else
                d.CB_VT->SetChecked(true);
            hold();
            Click(d.Set_Btn);
        });
    } else if (route == "dialog-place") {
        WithDialog(f, 0, [&](TDuctStyle &d) {
            d.move(d.pos() + QPoint(40, 30));
            hold();
            Click(d.BtnCancel);
        });
    } else if (route == "dialog-open") {
        // The file is held as the button is clicked: the dialog reads where
        // it was left, and waits.
        hold();
        WithDialog(f, 0, [&](TDuctStyle &d) { Click(d.BtnCancel); });
    } else if (route == "menu-language") {
        hold();
        f.Japanese1->trigger();
    }
    // Where the keys went back to, once the action's windows have gone.
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 2000);
    QWidget *active = QApplication::activeWindow();
    std::printf("ACTIVE\t%s\n", active == &f ? "main window" : active ? active->metaObject()->className() : "none");
    std::printf("RESTART\t%d\n", TForm1::RestartRequested() ? 1 : 0);
    std::printf("LANG\t%d\n", f.Lang);
    std::printf("FONT\t%d\n", f.font().pointSize());
    const std::string afterRoute = ReadAll(settings);

    // Theme and stay-on-top are stored as the program ends: the end is their
    // action. The other routes' end is an action of its own, and is not
    // held.
    watch.Phase("close");
    if (route == "close" || route == "apply-theme" || route == "apply-on-top")
        hold();
    else
        holder.reset();
    form.reset();
    watch.Phase("end");
    holder.reset();
    std::printf("ROUTE_CHANGED\t%d\n", afterRoute != before ? 1 : 0);
    std::printf("CHANGED\t%d\n", ReadAll(settings) != before ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
