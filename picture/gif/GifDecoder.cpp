#include "picture/gif/GifDecoder.h"

#include "picture/core/DecodeFailure.h"
#include "picture/gif/GifLibrary.h"
#include "picture/gif/GifLzwDecoder.h"
#include "picture/gif/GifStructure.h"
#include "picture/core/PictureSink.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Called only once GifLibrary::Get() has been seen to give the functions.
const GifLibrary& Gif()
{
    return *GifLibrary::Get();
}

// The file's bytes as giflib reads them. From jumpFrom on (when set), the
// bytes read are those from jumpTo on: a later image of the first frame is
// read as if it followed the screen's header directly. Once every pixel of
// the frame is known to be in the data (pad), a read past its end gets zero
// bytes, block terminators: giflib reads on to the end of an image's data
// after its last pixel, and a file whose data ends there (no terminator,
// no trailer) is read as browsers read it.
struct Source {
    const GifByteType* data;
    qint64 size;
    qint64 at;
    qint64 jumpFrom = -1;
    qint64 jumpTo = 0;
    bool pad = false;
};

int ReadData(GifFileType* gif, GifByteType* out, int n)
{
    auto* s = static_cast<Source*>(gif->UserData);
    int done = 0;
    while (done < n) {
        if (s->at == s->jumpFrom) {
            s->at = s->jumpTo;
            s->jumpFrom = -1;
        }
        const qint64 stop = s->jumpFrom > s->at ? s->jumpFrom : s->size;
        const int take = int(std::min<qint64>(n - done, stop - s->at));
        if (take <= 0)
            break;
        std::memcpy(out + done, s->data + s->at, std::size_t(take));
        s->at += take;
        done += take;
    }
    if (done < n && s->pad) {
        std::memset(out + done, 0, std::size_t(n - done));
        done = n;
    }
    return done;
}

struct CloseGif {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        Gif().DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, CloseGif>;

// What comes before the first frame's pixels: the frame's descriptor (in
// gif->Image) and the transparent index of the control block before it.
struct FirstFrame {
    bool found = false;
    int transparent = -1;
};

FirstFrame SeekFirstFrame(GifFileType* gif)
{
    FirstFrame frame;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (Gif().DGifGetRecordType(gif, &type) != GIF_OK)
            return frame;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            frame.found = Gif().DGifGetImageDesc(gif) == GIF_OK;
            return frame;
        }
        if (type != EXTENSION_RECORD_TYPE)
            return frame;  // the trailer before any frame
        int code = 0;
        GifByteType* block = nullptr;
        if (Gif().DGifGetExtension(gif, &code, &block) != GIF_OK)
            return frame;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            // Flags, delay (2 bytes), transparent index; bit 0 of the
            // flags says the index is used. A later block replaces it.
            frame.transparent = (block[1] & 1) ? block[4] : -1;
        }
        while (block) {
            if (Gif().DGifGetExtensionNext(gif, &block) != GIF_OK)
                return frame;
        }
    }
}

GifHandle Open(Source& source)
{
    int error = 0;
    return GifHandle(Gif().DGifOpen(&source, ReadData, &error));
}

// Where the first frame lies on the screen, from its descriptor.
struct Geometry {
    qint64 fw, fh, left, top;  // the frame
    qint64 sw, sh;  // the screen: the frame's extent where it claims no size
    bool interlaced;
};

// Why the first image rules the picture out (too large, the image or the
// screen as the image extends it; no screen at all); empty when it is
// decoded.
QString GeometryRefusal(const GifFileType& gif, const GifStructure::Image& image, qint64 maxPixels, Geometry& g)
{
    g.fw = image.width;
    g.fh = image.height;
    g.left = image.left;
    g.top = image.top;
    if (g.fw * g.fh > maxPixels)
        return DecodeFailure::TooLarge(g.fw, g.fh, maxPixels);
    g.sw = gif.SWidth > 0 ? gif.SWidth : g.left + g.fw;
    g.sh = gif.SHeight > 0 ? gif.SHeight : g.top + g.fh;
    if (g.sw <= 0 || g.sh <= 0)
        return DecodeFailure::Damaged();
    if (g.sw * g.sh > maxPixels)
        return DecodeFailure::TooLarge(g.sw, g.sh, maxPixels);
    g.interlaced = image.interlaced && g.fw > 0 && g.fh > 0;
    return QString();
}

// The frame's colours and how the screen around it is filled.
struct Palette {
    QList<QRgb> colours;  // the table, the transparent index (if any) cleared
    int count = 0;  // entries of the file's own table
    int transparent = -1;
    int fill = -1;  // the index of the screen outside the frame
    bool rgb = false;  // no index left for it: rows go out in RGB
};

// The colours of an image with no colour table of its own where the file
// has no global one either. The format leaves that table to the reader
// and recommends black and white as its first two entries, so that a
// two-colour picture shows right; past them each index is the grey level
// of its number, as readers that take such a frame as grey levels give it.
QList<QRgb> DefaultColours()
{
    QList<QRgb> colours;
    colours.reserve(256);
    colours << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    for (int i = 2; i < 256; ++i)
        colours << qRgb(i, i, i);
    return colours;
}

Palette PaletteOf(const GifFileType& gif, const Geometry& g, int transparent)
{
    Palette pal;
    const ColorMapObject* map = gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap;
    pal.count = map ? std::clamp(map->ColorCount, 0, 256) : 256;
    pal.transparent = transparent;
    if (map) {
        for (int i = 0; i < pal.count; ++i)
            pal.colours.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    } else {
        pal.colours = DefaultColours();
    }
    if (transparent >= 0) {
        while (pal.colours.size() <= transparent)
            pal.colours.append(qRgb(0, 0, 0));
        pal.colours[transparent] = qRgba(0, 0, 0, 0);
    }
    // The screen outside the frame is transparent: the transparent index,
    // else one more entry, else (a full table) rows in RGB.
    const bool covers = g.left == 0 && g.top == 0 && g.fw >= g.sw && g.fh >= g.sh;
    pal.fill = transparent;
    if (!covers && pal.fill < 0 && pal.colours.size() < 256) {
        pal.fill = int(pal.colours.size());
        pal.colours.append(qRgba(0, 0, 0, 0));
    }
    pal.rgb = !covers && pal.fill < 0;
    return pal;
}

// The rows of an interlaced image's four passes: from the first, every
// step-th row.
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

// Reads the frame's rows from giflib, each checked against the table:
// every pixel of the frame, also those clipped off the screen, must index
// into it.
class FrameRows {
public:
    // passes: an interlaced frame's rows go out pass by pass, as they come.
    FrameRows(GifFileType* gif, const Geometry& g, const Palette& pal, bool passes)
        : m_gif(gif), m_g(g), m_pal(pal), m_whole(g.interlaced && !passes)
    {
    }

    // Room for the rows as they come (or the whole frame, interlaced and
    // not sent out pass by pass), and one screen row of indices when rows
    // go out in RGB; false when the memory cannot be had.
    bool Allocate()
    {
        try {
            m_rows.resize(std::size_t(m_whole ? m_g.fw * m_g.fh : m_g.fw));
            if (m_pal.rgb)
                m_indices.resize(std::size_t(m_g.sw));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // An interlaced frame, read whole in its four passes.
    bool ReadInterlaced()
    {
        for (int pass = 0; pass < 4; ++pass) {
            for (qint64 y = kPassStart[pass]; y < m_g.fh; y += kPassStep[pass]) {
                if (!ReadRow(m_rows.data() + y * m_g.fw))
                    return false;
            }
        }
        return true;
    }

    // The next row the file holds, read now; null on damage.
    const GifPixelType* Next() { return ReadRow(m_rows.data()) ? m_rows.data() : nullptr; }

    // Frame row y (from the frame's top): read now, or from the whole
    // frame when interlaced; null on damage.
    const GifPixelType* Row(qint64 y)
    {
        if (m_whole)
            return m_rows.data() + y * m_g.fw;
        if (!ReadRow(m_rows.data()))
            return nullptr;
        ++m_read;
        return m_rows.data();
    }

    // Frame rows below the screen are still decoded: a damaged or short
    // stream fails wherever it breaks.
    bool ReadRest()
    {
        if (m_g.interlaced || m_g.fw <= 0)
            return true;
        for (; m_read < m_g.fh; ++m_read) {
            if (!ReadRow(m_rows.data()))
                return false;
        }
        return true;
    }

    uchar* Indices() { return m_indices.data(); }

private:
    bool ReadRow(GifPixelType* row)
    {
        if (Gif().DGifGetLine(m_gif, row, int(m_g.fw)) != GIF_OK)
            return false;
        for (qint64 i = 0; i < m_g.fw; ++i) {
            const int v = row[i];
            if (v >= m_pal.count && v != m_pal.transparent)
                return false;
        }
        return true;
    }

    GifFileType* m_gif;
    const Geometry& m_g;
    const Palette& m_pal;
    bool m_whole;  // the frame is read whole first
    std::vector<GifPixelType> m_rows;
    std::vector<uchar> m_indices;
    qint64 m_read = 0;  // frame rows read, when not interlaced
};

// A line of palette indices as RGB: only pixels of the frame are indices;
// the rest of the screen, and the frame's transparent pixels, are white.
void IndicesToRgb(const uchar* line, uchar* out, const Geometry& g, const Palette& pal, bool inFrame, qint64 visible)
{
    for (qint64 x = 0; x < g.sw; ++x) {
        const bool frame = inFrame && x >= g.left && x < g.left + visible;
        const QRgb c = frame ? pal.colours[line[x]] : qRgb(255, 255, 255);
        const bool clear = frame && qAlpha(c) == 0;
        out[3 * x] = clear ? 255 : uchar(qRed(c));
        out[3 * x + 1] = clear ? 255 : uchar(qGreen(c));
        out[3 * x + 2] = clear ? 255 : uchar(qBlue(c));
    }
}

// Screen row y into the sink: the fill, and the frame's visible part at
// its place when row (the frame's row there) is not null.
void WriteScreenRow(const GifPixelType* row, qint64 y, FrameRows& frame, const Geometry& g, const Palette& pal,
                    PictureSink& sink)
{
    const qint64 visible = std::max<qint64>(0, std::min(g.fw, g.sw - g.left));
    uchar* out = sink.Row(int(y));
    uchar* line = pal.rgb ? frame.Indices() : out;
    const bool inFrame = row != nullptr;
    if (!inFrame || visible < g.sw)
        std::memset(line, pal.rgb ? 0 : pal.fill, std::size_t(g.sw));
    if (inFrame && visible > 0)
        std::memcpy(line + g.left, row, std::size_t(visible));
    if (pal.rgb)
        IndicesToRgb(line, out, g, pal, inFrame, visible);
    sink.RowDone(int(y));
}

// Every screen row, top to bottom, into the sink; false on damage.
bool WriteScreenRows(FrameRows& frame, const Geometry& g, const Palette& pal, PictureSink& sink)
{
    for (qint64 y = 0; y < g.sh; ++y) {
        const bool inFrame = g.fw > 0 && g.fh > 0 && y >= g.top && y < g.top + g.fh;
        const GifPixelType* row = inFrame ? frame.Row(y - g.top) : nullptr;
        if (inFrame && !row)
            return false;
        WriteScreenRow(row, y, frame, g, pal, sink);
    }
    return true;
}

// The screen rows of an interlaced frame in the order its rows come, for a
// sink that takes them in any order: those above the frame, the frame's
// four passes (rows below the screen decoded, not sent), those below it.
// Only a row is held, never the frame.
bool WritePasses(FrameRows& frame, const Geometry& g, const Palette& pal, PictureSink& sink)
{
    for (qint64 y = 0; y < std::min(g.top, g.sh); ++y)
        WriteScreenRow(nullptr, y, frame, g, pal, sink);
    for (int pass = 0; pass < 4; ++pass) {
        for (qint64 y = kPassStart[pass]; y < g.fh; y += kPassStep[pass]) {
            const GifPixelType* row = frame.Next();
            if (!row)
                return false;
            if (g.top + y < g.sh)
                WriteScreenRow(row, g.top + y, frame, g, pal, sink);
        }
    }
    for (qint64 y = g.top + g.fh; y < g.sh; ++y)
        WriteScreenRow(nullptr, y, frame, g, pal, sink);
    return true;
}

// A first frame of several images, drawn in file order onto the screen
// and held whole (the images may lie anywhere on it): an image's pixels
// cover what is below them, its transparent pixels leave it as it is (and
// its disposal, before the next image, clears its area or puts the screen
// back as the format says), and
// what no image covers stays transparent, as browsers show the screen (its
// background colour is not painted). Where every image has the same colour
// table with an index left free for the uncovered screen, the frame is
// held as indices, a byte a pixel; else as RGB, three bytes a pixel, with
// transparency flattened to white, and refused above kMaxComposedRgbPixels.
constexpr qint64 kMaxComposedRgbPixels = 128'000'000;

class ComposedFrame {
public:
    ComposedFrame(const QByteArray& data, const GifStructure::FirstFrame& walk, qint64 sw, qint64 sh)
        : m_data(data), m_walk(walk), m_sw(sw), m_sh(sh)
    {
        const auto* p = reinterpret_cast<const uchar*>(data.constData());
        m_headerEnd = 13;
        if (p[10] & 0x80) {
            const int entries = 1 << ((p[10] & 7) + 1);
            m_global = TableAt(13, entries);
            m_headerEnd += 3 * entries;
        }
        for (const GifStructure::Image& image : walk.images)
            m_tables.append(TableOf(image));
        m_indexed = m_tables.first().size() < 256;
        for (const QList<QRgb>& t : std::as_const(m_tables))
            m_indexed = m_indexed && t == m_tables.first();
    }

    // Why the frame cannot be held; empty when it can.
    QString Refusal(qint64 maxPixels) const
    {
        if (!m_indexed && m_sw * m_sh > std::min(maxPixels, kMaxComposedRgbPixels))
            return DecodeFailure::TooLarge(m_sw, m_sh, std::min(maxPixels, kMaxComposedRgbPixels));
        return QString();
    }

    // Draws every image; false on damage (reason says which).
    bool Draw(QString& reason)
    {
        try {
            m_fill = m_indexed ? uchar(m_tables.first().size()) : uchar(255);
            m_canvas.assign(std::size_t(m_sw * m_sh * (m_indexed ? 1 : 3)), m_fill);
        } catch (const std::bad_alloc&) {
            reason = DecodeFailure::OutOfMemory();
            return false;
        }
        for (qsizetype i = 0; i < m_walk.images.size(); ++i) {
            // An image that is not the frame's last is disposed of before
            // the next one is drawn: one put back (3) leaves the screen
            // as it was, so it is decoded (it must be whole) but not drawn;
            // one whose area is cleared (2) leaves that area transparent.
            const GifStructure::Image& image = m_walk.images[i];
            const bool last = i == m_walk.images.size() - 1;
            if (!DrawImage(image, m_tables[i], last || image.disposal != 3)) {
                reason = DecodeFailure::Damaged();
                return false;
            }
            if (!last && image.disposal == 2)
                Clear(image);
        }
        return true;
    }

    // The frame into the sink, row by row.
    bool Write(PictureSink& sink) const
    {
        QList<QRgb> colours;
        if (m_indexed)
            colours = m_tables.first() + QList<QRgb>{qRgba(0, 0, 0, 0)};
        if (!sink.Start(int(m_sw), int(m_sh), m_indexed ? QImage::Format_Indexed8 : QImage::Format_RGB888, colours))
            return false;
        const std::size_t bytes = std::size_t(m_sw * (m_indexed ? 1 : 3));
        for (qint64 y = 0; y < m_sh; ++y) {
            std::memcpy(sink.Row(int(y)), m_canvas.data() + std::size_t(y) * bytes, bytes);
            sink.RowDone(int(y));
        }
        return true;
    }

private:
    QList<QRgb> TableAt(qsizetype at, int entries) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + at;
        QList<QRgb> colours;
        colours.reserve(entries);
        for (int i = 0; i < entries; ++i)
            colours.append(qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
        return colours;
    }

    QList<QRgb> TableOf(const GifStructure::Image& image) const
    {
        if (image.table >= 0)
            return TableAt(image.table, image.tableEntries);
        return m_global.isEmpty() ? DefaultColours() : m_global;
    }

    // The image's area on the screen, back to the uncovered screen.
    void Clear(const GifStructure::Image& image)
    {
        const qint64 x1 = std::min<qint64>(m_sw, image.left + image.width);
        const qint64 y1 = std::min<qint64>(m_sh, image.top + image.height);
        const int bytes = m_indexed ? 1 : 3;
        for (qint64 y = image.top; y < y1 && image.left < x1; ++y)
            std::memset(m_canvas.data() + (y * m_sw + image.left) * bytes, m_fill,
                        std::size_t((x1 - image.left) * bytes));
    }

    // Decodes one image with a giflib reader of its own, positioned at its
    // descriptor (or GifLzwDecoder, for a code size giflib does not take),
    // and draws it unless draw is false: every pixel must index into its
    // table.
    bool DrawImage(const GifStructure::Image& image, const QList<QRgb>& table, bool draw)
    {
        const qint64 w = image.width;
        if (w <= 0 || image.height <= 0)
            return true;
        Source source{
            reinterpret_cast<const GifByteType*>(m_data.constData()), m_data.size(), 0, m_headerEnd, image.at, true};
        GifHandle gif;
        std::unique_ptr<GifLzwDecoder> own;
        if (image.minCodeSize > 8) {
            own = std::make_unique<GifLzwDecoder>(m_data, image.data + 1, image.minCodeSize);
        } else {
            gif = Open(source);
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (!gif || Gif().DGifGetRecordType(gif.get(), &type) != GIF_OK || type != IMAGE_DESC_RECORD_TYPE
                || Gif().DGifGetImageDesc(gif.get()) != GIF_OK)
                return false;
        }
        std::vector<GifPixelType> row(static_cast<std::size_t>(w));
        auto drawRow = [&](qint64 y) {
            if (own ? !own->Read(row.data(), w) : Gif().DGifGetLine(gif.get(), row.data(), int(w)) != GIF_OK)
                return false;
            const qint64 sy = image.top + y;
            for (qint64 x = 0; x < w; ++x) {
                const int v = row[std::size_t(x)];
                if (v == image.transparent)
                    continue;
                if (v >= table.size())
                    return false;
                const qint64 sx = image.left + x;
                if (!draw || sx >= m_sw || sy >= m_sh)
                    continue;
                const qint64 at = sy * m_sw + sx;
                if (m_indexed) {
                    m_canvas[std::size_t(at)] = uchar(v);
                } else {
                    const QRgb c = table[v];
                    uchar* o = m_canvas.data() + 3 * at;
                    o[0] = uchar(qRed(c));
                    o[1] = uchar(qGreen(c));
                    o[2] = uchar(qBlue(c));
                }
            }
            return true;
        };
        if (!image.interlaced) {
            for (qint64 y = 0; y < image.height; ++y)
                if (!drawRow(y))
                    return false;
            return true;
        }
        for (int pass = 0; pass < 4; ++pass)
            for (qint64 y = kPassStart[pass]; y < image.height; y += kPassStep[pass])
                if (!drawRow(y))
                    return false;
        return true;
    }

    const QByteArray& m_data;
    const GifStructure::FirstFrame& m_walk;
    qint64 m_sw, m_sh;
    qsizetype m_headerEnd = 13;
    QList<QRgb> m_global;
    QList<QList<QRgb>> m_tables;
    bool m_indexed = false;
    uchar m_fill = 0;
    std::vector<uchar> m_canvas;
};

}  // namespace

QSize GifDecoder::HeaderSize(const QByteArray& data)
{
    if (!GifLibrary::Get())
        return QSize();
    Source source{reinterpret_cast<const GifByteType*>(data.constData()), data.size(), 0};
    const GifHandle gif = Open(source);
    if (!gif)
        return QSize();
    if (gif->SWidth > 0 && gif->SHeight > 0)
        return QSize(gif->SWidth, gif->SHeight);
    if (!SeekFirstFrame(gif.get()).found)
        return QSize();
    const GifImageDesc& d = gif->Image;
    const int w = gif->SWidth > 0 ? gif->SWidth : d.Left + d.Width;
    const int h = gif->SHeight > 0 ? gif->SHeight : d.Top + d.Height;
    return w > 0 && h > 0 ? QSize(w, h) : QSize();
}

bool GifDecoder::Decode(const QByteArray& data, PictureSink& sink, qint64 maxPixels, QString* reason)
{
    auto fail = [&](const QString& why) { return DecodeFailure::Refuse(reason, why); };
    if (!GifLibrary::Get())
        return fail(DecodeFailure::LibraryMissing(GifLibrary::Name()));
    Source source{reinterpret_cast<const GifByteType*>(data.constData()), data.size(), 0};
    const GifHandle gif = Open(source);
    if (!gif)
        return fail(DecodeFailure::Damaged());
    // The screen is what a reader allocates: it counts before any frame.
    if (qint64(gif->SWidth) * gif->SHeight > maxPixels)
        return fail(DecodeFailure::TooLarge(gif->SWidth, gif->SHeight, maxPixels));
    // Which images make the first frame, each known to be whole: only then
    // may reads past the data's end be padded.
    const GifStructure::FirstFrame walk = GifStructure::Read(data, maxPixels);
    if (walk.tooLarge)
        return fail(DecodeFailure::TooLarge(walk.width, walk.height, maxPixels));
    if (walk.images.isEmpty())
        return fail(walk.tooManyImages ? GifStructure::TooManyImages() : DecodeFailure::Damaged());
    source.pad = true;
    Geometry g{};
    const QString refusal = GeometryRefusal(*gif, walk.images.first(), maxPixels, g);
    if (!refusal.isEmpty())
        return fail(refusal);
    if (walk.images.size() > 1 || walk.images.first().minCodeSize > 8) {
        ComposedFrame composed(data, walk, g.sw, g.sh);
        QString why = composed.Refusal(maxPixels);
        if (!why.isEmpty())
            return fail(why);
        if (!composed.Draw(why))
            return fail(why);
        return composed.Write(sink) || fail(DecodeFailure::OutOfMemory());
    }
    const FirstFrame first = SeekFirstFrame(gif.get());
    if (!first.found)
        return fail(DecodeFailure::Damaged());
    const Palette pal = PaletteOf(*gif, g, first.transparent);
    const bool passes = g.interlaced && sink.TakesRowsInAnyOrder();
    FrameRows frame(gif.get(), g, pal, passes);
    if (!frame.Allocate())
        return fail(DecodeFailure::OutOfMemory());
    if (g.interlaced && !passes && !frame.ReadInterlaced())
        return fail(DecodeFailure::Damaged());
    if (!sink.Start(int(g.sw), int(g.sh), pal.rgb ? QImage::Format_RGB888 : QImage::Format_Indexed8,
                    pal.rgb ? QList<QRgb>() : pal.colours))
        return fail(DecodeFailure::OutOfMemory());
    if (passes)
        return WritePasses(frame, g, pal, sink) || fail(DecodeFailure::Damaged());
    if (!WriteScreenRows(frame, g, pal, sink) || !frame.ReadRest())
        return fail(DecodeFailure::Damaged());
    return true;
}
