// Apply and Cancel: the typed values of the tab converted once into the
// units of the style chosen in the dialog, the tables and the style list
// handed back, and the interface choices (font, theme, stay on top,
// language) with the restart that a new font or language needs.
#include "dialog_fixture.h"
#include "fit_check.h"
#include "real_boxes.h"

#include "app/message_format.h"
#include "platform/env_var.h"
#include "platform/file_modes_bind.h"
#include "platform/in_place_test_util.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "platform/widgets/menu.h"

#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace dialog_test;

namespace {

class ApplyTest : public DialogTest {
protected:
    // A restart ends the event loop once the running handlers are through.
    static void ExpectTheLoopToEnd()
    {
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        // A deadline for an end that must come, not a speed goal.
        giveUp.start(gui_wait::kDeadlineMs);
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }

    bool FontWritten() const { return venmora::IniFile(settings_).SectionExists("Font"); }
};

} // namespace

TEST_F(ApplyTest, ANewFlowUnitOfTheSameStyleConvertsTheTypedFlowOnce)
{
    TForm1 &f = OpenWith();
    Type(f.Q1, "1000");
    TDuctStyle &d = Dialog(f, 0);
    Pick(d.CB_FL, 2);   // ℓ/sec
    EXPECT_EQ(d.DuctFlowUnits[0], 2);
    EXPECT_EQ(f.DuctFlowUnits[0], 0);   // not before Apply
    Click(d.Set_Btn);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(f.Q1->Text(), "278");
    EXPECT_EQ(f.DuctFlowUnits[0], 2);
    EXPECT_FALSE(FontWritten());
    EXPECT_FALSE(TForm1::RestartRequested());
}

// Apply fits the window to styles its width does not stand for, as a
// restart fits it (never narrower): a new style, a style edited. A window
// the user narrowed keeps its width while Apply brings nothing new.
TEST_F(ApplyTest, StylesTheWindowWasNotFittedToWidenItAndNothingNewLeavesItsWidth)
{
    // A later start with a width stored far too narrow: the window opens at
    // its least width, where values show cut.
    TForm1 &f = OpenWith(kDucts, kOutlets, "[Window]\nTop=40\nLeft=40\nWidth=100\nHeight=460\n");
    const int least = f.width();
    ASSERT_FALSE(fit_check::TypicalResultsCut(f).empty()) << "nothing cut at the least width";
    Click(Dialog(f, 0).Set_Btn);
    EXPECT_EQ(f.width(), least) << "Apply with the styles the window started with";

    TDuctStyle &d = Dialog(f, 0);
    {
        NameDialogAnswer answer(TypeName("Fresh"));
        Click(d.NewBTN);
        ASSERT_TRUE(answer.Done());
    }
    Click(d.Set_Btn);
    EXPECT_GT(f.width(), least) << "a new style";
    const std::vector<std::string> cut = fit_check::TypicalResultsCut(f);
    EXPECT_TRUE(cut.empty()) << fit_check::Joined(cut);

    // Narrowed again by the user: Apply of either kind with nothing new
    // leaves it so; a value edited fits it again.
    venmora::widgets::SetClientSize(&f, least, f.height());
    f.FormResize(&f);
    for (int kind : {0, 1})
        Click(Dialog(f, kind).Set_Btn);
    EXPECT_EQ(f.width(), least) << "Apply with nothing new";
    TDuctStyle &e = Dialog(f, 1);
    Type(e.e_hdv, "3.5");
    Click(e.Set_Btn);
    EXPECT_GT(f.width(), least) << "an outlet style edited";
}

TEST_F(ApplyTest, AnotherStyleChosenInTheDialogBecomesCurrentAndTheFlowFollowsItsUnit)
{
    TForm1 &f = OpenWith();
    Type(f.Q1, "1000");
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);   // Inch: ft³/min
    EXPECT_EQ(d.SelIndex, 1);
    Click(d.Set_Btn);
    EXPECT_EQ(f.Q1->Text(), "589");
    EXPECT_EQ(f.DuctStyleIndex, 1);
    EXPECT_EQ(f.DuctStyleCB->ItemIndex(), 1);
    EXPECT_EQ(f.DuctStyleCB->Items(), (std::vector<std::string>{"Standard", "Inch", "Quiet"}));
    // The tab calculated again in the new units.
    EXPECT_GT(f.whl->Count(), 0);
}

TEST_F(ApplyTest, TypedSizesFollowTheLengthUnitOnlyInTypedSizeMode)
{
    TForm1 &f = OpenWith();
    Type(f.Q1, "1000");
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "300");
    Type(f.E_h, "200");
    {
        TDuctStyle &d = Dialog(f, 0);
        ClickGridRow(d, 1);   // inch
        Click(d.Set_Btn);
    }
    EXPECT_EQ(f.E_w->Text(), "12");
    EXPECT_EQ(f.E_h->Text(), "8");
    {
        TDuctStyle &d = Dialog(f, 0);
        ClickGridRow(d, 0);   // back to mm
        Click(d.Set_Btn);
    }
    EXPECT_EQ(f.E_w->Text(), "305");
    EXPECT_EQ(f.E_h->Text(), "203");
    // A width that is no number leaves both boxes as they are.
    Type(f.E_w, "abc");
    Type(f.E_h, "400");
    {
        TDuctStyle &d = Dialog(f, 0);
        ClickGridRow(d, 1);
        Click(d.Set_Btn);
    }
    EXPECT_EQ(f.E_w->Text(), "abc");
    EXPECT_EQ(f.E_h->Text(), "400");
}

TEST_F(ApplyTest, AFormulaIsNotConverted)
{
    TForm1 &f = OpenWith();
    Type(f.Q1, "1000+200");
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);
    Click(d.Set_Btn);
    // Not converted (it would read 706); the tab's calculation then shows
    // the formula's value.
    EXPECT_EQ(f.Q1->Text(), "1200");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ApplyTest, DeletedStylesBeyondThePreviousIndexAreNeverRead)
{
    TForm1 &f = OpenWith();
    Choose(f.DuctStyleCB, 2);   // Quiet, the last
    Type(f.Q1, "1000");
    TDuctStyle &d = Dialog(f, 0);
    Click(d.DelBTN);   // Quiet
    Click(d.DelBTN);   // Inch, now the last
    ASSERT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard"}));
    Click(d.Set_Btn);
    EXPECT_EQ(f.DuctStyleNames, (std::vector<std::string>{"Standard"}));
    EXPECT_EQ(f.DuctMaxVelocities.size(), 1u);
    EXPECT_EQ(f.DuctTempUnits.size(), 1u);
    EXPECT_EQ(f.DuctStyleIndex, 0);
    EXPECT_EQ(f.DuctStyleCB->Count(), 1);
    EXPECT_EQ(f.Q1->Text(), "1000");
}

TEST_F(ApplyTest, TheOutletTabGetsItsOwnTablesAndTheDuctTabStaysAsItWas)
{
    TForm1 &f = OpenWith();
    Type(f.Q3, "1000");
    const std::vector<double> ductVelocities = f.DuctMaxVelocities;
    TDuctStyle &d = Dialog(f, 1);
    ClickGridRow(d, 2);   // Slot: ft³/min... flow unit 1 (m³/min)
    Click(d.Set_Btn);
    EXPECT_EQ(f.Q3->Text(), "17");
    EXPECT_EQ(f.DiffuserStyleIndex, 2);
    EXPECT_EQ(f.KiguStyleCB->ItemIndex(), 2);
    EXPECT_EQ(f.DuctMaxVelocities, ductVelocities);
    EXPECT_EQ(f.DuctStyleCB->Count(), 3);
}

TEST_F(ApplyTest, CancelDropsEveryEdit)
{
    TForm1 &f = OpenWith();
    const std::vector<double> velocities = f.DuctMaxVelocities;
    TDuctStyle &d = Dialog(f, 0);
    Type(d.DVV, "17");
    EXPECT_EQ(d.DuctMaxVelocities[0], 17);
    Pick(d.CB_FL, 3);
    Click(d.BtnCancel);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(f.DuctMaxVelocities, velocities);
    EXPECT_EQ(f.DuctFlowUnits[0], 0);
    // Esc and Enter close nothing.
    TDuctStyle &again = Dialog(f, 0);
    QTest::keyClick(&again, Qt::Key_Escape);
    QTest::keyClick(again.DVV, Qt::Key_Return);
    EXPECT_TRUE(again.isVisible());
}

TEST_F(ApplyTest, NothingChangedMeansNoFontWrittenAndNoRestart)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    Click(d.Set_Btn);
    EXPECT_FALSE(FontWritten());
    EXPECT_FALSE(TForm1::RestartRequested());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ApplyTest, AFontTheListsDoNotOfferStaysWithoutARestart)
{
    TForm1 &f = OpenWith();
    QFont font = f.font();
    font.setPointSize(14);
    f.setFont(font);
    f.FontSize = 14;
    TDuctStyle &d = Dialog(f, 0);
    ASSERT_EQ(d.CBFontsize->ItemIndex(), -1);
    d.CBFontname->SetItemIndex(-1);   // a name the font list lacks
    Click(d.Set_Btn);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.FontSize, 14);
    EXPECT_EQ(d.FontName, f.FontName);
    EXPECT_FALSE(FontWritten());
    EXPECT_FALSE(TForm1::RestartRequested());
}

TEST_F(ApplyTest, ANewFontSizeIsStoredAndRestartsTheProgram)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    const int other = d.CBFontsize->ItemText(4) == std::to_string(f.FontSize) ? 3 : 4;
    Pick(d.CBFontsize, other);
    Click(d.Set_Btn);
    venmora::IniFile ini(settings_);
    EXPECT_EQ(ini.ReadInteger("Font", "Font_Size", 0), std::stoi(d.CBFontsize->ItemText(other)));
    EXPECT_EQ(ini.ReadString("Font", "Font_Name", "?"), d.FontName);
    EXPECT_EQ(ini.ReadString("Font", "Font_Style", "?"), f.FontStyle);
    EXPECT_TRUE(TForm1::RestartRequested());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ExpectTheLoopToEnd();
}

TEST_F(ApplyTest, ANewLanguageIsSavedForTheRestart)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    Pick(d.CB_LAG, 1);
    Click(d.Set_Btn);
    EXPECT_EQ(f.Lang, 1);
    EXPECT_TRUE(TForm1::RestartRequested());
    EXPECT_EQ(venmora::IniFile(settings_).ReadInteger("Common", "Lang", -1), 1);
    ExpectTheLoopToEnd();
}

TEST_F(ApplyTest, ThemeAndStayOnTopChangeWithoutARestart)
{
    TForm1 &f = OpenWith();
    f.SkinNames = {"Blue"};
    int clicked = 0;
    QAction *blue = venmora::widgets::AddRadioMenuItem(f.Skin1, f.SkinMenuGroup, "Blue", 11,
                                                       [&](QObject *) { ++clicked; });
    TDuctStyle &d = Dialog(f, 0);
    Pick(d.CB_SKN, 1);
    d.CB_VT->SetChecked(true);
    Click(d.Set_Btn);
    EXPECT_EQ(f.SkinIndex, 1);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(blue->isChecked());
    EXPECT_TRUE(f.topview->isChecked());
    EXPECT_FALSE(TForm1::RestartRequested());
}

TEST_F(ApplyTest, SaveStoresTheListAppliesAndCloses)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    Click(d.DelBTN);   // Standard
    Click(d.Set_Save);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const venmora::IniFile ini(settings_);
    EXPECT_EQ(ini.ReadSection("Venmora_Duct.cfg"), (std::vector<std::string>{"0", "1"}));
    EXPECT_NE(ini.ReadString("Venmora_Duct.cfg", "0", "").find("\"Inch\""), std::string::npos);
    EXPECT_EQ(f.DuctStyleNames, (std::vector<std::string>{"Inch", "Quiet"}));
}

// A settings folder that takes no new file gets its file written in place,
// which needs a copy of the old content kept first. Where that copy has no
// room (the cache folder read-only, no runtime folder of the session), Save
// stores nothing and says so in the program's box, which names the folder
// to mend; the styles are still applied. Root's capabilities that override
// file modes are given up meanwhile, so that the folders really refuse.
TEST_F(ApplyTest, ASaveThatCannotBeStoredIsToldNotTakenAsDone)
{
    TForm1 &f = OpenWith();
    const std::string folder = dir_.path().toStdString();
    const std::string cache = folder + "/cache";
    ASSERT_EQ(::mkdir(cache.c_str(), 0500), 0);
    const venmora::test::EnvVar cacheHome("XDG_CACHE_HOME", cache.c_str());
    const venmora::test::EnvVar runtime("XDG_RUNTIME_DIR", nullptr);
    // The folder put back whichever way the test ends.
    const std::unique_ptr<void, std::function<void(void *)>> restore(this, [&](void *) {
        ::chmod(folder.c_str(), 0755);
    });
    const std::string before = venmora::test::ReadBytes(settings_);
    TDuctStyle &d = Dialog(f, 0);
    Click(d.DelBTN);  // Standard
    {
        const venmora::test::FileModesBind bound;
        ASSERT_TRUE(venmora::test::RefuseNewFiles(folder))
            << "the folder still takes new files: the fault cannot be shown";
        real_boxes::RealBoxes boxes;
        Click(d.Set_Save);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].caption, Str(1094));
        EXPECT_EQ(boxes.seen[0].text, venmora::FormatStr(1341, {settings_, cache + "/BRIVANE/Venmora"}));
    }
    EXPECT_EQ(venmora::test::ReadBytes(settings_), before) << "the settings file was changed";
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(f.DuctStyleNames, (std::vector<std::string>{"Inch", "Quiet"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, gui_wait::kDeadlineMs))
        << "the keys did not go back to the main window";
}

// Another program holds the settings file's lock as Save stores the styles,
// as `flock settings.ini sleep 600` holds it: the Save waits half a minute
// for it, stores nothing and says so in the program's box, and the styles
// are still applied.
TEST_F(ApplyTest, ASaveWhileAnotherProgramHoldsTheFileIsToldNotTakenAsDone)
{
    TForm1 &f = OpenWith();
    const std::string before = venmora::test::ReadBytes(settings_);
    TDuctStyle &d = Dialog(f, 0);
    Click(d.DelBTN);  // Standard
    venmora::test::LockHolder holder(settings_);
    ASSERT_TRUE(holder.Held());
    {
        real_boxes::RealBoxes boxes;
        Click(d.Set_Save);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].caption, Str(1094));
        EXPECT_EQ(boxes.seen[0].text, venmora::FormatStr(1347, {settings_}));
    }
    holder.Release();
    EXPECT_EQ(venmora::test::ReadBytes(settings_), before) << "the settings file was changed";
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(f.DuctStyleNames, (std::vector<std::string>{"Inch", "Quiet"}));
}

// A settings file the start cannot read, held by another program for the
// whole wait (its own lock on the file), unreadable, or larger than the
// program reads: the window opens with the defaults and says why in one box
// (of a file too large, its size and the limit), and the run never writes
// the file,
// also once it could: Save and Save to File say so in their box (the style
// file is still written, the styles applied), a new language is not taken
// up by a restart that could not keep it, and the end of the run stores
// nothing.
TEST_F(ApplyTest, ASettingsFileTheStartCannotReadIsNeverWrittenAndThatIsTold)
{
    const std::string stored = "[Common]\nLang=0\n[Settings]\nCfgPath=/stored/\n" +
                               Section("Venmora_Duct.cfg", kDucts) + Section("Venmora_Defu.cfg", kOutlets);
    enum class Why { Held, Unreadable, TooLarge };
    const struct {
        const char *what;
        Why why;
    } cases[] = {{"held for the whole wait", Why::Held}, {"unreadable", Why::Unreadable}, {"too large", Why::TooLarge}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Some 40 MiB: comments after the settings.
        const std::string content =
            c.why == Why::TooLarge ? stored + std::string(40 << 20, ';') + "\n" : stored;
        WriteText(settings_, content);
        boxes_.clear();
        {
            std::optional<venmora::test::LockHolder> holder;
            std::optional<venmora::test::FileModesBind> bound;
            if (c.why == Why::Held) {
                holder.emplace(settings_);
                ASSERT_TRUE(holder->Held());
            } else if (c.why == Why::Unreadable) {
                bound.emplace();
                ASSERT_EQ(::chmod(settings_.c_str(), 0), 0);
            }
            Start();
            ::chmod(settings_.c_str(), 0644);
        }
        TForm1 &f = *form_;
        f.show();
        ASSERT_TRUE(gui_wait::Exposed(&f));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].caption, Str(1243));
        EXPECT_EQ(boxes_[0].text, c.why == Why::Held         ? venmora::FormatStr(1344, {settings_})
                                  : c.why == Why::Unreadable ? venmora::FormatStr(1345, {settings_, "Permission denied"})
                                                             : venmora::FormatStr(1358, {settings_, "40.01"}));
        EXPECT_EQ(f.DuctStyleNames[1], "Low-velocity supply") << "not the defaults";
        EXPECT_NE(f.CfgPath, "/stored/");
        const std::vector<std::string> notSaved = {venmora::FormatStr(1346, {settings_})};

        const std::size_t defaults = f.DuctStyleNames.size();
        TDuctStyle &save = Dialog(f, 0);
        Click(save.DelBTN);
        boxes_.clear();
        Click(save.Set_Save);
        EXPECT_EQ(Texts(), notSaved) << "Save";
        EXPECT_TRUE(boxes_.empty() || boxes_[0].caption == Str(1094));
        EXPECT_EQ(save.result(), QDialog::Accepted);
        EXPECT_EQ(f.DuctStyleNames.size(), defaults - 1) << "the styles were not applied";

        TDuctStyle &toFile = Dialog(f, 0);
        chosenFile_ = dir_.filePath(QString::fromLatin1(c.what) + QStringLiteral(".cfg")).toStdString();
        boxes_.clear();
        Click(toFile.BTN_StoF);
        EXPECT_EQ(Texts(), notSaved) << "Save to File";
        EXPECT_TRUE(QFile::exists(QString::fromStdString(*chosenFile_)));

        TDuctStyle &language = Dialog(f, 1);
        Pick(language.CB_LAG, 1);
        boxes_.clear();
        Click(language.Set_Btn);
        EXPECT_EQ(Texts(), notSaved) << "a new language";
        EXPECT_FALSE(TForm1::RestartRequested());

        dialog_.reset();
        form_.reset();
        EXPECT_EQ(venmora::test::ReadBytes(settings_), content) << "the settings file was written";
    }
}

TEST_F(ApplyTest, SaveWithANewLanguageStoresTheListBeforeTheRestart)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 1);
    Click(d.DelBTN);
    Pick(d.CB_LAG, 1);
    Click(d.Set_Save);
    EXPECT_TRUE(TForm1::RestartRequested());
    EXPECT_EQ(venmora::IniFile(settings_).ReadSection("Venmora_Defu.cfg").size(), 2u);
    ExpectTheLoopToEnd();
}

TEST_F(ApplyTest, ATabThatCannotCalculateStillGetsTheWholeApply)
{
    TForm1 &f = OpenWith();
    f.PC_1->SetActivePage(f.TS_2);
    QTest::mouseClick(f.bRB2, Qt::LeftButton);
    Type(f.Q3, "1000");
    Type(f.bE_w, "1.2.3");   // passes as number text, reads as no number
    TDuctStyle &d = Dialog(f, 1);
    Click(d.DelBTN);
    Pick(d.CB_LAG, 1);
    const std::string out = dir_.filePath(QStringLiteral("out.cfg")).toStdString();
    chosenFile_ = out;
    Click(d.BTN_StoF);
    // The tab's error is shown; the styles, the file and the restart follow.
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(f.DiffuserStyleNames.size(), 2u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(out)));
    EXPECT_EQ(venmora::IniFile(settings_).ReadSection("Venmora_Defu.cfg").size(), 2u);
    EXPECT_TRUE(TForm1::RestartRequested());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ExpectTheLoopToEnd();
}

TEST_F(ApplyTest, AThemeListWithoutAChoiceLeavesTheThemeAlone)
{
    TForm1 &f = OpenWith();
    f.SkinNames = {"Blue"};
    f.SkinIndex = 4;   // beyond the listed themes
    const QAction *checked = f.SkinMenuGroup->checkedAction();
    TDuctStyle &d = Dialog(f, 0);
    ASSERT_EQ(d.CB_SKN->ItemIndex(), -1);
    Click(d.Set_Btn);
    EXPECT_EQ(f.SkinIndex, 4);
    EXPECT_EQ(f.SkinMenuGroup->checkedAction(), checked);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

namespace {

// The main window's side of the duct kind: what an Apply hands over.
struct DuctSide {
    std::vector<std::string> names, listItems;
    std::vector<int> flowUnits, velocityUnits, lengthUnits;
    std::vector<double> humidities;
    int index, listIndex;
    std::string flow, width, height, flowCaption;
    double density;
    bool onTopChecked, onTop;
    bool operator==(const DuctSide &) const = default;
};

DuctSide DuctSideOf(const TForm1 &f)
{
    return {f.DuctStyleNames, f.DuctStyleCB->Items(), f.DuctFlowUnits, f.DuctVelocityUnits, f.DuctLengthUnits,
            f.DuctHumidities, f.DuctStyleIndex, f.DuctStyleCB->ItemIndex(), f.Q1->Text(), f.E_w->Text(),
            f.E_h->Text(), f.L_fl->Caption(), f.Density, f.topview->isChecked(), f.StayOnTop()};
}

// A style in ℓ/sec and inches, and one in m³/h and mm whose air cannot be
// (saturated at 120 °C).
const std::vector<std::string> kLitreAndHot = {
    "  1,\"Litre\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 2, 0, 0, 1, 0, 0",
    "  2,\"Hot\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 120.00,100.00, 0, 0, 0, 0, 0, 0",
    startup_test::kDuctQuiet};

} // namespace

// The dialog opened by the settings button, its message boxes real: an
// Apply refused for the selected style's air hands nothing over (neither the
// list, the style, the converted flow and sizes nor the stay-on-top choice),
// and Cancel then leaves the window as it was before the dialog opened.
TEST_F(ApplyTest, ARefusedApplyHandsNothingOverAndCancelLeavesTheWindowAsItWas)
{
    TForm1 &f = OpenWith(kLitreAndHot);
    Type(f.Q1, "278");
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "12");
    Type(f.E_h, "8");
    const DuctSide before = DuctSideOf(f);
    ASSERT_FALSE(before.onTop);

    real_boxes::RealBoxes boxes;
    bool seen = false;
    DuctSide afterRefusal{};
    bool stillOpen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *d = dynamic_cast<TDuctStyle *>(QApplication::activeModalWidget());
        if (!d || seen)
            return;
        seen = true;
        ClickGridRow(*d, 1);   // Hot
        Pick(d->CB_FV, 1);     // ft/s: the dialog's list now differs
        d->CB_VT->SetChecked(true);
        Click(d->Set_Btn);     // message 1150, answered by the timer of `boxes`
        stillOpen = d->isVisible() && DuctStyle == d;
        afterRefusal = DuctSideOf(f);
        Click(d->BtnCancel);
    });
    timer.start(10);
    QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
    timer.stop();
    ASSERT_TRUE(seen);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, Str(1150));
    EXPECT_EQ(boxes.seen[0].caption, Str(1094));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(afterRefusal == before) << "Q1 " << afterRefusal.flow << ", E_w " << afterRefusal.width
                                        << ", style " << afterRefusal.index;
    const DuctSide afterCancel = DuctSideOf(f);
    EXPECT_TRUE(afterCancel == before) << "Q1 " << afterCancel.flow << ", E_w " << afterCancel.width << ", style "
                                       << afterCancel.index << ", on top " << afterCancel.onTop;
    EXPECT_EQ(DuctStyle, nullptr);
}

TEST_F(ApplyTest, AnImpossibleAirKeepsTheDialogOpenUntilAnApplyThatHandsEverythingOver)
{
    TForm1 &f = OpenWith({startup_test::kDuctStandard,
                          "  2,\"Hot\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 120.00,100.00, 0, 0, 0, 0, 0, 0"});
    const double density = f.Density;
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);
    Pick(d.CB_LAG, 1);   // waits for an Apply that goes through
    d.CB_VT->SetChecked(true);
    Click(d.Set_Btn);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1150)}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(f.DuctStyleIndex, 0);
    EXPECT_EQ(f.Density, density);
    EXPECT_FALSE(f.topview->isChecked());
    EXPECT_FALSE(TForm1::RestartRequested());
    EXPECT_EQ(DuctStyle, &d);
    // Put right: the next Apply goes through and closes.
    Type(d.E_humi, "10");
    Pick(d.CB_LAG, 0);
    Click(d.Set_Btn);
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(f.DuctStyleIndex, 1);
    EXPECT_NE(f.Density, density);
    EXPECT_EQ(f.DuctHumidities[1], 10);
    EXPECT_TRUE(f.topview->isChecked());
}

TEST_F(ApplyTest, SaveAndExportWithAnImpossibleAirStoreNothingAndStayOpen)
{
    TForm1 &f = OpenWith({startup_test::kDuctStandard,
                          "  2,\"Hot\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 120.00,100.00, 0, 0, 0, 0, 0, 0"});
    const std::string stored = venmora::IniFile(settings_).ReadString("Venmora_Duct.cfg", "1", "");
    ASSERT_NE(stored.find("\"Hot\""), std::string::npos);
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);   // Hot
    Type(d.DVV, "7");
    ASSERT_EQ(d.DuctMaxVelocities[1], 7);
    boxes_.clear();
    Click(d.Set_Save);
    const std::string out = dir_.filePath(QStringLiteral("out.cfg")).toStdString();
    chosenFile_ = out;
    Click(d.BTN_StoF);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1150), Str(1150)}));
    EXPECT_TRUE(fileRequests_.empty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(venmora::IniFile(settings_).ReadString("Venmora_Duct.cfg", "1", ""), stored);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    EXPECT_EQ(f.DuctMaxVelocities[1], 10);
}
