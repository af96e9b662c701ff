#include "fontwindow/GlyphGuides.h"

#include <QCoreApplication>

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
    case Baseline: return QCoreApplication::translate("GlyphGuides", "Baseline");
    case XHeight: return QCoreApplication::translate("GlyphGuides", "x-height");
    case CapHeight: return QCoreApplication::translate("GlyphGuides", "Cap-height");
    case Descender: return QCoreApplication::translate("GlyphGuides", "Descender");
    }
    return QString();
}

QString GlyphGuides::Letter(Guide guide)
{
    switch (guide) {
    case Baseline: return QCoreApplication::translate("GlyphGuides", "B", "the baseline's letter");
    case XHeight: return QCoreApplication::translate("GlyphGuides", "x", "the x-height's letter");
    case CapHeight: return QCoreApplication::translate("GlyphGuides", "H", "the cap-height's letter");
    case Descender: return QCoreApplication::translate("GlyphGuides", "D", "the descender's letter");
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
