/*
 * Walks from one pixel to the other with integers only, keeping a running error that decides which
 * axis moves next.
 */
#include "font/PixelLine.h"

#include <cstdlib>

std::vector<QPoint> PixelLine::Points(QPoint from, QPoint to)
{
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    std::vector<QPoint> points;
    points.reserve(std::size_t(std::max(dx, -dy) + 1));
    int x = from.x(), y = from.y();
    int error = dx + dy;
    for (;;) {
        points.emplace_back(x, y);
        if (x == to.x() && y == to.y())
            break;
        // Both tests use the same doubled error. From (0, 0) to (2, 1) the points are (0, 0), (1,
        // 1), (2, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    return points;
}
