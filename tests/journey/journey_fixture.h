// The real main window of the program, started by a journey on a program
// folder of its own (the default style files, the Japanese texts, the themes)
// with a settings file of the test's choosing; the program's own message
// boxes and dialogs are shown for real and answered by the journey.
#pragma once

#include "journey.h"

#include "gui/startup_fixture.h"

#include "dialogs/Size_Prop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QWindow>

#include <cmath>
#include <cstdlib>

namespace journey {

// The interface language of a journey: 0 English, 1 Japanese.
inline std::string LanguageName(const ::testing::TestParamInfo<int> &info)
{
    return info.param == 1 ? "Japanese" : "English";
}

class JourneyTest : public startup_test::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        venmora::widgets::SetMessageBoxHandler(nullptr);
        venmora::widgets::SetErrorBoxHandler(nullptr);
        CopyDefaultStyleFiles();
        CopyBeside("venmora.JPN");
        QDir().mkpath(QString::fromStdString(prog_ + "/Skins"));
        const QDir skins(QCoreApplication::applicationDirPath() + "/Skins");
        for (const QString &name : skins.entryList({"*.asz"}, QDir::Files))
            QFile::copy(skins.filePath(name), QString::fromStdString(prog_ + "/Skins/") + name);
    }

    // A file the build places beside the test programs, into the program
    // folder.
    void CopyBeside(const char *name)
    {
        QFile::copy(QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(name),
                    QString::fromStdString(prog_ + "/" + name));
    }

    // Starts the main window as the program does (its start-up may show
    // message boxes, which the script answers), without waiting for it.
    void PostStart(Script &s)
    {
        s.Post([this] {
            form_ = TForm1::Create();
            form_->show();
        });
    }

    // The main window once it is shown, framed and still.
    TForm1 &WaitForWindow(Script &s)
    {
        s.Need(s.WaitFor([this] { return form_ && form_->isVisible() && form_->windowHandle() &&
                                         form_->windowHandle()->isExposed(); }),
               "the main window did not show");
        WaitUntilPlaced(s, form_.get());
        return *form_;
    }

    // Waits until the window manager has framed `w` and Qt knows where it
    // is: the place Qt gives and the server's agree and stay.
    static void WaitUntilPlaced(Script &s, QWidget *w)
    {
        const unsigned long id = s.Gui([w] { return static_cast<unsigned long>(w->winId()); });
        xtest::Rect last{};
        int same = 0;
        s.Need(s.WaitFor([&] {
                   if (!s.X().Managed(id))
                       return false;
                   const xtest::Rect server = s.X().Client(id);
                   // On a screen that Qt scales, to the pixel its rounding allows.
                   const qreal ratio = w->devicePixelRatioF();
                   const int slack = ratio == 1 ? 0 : 1;
                   const QPoint qt = w->mapToGlobal(QPoint(0, 0));
                   const auto near = [slack](int device, double logical) {
                       return std::abs(device - static_cast<int>(std::lround(logical))) <= slack;
                   };
                   const bool agree = near(server.x, qt.x() * ratio) && near(server.y, qt.y() * ratio) &&
                                      near(server.width, w->width() * ratio);
                   same = agree && server == last ? same + 1 : 0;
                   last = server;
                   return same >= 5;
               }),
               "the window " + NameOf(w) + " did not come to rest where Qt has it");
    }

    // Opens the settings dialog with a click on `opener` (a tab's settings
    // button or summary line) and waits until it is in place.
    static TDuctStyle &OpenSettingsWithClick(Script &s, QWidget *opener)
    {
        s.Need(s.Click(opener), "the click that opens the settings dialog did not arrive");
        TDuctStyle *d = s.WaitForModal<TDuctStyle>();
        s.Need(d != nullptr, "the settings dialog did not open: " + s.ModalReport());
        WaitUntilPlaced(s, d);
        return *d;
    }

    // Starts the main window and gives it the keys as a user does where the
    // focus follows the pointer: the pointer onto it (a click-to-focus
    // window manager gives them to the new window itself).
    TForm1 &StartAndEnter(Script &s)
    {
        PostStart(s);
        TForm1 &f = WaitForWindow(s);
        s.MoveOnto(&f);
        s.Need(s.WaitForKeys(&f), "the main window did not become active");
        return f;
    }

    // The editor of a cell of the settings dialog's style list while the
    // list has one open.
    static QLineEdit *CellEditor(TDuctStyle &d)
    {
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return e && d.SGN->isAncestorOf(e) ? e : nullptr;
    }

    // The style of `row` selected with a click on its name (scrolled into
    // view first), the style list with the focus.
    static void SelectStyle(Script &s, TDuctStyle &d, int row)
    {
        const QPoint at = s.Gui([&d, row] {
            d.SGN->scrollToItem(d.SGN->item(row, 0));
            return d.SGN->viewport()->mapToGlobal(d.SGN->visualItemRect(d.SGN->item(row, 0)).center());
        });
        s.Need(s.ClickAt(at), "the click on the style list did not arrive");
        s.Need(s.WaitFor([&d, row] { return d.SelIndex == row && d.SGN->hasFocus(); }),
               "the click did not select the style");
    }

    // A click on the row's name, F2, the whole name selected and `name`
    // typed over it; the editor stays open.
    static void TypeIntoCell(Script &s, TDuctStyle &d, int row, const std::string &name)
    {
        SelectStyle(s, d, row);
        s.Need(s.WaitForKeys(d.SGN), "the style list has not the keys");
        s.Need(s.Key("F2"), "F2 did not arrive");
        s.Need(s.WaitFor([&d] { return CellEditor(d) != nullptr; }), "F2 opened no editor in the cell");
        s.Need(s.Key("Control+a"), "Ctrl+A did not arrive");
        s.Need(s.Type(name), "the name's keys did not arrive");
        s.Need(s.WaitFor([&d, name] { return CellEditor(d) && CellEditor(d)->text().toStdString() == name; }),
               "the cell's editor does not read " + name);
    }

    // The middle of a tab's label on the screen.
    static QPoint TabPoint(Script &s, TForm1 &f, int tab)
    {
        return s.Gui([&f, tab] { return f.PC_1->TabBar()->mapToGlobal(f.PC_1->TabBar()->tabRect(tab).center()); });
    }

    // A click on a tab's label, as a user shows that tab.
    static void ShowTabByClick(Script &s, TForm1 &f, int tab)
    {
        const char *name = tab == 0 ? "duct" : "outlet";
        s.Need(s.ClickAt(TabPoint(s, f, tab)), std::string("the click on the ") + name + " tab did not arrive");
        s.Need(s.WaitFor([&f, tab] { return f.PC_1->ActivePage() == (tab == 0 ? f.TS_1 : f.TS_2); }),
               std::string("the ") + name + " tab did not show");
    }

    TForm1 &Form() { return *form_; }
};

} // namespace journey
