// The contrast of the texts of a window as they are drawn: the window drawn
// into an image, each control's text told from the face behind it by the
// pixels alone, whatever the widget style paints there (gradients, tints, a
// selection, a focus frame), so that a face drawn lighter or darker than
// its palette colour shows.
#pragma once

#include "contrast.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace drawn_contrast {

// One text as drawn: its colour, the face behind it that stands out least,
// and the contrast of the two.
struct DrawnText {
    std::string where;  // the control (and the item or tab)
    QColor text, face;
    double contrast = std::numeric_limits<double>::infinity();
};

// The relative luminance of a pixel, by a table of the 256 channel values
// (the same sums as contrast::Luminance): the measure weighs millions of
// pixels.
inline double PixelLuminance(QRgb rgb)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] = contrast::Luminance(QColor(v, v, v));
        return t;
    }();
    return 0.2126 * linear[static_cast<std::size_t>(qRed(rgb))] + 0.7152 * linear[static_cast<std::size_t>(qGreen(rgb))] +
           0.0722 * linear[static_cast<std::size_t>(qBlue(rgb))];
}

inline double LuminanceContrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The colour most pixels of `pixels` show (the lowest value among equals).
inline QRgb MostCommon(std::vector<QRgb> &pixels)
{
    std::sort(pixels.begin(), pixels.end());
    QRgb most = pixels.front();
    std::size_t longest = 0;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i])
            ++j;
        if (j - i > longest) {
            longest = j - i;
            most = pixels[i];
        }
        i = j;
    }
    return most;
}

// The text drawn in `area` of `image` (RGB32), the face read over
// `faceSpan` (the rows of the area, a little wider, where the face shows
// beside the text). The face as a whole is the band of shades (within
// 1.05:1) most pixels of the span fall in: a gradient's rows differ a
// little each, none of them outnumbering the text's core colour, but
// together they do. The text's colour is the pixel that stands out most
// from that face (a glyph's core). Each row's face is then the colour most
// of its pixels show once those near the text's colour (1.5:1, the glyphs'
// cores: a line of dense Japanese text may be mostly ink) are left out; the
// antialiased edges, each of a shade of its own, do not outweigh it. The
// text is judged against the face of every row where it shows its core: a
// frame line across the area above or below it is no face of it. No text
// (nothing standing out by 1.25:1): an infinite contrast.
inline DrawnText MeasureArea(const QImage &image, QRect area, QRect faceSpan)
{
    DrawnText out;
    area &= image.rect();
    faceSpan = (faceSpan & image.rect()) | area;
    if (area.isEmpty())
        return out;
    // The span's pixels and their luminances, row by row; a run of one
    // colour (most of a face) is weighed once.
    const int width = faceSpan.width(), left = area.left() - faceSpan.left(), right = left + area.width();
    std::vector<QRgb> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(area.height()));
    std::vector<double> lum(rgb.size());
    std::array<int, 64> counts{};
    std::array<double, 64> sums{};
    QRgb last = 0;
    double lastLuminance = PixelLuminance(last);
    std::size_t lastBand = 0;
    for (int y = 0; y < area.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(area.top() + y)) + faceSpan.left();
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (line[x] != last || (x == 0 && y == 0)) {
                last = line[x];
                lastLuminance = PixelLuminance(last);
                lastBand = static_cast<std::size_t>(
                    std::clamp(std::log((lastLuminance + 0.05) / 0.05) / std::log(1.05), 0.0, 63.0));
            }
            rgb[i] = last;
            lum[i] = lastLuminance;
            ++counts[lastBand];
            sums[lastBand] += lastLuminance;
        }
    }
    const auto widest = static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const double overall = sums[widest] / counts[widest];
    double strongest = 1.25, textLuminance = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = left; x < right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (const double c = LuminanceContrast(lum[i], overall); c >= strongest) {
                strongest = c;
                textLuminance = lum[i];
                out.text = QColor(rgb[i]);
            }
        }
    if (!out.text.isValid())
        return out;
    std::vector<QRgb> pixels;
    for (int y = 0; y < area.height(); ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        bool core = false;
        for (int x = left; x < right && !core; ++x)
            core = LuminanceContrast(lum[row + static_cast<std::size_t>(x)], textLuminance) < 1.5;
        if (!core)
            continue;
        pixels.clear();
        for (int x = 0; x < width; ++x)
            if (LuminanceContrast(lum[row + static_cast<std::size_t>(x)], textLuminance) >= 1.5)
                pixels.push_back(rgb[row + static_cast<std::size_t>(x)]);
        // A row with nothing but text's shades: a face as dark or as light as
        // the text itself.
        const QColor face = pixels.empty() ? out.text : QColor(MostCommon(pixels));
        if (const double c = contrast::Contrast(out.text, face); c < out.contrast) {
            out.contrast = c;
            out.face = face;
        }
    }
    return out;
}

inline std::string NameOf(const QWidget *w)
{
    const QString name = w->objectName();
    return (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name).toStdString();
}

// The areas of `w` that hold text, in its own coordinates, each with its
// name; none for a control without text.
inline std::vector<std::pair<std::string, QRect>> TextAreas(QWidget *w)
{
    std::vector<std::pair<std::string, QRect>> areas;
    const std::string name = NameOf(w);
    QStyle *style = w->style();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->text().isEmpty())
            areas.push_back({name, label->contentsRect()});
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (!edit->text().isEmpty())
            areas.push_back({name, edit->rect().adjusted(3, 3, -3, -3)});
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (!combo->isEditable() && !combo->currentText().isEmpty()) {
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = false;
            areas.push_back({name, style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField,
                                                         combo)});
        }
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        if (!check->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(check);
            opt.text = check->text();
            areas.push_back({name, style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check)});
        }
    } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        if (!radio->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(radio);
            opt.text = radio->text();
            areas.push_back({name, style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio)});
        }
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (!button->text().isEmpty())
            areas.push_back({name, button->rect().adjusted(4, 4, -4, -4)});
    } else if (auto *tool = qobject_cast<QToolButton *>(w)) {
        if (!tool->text().isEmpty() && tool->toolButtonStyle() != Qt::ToolButtonIconOnly && tool->icon().isNull())
            areas.push_back({name, tool->rect().adjusted(3, 3, -3, -3)});
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            areas.push_back({name + " tab " + std::to_string(i) + (i == tabs->currentIndex() ? " (current)" : ""),
                             tabs->tabRect(i).adjusted(4, 4, -4, -3)});
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (!group->title().trimmed().isEmpty()) {
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.subControls = QStyle::SC_GroupBoxLabel;
            opt.textAlignment = group->alignment();
            areas.push_back({name + " title", style->subControlRect(QStyle::CC_GroupBox, &opt,
                                                                     QStyle::SC_GroupBoxLabel, group)});
        }
    } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        const QAbstractItemModel *model = view->model();
        const QPoint offset = view->viewport()->mapTo(view, QPoint(0, 0));
        const QRect shown = view->viewport()->rect();
        for (int r = 0; model && r < model->rowCount(view->rootIndex()); ++r)
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                const QModelIndex index = model->index(r, c, view->rootIndex());
                if (model->data(index).toString().isEmpty())
                    continue;
                const QRect item = view->visualRect(index) & shown;
                if (item.height() < 4)
                    continue;
                const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
                areas.push_back({name + " row " + std::to_string(r) + (selected ? " (selected)" : ""),
                                 item.translated(offset)});
            }
    }
    return areas;
}

// How many times the window is drawn larger for the measure: a glyph's
// stroke a pixel wide or less is all edge at its own size, its
// antialiasing a mix of text and face; three times wider, its core shows
// the text's own colour. Faces are the same colours at any size.
constexpr int kScale = 3;

// Every text of `top` and the visible, enabled controls in it (a disabled
// control's text is toned down on purpose), or of `only` among them, as
// drawn now: the window drawn whole, so that each control shows on what
// lies behind it.
inline std::vector<DrawnText> MeasureWindow(QWidget *top, const QWidget *only = nullptr)
{
    std::vector<DrawnText> out;
    QImage image(top->size() * kScale, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        top->render(&painter);
    }
    const auto scaled = [](const QRect &r) {
        return QRect(r.x() * kScale, r.y() * kScale, r.width() * kScale, r.height() * kScale);
    };
    std::vector<QWidget *> widgets{top};
    for (QWidget *w : top->findChildren<QWidget *>())
        widgets.push_back(w);
    for (QWidget *w : widgets) {
        if ((only && w != only) || !w->isVisible() || !w->isEnabled() || w->width() < 4 || w->height() < 4)
            continue;
        const QPoint at = w->mapTo(top, QPoint(0, 0));
        const QRect bounds = QRect(at, w->size()) & top->rect();
        for (const auto &[where, inWidget] : TextAreas(w)) {
            const QRect area = inWidget.translated(at) & bounds;
            if (area.isEmpty())
                continue;
            // The face is read across the item or tab where the control
            // holds several, else a little beside the text as well (a label
            // as wide as its text shows what lies behind it there).
            QRect span = area.adjusted(-8, 0, 8, 0) & bounds;
            if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTabBar *>(w))
                span = area;
            else if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
                span = area.adjusted(-8, 0, 8, 0) & top->rect();
            DrawnText t = MeasureArea(image, scaled(area), scaled(span));
            if (std::isinf(t.contrast))
                continue;
            t.where = where;
            out.push_back(t);
        }
    }
    return out;
}

} // namespace drawn_contrast
