#include "fontwindow/GlyphGuides.h"

#include <algorithm>

namespace {

// Guides whose line runs under their row.
bool LineUnder(GlyphGuides::Guide guide)
{
    return guide == GlyphGuides::Baseline || guide == GlyphGuides::Descender;
}

}  // namespace

// Where the lines sit before an import or the user moves them: a cell of
// 32 rows with capitals from row 6, small letters from row 12, the baseline
// on row 24 and descenders down to row 29.
GlyphGuides::GlyphGuides() : m_rows{24, 12, 6, 29}
{
}

void GlyphGuides::SetRow(Guide guide, int row)
{
    m_rows[std::size_t(guide)] = std::clamp(row, 0, kRows - 1);
}

int GlyphGuides::Edge(Guide guide) const
{
    return Row(guide) + (LineUnder(guide) ? 1 : 0);
}

int GlyphGuides::RowForEdge(Guide guide, int edge)
{
    return std::clamp(edge - (LineUnder(guide) ? 1 : 0), 0, kRows - 1);
}

QString GlyphGuides::Name(Guide guide)
{
    switch (guide) {
    case Baseline: return QStringLiteral("Baseline");
    case XHeight: return QStringLiteral("x-height");
    case CapHeight: return QStringLiteral("Cap-height");
    case Descender: return QStringLiteral("Descender");
    }
    return QString();
}

QString GlyphGuides::Letter(Guide guide)
{
    switch (guide) {
    case Baseline: return QStringLiteral("B");
    case XHeight: return QStringLiteral("x");
    case CapHeight: return QStringLiteral("H");
    case Descender: return QStringLiteral("D");
    }
    return QString();
}

QColor GlyphGuides::Color(Guide guide)
{
    // Pure colours, apart from the grid's greys and the glyph's black and
    // white, and told apart by their letters as well.
    switch (guide) {
    case Baseline: return QColor(0xff, 0x00, 0x00);
    case XHeight: return QColor(0x00, 0xa0, 0x00);
    case CapHeight: return QColor(0x00, 0x00, 0xff);
    case Descender: return QColor(0xff, 0x00, 0xff);
    }
    return QColor();
}
