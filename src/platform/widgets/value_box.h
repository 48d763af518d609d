// A read-only value box that never shows a misleading part of its number:
// when the box is too narrow for its text it shows the start of the text
// followed by an ellipsis, and the whole text as its tool tip. With the
// focus (the user selecting or copying the value) it is an ordinary line
// edit, which scrolls to the cursor.
#pragma once

#include "platform/widgets/controls.h"

namespace venmora::widgets {

class ValueBox : public Edit {
public:
    explicit ValueBox(QWidget *parent = nullptr);

    // True when the text is wider than the room the box gives it.
    bool IsCut() const;
    // The text as the box shows it without the focus: whole, or its start
    // and an ellipsis; the ellipsis alone in a box too narrow for a
    // character and the mark (drawn smaller where even the mark does not fit).
    QString ShownText() const;
    // Where the baseline of the value's text lies in a box of the given
    // height, as the line edit places its text.
    int TextBaseline(int boxHeight) const;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    QRect TextRoom() const;
    QRect ContentsAt(int boxHeight) const;
};

} // namespace venmora::widgets
