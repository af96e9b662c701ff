#pragma once
// Renders the characters of a font file into 16 x 32 glyphs. Outline fonts
// (TrueType, OpenType) and bitmap fonts (BDF, PCF) are read with FreeType,
// console fonts (PSF 1 and 2) by PsfFont; any of them may be gzip-
// compressed. Characters are Unicode code points 0 to 255, looked up in the
// font's Unicode map (a font without one is read by its own codes).
//
// - A bitmap or console font is copied pixel for pixel, without scaling: a
//   16 x 32 font fills the cell exactly, a smaller one is placed by Align.
//   A font whose ink reaches past its cell (accents above the ascent, ink
//   left of the pen) is moved, as a whole, by the least that brings the
//   ink of the characters into 16 x 32 when it fits there.
// - An outline font is rendered by FreeType in monochrome with hinting, so
//   every pixel is ink or paper and nothing is thresholded (unless a
//   threshold is asked for). Its size is the largest at which the ink of
//   the characters fits 16 x 32 (monospaced fonts: and their advance fits
//   16 columns), or the one at which ascender plus descender fill the 32
//   rows, or given in pixels per em; every glyph stands on one baseline and
//   is centred on its advance.
// Ink that falls outside 16 x 32 is cut off and the glyph counted as
// clipped. FreeType's settings are the library's own, whatever the
// environment says, so that a font gives the same glyphs everywhere.

#include "chardata/Block.h"
#include "font/CharRange.h"
#include "font/GlyphPlacement.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <bitset>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class PsfFont;

class FontImport {
public:
    enum class Kind { None, Outline, Bitmap, Console };
    // How an outline font's size is chosen when no size is given: the
    // largest at which the characters' ink fits 16 x 32, or the one at
    // which ascender plus descender fill the 32 rows.
    enum class Fit { Cell, Height };
    // An outline font's hinting: FreeType's full hinting (for monochrome:
    // its monochrome hinting), light (vertical only), or none.
    enum class Hinting { Full, Light, None };

    // The defaults are veltrin-data font's defaults.
    struct Settings {
        CharRange chars = CharRange::All();
        GlyphPlacement::Align align = GlyphPlacement::Align::Centre;  // bitmap and console fonts
        std::optional<int> size;  // outline fonts: pixels per em
        std::optional<int> baseline;  // outline fonts: the row the glyphs stand on
        Fit fit = Fit::Cell;  // outline fonts without a size
        std::optional<int> width;  // outline fonts: pixels per em across, when not the size
        std::optional<int> threshold;  // outline fonts: render antialiased, ink where coverage is above this (0 to 255)
        Hinting hinting = Hinting::Full;
        int bold = 0;  // outline fonts: pixels the strokes are emboldened by
        QPoint offset;  // moves every placed glyph right and down
    };

    struct Result {
        std::vector<int> blocks;  // the blocks the range touches, in order
        std::vector<GlyphRows> glyphs;  // two per block: characters 2k and 2k + 1
        int fromFont = 0;  // characters rendered from the font
        std::bitset<CharRange::kCharacters> rendered;  // which: their slots
        int missing = 0;  // in the range, but not in the font: blank
        int outside = 0;  // in a touched block, outside the range: blank
        int unreadable = 0;  // in the font, but its glyph cannot be read: blank
        std::vector<int> unreadableChars;  // which, in order
        int clipped = 0;  // rendered with ink cut off
        std::vector<int> clippedChars;  // which, in order
        int size = 0;  // outline fonts: pixels per em used
        int width = 0;  // outline fonts: pixels per em across used
        int baseline = -1;  // outline fonts: the baseline row used
        QString sizeReason;  // outline fonts: why that size, for the summary
    };

    // Fonts larger than this, packed or unpacked, are refused.
    static constexpr qint64 kMaxFontBytes = 64LL * 1024 * 1024;
    // The largest size in pixels per em an outline font is rendered at.
    static constexpr int kMaxSize = 256;
    // The most pixels an outline font's strokes are emboldened by.
    static constexpr int kMaxBold = 8;

    FontImport();
    ~FontImport();
    FontImport(const FontImport&) = delete;
    FontImport& operator=(const FontImport&) = delete;

    // Reads the font file; faceIndex picks a face of a collection. False,
    // with a short reason, for a missing, unreadable or damaged file, or
    // one that is no font.
    bool Open(const QString& path, int faceIndex, QString& reason);
    // The same for the bytes of a font file, gzip-compressed or not.
    bool OpenData(QByteArray bytes, int faceIndex, QString& reason);

    Kind FontKind() const { return m_kind; }
    // What was read, for messages: "DejaVu Sans Book, outline font",
    // "Terminus Medium, bitmap font of 16x32 cells", ...
    QString Description() const;
    // False when the font has no Unicode map and is read by its own codes.
    bool UsesUnicode() const { return m_unicode; }
    // The character set a bitmap font's codes were converted from to
    // Unicode ("KOI8-R", "ISO8859-15"); empty when none was.
    QString ConvertedFrom() const { return m_charset; }
    // The faces in the file (collections hold several).
    int FaceCount() const;

    // Renders the characters of the settings' range. False, with reason,
    // when the settings do not suit the font, or when most of the glyphs
    // the font maps the characters to cannot be read.
    bool Render(const Settings& settings, Result& result, QString& reason);

private:
    struct FreeType;
    struct Loaded;
    struct Measured;
    struct OutlineMetrics;
    struct SizeTrial;
    struct CellFit;
    enum class Outcome { Ok, Missing, Unreadable };
    // How an outline glyph is loaded and rendered.
    struct Style {
        int loadFlags = 0;
        bool antialiased = false;
        int threshold = 0;
        int bold = 0;
    };

    // Forgets the font read before, if any.
    void Close();
    static bool SelectStrike(FreeType& freeType, QString& reason);
    bool OpenFreeType(int faceIndex, QString& reason);
    void ConvertCharset();
    bool RenderOutline(const Settings& settings, Result& result, QString& reason);
    // The steps of an outline font's rendering: how its glyphs are loaded,
    // its size set, a size tried and the size searched for the cell, and
    // the glyphs placed on the baseline.
    static Style OutlineStyle(const Settings& settings);
    bool SetOutlineSize(const Settings& settings, int size);
    SizeTrial TrySize(const Settings& settings, const Style& style, int size);
    CellFit FitToCell(const Settings& settings, const Style& style, int start, int high);
    void PlaceOutlines(const Settings& settings, const Style& style, int baselineTop, Result& result);
    void RenderFreeTypeBitmap(const Settings& settings, Result& result);
    void RenderConsole(const Settings& settings, Result& result);
    // FreeType's glyph for the character, 0 when the font has none.
    unsigned GlyphIndexOf(char32_t character) const;
    // Loads and renders the character's glyph.
    Outcome LoadGlyph(char32_t character, const Style& style, Loaded& loaded) const;
    // Every character of the range loaded, its ink placed against a pen
    // at column 0 (or centred on its advance) and the baseline below row -1.
    std::vector<Measured> MeasureAll(const Settings& settings, const Style& style, bool centreOnAdvance) const;
    template <typename PlaceOne> void RenderAll(const Settings& settings, Result& result, PlaceOne placeOne);

    QByteArray m_bytes;
    Kind m_kind = Kind::None;
    bool m_unicode = true;
    QString m_charset;
    std::unordered_map<char32_t, unsigned> m_codeOf;  // Unicode to the font's codes, when converted
    std::unique_ptr<FreeType> m_freeType;
    std::unique_ptr<PsfFont> m_psf;
};
