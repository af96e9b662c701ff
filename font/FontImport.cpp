#include "font/FontImport.h"

#include "font/PsfFont.h"

#include "files/BoundedFileReader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_BDF_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <zlib.h>

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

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
        reason = QCoreApplication::translate("FontImport", "cannot be unpacked");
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
        // A file may hold several gzip members one after another (files
        // joined with cat, parallel packers); gzip unpacks them all into
        // one. Bytes after the last member that start no member are
        // ignored, as gzip does.
        if (status == Z_STREAM_END && stream.avail_in >= 2 && stream.next_in[0] == 0x1f && stream.next_in[1] == 0x8b)
            status = inflateReset(&stream);
    }
    // total_out starts again with every member; the room left does not.
    const qsizetype produced = unpacked.size() - qsizetype(stream.avail_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (reason.isEmpty())
            reason = QCoreApplication::translate("FontImport", "damaged or cut-off gzip data");
        return false;
    }
    if (produced > FontImport::kMaxFontBytes) {
        reason = kTooLarge + QStringLiteral(" unpacked");
        return false;
    }
    unpacked.resize(produced);
    if (unpacked.isEmpty()) {
        reason = QCoreApplication::translate("FontImport", "empty, not a font");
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
        QByteArray("\x00\x01\x00\x00", 4),
        QByteArray("true"),
        QByteArray("typ1"),
        QByteArray("OTTO"),
        QByteArray("ttcf"),
        QByteArray("wOFF"),
        QByteArray("wOF2"),
        QByteArray("STARTFONT"),
        QByteArray("\x01"
                   "fcp"),
        QByteArray("%!PS-AdobeFont"),
        QByteArray("%!FontType1"),
        QByteArray("\x80\x01"),
        QByteArray("MZ"),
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

}  // namespace

namespace {

void* FtAlloc(FT_Memory, long size)
{
    return std::malloc(std::size_t(size));
}

void FtFree(FT_Memory, void* block)
{
    std::free(block);
}

void* FtRealloc(FT_Memory, long, long newSize, void* block)
{
    return std::realloc(block, std::size_t(newSize));
}

// The most glyphs of a range, in per cent, that may fail to load before the
// font counts as damaged.
constexpr int kMostUnreadable = 50;

// The rows to share above and below a band of height rows in the cell.
int RowsAbove(double ascender, double descender)
{
    int above = int(std::ceil(ascender));
    const int below = int(std::lround(descender));
    if (above + below <= GlyphPlacement::kHeight)
        return above + (GlyphPlacement::kHeight - above - below) / 2;
    return int(std::lround((GlyphPlacement::kHeight - (ascender + descender)) / 2 + ascender));
}

}  // namespace

struct FontImport::FreeType {
    // FreeType's library made without FT_Init_FreeType, which would take
    // module properties from the FREETYPE_PROPERTIES variable.
    FT_MemoryRec_ memory{nullptr, FtAlloc, FtFree, FtRealloc};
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
            FT_Done_Library(library);
    }
};

// A glyph loaded and rendered: its bitmap, where its top left sits against
// the pen and the baseline (bitmap_left, bitmap_top), and its advance.
struct FontImport::Loaded {
    GlyphPlacement::MonoBitmap bitmap;
    QRect ink;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<unsigned char> own;  // the bits, where they were converted
};

// A character of a range as it would be placed: its ink in the cell's
// coordinates with the pen (or the centred advance) at column 0 and the
// baseline under row -1.
struct FontImport::Measured {
    int slot = 0;
    Outcome outcome = Outcome::Missing;
    QRect ink;
    int advance = 0;
};

FontImport::FontImport() = default;
FontImport::~FontImport() = default;

void FontImport::Close()
{
    m_freeType.reset();
    m_psf.reset();
    m_kind = Kind::None;
    m_unicode = true;
    m_charset.clear();
    m_codeOf.clear();
    m_bytes.clear();
}

bool FontImport::Open(const QString& path, int faceIndex, QString& reason)
{
    Close();

    QByteArray bytes;
    BoundedFileReader reader(kMaxFontBytes, {QStringLiteral(", not a font"), QString(), false});
    if (!reader.Read(path, bytes)) {
        reason = reader.Reason();
        return false;
    }
    if (bytes.isEmpty()) {
        reason = QCoreApplication::translate("FontImport", "empty, not a font");
        return false;
    }
    return OpenData(std::move(bytes), faceIndex, reason);
}

bool FontImport::OpenData(QByteArray bytes, int faceIndex, QString& reason)
{
    Close();
    if (bytes.isEmpty()) {
        reason = QCoreApplication::translate("FontImport", "empty, not a font");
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
        reason = QCoreApplication::translate("FontImport", "damaged font: its bitmaps cannot be selected");
        return false;
    }
    int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-face->size->metrics.descender >> 6);
    int height = ascent + descent;
    if (height <= 0) {
        height = face->available_sizes[best].height;
        ascent = height;
    }
    // The widest advance; but in an SFNT bitmap font (OTB) that is the
    // font-unit maximum scaled and rounded up, a pixel too wide, and the
    // strike's own width is exact. (BDF and PCF give their average width
    // there, which is no cell.)
    int width = int(face->size->metrics.max_advance >> 6);
    if (FT_IS_SFNT(face) && face->available_sizes[best].width > 0)
        width = face->available_sizes[best].width;
    if (width <= 0)
        width = face->available_sizes[best].width;
    freeType.bitmapCell = QSize(width, height);
    freeType.bitmapAscent = ascent;
    return true;
}

bool FontImport::OpenFreeType(int faceIndex, QString& reason)
{
    auto ft = std::make_unique<FreeType>();
    if (FT_New_Library(&ft->memory, &ft->library) != 0) {
        reason = QCoreApplication::translate("FontImport", "the font library cannot be set up");
        return false;
    }
    FT_Add_Default_Modules(ft->library);
    // The TrueType interpreter the glyphs are checked against, set even
    // where it is the library's default.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
    FT_Property_Set(ft->library, "truetype", "interpreter-version", &interpreter);

    const FT_Error error = FT_New_Memory_Face(ft->library, reinterpret_cast<const FT_Byte*>(m_bytes.constData()),
                                              FT_Long(m_bytes.size()), faceIndex, &ft->face);
    if (error != 0) {
        if (faceIndex > 0) {
            FT_Face first = nullptr;
            if (FT_New_Memory_Face(ft->library, reinterpret_cast<const FT_Byte*>(m_bytes.constData()),
                                   FT_Long(m_bytes.size()), 0, &first)
                == 0) {
                reason = QCoreApplication::translate("FontImport", "has no face %1; its faces are 0 to %2")
                             .arg(faceIndex)
                             .arg(first->num_faces - 1);
                FT_Done_Face(first);
                return false;
            }
        }
        // FreeType's drivers each try the file and the last one's error is
        // reported, so its code does not tell junk from a damaged font.
        reason = HasFontSignature(m_bytes)
                     ? QCoreApplication::translate("FontImport", "damaged font")
                     : QCoreApplication::translate("FontImport", "not a font of a supported type");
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
        reason = QCoreApplication::translate("FontImport", "damaged font: neither outlines nor bitmaps");
        return false;
    }
    m_freeType = std::move(ft);
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        m_unicode = false;
        if (face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
        ConvertCharset();
    }
    return true;
}

// A bitmap font of another character set (ISO 8859-x, KOI8, code pages)
// has its codes turned into Unicode through the character set it names,
// with the C library's converter. A set of more than one byte a code, or
// one the converter lacks, leaves the font read by its own codes.
void FontImport::ConvertCharset()
{
    const char* encoding = nullptr;
    const char* registry = nullptr;
    if (FT_Get_BDF_Charset_ID(m_freeType->face, &encoding, &registry) != 0 || !encoding || !registry)
        return;
    const QString name =
        QStringLiteral("%1-%2").arg(QString::fromLatin1(registry), QString::fromLatin1(encoding)).toUpper();
    // The converter's names: ISO8859-15 as ISO-8859-15, MICROSOFT-CP1251 as
    // CP1251, PARATYPE-PT154 as PT154.
    QStringList tries = {name};
    if (name.startsWith(QLatin1String("ISO8859-")))
        tries << QStringLiteral("ISO-8859-") + name.mid(8);
    if (name.startsWith(QLatin1String("MICROSOFT-")))
        tries << name.mid(10);
    if (name.startsWith(QLatin1String("PARATYPE-")))
        tries << name.mid(9);
#ifdef _WIN32
    // Windows converts through its code pages, found by the set's name.
    UINT codePage = 0;
    for (const QString& t : tries) {
        bool ok = false;
        if (t.startsWith(QLatin1String("ISO-8859-"))) {
            const int part = t.mid(9).toInt(&ok);
            if (ok && part >= 1 && part <= 15 && part != 12)
                codePage = 28590 + UINT(part);
        } else if (t == QLatin1String("KOI8-R")) {
            codePage = 20866;
        } else if (t == QLatin1String("KOI8-U")) {
            codePage = 21866;
        } else if (t.startsWith(QLatin1String("CP"))) {
            const int page = t.mid(2).toInt(&ok);
            if (ok && page > 0)
                codePage = UINT(page);
        }
        if (codePage != 0 && IsValidCodePage(codePage))
            break;
        codePage = 0;
    }
    if (codePage == 0)
        return;
    std::unordered_map<char32_t, unsigned> codeOf;
    for (unsigned code = 0; code < 256; ++code) {
        const char in = char(code);
        wchar_t out[2] = {};
        // One byte to one UTF-16 unit; a byte the page lacks is skipped.
        if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, out, 2) != 1)
            continue;
        codeOf.emplace(char32_t(out[0]), code);  // the lowest code of a character wins
    }
#else
    iconv_t converter = reinterpret_cast<iconv_t>(-1);
    for (const QString& t : tries) {
        converter = iconv_open("UTF-32LE", t.toLatin1().constData());
        if (converter != reinterpret_cast<iconv_t>(-1))
            break;
    }
    if (converter == reinterpret_cast<iconv_t>(-1))
        return;
    std::unordered_map<char32_t, unsigned> codeOf;
    for (unsigned code = 0; code < 256; ++code) {
        char in = char(code);
        unsigned char out[8] = {};
        char* inAt = &in;
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == std::size_t(-1) || sizeof out - outLeft != 4)
            continue;
        const char32_t unicode =
            char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
        codeOf.emplace(unicode, code);  // the lowest code of a character wins
    }
    iconv_close(converter);
#endif
    if (codeOf.empty())
        return;
    m_codeOf = std::move(codeOf);
    m_charset = name;
    m_unicode = true;
}

int FontImport::FaceCount() const
{
    return m_freeType ? int(m_freeType->face->num_faces) : (m_kind == Kind::None ? 0 : 1);
}

QString FontImport::Description() const
{
    switch (m_kind) {
    case Kind::None: break;
    case Kind::Console:
        return QCoreApplication::translate("FontImport", "console font (PSF %1) of %2x%3 cells%4")
            .arg(m_psf->Version())
            .arg(m_psf->CellSize().width())
            .arg(m_psf->CellSize().height())
            .arg(m_unicode ? QCoreApplication::translate("FontImport", " with a Unicode table") : QString());
    case Kind::Outline:
    case Kind::Bitmap: {
        const FT_Face face = m_freeType->face;
        // A font whose family name is missing or empty is "unnamed".
        QString name = QString::fromUtf8(face->family_name ? face->family_name : "").trimmed();
        if (name.isEmpty())
            name = QCoreApplication::translate("FontImport", "unnamed");
        if (face->style_name && *face->style_name)
            name += u' ' + QString::fromUtf8(face->style_name);
        if (face->num_faces > 1)
            name += QCoreApplication::translate("FontImport", " (face %1 of %2)")
                        .arg(face->face_index & 0xFFFF)
                        .arg(face->num_faces);
        if (m_kind == Kind::Outline)
            return name + QCoreApplication::translate("FontImport", ", outline font");
        const QSize cell = m_freeType->bitmapCell;
        if (cell.isValid())
            return name
                   + QCoreApplication::translate("FontImport", ", bitmap font of %1x%2 cells")
                         .arg(cell.width())
                         .arg(cell.height());
        return name + QCoreApplication::translate("FontImport", ", bitmap font");
    }
    }
    return QString();
}

template <typename PlaceOne> void FontImport::RenderAll(const Settings& settings, Result& result, PlaceOne placeOne)
{
    result.blocks = settings.chars.Blocks();
    result.glyphs.clear();
    result.glyphs.reserve(result.blocks.size() * 2);
    for (const int block : result.blocks) {
        for (const int c : {2 * block, 2 * block + 1}) {
            result.glyphs.push_back(GlyphRows{});
            if (!settings.chars.Contains(c)) {
                ++result.outside;
                continue;
            }
            GlyphPlacement::Placed placed;
            switch (placeOne(c, placed)) {
            case Outcome::Missing: ++result.missing; continue;
            case Outcome::Unreadable:
                ++result.unreadable;
                result.unreadableChars.push_back(c);
                continue;
            case Outcome::Ok: break;
            }
            ++result.fromFont;
            result.rendered.set(std::size_t(c));
            if (placed.clipped) {
                ++result.clipped;
                result.clippedChars.push_back(c);
            }
            result.glyphs.back() = placed.rows;
        }
    }
}

bool FontImport::Render(const Settings& settings, Result& result, QString& reason)
{
    result = Result();
    switch (m_kind) {
    case Kind::None: reason = QCoreApplication::translate("FontImport", "no font"); return false;
    case Kind::Console: RenderConsole(settings, result); break;
    case Kind::Bitmap: RenderFreeTypeBitmap(settings, result); break;
    case Kind::Outline:
        if (!RenderOutline(settings, result, reason))
            return false;
        break;
    }
    const int mapped = result.fromFont + result.unreadable;
    if (result.unreadable > 0 && result.unreadable * 100 > mapped * kMostUnreadable) {
        reason =
            QCoreApplication::translate("FontImport",
                                        "damaged font: %1 of the %2 glyphs it has for the characters cannot be read")
                .arg(result.unreadable)
                .arg(mapped);
        result = Result();
        return false;
    }
    return true;
}

void FontImport::RenderConsole(const Settings& settings, Result& result)
{
    const PsfFont& psf = *m_psf;
    const QSize cell = psf.CellSize();
    QPoint origin = GlyphPlacement::CellOrigin(cell, settings.align);
    // The ink of the characters, all glyphs at one origin: where it reaches
    // past the 16 x 32 cell (a larger cell) but fits there, the font moves.
    QRect ink;
    for (int c = 0; c < CharRange::kCharacters; ++c) {
        if (settings.chars.Contains(c)) {
            const int glyph = psf.GlyphOf(settings.chars.SourceOf(c));
            if (glyph >= 0)
                ink |= psf.InkBox(glyph);
        }
    }
    if (!ink.isEmpty()) {
        origin.setX(GlyphPlacement::FitSpan(origin.x(), ink.left(), ink.right() + 1, GlyphPlacement::kWidth));
        origin.setY(GlyphPlacement::FitSpan(origin.y(), ink.top(), ink.bottom() + 1, GlyphPlacement::kHeight));
    }
    RenderAll(settings, result, [&](int c, GlyphPlacement::Placed& placed) {
        const int glyph = psf.GlyphOf(settings.chars.SourceOf(c));
        if (glyph < 0)
            return Outcome::Missing;
        // A glyph the font's common origin would cut, but which fits alone,
        // moves on its own.
        const QRect box = psf.InkBox(glyph);
        QPoint at = origin;
        if (!box.isEmpty()) {
            at.setX(GlyphPlacement::FitSpan(origin.x(), box.left(), box.right() + 1, GlyphPlacement::kWidth));
            at.setY(GlyphPlacement::FitSpan(origin.y(), box.top(), box.bottom() + 1, GlyphPlacement::kHeight));
        }
        placed = GlyphPlacement::Place(psf.Bitmap(glyph), at + settings.offset, box);
        return Outcome::Ok;
    });
}

unsigned FontImport::GlyphIndexOf(char32_t character) const
{
    const FT_Face face = m_freeType->face;
    if (!face->charmap)
        return 0;
    if (!m_charset.isEmpty()) {
        const auto it = m_codeOf.find(character);
        return it == m_codeOf.end() ? 0 : FT_Get_Char_Index(face, FT_ULong(it->second));
    }
    unsigned index = FT_Get_Char_Index(face, FT_ULong(character));
    // Symbol fonts keep their characters at 0xF000 and up.
    if (index == 0 && face->charmap->encoding == FT_ENCODING_MS_SYMBOL && character < 0x100)
        index = FT_Get_Char_Index(face, FT_ULong(0xF000 + character));
    return index;
}

FontImport::Outcome FontImport::LoadGlyph(char32_t character, const Style& style, Loaded& loaded) const
{
    const unsigned index = GlyphIndexOf(character);
    if (index == 0)
        return Outcome::Missing;
    const FT_Face face = m_freeType->face;
    if (FT_Load_Glyph(face, index, style.loadFlags) != 0)
        return Outcome::Unreadable;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && style.bold > 0
        && FT_Outline_Embolden(&slot->outline, FT_Pos(style.bold) * 64) != 0)
        return Outcome::Unreadable;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP
        && FT_Render_Glyph(slot, style.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return Outcome::Unreadable;
    const FT_Bitmap& bitmap = slot->bitmap;
    loaded.left = slot->bitmap_left;
    loaded.top = slot->bitmap_top;
    loaded.advance = int((slot->advance.x + 32) >> 6);
    loaded.bitmap = GlyphPlacement::MonoBitmap();
    loaded.bitmap.width = int(bitmap.width);
    loaded.bitmap.height = int(bitmap.rows);
    if (bitmap.width == 0 || bitmap.rows == 0) {
        loaded.ink = QRect();
        return Outcome::Ok;
    }
    // A damaged bitmap font can give a glyph its size but no bitmap (a BDF
    // glyph whose BITMAP lines are missing, say): it cannot be read.
    if (!bitmap.buffer || bitmap.pitch == 0)
        return Outcome::Unreadable;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        loaded.bitmap.pitch = bitmap.pitch;
        loaded.bitmap.row0 = BitmapRow(bitmap, 0);  // rows that run upwards keep the negative pitch
        loaded.ink = loaded.bitmap.InkBox();
        return Outcome::Ok;
    }
    // Several bits a pixel: antialiased outlines are thresholded; bitmap
    // fonts of grey levels follow the bit rule, any ink counts.
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    if (FT_Bitmap_Convert(m_freeType->library, &bitmap, &grey, 1) != 0) {
        FT_Bitmap_Done(m_freeType->library, &grey);
        return Outcome::Unreadable;
    }
    const int levels = std::max(2, int(grey.num_grays));
    const int rowBytes = (int(grey.width) + 7) / 8;
    loaded.own.assign(std::size_t(rowBytes) * grey.rows, 0);
    for (int y = 0; y < int(grey.rows); ++y) {
        const unsigned char* row = BitmapRow(grey, y);
        for (int x = 0; x < int(grey.width); ++x) {
            // Coverage scaled to 0..255 whatever the levels.
            const int coverage = row[x] * 255 / (levels - 1);
            const bool ink = style.antialiased ? coverage > style.threshold : row[x] != 0;
            if (ink)
                loaded.own[std::size_t(y) * rowBytes + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
    }
    FT_Bitmap_Done(m_freeType->library, &grey);
    loaded.bitmap.row0 = loaded.own.data();
    loaded.bitmap.pitch = rowBytes;
    loaded.ink = loaded.bitmap.InkBox();
    return Outcome::Ok;
}

std::vector<FontImport::Measured> FontImport::MeasureAll(const Settings& settings, const Style& style,
                                                         bool centreOnAdvance) const
{
    std::vector<Measured> measured;
    Loaded loaded;
    for (int c = 0; c < CharRange::kCharacters; ++c) {
        if (!settings.chars.Contains(c))
            continue;
        Measured m;
        m.slot = c;
        m.outcome = LoadGlyph(settings.chars.SourceOf(c), style, loaded);
        if (m.outcome == Outcome::Ok) {
            m.advance = loaded.advance;
            const int pen = centreOnAdvance ? GlyphPlacement::CentredPen(loaded.advance) : 0;
            if (!loaded.ink.isEmpty())
                m.ink = loaded.ink.translated(pen + loaded.left, -loaded.top);
        }
        measured.push_back(m);
    }
    return measured;
}

void FontImport::RenderFreeTypeBitmap(const Settings& settings, Result& result)
{
    const QSize cell = m_freeType->bitmapCell;
    const int ascent = m_freeType->bitmapAscent;
    const bool centre = settings.align == GlyphPlacement::Align::Centre;
    Style style;
    style.loadFlags = FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;

    // The font's cell sets the baseline; where the ink of the characters
    // reaches past the 16 x 32 cell but fits there, the font moves by the
    // least that brings it in: as a whole down or up, and across as a
    // whole (top-left) or glyph by glyph (each centred on its advance).
    const std::vector<Measured> measured = MeasureAll(settings, style, centre);
    QRect ink;
    for (const Measured& m : measured)
        ink |= m.ink;
    int baselineTop = GlyphPlacement::CellOrigin(cell, settings.align).y() + ascent;
    int penShift = 0;
    if (!ink.isEmpty()) {
        baselineTop = GlyphPlacement::FitSpan(baselineTop, ink.top(), ink.bottom() + 1, GlyphPlacement::kHeight);
        if (!centre)
            penShift = GlyphPlacement::FitSpan(0, ink.left(), ink.right() + 1, GlyphPlacement::kWidth);
    }
    std::size_t next = 0;
    Loaded loaded;
    RenderAll(settings, result, [&](int c, GlyphPlacement::Placed& placed) {
        while (next < measured.size() && measured[next].slot < c)
            ++next;
        const Measured& m = measured[next];
        if (m.outcome != Outcome::Ok)
            return m.outcome;
        if (LoadGlyph(settings.chars.SourceOf(c), style, loaded) != Outcome::Ok)
            return Outcome::Unreadable;
        // Where the font as a whole cannot keep a glyph whole (the union of
        // the ink is wider or taller than the cell) but the glyph fits
        // alone, that glyph moves on its own.
        int pen = (centre ? GlyphPlacement::CentredPen(loaded.advance) : 0);
        int shift = penShift, top = baselineTop;
        if (!m.ink.isEmpty()) {
            shift = GlyphPlacement::FitSpan(penShift, m.ink.left(), m.ink.right() + 1, GlyphPlacement::kWidth);
            top = GlyphPlacement::FitSpan(baselineTop, m.ink.top(), m.ink.bottom() + 1, GlyphPlacement::kHeight);
        }
        pen += shift;
        const QPoint topLeft = QPoint(pen + loaded.left, top - loaded.top) + settings.offset;
        placed = GlyphPlacement::Place(loaded.bitmap, topLeft, loaded.ink);
        return Outcome::Ok;
    });
}

// An outline font's vertical metrics, in font units, and the size in pixels
// per em at which ascender plus descender fill the 32 rows, rounded down
// to whole pixels per em, as hinting works on those.
struct FontImport::OutlineMetrics {
    double unitsPerEm = 2048;
    double ascender = 0;
    double descender = 0;
    double heightRule = 0;

    explicit OutlineMetrics(FT_Face face)
    {
        unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        ascender = face->ascender;
        descender = -double(face->descender);
        if (ascender + descender <= 0) {
            ascender = 0.8 * unitsPerEm;
            descender = 0.2 * unitsPerEm;
        }
        heightRule = std::floor(GlyphPlacement::kHeight * unitsPerEm / (ascender + descender));
    }

    // The baseline for a size: rows above it the ascender rounded up, since
    // accents on capitals reach it; below it the descender rounded, as
    // hinting rounds descenders. Rows to spare are shared above and below;
    // when the two do not fit (a large size), the band from ascender to
    // descender is centred on the 32 rows.
    int BaselineTop(int size) const { return RowsAbove(ascender * size / unitsPerEm, descender * size / unitsPerEm); }
};

// The characters measured at one size against the cell.
struct FontImport::SizeTrial {
    bool fits = false;
    QRect ink;
    int tooWide = -1;  // a character too wide, or -1
    int widest = 0;  // the widest ink, or a monospaced font's advance
    int advance = 0;  // a monospaced font's advance past 16 columns, or 0
};

// The size the search for the cell found (-1: none), the characters' ink
// at that size, and why that size, for the summary.
struct FontImport::CellFit {
    int size = -1;
    QRect ink;
    QString reason;
};

FontImport::Style FontImport::OutlineStyle(const Settings& settings)
{
    Style style;
    style.bold = settings.bold;
    style.antialiased = settings.threshold.has_value();
    style.threshold = settings.threshold.value_or(0);
    style.loadFlags = FT_LOAD_NO_BITMAP;
    switch (settings.hinting) {
    case Hinting::Full: style.loadFlags |= style.antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO; break;
    case Hinting::Light: style.loadFlags |= FT_LOAD_TARGET_LIGHT; break;
    case Hinting::None: style.loadFlags |= FT_LOAD_NO_HINTING; break;
    }
    return style;
}

bool FontImport::SetOutlineSize(const Settings& settings, int size)
{
    return FT_Set_Pixel_Sizes(m_freeType->face, FT_UInt(settings.width.value_or(size)), FT_UInt(size)) == 0;
}

// At a size, the characters fit when their ink is at most 32 rows from the
// highest to the lowest, each glyph's ink, centred on its advance, lies
// within the 16 columns, and a monospaced font's advance is at most 16
// (with --width the columns are the user's).
FontImport::SizeTrial FontImport::TrySize(const Settings& settings, const Style& style, int size)
{
    const bool monospaced = FT_IS_FIXED_WIDTH(m_freeType->face);
    const bool checkWidth = !settings.width.has_value();
    SizeTrial t;
    if (!SetOutlineSize(settings, size))
        return t;
    t.fits = true;
    for (const Measured& m : MeasureAll(settings, style, true)) {
        t.ink |= m.ink;
        t.widest = std::max(t.widest, m.ink.width());
        if (monospaced)
            t.widest = std::max(t.widest, m.advance);
        if (!checkWidth || m.outcome != Outcome::Ok)
            continue;
        if (monospaced && m.advance > GlyphPlacement::kWidth) {
            t.fits = false;
            t.advance = m.advance;
        } else if (!m.ink.isEmpty() && (m.ink.left() < 0 || m.ink.right() >= GlyphPlacement::kWidth)) {
            t.fits = false;
            if (t.tooWide < 0)
                t.tooWide = m.slot;
        }
    }
    if (t.ink.height() > GlyphPlacement::kHeight)
        t.fits = false;
    return t;
}

// The largest size up to high at which the characters fit the cell: a
// first guess scaled from start (the height rule's size), then steps of one
// pixel; at most kMaxSteps trials.
FontImport::CellFit FontImport::FitToCell(const Settings& settings, const Style& style, int start, int high)
{
    constexpr int kMaxSteps = 48;
    const SizeTrial first = TrySize(settings, style, start);
    // Nothing to fit (spaces only): the height rule's size.
    if (first.ink.isEmpty())
        return {-1, QRect(),
                QCoreApplication::translate("FontImport",
                                            "the characters have no ink; ascender and descender fill 32 rows")};
    double scale = double(GlyphPlacement::kHeight) / first.ink.height();
    if (!settings.width.has_value() && first.widest > 0)
        scale = std::min(scale, double(GlyphPlacement::kWidth) / first.widest);
    const int guess = std::clamp(int(start * scale), 1, high);

    int found = -1, steps = 0;
    SizeTrial at = guess == start ? first : TrySize(settings, style, guess);
    SizeTrial above;
    if (at.fits) {
        found = guess;
        while (found < high && steps++ < kMaxSteps) {
            above = TrySize(settings, style, found + 1);
            if (!above.fits)
                break;
            found += 1;
            at = above;
        }
    } else {
        for (int s = guess - 1; s >= 1 && steps++ < kMaxSteps; --s) {
            above = at;
            at = TrySize(settings, style, s);
            if (at.fits) {
                found = s;
                break;
            }
        }
    }
    if (found < 0)
        return {-1, QRect(),
                QCoreApplication::translate(
                    "FontImport", "no size fits the characters' ink in 16x32; ascender and descender fill 32 rows")};
    if (found == high)
        return {found, at.ink,
                QCoreApplication::translate("FontImport", "the largest tried at which the characters' ink fits 16x32")};
    // What stands in the way one pixel larger.
    const QString why =
        above.advance > 0 ? QCoreApplication::translate("FontImport", "at %1 px the advance is %2 columns")
                                .arg(found + 1)
                                .arg(above.advance)
        : above.tooWide >= 0
            ? QCoreApplication::translate("FontImport", "at %1 px character %2 is wider than 16 columns")
                  .arg(found + 1)
                  .arg(above.tooWide)
            : QCoreApplication::translate("FontImport", "at %1 px the characters' ink is taller than 32 rows")
                  .arg(found + 1);
    return {found, at.ink,
            QCoreApplication::translate("FontImport", "the largest at which the characters' ink fits 16x32; ") + why};
}

void FontImport::PlaceOutlines(const Settings& settings, const Style& style, int baselineTop, Result& result)
{
    Loaded loaded;
    RenderAll(settings, result, [&](int c, GlyphPlacement::Placed& placed) {
        const Outcome outcome = LoadGlyph(settings.chars.SourceOf(c), style, loaded);
        if (outcome != Outcome::Ok)
            return outcome;
        const int pen = GlyphPlacement::CentredPen(loaded.advance);
        const QPoint topLeft = QPoint(pen + loaded.left, baselineTop - loaded.top) + settings.offset;
        placed = GlyphPlacement::Place(loaded.bitmap, topLeft, loaded.ink);
        return Outcome::Ok;
    });
}

bool FontImport::RenderOutline(const Settings& settings, Result& result, QString& reason)
{
    const FT_Face face = m_freeType->face;
    const OutlineMetrics metrics(face);
    if (!settings.size && (metrics.heightRule > kMaxSize || metrics.heightRule < 1)) {
        reason = QCoreApplication::translate("FontImport",
                                             "damaged font: its ascender and descender (%1 and %2 units of %3 per em) "
                                             "would need %4 pixels per em to fill 32 rows")
                     .arg(face->ascender)
                     .arg(-face->descender)
                     .arg(metrics.unitsPerEm)
                     .arg(metrics.heightRule);
        return false;
    }
    const Style style = OutlineStyle(settings);

    int size = settings.size ? *settings.size : int(metrics.heightRule);
    int baselineTop = -1;
    if (settings.size) {
        result.sizeReason = QCoreApplication::translate("FontImport", "as given");
    } else if (settings.fit == Fit::Height) {
        result.sizeReason = QCoreApplication::translate("FontImport", "ascender and descender fill 32 rows");
    } else {
        const CellFit fit = FitToCell(settings, style, size, std::min(kMaxSize, 2 * int(metrics.heightRule)));
        result.sizeReason = fit.reason;
        if (fit.size > 0) {
            size = fit.size;
            baselineTop = metrics.BaselineTop(size);
            if (!fit.ink.isEmpty())
                baselineTop =
                    GlyphPlacement::FitSpan(baselineTop, fit.ink.top(), fit.ink.bottom() + 1, GlyphPlacement::kHeight);
        }
    }
    if (!SetOutlineSize(settings, size)) {
        reason = QCoreApplication::translate("FontImport", "cannot be rendered at %1 pixels").arg(size);
        return false;
    }
    if (baselineTop < 0)
        baselineTop = metrics.BaselineTop(size);
    if (settings.baseline)
        baselineTop = *settings.baseline + 1;
    result.size = size;
    result.width = settings.width.value_or(size);
    result.baseline = baselineTop - 1;
    PlaceOutlines(settings, style, baselineTop, result);
    return true;
}
