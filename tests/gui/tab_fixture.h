// The real main window started on a program folder with the default style
// files and a settings file of its own, shown and active, with message and
// error boxes recorded; helpers that act as the user does.
#pragma once

#include "startup_fixture.h"
#include "waits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace tab_test {

using venmora::widgets::Edit;
using venmora::widgets::ListBox;

class TabTest : public startup_test::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
    }

    // Starts the window with the default styles and `settings` in the
    // settings file, shows it and makes it the active window.
    TForm1 &Open(const std::string &settings = "")
    {
        WriteSettings(settings);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        EXPECT_TRUE(gui_wait::Activate(&f));
        return f;
    }

    // Types into a box as the user does: focus, select what is there,
    // type the text.
    static void Type(Edit *box, const std::string &text)
    {
        box->setFocus();
        box->selectAll();
        if (text.empty())
            QTest::keyClick(box, Qt::Key_Delete);
        // A character no key of the keyboard gives (a full-width digit) comes
        // as the text of a key event, as a keyboard layout gives it.
        for (const QChar c : QString::fromStdString(text)) {
            if (c.unicode() < 0x80)
                QTest::keyClick(box, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static void Enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

    // Clicks row `row` of a list with the left button.
    static void ClickRow(ListBox *list, int row)
    {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    static std::vector<std::string> Items(const ListBox *list) { return list->Items(); }

    static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
    static void SetClipboard(const std::string &text)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

    const StringList &DuctHistory() const { return *DuctFlowHistory; }
    const StringList &OutletHistory() const { return *DiffuserFlowHistory; }

    // Index of a style by name in the duct (outlet) combo.
    static int IndexOf(venmora::widgets::ComboBox *cb, const std::string &name)
    {
        for (int i = 0; i < cb->Count(); ++i)
            if (cb->ItemText(i) == name)
                return i;
        return -1;
    }

    // Chooses a style as the user does: the combo's selection, then its
    // change event.
    static void Choose(venmora::widgets::ComboBox *cb, int index)
    {
        ASSERT_GE(index, 0);
        cb->setCurrentIndex(index);
        emit cb->activated(index);
    }
};

} // namespace tab_test
