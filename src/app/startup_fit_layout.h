#pragma once
// What a set of captions does to the main window's columns, measured once
// per caption text: the widths its captions give the labels that the layout
// pass reads, and the width of the list-mode button that carries the length
// unit. With these the layout arithmetic (ui/layout.h) gives the value
// boxes' places under any set of captions at any width without laying the
// window out, however many sets the loaded styles bring.

#include "ui/caption_text.h"
#include "ui/layout.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QLabel>
#include <QRadioButton>

class QWidget;
class TForm1;

namespace venmora::startup {

struct CaptionWidths {
    // Members of the layout pass's input, each with the width the captions
    // give its label (labels the tab equalises share the widest).
    std::vector<std::pair<int ui::layout::PropsInput::*, int>> labels;
    int listModeButton = 0;  // the list-mode button's width
    int flowLabel = 0;       // the flow caption's width

    void ApplyTo(ui::layout::PropsInput &in) const;
    // Each width the larger of this one's and `other`'s (of the same kind).
    void Widen(const CaptionWidths &other);
    // The widths in a fixed order, to tell sets apart.
    std::vector<int> Key() const;
};

// Measures captions as the window's own controls would show them, each
// caption text once per control; the window's controls are left as they
// are.
class CaptionMeasure {
public:
    explicit CaptionMeasure(TForm1 &form) : form_(form) {}
    CaptionWidths Duct(const ui::DuctCaptions &c);
    CaptionWidths Outlet(const ui::OutletCaptions &c);
    // The widest each caption of a kind may be, over every unit of its
    // quantity.
    CaptionWidths WidestDuct();
    CaptionWidths WidestOutlet();

private:
    int Width(QWidget *control, const std::string &caption);
    TForm1 &form_;
    std::map<std::pair<const QWidget *, std::string>, int> widths_;
    QLabel probe_;
    QRadioButton radioProbe_;
};

// The least client width at which every read-only value box of the
// properties panels keeps room for the cut mark, the flow box for a few
// digits, no label runs into its neighbour or out of its panel and the
// mode buttons show their captions whole, under every caption the units
// may give; the window laid out at its present width (the captions in
// force do not matter).
int LeastClientWidth(TForm1 &form, CaptionMeasure &measure);

} // namespace venmora::startup
