#include "journey_steps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include <chrono>
#include <cmath>
#include <thread>
#include <limits>

namespace journey {

using venmora::widgets::ComboBox;
using venmora::widgets::Edit;

namespace {

bool ListOpen(ComboBox *cb) { return cb->view()->isVisible() && QApplication::activePopupWidget() != nullptr; }

std::string Where()
{
    const QWidget *popup = QApplication::activePopupWidget();
    return "active window " + NameOf(QApplication::activeWindow()) + ", focus " + NameOf(QApplication::focusWidget()) +
           ", open list or menu " + (popup ? NameOf(popup) : std::string("none"));
}

} // namespace

// What lies at a point of the screen, for a failure's message.
std::string At(Script &s, QPoint p)
{
    return s.Gui([p] {
        QWidget *w = QApplication::widgetAt(p);
        return NameOf(w) + (w ? " in " + NameOf(w->window()) : std::string()) + ", " + Where();
    });
}

void PickWithMouse(Script &s, ComboBox *cb, int index)
{
    const std::string name = NameOf(cb);
    const QPoint middle = s.Middle(cb);
    s.Need(s.ClickAt(middle), "the click on " + name + " did not arrive");
    s.Need(s.WaitFor([cb] { return ListOpen(cb); }),
           "the list of " + name + " did not open; at the click: " + At(s, middle));
    // A user reads the list before the pick: long enough for a window
    // manager to act on the pointer having entered it, and for the list to
    // take a click where the opening one was for a new click (within the
    // double-click time it takes the release of a press that drags).
    std::this_thread::sleep_for(std::chrono::milliseconds(s.Gui([] { return QApplication::doubleClickInterval(); }) + 100));
    s.Need(s.Gui([cb] { return ListOpen(cb); }), "the list of " + name + " closed by itself");
    const QPoint at = s.Gui([cb, index] {
        QAbstractItemView *v = cb->view();
        const QModelIndex item = cb->model()->index(index, cb->modelColumn());
        v->scrollTo(item);
        // The part of the row that shows: a row can be laid out wider than
        // the list that shows it.
        return v->viewport()->mapToGlobal(v->visualRect(item).intersected(v->viewport()->rect()).center());
    });
    s.Need(s.ClickAt(at), "the click on the list of " + name + " did not arrive");
    s.Need(s.WaitFor([cb] { return !cb->view()->isVisible(); }), "the list of " + name + " stayed open");
    const int picked = s.Gui([cb] { return cb->currentIndex(); });
    s.Need(picked == index, "the click at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " picked entry " +
                                std::to_string(picked) + " of " + name + ", not " + std::to_string(index));
}

void PickWithKeys(Script &s, ComboBox *cb, int steps)
{
    const std::string name = NameOf(cb);
    const int start = s.Gui([cb] { return cb->currentIndex(); });
    s.Need(s.Key("F4"), "F4 did not reach " + name);
    // Where the keys are is read once the wait is over, on the program's
    // own thread.
    const bool opened = s.WaitFor([cb] { return ListOpen(cb); });
    s.Need(opened, "F4 did not open the list of " + name + " (" + s.Gui([] { return Where(); }) + ")");
    for (int i = 0; i < std::abs(steps); ++i)
        s.Need(s.Key(steps > 0 ? "Down" : "Up"), "an arrow did not reach the list of " + name);
    s.Need(s.Key("Return"), "Return did not reach the list of " + name);
    s.Need(s.WaitFor([cb] { return !cb->view()->isVisible(); }), "the list of " + name + " stayed open");
    s.Need(s.Gui([cb] { return cb->currentIndex(); }) == start + steps, "the keys picked another entry of " + name);
}

void OpenAndDismiss(Script &s, ComboBox *cb)
{
    const std::string name = NameOf(cb);
    const int start = s.Gui([cb] { return cb->currentIndex(); });
    s.Need(s.Click(cb), "the click on " + name + " did not arrive");
    s.Need(s.WaitFor([cb] { return ListOpen(cb); }), "the list of " + name + " did not open");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.Need(s.Gui([cb] { return ListOpen(cb); }), "the list of " + name + " closed by itself");
    s.Need(s.Key("Escape"), "Esc did not reach the list of " + name);
    s.Need(s.WaitFor([cb] { return !cb->view()->isVisible(); }), "Esc left the list of " + name + " open");
    s.Need(s.Gui([cb] { return cb->currentIndex(); }) == start, "Esc changed the entry of " + name);
}

QPoint ContextMenuEntry(Script &s, Edit *e, QKeySequence::StandardKey command)
{
    const QString keys = QKeySequence(command).toString(QKeySequence::NativeText);
    s.Need(s.Click(e, 3), "the right click on " + NameOf(e) + " did not arrive");
    QMenu *menu = nullptr;
    s.Need(s.WaitFor([&menu] {
               menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
               return menu && menu->isVisible();
           }),
           "the right click opened no menu on " + NameOf(e));
    const QPoint at = s.Gui([menu, keys] {
        for (QAction *a : menu->actions())
            if (a->text().endsWith(QLatin1Char('\t') + keys) && a->isEnabled())
                return menu->mapToGlobal(menu->actionGeometry(a).center());
        return QPoint(-1, -1);
    });
    s.Need(at.x() >= 0, "the menu has no enabled entry for " + keys.toStdString() + ": " + s.Gui([menu] {
        std::string all;
        for (QAction *a : menu->actions())
            all += a->text().toStdString() + (a->isEnabled() ? "; " : " (off); ");
        return all;
    }));
    return at;
}

void ChooseFromContextMenu(Script &s, Edit *e, QKeySequence::StandardKey command)
{
    const QPoint at = ContextMenuEntry(s, e, command);
    s.Need(s.ClickAt(at), "the click on the menu's " +
                              QKeySequence(command).toString(QKeySequence::NativeText).toStdString() +
                              " did not arrive");
    // The menu opens at the box and can reach past its window's edge (the
    // outlet settings dialog is narrow): the click then leaves the pointer
    // on the bare desktop. Where the keys go with the pointer, they go to no
    // window there, and the user brings the pointer back onto the box to go
    // on; elsewhere the window keeps them wherever the pointer rests.
    if (KeysGoWithThePointer(s) && !s.Gui([e, at] { return e->window()->frameGeometry().contains(at); }))
        s.MoveOnto(e);
}

bool KeysGoWithThePointer(Script &s)
{
    const xtest::Manager m = s.X().WindowManager();
    return m == xtest::Manager::Twm || m == xtest::Manager::TwmPointerRoot;
}

bool ExpectFocus(Script &s, QWidget *w, const std::string &after)
{
    if (s.WaitForFocus(w))
        return true;
    // Qt can count a window active while the keys go elsewhere: where they
    // go, and what the pointer rests on, tell which.
    ADD_FAILURE() << "after " << after << ": " << NameOf(w) << " in an active window expected, found "
                  << s.Gui([] { return Where(); }) << ", X focus " << s.XFocusName() << ", the pointer on "
                  << s.Gui([] {
                         const QWidget *under = QApplication::widgetAt(QCursor::pos());
                         return under ? NameOf(under) + " in " + NameOf(under->window())
                                      : std::string("no window of the program");
                     });
    return false;
}

Edit *KeyToNextEdit(Script &s, QWidget *window, const std::string &key, int most)
{
    for (int i = 0; i < most; ++i) {
        QWidget *before = s.Gui([window] { return window->focusWidget(); });
        s.Need(s.Key(key), key + " did not reach " + NameOf(window) + " (" + s.Gui([] { return Where(); }) + ")");
        s.Need(s.WaitFor([window, before] { return window->focusWidget() != before; }),
               key + " moved no focus in " + NameOf(window));
        Edit *e = s.Gui([window] { return dynamic_cast<Edit *>(window->focusWidget()); });
        if (e && s.Gui([e] { return e->isEnabled() && !e->isReadOnly(); }))
            return e;
    }
    return nullptr;
}

void TypeOver(Script &s, Edit *e, const std::string &text)
{
    s.Need(s.Key("Control+a"), "Ctrl+A did not reach " + NameOf(e));
    s.Need(s.Type(text), "the keys of " + text + " did not reach " + NameOf(e));
    s.Need(s.WaitFor([e, text] { return e->Text() == text; }),
           NameOf(e) + " reads " + s.Gui([e] { return e->Text(); }) + " after " + text + " was typed");
}

double Shown(Script &s, Edit *e)
{
    QString t = s.Gui([e] { return QString::fromStdString(e->Text()); });
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

} // namespace journey
