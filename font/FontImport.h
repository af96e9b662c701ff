#pragma once
// Renders the characters of a font file into 16 x 32 glyphs. Outline fonts
// (TrueType, OpenType) and bitmap fonts (BDF, PCF) are read with FreeType,
// console fonts (PSF 1 and 2) by PsfFont; any of them may be gzip-
// compressed. Characters are Unicode code points 0 to 255, looked up in the
// font's Unicode map (a font without one is read by its own codes).
//
// - A bitmap or console font is copied pixel for pixel, without scaling: a
//   16 x 32 font fills the cell exactly, a smaller one is placed by Align.
// - An outline font is rendered by FreeType in monochrome with hinting, so
//   every pixel is ink or paper and nothing is thresholded. Its size is
//   chosen so that ascender plus descender fill the 32 rows (or given in
//   pixels per em); every glyph stands on one baseline and is centred on its
//   advance.
// Ink that falls outside 16 x 32 is cut off and the glyph counted as
// clipped.

#include "chardata/Block.h"
#include "font/CharRange.h"
#include "font/GlyphPlacement.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

class PsfFont;

class FontImport {
public:
    enum class Kind { None, Outline, Bitmap, Console };

    struct Settings {
        CharRange chars = CharRange::All();
        GlyphPlacement::Align align = GlyphPlacement::Align::Centre;  // bitmap and console fonts
        std::optional<int> size;      // outline fonts: pixels per em
        std::optional<int> baseline;  // outline fonts: the row the glyphs stand on
    };

    struct Result {
        std::vector<int> blocks;        // the blocks the range touches, in order
        std::vector<GlyphRows> glyphs;  // two per block: characters 2k and 2k + 1
        int fromFont = 0;               // characters rendered from the font
        int missing = 0;                // in the range, but not in the font: blank
        int outside = 0;                // in a touched block, outside the range: blank
        int clipped = 0;                // rendered with ink cut off
        std::vector<int> clippedChars;  // which, in order
        int size = 0;                   // outline fonts: pixels per em used
        int baseline = -1;              // outline fonts: the baseline row used
    };

    // Fonts larger than this, packed or unpacked, are refused.
    static constexpr qint64 kMaxFontBytes = 64LL * 1024 * 1024;

    FontImport();
    ~FontImport();
    FontImport(const FontImport&) = delete;
    FontImport& operator=(const FontImport&) = delete;

    // Reads the font file; faceIndex picks a face of a collection. False,
    // with a short reason, for a missing, unreadable or damaged file, or
    // one that is no font.
    bool Open(const QString& path, int faceIndex, QString& reason);

    Kind FontKind() const { return m_kind; }
    // What was read, for messages: "DejaVu Sans Book, outline font",
    // "Terminus Medium, bitmap font of 16x32 cells", ...
    QString Description() const;
    // False when the font has no Unicode map and is read by its own codes.
    bool UsesUnicode() const { return m_unicode; }

    // Renders the characters of the settings' range. False, with reason,
    // when the settings do not suit the font.
    bool Render(const Settings& settings, Result& result, QString& reason);

private:
    struct FreeType;
    // A pen column that means: centre the glyph's advance in the cell.
    static constexpr int kCentreOnAdvance = std::numeric_limits<int>::min();

    static bool SelectStrike(FreeType& freeType, QString& reason);
    bool OpenFreeType(int faceIndex, QString& reason);
    bool RenderOutline(const Settings& settings, Result& result, QString& reason);
    void RenderFreeTypeBitmap(const Settings& settings, Result& result);
    void RenderConsole(const Settings& settings, Result& result);
    // FreeType's glyph for the character, 0 when the font has none.
    unsigned GlyphIndexOf(int character) const;
    // Renders FreeType's glyph with its origin on the cell's pixel grid.
    bool RenderFreeTypeGlyph(unsigned index, int loadFlags, int penColumn, int baselineTop,
                             GlyphPlacement::Placed& placed) const;
    template <typename RenderOne>
    void RenderAll(const Settings& settings, Result& result, RenderOne renderOne);

    QByteArray m_bytes;
    Kind m_kind = Kind::None;
    bool m_unicode = true;
    std::unique_ptr<FreeType> m_freeType;
    std::unique_ptr<PsfFont> m_psf;
};
