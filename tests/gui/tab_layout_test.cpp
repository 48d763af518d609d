// The layout pass in the real window: fonts from the window font, glyph
// size from the screen's density, columns of the candidate lists, the
// properties panels' limits and the splitter guard, the drop-down width and
// a drop-down of names too long for the screen.
#include "tab_fixture.h"
#include "waits.h"

#include "ui/layout.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

using namespace tab_test;
using namespace venmora::ui::layout;

TEST_F(TabTest, FontsAndGlyphsFollowTheWindowFontAndTheDensity)
{
    TForm1 &f = Open();
    const int F = f.font().pointSize();
    EXPECT_EQ(f.Select->font().pointSize(), SmallFontSize(F));
    EXPECT_EQ(f.bri_f->font().pointSize(), SmallFontSize(F));
    EXPECT_EQ(f.Q1->font().pointSize(), F + 2);
    EXPECT_TRUE(f.Q3->font().bold());
    EXPECT_EQ(f.whl->font().pointSize(), F + 1);
    EXPECT_EQ(f.KiguStyleCB->font().pointSize(), F + 1);
    const GlyphSize g = GlyphBitmapSize(f.PixelsPerInch());
    EXPECT_EQ(f.SP1->Glyph().size(), QSize(g.width, g.height));
    EXPECT_EQ(f.BP2->Glyph().cacheKey(), f.SP1->Glyph().cacheKey());
    EXPECT_EQ(f.Set_Button2->Glyph().cacheKey(), f.Set_Button1->Glyph().cacheKey());
    EXPECT_EQ(f.BottomPanel->height(), f.bri_b->height() + 5);

    QFont big = f.font();
    big.setPointSize(12);
    f.setFont(big);
    f.FormResize();
    EXPECT_EQ(f.Select2->font().pointSize(), 9);
    EXPECT_EQ(f.Q1->font().pointSize(), 14);
    EXPECT_EQ(f.hsbox->font().pointSize(), 13);
}

TEST_F(TabTest, TheLayoutSetsOnlyTheSizeOfTheListFonts)
{
    TForm1 &f = Open("[Font]\nFont_Style=BI\n");
    ASSERT_TRUE(f.font().bold() && f.font().italic());
    // The candidate lists keep their own bold upright style, the style lists
    // the window's; the flow boxes are bold.
    for (QWidget *w : std::initializer_list<QWidget *>{f.whl, f.hsbox, f.Q1, f.Q3}) {
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
        EXPECT_FALSE(w->font().italic()) << w->objectName().toStdString();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{f.DuctStyleCB, f.KiguStyleCB}) {
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
        EXPECT_TRUE(w->font().italic()) << w->objectName().toStdString();
    }
    EXPECT_EQ(f.whl->font().pointSize(), f.font().pointSize() + 1);
}

TEST_F(TabTest, HeaderAndPanelPlacesLineUp)
{
    TForm1 &f = Open();
    EXPECT_EQ(f.Set_Button1->y(), f.Select->y() + f.Select->height() + 2);
    EXPECT_EQ(f.DuctStyleCB->x(), f.Set_Button1->width() + 1);
    EXPECT_EQ(f.DuctStyleCB->x() + f.DuctStyleCB->width(), f.TS_1->width() - 5);
    EXPECT_EQ(f.SP1->x() + f.SP1->width(), f.DuctStyleCB->x() + f.DuctStyleCB->width());
    EXPECT_EQ(f.Q1->x(), f.L_fl->x() + f.L_fl->width() + 2);
    EXPECT_EQ(f.Q3->geometry(), f.Q1->geometry());
    EXPECT_EQ(f.Panel1->height(), f.Q1->y() + f.Q1->height() + 3);
    // Labels end where their boxes begin; the outlet panel shares the rows.
    EXPECT_EQ(f.L_ap->x() + f.L_ap->width(), f.E_as->x());
    EXPECT_EQ(f.L_dp->x() + f.L_dp->width(), f.E_dp->x());
    EXPECT_EQ(f.L_sf2->x() + f.L_sf2->width(), f.haq->x());
    EXPECT_EQ(f.E_w->height(), f.RBT2->height() + 2);
    EXPECT_EQ(f.E_as->height(), f.RBT2->height());
    EXPECT_EQ(f.haq->y(), f.E_aq->y());
    // The limits: the last label row's height below its row's top, and 6.
    EXPECT_EQ(f.DuctPropsMaxHeight, f.M_wv->y() + f.L_da->height() + 6);
    EXPECT_EQ(f.DiffuserPropsMaxHeight, f.haq->y() + f.L_sf2->height() + 6);
}

TEST_F(TabTest, CandidateListsFlowInColumnsThatFitTheirTexts)
{
    TForm1 &f = Open();
    f.resize(420, 460);
    Type(f.Q1, "1000");
    Enter(f.Q1);
    const int c =
        ListColumnWidth(f.whl->Count(), f.TextWidthInListFont(f.whl->ItemText(3)), f.whl->WidestRowWidth());
    EXPECT_EQ(f.whl->Columns(), ListColumnCount(f.whl->viewport()->width(), c));
    EXPECT_GT(f.whl->Columns(), 1);
    f.resize(600, 460);
    EXPECT_EQ(f.whl->Columns(), ListColumnCount(f.whl->viewport()->width(), c));
}

TEST_F(TabTest, PropertiesPanelsStayWithinTheirLimits)
{
    TForm1 &f = Open("[Window]\nTop=10\nLeft=10\nWidth=300\nHeight=460\nD_prop=400\nH_prop=30\n");
    EXPECT_EQ(f.d_pro->height(), f.DuctPropsMaxHeight);
    EXPECT_EQ(f.h_pro->height(), 30);
    EXPECT_FALSE(f.d_spli->ResizeTo(f.DuctPropsMaxHeight + 1));
    EXPECT_TRUE(f.h_spli->ResizeTo(f.DiffuserPropsMaxHeight));
    EXPECT_EQ(f.h_pro->height(), f.DiffuserPropsMaxHeight);
    EXPECT_FALSE(f.h_spli->ResizeTo(f.DiffuserPropsMaxHeight + 1));
}

TEST_F(TabTest, StyleListsDropDownAsWideAsTheirWidestName)
{
    TForm1 &f = Open();
    f.DuctStyleCBDropDown(f.DuctStyleCB);
    const QFontMetrics fm(f.DuctStyleCB->font());
    int widest = 0;
    for (int i = 0; i < f.DuctStyleCB->Count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(f.DuctStyleCB->itemText(i)));
    EXPECT_EQ(f.DuctStyleCB->DroppedWidth(),
              widest + 4 + f.DuctStyleCB->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.DuctStyleCB));
}

namespace {

// A row of an opened list as `delegate` paints the entry at `index`, in
// the room the list gives its rows.
QImage PaintedRow(const QAbstractItemView &view, const QAbstractItemDelegate &delegate, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.rect = QRect(0, 0, view.viewport()->width(), view.visualRect(view.model()->index(0, 0)).height());
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    delegate.paint(&p, option, index);
    return image;
}

} // namespace

TEST_F(TabTest, AStyleListOfNamesTooLongForTheScreenOpensWithinItAndMarksTheCutNames)
{
    // Names of 255 UTF-16 units, as long as a style name is kept, and a
    // short one.
    const std::string longName = std::string(200, 'W') + " duct of the east wing " + std::string(32, 'M');
    std::vector<std::string> ducts;
    for (const std::string &name : {std::string("Short"), longName, longName + "!"}) {
        std::string line = startup_test::kDuctStandard;
        line.replace(line.find("Standard"), 8, name.substr(0, 255));
        ducts.push_back(line);
    }
    TForm1 &f = Open(Section("Venmora_Duct.cfg", ducts));
    ASSERT_EQ(f.DuctStyleCB->Count(), 3);
    f.DuctStyleCB->showPopup();
    QAbstractItemView *view = f.DuctStyleCB->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, gui_wait::kDeadlineMs));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect popup = view->window()->frameGeometry();
    EXPECT_TRUE(work.contains(popup)) << popup.x() << "," << popup.y() << " " << popup.width() << "x"
                                      << popup.height() << " on " << work.width() << "x" << work.height();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QString name = f.DuctStyleCB->itemText(row);
        const QString shown = f.DuctStyleCB->ShownItemText(row);
        if (row == 0) {
            EXPECT_EQ(shown, name);
            continue;
        }
        // Its start and the mark, within the row.
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LT(QFontMetrics(view->font()).horizontalAdvance(shown), view->viewport()->width());
        // Painted as a row holding that shorter text is.
        QStandardItemModel twin;
        twin.appendRow(new QStandardItem(shown));
        QStyledItemDelegate plain;
        const QModelIndex index = view->model()->index(row, 0);
        EXPECT_EQ(PaintedRow(*view, *view->itemDelegate(), index), PaintedRow(*view, plain, twin.index(0, 0)));
    }
    f.DuctStyleCB->hidePopup();
}
