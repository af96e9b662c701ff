/*
 * Measures a font once for its base units, each at least 1, and converts dialog-unit rectangles
 * with them.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounds to the nearest pixel, halves up: 390 over 52 letters is 7.5, and (15 + 1) / 2 gives
    // 8.
    m_baseX = (width / 26 + 1) / 2;
    m_baseY = fm.height();
    if (m_baseX < 1)
        m_baseX = 1;
    if (m_baseY < 1)
        m_baseY = 1;
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    // Corners are converted, not sizes, so that adjacent controls meet.
    const int left = ToPixelsX(x), top = ToPixelsY(y);
    return QRect(left, top, ToPixelsX(x + cx) - left, ToPixelsY(y + cy) - top);
}
