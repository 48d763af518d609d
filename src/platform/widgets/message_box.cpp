#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace venmora::widgets {

namespace {
MessageBoxHandler g_handler;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler = std::move(handler); }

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
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
}

} // namespace venmora::widgets
