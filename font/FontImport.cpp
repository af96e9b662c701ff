#include "font/FontImport.h"

#include "font/PsfFont.h"

#include "glyph/BoundedFileReader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kTooLarge = QStringLiteral("more than %1 MB").arg(FontImport::kMaxFontBytes / (1024 * 1024));

bool IsGzip(const QByteArray& bytes)
{
    return bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0x1f && std::uint8_t(bytes[1]) == 0x8b;
}

// Unpacks gzip data, refusing more than kMaxFontBytes of it.
bool Gunzip(const QByteArray& packed, QByteArray& unpacked, QString& reason)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        reason = QStringLiteral("cannot be unpacked");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    unpacked.clear();
    constexpr qsizetype kChunk = 1 << 20;
    int status = Z_OK;
    while (status == Z_OK) {
        const qsizetype done = unpacked.size() - qsizetype(stream.avail_out);
        if (stream.avail_out == 0) {
            if (unpacked.size() >= FontImport::kMaxFontBytes + 1) {
                reason = kTooLarge + QStringLiteral(" unpacked");
                break;
            }
            // One byte past the limit tells a font of exactly 64 MB from a larger one.
            const qsizetype grow = std::min(kChunk, FontImport::kMaxFontBytes + 1 - unpacked.size());
            unpacked.resize(unpacked.size() + grow);
            stream.next_out = reinterpret_cast<Bytef*>(unpacked.data() + done);
            stream.avail_out = uInt(grow);
        }
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const qsizetype produced = qsizetype(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (reason.isEmpty())
            reason = QStringLiteral("damaged or cut-off gzip data");
        return false;
    }
    if (produced > FontImport::kMaxFontBytes) {
        reason = kTooLarge + QStringLiteral(" unpacked");
        return false;
    }
    unpacked.resize(produced);
    if (unpacked.isEmpty()) {
        reason = QStringLiteral("empty, not a font");
        return false;
    }
    return true;
}

// True when the bytes start as a font file of a kind FreeType reads:
// TrueType, OpenType and their collections, WOFF, BDF, PCF, Type 1,
// Windows FNT/FON.
bool HasFontSignature(const QByteArray& bytes)
{
    static const QByteArray signatures[] = {
        QByteArray("\x00\x01\x00\x00", 4), QByteArray("true"), QByteArray("typ1"), QByteArray("OTTO"),
        QByteArray("ttcf"), QByteArray("wOFF"), QByteArray("wOF2"), QByteArray("STARTFONT"),
        QByteArray("\x01" "fcp"), QByteArray("%!PS-AdobeFont"), QByteArray("%!FontType1"),
        QByteArray("\x80\x01"), QByteArray("MZ"),
    };
    for (const QByteArray& signature : signatures) {
        if (bytes.startsWith(signature))
            return true;
    }
    return false;
}

// Row y, from the top, of a FreeType bitmap whose rows may run upwards.
const unsigned char* BitmapRow(const FT_Bitmap& bitmap, int y)
{
    const int pitch = bitmap.pitch;
    return pitch >= 0 ? bitmap.buffer + std::ptrdiff_t(y) * pitch
                      : bitmap.buffer + std::ptrdiff_t(int(bitmap.rows) - 1 - y) * -pitch;
}

} // namespace

struct FontImport::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Bitmap fonts: the strike's cell and the rows above its baseline.
    QSize bitmapCell;
    int bitmapAscent = 0;

    ~FreeType()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FontImport::FontImport() = default;
FontImport::~FontImport() = default;

bool FontImport::Open(const QString& path, int faceIndex, QString& reason)
{
    m_freeType.reset();
    m_psf.reset();
    m_kind = Kind::None;
    m_unicode = true;
    m_bytes.clear();

    QByteArray bytes;
    BoundedFileReader reader(kMaxFontBytes, {QStringLiteral(", not a font"), QString(), false});
    if (!reader.Read(path, bytes)) {
        reason = reader.Reason();
        return false;
    }
    if (bytes.isEmpty()) {
        reason = QStringLiteral("empty, not a font");
        return false;
    }
    if (IsGzip(bytes)) {
        QByteArray unpacked;
        if (!Gunzip(bytes, unpacked, reason))
            return false;
        bytes = std::move(unpacked);
    }
    m_bytes = std::move(bytes);

    if (PsfFont::LooksLikePsf(m_bytes)) {
        auto psf = std::make_unique<PsfFont>();
        if (!psf->Read(m_bytes, reason))
            return false;
        m_psf = std::move(psf);
        m_kind = Kind::Console;
        m_unicode = m_psf->HasUnicodeTable();
        return true;
    }
    return OpenFreeType(faceIndex, reason);
}

// Picks the bitmap strike to copy and measures its cell: the strike 32
// pixels high, else the highest below that, else the lowest.
bool FontImport::SelectStrike(FreeType& freeType, QString& reason)
{
    const FT_Face face = freeType.face;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const int h = face->available_sizes[i].height;
        const int bestHeight = face->available_sizes[best].height;
        const bool fits = h <= GlyphPlacement::kHeight, bestFits = bestHeight <= GlyphPlacement::kHeight;
        if ((fits && (!bestFits || h > bestHeight)) || (!fits && !bestFits && h < bestHeight))
            best = i;
    }
    if (FT_Select_Size(face, best) != 0) {
        reason = QStringLiteral("damaged font: its bitmaps cannot be selected");
        return false;
    }
    int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-face->size->metrics.descender >> 6);
    int height = ascent + descent;
    if (height <= 0) {
        height = face->available_sizes[best].height;
        ascent = height;
    }
    int width = int(face->size->metrics.max_advance >> 6);
    if (width <= 0)
        width = face->available_sizes[best].width;
    freeType.bitmapCell = QSize(width, height);
    freeType.bitmapAscent = ascent;
    return true;
}

bool FontImport::OpenFreeType(int faceIndex, QString& reason)
{
    auto ft = std::make_unique<FreeType>();
    if (FT_Init_FreeType(&ft->library) != 0) {
        reason = QStringLiteral("the font library cannot be set up");
        return false;
    }
    const FT_Error error = FT_New_Memory_Face(ft->library, reinterpret_cast<const FT_Byte*>(m_bytes.constData()),
                                              FT_Long(m_bytes.size()), faceIndex, &ft->face);
    if (error != 0) {
        // FreeType's drivers each try the file and the last one's error is
        // reported, so its code does not tell junk from a damaged font.
        reason = HasFontSignature(m_bytes) ? QStringLiteral("damaged font")
                                           : QStringLiteral("not a font of a supported type");
        return false;
    }
    FT_Face face = ft->face;
    if (FT_IS_SCALABLE(face)) {
        m_kind = Kind::Outline;
    } else if (face->num_fixed_sizes > 0) {
        m_kind = Kind::Bitmap;
        if (!SelectStrike(*ft, reason))
            return false;
    } else {
        reason = QStringLiteral("damaged font: neither outlines nor bitmaps");
        return false;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        m_unicode = false;
        if (face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
    }
    m_freeType = std::move(ft);
    return true;
}

QString FontImport::Description() const
{
    switch (m_kind) {
    case Kind::None:
        break;
    case Kind::Console:
        return QStringLiteral("console font (PSF %1) of %2x%3 cells%4")
            .arg(m_psf->Version())
            .arg(m_psf->CellSize().width())
            .arg(m_psf->CellSize().height())
            .arg(m_unicode ? QStringLiteral(" with a Unicode table") : QString());
    case Kind::Outline:
    case Kind::Bitmap: {
        const FT_Face face = m_freeType->face;
        QString name = QString::fromUtf8(face->family_name ? face->family_name : "unnamed");
        if (face->style_name)
            name += u' ' + QString::fromUtf8(face->style_name);
        if (m_kind == Kind::Outline)
            return name + QStringLiteral(", outline font");
        const QSize cell = m_freeType->bitmapCell;
        if (cell.isValid())
            return name + QStringLiteral(", bitmap font of %1x%2 cells").arg(cell.width()).arg(cell.height());
        return name + QStringLiteral(", bitmap font");
    }
    }
    return QString();
}

template <typename RenderOne>
void FontImport::RenderAll(const Settings& settings, Result& result, RenderOne renderOne)
{
    result.blocks = settings.chars.Blocks();
    result.glyphs.clear();
    result.glyphs.reserve(result.blocks.size() * 2);
    for (const int block : result.blocks) {
        for (const int c : {2 * block, 2 * block + 1}) {
            if (!settings.chars.Contains(c)) {
                ++result.outside;
                result.glyphs.push_back(GlyphRows{});
                continue;
            }
            GlyphPlacement::Placed placed;
            if (!renderOne(c, placed)) {
                ++result.missing;
                result.glyphs.push_back(GlyphRows{});
                continue;
            }
            ++result.fromFont;
            if (placed.clipped) {
                ++result.clipped;
                result.clippedChars.push_back(c);
            }
            result.glyphs.push_back(placed.rows);
        }
    }
}

bool FontImport::Render(const Settings& settings, Result& result, QString& reason)
{
    result = Result();
    switch (m_kind) {
    case Kind::None:
        reason = QStringLiteral("no font");
        return false;
    case Kind::Console:
        RenderConsole(settings, result);
        return true;
    case Kind::Bitmap:
        RenderFreeTypeBitmap(settings, result);
        return true;
    case Kind::Outline:
        return RenderOutline(settings, result, reason);
    }
    return false;
}

void FontImport::RenderConsole(const Settings& settings, Result& result)
{
    const PsfFont& psf = *m_psf;
    const QSize cell = psf.CellSize();
    const QPoint origin = GlyphPlacement::CellOrigin(cell, settings.align);
    RenderAll(settings, result, [&](int c, GlyphPlacement::Placed& placed) {
        const int glyph = psf.GlyphOf(char32_t(c));
        if (glyph < 0)
            return false;
        placed = GlyphPlacement::Place(
            cell.width(), cell.height(), [&](int x, int y) { return psf.Pixel(glyph, x, y); }, origin);
        return true;
    });
}

unsigned FontImport::GlyphIndexOf(int character) const
{
    const FT_Face face = m_freeType->face;
    if (!face->charmap)
        return 0;
    unsigned index = FT_Get_Char_Index(face, FT_ULong(character));
    // Symbol fonts keep their characters at 0xF000 and up.
    if (index == 0 && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(face, FT_ULong(0xF000 + character));
    return index;
}

bool FontImport::RenderFreeTypeGlyph(unsigned index, int loadFlags, int penColumn, int baselineTop,
                                     GlyphPlacement::Placed& placed) const
{
    const FT_Face face = m_freeType->face;
    if (FT_Load_Glyph(face, index, loadFlags) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return false;
    const int advance = int((slot->advance.x + 32) >> 6);
    const int pen = penColumn == kCentreOnAdvance ? GlyphPlacement::CentredPen(advance) : penColumn;
    const QPoint topLeft(pen + slot->bitmap_left, baselineTop - slot->bitmap_top);

    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        placed = GlyphPlacement::Place(
            int(bitmap.width), int(bitmap.rows),
            [&](int x, int y) { return (BitmapRow(bitmap, y)[x >> 3] >> (7 - (x & 7))) & 1; }, topLeft);
        return true;
    }
    // Bitmap fonts of several bits a pixel: by the bit rule, any ink counts.
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    if (FT_Bitmap_Convert(m_freeType->library, &bitmap, &grey, 1) != 0) {
        FT_Bitmap_Done(m_freeType->library, &grey);
        return false;
    }
    placed = GlyphPlacement::Place(
        int(grey.width), int(grey.rows), [&](int x, int y) { return BitmapRow(grey, y)[x] != 0; }, topLeft);
    FT_Bitmap_Done(m_freeType->library, &grey);
    return true;
}

bool FontImport::RenderOutline(const Settings& settings, Result& result, QString& reason)
{
    const FT_Face face = m_freeType->face;
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    double ascender = face->ascender;
    double descender = -double(face->descender);
    if (ascender + descender <= 0) {
        ascender = 0.8 * unitsPerEm;
        descender = 0.2 * unitsPerEm;
    }
    // Ascender plus descender fill the 32 rows, rounded down to whole pixels
    // per em, as hinting works on those.
    const int size = settings.size ? *settings.size
                                   : std::max(1, int(std::floor(GlyphPlacement::kHeight * unitsPerEm
                                                                / (ascender + descender))));
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
        reason = QStringLiteral("cannot be rendered at %1 pixels").arg(size);
        return false;
    }
    // Rows above the baseline: the ascender rounded up, since accents on
    // capitals reach it; below: the descender rounded, as hinting rounds
    // descenders. Rows to spare are shared above and below; when the two
    // do not fit (a large --size), the band from ascender to descender is
    // centred on the 32 rows. The baseline row is the one the glyphs stand
    // on, the last above the baseline.
    const double a = ascender * size / unitsPerEm;
    const double d = descender * size / unitsPerEm;
    int above = int(std::ceil(a));
    const int below = int(std::lround(d));
    if (above + below <= GlyphPlacement::kHeight)
        above += (GlyphPlacement::kHeight - above - below) / 2;
    else
        above = int(std::lround((GlyphPlacement::kHeight - (a + d)) / 2 + a));
    const int baselineTop = settings.baseline ? *settings.baseline + 1 : above;
    result.size = size;
    result.baseline = baselineTop - 1;
    const int flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_RENDER;
    RenderAll(settings, result, [&](int c, GlyphPlacement::Placed& placed) {
        const unsigned index = GlyphIndexOf(c);
        return index != 0 && RenderFreeTypeGlyph(index, flags, kCentreOnAdvance, baselineTop, placed);
    });
    return true;
}

void FontImport::RenderFreeTypeBitmap(const Settings& settings, Result& result)
{
    const QSize cell = m_freeType->bitmapCell;
    const int ascent = m_freeType->bitmapAscent;

    const bool centre = settings.align == GlyphPlacement::Align::Centre;
    const int top = GlyphPlacement::CellOrigin(cell, settings.align).y();
    const int flags = FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;
    RenderAll(settings, result, [&](int c, GlyphPlacement::Placed& placed) {
        const unsigned index = GlyphIndexOf(c);
        return index != 0
               && RenderFreeTypeGlyph(index, flags, centre ? kCentreOnAdvance : 0, top + ascent, placed);
    });
}
