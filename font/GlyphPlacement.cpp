#include "font/GlyphPlacement.h"

namespace {

// Halves, rounding towards minus infinity, so that negative spare room
// splits the same way as positive.
int FloorHalf(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

} // namespace

std::optional<GlyphPlacement::Align> GlyphPlacement::ParseAlign(const QString& text)
{
    if (text == QLatin1String("centre") || text == QLatin1String("center"))
        return Align::Centre;
    if (text == QLatin1String("top-left"))
        return Align::TopLeft;
    return std::nullopt;
}

QPoint GlyphPlacement::CellOrigin(QSize fontCell, Align align)
{
    if (align == Align::TopLeft)
        return QPoint(0, 0);
    return QPoint(FloorHalf(kWidth - fontCell.width()), FloorHalf(kHeight - fontCell.height()));
}

int GlyphPlacement::CentredPen(int advance)
{
    return FloorHalf(kWidth - advance);
}

GlyphPlacement::Placed GlyphPlacement::Place(int width, int height, const std::function<bool(int x, int y)>& pixel,
                                             QPoint topLeft)
{
    Placed placed;
    for (int y = 0; y < height; ++y) {
        const int row = topLeft.y() + y;
        for (int x = 0; x < width; ++x) {
            if (!pixel(x, y))
                continue;
            const int column = topLeft.x() + x;
            if (row < 0 || row >= kHeight || column < 0 || column >= kWidth)
                placed.clipped = true;
            else
                placed.rows[std::size_t(row)] |= std::uint16_t(1u << column);
        }
    }
    return placed;
}
