#pragma once
// Small fonts made byte by byte for the font import tests, so that every
// pixel the import should produce is known: console fonts of both
// versions, a BDF font, and gzip packing through the system's gzip.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace fontfixtures {

// Row y of glyph g as the font stores it: whole bytes, the leftmost pixel
// in the high bit of the first byte.
using RowBytes = std::function<QByteArray(int glyph, int y)>;

// A version 1 console font: 256 glyphs 8 pixels wide. With a table, entry
// g lists glyph g's 16-bit values (0xFFFE starts a sequence) and the
// separators are added.
QByteArray Psf1(int height, const RowBytes& rows, const std::vector<std::vector<std::uint16_t>>& table = {});

// A version 2 console font of count glyphs. With a table, entry g holds
// glyph g's UTF-8 bytes (0xFE starts a sequence) without the separator.
QByteArray Psf2(int width, int height, int count, const RowBytes& rows, const std::vector<QByteArray>& table = {});

// A pattern that differs from glyph to glyph and row to row.
QByteArray PatternRow(int glyph, int y, int bytesPerRow);

// A BDF font of 20-pixel cells (ascent 16, descent 4), three glyphs:
//   'A' (65): 6 x 8 box at x offset 1 on the baseline, advance 8, rows
//             0xFC, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84, 0x84
//   'g' (103): 5 x 6 box at x offset 1, 3 rows below the baseline, advance 8,
//             every row 0xF8
//   'W' (87): 20 x 4 box from the pen, 2 rows above the baseline, advance 20,
//             every pixel set
QByteArray Bdf();

// A glyph of a hand-made BDF font: its code, bounding box (width, height,
// offset of its bottom left from the pen on the baseline), advance and rows
// in hex, as BDF writes them.
struct BdfGlyph {
    int code = 0;
    int width = 0, height = 0, xOffset = 0, yOffset = 0;
    int advance = 0;
    std::vector<QByteArray> rows;
};
// A BDF font of the glyphs, named "Fixture", of the given character set
// (CHARSET_REGISTRY, CHARSET_ENCODING), ascent and descent.
QByteArray BdfFont(const QByteArray& registry, const QByteArray& encoding, int ascent, int descent,
                   const std::vector<BdfGlyph>& glyphs);

// A TrueType font made table by table (1,000 units per em, ascender 800,
// descender 200, advances of 500): characters 65, 66, ... map to glyphs 1
// to count, each one square contour from (50, 0) to (450, 700). A glyph
// whose number is in broken has outline data that claims more points than
// it holds, which FreeType refuses to load.
QByteArray TrueType(int count, const std::vector<int>& broken = {});

// The bytes packed and unpacked by the gzip program; empty on failure.
QByteArray Gzip(const QByteArray& bytes);
QByteArray Gunzip(const QByteArray& bytes);

bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// A 16 x 32 glyph as rows of bits, bit x of row y the pixel (x, y): the
// layout the import's GlyphRows has.
using Rows = std::array<std::uint16_t, 32>;
bool Ink(const Rows& rows, int x, int y);
// The glyph drawn as text: '#' for ink, '.' for none, one line a row, so
// that a failed comparison shows where the glyphs differ.
QString Show(const Rows& rows);

}  // namespace fontfixtures
