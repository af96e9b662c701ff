#pragma once
// The interleaved character data: two 16 x 32 glyphs as 32 lines of
// "        LONG %" data statements, one per pixel row from the top, each
// 51 characters with CR LF, 1,632 characters in all. In the long of row y,
// bit 2x + 1 is the right glyph's pixel x and bit 2x the left glyph's.

#include "chardata/Block.h"

#include <QByteArray>
#include <QString>

class CImage;

// The text for the pair. Reads each of the 1,024 pixels once through
// GetPixel and applies the bit rule; changes neither image.
QString BuildCharacterData(const CImage& left, const CImage& right);

// The text of one block, in the same layout as BuildCharacterData.
QString FormatCharacterData(const Block& longs, const QString& lineEnd = QStringLiteral("\r\n"));
// The same text in Latin-1, added to the end of text.
void AppendCharacterData(QByteArray& text, const Block& longs, const QString& lineEnd);

// The 16-bit row masks of a 16 x 32 glyph image, by the bit rule.
GlyphRows GlyphRowsOf(const CImage& image);
