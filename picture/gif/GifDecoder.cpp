#include "picture/gif/GifDecoder.h"

#include "picture/core/DecodeFailure.h"
#include "picture/gif/GifLibrary.h"
#include "picture/core/PictureSink.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Called only once GifLibrary::Get() has been seen to give the functions.
const GifLibrary& Gif()
{
    return *GifLibrary::Get();
}

struct Source {
    const GifByteType* data;
    qint64 size;
    qint64 at;
};

int ReadData(GifFileType* gif, GifByteType* out, int n)
{
    auto* s = static_cast<Source*>(gif->UserData);
    const int take = int(std::min<qint64>(n, s->size - s->at));
    if (take <= 0)
        return 0;
    std::memcpy(out, s->data + s->at, std::size_t(take));
    s->at += take;
    return take;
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

// Why the first frame rules the picture out (no frame; too large, the
// frame or the screen as the frame extends it; no screen at all); empty
// when it is decoded.
QString GeometryRefusal(const GifFileType& gif, const FirstFrame& first, qint64 maxPixels, Geometry& g)
{
    if (!first.found)
        return DecodeFailure::Damaged();
    const GifImageDesc& desc = gif.Image;
    g.fw = desc.Width;
    g.fh = desc.Height;
    g.left = desc.Left;
    g.top = desc.Top;
    if (g.fw * g.fh > maxPixels)
        return DecodeFailure::TooLarge(g.fw, g.fh, maxPixels);
    g.sw = gif.SWidth > 0 ? gif.SWidth : g.left + g.fw;
    g.sh = gif.SHeight > 0 ? gif.SHeight : g.top + g.fh;
    if (g.sw <= 0 || g.sh <= 0)
        return DecodeFailure::Damaged();
    if (g.sw * g.sh > maxPixels)
        return DecodeFailure::TooLarge(g.sw, g.sh, maxPixels);
    g.interlaced = desc.Interlace && g.fw > 0 && g.fh > 0;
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

Palette PaletteOf(const GifFileType& gif, const Geometry& g, int transparent)
{
    Palette pal;
    const ColorMapObject* map = gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap;
    pal.count = map ? std::clamp(map->ColorCount, 0, 256) : 0;
    pal.transparent = transparent;
    for (int i = 0; i < pal.count; ++i)
        pal.colours.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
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

// Reads the frame's rows from giflib, each checked against the table:
// every pixel of the frame, also those clipped off the screen, must index
// into it.
class FrameRows {
public:
    FrameRows(GifFileType* gif, const Geometry& g, const Palette& pal) : m_gif(gif), m_g(g), m_pal(pal) {}

    // Room for the rows as they come (or the whole frame, interlaced), and
    // one screen row of indices when rows go out in RGB; false when the
    // memory cannot be had.
    bool Allocate()
    {
        try {
            m_rows.resize(std::size_t(m_g.interlaced ? m_g.fw * m_g.fh : m_g.fw));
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
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (qint64 y = kStart[pass]; y < m_g.fh; y += kStep[pass]) {
                if (!ReadRow(m_rows.data() + y * m_g.fw))
                    return false;
            }
        }
        return true;
    }

    // Frame row y (from the frame's top): read now, or from the whole
    // frame when interlaced; null on damage.
    const GifPixelType* Row(qint64 y)
    {
        if (m_g.interlaced)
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

// Every screen row, top to bottom, into the sink: the fill, the frame's
// visible part at its place; false on damage.
bool WriteScreenRows(FrameRows& frame, const Geometry& g, const Palette& pal, PictureSink& sink)
{
    const qint64 visible = std::max<qint64>(0, std::min(g.fw, g.sw - g.left));
    for (qint64 y = 0; y < g.sh; ++y) {
        uchar* out = sink.Row(int(y));
        uchar* line = pal.rgb ? frame.Indices() : out;
        const bool inFrame = g.fw > 0 && g.fh > 0 && y >= g.top && y < g.top + g.fh;
        if (!inFrame || visible < g.sw)
            std::memset(line, pal.rgb ? 0 : pal.fill, std::size_t(g.sw));
        if (inFrame) {
            const GifPixelType* row = frame.Row(y - g.top);
            if (!row)
                return false;
            if (visible > 0)
                std::memcpy(line + g.left, row, std::size_t(visible));
        }
        if (pal.rgb)
            IndicesToRgb(line, out, g, pal, inFrame, visible);
        sink.RowDone(int(y));
    }
    return true;
}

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
    const FirstFrame first = SeekFirstFrame(gif.get());
    Geometry g{};
    const QString refusal = GeometryRefusal(*gif, first, maxPixels, g);
    if (!refusal.isEmpty())
        return fail(refusal);
    const Palette pal = PaletteOf(*gif, g, first.transparent);
    FrameRows frame(gif.get(), g, pal);
    if (!frame.Allocate())
        return fail(DecodeFailure::OutOfMemory());
    if (g.interlaced && !frame.ReadInterlaced())
        return fail(DecodeFailure::Damaged());
    if (!sink.Start(int(g.sw), int(g.sh), pal.rgb ? QImage::Format_RGB888 : QImage::Format_Indexed8,
                    pal.rgb ? QList<QRgb>() : pal.colours))
        return fail(DecodeFailure::OutOfMemory());
    if (!WriteScreenRows(frame, g, pal, sink) || !frame.ReadRest())
        return fail(DecodeFailure::Damaged());
    return true;
}
