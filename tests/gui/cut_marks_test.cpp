// A window narrower than its texts: what does not show whole says so. The
// summary lines of both tabs end in an ellipsis where the window cuts them
// and show the whole line on hover; a value box too narrow for a character
// and the ellipsis still shows the ellipsis, on the value's line; a
// candidate list narrower than one column scrolls sideways to its rows whole
// and shows a row partly out of sight on hover. A caption cut to its room
// keeps its access key and reads otherwise than those beside it.
#include "tab_fixture.h"
#include "text_look.h"
#include "waits.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

using namespace tab_test;

namespace {

// A window narrower than both summary lines, at this density: narrower
// than the least width the window keeps for its values, so that the short
// outlet line is cut too.
void MakeNarrow(TForm1 &f)
{
    f.setMinimumWidth(0);
    f.resize(static_cast<int>(190 * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 96), 420);
    QCoreApplication::processEvents();
}

QImage Pixels(const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

// The tip a hover at `at` shows (empty: none).
QString ToolTipOf(QWidget *w, QPoint at)
{
    // A tip fades out a moment after it is hidden.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, gui_wait::kDeadlineMs));
    QHelpEvent hover(QEvent::ToolTip, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &hover);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

} // namespace

TEST_F(TabTest, SummaryLinesCutByTheWindowEndInAnEllipsisAndShowWholeOnHover)
{
    TForm1 &f = Open();
    MakeNarrow(f);
    for (auto [page, line] : {std::pair{f.TS_1, f.Select}, std::pair{f.TS_2, f.Select2}}) {
        SCOPED_TRACE(line->objectName().toStdString());
        f.PC_1->SetActivePage(page);
        QCoreApplication::processEvents();
        const QString whole = line->text();
        const int room = line->parentWidget()->width() - line->x();
        ASSERT_GT(line->fontMetrics().horizontalAdvance(whole), room) << "the window does not cut the line";

        // What shows is the line's start and the mark, as a label holding
        // that shorter text draws it.
        const QString shown = line->fontMetrics().elidedText(whole, Qt::ElideRight, room);
        ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
        QLabel twin;
        twin.setFont(line->font());
        twin.setPalette(line->palette());
        twin.setAlignment(line->alignment());
        twin.setText(shown);
        twin.resize(line->size());
        EXPECT_EQ(Pixels(line->grab(QRect(0, 0, room, line->height()))),
                  Pixels(twin.grab(QRect(0, 0, room, line->height()))));

        // The whole line on hover.
        EXPECT_EQ(ToolTipOf(line, QPoint(2, line->height() / 2)), whole);
    }

    // Room for the whole line: no mark, no tip.
    f.resize(f.Select->x() + f.Select->width() + 40, f.height());
    f.PC_1->SetActivePage(f.TS_1);
    QCoreApplication::processEvents();
    QLabel twin;
    twin.setFont(f.Select->font());
    twin.setPalette(f.Select->palette());
    twin.setText(f.Select->text());
    twin.resize(f.Select->size());
    EXPECT_EQ(Pixels(f.Select->grab()), Pixels(twin.grab()));
    EXPECT_EQ(ToolTipOf(f.Select, QPoint(2, 2)), QString());
}

TEST_F(TabTest, AValueBoxTooNarrowForACharacterStillShowsTheMark)
{
    TForm1 &f = Open();
    Edit *box = f.E_ap;
    box->SetText("1234567.891");
    const int markWidth = box->fontMetrics().horizontalAdvance(QChar(0x2026));
    // Narrower than a digit and the mark with the margins; narrower than
    // the mark alone; a few pixels.
    for (int width : {markWidth + 6, markWidth - 2, 4}) {
        SCOPED_TRACE(width);
        venmora::widgets::SetWidth(box, width);
        const QImage image = box->grab().toImage();
        ASSERT_TRUE(text_look::HasInk(image)) << "the box shows nothing";
        // On the line a value stands on: the mark's dots sit on the
        // baseline, as the digits' feet do.
        venmora::widgets::SetWidth(box, 200);
        box->SetText("111");
        const QImage whole = box->grab().toImage();
        EXPECT_NEAR(text_look::LowestInk(image, 0, image.width() - 1),
                    text_look::LowestInk(whole, 0, whole.width() - 1), 1);
        box->SetText("1234567.891");
    }
    venmora::widgets::SetWidth(box, 4);
    EXPECT_EQ(ToolTipOf(box, QPoint(1, 1)), QStringLiteral("1234567.891"));
}

TEST(CandidateListTest, NarrowerThanAColumnItScrollsToWholeRowsAndShowsACutRowOnHover)
{
    ListBox list;
    for (const char *size : {"250\u03C6", "1000x250", "10000x2500"})
        list.AddItem(size);
    list.SetColumns(0);
    list.resize(list.RowWidth(0) + 8, 120);
    list.show();
    ASSERT_TRUE(gui_wait::Exposed(&list));
    QCoreApplication::processEvents();
    EXPECT_EQ(text_look::CutRows(list), std::vector<std::string>{});
    // The long rows reach beyond the list's edge: their text on hover; the
    // short one shows whole and has no tip.
    for (int row = 0; row < list.Count(); ++row) {
        const QPoint at = list.visualItemRect(list.item(row)).topLeft() + QPoint(3, 3);
        EXPECT_EQ(ToolTipOf(list.viewport(), at), row == 0 ? QString() : list.item(row)->text()) << row;
    }
}

TEST(CaptionCutTest, KeepsItsKeyAndReadsOtherwiseThanItsNeighbours)
{
    using venmora::widgets::CaptionInRoom;
    const QFontMetrics fm(QApplication::font());
    const QStringList commands = {"Save to &File", "&Load from File", "&Save", "&Apply", "&Cancel", "&Help"};
    const QStringList japanese = {QStringLiteral("ファイルに保存(&F)"), QStringLiteral("ファイルから読込(&L)"),
                                  QStringLiteral("保存(&S)"), QStringLiteral("キャンセル(&C)")};
    // Each caption in the room its expected cut takes (as drawn, without
    // the key's mark).
    const struct {
        QString caption;
        QStringList beside;
        QString shown;
    } cases[] = {
        // The end goes, as ever, where that keeps the key and reads apart.
        {"&Load from File", commands, QStringLiteral("&Load fro…")},
        {"Temperature", {}, QStringLiteral("Temp…")},
        {QStringLiteral("キャンセル(&C)"), japanese, QStringLiteral("キャン…(&C)")},
        // The key's letter stays: a stretch in the middle goes.
        {"Save to &File", commands, QStringLiteral("Save…&File")},
        // The start it shares with its neighbour goes, and then some.
        {QStringLiteral("ファイルに保存(&F)"), japanese, QStringLiteral("…に保存(&F)")},
        {QStringLiteral("ファイルから読込(&L)"), japanese, QStringLiteral("…読込(&L)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QString drawn = c.shown;
        drawn.remove(QLatin1Char('&'));
        EXPECT_EQ(CaptionInRoom(c.caption, fm, fm.horizontalAdvance(drawn), c.beside).toStdString(),
                  c.shown.toStdString());
        // With room for the whole caption it shows whole.
        QString whole = c.caption;
        whole.remove(QLatin1Char('&'));
        EXPECT_EQ(CaptionInRoom(c.caption, fm, fm.horizontalAdvance(whole), c.beside).toStdString(),
                  c.caption.toStdString());
    }
    // Room for no character: the mark alone.
    EXPECT_EQ(CaptionInRoom("Save to &File", fm, 1, commands).toStdString(), "\u2026");
}
