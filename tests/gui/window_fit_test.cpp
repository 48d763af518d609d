// The window as it opens fits the platform's fonts: in English and in
// Japanese, at every interface font size the settings dialog offers (CMake
// runs these again at 144 pixels per inch and in the Japanese locale),
// every row of both properties panels shows, both candidate lists show two
// whole rows and every candidate whole, a table of typical results shows
// whole in every value box, each label of a properties panel stands on the
// line of its value, and a round candidate is drawn as the rectangles are;
// a window stored narrower than any use opens at its least width, where
// every value box keeps room for its cut mark and no label runs into the
// next. A restart for a new language or font widens the window and raises
// the stored panel heights to what the new font needs, and only then.
#include "program_process.h"
#include "waits.h"
#include "startup_fixture.h"
#include "fit_check.h"
#include "text_look.h"
#include "value_fit.h"
#include "app/panel_heights.h"
#include "app/shutdown.h"
#include "app/startup_steps.h"
#include "platform/ini_file.h"
#include "platform/widgets/value_box.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>


using namespace startup_test;
using venmora::widgets::Edit;
using venmora::widgets::ListBox;

namespace {

// The labels and boxes of a properties panel that do not lie whole inside it.
std::vector<std::string> RowsCut(const QWidget *panel)
{
    std::vector<std::string> cut;
    for (const QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(panel))
            continue;
        const auto *label = qobject_cast<const QLabel *>(w);
        if (!qobject_cast<const QLineEdit *>(w) && !(label && !label->text().trimmed().isEmpty()))
            continue;
        if (!panel->rect().contains(w->geometry()))
            cut.push_back(w->objectName().toStdString() + " " + std::to_string(w->geometry().bottom()) + " of " +
                          std::to_string(panel->height()));
    }
    return cut;
}

// Whole rows a candidate list shows above its scroll bar.
int WholeRowsShown(const ListBox *list)
{
    // Where the list puts its second row, as it lays its rows out.
    if (list->count() < 2)
        return list->count();
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    if (second.top() <= first.top())
        return 1;
    const int row = second.top() - first.top();
    return (list->viewport()->height() - first.top()) / row;
}

struct FitCase {
    bool japanese;
    int fontSize;
};

void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << (c.japanese ? "Japanese " : "English ") << c.fontSize << " pt";
}

class FitFixture : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
        venmora::startup::SetRestartedForAppearance(false);
    }
    void TearDown() override
    {
        venmora::startup::SetRestartedForAppearance(false);
        StartupTest::TearDown();
    }

    void CopyJapaneseModule()
    {
        QFile::copy(QCoreApplication::applicationDirPath() + "/venmora.JPN",
                    QString::fromStdString(prog_ + "/venmora.JPN"));
    }

    TForm1 &Shown(TForm1 &f)
    {
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        return f;
    }

    // Styles that between them show every unit of every quantity, values in
    // their own units: style i takes unit i of each quantity (its last one
    // where the quantity has fewer).
    static std::string StylesInEveryUnit()
    {
        std::vector<std::string> duct, outlet;
        for (int i = 0; i < 7; ++i) {
            const auto u = [i](int count) { return std::to_string(std::min(i, count - 1)); };
            duct.push_back(std::to_string(i + 1) + ",\"Duct " + std::to_string(i) +
                           "\",2,10.00,1.00,4.00,0.15,101.325,20.00,0.00," + u(6) + "," + u(7) + "," + u(3) + "," +
                           u(2) + "," + u(5) + "," + u(2));
            outlet.push_back(std::to_string(i + 1) + ",\"Outlet " + std::to_string(i) + "\",70.00,2.50,6.00," + u(6) +
                             "," + u(3) + "," + u(2) + "," + u(3));
        }
        return Section("Venmora_Duct.cfg", duct) +
               Section("Venmora_Defu.cfg", outlet);
    }

    // Every row of both panels and two candidate rows on each tab, once the
    // lists hold candidates; what is cut goes to `faults`.
    static void LookAtRows(TForm1 &f, const std::string &state, std::vector<std::string> &faults)
    {
        for (const QWidget *panel : {static_cast<QWidget *>(f.d_pro), static_cast<QWidget *>(f.h_pro)})
            for (const std::string &r : RowsCut(panel))
                faults.push_back(state + ": " + panel->objectName().toStdString() + " hides " + r);
        // Each list on its own page: a hidden page's list has its size, but
        // its viewport follows only once shown.
        for (const ListBox *list : {f.whl, f.hsbox})
            if (list->isVisible() && list->count() > 1 && WholeRowsShown(list) < 2)
                faults.push_back(state + ": " + list->objectName().toStdString() + " shows " +
                                 std::to_string(WholeRowsShown(list)) + " rows in " +
                                 std::to_string(list->viewport()->height()) + " px of " +
                                 std::to_string(list->height()) + " (window " + std::to_string(f.height()) + ")");
    }
};

class WindowFitTest : public FitFixture, public ::testing::WithParamInterface<FitCase> {};

using fit_check::Joined;

TEST_P(WindowFitTest, FirstStartShowsEveryRowTwoCandidatesAndTypicalValuesWhole)
{
    const FitCase c = GetParam();
    if (c.japanese)
        CopyJapaneseModule();
    WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) + "\n", c.japanese ? 1 : 0);
    TForm1 &f = Shown(Start());
    ASSERT_EQ(venmora::LoadStr(1089), c.japanese ? "JPN" : "ENU");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(f.frameGeometry().width(), available.width());
    EXPECT_LE(f.frameGeometry().height(), available.height());

    const std::vector<std::string> faults = fit_check::TypicalResultsCut(f, &LookAtRows);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    RecordProperty("client_size", std::to_string(f.width()) + "x" + std::to_string(f.height()));
}

TEST_P(WindowFitTest, EachLabelStandsOnTheLineOfItsValue)
{
    // Rows 2 to 5 of both panels: a box is taller than its label and
    // centres its text, the label's caption (ending in a colon, which
    // stands on the baseline) must still read on the value's line.
    const FitCase c = GetParam();
    if (c.japanese)
        CopyJapaneseModule();
    WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) + "\n", c.japanese ? 1 : 0);
    TForm1 &f = Shown(Start());
    struct Row {
        venmora::widgets::Label *label;
        Edit *value;
    };
    const std::vector<std::pair<venmora::widgets::TabSheet *, std::vector<Row>>> panels = {
        {f.TS_1,
         {{f.L_ap, f.E_as}, {f.L_ve, f.E_wv}, {f.L_dy, f.E_ap}, {f.L_dp, f.E_dp}, {f.L_sf, f.E_aq},
          {f.L_ed, f.E_fai}, {f.L_da, f.M_wv}}},
        {f.TS_2, {{f.L_fa, f.hsk}, {f.l_hm, f.hsj}, {f.L_sv2, f.hsv}, {f.l_ym, f.hsy}, {f.L_sf2, f.haq}}},
    };
    std::vector<std::string> faults;
    for (const auto &[page, rows] : panels) {
        f.PC_1->SetActivePage(page);
        for (const Row &r : rows)
            r.value->SetText("111");  // digits with flat feet
        QCoreApplication::processEvents();
        for (const Row &r : rows) {
            const int caption = text_look::LowestInkOfLastCharacter(r.label->grab().toImage());
            const QImage box = r.value->grab().toImage();
            const int value = text_look::LowestInk(box, 0, box.width() - 1);
            ASSERT_GE(caption, 0) << r.label->objectName().toStdString();
            ASSERT_GE(value, 0) << r.value->objectName().toStdString();
            const int off = (r.label->y() + caption) - (r.value->y() + value);
            if (std::abs(off) > 1)
                faults.push_back(r.label->Caption() + " stands " + std::to_string(-off) + " px above its value");
        }
    }
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_P(WindowFitTest, RoundCandidatesAreDrawnInTheFaceAndOnTheLineOfTheOthers)
{
    // The digits of a round size ("276φ") look as those of a rectangle
    // ("276x100") do: one face, one baseline.
    const FitCase c = GetParam();
    if (c.japanese)
        CopyJapaneseModule();
    WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) + "\n", c.japanese ? 1 : 0);
    TForm1 &f = Shown(Start());
    ListBox &list = *f.whl;
    list.Clear();
    for (const char *size : {"276", "276\u03C6", "276x100"})
        list.AddItem(size);
    QCoreApplication::processEvents();
    const int width = 8 * QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("276x100"));
    // Up to where the digits' ink ends, short of the next character's.
    const int digits = text_look::RightmostInk(text_look::PaintedRow(list, 0, width)) - 1;
    ASSERT_GT(digits, 0);
    const QImage round = text_look::PaintedRow(list, 1, width);
    const QImage rectangle = text_look::PaintedRow(list, 2, width);
    EXPECT_EQ(round.copy(0, 0, digits, round.height()), rectangle.copy(0, 0, digits, rectangle.height()));
}

// The first start after the import of an earlier version's settings finds a
// placement stored: the earlier version's panel heights, or the default the
// import writes without them. Every row of both panels shows all the same,
// and a height the earlier version stored that is tall enough stays.
TEST_P(WindowFitTest, TheFirstStartAfterAnImportShowsEveryRow)
{
    const FitCase c = GetParam();
    if (c.japanese)
        CopyJapaneseModule();
    QTemporaryDir prefix;
    const QByteArray savedPrefix = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    const struct {
        const char *what;
        const char *values;
        int kept;  // the height given back at the end, 0: any
    } imports[] = {
        {"no panel heights", "", 0},
        {"low panel heights", "\"D_prop\"=dword:0000001e\n\"H_prop\"=dword:00000019\n", 0},
        {"tall panel heights", "\"D_prop\"=dword:00000190\n\"H_prop\"=dword:000001a4\n", 400},
    };
    for (const auto &import : imports) {
        SCOPED_TRACE(import.what);
        WriteText(prefix.filePath(QStringLiteral("user.reg")).toStdString(),
                  std::string("WINE REGISTRY Version 2\n\n[Software\\\\Brivane\\\\Venmora] 1700000000\n") +
                      import.values);
        WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) + "\n", c.japanese ? 1 : 0);
        TForm1 &f = Shown(Start());
        ASSERT_TRUE(venmora::IniFile(settings_).ValueExists("Window", "D_prop")) << "nothing imported";
        std::vector<std::string> faults;
        for (venmora::widgets::TabSheet *page : {f.TS_1, f.TS_2}) {
            f.PC_1->SetActivePage(page);
            QCoreApplication::processEvents();
            LookAtRows(f, import.what, faults);
        }
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        if (import.kept > 0) {
            EXPECT_EQ(venmora::startup::PanelHeightToStore(*f.d_pro), import.kept);
            EXPECT_EQ(venmora::startup::PanelHeightToStore(*f.h_pro), import.kept + 20);
        }
        std::printf("[ import ] %s %d pt, %s: panels %d and %d px\n", c.japanese ? "Japanese" : "English",
                    c.fontSize, import.what, f.d_pro->height(), f.h_pro->height());
        form_.reset();
    }
    if (savedPrefix.isNull())
        qunsetenv("WINEPREFIX");
    else
        qputenv("WINEPREFIX", savedPrefix);
}

// The labels and boxes of a properties panel that overlap one another or
// reach out of the panel's width.
std::vector<std::string> Overlaps(const QWidget *panel)
{
    std::vector<const QWidget *> shown;
    for (const QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto *label = qobject_cast<const QLabel *>(w);
        if (w->isVisibleTo(panel) && (!label || !label->text().trimmed().isEmpty()) && w->height() > 1)
            shown.push_back(w);
    }
    std::vector<std::string> faults;
    const auto name = [](const QWidget *w) {
        const auto *label = qobject_cast<const QLabel *>(w);
        return w->objectName().toStdString() + (label ? " \"" + label->text().toStdString() + "\"" : "") + " " +
               std::to_string(w->x()) + "+" + std::to_string(w->width());
    };
    for (const QWidget *a : shown) {
        if (a->x() < 0 || a->geometry().right() >= panel->width())
            faults.push_back(name(a) + " out of the panel's " + std::to_string(panel->width()) + " px");
        for (const QWidget *b : shown)
            if (a < b && a->geometry().intersects(b->geometry()))
                faults.push_back(name(a) + " overlaps " + name(b));
    }
    return faults;
}

TEST_P(WindowFitTest, ANarrowWindowKeepsRoomForEveryValueAndItsLabel)
{
    // A window stored narrower than any use (the user dragged it so) opens
    // at its least width, and cannot be made narrower: there every value
    // box of both panels holds at least the cut mark, the flow box a few
    // digits, and no label runs into its neighbour or out of its panel,
    // whichever units the chosen style shows.
    const FitCase c = GetParam();
    if (c.japanese)
        CopyJapaneseModule();
    WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) +
                      "\n[Window]\nLeft=10\nTop=10\nWidth=150\nHeight=450\n" + StylesInEveryUnit(),
                  c.japanese ? 1 : 0);
    TForm1 &f = Shown(Start());
    ASSERT_EQ(venmora::LoadStr(1089), c.japanese ? "JPN" : "ENU");
    ASSERT_GT(f.width(), 150);
    EXPECT_EQ(f.width(), f.minimumWidth());
    f.resize(150, f.height());
    EXPECT_EQ(f.width(), f.minimumWidth());
    std::vector<std::string> faults;
    for (const fit_check::Tab &t : fit_check::Tabs(f)) {
        f.PC_1->SetActivePage(t.page);
        ASSERT_EQ(t.styles->Count(), 7);
        for (int i = 0; i < t.styles->Count(); ++i) {
            t.styles->setCurrentIndex(i);
            emit t.styles->activated(i);
            QCoreApplication::processEvents();
            const std::string style = t.styles->ItemText(i);
            for (const Edit *e : t.values)
                if (!value_fit::ShowsWhole(*e, QString(QChar(0x2026))))
                    faults.push_back(style + ": " + e->objectName().toStdString() + " (" +
                                     std::to_string(e->width()) + " px) has no room for the mark");
            if (!value_fit::ShowsWhole(*t.flow, QStringLiteral("1000")))
                faults.push_back(style + ": the flow box (" + std::to_string(t.flow->width()) + " px) cuts 1000");
            for (const std::string &o : Overlaps(t.page == f.TS_1 ? static_cast<QWidget *>(f.d_pro) : f.h_pro))
                faults.push_back(style + ": " + o);
        }
    }
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    RecordProperty("least_width", f.minimumWidth());
}

std::string CaseName(const ::testing::TestParamInfo<FitCase> &info)
{
    return std::string(info.param.japanese ? "Japanese" : "English") + std::to_string(info.param.fontSize) + "pt";
}

// The sizes the settings dialog offers.
INSTANTIATE_TEST_SUITE_P(AtEveryOfferedSize, WindowFitTest,
                         ::testing::Values(FitCase{false, 8}, FitCase{false, 9}, FitCase{false, 10},
                                           FitCase{false, 11}, FitCase{false, 12}, FitCase{true, 8},
                                           FitCase{true, 9}, FitCase{true, 10}, FitCase{true, 11},
                                           FitCase{true, 12}),
                         CaseName);

// A restart for a new language or font: the window first closed in one
// appearance (English at 8 points unless a case says more), then started
// in the new one.
struct RestartCase {
    const char *name;
    bool japanese;
    int fontSize;
};

class RestartFitTest : public FitFixture {
protected:
    // The settings a window in `from` leaves, its panels at the heights
    // given (0: as the first start made them); returns the stored duct
    // panel height.
    int CloseIn(const RestartCase &from, int ductPanel = 0, int outletPanel = 0)
    {
        if (from.japanese)
            CopyJapaneseModule();
        WriteSettings("[Font]\nFont_Size=" + std::to_string(from.fontSize) + "\n", from.japanese ? 1 : 0);
        venmora::ResetToBuiltInTexts();
        TForm1 &f = Shown(Start());
        if (ductPanel > 0)
            venmora::widgets::SetHeight(f.d_pro, ductPanel);
        if (outletPanel > 0)
            venmora::widgets::SetHeight(f.h_pro, outletPanel);
        const int stored = f.d_pro->height();
        WriteShutdownSettings(f);
        form_.reset();
        return stored;
    }
    int CloseInEnglish(int ductPanel = 0, int outletPanel = 0)
    {
        return CloseIn({"English", false, 8}, ductPanel, outletPanel);
    }

    // The same settings file in the new appearance, as the settings dialog
    // or the language menu leave it.
    TForm1 &StartIn(const RestartCase &c, bool restarted)
    {
        if (c.japanese)
            CopyJapaneseModule();
        venmora::IniFile ini(settings_);
        ini.WriteInteger("Font", "Font_Size", c.fontSize);
        ini.WriteInteger("Common", "Lang", c.japanese ? 1 : 0);
        venmora::startup::SetRestartedForAppearance(restarted);
        venmora::ResetToBuiltInTexts();
        return Shown(Start());
    }
};

class RestartCases : public RestartFitTest {};

const RestartCase kRestarts[] = {{"ToJapanese", true, 8}, {"ToJapanese12pt", true, 12}, {"To12pt", false, 12}};

TEST_F(RestartCases, TheNewFontGetsEveryRowAndTwoCandidates)
{
    for (const RestartCase &c : kRestarts) {
        SCOPED_TRACE(c.name);
        CloseInEnglish();
        TForm1 &f = StartIn(c, true);
        std::vector<std::string> faults;
        f.Q1->SetText("1000");
        f.SP1Click(f.SP1);
        f.Q3->SetText("1000");
        f.HSCalClick(f.HSCal);
        for (venmora::widgets::TabSheet *page : {f.TS_1, f.TS_2}) {
            f.PC_1->SetActivePage(page);
            QCoreApplication::processEvents();
            LookAtRows(f, c.name, faults);
        }
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        form_.reset();
        QFile::remove(QString::fromStdString(prog_ + "/venmora.JPN"));
    }
}

TEST_F(RestartCases, TheNewFontShowsEveryValueAndCaptionWholeInAWindowNeverNarrowed)
{
    // The window a first start fitted to the former appearance, restarted
    // in the new one: as wide as the new texts need, and as the user left
    // it where that is wider.
    struct Case {
        RestartCase from, to;
    } const cases[] = {
        {{"English 9", false, 9}, {"English 12", false, 12}},
        {{"English 8", false, 8}, {"English 12", false, 12}},
        {{"English 9", false, 9}, {"Japanese 12", true, 12}},
        {{"English 9", false, 9}, {"Japanese 9", true, 9}},
        {{"Japanese 12", true, 12}, {"English 9", false, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from.name) + " to " + c.to.name);
        CloseIn(c.from);
        const int stored = venmora::IniFile(settings_).ReadInteger("Window", "Width", 0);
        TForm1 &f = StartIn(c.to, true);
        EXPECT_GE(f.frameGeometry().width(), stored);
        const std::vector<std::string> faults = fit_check::TypicalResultsCut(f);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        // From a large font to a small one nothing needs more room.
        if (c.to.fontSize < c.from.fontSize) {
            EXPECT_EQ(f.frameGeometry().width(), stored);
        }
        form_.reset();
        QFile::remove(QString::fromStdString(prog_ + "/venmora.JPN"));
    }
}

TEST_F(RestartCases, AUsersTallerPanelIsKept)
{
    // Panels taller than the new font needs come out of the restart as an
    // ordinary start brings them (within the layout's own limit).
    CloseInEnglish(400, 400);
    const std::string stored = [this] {
        return program_test::ReadBytes(settings_);
    }();
    TForm1 &ordinary = StartIn(kRestarts[0], false);
    const int duct = ordinary.d_pro->height(), outlet = ordinary.h_pro->height();
    form_.reset();
    WriteText(settings_, stored);
    TForm1 &f = StartIn(kRestarts[0], true);
    EXPECT_EQ(f.d_pro->height(), duct);
    EXPECT_EQ(f.h_pro->height(), outlet);
    EXPECT_TRUE(RowsCut(f.d_pro).empty());
}

TEST_F(RestartCases, WithoutARestartTheStoredHeightsHold)
{
    // A user may drag a panel lower than its last row; an ordinary start
    // keeps that, also in another font.
    CloseInEnglish(30, 25);
    TForm1 &f = StartIn(kRestarts[2], false);
    EXPECT_EQ(f.d_pro->height(), 30);
    EXPECT_EQ(f.h_pro->height(), 25);
}

} // namespace

namespace {

// The real program, as the restart starts it and as the user does: the
// stored panel heights (far lower than a row at 12 points) are raised only
// by the restart's start, and the settings it leaves on its end say so.
TEST(RestartProgramTest, OnlyTheRestartsStartRaisesTheStoredPanels)
{
    for (const bool restarted : {true, false}) {
        SCOPED_TRACE(restarted ? "restarted" : "started by the user");
        program_test::Program p;
        // No language stored: the program writes the one it chose once it
        // is ready.
        p.WriteSettings("[Font]\nFont_Size=12\n"
                        "[Window]\nTop=10\nLeft=10\nWidth=420\nHeight=560\nD_prop=30\nH_prop=25\n");
        ASSERT_TRUE(p.StartAndWaitUntilReady(restarted ? QStringList{QString::fromLatin1(kRestartArgument)}
                                                       : QStringList{}));
        // Ended as a logout ends it: the settings are written on the way out.
        ASSERT_TRUE(p.StopWith(SIGTERM));
        const venmora::IniFile ini(p.Settings());
        ASSERT_TRUE(ini.ValueExists("Settings", "S_TOP")) << "no shut-down write";
        if (restarted) {
            EXPECT_GT(ini.ReadInteger("Window", "D_prop", 0), 60);
            EXPECT_GT(ini.ReadInteger("Window", "H_prop", 0), 60);
        } else {
            EXPECT_EQ(ini.ReadInteger("Window", "D_prop", 0), 30);
            EXPECT_EQ(ini.ReadInteger("Window", "H_prop", 0), 25);
        }
    }
}

} // namespace
