/*
 * Keeps a stored height as a dynamic property on the panel itself, so it lives as long as the
 * panel, and drops it once a splitter move is accepted.
 */
#include "app/panel_heights.h"

#include "platform/widgets/controls.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace venmora::startup {

namespace {
constexpr char kKeptHeight[] = "venmoraStoredHeight";
}

void KeepStoredPanelHeight(QWidget &panel, widgets::Splitter &splitter, int stored)
{
    // While a height is kept, another call only replaces it; wrapping the handler again would
    // lengthen the chain.
    const bool first = !panel.property(kKeptHeight).isValid();
    panel.setProperty(kKeptHeight, stored);
    if (!first)
        return;
    // A size the splitter's own handler accepts is the user's new choice.
    splitter.OnCanResize = [previous = splitter.OnCanResize, panel = &panel](QObject *sender, int &size,
                                                                             bool &accept) {
        if (previous)
            previous(sender, size, accept);
        if (accept)
            panel->setProperty(kKeptHeight, QVariant());
    };
}

int PanelHeightToStore(const QWidget &panel)
{
    const QVariant kept = panel.property(kKeptHeight);
    // Stored 240 but shown at 180 returns 240.
    return kept.isValid() ? std::max(panel.height(), kept.toInt()) : panel.height();
}

} // namespace venmora::startup
