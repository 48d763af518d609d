// Waiting for what the window system does in its own time (a window shown or
// activated, the keyboard focus arriving): on the condition itself, with a
// deadline generous enough for a loaded machine, never on a fixed time.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace gui_wait {

// Long enough for a machine busy with a parallel build; a test that passes
// returns as soon as the condition holds.
constexpr int kDeadlineMs = 30000;

inline bool Exposed(QWidget *w) { return QTest::qWaitForWindowExposed(w, kDeadlineMs); }

// `w`'s window is the active window as the widgets see it. (Qt's own wait
// takes a window for active while its parent is, before the window manager
// has activated it: a dialog would count as active at once.)
inline bool Active(QWidget *w)
{
    QWidget *window = w->window();
    return QTest::qWaitFor(
        [window] {
            return QApplication::activeWindow() == window && window->windowHandle() &&
                   QGuiApplication::focusWindow() == window->windowHandle();
        },
        kDeadlineMs);
}

// Activates `w`'s window and waits until it is active.
inline bool Activate(QWidget *w)
{
    w->window()->activateWindow();
    return Active(w);
}

// `w` holds the keyboard focus.
inline bool Focused(QWidget *w)
{
    return QTest::qWaitFor([w] { return w->hasFocus(); }, kDeadlineMs);
}

} // namespace gui_wait
