#include "platform/widgets/value_box.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace venmora::widgets {

namespace {
// The line edit's own margins around its text, inside the style's contents.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
} // namespace

ValueBox::ValueBox(QWidget *parent) : Edit(parent) {}

QRect ValueBox::TextRoom() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins());
    return r.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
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
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextRoom().width());
}

void ValueBox::paintEvent(QPaintEvent *e)
{
    if (hasFocus() || !IsCut()) {
        Edit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect room = TextRoom();
    p.setClipRect(room);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QFontMetrics fm = fontMetrics();
    // Vertically where the line edit itself puts its text.
    const int top = room.top() + (room.height() - fm.height() + 1) / 2;
    p.drawText(QRect(room.left(), top, room.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ShownText());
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
