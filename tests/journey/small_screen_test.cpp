// The settings dialog and the main window on the screen the run gives
// (VENMORA_TEST_SCREEN and VENMORA_TEST_XFT_DPI: CMake runs these on
// 1024x768 and 800x600 screens, also scaled by 1.5), in English and in
// Japanese, at every font size the dialog offers: the main window's first
// start lies whole on the screen; the dialog opened with a click lies whole
// on it, every text it shows is whole or cut with a mark that keeps its
// access key and reads otherwise than its neighbours, every unit list has
// room for each of its units, every row of the style list is whole or cut
// with a mark, every button lies within the screen (those of its content
// within what it scrolls), and its Cancel takes a click. An access key that
// puts the focus on a control of the body scrolled out of sight brings it
// into view.
#include "journey_fixture.h"

#include "gui/text_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <map>
#include <optional>

using namespace journey;

namespace {

struct ScreenCase {
    bool japanese;
    int fontSize;
};

class SmallScreenTest : public JourneyTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The screen in Qt's pixels.
    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }

    // The X server's screen, as the run gives it (journey_main.cpp), and a
    // window's outer bounds on it, the frame the window manager drew
    // included.
    static QRect ServerScreen()
    {
        const QStringList size = qEnvironmentVariable("VENMORA_TEST_SCREEN", "1280x1024").split(QLatin1Char('x'));
        return QRect(0, 0, size.value(0).toInt(), size.value(1).toInt());
    }

    static QRect OuterOf(Script &s, QWidget *w)
    {
        const unsigned long id = s.Gui([w] { return static_cast<unsigned long>(w->winId()); });
        const xtest::Rect f = s.X().Frame(id);
        return QRect(f.x, f.y, f.width, f.height);
    }

    static std::string Describe(const QRect &r) { return text_fit::Describe(r); }

    // The access key a caption names ("&F"), empty for none.
    static QString KeyOf(const QString &caption)
    {
        for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
             i = caption.indexOf(QLatin1Char('&'), i + 2))
            if (caption.at(i + 1) != QLatin1Char('&'))
                return caption.mid(i, 2);
        return {};
    }

    // The texts of the controls of one kind that share a container as they
    // show, cut or whole, with the text each stands for.
    static std::map<const QWidget *, std::vector<std::pair<QString, QString>>> ShownByContainer(TDuctStyle &d)
    {
        std::map<const QWidget *, std::vector<std::pair<QString, QString>>> shown;
        for (const venmora::widgets::Button *b : d.findChildren<venmora::widgets::Button *>())
            if (b->isVisibleTo(&d))
                shown[b->parentWidget()].emplace_back(b->ShownText(), b->text());
        for (const venmora::widgets::Label *l : d.findChildren<venmora::widgets::Label *>())
            if (l->isVisibleTo(&d) && !l->text().isEmpty())
                shown[l->parentWidget()].emplace_back(l->ShownText(), l->text());
        return shown;
    }

    // What the dialog does not show as it should.
    static std::vector<std::string> Faults(TDuctStyle &d)
    {
        std::vector<std::string> faults;
        for (const text_fit::Cut &c : text_fit::CutTexts(&d, text_fit::Marks::Allowed))
            faults.push_back(c.Describe());
        // A cut caption keeps its access key.
        for (const venmora::widgets::Button *b : d.findChildren<venmora::widgets::Button *>()) {
            const QString key = KeyOf(b->text());
            if (b->isVisibleTo(&d) && !key.isEmpty() && !b->ShownText().contains(key))
                faults.push_back(b->objectName().toStdString() + " \"" + b->ShownText().toStdString() +
                                 "\" without its key " + key.toStdString());
        }
        // Neighbours that stand for other texts read otherwise.
        for (const auto &[container, texts] : ShownByContainer(d))
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    if (texts[i].first == texts[j].first && texts[i].second != texts[j].second)
                        faults.push_back("\"" + texts[i].second.toStdString() + "\" and \"" +
                                         texts[j].second.toStdString() + "\" both read \"" +
                                         texts[i].first.toStdString() + "\"");
        // A unit list shows whichever unit is in force whole: a unit cut
        // short reads as any that starts alike.
        for (venmora::widgets::ComboBox *cb : {d.CB_SZ, d.CB_FL, d.CB_FV, d.CB_LS, d.CB_PR, d.CB_TM}) {
            if (!cb->isVisibleTo(&d))
                continue;
            const int current = cb->ItemIndex();
            for (int i = 0; i < cb->Count(); ++i) {
                cb->SetItemIndex(i);
                if (cb->IsCut())
                    faults.push_back(cb->objectName().toStdString() + " shows \"" + cb->ShownText().toStdString() +
                                     "\" for \"" + cb->ItemText(i) + "\"");
            }
            cb->SetItemIndex(current);
        }
        for (const std::string &row : text_fit::RowsCutWithoutMark(d.SGN))
            faults.push_back("style list row " + row);
        const QRect screen = Screen();
        const QRect content(d.DialogContent->mapToGlobal(QPoint(0, 0)), d.DialogContent->size());
        for (const QPushButton *b : d.findChildren<QPushButton *>()) {
            if (!b->isVisibleTo(&d))
                continue;
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            if (d.DialogContent->isAncestorOf(b) ? !content.contains(r) : !screen.contains(r))
                faults.push_back(b->objectName().toStdString() + " " + Describe(r) + " out of reach");
        }
        return faults;
    }
};

TEST_P(SmallScreenTest, TheMainWindowAndTheSettingsDialogOpenWholeOnTheScreen)
{
    JOURNEY_NEED_SESSION();
    const ScreenCase c = GetParam();
    WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) + "\n", c.japanese ? 1 : 0);
    // The places, kept as the closing figures of a run (its XML output).
    std::vector<std::pair<std::string, std::string>> figures;
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        const QRect screen = ServerScreen();
        const QRect main = OuterOf(s, &f);
        EXPECT_TRUE(screen.contains(main)) << "the main window " << Describe(main) << " on " << Describe(screen);
        figures.emplace_back("main_window", Describe(main));
        for (const int kind : {0, 1}) {
            SCOPED_TRACE(kind == 0 ? "duct styles" : "outlet styles");
            if (kind == 1)
                ShowTabByClick(s, f, 1);
            TDuctStyle &d = OpenSettingsWithClick(s, kind == 0 ? f.Set_Button1 : f.Set_Button2);
            const QRect outer = OuterOf(s, &d);
            EXPECT_TRUE(screen.contains(outer)) << "the dialog " << Describe(outer) << " on " << Describe(screen);
            figures.emplace_back(kind == 0 ? "duct_dialog" : "outlet_dialog", Describe(outer));
            const std::vector<std::string> faults = s.Gui([&d] { return Faults(d); });
            std::string listed;
            for (const std::string &fault : faults)
                listed += "\n  " + fault;
            EXPECT_TRUE(faults.empty()) << listed;
            const QPointer<TDuctStyle> open(&d);
            s.Need(s.Click(d.BtnCancel), "the click on Cancel did not arrive");
            s.Need(s.WaitFor([open] { return !open || !open->isVisible(); }), "Cancel did not close the dialog");
        }
    });
    for (const auto &[key, value] : figures)
        RecordProperty(key, value);
}

// Clicks into the scroll bar's trough beside its handle until the bar has
// gone as far as it goes toward its end (or its start).
void ScrollWithClicks(Script &s, QScrollBar *bar, bool toEnd)
{
    for (int clicks = 0; clicks < 100; ++clicks) {
        const std::optional<QPoint> at = s.Gui([bar, toEnd]() -> std::optional<QPoint> {
            if (!bar->isVisible() || bar->value() == (toEnd ? bar->maximum() : bar->minimum()))
                return std::nullopt;
            QStyleOptionSlider opt;
            opt.initFrom(bar);
            opt.subControls = QStyle::SC_All;
            opt.orientation = bar->orientation();
            if (bar->orientation() == Qt::Horizontal)
                opt.state |= QStyle::State_Horizontal;
            opt.minimum = bar->minimum();
            opt.maximum = bar->maximum();
            opt.sliderPosition = opt.sliderValue = bar->value();
            opt.singleStep = bar->singleStep();
            opt.pageStep = bar->pageStep();
            const QRect page = bar->style()->subControlRect(
                QStyle::CC_ScrollBar, &opt, toEnd ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage, bar);
            return bar->mapToGlobal(page.center());
        });
        if (!at)
            return;
        s.Need(s.ClickAt(*at), "the click on the scroll bar did not arrive");
    }
    s.Need(false, "the scroll bar did not reach its end");
}

TEST_P(SmallScreenTest, AnAccessKeyBringsTheControlItFocusesIntoView)
{
    JOURNEY_NEED_SESSION();
    const ScreenCase c = GetParam();
    WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) + "\n", c.japanese ? 1 : 0);
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        QScrollBar *across = d.DialogBody->horizontalScrollBar();
        QScrollBar *down = d.DialogBody->verticalScrollBar();
        // Each group's key, pressed with the body scrolled as far away from
        // the group as it goes: the units lie at the bottom left, the
        // interface choices at the bottom right.
        const struct {
            const char *key;
            QWidget *group;
            bool groupOnTheRight;
        } keys[] = {{"Alt+u", d.G_unit, false}, {"Alt+i", d.GB_UI, true}};
        for (const auto &k : keys) {
            SCOPED_TRACE(k.key);
            ScrollWithClicks(s, across, !k.groupOnTheRight);
            ScrollWithClicks(s, down, false);
            s.Need(s.WaitForKeys(&d), "the dialog has not the keys");
            s.Need(s.Key(k.key), std::string(k.key) + " did not arrive");
            QWidget *group = k.group;
            s.Need(s.WaitFor([group] {
                       return QApplication::focusWidget() && group->isAncestorOf(QApplication::focusWidget());
                   }),
                   std::string(k.key) + " did not put the focus into its group");
            // As much of the control in view as the body holds.
            const std::string seen = s.Gui([&d] {
                QWidget *w = QApplication::focusWidget();
                const QRect view = d.DialogBody->viewport()->rect();
                const QRect at(w->mapTo(d.DialogBody->viewport(), QPoint(0, 0)), w->size());
                const QRect shown = at.intersected(view);
                if (shown.width() == std::min(at.width(), view.width()) &&
                    shown.height() == std::min(at.height(), view.height()))
                    return std::string();
                return NameOf(w) + " " + Describe(at) + " in view " + Describe(view);
            });
            EXPECT_EQ(seen, "") << "the control the key focused lies out of view";
        }
        const QPointer<TDuctStyle> open(&d);
        s.Need(s.Click(d.BtnCancel), "the click on Cancel did not arrive");
        s.Need(s.WaitFor([open] { return !open || !open->isVisible(); }), "Cancel did not close the dialog");
    });
}

std::string CaseName(const ::testing::TestParamInfo<ScreenCase> &info)
{
    return std::string(info.param.japanese ? "Japanese" : "English") + std::to_string(info.param.fontSize) + "pt";
}

INSTANTIATE_TEST_SUITE_P(AtEveryOfferedSize, SmallScreenTest,
                         ::testing::Values(ScreenCase{false, 8}, ScreenCase{false, 9}, ScreenCase{false, 10},
                                           ScreenCase{false, 11}, ScreenCase{false, 12}, ScreenCase{true, 8},
                                           ScreenCase{true, 9}, ScreenCase{true, 10}, ScreenCase{true, 11},
                                           ScreenCase{true, 12}),
                         CaseName);

} // namespace
