// Whether a value box is wide enough to show a text whole, judged by Qt's
// own line edit: a twin of the box (its size, font, frame and margins)
// holding the text, whose cursor travels from the text's start to its end
// without the text scrolling. The value boxes paint a cut text themselves,
// so the twin, not the box, is asked.
#pragma once

#include <QFontMetrics>
#include <QLineEdit>
#include <QString>

namespace value_fit {

// Where the edit draws the cursor at `pos`, after a paint has scrolled the
// text to it.
inline int CursorX(QLineEdit &e, int pos)
{
    e.setCursorPosition(pos);
    e.grab();
    return e.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

// The cursor travels the text's full width, or one pixel less (the last
// digit's ink ends before its advance).
inline bool ShowsWhole(const QLineEdit &box, const QString &text)
{
    QLineEdit twin;
    twin.setFont(box.font());
    twin.setFrame(box.hasFrame());
    twin.setTextMargins(box.textMargins());
    twin.setReadOnly(box.isReadOnly());
    twin.setAlignment(box.alignment());
    twin.resize(box.size());
    twin.setText(text);
    // A box narrower than the text cannot show it, however the line edit
    // then places its cursor.
    if (box.width() < QFontMetrics(box.font()).horizontalAdvance(text))
        return false;
    const int start = CursorX(twin, 0);
    const int end = CursorX(twin, static_cast<int>(text.size()));
    return end - start >= QFontMetrics(twin.font()).horizontalAdvance(text) - 1;
}

} // namespace value_fit
