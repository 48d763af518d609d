// How a text looks where the window draws it, judged from the pixels: the
// rows of a list as its own item delegate paints them, and the rows of ink
// a caption or a value stands on.
#pragma once

#include <QAbstractItemDelegate>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace text_look {

// Row `row` of a list painted by the list's delegate into a rectangle
// `width` pixels wide and as high as the row is shown.
inline QImage PaintedRow(const QListWidget &list, int row, int width)
{
    const QRect shown = list.visualItemRect(list.item(row));
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.font = list.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.widget = &list;
    option.displayAlignment = Qt::AlignLeading | Qt::AlignVCenter;
    option.textElideMode = list.textElideMode();
    option.rect = QRect(0, 0, width, std::max(1, shown.height()));
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    list.itemDelegate()->paint(&p, option, list.model()->index(row, 0));
    return image;
}

// The rows of a list that do not show whole: painted in the room the list
// gives them, they differ from the same rows painted with room to spare.
inline std::vector<std::string> CutRows(const QListWidget &list)
{
    std::vector<std::string> cut;
    for (int row = 0; row < list.count(); ++row) {
        const int width = list.visualItemRect(list.item(row)).width();
        const QImage inRoom = PaintedRow(list, row, width);
        const QImage spare = PaintedRow(list, row, width + 400).copy(0, 0, width, inRoom.height());
        if (inRoom != spare)
            cut.push_back("\"" + list.item(row)->text().toStdString() + "\" in " + std::to_string(width) + " px");
    }
    return cut;
}

// The colour most pixels of an image have: the background.
inline QRgb Background(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
               return a.second < b.second;
           })->first;
}

inline bool IsInk(const QImage &image, int x, int y, QRgb background)
{
    return std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 80;
}

// The lowest row of ink between columns `left` and `right` (-1: none).
inline int LowestInk(const QImage &image, int left, int right)
{
    const QRgb bg = Background(image);
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = std::max(0, left); x <= std::min(right, image.width() - 1); ++x)
            if (IsInk(image, x, y, bg))
                return y;
    return -1;
}

inline bool HasInk(const QImage &image) { return LowestInk(image, 0, image.width() - 1) >= 0; }

inline bool ColumnHasInk(const QImage &image, int x, QRgb background)
{
    for (int y = 0; y < image.height(); ++y)
        if (IsInk(image, x, y, background))
            return true;
    return false;
}

// The rightmost column with ink (-1: none).
inline int RightmostInk(const QImage &image)
{
    const QRgb bg = Background(image);
    int right = image.width() - 1;
    while (right >= 0 && !ColumnHasInk(image, right, bg))
        --right;
    return right;
}

// The lowest row of ink of a caption's last character (the colon that ends
// every caption of a properties panel stands on the baseline): the run of
// ink columns furthest right.
inline int LowestInkOfLastCharacter(const QImage &image)
{
    const QRgb bg = Background(image);
    const int right = RightmostInk(image);
    int left = right;
    while (left > 0 && ColumnHasInk(image, left - 1, bg))
        --left;
    return right < 0 ? -1 : LowestInk(image, left, right);
}

} // namespace text_look
