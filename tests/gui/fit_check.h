// Whether the main window shows what a user reads in it whole: every style
// of both tabs chosen in turn, the typical flows calculated and the first
// and last candidate picked, each value in its box, each summary line and
// mode button on its tab and each candidate in its list.
#pragma once

#include "app/Main.h"
#include "text_look.h"
#include "value_fit.h"

#include "platform/widgets/value_box.h"

#include <QCoreApplication>

#include <functional>
#include <string>
#include <vector>

namespace fit_check {

// A value shows whole: Qt's line edit in the box's place would show it so,
// and the box does not mark it cut.
inline bool ShowsWhole(const venmora::widgets::Edit &e)
{
    const auto *box = dynamic_cast<const venmora::widgets::ValueBox *>(&e);
    return value_fit::ShowsWhole(e, e.text()) && box && !box->IsCut();
}

// A control that sizes itself to its caption ends within its parent.
inline bool CaptionWhole(const QWidget *w)
{
    return w->x() + w->sizeHint().width() <= w->parentWidget()->width();
}

// The duct and the outlet tab, each with its own controls.
struct Tab {
    const char *name;
    venmora::widgets::TabSheet *page;
    venmora::widgets::ComboBox *styles;
    venmora::widgets::Label *summary;
    venmora::widgets::Edit *flow;
    QObject *calc;
    void (TForm1::*calcClick)(QObject *);
    venmora::widgets::ListBox *list;
    void (TForm1::*listClick)(QObject *);
    std::vector<venmora::widgets::Edit *> values;
    std::vector<QWidget *> modeButtons;
};

inline std::vector<Tab> Tabs(TForm1 &f)
{
    return {
        {"duct", f.TS_1, f.DuctStyleCB, f.Select, f.Q1, f.SP1, &TForm1::SP1Click, f.whl, &TForm1::whlClick,
         {f.E_as, f.E_wv, f.E_ap, f.E_dp, f.E_aq, f.E_fai, f.M_wv}, {f.RBT1, f.RBT2}},
        {"outlet", f.TS_2, f.KiguStyleCB, f.Select2, f.Q3, f.HSCal, &TForm1::HSCalClick, f.hsbox,
         &TForm1::hsboxClick, {f.hsk, f.hsv, f.hsj, f.hsy, f.haq}, {f.bRB1, f.bRB2}},
    };
}

// Flows of the check, in each style's own unit: the ends of the range
// designers size for and two between. Among them the flows at which the
// longest candidate sizes come: 1000 m³/h on the outlet tab ("1050x250"),
// 10,000 ft³/min on the inch-pound outlet style ("108x12"), 100,000 ft³/min
// on the inch-pound duct style ("102x66").
inline constexpr const char *kFlows[] = {"100", "1000", "10000", "100000"};

// What does not show whole; `alsoLook` looks at more in each state (a
// style at a flow), adding what it finds.
using Look = std::function<void(TForm1 &, const std::string &state, std::vector<std::string> &faults)>;
inline std::vector<std::string> TypicalResultsCut(TForm1 &f, const Look &alsoLook = {})
{
    std::vector<std::string> faults;
    for (const Tab &t : Tabs(f)) {
        f.PC_1->SetActivePage(t.page);
        for (int i = 0; i < t.styles->Count(); ++i) {
            t.styles->setCurrentIndex(i);
            emit t.styles->activated(i);
            const std::string style = t.styles->ItemText(i);
            if (!CaptionWhole(t.summary))
                faults.push_back(std::string(t.name) + " summary line cut: " + t.summary->Caption() + " " +
                                 std::to_string(t.summary->x() + t.summary->sizeHint().width()) + " of " +
                                 std::to_string(t.summary->parentWidget()->width()));
            for (const QWidget *b : t.modeButtons)
                if (!CaptionWhole(b))
                    faults.push_back(style + ": mode button " + b->objectName().toStdString() + " cut");
            for (const char *flow : kFlows) {
                t.flow->SetText(flow);
                (f.*t.calcClick)(t.calc);
                if (t.list->Count() == 0) {
                    faults.push_back(style + " at " + flow + ": no candidates");
                    continue;
                }
                QCoreApplication::processEvents();
                const std::string state = style + " at " + flow;
                if (alsoLook)
                    alsoLook(f, state, faults);
                for (const std::string &cut : text_look::CutRows(*t.list))
                    faults.push_back(state + ": " + t.name + " list cuts " + cut + " (" +
                                     std::to_string(t.list->viewport()->width()) + " px wide)");
                for (int row : {0, t.list->Count() - 1}) {
                    t.list->SetItemIndex(row);
                    (f.*t.listClick)(t.list);
                    for (venmora::widgets::Edit *e : t.values)
                        if (!e->text().isEmpty() && !ShowsWhole(*e))
                            faults.push_back(state + ", " + t.list->ItemText(row) + ": " +
                                             e->objectName().toStdString() + " (" + std::to_string(e->width()) +
                                             " px) cuts \"" + e->text().toStdString() + "\"");
                }
            }
        }
    }
    return faults;
}

inline std::string Joined(const std::vector<std::string> &faults)
{
    std::string out;
    for (const std::string &f : faults)
        out += "\n  " + f;
    return out;
}

} // namespace fit_check
