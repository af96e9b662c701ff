#pragma once
// A Linux console font (PSF version 1 or 2), read from its bytes (already
// uncompressed). Version 1 has glyphs 8 pixels wide and 256 or 512 of them;
// version 2 any size and count. Either may carry a Unicode table that says
// which characters each glyph shows; without one, glyph i shows character i.
// Glyph rows are stored from the top, each padded to whole bytes, the
// leftmost pixel in the high bit.

#include "font/GlyphPlacement.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <unordered_map>
#include <vector>

class PsfFont {
public:
    // True when the bytes start like a console font of either version.
    static bool LooksLikePsf(const QByteArray& bytes);

    // Reads the font. False, with reason, when it is damaged or cut off.
    bool Read(const QByteArray& bytes, QString& reason);

    int Version() const { return m_version; }
    QSize CellSize() const { return QSize(m_width, m_height); }
    int GlyphCount() const { return m_count; }
    bool HasUnicodeTable() const { return m_hasTable; }

    // The glyph that shows the character, or -1. With a Unicode table, the
    // first glyph that lists it; without one, the glyph of that number.
    int GlyphOf(char32_t character) const;
    // Pixel (x, y) of glyph, counted from the top left of its cell.
    bool Pixel(int glyph, int x, int y) const;
    // The glyph's bitmap (the bytes of the font, not a copy), and the box of
    // its ink, worked out once per glyph.
    GlyphPlacement::MonoBitmap Bitmap(int glyph) const;
    QRect InkBox(int glyph) const;

private:
    bool Parse(const QByteArray& bytes, QString& reason);
    bool ReadTable(int offset, QString& reason);

    QByteArray m_bytes;
    int m_version = 0;
    int m_width = 0;
    int m_height = 0;
    int m_count = 0;
    int m_glyphOffset = 0;
    int m_bytesPerRow = 0;
    int m_bytesPerGlyph = 0;
    bool m_hasTable = false;
    std::unordered_map<char32_t, int> m_glyphOf;
    mutable std::unordered_map<int, QRect> m_inkBoxes;
};
