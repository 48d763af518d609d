// The settings dialog on the real main window: opened as its opener does
// (kind, caption, limit group) but shown without a modal loop, so that a
// test drives it as the user does. Message boxes are answered from a queue,
// the name dialog and the file dialogs by the test.
#pragma once

#include "tab_fixture.h"
#include "waits.h"

#include "dialogs/Size_Prop.h"
#include "dialogs/Style_name.h"
#include "dialogs/dialog_controls.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace dialog_test {

using venmora::widgets::ComboBox;
using venmora::widgets::MsgButtons;
using venmora::widgets::MsgResult;

// The duct styles of most tests: Standard (metric), Inch (inch-pound, °F),
// Quiet; the outlet styles: Grille A, Old form, Slot.
inline const std::vector<std::string> kDucts = {startup_test::kDuctStandard, startup_test::kDuctInch,
                                                startup_test::kDuctQuiet};
inline const std::vector<std::string> kOutlets = {startup_test::kDefuGrille, startup_test::kDefuOld,
                                                  startup_test::kDefuSlot};

class DialogTest : public tab_test::TabTest {
protected:
    void SetUp() override
    {
        TabTest::SetUp();
        venmora::widgets::SetMessageBoxHandler([this](const std::string &text, const std::string &caption,
                                                      MsgButtons buttons) {
            boxes_.push_back({text, caption});
            if (!answers_.empty()) {
                const MsgResult r = answers_.front();
                answers_.pop_front();
                return r;
            }
            return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
        });
        venmora::dialogs::SetFileDialogHandlerForTests([this](const venmora::dialogs::FileDialogRequest &r) {
            fileRequests_.push_back(r);
            return chosenFile_;
        });
    }

    void TearDown() override
    {
        dialog_.reset();
        venmora::dialogs::SetFileDialogHandlerForTests(nullptr);
        TabTest::TearDown();
    }

    // The main window with the test's duct and outlet styles.
    TForm1 &OpenWith(const std::vector<std::string> &ducts = kDucts,
                     const std::vector<std::string> &outlets = kOutlets, const std::string &more = "")
    {
        return Open(Section("Venmora_Duct.cfg", ducts) + Section("Venmora_Defu.cfg", outlets) + more);
    }

    // The dialog for `kind` (0 ducts, 1 outlets), shown and active.
    TDuctStyle &Dialog(TForm1 &f, int kind)
    {
        f.ActiveTab = static_cast<int16_t>(kind);
        dialog_ = std::make_unique<TDuctStyle>(&f);
        dialog_->SetCaption(Str(kind == 0 ? 1109 : 1115));
        dialog_->d_area->setVisible(kind == 0);
        dialog_->h_area->setVisible(kind != 0);
        dialog_->show();
        EXPECT_TRUE(gui_wait::Exposed(dialog_.get()));
        EXPECT_TRUE(gui_wait::Activate(dialog_.get()));
        return *dialog_;
    }

    // Picks an item of a drop-down list as the user does.
    static void Pick(ComboBox *cb, int index)
    {
        cb->setFocus();
        cb->setCurrentIndex(index);
        emit cb->activated(index);
    }

    static void Click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Clicks row `row` of the style grid.
    static void ClickGridRow(TDuctStyle &d, int row)
    {
        const QRect r = d.SGN->visualItemRect(d.SGN->item(row, 0));
        QTest::mouseClick(d.SGN->viewport(), Qt::LeftButton, {}, r.center());
    }

    static std::vector<std::string> GridNames(const TDuctStyle &d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.SGN->RowCount(); ++i)
            out.push_back(d.SGN->Cell(i));
        return out;
    }

    std::deque<MsgResult> answers_;
    std::vector<venmora::dialogs::FileDialogRequest> fileRequests_;
    std::optional<std::string> chosenFile_;
    std::unique_ptr<TDuctStyle> dialog_;
};

// Answers the name dialog when it opens: `act` runs on it once (type a name,
// click a button); the dialog is closed if `act` leaves it open.
class NameDialogAnswer {
public:
    explicit NameDialogAnswer(std::function<void(TDuctStyle2 &)> act) : act_(std::move(act))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *d = dynamic_cast<TDuctStyle2 *>(QApplication::activeModalWidget());
            // An answer that waits (for the dialog to become active, say)
            // runs the event loop, and this timer with it: the dialog is not
            // closed under the answer's feet.
            if (!d || acting_ || (done_ && d != acted_))
                return;
            if (!done_) {
                done_ = true;
                acted_ = d;
                caption = d->Caption();
                preset = d->name->Text();
                acting_ = true;
                act_(*d);
                acting_ = false;
            }
            if (d->isVisible() && closeAfter)
                d->reject();
        });
        timer_.start(10);
    }
    bool Done() const { return done_; }
    std::string caption;
    std::string preset;
    bool closeAfter = true;

private:
    std::function<void(TDuctStyle2 &)> act_;
    QTimer timer_;
    bool done_ = false;
    bool acting_ = false;
    // Cleared when that dialog is gone, so that a later dialog that happens
    // to take its address is never taken for it.
    QPointer<TDuctStyle2> acted_;
};

// Types `name` into the name dialog and presses OK.
inline std::function<void(TDuctStyle2 &)> TypeName(const std::string &name)
{
    return [name](TDuctStyle2 &d) {
        d.name->setFocus();
        d.name->selectAll();
        QTest::keyClick(d.name, Qt::Key_Delete);
        QTest::keyClicks(d.name, QString::fromStdString(name));
        QTest::mouseClick(d.Button1, Qt::LeftButton);
    };
}

} // namespace dialog_test
