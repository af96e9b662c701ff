/*
 * Opens bytes in memory as a libtiff file and turns the picture of its first directory into rows
 * of a sink. Decode reads the directory into a Layout, checks it and picks one of three ways:
 * SampleReader for grey, RGB and palette pictures, Group4Rows for very wide fax strips, and
 * libtiff's RGBA reader for the other colour kinds. Each way calls the sink's Start, then Row and
 * RowDone from the top row down, and returns an empty string or the reason it stopped. The libtiff
 * handlers report trouble through flags in the shared Source, which the readers check as they go.
 */
#include "picture/tiff/TiffDecoder.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureSink.h"
#include "picture/tiff/Group4Rows.h"
#include "picture/tiff/TiffLibrary.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

// Called only once TiffLibrary::Get() has been seen to give the functions.
const TiffLibrary& Tiff()
{
    return *TiffLibrary::Get();
}

// The file's bytes as libtiff's client file, and what its handlers saw.
struct Source {
    // Borrowed from the caller's QByteArray, which must stay alive and unchanged until the TIFF
    // handle is closed.
    const uchar* data;
    toff_t size;
    toff_t at = 0;
    bool damage = false;
    bool outOfMemory = false;  // an error was libtiff running out of room
};

// Gives what is left when fewer than n bytes remain, and 0 at or past the end, so a file cut short
// reaches libtiff as a short read.
tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n)
{
    auto* s = static_cast<Source*>(h);
    if (n <= 0 || s->at >= s->size)
        return 0;
    const toff_t take = std::min<toff_t>(toff_t(n), s->size - s->at);
    std::memcpy(buf, s->data + s->at, std::size_t(take));
    s->at += take;
    return tmsize_t(take);
}

// The file is opened for reading, so no bytes are accepted.
tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

// The new place may lie past the end, as in a file on disk; ReadProc then gives 0 bytes.
toff_t SeekProc(thandle_t h, toff_t off, int whence)
{
    auto* s = static_cast<Source*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = s->at;
    else if (whence == SEEK_END)
        base = s->size;
    // toff_t is unsigned, so base + off could wrap round to a small place. Such a seek fails and
    // leaves the position as it was.
    if (off > std::numeric_limits<toff_t>::max() - base)
        return toff_t(-1);
    s->at = base + off;
    return s->at;
}

// The bytes belong to the caller, so there is nothing to close here, nor to release in UnmapProc.
int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return static_cast<Source*>(h)->size;
}

// The bytes are mapped as they are: libtiff reads strips in place.
int MapProc(thandle_t h, void** base, toff_t* size)
{
    auto* s = static_cast<Source*>(h);
    *base = const_cast<uchar*>(s->data);
    *size = s->size;
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t)
{
}

// Sets damage for each error, and outOfMemory on top when the text speaks of room, so a reader
// must look at outOfMemory first to give the right reason. Returning 1 tells libtiff that the
// message is dealt with and keeps it from the global handler.
int OnError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* s = static_cast<Source*>(user);
    s->damage = true;
    // libtiff's refusals to allocate ("Out of memory", "No space for ...",
    // "... exceeds the limit ...") are the picture's size, not damage.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (std::strstr(text, "memory") || std::strstr(text, "No space") || std::strstr(text, "exceed")
        || std::strstr(text, "alloc"))
        s->outOfMemory = true;
    return 1;
}

// A fax row that libtiff patched up need not make the read call fail. That is why the readers test
// the damage flag even after a call that succeeded.
int OnWarning(TIFF*, void* user, const char* module, const char*, va_list)
{
    // The fax decoders (Fax3Decode1D, Fax3Decode2D, Fax3DecodeRLE,
    // Fax4Decode) warn about rows they had to cut short or pad; other
    // warnings (unknown tags and the like) are no damage.
    if (module && std::strncmp(module, "Fax", 3) == 0)
        static_cast<Source*>(user)->damage = true;
    return 1;
}

// unique_ptr doesn't call this for a null pointer, so a failed open needs no closing.
struct CloseTiff {
    void operator()(TIFF* tif) const { Tiff().TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, CloseTiff>;

// Gives an empty handle when the options can't be had or libtiff refuses the file; the flags in
// source then tell the caller why. maxMemoryBytes caps a single allocation by libtiff, not the sum
// of them.
TiffHandle Open(Source& source, qint64 maxMemoryBytes)
{
    TIFFOpenOptions* options = Tiff().TIFFOpenOptionsAlloc();
    if (!options)
        return TiffHandle();
    Tiff().TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &source);
    Tiff().TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &source);
    Tiff().TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxMemoryBytes));
    // "O": strip and tile offsets are read as they are needed, not all at
    // once (a picture of one-row strips has one per row).
    TIFF* tif = Tiff().TIFFClientOpenExt("picture", "rO", &source, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                         MapProc, UnmapProc, options);
    // libtiff copies the options when it opens, so they can go at once, whether or not the open
    // worked.
    Tiff().TIFFOpenOptionsFree(options);
    return TiffHandle(tif);
}

// A 16-bit floating-point sample.
float HalfToFloat(quint16 h)
{
    // The exponent's bias of 15 and the 10 fraction bits make up the 25 below: 0x3C00 has exponent
    // 15 and mantissa 0, so it is 1024 * 2^(15 - 25) = 1. Exponent 0 has no hidden leading bit and
    // counts in steps of 2^-24.
    const int sign = h >> 15, exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
    float v;
    if (exponent == 0)
        v = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
        v = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else
        v = std::ldexp(float(mantissa | 0x400), exponent - 25);
    return sign ? -v : v;
}

// Floating-point samples are taken to run from 0 to 1, and what lies outside is clamped: 0.5 gives
// lround(127.5) = 128, and infinity gives 255.
uchar FromUnit(double v)
{
    if (!(v > 0))  // also NaN
        return 0;
    if (v >= 1)
        return 255;
    return uchar(std::lround(v * 255));
}

// How samples are stored, and turned into 8 bits.
struct SampleKind {
    int bits = 8;
    int format = SAMPLEFORMAT_UINT;

    // Decides what Unpack may be given. Unpack's later branches assume a kind that passed here,
    // for example that a signed sample which isn't 8 or 16 bits wide has 32, so a new kind has to
    // be added in both.
    bool Readable() const
    {
        if (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID)
            return (bits >= 1 && bits <= 32) || bits == 64;
        if (format == SAMPLEFORMAT_INT)
            return bits == 8 || bits == 16 || bits == 32;
        if (format == SAMPLEFORMAT_IEEEFP)
            return bits == 16 || bits == 32 || bits == 64;
        return false;
    }

    // count samples from row (stored back to back from its first byte)
    // into out, every stride bytes, scaled to 0..255; raw keeps the values
    // as they are (palette indices, at most 16 bits).
    void Unpack(const uchar* row, qint64 count, uchar* out, int stride) const
    {
        // Untyped samples are read as unsigned. The integer branches that scale compute (v * 255 +
        // max / 2) / max, which rounds to the nearest value, in a type wide enough for the
        // product.
        const bool uint = format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID;
        if (uint && bits == 8) {
            for (qint64 i = 0; i < count; ++i)
                out[i * stride] = row[i];
        } else if (uint && bits == 16) {
            const auto* s = reinterpret_cast<const quint16*>(row);
            // 32768 gives (32768 * 255 + 32767) / 65535 = 128. The sum stays below 2^24, so 32
            // bits hold it.
            for (qint64 i = 0; i < count; ++i)
                out[i * stride] = uchar((quint32(s[i]) * 255 + 32767) / 65535);
        } else if (uint && bits == 24) {
            // Samples of three bytes come in the machine's byte order.
            for (qint64 i = 0; i < count; ++i) {
                const uchar* b = row + 3 * i;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
                const quint64 v = quint64(b[0]) | quint64(b[1]) << 8 | quint64(b[2]) << 16;
#else
                const quint64 v = quint64(b[2]) | quint64(b[1]) << 8 | quint64(b[0]) << 16;
#endif
                out[i * stride] = uchar((v * 255 + 0x7FFFFF) / 0xFFFFFF);
            }
        } else if (uint && bits == 32) {
            const auto* s = reinterpret_cast<const quint32*>(row);
            for (qint64 i = 0; i < count; ++i)
                out[i * stride] = uchar((quint64(s[i]) * 255 + 0x7FFFFFFFu) / 0xFFFFFFFFu);
        } else if (uint && bits == 64) {
            quint64 s;
            for (qint64 i = 0; i < count; ++i) {
                std::memcpy(&s, row + 8 * i, 8);
                // A 64-bit sample times 255 needs up to 72 bits, hence the 128-bit type.
                // ~quint64(0) is the largest sample, and half of it does the rounding.
                const unsigned __int128 v = (unsigned __int128)s * 255 + (~quint64(0) >> 1);
                out[i * stride] = uchar(v / ~quint64(0));
            }
        } else if (uint) {
            // Bit-packed samples, the first in the high bits of a byte.
            const quint64 max = (quint64(1) << bits) - 1;
            quint64 bitAt = 0;
            for (qint64 i = 0; i < count; ++i) {
                quint64 v = 0;
                // Goes bit by bit, so a sample may straddle bytes: the second 12-bit sample is
                // bits 12 to 23 of the row. For 2 bits max is 3, and a sample of 1 gives (255 + 1)
                // / 3 = 85.
                for (int k = 0; k < bits; ++k, ++bitAt)
                    v = v << 1 | ((row[bitAt >> 3] >> (7 - (bitAt & 7))) & 1);
                out[i * stride] = uchar((v * 255 + max / 2) / max);
            }
        } else if (format == SAMPLEFORMAT_INT) {
            // Signed samples: negative values are black, the largest
            // positive one white.
            const qint64 max = (qint64(1) << (bits - 1)) - 1;
            for (qint64 i = 0; i < count; ++i) {
                qint64 v;
                if (bits == 8) {
                    v = qint8(row[i]);
                } else if (bits == 16) {
                    qint16 s;
                    std::memcpy(&s, row + 2 * i, 2);
                    v = s;
                } else {
                    qint32 s;
                    std::memcpy(&s, row + 4 * i, 4);
                    v = s;
                }
                out[i * stride] = v <= 0 ? 0 : uchar((v * 255 + max / 2) / max);
            }
        } else {
            for (qint64 i = 0; i < count; ++i) {
                double v;
                if (bits == 16) {
                    quint16 s;
                    std::memcpy(&s, row + 2 * i, 2);
                    v = HalfToFloat(s);
                } else if (bits == 32) {
                    float s;
                    std::memcpy(&s, row + 4 * i, 4);
                    v = s;
                } else {
                    std::memcpy(&v, row + 8 * i, 8);
                }
                out[i * stride] = FromUnit(v);
            }
        }
    }

    // Palette indices of at most 16 bits, unscaled: count of them, one
    // every stride samples of row (a pixel's samples, the index first).
    void Indices(const uchar* row, qint64 count, quint16* out, int stride) const
    {
        // Here stride steps through the input, while in Unpack it steps through the output.
        if (bits == 8) {
            for (qint64 i = 0; i < count; ++i)
                out[i] = row[i * stride];
        } else if (bits == 16) {
            for (qint64 i = 0; i < count; ++i)
                std::memcpy(out + i, row + 2 * i * stride, 2);
        } else {
            for (qint64 i = 0; i < count; ++i) {
                // The place is worked out afresh for each pixel, to jump over its other samples.
                // For pixel 3 with two 4-bit samples the index starts at bit 3 * 2 * 4 = 24, the
                // high half of byte 3.
                quint64 bitAt = quint64(i) * quint64(stride) * quint64(bits);
                quint32 v = 0;
                for (int k = 0; k < bits; ++k, ++bitAt)
                    v = v << 1 | ((row[bitAt >> 3] >> (7 - (bitAt & 7))) & 1);
                out[i] = quint16(v);
            }
        }
    }
};

// The first directory's fields that decide how it is read.
struct Layout {
    quint32 width = 0, height = 0;
    quint16 bits = 1, samples = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    quint16 photometric = PHOTOMETRIC_MINISBLACK, compression = COMPRESSION_NONE;
    int colourSamples = 1;
    int alphaAt = -1;  // the sample that is alpha, or -1
    bool associated = false;  // alpha premultiplied
    bool tiled = false;
    quint32 tileWidth = 0, tileLength = 0, rowsPerStrip = 0;
};

// Tags with a default in the format are read with TIFFGetFieldDefaulted. A width or height that is
// missing stays 0, which Decode refuses, and a missing tile size stays 0 for the readers to deal
// with.
Layout ReadLayout(TIFF* tif)
{
    Layout l;
    Tiff().TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    Tiff().TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.format);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
    // Without the tag the kind is guessed from the number of samples: three or more are taken as
    // RGB, fewer as grey.
    if (!Tiff().TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    l.tiled = Tiff().TIFFIsTiled(tif) != 0;
    if (l.tiled) {
        Tiff().TIFFGetField(tif, TIFFTAG_TILEWIDTH, &l.tileWidth);
        Tiff().TIFFGetField(tif, TIFFTAG_TILELENGTH, &l.tileLength);
    } else {
        Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &l.rowsPerStrip);
        // A file without the tag gets the default of 2^32 - 1 rows, one strip for the whole
        // picture; with a height of 100 that becomes 100. The lower bound of 1 keeps later code
        // from dividing by 0 or stepping by 0 rows.
        l.rowsPerStrip = std::clamp<quint32>(l.rowsPerStrip, 1, std::max<quint32>(l.height, 1));
    }
    l.colourSamples = l.photometric == PHOTOMETRIC_RGB ? 3 : 1;
    quint16 extras = 0;
    quint16* types = nullptr;
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extras, &types);
    // Just the first extra sample is considered, the one right after the colours: index 3 for RGB,
    // 1 for grey or palette. When it is of another type the picture is treated as opaque.
    if (l.samples > l.colourSamples && extras > 0 && types
        && (types[0] == EXTRASAMPLE_ASSOCALPHA || types[0] == EXTRASAMPLE_UNASSALPHA)) {
        l.alphaAt = l.colourSamples;
        l.associated = types[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    return l;
}

// Reads a picture whose rows are made here from its samples.
class SampleReader {
public:
    // Keeps references to the layout, source and sink, which must outlive the reader. A reader is
    // good for one Run, since Run appends to m_palette.
    SampleReader(TIFF* tif, const Layout& l, Source& source, PictureSink& sink, qint64 maxMemoryBytes)
        : m_tif(tif), m_l(l), m_source(source), m_sink(sink), m_budget(maxMemoryBytes)
    {
        m_kind.bits = l.bits;
        m_kind.format = l.format;
    }

    // Works in three stages: choose the sink's pixel format, choose how many rows to hold at once,
    // then read and emit band by band. The buffers are allocated before Start, so a failure there
    // leaves the sink untouched.
    QString Run()
    {
        const Layout& l = m_l;
        const bool separate = l.planar == PLANARCONFIG_SEPARATE && l.samples > 1;
        // Separate planes hold one sample of each pixel, so perPlane is 1. Otherwise a single
        // plane holds a pixel's samples side by side.
        m_planes = separate ? l.samples : 1;
        const int perPlane = separate ? 1 : l.samples;
        // Rows end on a whole byte: 5 pixels of one 4-bit sample take (20 + 7) / 8 = 3 bytes.
        m_planeRowBytes = (qint64(l.width) * perPlane * l.bits + 7) / 8;
        m_w = l.width;
        const bool palette = l.photometric == PHOTOMETRIC_PALETTE;

        QImage::Format format;
        QList<QRgb> colours;
        if (palette) {
            quint16 *r = nullptr, *g = nullptr, *b = nullptr;
            if (!Tiff().TIFFGetField(m_tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b)
                return DecodeFailure::Damaged();
            // The map has an entry for each value an index can take: 256 for 8 bits, 65536 for 16.
            // EmitRow looks indices up without a check of its own and relies on this.
            const qint64 entries = qint64(1) << l.bits;
            // Old writers stored 8-bit entries: take a map with no value
            // past 255 as such.
            bool eightBit = true;
            for (qint64 i = 0; i < entries && eightBit; ++i)
                eightBit = r[i] < 256 && g[i] < 256 && b[i] < 256;
            // 16-bit entries are scaled by truncation: 65535 gives 255 and 32768 gives 127.
            auto cvt = [&](quint16 v) { return eightBit ? int(v) : int(quint32(v) * 255 / 65535); };
            for (qint64 i = 0; i < entries; ++i)
                m_palette.push_back(qRgb(cvt(r[i]), cvt(g[i]), cvt(b[i])));
            // An alpha sample beside the index applies to the map's colour
            // as it is (a map's entries cannot be premultiplied by the
            // alpha of each pixel, so associated alpha is read the same).
            if (l.alphaAt >= 0)
                format = QImage::Format_ARGB32;
            else
                format = l.bits <= 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888;
            // Indexed8 holds at most 256 colours, so just this format passes the map on to the
            // sink. For the others EmitRow looks the colours up itself.
            if (format == QImage::Format_Indexed8)
                colours = QList<QRgb>(m_palette.begin(), m_palette.end());
        } else if (l.alphaAt >= 0) {
            format = l.associated ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
        } else if (l.colourSamples == 3) {
            format = QImage::Format_RGB888;
        } else if (l.bits == 1 && !l.tiled && l.samples == 1 && l.format != SAMPLEFORMAT_IEEEFP) {
            // Bits as they are: 1 is white for min-is-black.
            format = QImage::Format_Mono;
            // The bits go to the sink unchanged, and the colour table below decides which of them
            // is white.
            m_mono = true;
            colours = l.photometric == PHOTOMETRIC_MINISWHITE ? QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}
                                                              : QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        } else {
            format = QImage::Format_Grayscale8;
        }
        m_format = format;

        // A band: a strip, or a row of tiles, of every plane.
        const qint64 bandRows = l.tiled ? l.tileLength : l.rowsPerStrip;
        if (bandRows <= 0 || (l.tiled && l.tileWidth == 0))
            return DecodeFailure::Damaged();
        // Strips of contiguous samples larger than kBandBytes are read
        // scanline by scanline (libtiff decodes them row by row).
        constexpr qint64 kBandBytes = 16 << 20;
        // With 8-bit RGB and a width of 10000 a row takes 30000 bytes. A strip of 559 rows
        // (16770000 bytes) is still read whole, while one of 560 (16800000) passes the 16777216
        // bytes of kBandBytes and is read by scanline.
        const bool byScanline = !l.tiled && !separate && bandRows * m_planeRowBytes > kBandBytes;
        const qint64 heldRows = byScanline ? 1 : bandRows;
        // Scanlines already in the sink's layout are read straight into
        // its rows: a row of hundreds of megabytes is then held once.
        const bool unsignedBytes = l.bits == 8 && l.format != SAMPLEFORMAT_INT && l.format != SAMPLEFORMAT_IEEEFP;
        // Needs stored bytes that equal the sink's: nothing to scale, invert or leave out.
        // Min-is-white bytes are missing from the list because EmitRow has to invert them.
        m_direct = byScanline
                   && (m_mono
                       || (unsignedBytes && l.samples == 1
                           && (l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_PALETTE))
                       || (unsignedBytes && l.samples == 3 && l.alphaAt < 0 && l.photometric == PHOTOMETRIC_RGB));
        // Computed in doubles, as rows, bytes and planes taken from a damaged directory could
        // multiply past a qint64. The band may take half the budget; direct reading holds no band
        // and skips the test.
        if (!m_direct && double(heldRows) * double(m_planeRowBytes) * m_planes > double(m_budget) / 2)
            return DecodeFailure::OutOfMemory();
        try {
            m_band.resize(std::size_t(m_planes));
            for (auto& plane : m_band)
                plane.resize(m_direct ? 0 : std::size_t(heldRows * m_planeRowBytes + 8));
            if (l.tiled)
                m_tile.resize(std::size_t(Tiff().TIFFTileSize64(m_tif)));
            if (!m_mono && !m_direct)
                m_scaled.resize(std::size_t(qint64(l.width) * l.samples));
            if (palette && !m_direct)
                m_indices.resize(std::size_t(l.width));
        } catch (const std::bad_alloc&) {
            return DecodeFailure::OutOfMemory();
        }
        if (!m_sink.Start(int(l.width), int(l.height), format, colours))
            return DecodeFailure::OutOfMemory();

        // Height 10 with strips of 4 gives y0 = 0, 4 and 8, the last with 2 rows. Scanlines must
        // be asked for in rising order, because libtiff decodes a compressed strip from its start.
        for (quint32 y0 = 0; y0 < l.height; y0 += quint32(heldRows)) {
            const quint32 rows = std::min<quint32>(quint32(heldRows), l.height - y0);
            bool read = true;
            if (m_direct) {
                // RowDone comes after this check, so a damaged row isn't announced to the sink,
                // though the rows above it have been.
                if (Tiff().TIFFReadScanline(m_tif, m_sink.Row(int(y0)), y0, 0) < 0 || m_source.damage)
                    return Failure();
                m_sink.RowDone(int(y0));
                continue;
            }
            if (byScanline)
                read = Tiff().TIFFReadScanline(m_tif, m_band[0].data(), y0, 0) >= 0;
            else if (l.tiled)
                read = ReadTileRow(y0, rows, perPlane);
            else
                read = ReadStrips(y0, rows);
            if (!read || m_source.damage)
                return Failure();
            // y0 + r is the row in the picture, r its place in the band.
            for (quint32 r = 0; r < rows; ++r)
                EmitRow(int(y0 + r), r);
        }
        return m_source.damage ? Failure() : QString();
    }

private:
    QString Failure() const { return m_source.outOfMemory ? DecodeFailure::OutOfMemory() : DecodeFailure::Damaged(); }

    // Reads the strip starting at y0 from each plane into that plane's buffer. The last strip may
    // be short, so want counts just the rows left in the picture; getting fewer bytes than that is
    // a failure.
    bool ReadStrips(quint32 y0, quint32 rows)
    {
        for (int p = 0; p < m_planes; ++p) {
            const uint32_t strip = Tiff().TIFFComputeStrip(m_tif, y0, uint16_t(p));
            const tmsize_t want = tmsize_t(qint64(rows) * m_planeRowBytes);
            if (Tiff().TIFFReadEncodedStrip(m_tif, strip, m_band[std::size_t(p)].data(), want) < want)
                return false;
        }
        return true;
    }

    // Lays a row of tiles side by side in the band, so that EmitRow finds whole rows there just as
    // it does after ReadStrips. Tile rows below the picture's last row are not copied.
    bool ReadTileRow(quint32 y0, quint32 rows, int perPlane)
    {
        const qint64 tileRowBytes = (qint64(m_l.tileWidth) * perPlane * m_l.bits + 7) / 8;
        for (int p = 0; p < m_planes; ++p) {
            for (quint32 x0 = 0; x0 < m_l.width; x0 += m_l.tileWidth) {
                if (Tiff().TIFFReadTile(m_tif, m_tile.data(), x0, y0, 0, uint16_t(p)) < 0)
                    return false;
                // Tile widths are multiples of 16, so every tile starts on
                // a whole byte of the row.
                const qint64 at = qint64(x0) * perPlane * m_l.bits / 8;
                // Cuts off the padding of the last tile: for 8-bit grey, a width of 100 and tiles
                // 64 wide, the second tile starts at byte 64 and gives min(64, 100 - 64) = 36
                // bytes.
                const qint64 bytes = std::min(tileRowBytes, m_planeRowBytes - at);
                for (quint32 r = 0; r < rows; ++r)
                    std::memcpy(m_band[std::size_t(p)].data() + r * m_planeRowBytes + at,
                                m_tile.data() + r * tileRowBytes, std::size_t(bytes));
            }
        }
        return true;
    }

    // Turns row r of the band into row y of the sink, in the format Run chose. Apart from bits
    // copied as they are, samples are first brought to 8 bits in m_scaled, or to indices in
    // m_indices, and pixels are then made from those.
    void EmitRow(int y, quint32 r)
    {
        const Layout& l = m_l;
        uchar* out = m_sink.Row(y);
        const qint64 w = m_w;
        auto row = [&](int plane) { return m_band[std::size_t(plane)].data() + qint64(r) * m_planeRowBytes; };
        if (m_mono) {
            std::memcpy(out, row(0), std::size_t((w + 7) / 8));
        } else if (l.photometric == PHOTOMETRIC_PALETTE) {
            // The index is a pixel's first sample; its other samples (an
            // alpha) follow it, or lie in planes of their own.
            const int spp = l.samples;
            // In a single plane the next index lies spp samples on. With separate planes, plane 0
            // holds nothing but indices.
            m_kind.Indices(row(0), w, m_indices.data(), m_planes == 1 ? spp : 1);
            if (m_format == QImage::Format_Indexed8) {
                for (qint64 x = 0; x < w; ++x)
                    out[x] = uchar(m_indices[std::size_t(x)]);
            } else if (m_format == QImage::Format_ARGB32) {
                uchar* s = m_scaled.data();
                // alpha and step hide the storage from the loop below: the alpha sits between the
                // other samples of each pixel, or it comes from its own plane and is unpacked to
                // the start of s with a step of 1.
                const uchar* alpha = s + l.alphaAt;
                int step = spp;
                if (m_planes == 1) {
                    m_kind.Unpack(row(0), w * spp, s, 1);
                } else {
                    m_kind.Unpack(row(l.alphaAt), w, s, 1);
                    alpha = s;
                    step = 1;
                }
                auto* line = reinterpret_cast<QRgb*>(out);
                for (qint64 x = 0; x < w; ++x) {
                    const QRgb c = m_palette[m_indices[std::size_t(x)]];
                    line[x] = qRgba(qRed(c), qGreen(c), qBlue(c), alpha[x * step]);
                }
            } else {
                for (qint64 x = 0; x < w; ++x) {
                    const QRgb c = m_palette[m_indices[std::size_t(x)]];
                    out[3 * x] = uchar(qRed(c));
                    out[3 * x + 1] = uchar(qGreen(c));
                    out[3 * x + 2] = uchar(qBlue(c));
                }
            }
        } else {
            uchar* s = m_scaled.data();
            const int spp = l.samples;
            if (m_planes == 1) {
                m_kind.Unpack(row(0), w * spp, s, 1);
            } else {
                // Interleaves the planes again: with three of them, plane 0 fills bytes 0, 3, 6
                // and plane 1 fills 1, 4, 7. The code below then needs one way of finding a
                // pixel's samples, s + x * spp.
                for (int p = 0; p < m_planes; ++p)
                    m_kind.Unpack(row(p), w, s + p, spp);
            }
            const bool invert = l.photometric == PHOTOMETRIC_MINISWHITE;
            if (m_format == QImage::Format_Grayscale8) {
                // Steps by spp, so extra samples after the grey one are passed over.
                for (qint64 x = 0; x < w; ++x)
                    out[x] = invert ? uchar(255 - s[x * spp]) : s[x * spp];
            } else if (m_format == QImage::Format_RGB888) {
                for (qint64 x = 0; x < w; ++x) {
                    out[3 * x] = s[x * spp];
                    out[3 * x + 1] = s[x * spp + 1];
                    out[3 * x + 2] = s[x * spp + 2];
                }
            } else {
                auto* line = reinterpret_cast<QRgb*>(out);
                const int a = l.alphaAt;
                for (qint64 x = 0; x < w; ++x) {
                    const uchar* px = s + x * spp;
                    if (l.colourSamples == 3) {
                        line[x] = qRgba(px[0], px[1], px[2], px[a]);
                    } else {
                        // Min-is-white premultiplied: the alpha less the
                        // stored value is the premultiplied grey.
                        const uchar top = l.associated ? px[a] : uchar(255);
                        // With associated alpha 200 and 50 stored, the grey is 150; with
                        // unassociated alpha, top is 255 and it is 205. A stored value above top
                        // gives 0 instead of wrapping round.
                        const uchar g = invert ? uchar(top > px[0] ? top - px[0] : 0) : px[0];
                        line[x] = qRgba(g, g, g, px[a]);
                    }
                    if (l.associated) {
                        // Keep premultiplied values valid: no channel above
                        // the alpha.
                        const int al = qAlpha(line[x]);
                        // A red of 210 with an alpha of 200 becomes 200.
                        line[x] = qRgba(std::min(qRed(line[x]), al), std::min(qGreen(line[x]), al),
                                        std::min(qBlue(line[x]), al), al);
                    }
                }
            }
        }
        m_sink.RowDone(y);
    }

    TIFF* m_tif;
    const Layout& m_l;
    Source& m_source;
    PictureSink& m_sink;
    qint64 m_budget;
    SampleKind m_kind;
    int m_planes = 1;
    // The bytes of one row in one plane, and so the step from row to row in m_band.
    qint64 m_planeRowBytes = 0;
    qint64 m_w = 0;
    bool m_mono = false;
    // libtiff writes rows straight into the sink; m_band's buffers, m_scaled and m_indices then
    // stay empty.
    bool m_direct = false;
    QImage::Format m_format = QImage::Format_Grayscale8;
    // One buffer for each plane, holding a strip, a row of tiles or a single scanline.
    std::vector<std::vector<uchar>> m_band;
    std::vector<uchar> m_tile;
    // One row of samples, a byte each, with those of a pixel together.
    std::vector<uchar> m_scaled;
    std::vector<quint16> m_indices;
    std::vector<QRgb> m_palette;
};

// Reads any picture libtiff's RGBA reader takes, a strip or a row of
// tiles at a time.
QString ReadThroughRgba(TIFF* tif, const Layout& l, Source& source, PictureSink& sink, qint64 maxMemoryBytes)
{
    char message[1024] = {};
    // A refusal without any reported error means a kind the RGBA reader doesn't take; with one,
    // the file itself is at fault.
    if (!Tiff().TIFFRGBAImageOK(tif, message))
        return source.damage ? DecodeFailure::Damaged() : DecodeFailure::Unsupported();
    TIFFRGBAImage image{};
    if (!Tiff().TIFFRGBAImageBegin(&image, tif, 1, message))
        return DecodeFailure::Damaged();
    // Ends the image on each return below. It is declared after Begin has succeeded, so an image
    // that was never begun isn't ended.
    struct End {
        TIFFRGBAImage* image;
        ~End() { Tiff().TIFFRGBAImageEnd(image); }
    } end{&image};
    // Rows as stored, top first: the orientation tag is not applied.
    image.req_orientation = ORIENTATION_TOPLEFT;
    // With the stored and the requested orientation equal, libtiff has nothing to flip, and raster
    // row 0 is the band's top row.
    image.orientation = ORIENTATION_TOPLEFT;
    const qint64 bandRows = l.tiled ? std::max<quint32>(l.tileLength, 1) : l.rowsPerStrip;
    // The raster holds a whole band at 4 bytes a pixel, whatever the samples in the file, and may
    // take half the budget.
    if (double(bandRows) * l.width * 4 > double(maxMemoryBytes) / 2)
        return DecodeFailure::OutOfMemory();
    std::vector<quint32> raster;
    try {
        raster.resize(std::size_t(bandRows * l.width));
    } catch (const std::bad_alloc&) {
        return DecodeFailure::OutOfMemory();
    }
    // The RGBA reader gives colours already multiplied by their alpha, hence the premultiplied
    // format.
    if (!sink.Start(int(l.width), int(l.height), QImage::Format_ARGB32_Premultiplied, {}))
        return DecodeFailure::OutOfMemory();
    for (quint32 y0 = 0; y0 < l.height; y0 += quint32(bandRows)) {
        const quint32 rows = std::min<quint32>(quint32(bandRows), l.height - y0);
        // Tells the next TIFFRGBAImageGet where in the picture to start; it fills the raster from
        // its beginning again for each band.
        image.row_offset = int(y0);
        image.col_offset = 0;
        if (!Tiff().TIFFRGBAImageGet(&image, raster.data(), l.width, rows) || source.damage)
            return source.outOfMemory ? DecodeFailure::OutOfMemory() : DecodeFailure::Damaged();
        for (quint32 r = 0; r < rows; ++r) {
            auto* line = reinterpret_cast<QRgb*>(sink.Row(int(y0 + r)));
            const quint32* in = raster.data() + qint64(r) * l.width;
            // libtiff packs red into the lowest byte, while QRgb has blue there, so the channels
            // are taken apart and put together anew.
            for (quint32 x = 0; x < l.width; ++x)
                line[x] = qRgba(int(TIFFGetR(in[x])), int(TIFFGetG(in[x])), int(TIFFGetB(in[x])), int(TIFFGetA(in[x])));
            sink.RowDone(int(y0 + r));
        }
    }
    return QString();
}

// Whether the picture is Group 4 fax-coded strips of rows too wide for
// libtiff's fax decoder within the memory a step may take: it keeps 16
// bytes a pixel of a row for its runs (1 GB for a row of 64 million).
bool WideGroup4(const Layout& l, qint64 maxMemoryBytes)
{
    // The other readers take over when a condition here fails. With a limit of 1 GiB, half is
    // 536870912 bytes, so widths above 33554400 are taken.
    return l.compression == COMPRESSION_CCITTFAX4 && !l.tiled && l.bits == 1 && l.samples == 1
           && (l.photometric == PHOTOMETRIC_MINISWHITE || l.photometric == PHOTOMETRIC_MINISBLACK)
           && (qint64(l.width) + 32) * 16 > maxMemoryBytes / 2;
}

// Reads such strips here, from the file's bytes, a row at a time into the
// sink, holding two rows of bits (Group4Rows).
QString ReadWideGroup4(TIFF* tif, const Layout& l, const Source& source, PictureSink& sink)
{
    // libtiff is asked just for tags, strip offsets and byte counts here, not for pixels. The
    // strip bytes therefore come in the file's own bit order, which has to be passed on to
    // Group4Rows.
    quint16 fillOrder = FILLORDER_MSB2LSB;
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    std::unique_ptr<Group4Rows> rows;
    try {
        rows = std::make_unique<Group4Rows>(qint64(l.width));
    } catch (const std::bad_alloc&) {
        return DecodeFailure::OutOfMemory();
    }
    // The coding's first colour is 0: white for min-is-white.
    const QList<QRgb> colours = l.photometric == PHOTOMETRIC_MINISWHITE
                                    ? QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}
                                    : QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (!sink.Start(int(l.width), int(l.height), QImage::Format_Mono, colours))
        return DecodeFailure::OutOfMemory();
    // Rounds up: 10 rows in strips of 4 make 13 / 4 = 3 strips, the last with rows 8 and 9.
    const quint32 strips = quint32((qint64(l.height) + l.rowsPerStrip - 1) / l.rowsPerStrip);
    for (quint32 strip = 0; strip < strips; ++strip) {
        const quint64 at = Tiff().TIFFGetStrileOffset(tif, strip);
        const quint64 bytes = Tiff().TIFFGetStrileByteCount(tif, strip);
        // The offset is compared with the size first, because size - at is unsigned and would wrap
        // round. In a file of 100 bytes, a strip of 20 at offset 90 is refused, as 20 > 10.
        if (source.damage || bytes == 0 || at > source.size || bytes > source.size - at)
            return DecodeFailure::Damaged();
        // Each strip is coded on its own, so the reference row must be white again before its
        // first row.
        rows->Start(source.data + at, qint64(bytes), fillOrder == FILLORDER_LSB2MSB);
        const quint32 y0 = strip * l.rowsPerStrip;
        const quint32 y1 = std::min<quint32>(l.height, y0 + l.rowsPerStrip);
        for (quint32 y = y0; y < y1; ++y) {
            if (!rows->NextRow(sink.Row(int(y))))
                return DecodeFailure::Damaged();
            sink.RowDone(int(y));
        }
    }
    return QString();
}

}  // namespace

// Reads the directory but decodes no pixels. A missing library, an unreadable file, a side of 0
// and a side too large for an int give the same empty size.
QSize TiffDecoder::HeaderSize(const QByteArray& data)
{
    if (!TiffLibrary::Get())
        return QSize();
    Source source{reinterpret_cast<const uchar*>(data.constData()), toff_t(data.size())};
    const TiffHandle tif = Open(source, 64 << 20);
    if (!tif)
        return QSize();
    quint32 w = 0, h = 0;
    if (!Tiff().TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w)
        || !Tiff().TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h) || w == 0 || h == 0 || w > 0x7fffffffu
        || h > 0x7fffffffu)
        return QSize();
    return QSize(int(w), int(h));
}

// Nothing reaches the sink before the checks here have passed. The chosen reader may still fail
// later, with some rows already handed over.
bool TiffDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, qint64 maxMemoryBytes,
                         QString* reason)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    if (!TiffLibrary::Get())
        return fail(DecodeFailure::LibraryMissing(TiffLibrary::Name()));
    // Declared before tif, so it is destroyed after it: the handle keeps a pointer to source for
    // its handlers until it is closed.
    Source source{reinterpret_cast<const uchar*>(data.constData()), toff_t(data.size())};
    const TiffHandle tif = Open(source, maxMemoryBytes);
    if (!tif)
        return fail(source.outOfMemory ? DecodeFailure::OutOfMemory() : DecodeFailure::Damaged());
    Layout l = ReadLayout(tif.get());
    if (l.width == 0 || l.height == 0)
        return fail(DecodeFailure::Damaged());
    if (qint64(l.width) * l.height > maxPixels)
        return fail(DecodeFailure::TooLarge(l.width, l.height, maxPixels));
    // The sink takes the sides and the row numbers as int.
    if (l.width > 0x7fffffffu || l.height > 0x7fffffffu)
        return fail(DecodeFailure::Damaged());

    // JPEG data in YCbCr: libtiff's JPEG codec gives RGB.
    if (l.photometric == PHOTOMETRIC_YCBCR && l.compression == COMPRESSION_JPEG && l.bits == 8) {
        // Must be set before any strip is read, because it changes what libtiff decodes into and
        // how long the decoded rows are. l is changed to match, so that the picture goes on as RGB
        // with three samples.
        Tiff().TIFFSetField(tif.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        l.photometric = PHOTOMETRIC_RGB;
        l.colourSamples = 3;
    }
    SampleKind kind;
    kind.bits = l.bits;
    kind.format = l.format;
    // The kinds SampleReader can unpack. Others, such as CMYK or YCbCr not turned into RGB above,
    // go to the RGBA reader.
    const bool own = l.photometric == PHOTOMETRIC_MINISWHITE || l.photometric == PHOTOMETRIC_MINISBLACK
                     || l.photometric == PHOTOMETRIC_RGB || l.photometric == PHOTOMETRIC_PALETTE;
    QString why;
    if (own) {
        // EmitRow reads three samples for each RGB pixel, so a picture that claims RGB with two
        // can't go on.
        if (l.samples < l.colourSamples)
            return fail(DecodeFailure::Damaged());
        const bool palette = l.photometric == PHOTOMETRIC_PALETTE;
        // Indices are held in 16 bits and the map has 1 << bits entries, so palettes stop at 16
        // bits. Signed or floating-point values can't number an entry.
        if (!kind.Readable()
            || (palette && (l.bits > 16 || l.format == SAMPLEFORMAT_IEEEFP || l.format == SAMPLEFORMAT_INT)))
            return fail(DecodeFailure::Unsupported());
        if (WideGroup4(l, maxMemoryBytes)) {
            why = ReadWideGroup4(tif.get(), l, source, sink);
        } else {
            SampleReader reader(tif.get(), l, source, sink, maxMemoryBytes);
            why = reader.Run();
        }
    } else {
        why = ReadThroughRgba(tif.get(), l, source, sink, maxMemoryBytes);
    }
    // The readers report success with an empty string, so a failure must come with a text that
    // isn't empty.
    if (!why.isEmpty())
        return fail(why);
    return true;
}
