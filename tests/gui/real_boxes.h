// The program's own message boxes, shown for real and answered by a timer
// as the user would: Enter on the box (its default button). Each box seen is
// recorded with its caption and text. While it lives, the stand-in recorders
// of the fixtures are out of the way.
#pragma once

#include "platform/widgets/event_guard.h"
#include "platform/widgets/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace real_boxes {

struct SeenBox {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // as shown, access-key marks included
};

class RealBoxes {
public:
    RealBoxes()
    {
        venmora::widgets::SetMessageBoxHandler(nullptr);
        venmora::widgets::SetErrorBoxHandler(nullptr);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    ~RealBoxes() { timer_.stop(); }
    RealBoxes(const RealBoxes &) = delete;
    RealBoxes &operator=(const RealBoxes &) = delete;

    std::vector<SeenBox> seen;

private:
    void Answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A notice without buttons (a wait's) is nothing to answer: it goes
        // by itself.
        if (!box || !box->isVisible() || box->buttons().isEmpty())
            return;
        if (box != last_) {
            last_ = box;
            std::vector<std::string> buttons;
            for (const QAbstractButton *b : box->buttons())
                buttons.push_back(b->text().toStdString());
            seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), buttons});
        }
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != box)
            target = box;
        QTest::keyClick(target, Qt::Key_Return);
    }

    QTimer timer_;
    QPointer<QMessageBox> last_;
};

} // namespace real_boxes
