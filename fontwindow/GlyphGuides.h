#pragma once
// The four guide lines a font window draws over the glyph: the baseline,
// the x-height, the cap-height and the descender. Each is kept as a glyph
// row (0 at the top, 31 at the bottom): the baseline is the row the glyphs
// stand on and the descender the lowest row descenders reach, so their
// lines run under their rows; the x-height and the cap-height are the top
// rows of a small x and of a capital, so their lines run over theirs. A
// line runs along an edge between rows: edge e is the top of row e, edge
// 32 the bottom of row 31.

#include <QColor>
#include <QString>

#include <array>

class GlyphGuides {
public:
    enum Guide { Baseline, XHeight, CapHeight, Descender };
    static constexpr int kCount = 4;
    static constexpr int kRows = 32;

    GlyphGuides();

    int Row(Guide guide) const { return m_rows[std::size_t(guide)]; }
    // Rows outside the glyph are brought to its nearest row.
    void SetRow(Guide guide, int row);
    // The edge (0 to 32) the guide's line runs along, and the row that puts
    // it on a given edge (brought into the glyph).
    int Edge(Guide guide) const;
    static int RowForEdge(Guide guide, int edge);

    // The guide's name ("Baseline") and the letter its line is marked with.
    static QString Name(Guide guide);
    static QString Letter(Guide guide);
    static QColor Color(Guide guide);

    bool operator==(const GlyphGuides& other) const = default;

private:
    std::array<int, kCount> m_rows;
};
