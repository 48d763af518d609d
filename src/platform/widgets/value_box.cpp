#include "platform/widgets/value_box.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace venmora::widgets {

namespace {
// The line edit's own margins around its text, inside the style's contents.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
const QChar kMark(0x2026);
} // namespace

ValueBox::ValueBox(QWidget *parent) : Edit(parent) {}

QRect ValueBox::ContentsAt(int boxHeight) const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    opt.rect.setHeight(boxHeight);
    return style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
}

QRect ValueBox::TextRoom() const
{
    return ContentsAt(height()).adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

int ValueBox::TextBaseline(int boxHeight) const
{
    // The line edit centres a line of the font's height in its contents and
    // puts the baseline at the font's ascent below the line's top.
    const QRect r = ContentsAt(boxHeight);
    const QFontMetrics fm = fontMetrics();
    return r.top() + (r.height() - fm.height() + 1) / 2 + fm.ascent();
}

bool ValueBox::IsCut() const
{
    // The cursor's pixel after the last glyph belongs to the text's room.
    return fontMetrics().horizontalAdvance(text()) + 1 > TextRoom().width();
}

QString ValueBox::ShownText() const
{
    if (!IsCut())
        return text();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, TextRoom().width());
    return shown.isEmpty() ? QString(kMark) : shown;
}

void ValueBox::paintEvent(QPaintEvent *e)
{
    // The whole value selected (a value label copies it so) is marked cut
    // too: the line edit would scroll to the selection's end and show the
    // number's tail. Only a cursor or a part selected by the user scrolls.
    const bool wholeSelected = hasSelectedText() && selectedText() == text();
    if ((hasFocus() && !wholeSelected) || !IsCut()) {
        Edit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect room = TextRoom();
    const QString shown = ShownText();
    const QFontMetrics fm = fontMetrics();
    QFont face = font();
    if (const int markWidth = fm.horizontalAdvance(kMark); shown == QString(kMark) && markWidth > room.width()) {
        // The mark alone and too wide for the room: it takes the box's
        // margins too, and where even those are too narrow it is drawn
        // smaller, so that it always shows whole.
        room.setLeft(0);
        room.setRight(width() - 1);
        if (markWidth > room.width() && room.width() > 0)
            face.setPointSizeF(std::max(1.0, face.pointSizeF() * room.width() / markWidth));
    }
    p.setClipRect(room);
    // Vertically where the line edit itself puts its text; a smaller mark
    // stands on the same baseline.
    const int top = room.top() + (room.height() - fm.height() + 1) / 2;
    const QFontMetrics faceMetrics(face, this);
    const QRect line(room.left(), top + fm.ascent() - faceMetrics.ascent(), room.width(), faceMetrics.height());
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    // Laid out and drawn as the line edit draws its own text, the
    // selection's highlight included.
    QTextLayout layout(shown, face, this);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QTextLayout::FormatRange> selection;
    if (wholeSelected) {
        QTextLayout::FormatRange all;
        all.start = 0;
        all.length = static_cast<int>(shown.size());
        all.format.setBackground(palette().brush(group, QPalette::Highlight));
        all.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selection.append(all);
    }
    p.setPen(palette().color(group, QPalette::Text));
    layout.draw(&p, line.topLeft(), selection, room);
}

bool ValueBox::event(QEvent *e)
{
    // A whole value keeps whatever tip the box has of its own.
    if (e->type() == QEvent::ToolTip && IsCut()) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
        return true;
    }
    return Edit::event(e);
}

} // namespace venmora::widgets
