// The settings dialog's style list on the screen of the run, in English and
// in Japanese: a name shows whole or cut with a mark, never with its end
// lying unseen under the list's scroll bar, and a cut name shows whole on
// hover. The styles are named with ever longer starts of one sentence, a
// character more each, so that at any density and font some name ends just
// where the list's room ends and some run well past it.
#include "journey_fixture.h"

#include "gui/text_fit.h"

#include <QToolTip>

using namespace journey;

namespace {

class StyleListRowsTest : public JourneyTest, public ::testing::WithParamInterface<int> {};

TEST_P(StyleListRowsTest, EveryNameShowsWholeOrCutWithAMarkAndWholeOnHover)
{
    JOURNEY_NEED_SESSION();
    const std::string sentence =
        "Supply air in galvanised steel at low velocity for the office floors of the north wing, its lobby and "
        "the meeting rooms beside the stairs";
    std::vector<std::string> lines;
    for (std::size_t n = 4; n <= sentence.size(); ++n)
        lines.push_back(std::to_string(lines.size() + 1) + ",\"" + sentence.substr(0, n) +
                        "\",2,10,1,4,0.15,101.325,20,0,0,0,0,0,0,0");
    WriteSettings(Section("Venmora_Duct.cfg", lines), GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        s.Need(s.Gui([&d] { return d.SGN->RowCount(); }) == static_cast<int>(lines.size()),
               "the style list does not hold every style");
        const std::vector<std::string> unmarked = s.Gui([&d] { return text_fit::RowsCutWithoutMark(d.SGN); });
        std::string listed;
        for (const std::string &row : unmarked)
            listed += "\n  " + row;
        EXPECT_TRUE(unmarked.empty()) << "cut under the scroll bar:" << listed;

        // The last name is far too long for the list: on hover it shows
        // whole.
        const int row = static_cast<int>(lines.size()) - 1;
        const QPoint at = s.Gui([&d, row] {
            d.SGN->scrollToItem(d.SGN->item(row, 0));
            return d.SGN->viewport()->mapToGlobal(d.SGN->visualItemRect(d.SGN->item(row, 0)).center());
        });
        s.MoveTo(at);
        const QString whole = QString::fromStdString(sentence);
        EXPECT_TRUE(s.WaitFor([whole] { return QToolTip::isVisible() && QToolTip::text() == whole; }))
            << "no tip with the whole name on hover";

        const QPointer<TDuctStyle> open(&d);
        s.Need(s.Click(d.BtnCancel), "the click on Cancel did not arrive");
        s.Need(s.WaitFor([open] { return !open || !open->isVisible(); }), "Cancel did not close the dialog");
    });
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, StyleListRowsTest, ::testing::Values(0, 1), LanguageName);

} // namespace
