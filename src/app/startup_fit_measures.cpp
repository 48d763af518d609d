#include "app/startup_fit_measures.h"

#include "app/Main.h"
#include "platform/widgets/controls.h"

#include <QFontMetrics>
#include <QFontMetricsF>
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

QString WidestLabelText(const QLabel &line, const std::vector<QString> &texts)
{
    const QFontMetricsF fm(line.font());
    // Most characters of a summary line are Latin, Greek or symbols of the
    // basic plane: their advances are kept in a table by code, each looked
    // up once.
    std::vector<qreal> advances(0x10000, -1);
    const auto sum = [&](const QString &t) {
        qreal width = 0;
        for (const QChar c : t) {
            // A character beyond the basic plane has no advance of its
            // own half: such a text is measured whole.
            if (c.isSurrogate())
                return fm.horizontalAdvance(t);
            qreal &advance = advances[c.unicode()];
            if (advance < 0)
                advance = fm.horizontalAdvance(c);
            width += advance;
        }
        return width;
    };
    std::vector<std::pair<qreal, std::size_t>> bySum;
    bySum.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        bySum.emplace_back(sum(texts[i]), i);
    constexpr std::size_t kMeasuredWhole = 16;
    const std::size_t top = std::min(kMeasuredWhole, bySum.size());
    std::partial_sort(bySum.begin(), bySum.begin() + static_cast<std::ptrdiff_t>(top), bySum.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    QLabel probe;
    probe.setFont(line.font());
    probe.setMargin(line.margin());
    probe.setIndent(line.indent());
    int widest = -1;
    QString result;
    for (std::size_t k = 0; k < top; ++k) {
        // Kerning moves a text by a pixel or two, not more.
        if (bySum[k].first < bySum.front().first - 4)
            break;
        probe.setText(texts[bySum[k].second]);
        if (const int w = probe.sizeHint().width(); w > widest) {
            widest = w;
            result = texts[bySum[k].second];
        }
    }
    return result;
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
    // The list starts a new column once a row would reach the viewport's
    // last pixel line, so two rows need one line more than their height.
    return frame + scrollBar + 2 * list.RowHeight() + 1 - list.height();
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
