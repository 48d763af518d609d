#pragma once
// What the window's fit to its fonts measures (startup_fit.cpp): the room
// texts need in the controls that show them, in their own fonts and styles.
// A deficit is how many pixels a control lacks (0 or less: none).

#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QWidget;
class TForm1;

namespace venmora::widgets {
class ListBox;
}

namespace venmora::startup {

// The width an edit needs to show `text` whole in its own font: the text,
// the frame and text margins, the line edit's own 2-pixel margins and the
// cursor's pixel.
int NeededEditWidth(const QLineEdit &edit, const QString &text);
// For the longest of `texts` in a summary line that sizes itself to its
// text, ending within its parent.
int SummaryLineDeficit(const QLabel &line, const std::vector<QString> &texts);
// The one of `texts` (not empty) that `line` needs the most room for. Many
// texts are compared by the sum of their characters' advances, and the few
// that come within a kerning's difference of the widest are measured whole.
QString WidestLabelText(const QLabel &line, const std::vector<QString> &texts);
// For the four mode buttons' captions, each ending within its panel.
int ModeButtonDeficit(const TForm1 &form);
// For two whole rows of a candidate list above the scroll bar its columns
// bring.
int ListDeficit(const venmora::widgets::ListBox &list);
// The height a properties panel needs to show its last row whole: the
// lowest bottom edge of its visible labels and boxes, and 2 pixels.
int NeededPanelHeight(const QWidget &panel);

} // namespace venmora::startup
