#include "app/startup_fit_measures.h"

#include "app/Main.h"
#include "platform/widgets/controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace venmora::startup {

int NeededEditWidth(const QLineEdit &edit, const QString &text)
{
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.rect = QRect(0, 0, 1000, edit.height());
    opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (edit.isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit);
    const QMargins text_margins = edit.textMargins();
    const int chrome = opt.rect.width() - contents.width() + text_margins.left() + text_margins.right();
    // The glyphs' own overhang counts, not the font's widest one (some
    // fonts have glyphs overhanging by a dozen pixels, digits do not).
    const QFontMetrics fm(edit.font());
    const QRect ink = fm.boundingRect(text);
    const int textWidth = std::max(fm.horizontalAdvance(text), ink.right() + 1) - std::min(0, ink.left());
    return chrome + 2 * 2 + textWidth + 1;
}

int ValueBoxDeficit(const ui::WidestValues &widest)
{
    int deficit = 0;
    for (const auto &[box, text] : widest)
        deficit = std::max(deficit, NeededEditWidth(*box, text) - box->width());
    return deficit;
}

int SummaryLineDeficit(const QLabel &line, const std::vector<QString> &texts)
{
    // The line sizes itself to its text as a label does.
    QLabel probe;
    probe.setFont(line.font());
    probe.setMargin(line.margin());
    probe.setIndent(line.indent());
    int deficit = 0;
    for (const QString &t : texts) {
        probe.setText(t);
        deficit = std::max(deficit, line.x() + probe.sizeHint().width() - line.parentWidget()->width());
    }
    return deficit;
}

int ModeButtonDeficit(const TForm1 &form)
{
    int deficit = 0;
    for (const QWidget *b : {static_cast<const QWidget *>(form.RBT1), static_cast<const QWidget *>(form.RBT2),
                             static_cast<const QWidget *>(form.bRB1), static_cast<const QWidget *>(form.bRB2)})
        deficit = std::max(deficit, b->x() + b->sizeHint().width() - b->parentWidget()->width());
    return deficit;
}

int ListDeficit(const venmora::widgets::ListBox &list)
{
    // From the style: the viewport of a window not yet shown keeps its
    // former size.
    const int frame = 2 * list.frameWidth();
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    return frame + scrollBar + 2 * list.RowHeight() - list.height();
}

int NeededPanelHeight(const QWidget &panel)
{
    int bottom = 0;
    for (const QObject *o : panel.children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(&panel))
            continue;
        const auto *label = qobject_cast<const QLabel *>(w);
        if (qobject_cast<const QLineEdit *>(w) || (label && !label->text().trimmed().isEmpty()))
            bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    return bottom + 2;
}

} // namespace venmora::startup
