// A top-level window with the window events the program's windows use:
// resize, close, mouse wheel (seen by the window first, whatever control is
// under the mouse or has the focus; a step over a tab bar, a number control or
// a drop-down list without the focus stops there, so the wheel changes no
// choice the user has not put the focus on, and no control takes the focus
// from the wheel), the enter events of its controls, a pop-up menu on a right
// click, and a change of the screen's density.
#pragma once

#include "platform/widgets/controls.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QScreen;

namespace venmora::widgets {

// The logical pixels per inch of `screen`, or of the primary screen when
// there is none (96 without any screen).
int PixelsPerInchOf(const QScreen *screen);
// The same for the screen a widget is on.
int PixelsPerInchOf(const QWidget *widget);

using CloseEvent = std::function<void(QObject *Sender, CloseAction &Action)>;
using MouseWheelEvent = std::function<void(QObject *Sender, ShiftState Shift, QPoint MousePos, bool &Handled)>;
using DpiChangedEvent = std::function<void(QObject *Sender, int OldDPI, int NewDPI)>;

class Form : public QWidget {
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    // The context menu shown on a right click anywhere in the window where
    // the control under the mouse has no menu of its own.
    void SetPopupMenu(QMenu *menu) { popupMenu_ = menu; }
    QMenu *PopupMenu() const { return popupMenu_; }

    // Stay above other windows, or be a normal window again.
    void SetStayOnTop(bool on);
    bool StayOnTop() const;

    // Logical dots per inch of the window's screen (96 without a screen).
    int PixelsPerInch() const;

    NotifyEvent OnResize;
    CloseEvent OnClose;
    MouseWheelEvent OnMouseWheelUp;
    MouseWheelEvent OnMouseWheelDown;
    DpiChangedEvent OnAfterMonitorDpiChanged;

    // The control that had the focus last inside this window.
    QWidget *LastFocused() const { return lastFocus_.data(); }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FocusChanged(QWidget *now);
    void WatchScreen();
    bool HandleWheel(QWidget *receiver, class QWheelEvent *e);

    QMenu *popupMenu_ = nullptr;
    QSize belowLeast_;   // the last size below the least one it was given
    QPointer<QWidget> lastFocus_;
    QMetaObject::Connection focusConnection_;
    QMetaObject::Connection screenConnection_;
    int dpi_ = 0;
    // Wheel events travel from the control under the mouse up to the window;
    // the window's handlers see each event once.
    QPointer<QWidget> lastWheelReceiver_;
    qint64 lastWheelStamp_ = -1;
    QPoint lastWheelPos_;
    int wheelRemainder_ = 0;
};

} // namespace venmora::widgets
