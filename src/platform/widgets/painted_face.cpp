#include "platform/widgets/painted_face.h"

#include "platform/widgets/readable_colour.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace venmora::widgets {

namespace {

// At most this many pixels are weighed: a text's box holds a few thousand
// at most, and a larger one is sampled evenly.
constexpr int kMostPixels = 4096;

QImage PaintedUnder(QPainter &painter, const QRect &box)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device)
        return {};
    // The device's own pixels: the painter's transformation with the offset
    // of a widget painted into its window's buffer and the density scale.
    const QRect onDevice = painter.deviceTransform().mapRect(QRectF(box)).toAlignedRect();
    if (device->devType() == QInternal::Image) {
        const auto *image = static_cast<const QImage *>(device);
        return image->copy(onDevice & image->rect());
    }
    if (device->devType() == QInternal::Pixmap) {
        const auto *pixmap = static_cast<const QPixmap *>(device);
        return pixmap->copy(onDevice & pixmap->rect()).toImage();
    }
    return {};
}

} // namespace

std::optional<std::pair<QColor, QColor>> PaintedFaces(QPainter &painter, const QRect &box)
{
    if (box.isEmpty())
        return std::nullopt;
    const QImage under = PaintedUnder(painter, box).convertToFormat(QImage::Format_ARGB32);
    if (under.isNull())
        return std::nullopt;
    const qsizetype pixels = static_cast<qsizetype>(under.width()) * under.height();
    const qsizetype stride = std::max<qsizetype>(1, pixels / kMostPixels);
    std::vector<std::pair<double, QRgb>> shades;
    shades.reserve(static_cast<std::size_t>(pixels / stride + 1));
    const auto *first = reinterpret_cast<const QRgb *>(under.constBits());
    const qsizetype perLine = under.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    // A face is mostly runs of one colour: each run is weighed once.
    std::pair<double, QRgb> last{-1.0, 0};
    for (qsizetype i = 0; i < pixels; i += stride) {
        const QRgb rgb = first[(i / under.width()) * perLine + i % under.width()];
        // A pixel not painted over yet (a pixmap filled clear) is no face.
        if (qAlpha(rgb) != 255)
            continue;
        if (rgb != last.second || last.first < 0)
            last = {Luminance(rgb), rgb};
        shades.push_back(last);
    }
    if (shades.empty())
        return std::nullopt;
    const std::size_t trim = shades.size() / 50;
    std::nth_element(shades.begin(), shades.begin() + static_cast<std::ptrdiff_t>(trim), shades.end());
    const QRgb darkest = shades[trim].second;
    const auto top = shades.end() - 1 - static_cast<std::ptrdiff_t>(trim);
    std::nth_element(shades.begin(), top, shades.end());
    return std::pair{QColor(darkest), QColor(top->second)};
}

} // namespace venmora::widgets
