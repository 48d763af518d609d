#pragma once
// The heights of the two properties panels between the settings file and
// the window. A stored height taller than the panel's rows need is shown
// lowered to them (the layout's limit), but it stays the user's choice: a
// start and close that did not touch the panel gives the stored height
// back, so the next start in a larger font finds it again.

class QWidget;

namespace venmora::widgets {
class Splitter;
}

namespace venmora::startup {

// Remembers `stored` as `panel`'s height to give back, until the user moves
// `splitter` (the bar that resizes it).
void KeepStoredPanelHeight(QWidget &panel, widgets::Splitter &splitter, int stored);

// The height the shut-down stores for `panel`: the one it shows, or the
// stored one kept for it when that is taller.
int PanelHeightToStore(const QWidget &panel);

} // namespace venmora::startup
