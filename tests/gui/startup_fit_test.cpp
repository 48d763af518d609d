// A first start opens the window wide enough for the values of both
// properties panels in the platform's font; a stored size is kept as it is,
// and a box too narrow for its value marks the cut.
#include "random_styles.h"
#include "startup_fixture.h"
#include "waits.h"
#include "value_fit.h"

#include "app/startup_fit_lines.h"
#include "app/startup_fit_measures.h"
#include "platform/cpu_time.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/value_box.h"
#include "styles/style_line.h"
#include "styles/style_test_util.h"
#include "ui/panel_layout.h"
#include "ui/tab_support.h"
#include "ui/typical_values.h"
#include "units/unit_table.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <numeric>

using namespace startup_test;
using venmora::widgets::Edit;

namespace {

std::vector<Edit *> ValueBoxes(const TForm1 &f)
{
    return {f.E_as, f.E_wv, f.E_ap, f.E_dp, f.E_aq, f.E_fai, f.M_wv, f.hsk, f.hsv, f.hsj, f.hsy, f.haq};
}

// Whether the box shows `text` whole, reported with the box's width.
::testing::AssertionResult ShowsWhole(const Edit &e, const std::string &text)
{
    if (value_fit::ShowsWhole(e, QString::fromStdString(text)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e.objectName().toStdString() << " (" << e.width() << " px) cuts "
                                         << text;
}

// Whether a summary line shows `text` whole: the label sized to it ends
// within its panel.
bool LineFits(venmora::widgets::Label &line, const std::string &text)
{
    const std::string before = line.Caption();
    line.SetCaption(text);
    const bool fits = line.geometry().right() < line.parentWidget()->width();
    line.SetCaption(before);
    return fits;
}

// Both panels' boxes, each with the widest of the texts that any loaded
// style gives it.
venmora::ui::WidestValues WidestOverAllStyles(const TForm1 &f)
{
    venmora::ui::WidestValues widest;
    const auto see = [&widest](const venmora::ui::WidestValues &values) {
        for (const auto &[box, text] : values) {
            const auto seen = std::find_if(widest.begin(), widest.end(), [&](const auto &w) { return w.first == box; });
            const QFontMetrics fm(box->font());
            if (seen == widest.end())
                widest.emplace_back(box, text);
            else if (fm.horizontalAdvance(text) > fm.horizontalAdvance(seen->second))
                seen->second = text;
        }
    };
    for (int i = 0; i < static_cast<int>(f.DuctStyleNames.size()); ++i)
        see(venmora::ui::WidestDuctValues(f, i));
    for (int i = 0; i < static_cast<int>(f.DiffuserStyleNames.size()); ++i)
        see(venmora::ui::WidestOutletValues(f, i));
    return widest;
}

// The duct and the outlet tab: the style list and the controls a style
// changes.
struct Tab {
    const char *name;
    venmora::widgets::ComboBox *styles;
    venmora::ui::WidestValues (*widest)(const TForm1 &, int);
    venmora::widgets::Label *summary;
    venmora::widgets::RadioButton *list, *typed;
};

std::vector<Tab> Tabs(const TForm1 &f)
{
    return {{"duct", f.DuctStyleCB, &venmora::ui::WidestDuctValues, f.Select, f.RBT1, f.RBT2},
            {"outlet", f.KiguStyleCB, &venmora::ui::WidestOutletValues, f.Select2, f.bRB1, f.bRB2}};
}

// Picks style `i` of the tab as the user does and lets the window fit itself.
void Choose(TForm1 &f, const Tab &t, int i)
{
    t.styles->setCurrentIndex(i);
    emit t.styles->activated(i);
    f.FormResize(&f);
}

class StartupFitTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
    }

    // A long style list, as a shared collection brings it: each style with
    // limits of its own, one in eight in inch-pound units.
    static std::string ManyStyles(int count)
    {
        std::vector<std::string> duct, outlet;
        char line[160];
        for (int i = 0; i < count; ++i) {
            const bool inch = i % 8 == 7;
            std::snprintf(line, sizeof line,
                          inch ? "%d,\"Inch %d\",2,%.2f,%.2f,4.00,0.01,14.69598,68.00,0.00,4,6,1,1,3,1"
                               : "%d,\"Style %d\",2,%.2f,%.2f,%.2f,0.15,101.32500,20.00,0.00,0,%d,0,0,0,0",
                          i + 1, i, (inch ? 20.0 : 3.0) + (i % 97) * 0.1, (inch ? 0.05 : 0.5) + (i % 13) * 0.05,
                          2.0 + (i % 7), i % 2);
            duct.emplace_back(line);
            std::snprintf(line, sizeof line,
                          i % 8 == 7 ? "%d,\"Slot %d\",%.2f,%.2f,20.00,1,0,1,2"
                                     : "%d,\"Grille %d\",%.2f,%.2f,6.00,0,0,0,0",
                          i + 1, i, 40.0 + (i % 51), 1.5 + (i % 31) * 0.1);
            outlet.emplace_back(line);
        }
        return Section("Venmora_Duct.cfg", duct) + Section("Venmora_Defu.cfg", outlet);
    }

    static std::string StylesInEveryUnit(int count);
};

TEST_F(StartupFitTest, FirstStartHoldsTheWidestValueInEveryBox)
{
    WriteSettings("");
    TForm1 &f = Start();
    const int ppi = f.PixelsPerInch();
    EXPECT_GE(f.width(), ppi * 260 / 96);
    EXPECT_LE(f.frameGeometry().width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_GE(f.height(), ppi * 340 / 96);
    // Still centred, the panels ending two pixels below the duct panel's
    // last row.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = f.frameGeometry();
    EXPECT_EQ(outer.x(), screen.x() + (screen.width() - outer.width()) / 2);
    EXPECT_EQ(outer.y(), screen.y() + (screen.height() - outer.height()) / 2);
    EXPECT_EQ(f.d_pro->height(),
              std::max(f.M_wv->geometry().bottom(), f.L_da->geometry().bottom()) + 1 + 2);
    EXPECT_EQ(f.h_pro->height(), f.d_pro->height());
    const auto widest = WidestOverAllStyles(f);
    EXPECT_EQ(widest.size(), ValueBoxes(f).size());
    for (const auto &[box, text] : widest) {
        Edit *e = const_cast<Edit *>(box);
        EXPECT_TRUE(e->font().bold()) << e->objectName().toStdString();
        EXPECT_TRUE(ShowsWhole(*e, text.toStdString()));
        EXPECT_TRUE(ShowsWhole(*e, "0.0000"));
    }
    RecordProperty("default_client_width", f.width());
}

TEST_F(StartupFitTest, TheWidestValuesComeFromTheLoadedStyles)
{
    // The dynamic pressure of a large duct at a small flow needs five
    // decimals; the inch-pound style's standard flows run to six figures.
    WriteSettings("");
    TForm1 &f = Start();
    std::map<std::string, std::string> widest;
    for (const auto &[box, text] : WidestOverAllStyles(f))
        widest[box->objectName().toStdString()] = text.toStdString();
    EXPECT_GE(widest["E_ap"].size(), 7u) << widest["E_ap"];
    EXPECT_GE(widest["E_aq"].size(), 6u) << widest["E_aq"];
}

TEST_F(StartupFitTest, WidenedJustEnough)
{
    // A window a few pixels narrower than the fitted one cuts a value or a
    // summary line of some style: the widening adds no more than the
    // layout's rounding needs.
    WriteSettings("");
    const int width = Start().width();
    form_.reset();
    WriteSettings("[Window]\nLeft=0\nTop=0\nWidth=" + std::to_string(width - 12) + "\nHeight=400\n");
    TForm1 &f = Start();
    int cut = 0;
    for (const Tab &t : Tabs(f)) {
        for (int i = 0; i < t.styles->Count(); ++i) {
            Choose(f, t, i);
            for (const auto &[box, text] : t.widest(f, i))
                cut += !ShowsWhole(*box, text.toStdString());
            cut += !LineFits(*t.summary, t.summary->Caption());
        }
    }
    EXPECT_GT(cut, 0);
}

TEST_F(StartupFitTest, EveryStylesModeButtonsShowWhole)
{
    // The list-mode buttons carry the chosen style's length unit: whole
    // under every style, not only under the one applied at the start.
    WriteSettings("");
    TForm1 &f = Start();
    const auto whole = [&](const QWidget *b) {
        return b->x() + b->sizeHint().width() <= b->parentWidget()->width();
    };
    for (const Tab &t : Tabs(f)) {
        for (int i = 0; i < t.styles->Count(); ++i) {
            Choose(f, t, i);
            EXPECT_TRUE(whole(t.list)) << t.list->Caption() << " under " << t.name << " style " << i;
            EXPECT_TRUE(whole(t.typed)) << "under " << t.name << " style " << i;
        }
    }
}

TEST_F(StartupFitTest, LargerFontWidensFurther)
{
    WriteSettings("");
    const int normal = Start().width();
    form_.reset();
    WriteSettings("[Font]\nFont_Size=14\n");
    TForm1 &f = Start();
    EXPECT_GT(f.width(), normal);
    for (Edit *e : ValueBoxes(f))
        EXPECT_TRUE(ShowsWhole(*e, "0.0000"));
}

TEST_F(StartupFitTest, AFirstStartWithThousandsOfStylesCostsAboutWhatALaterStartDoes)
{
    // The fit sweeps the values of a bounded number of styles, finds the
    // styles with the same numbers and the same units through hashes, and
    // measures each style's texts at most once: with 4,000 styles of each
    // kind a first start costs a later one's time and the fit's own, some
    // tens of milliseconds whatever the count, where it once took a minute;
    // and each further style costs a first start about what it costs a
    // later one, as 16,000 styles against 4,000 show.
    const std::string window = "[Window]\nTop=10\nLeft=10\nWidth=360\nHeight=420\nD_prop=120\nH_prop=110\n";
    const auto start = [&](const std::string &settings, int count) {
        return [&, settings, count] {
            WriteSettings(settings);
            // The fit sweeps styles on threads of its own: all of them count.
            const double t0 = venmora::test::ProcessCpuSeconds();
            TForm1 &f = Start();
            const double seconds = venmora::test::ProcessCpuSeconds() - t0;
            EXPECT_EQ(f.DuctStyleCB->Count(), count);
            EXPECT_EQ(f.KiguStyleCB->Count(), count);
            form_.reset();
            return seconds;
        };
    };
    const std::string few = ManyStyles(4000), many = ManyStyles(16000);
    const std::function<double()> starts[] = {start(window + few, 4000), start(few, 4000), start(window + many, 16000),
                                              start(many, 16000)};
    enum { kLater, kFirst, kLaterOfMany, kFirstOfMany };
    // Twice to three times here; a fit of every style, or of hundreds, costs
    // tens of times a later start.
    constexpr double kMaxFirstOverLater = 10;
    // About one and a half here: a style adds its key and its numbers to the
    // fit, against what its reading and its list entries cost any start. A
    // search for equal styles that compares each with those before it shows
    // too little here beside a later start's own growth, at the most styles
    // a list holds: that search is timed by itself, against a list as long
    // of one style again (FitStyles.EqualStylesAreFoundAtALookEach).
    constexpr double kMaxFirstGrowthOverLater = 3;
    for (const auto &s : starts)
        s();  // warm: each start's first run pays for its first file of the size
    const int runs = venmora::test::RunsAboveTheFloor(starts[kLater]());
    double least[std::size(starts)];
    std::fill(std::begin(least), std::end(least), 1e300);
    double firstOverLater = 0, growthOverLater = 0;
    for (int round = 0; round < venmora::test::kRounds; ++round) {
        for (std::size_t i = 0; i < std::size(starts); ++i)
            least[i] = std::min(least[i], venmora::test::CpuSecondsOfRuns(runs, starts[i]));
        firstOverLater = least[kFirst] / least[kLater];
        growthOverLater = (least[kFirstOfMany] - least[kFirst]) /
                          std::max(least[kLaterOfMany] - least[kLater], venmora::test::kLeastReferenceCpuSeconds);
        if (firstOverLater < kMaxFirstOverLater && growthOverLater < kMaxFirstGrowthOverLater)
            break;
    }
    RecordProperty("first_over_later_start", std::to_string(firstOverLater));
    RecordProperty("growth_of_first_over_later_start", std::to_string(growthOverLater));
    EXPECT_LT(firstOverLater, kMaxFirstOverLater) << least[kFirst] / runs << " s against " << least[kLater] / runs;
    EXPECT_LT(growthOverLater, kMaxFirstGrowthOverLater)
        << "16,000 styles: " << least[kFirstOfMany] / runs << " s against " << least[kLaterOfMany] / runs
        << "; 4,000: " << least[kFirst] / runs << " s against " << least[kLater] / runs;
    EXPECT_TRUE(Texts().empty());
}

// `count` styles of each kind, style i in the i-th combination of units
// (every one of the 1260 of a duct style and the 108 of an outlet style
// comes once `count` reaches them), its values written in its own units.
std::string StartupFitTest::StylesInEveryUnit(int count)
{
    venmora::UnitTable units;
    venmora::InitUnits(units, 9.80665);
    std::vector<std::string> duct, outlet;
    for (int i = 0; i < count; ++i) {
        venmora::DuctSelectionStyle d;
        d.StyleName = "Duct " + std::to_string(i);
        d.Material = 2;
        d.MaxVelocity = 4 + i % 9;
        d.MaxLoss = 0.1 + (i % 5) * 0.05;
        d.MaxAspect = 4;
        d.Roughness = 0.15;
        d.Pressure = 101.325;
        d.Temperature = 20;
        d.FlowUnit = i % venmora::FlowUnitCount;
        d.LossUnit = i / 6 % venmora::LossUnitCount;
        d.VelocityUnit = i / 42 % venmora::VelocityUnitCount;
        d.LengthUnit = i / 126 % venmora::LengthUnitCount;
        d.PressureUnit = i / 252 % venmora::PressureUnitCount;
        d.TempUnit = i % venmora::TempUnitCount;
        duct.push_back(venmora::FormatDuctRecord(d, i + 1, units));
        venmora::DiffuserSelectionStyle o;
        o.StyleName = "Outlet " + std::to_string(i);
        o.FreeArea = 50 + i % 40;
        o.MaxVelocity = 2 + (i % 7) * 0.5;
        o.MaxAspect = 6;
        o.FlowUnit = i % venmora::FlowUnitCount;
        o.VelocityUnit = i / 6 % venmora::VelocityUnitCount;
        o.LengthUnit = i / 18 % venmora::LengthUnitCount;
        o.AreaUnit = i / 36 % venmora::AreaUnitCount;
        outlet.push_back(venmora::FormatDiffuserRecord(o, i + 1, units));
    }
    return Section("Venmora_Duct.cfg", duct) + Section("Venmora_Defu.cfg", outlet);
}

TEST_F(StartupFitTest, AFirstStartLaysTheWindowOutAsOftenWhateverTheStylesAndTheirUnits)
{
    // Each set of unit captions is measured once and worked out from one
    // layout of the window per width tried: a few styles in a few sets of
    // units and a list in every set there is take about as many layouts.
    const auto layouts = [&](int count) {
        WriteSettings(StylesInEveryUnit(count));
        const long before = venmora::ui::LayoutPasses();
        TForm1 &f = Start();
        const long passes = venmora::ui::LayoutPasses() - before;
        EXPECT_EQ(f.DuctStyleCB->Count(), count);
        form_.reset();
        return passes;
    };
    const long few = layouts(4);
    const long every = layouts(1260);
    RecordProperty("layouts_4_styles", static_cast<int>(few));
    RecordProperty("layouts_1260_styles", static_cast<int>(every));
    // A few more widths may be tried to fit the wider values of more styles:
    // one round of widening and a halving of the width range per pass.
    EXPECT_LE(every, few + 16) << few << " layouts for 4 styles";
    EXPECT_TRUE(Texts().empty());
}

TEST_F(StartupFitTest, InALongListTheStylesWhoseValuesRunWidestStillFit)
{
    // Far more styles than the fit sweeps, and deep in the list the one
    // with the lowest velocity limit, whose large ducts give the widest
    // values: the first start holds its values and its summary line.
    std::string styles = ManyStyles(600);
    const std::string slow = "901,\"Slow\",2,0.80,0.05,8.00,0.15,101.32500,20.00,0.00,0,0,0,0,0,0";
    styles.insert(styles.find("[Venmora_Defu.cfg]"), "600=" + slow + "\n");
    WriteSettings(styles);
    TForm1 &f = Start();
    ASSERT_EQ(f.DuctStyleCB->Count(), 601);
    const Tab duct = Tabs(f).front();
    Choose(f, duct, 600);
    const auto widest = venmora::ui::WidestDuctValues(f, 600);
    ASSERT_FALSE(widest.empty());
    for (const auto &[box, text] : widest)
        EXPECT_TRUE(ShowsWhole(*box, text.toStdString()));
    EXPECT_TRUE(LineFits(*duct.summary, duct.summary->Caption()));
}

TEST_F(StartupFitTest, TheWidestSummaryLineOfAListOfManyUnitsAndLimitsIsFound)
{
    // Lines of styles in the same units whose numbers have as many digits
    // in the same places are equally wide where the font's digits are: the
    // fit finds a line as wide as the widest that any style shows once
    // chosen, though it writes few of them; also where those styles come
    // after the first stretch of the list the fit keys side by side (1,024
    // styles), here all of the usual example.
    const random_styles::Lists drawn = random_styles::Draw(300, 27);
    venmora::UnitTable units;
    venmora::InitUnits(units, 9.80665);
    random_styles::Lists styles;
    const venmora::DuctSelectionStyle d = venmora::test::StandardDuct();
    const venmora::DiffuserSelectionStyle o = venmora::test::GrilleA();
    for (int i = 1; i <= 1024; ++i) {
        styles.duct.push_back(venmora::FormatDuctRecord(d, i, units));
        styles.outlet.push_back(venmora::FormatDiffuserRecord(o, i, units));
    }
    // Numbered on from there.
    const auto renumbered = [](const std::string &record, std::size_t n) {
        return std::to_string(n) + record.substr(record.find(','));
    };
    for (std::size_t i = 0; i < drawn.duct.size(); ++i) {
        styles.duct.push_back(renumbered(drawn.duct[i], styles.duct.size() + 1));
        styles.outlet.push_back(renumbered(drawn.outlet[i], styles.outlet.size() + 1));
    }
    WriteSettings(Section("Venmora_Duct.cfg", styles.duct) + Section("Venmora_Defu.cfg", styles.outlet));
    TForm1 &f = Start();
    for (const Tab &t : Tabs(f)) {
        SCOPED_TRACE(t.name);
        QLabel probe;
        probe.setFont(t.summary->font());
        const auto width = [&](const QString &line) {
            probe.setText(line);
            return probe.sizeHint().width();
        };
        std::vector<int> all(static_cast<std::size_t>(t.styles->Count()));
        std::iota(all.begin(), all.end(), 0);
        const std::optional<QString> found = venmora::startup::WidestSummaryLine(f, t.list == f.RBT1, all);
        ASSERT_TRUE(found);
        QString widest;
        for (const int i : all) {
            Choose(f, t, i);
            const QString shown = QString::fromStdString(t.summary->Caption());
            if (width(shown) > width(widest))
                widest = shown;
        }
        EXPECT_EQ(width(*found), width(widest)) << found->toStdString() << " against " << widest.toStdString();
    }
}

TEST_F(StartupFitTest, StoredSizeIsKeptAndANarrowBoxMarksTheCutAndShowsTheWholeValueOnHover)
{
    // The default width at this density, or the window's least width where
    // that is wider: the boxes have some room.
    const int width = static_cast<int>(260 * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 96);
    WriteSettings("[Window]\nLeft=10\nTop=10\nWidth=" + std::to_string(width) + "\nHeight=400\n");
    TForm1 &f = Start();
    f.show();
    ASSERT_TRUE(gui_wait::Exposed(&f));
    const int frame = f.frameGeometry().width() - f.width();
    EXPECT_EQ(f.frameGeometry(), QRect(10, 10, std::max(width, f.minimumWidth() + frame), 400));
    auto &box = dynamic_cast<venmora::widgets::ValueBox &>(*f.E_ap);
    box.SetText("1234567.891");
    ASSERT_FALSE(ShowsWhole(box, "1234567.891"));
    // Its start and an ellipsis, never a part that reads as another number.
    ASSERT_TRUE(box.IsCut());
    const QString shown = box.ShownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(QStringLiteral("1234567.891").startsWith(shown.chopped(1))) << shown.toStdString();
    // Painted as the box paints that shorter text of its own.
    const QImage marked = box.grab().toImage();
    const QString full = box.text();
    box.setText(shown);
    ASSERT_FALSE(box.IsCut());
    EXPECT_EQ(box.grab().toImage(), marked);
    box.setText(full);

    // Copied through its label, selected whole: still its start and the
    // ellipsis, selected, never the number's tail.
    ASSERT_TRUE(gui_wait::Activate(&f));
    // The focus first in the tab, whose entry hands it to the flow box.
    f.Q1->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(f.L_dy, Qt::LeftButton);
    ASSERT_TRUE(box.hasFocus());
    ASSERT_EQ(box.selectedText(), full);
    const QImage selected = box.grab().toImage();
    box.setText(shown);
    box.selectAll();
    EXPECT_EQ(box.grab().toImage(), selected);
    box.setText(full);
    f.Q1->setFocus();

    // Hovering shows the whole value; a value that fits is shown as it is.
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&box, &hover);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("1234567.891"));
    QToolTip::hideText();
    box.SetText("1");
    EXPECT_FALSE(box.IsCut());
    EXPECT_EQ(box.ShownText(), QStringLiteral("1"));
}

} // namespace

// What a candidate list lacks for two rows is measured by where the list
// really starts its second row, in the fonts of both languages' sizes.
TEST(ListDeficit, AListRaisedByItsDeficitShowsTwoRowsInItsFirstColumn)
{
    for (const int points : {8, 9, 10, 12}) {
        SCOPED_TRACE(points);
        venmora::widgets::ListBox list;
        list.SetFontSize(points);
        list.SetColumns(4);
        for (int i = 0; i < 12; ++i)
            list.AddItem("400x200");
        list.resize(200, 20);
        list.show();
        const auto secondRowOnTheFirstColumn = [&list](int height) {
            list.resize(200, height);
            QApplication::processEvents();
            list.doItemsLayout();
            return list.visualItemRect(list.item(1)).x() == list.visualItemRect(list.item(0)).x();
        };
        const int raised = list.height() + venmora::startup::ListDeficit(list);
        EXPECT_TRUE(secondRowOnTheFirstColumn(raised)) << raised << " px";
        EXPECT_FALSE(secondRowOnTheFirstColumn(raised - 1)) << raised - 1 << " px";
    }
}
