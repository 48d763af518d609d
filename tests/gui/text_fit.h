// Whether the captions of a window show whole: every label, push button,
// check box, radio button and drop-down list that is shown, its text (a
// list's: the item it shows) measured in its own font, must lie within the room the control gives it and be seen whole in
// the window (not cut by the edge of a container, nor covered by a control
// stacked above it).
#pragma once

#include "dialogs/dialog_controls.h"
#include "platform/widgets/controls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace text_fit {

// The text as drawn: "&x" shows x, "&&" one "&".
inline QString WithoutMnemonic(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

struct TextPlace {
    QString text;
    QRect room;   // what the control gives its text, in its own coordinates
    QRect drawn;  // where the text lies, at its alignment in that room
};

inline std::optional<TextPlace> PlaceOfText(const QWidget *w)
{
    TextPlace p;
    Qt::Alignment align;
    if (qobject_cast<const QToolButton *>(w))
        return std::nullopt;  // glyphs, no text
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        p.text = l->buddy() ? WithoutMnemonic(l->text()) : l->text();
        p.room = l->contentsRect();
        align = l->alignment();
    } else if (auto *b = qobject_cast<const QPushButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        if (b->autoDefault() || b->isDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        p.text = WithoutMnemonic(b->text());
        p.room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        align = Qt::AlignCenter;
    } else if (auto *c = qobject_cast<const QCheckBox *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = c->text();
        p.text = WithoutMnemonic(c->text());
        p.room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (auto *r = qobject_cast<const QRadioButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(r);
        opt.text = r->text();
        p.text = WithoutMnemonic(r->text());
        p.room = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, r);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (auto *cb = qobject_cast<const QComboBox *>(w); cb && !cb->isEditable()) {
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.currentText = cb->currentText();
        p.text = cb->currentText();
        p.room = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else {
        return std::nullopt;
    }
    if (p.text.trimmed().isEmpty())
        return std::nullopt;
    const QFontMetrics fm(w->font());
    // Blanks at the end of a caption are room, not text.
    QString shown = p.text;
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    const QSize size(fm.horizontalAdvance(shown), fm.height());
    p.drawn = QStyle::alignedRect(w->layoutDirection(), align, size, p.room);
    if (qobject_cast<const QPushButton *>(w)) {
        // A button's caption needs the height of its glyphs, not of a whole
        // line: the "x" of a small square button shows whole.
        const QRect ink = fm.tightBoundingRect(shown).translated(0, p.drawn.top() + fm.ascent());
        p.drawn = QRect(p.drawn.left(), ink.top(), p.drawn.width(), ink.height());
    }
    return p;
}

inline std::string Describe(const QRect &r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "@" + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

// A text that does not show whole: outside its control's room, cut by the
// edge of a container (`by`, `text` then in the container's coordinates) or
// covered by a control stacked above it (`by`).
struct Cut {
    enum Kind { Room, Container, Covered };
    Kind kind = Room;
    const QWidget *control = nullptr;
    const QWidget *by = nullptr;
    QString text;
    QRect drawn;   // the text, in the coordinates of `by` (of the control for Room)
    QRect other;   // the room, the container's rect or what covers the text

    std::string Describe() const
    {
        const char *how[] = {"outside its room", "cut by", "under"};
        return control->window()->objectName().toStdString() + "/" + control->objectName().toStdString() + " \"" +
               text.toStdString() + "\": text " + text_fit::Describe(drawn) + " " + how[kind] + " " +
               (by ? by->objectName().toStdString() + " " : std::string()) + text_fit::Describe(other);
    }
};

// A control that shows its text cut with a mark (where the text is cut: at
// its end, its start or in its middle), and the whole text on hover.
inline bool MarksItsCut(const QWidget *w)
{
    if (auto *l = dynamic_cast<const venmora::widgets::Label *>(w))
        return l->IsCut() && l->ShownText().contains(QChar(0x2026));
    if (auto *b = dynamic_cast<const venmora::widgets::Button *>(w))
        return b->IsCut() && b->ShownText().contains(QChar(0x2026));
    if (auto *c = dynamic_cast<const venmora::dialogs::CheckBox *>(w))
        return c->IsCut();
    if (auto *c = dynamic_cast<const venmora::widgets::ComboBox *>(w))
        return c->IsCut();
    return false;
}

enum class Marks { Wanted, Allowed };

// The controls of `window` whose text does not show whole; empty when every
// text shows. With marks allowed, a text cut with a mark counts as shown
// (the whole text is on hover). What a scroll area holds shows whole when
// it lies within what the area scrolls.
inline std::vector<Cut> CutTexts(const QWidget *window, Marks marks = Marks::Wanted)
{
    std::vector<Cut> cuts;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (const QWidget *w : all) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        if (marks == Marks::Allowed && MarksItsCut(w))
            continue;
        const std::optional<TextPlace> p = PlaceOfText(w);
        if (!p)
            continue;
        if (!p->room.contains(p->drawn)) {
            cuts.push_back({Cut::Room, w, nullptr, p->text, p->drawn, p->room});
            continue;
        }
        // Up the parents: the text must lie within each container and under
        // no visible sibling stacked above the branch it is on.
        QRect r = p->drawn.translated(w->pos());
        const QWidget *branch = w;
        for (const QWidget *parent = w->parentWidget(); parent; branch = parent, parent = parent->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) &&
                static_cast<const QAbstractScrollArea *>(parent->parentWidget())->viewport() == parent)
                break;
            if (!parent->rect().contains(r)) {
                cuts.push_back({Cut::Container, w, parent, p->text, r, parent->rect()});
                break;
            }
            bool above = false;
            for (const QObject *o : parent->children()) {
                if (o == branch) {
                    above = true;
                    continue;
                }
                const auto *s = qobject_cast<const QWidget *>(o);
                if (!above || !s || s->isWindow() || !s->isVisibleTo(window))
                    continue;
                // A label paints only its text: it covers what its text covers
                // (a text cut with a mark stays within the label).
                QRect covers = s->geometry();
                if (auto *l = qobject_cast<const QLabel *>(s); l && !l->autoFillBackground() && !MarksItsCut(l)) {
                    const std::optional<TextPlace> sp = PlaceOfText(l);
                    if (!sp || sp->text == p->text)
                        continue;   // nothing drawn, or the shadow of the same text
                    covers = sp->drawn.translated(l->pos());
                }
                if (covers.intersects(r)) {
                    cuts.push_back({Cut::Covered, w, s, p->text, r, covers});
                    break;
                }
            }
            if (parent == window)
                break;
            r.translate(parent->pos());
        }
    }
    return cuts;
}

// The rows of a style grid whose name, as the grid draws it, runs past what
// the grid shows: the grid cuts a name with a mark where it is wider than
// the room its column gives the text, and what lies beyond the grid's
// client area (under its scroll bar) is cut without one.
inline std::vector<std::string> RowsCutWithoutMark(const venmora::dialogs::StyleGrid *grid)
{
    std::vector<std::string> rows;
    const QStyle *style = grid->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *it = grid->item(row, 0);
        if (!it)
            continue;
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.widget = grid;
        option.font = grid->font();
        option.rect = grid->visualItemRect(it);
        option.text = it->text();
        option.features = QStyleOptionViewItem::HasDisplay;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, grid);
        const int room = text.width() - 2 * margin;
        const int drawn = std::min(QFontMetrics(option.font).horizontalAdvance(it->text()), room);
        const int end = text.left() + margin + drawn;
        if (end > grid->viewport()->width())
            rows.push_back("\"" + it->text().toStdString() + "\" ends at " + std::to_string(end) + " of " +
                           std::to_string(grid->viewport()->width()));
    }
    return rows;
}

} // namespace text_fit
