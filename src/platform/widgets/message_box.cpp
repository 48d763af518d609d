#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace venmora::widgets {

namespace {
MessageBoxHandler g_handler;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler = std::move(handler); }

int ExecGivingFocusBack(QDialog &box)
{
    // The handler that showed the box goes on as soon as it closes, and may
    // ask whether the user is still typing in the control that had the
    // focus: give it back now, window activation included, rather than when
    // the window system gets round to activating the window again.
    QPointer<QWidget> had = QApplication::focusWidget();
    const int result = box.exec();
    if (had && had->isVisible() && had->isEnabled()) {
        QWidget *window = had->window();
        if (QApplication::activeWindow() != window) {
            QApplication::setActiveWindow(window);
            window->activateWindow();
        }
        had->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}

MsgResult MessageBox(const std::string &text, const std::string &caption, MsgButtons buttons, MsgIcon icon)
{
    if (g_handler)
        return g_handler(text, caption, buttons);
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::Error: qicon = QMessageBox::Critical; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::None: break;
    }
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    if (buttons == MsgButtons::OkCancel)
        set = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttons == MsgButtons::YesNo)
        set = QMessageBox::Yes | QMessageBox::No;
    QMessageBox box(qicon, QString::fromStdString(caption), QString::fromStdString(text), set,
                    QApplication::activeWindow());
    switch (ExecGivingFocusBack(box)) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: break;
    }
    // No button closed the box: a stop signal or the end of the session
    // ended its loop. Only the user's own choice may let a command go on and
    // overwrite or delete; anything else answers as Cancel or No would.
    switch (buttons) {
    case MsgButtons::OkCancel: return MsgResult::Cancel;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::Ok: break;
    }
    return MsgResult::Ok;
}

} // namespace venmora::widgets
