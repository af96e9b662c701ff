/*
 * Computes a tool's result row by row into a new glyph and leaves the source as it was, so a shift
 * or flip reads rows that have not been overwritten. Horizontal tools work on the bits within one
 * row, vertical ones move whole rows. Name stands apart from this and looks up the translated
 * label at each call.
 */
#include "font/GlyphTools.h"

#include <QCoreApplication>
#include <QString>

GlyphRows GlyphTools::Apply(Tool tool, const GlyphRows& rows)
{
    // Starts all clear, which supplies the empty row that the vertical shifts do not write.
    GlyphRows out{};
    switch (tool) {
    case Tool::Invert:
        for (int y = 0; y < 32; ++y)
            out[y] = std::uint16_t(~rows[y]);
        break;
    case Tool::FlipHorizontal:
        // Pixel x goes to 15 - x.
        for (int y = 0; y < 32; ++y) {
            std::uint16_t row = 0;
            for (int x = 0; x < 16; ++x) {
                if ((rows[y] >> x) & 1u)
                    row |= std::uint16_t(1u << (15 - x));
            }
            out[y] = row;
        }
        break;
    case Tool::FlipVertical:
        for (int y = 0; y < 32; ++y)
            out[y] = rows[31 - y];
        break;
    case Tool::ShiftUp:
        for (int y = 0; y < 31; ++y)
            out[y] = rows[y + 1];
        break;
    case Tool::ShiftDown:
        for (int y = 1; y < 32; ++y)
            out[y] = rows[y - 1];
        break;
    // Pixel x is bit x: left is toward bit 0.
    case Tool::ShiftLeft:
        for (int y = 0; y < 32; ++y)
            out[y] = std::uint16_t(rows[y] >> 1);
        break;
    // The cast drops bit 16, the pixel pushed past the right edge.
    case Tool::ShiftRight:
        for (int y = 0; y < 32; ++y)
            out[y] = std::uint16_t(rows[y] << 1);
        break;
    case Tool::Embolden:
        // Row 0b0110 becomes 0b1110, the union with its copy one pixel further right.
        for (int y = 0; y < 32; ++y)
            out[y] = std::uint16_t(rows[y] | (rows[y] << 1));
        break;
    case Tool::Thin:
        for (int y = 0; y < 32; ++y) {
            const unsigned row = rows[y];
            // The last pixel of a run (its right neighbour clear) that has a
            // pixel before it (its left neighbour set).
            const unsigned last = row & ~(row >> 1) & (row << 1);
            // For 0b01110, last is 0b01000 and 0b00110 remains; a lone 0b00100 has no left
            // neighbour and stays.
            out[y] = std::uint16_t(row & ~last);
        }
        break;
    // The two flips act on separate axes, so their order does not matter.
    case Tool::Rotate180: return Apply(Tool::FlipVertical, Apply(Tool::FlipHorizontal, rows));
    }
    return out;
}

QString GlyphTools::Name(Tool tool)
{
    switch (tool) {
    case Tool::Invert: return QCoreApplication::translate("GlyphTools", "Invert");
    case Tool::FlipHorizontal: return QCoreApplication::translate("GlyphTools", "Flip Horizontally");
    case Tool::FlipVertical: return QCoreApplication::translate("GlyphTools", "Flip Vertically");
    case Tool::ShiftUp: return QCoreApplication::translate("GlyphTools", "Shift Up");
    case Tool::ShiftDown: return QCoreApplication::translate("GlyphTools", "Shift Down");
    case Tool::ShiftLeft: return QCoreApplication::translate("GlyphTools", "Shift Left");
    case Tool::ShiftRight: return QCoreApplication::translate("GlyphTools", "Shift Right");
    case Tool::Embolden: return QCoreApplication::translate("GlyphTools", "Embolden");
    case Tool::Thin: return QCoreApplication::translate("GlyphTools", "Thin");
    case Tool::Rotate180: return QCoreApplication::translate("GlyphTools", "Rotate 180 Degrees");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}
