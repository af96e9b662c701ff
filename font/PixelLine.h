#pragma once
// The pixels of a straight line between two pixels, both ends included,
// each a step of one pixel across, down or diagonally from the one before
// (Bresenham's line), so that a stroke drawn from the points a pointer
// reports has no gaps however fast it moved.

#include <QPoint>

#include <vector>

class PixelLine {
public:
    static std::vector<QPoint> Points(QPoint from, QPoint to);
};
