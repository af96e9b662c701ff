#include "editor/HitTest.h"

using namespace editor_geometry;

std::optional<QPoint> HitTest(int x, int y)
{
    // C++ integer division truncates toward zero, which is the rule wanted
    // here (not flooring): points up to 5 pixels left of or above the grid
    // still hit column 0 or row 0.
    // 64-bit, so that no point, however far off, overflows.
    const long long column = (static_cast<long long>(x) - kGridLeft) / kPitch;
    const long long row = (static_cast<long long>(y) - kGridTop) / kPitch;
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return std::nullopt;
    return QPoint(static_cast<int>(column), static_cast<int>(row));
}
