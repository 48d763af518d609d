// Pop-up menu items. An item is a QAction; a submenu a QMenu. Click events
// run through the handler guard with the item as Sender.
#pragma once

#include "platform/widgets/controls.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <string>

namespace venmora::widgets {

// Wires an item's click event. An item with autoCheck false that shows a
// check mark keeps its check as it was: its handler decides.
void ConnectMenuItem(QAction *item, NotifyEvent onClick, bool autoCheck = true);

// A radio item that checks itself when chosen: one of `group`, appended to
// `menu`, with caption (access key marked by "&") and tag.
QAction *AddRadioMenuItem(QMenu *menu, QActionGroup *group, const std::string &caption, int tag,
                          NotifyEvent onClick);

} // namespace venmora::widgets
