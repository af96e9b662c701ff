#pragma once
// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its height. The average
// width is that of the 52 Latin letters, rounded as the dialog manager of
// the template's home platform rounds it.

#include "res/Platform.h"

#include <QFont>
#include <QRect>
#include <QSize>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    int BaseX() const { return m_baseX; }  // average character width, pixels
    int BaseY() const { return m_baseY; }  // character height, pixels

    int ToPixelsX(int units) const { return MulDiv(units, m_baseX, 4); }
    int ToPixelsY(int units) const { return MulDiv(units, m_baseY, 8); }
    QRect ToPixels(int x, int y, int cx, int cy) const;

private:
    int m_baseX;
    int m_baseY;
};
