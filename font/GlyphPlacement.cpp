/*
 * Turns a bitmap of one bit a pixel into the sixteen-bit rows of a cell. The position helpers are
 * plain arithmetic; InkBox measures the ink, and Place takes that box with a position and copies
 * what lands inside. The bit order turns round on the way: a bitmap keeps its leftmost pixel in
 * the high bit, a cell row keeps it in bit 0.
 */
#include "font/GlyphPlacement.h"

#include <algorithm>

namespace {

// Halves, rounding towards minus infinity, so that negative spare room
// splits the same way as positive.
int FloorHalf(int value)
{
    // For -3 this gives -((1 + 3) / 2) = -2, where plain division would give -1.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

}  // namespace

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
    // A 9 x 16 font cell starts at (3, 8), with four columns left over on its right; one 19 wide
    // starts at column -2.
    return QPoint(FloorHalf(kWidth - fontCell.width()), FloorHalf(kHeight - fontCell.height()));
}

int GlyphPlacement::CentredPen(int advance)
{
    return FloorHalf(kWidth - advance);
}

int GlyphPlacement::FitSpan(int offset, int low, int high, int room)
{
    if (high <= low || high - low > room)
        return offset;
    if (offset + low < 0)
        return -low;
    // With offset 3, low -1, high 15 and room 16, the end 18 is too far, so the offset becomes 1
    // and the span [0, 16).
    if (offset + high > room)
        return room - high;
    return offset;
}

QRect GlyphPlacement::MonoBitmap::InkBox() const
{
    if (!row0 || width <= 0 || height <= 0)
        return QRect();
    // A width of 10 takes 2 bytes and a last mask of 0xC0; a width of 16 has no padding and keeps
    // the mask 0xFF.
    const int bytes = (width + 7) / 8;
    // The bits of the last byte that are pixels, not padding.
    const unsigned char lastMask = static_cast<unsigned char>(0xFF << ((8 - width % 8) % 8));
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = row0 + std::ptrdiff_t(y) * pitch;
        int first = -1, last = -1;
        for (int i = 0; i < bytes; ++i) {
            const unsigned char b = i == bytes - 1 ? row[i] & lastMask : row[i];
            if (b) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first < 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only the first and last bytes with ink can widen the box.
        for (int x = first * 8; x < std::min(width, first * 8 + 8); ++x) {
            if (Ink(x, y)) {
                left = std::min(left, x);
                break;
            }
        }
        // Starting at the last real column keeps padding bits from being taken for ink.
        for (int x = std::min(width, last * 8 + 8) - 1; x >= last * 8; --x) {
            if (Ink(x, y)) {
                right = std::max(right, x);
                break;
            }
        }
    }
    if (top < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

GlyphPlacement::Placed GlyphPlacement::Place(const MonoBitmap& bitmap, QPoint topLeft, const QRect& inkBox)
{
    Placed placed;
    if (inkBox.isEmpty())
        return placed;
    const QRect cell(-topLeft.x(), -topLeft.y(), kWidth, kHeight);  // the cell in bitmap coordinates
    placed.clipped = !cell.contains(inkBox);
    const QRect visible = cell.intersected(inkBox);
    // The intersection keeps both shifted coordinates inside the cell, so neither the row index
    // nor the bit shift can go out of range. With no overlap the loop does not run.
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        std::uint16_t bits = 0;
        for (int x = visible.left(); x <= visible.right(); ++x) {
            if (bitmap.Ink(x, y))
                bits |= std::uint16_t(1u << (topLeft.x() + x));
        }
        placed.rows[std::size_t(topLeft.y() + y)] = bits;
    }
    return placed;
}
