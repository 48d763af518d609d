// How the main window looks as it starts and after its captions change:
// labels that keep their anchored edge, the size boxes in the colour of the
// list mode, the controls with a font of their own, and the mode buttons on
// the frame lines of their groups.
#include "tab_fixture.h"
#include "text_fit.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

using namespace tab_test;
using venmora::widgets::GroupBox;
using venmora::widgets::Label;
using venmora::widgets::RadioButton;

namespace {

const std::vector<std::string> kDuctStyles = {
    "  1,\"Metric\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0",
    "  2,\"Inch\",  2,1968.50,   0.12,   4.00,   0.01, 14.69595,  68.00, 0.00, 4, 6, 2, 1, 3, 1",
};
const std::vector<std::string> kOutletStyles = {
    "  1,\"Grille\",  75.00,   2.00,  10.00, 0, 0, 0, 0",
    "  2,\"Inch grille\",  75.00,   2.00,  10.00, 4, 2, 1, 2",
};

class LookTest : public TabTest {
protected:
    TForm1 &OpenStyles(const std::string &more = "")
    {
        return Open(Section("Venmora_Duct.cfg", kDuctStyles) + Section("Venmora_Defu.cfg", kOutletStyles) + more);
    }

    static std::vector<Label *> PanelLabels(const TForm1 &f)
    {
        return {f.L_sz,  f.L_ap, f.L_ve, f.L_dy,  f.L_dp, f.L_sf, f.L_ed,
                f.L_da,  f.L_sz2, f.L_fa, f.l_hm, f.L_sv2, f.l_ym, f.L_sf2};
    }

    // The labels that do not show whole in the window; the summary lines
    // are the first start's fit to check (startup_fit_test).
    static std::vector<std::string> CutLabels(const TForm1 &f)
    {
        QCoreApplication::processEvents();
        std::vector<std::string> out;
        for (const text_fit::Cut &c : text_fit::CutTexts(&f))
            if (qobject_cast<const QLabel *>(c.control) && c.control != f.Select && c.control != f.Select2)
                out.push_back(c.Describe());
        return out;
    }
};

} // namespace

// The captions with units change on a style change, also where no
// calculation follows (an empty flow, typed-size mode): every label still
// shows whole, right-justified against its box and clear of it.
TEST_F(LookTest, CaptionsShowWholeWhateverUnitsTheStylesUse)
{
    TForm1 &f = OpenStyles();
    ASSERT_TRUE(f.Q1->Text().empty());
    const std::vector<std::pair<Label *, QWidget *>> pairs = {
        {f.L_sz, f.E_w},   {f.L_ap, f.E_as}, {f.L_ve, f.E_wv}, {f.L_dy, f.E_ap},  {f.L_dp, f.E_dp},
        {f.L_sf, f.E_aq},  {f.L_ed, f.E_fai}, {f.L_da, f.M_wv}, {f.L_sz2, f.bE_w}, {f.L_fa, f.hsk},
        {f.l_hm, f.hsj},   {f.L_sv2, f.hsv}, {f.l_ym, f.hsy},  {f.L_sf2, f.haq},  {f.L_fl, f.Q1},
        {f.L_fl2, f.Q3}};
    const auto check = [&](const std::string &state) {
        for (const auto &[label, box] : pairs) {
            if (label->alignment() & Qt::AlignRight) {
                EXPECT_GE(label->x(), 0) << state << ": " << label->objectName().toStdString();
            }
            EXPECT_LT(label->geometry().right(), box->x()) << state << ": " << label->objectName().toStdString();
        }
        for (const std::string &cut : CutLabels(f))
            ADD_FAILURE() << state << ": " << cut;
    };
    check("metric units");
    Choose(f.DuctStyleCB, 1);
    ASSERT_NE(f.L_sf->Caption().find("ft"), std::string::npos) << f.L_sf->Caption();
    check("duct style in inch units");
    Choose(f.DuctStyleCB, 0);
    check("duct style back in metric units");
    f.PC_1->SetActivePage(f.TS_2);
    Choose(f.KiguStyleCB, 1);
    ASSERT_NE(f.L_sf2->Caption().find("ft"), std::string::npos) << f.L_sf2->Caption();
    check("outlet style in inch units");
    // The flow boxes of both tabs share their place, which the wider flow
    // caption of the two sets.
    f.PC_1->SetActivePage(f.TS_1);
    check("the duct tab in metric units beside an outlet style in inch units");
    EXPECT_EQ(f.Q1->geometry(), f.Q3->geometry());
    // Typed-size mode calculates without a layout pass as well.
    f.RBT2->click();
    Choose(f.DuctStyleCB, 1);
    check("duct style in inch units, typed size");
    f.PC_1->SetActivePage(f.TS_2);
    f.bRB2->click();
    Choose(f.KiguStyleCB, 0);
    check("outlet style back in metric units, typed size");
}

TEST(LabelAnchor, ARightJustifiedLabelGrowsAndShrinksToTheLeft)
{
    QWidget parent;
    parent.resize(300, 60);
    Label right(&parent);
    Label left(&parent);
    right.SetCaption("Flow");
    right.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right.move(200 - right.width(), 10);
    left.SetCaption("Flow");
    left.move(20, 30);
    for (const std::string caption : {"Standard flow[ft\u00B3/min]", "Q", ""}) {
        right.SetCaption(caption);
        left.SetCaption(caption);
        EXPECT_EQ(right.geometry().right(), 199) << caption;
        EXPECT_EQ(right.width(), right.sizeHint().width()) << caption;
        EXPECT_EQ(left.x(), 20) << caption;
        EXPECT_EQ(left.width(), left.sizeHint().width()) << caption;
    }
    // A larger font and a width set by code keep the same edge.
    right.SetFontSize(16);
    EXPECT_EQ(right.geometry().right(), 199);
    right.Resize(150, right.height());
    EXPECT_EQ(right.geometry(), QRect(50, 10, 150, right.height()));
}

// Read-only in list mode, the size boxes show it from the start: the colour
// of the list mode, the one a round trip through typed-size mode leaves.
TEST_F(LookTest, SizeBoxesStartInTheColourOfTheListMode)
{
    TForm1 &f = OpenStyles();
    const auto shown = [](QWidget *box) {
        return box->grab().toImage().pixelColor(box->width() / 2, box->height() / 2);
    };
    struct Tab {
        venmora::widgets::TabSheet *page;
        RadioButton *list, *typed;
        Edit *width, *height;
    };
    for (const Tab &t : {Tab{f.TS_1, f.RBT1, f.RBT2, f.E_w, f.E_h}, Tab{f.TS_2, f.bRB1, f.bRB2, f.bE_w, f.bE_h}}) {
        f.PC_1->SetActivePage(t.page);
        SCOPED_TRACE(t.page->objectName().toStdString());
        ASSERT_TRUE(t.list->Checked());
        ASSERT_TRUE(t.width->isReadOnly() && t.height->isReadOnly());
        const QColor width = shown(t.width), height = shown(t.height);
        EXPECT_EQ(width, QApplication::palette().color(QPalette::Button));
        EXPECT_EQ(height, width);
        t.typed->click();
        EXPECT_NE(shown(t.width), width);   // editable: another colour
        t.list->click();
        ASSERT_TRUE(t.list->Checked());
        EXPECT_EQ(shown(t.width), width);
        EXPECT_EQ(shown(t.height), height);
    }
}

// The [Font] section reaches the window and the controls that show its font;
// the status-bar notice and the summary lines keep a font of their own.
TEST_F(LookTest, TheInterfaceFontLeavesTheControlsWithAFontOfTheirOwn)
{
    const QFontInfo platform(QApplication::font());
    for (const std::string section : {"Font_Style=SUI", "Font_Name=DejaVu Serif\nFont_Style=I"}) {
        SCOPED_TRACE(section);
        TForm1 &f = OpenStyles("[Font]\n" + section + "\n");
        const QFontInfo window(f.L_fl->font());
        ASSERT_TRUE(window.italic());   // the section is in force
        for (Label *own : {f.bri_f, f.bri_b, f.Select, f.Select2}) {
            const QFontInfo drawn(own->font());
            const std::string name = own->objectName().toStdString();
            EXPECT_FALSE(drawn.italic()) << name;
            EXPECT_FALSE(drawn.underline()) << name;
            EXPECT_FALSE(drawn.strikeOut()) << name;
        }
        for (Label *own : {f.Select, f.Select2}) {
            EXPECT_EQ(QFontInfo(own->font()).family(), platform.family()) << own->objectName().toStdString();
            EXPECT_FALSE(QFontInfo(own->font()).bold());
        }
        EXPECT_TRUE(QFontInfo(f.bri_f->font()).bold());
        if (section.find("Serif") != std::string::npos) {
            EXPECT_EQ(window.family(), "DejaVu Serif");
        } else {
            EXPECT_TRUE(window.underline() && window.strikeOut());
        }
    }
}

// Each mode button stands on the upper frame line of its group, as the
// design places it: the line runs through the button's middle and leaves a
// gap under it.
TEST_F(LookTest, ModeButtonsStandOnTheFrameLinesOfTheirGroups)
{
    TForm1 &f = OpenStyles();
    struct OnFrame {
        venmora::widgets::TabSheet *page;
        GroupBox *group;
        RadioButton *button;
    };
    for (const OnFrame &o : {OnFrame{f.TS_1, f.d_hyo, f.RBT1}, OnFrame{f.TS_1, f.d_pro, f.RBT2},
                             OnFrame{f.TS_2, f.h_hyo, f.bRB1}, OnFrame{f.TS_2, f.h_pro, f.bRB2}}) {
        f.PC_1->SetActivePage(o.page);
        QCoreApplication::processEvents();
        SCOPED_TRACE(o.group->objectName().toStdString());
        ASSERT_EQ(o.button->parentWidget(), o.group);
        EXPECT_EQ(o.button->pos(), QPoint(8, 0));
        // The group alone, without its children.
        QImage frame(o.group->size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        o.group->render(&frame, QPoint(), QRegion(), QWidget::RenderFlags());
        const auto firstInk = [&frame](int x) {
            for (int y = 0; y < frame.height(); ++y)
                if (qAlpha(frame.pixel(x, y)) != 0)
                    return y;
            return -1;
        };
        const int line = firstInk(o.group->width() - 12);
        const int middle = o.button->y() + o.button->height() / 2;
        EXPECT_NEAR(line, middle, 1) << "button " << o.button->y() << "+" << o.button->height();
        // Under the button the line is left out.
        const int under = o.button->x() + o.button->width() / 2;
        for (int y = line - 1; y <= line + 1; ++y)
            EXPECT_EQ(qAlpha(frame.pixel(under, y)), 0) << "row " << y;
    }
}
