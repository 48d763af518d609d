// A first start opens the window wide enough for the values of both
// properties panels in the platform's font; a stored size is kept as it is.
#include "startup_fixture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

using namespace startup_test;
using venmora::widgets::Edit;

namespace {

std::vector<Edit *> ValueBoxes(const TForm1 &f)
{
    return {f.E_as, f.E_wv, f.E_ap, f.E_dp, f.E_aq, f.E_fai, f.M_wv, f.hsk, f.hsv, f.hsj, f.hsy, f.haq};
}

// Where the edit draws the cursor at `pos`, after a paint has scrolled the
// text to it.
int CursorX(Edit &e, int pos)
{
    e.setCursorPosition(pos);
    e.grab();
    return e.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

// Whether the edit shows `text` whole: moving the cursor from its start to
// its end scrolls the text by at most the cursor's own pixel (the last
// digit's ink ends before its advance), so the cursor travels the text's
// full width, or one pixel less.
::testing::AssertionResult ShowsWhole(Edit &e, const std::string &text)
{
    const QString before = e.text();
    e.setText(QString::fromStdString(text));
    const int start = CursorX(e, 0);
    const int end = CursorX(e, static_cast<int>(text.size()));
    e.setText(before);
    const int advance = QFontMetrics(e.font()).horizontalAdvance(QString::fromStdString(text));
    if (end - start >= advance - 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e.objectName().toStdString() << " (" << e.width()
                                         << " px) shows " << end - start << " of " << advance << " px";
}

class StartupFitTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
    }
};

TEST_F(StartupFitTest, FirstStartHoldsTheWidestValueInEveryBox)
{
    WriteSettings("");
    TForm1 &f = Start();
    const int ppi = f.PixelsPerInch();
    EXPECT_GE(f.width(), ppi * 260 / 96);
    EXPECT_LE(f.frameGeometry().width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_EQ(f.height(), ppi * 340 / 96);
    // Still centred, the panels still ending two pixels below the last row.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = f.frameGeometry();
    EXPECT_EQ(outer.x(), screen.x() + (screen.width() - outer.width()) / 2);
    EXPECT_EQ(outer.y(), screen.y() + (screen.height() - outer.height()) / 2);
    EXPECT_EQ(f.d_pro->height(), f.M_wv->y() + f.M_wv->height() + 2);
    EXPECT_EQ(f.h_pro->height(), f.d_pro->height());
    for (Edit *e : ValueBoxes(f)) {
        EXPECT_TRUE(e->font().bold()) << e->objectName().toStdString();
        EXPECT_TRUE(ShowsWhole(*e, "0.0000"));
    }
    RecordProperty("default_client_width", f.width());
}

TEST_F(StartupFitTest, WidenedJustEnough)
{
    // A window a few pixels narrower than the fitted one cuts a value: the
    // widening adds no more than the layout's rounding needs.
    WriteSettings("");
    const int fitted = Start().width();
    form_.reset();
    WriteSettings("[Window]\nLeft=0\nTop=0\nWidth=" + std::to_string(fitted - 12) + "\nHeight=400\n");
    TForm1 &f = Start();
    int whole = 0;
    for (Edit *e : ValueBoxes(f))
        whole += static_cast<bool>(ShowsWhole(*e, "0.0000"));
    EXPECT_LT(whole, 12);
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

TEST_F(StartupFitTest, StoredSizeIsKeptAndANarrowBoxShowsTheStartOfItsValue)
{
    WriteSettings("[Window]\nLeft=10\nTop=10\nWidth=260\nHeight=400\n");
    TForm1 &f = Start();
    EXPECT_EQ(f.frameGeometry(), QRect(10, 10, 260, 400));
    Edit &e = *f.E_ap;
    ASSERT_FALSE(ShowsWhole(e, "0.0130"));
    e.SetText("");
    e.grab();
    const int lineStart = e.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    e.SetText("0.0130");
    e.grab();
    // Nothing scrolled off to the left: the first digit is the one in view.
    EXPECT_EQ(e.cursorPosition(), 0);
    EXPECT_EQ(e.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), lineStart);
}

} // namespace
