/*
 * Turns a click on a menu item into a guarded handler call; radio items take the same wiring as
 * plain ones.
 */
#include "platform/widgets/menu.h"

#include "platform/widgets/event_guard.h"

namespace venmora::widgets {

void ConnectMenuItem(QAction *item, NotifyEvent onClick, bool autoCheck)
{
    // With the item as context too, the connection and the handler it holds go when the item is
    // destroyed.
    QObject::connect(item, &QAction::triggered, item, [item, onClick = std::move(onClick), autoCheck] {
        if (!autoCheck && item->isCheckable()) {
            // Qt toggled the check already; put it back for the handler.
            const QSignalBlocker block(item);
            item->setChecked(!item->isChecked());
        }
        Fire(onClick, item);
    });
}

QAction *AddRadioMenuItem(QMenu *menu, QActionGroup *group, const std::string &caption, int tag,
                          NotifyEvent onClick)
{
    auto *item = new QAction(QString::fromStdString(caption), menu);
    item->setCheckable(true);
    SetTag(item, tag);
    group->addAction(item);
    menu->addAction(item);
    // Passing false here would take the check off an entry the user has just chosen.
    ConnectMenuItem(item, std::move(onClick), true);
    return item;
}

} // namespace venmora::widgets
