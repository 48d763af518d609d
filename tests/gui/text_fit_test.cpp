// Every caption of the four windows shows whole, in English and in Japanese,
// at every interface font size the settings dialog offers: the main window
// (both tabs, styles with every unit), the settings dialog (both kinds, each
// style selected), the style-name dialog and the about box; and the settings
// dialog lies within the screen. CMake runs these again in the Japanese
// locale (whose font, Noto CJK, is taller), at 144 pixels per inch and on a
// screen scaled by 1.5.
#include "appearance/BriAbout.h"
#include "ui/caption_text.h"
#include "dialog_fixture.h"
#include "text_fit.h"
#include "waits.h"

#include <functional>
#include <sstream>

using namespace dialog_test;

namespace {

// Duct styles that together show every unit of every quantity; the fields
// from the flow unit on are flow, loss, velocity, length, pressure and
// temperature units.
std::vector<std::string> DuctStylesOfEveryUnit()
{
    std::vector<std::string> lines;
    for (int k = 0; k < venmora::LossUnitCount; ++k) {
        std::ostringstream s;
        s << k + 1 << ",\"Units " << k + 1 << "\",2,10,1,4,0.15,101.325,20,0,"
          << std::min(k, venmora::FlowUnitCount - 1) << "," << k << "," << std::min(k, venmora::VelocityUnitCount - 1)
          << "," << k % venmora::LengthUnitCount << "," << std::min(k, venmora::PressureUnitCount - 1) << ","
          << k % venmora::TempUnitCount;
        lines.push_back(s.str());
    }
    return lines;
}

// Outlet styles likewise: flow, velocity, length and area units.
std::vector<std::string> OutletStylesOfEveryUnit()
{
    std::vector<std::string> lines;
    for (int k = 0; k < venmora::FlowUnitCount; ++k) {
        std::ostringstream s;
        s << k + 1 << ",\"Units " << k + 1 << "\",75,2.5,6," << k << "," << std::min(k, venmora::VelocityUnitCount - 1)
          << "," << k % venmora::LengthUnitCount << "," << std::min(k, venmora::AreaUnitCount - 1);
        lines.push_back(s.str());
    }
    return lines;
}

struct FitCase {
    bool japanese;
    int fontSize;
};

std::string Joined(const std::vector<std::string> &cuts)
{
    std::string out;
    for (const std::string &c : cuts)
        out += "\n  " + c;
    return out;
}

class TextFitTest : public DialogTest, public ::testing::WithParamInterface<FitCase> {
protected:
    TForm1 &OpenAtCase(const std::string &styles)
    {
        const FitCase c = GetParam();
        if (c.japanese)
            QFile::copy(QCoreApplication::applicationDirPath() + "/venmora.JPN",
                        QString::fromStdString(prog_ + "/venmora.JPN"));
        // A theme named at some length, as a user may name a skin file.
        QDir().mkpath(QString::fromStdString(prog_ + "/Skins"));
        WriteText(prog_ + "/Skins/Morning mist over the harbour.asz", "[Colors]\n");
        WriteSettings("[Font]\nFont_Size=" + std::to_string(c.fontSize) + "\n" + styles, c.japanese ? 1 : 0);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        EXPECT_EQ(venmora::LoadStr(1089), c.japanese ? "JPN" : "ENU");
        return f;
    }

    // What is cut in `window` now, with a note of the state it is in; a cut
    // that `ignore` names is left to other tests.
    static void Look(const QWidget *window, const std::string &state, std::vector<std::string> &cuts,
                     const std::function<bool(const text_fit::Cut &)> &ignore = {})
    {
        QCoreApplication::processEvents();
        for (const text_fit::Cut &c : text_fit::CutTexts(window))
            if (!ignore || !ignore(c))
                cuts.push_back(state + ": " + c.Describe());
    }
};

TEST_P(TextFitTest, EveryCaptionOfTheMainWindowShowsWhole)
{
    TForm1 &f = OpenAtCase(Section("Venmora_Duct.cfg", DuctStylesOfEveryUnit()) +
                           Section("Venmora_Defu.cfg", OutletStylesOfEveryUnit()));
    std::vector<std::string> cuts;
    f.PC_1->SetActivePage(f.TS_1);
    for (int i = 0; i < f.DuctStyleCB->Count(); ++i) {
        Choose(f.DuctStyleCB, i);
        Look(&f, "duct style " + std::to_string(i + 1), cuts);
    }
    f.PC_1->SetActivePage(f.TS_2);
    for (int i = 0; i < f.KiguStyleCB->Count(); ++i) {
        Choose(f.KiguStyleCB, i);
        Look(&f, "outlet style " + std::to_string(i + 1), cuts);
    }
    EXPECT_TRUE(cuts.empty()) << Joined(cuts);
}

TEST_P(TextFitTest, EveryCaptionOfTheSettingsDialogShowsWhole)
{
    TForm1 &f = OpenAtCase(Section("Venmora_Duct.cfg", DuctStylesOfEveryUnit()) +
                           Section("Venmora_Defu.cfg", OutletStylesOfEveryUnit()));
    std::vector<std::string> cuts;
    for (int kind : {0, 1}) {
        TDuctStyle &d = Dialog(f, kind);
        for (int row = 0; row < d.SGN->RowCount(); ++row) {
            ClickGridRow(d, row);
            Look(&d, "kind " + std::to_string(kind) + ", style " + std::to_string(row + 1), cuts);
        }
        // A closed list of names shows whichever entry is current whole:
        // every material, language and theme, every installed font family.
        for (ComboBox *list : {d.ZLIST, d.CB_LAG, d.CB_SKN, d.CBFontname}) {
            const int current = list->ItemIndex();
            for (int i = 0; i < list->Count(); ++i) {
                list->SetItemIndex(i);
                Look(&d, "kind " + std::to_string(kind) + ", " + list->objectName().toStdString() + " entry " +
                             std::to_string(i), cuts, [list](const text_fit::Cut &c) { return c.control != list; });
            }
            list->SetItemIndex(current);
        }
    }
    EXPECT_TRUE(cuts.empty()) << Joined(cuts);
}

TEST_P(TextFitTest, TheSettingsDialogLiesWithinTheScreensWorkArea)
{
    // Also where its texts would take it wider in the design's proportions
    // (144 pixels per inch at 12 points, a screen scaled by 1.5).
    TForm1 &f = OpenAtCase(Section("Venmora_Duct.cfg", DuctStylesOfEveryUnit()) +
                           Section("Venmora_Defu.cfg", OutletStylesOfEveryUnit()));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    for (int kind : {0, 1}) {
        TDuctStyle &d = Dialog(f, kind);
        EXPECT_TRUE(work.contains(d.frameGeometry()))
            << "kind " << kind << ": " << d.frameGeometry().width() << "x" << d.frameGeometry().height() << " at "
            << d.frameGeometry().x() << "," << d.frameGeometry().y() << " on " << work.width() << "x" << work.height();
    }
}

TEST_P(TextFitTest, EveryCaptionOfTheNameDialogAndTheAboutBoxShowsWhole)
{
    TForm1 &f = OpenAtCase("");
    std::vector<std::string> cuts;
    TDuctStyle &d = Dialog(f, 0);
    for (auto *button : {d.NewBTN, d.RenameBTN}) {
        NameDialogAnswer answer([&](TDuctStyle2 &n) { Look(&n, n.Caption(), cuts); });
        Click(button);
        EXPECT_TRUE(answer.Done());
    }
    d.reject();
    bool seen = false;
    {
        startup_test::ModalCloser closer([&](QWidget *w) {
            if (dynamic_cast<TAboutBox *>(w)) {
                seen = true;
                Look(w, "about box", cuts);
            }
        });
        f.about->trigger();
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(cuts.empty()) << Joined(cuts);
}

std::string CaseName(const ::testing::TestParamInfo<FitCase> &info)
{
    return std::string(info.param.japanese ? "Japanese" : "English") + std::to_string(info.param.fontSize) + "pt";
}

// The sizes the settings dialog offers.
INSTANTIATE_TEST_SUITE_P(AtEveryOfferedSize, TextFitTest,
                         ::testing::Values(FitCase{false, 8}, FitCase{false, 9}, FitCase{false, 10},
                                           FitCase{false, 11}, FitCase{false, 12}, FitCase{true, 8},
                                           FitCase{true, 9}, FitCase{true, 10}, FitCase{true, 11},
                                           FitCase{true, 12}),
                         CaseName);

} // namespace

namespace {

class NoStyleTest : public DialogTest, public ::testing::WithParamInterface<bool> {
protected:
    // The window on a program folder without style files and settings
    // without styles: neither kind has any.
    TForm1 &OpenWithoutStyles()
    {
        for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Duct_default_jp.cfg",
                                 "Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"})
            QFile::remove(QString::fromStdString(prog_ + "/" + name));
        if (GetParam())
            QFile::copy(QCoreApplication::applicationDirPath() + "/venmora.JPN",
                        QString::fromStdString(prog_ + "/venmora.JPN"));
        WriteSettings("", GetParam() ? 1 : 0);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        EXPECT_EQ(f.DuctStyleCB->Count(), 0);
        EXPECT_EQ(f.KiguStyleCB->Count(), 0);
        return f;
    }
};

TEST_P(NoStyleTest, AKindWithoutStylesShowsTheCaptionsOfItsLanguageWhole)
{
    TForm1 &f = OpenWithoutStyles();
    const venmora::ui::DuctCaptions duct = venmora::ui::BuildDuctCaptions({});
    const venmora::ui::OutletCaptions outlet = venmora::ui::BuildOutletCaptions({});
    EXPECT_EQ(f.Select->Caption(), Str(1101));
    EXPECT_EQ(f.Select2->Caption(), Str(1106));
    EXPECT_EQ(f.RBT1->Caption(), Str(1125) + "  ");
    EXPECT_EQ(f.bRB1->Caption(), Str(1140) + "  ");
    const std::pair<venmora::widgets::Label *, std::string> captions[] = {
        {f.L_fl, duct.flow},         {f.L_sz, duct.size},           {f.L_dy, duct.dynPressure},
        {f.L_dp, duct.loss},         {f.L_ve, duct.velocity},       {f.L_sf, duct.stdFlow},
        {f.L_ed, duct.eqDiameter},   {f.L_da, duct.eqVelocity},     {f.L_fl2, outlet.flow},
        {f.L_sz2, outlet.size},      {f.l_hm, outlet.needArea},     {f.l_ym, outlet.effArea},
        {f.L_sv2, outlet.surfVelocity}, {f.L_sf2, outlet.stdFlow}};
    for (const auto &[label, caption] : captions) {
        EXPECT_EQ(label->Caption(), caption) << label->objectName().toStdString();
        EXPECT_EQ(caption.find('['), std::string::npos) << caption;
    }

    std::vector<std::string> cuts;
    for (venmora::widgets::TabSheet *page : {f.TS_1, f.TS_2}) {
        f.PC_1->SetActivePage(page);
        QCoreApplication::processEvents();
        for (const text_fit::Cut &c : text_fit::CutTexts(&f))
            cuts.push_back(c.Describe());
    }
    EXPECT_TRUE(cuts.empty()) << Joined(cuts);
}

TEST_P(NoStyleTest, ApplyIntoAnEmptyListShowsTheCaptionsWithTheirUnitsAtOnce)
{
    TForm1 &f = OpenWithoutStyles();
    for (int kind : {0, 1}) {
        TDuctStyle &d = Dialog(f, kind);
        NameDialogAnswer answer(TypeName("Mine"));
        Click(d.NewBTN);
        ASSERT_TRUE(answer.Done());
        Click(d.Set_Btn);
    }
    ASSERT_EQ(f.DuctStyleCB->Count(), 1);
    ASSERT_EQ(f.KiguStyleCB->Count(), 1);
    const venmora::ui::DuctCaptions duct = venmora::ui::BuildDuctCaptions(
        {f.UnitNames[venmora::FirstFlowUnit], f.UnitNames[venmora::FirstLengthUnit],
         f.UnitNames[venmora::FirstPressureUnit], f.UnitNames[venmora::FirstLossUnit],
         f.UnitNames[venmora::FirstVelocityUnit]});
    EXPECT_EQ(f.L_fl->Caption(), duct.flow);
    EXPECT_EQ(f.L_sz->Caption(), duct.size);
    EXPECT_EQ(f.L_ve->Caption(), duct.velocity);
    EXPECT_EQ(f.RBT1->Caption(), duct.listMode);
    EXPECT_NE(f.Select->Caption(), Str(1101));
    EXPECT_EQ(f.L_fl2->Caption(),
              venmora::ui::BuildOutletCaptions({f.UnitNames[venmora::FirstFlowUnit], "", "", ""}).flow);
    EXPECT_NE(f.Select2->Caption(), Str(1106));
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, NoStyleTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Japanese" : "English");
                         });

} // namespace
