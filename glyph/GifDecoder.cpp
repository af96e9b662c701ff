#include "glyph/GifDecoder.h"

#include "glyph/DecodeFailure.h"
#include "glyph/GifLibrary.h"
#include "glyph/PictureSink.h"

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
    if (!first.found)
        return fail(DecodeFailure::Damaged());
    const GifImageDesc desc = gif->Image;
    const qint64 fw = desc.Width, fh = desc.Height, left = desc.Left, top = desc.Top;
    if (fw * fh > maxPixels)
        return fail(DecodeFailure::TooLarge(fw, fh, maxPixels));
    const qint64 sw = gif->SWidth > 0 ? gif->SWidth : left + fw;
    const qint64 sh = gif->SHeight > 0 ? gif->SHeight : top + fh;
    if (sw <= 0 || sh <= 0)
        return fail(DecodeFailure::Damaged());
    if (sw * sh > maxPixels)
        return fail(DecodeFailure::TooLarge(sw, sh, maxPixels));

    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    const int count = map ? std::clamp(map->ColorCount, 0, 256) : 0;
    const int transparent = first.transparent;
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    if (transparent >= 0) {
        while (colours.size() <= transparent)
            colours.append(qRgb(0, 0, 0));
        colours[transparent] = qRgba(0, 0, 0, 0);
    }
    // The screen outside the frame is transparent: the transparent index,
    // else one more entry, else (a full table) rows in RGB.
    const bool covers = left == 0 && top == 0 && fw >= sw && fh >= sh;
    int fill = transparent;
    if (!covers && fill < 0 && colours.size() < 256) {
        fill = int(colours.size());
        colours.append(qRgba(0, 0, 0, 0));
    }
    const bool rgb = !covers && fill < 0;

    // Frame rows as they come (or the whole frame, interlaced), and one
    // screen row of indices when rows go out in RGB.
    const bool interlaced = desc.Interlace && fw > 0 && fh > 0;
    std::vector<GifPixelType> frameRows;
    std::vector<uchar> indices;
    try {
        frameRows.resize(std::size_t(interlaced ? fw * fh : fw));
        if (rgb)
            indices.resize(std::size_t(sw));
    } catch (const std::bad_alloc&) {
        return fail(DecodeFailure::OutOfMemory());
    }
    // Every pixel of the frame, also those clipped off the screen, must
    // index into the table.
    auto checked = [&](const GifPixelType* row, qint64 n) {
        for (qint64 i = 0; i < n; ++i) {
            const int v = row[i];
            if (v >= count && v != transparent)
                return false;
        }
        return true;
    };
    auto readRow = [&](GifPixelType* row) {
        return Gif().DGifGetLine(gif.get(), row, int(fw)) == GIF_OK && checked(row, fw);
    };
    if (interlaced) {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (qint64 y = kStart[pass]; y < fh; y += kStep[pass]) {
                if (!readRow(frameRows.data() + y * fw))
                    return fail(DecodeFailure::Damaged());
            }
        }
    }
    if (!sink.Start(int(sw), int(sh), rgb ? QImage::Format_RGB888 : QImage::Format_Indexed8,
                    rgb ? QList<QRgb>() : colours))
        return fail(DecodeFailure::OutOfMemory());
    const qint64 visible = std::max<qint64>(0, std::min(fw, sw - left));
    qint64 frameRow = 0;  // the next frame row to read, when not interlaced
    for (qint64 y = 0; y < sh; ++y) {
        uchar* out = sink.Row(int(y));
        uchar* line = rgb ? indices.data() : out;
        const bool inFrame = fw > 0 && fh > 0 && y >= top && y < top + fh;
        if (!inFrame || visible < sw)
            std::memset(line, rgb ? 0 : fill, std::size_t(sw));
        if (inFrame) {
            const GifPixelType* row = nullptr;
            if (interlaced) {
                row = frameRows.data() + (y - top) * fw;
            } else {
                if (!readRow(frameRows.data()))
                    return fail(DecodeFailure::Damaged());
                ++frameRow;
                row = frameRows.data();
            }
            if (visible > 0)
                std::memcpy(line + left, row, std::size_t(visible));
        }
        if (rgb) {
            // Only pixels of the frame are indices; the rest is white.
            for (qint64 x = 0; x < sw; ++x) {
                const bool frame = inFrame && x >= left && x < left + visible;
                const QRgb c = frame ? colours[line[x]] : qRgb(255, 255, 255);
                const bool clear = frame && qAlpha(c) == 0;
                out[3 * x] = clear ? 255 : uchar(qRed(c));
                out[3 * x + 1] = clear ? 255 : uchar(qGreen(c));
                out[3 * x + 2] = clear ? 255 : uchar(qBlue(c));
            }
        }
        sink.RowDone(int(y));
    }
    // Frame rows below the screen are still decoded: a damaged or short
    // stream fails wherever it breaks.
    if (!interlaced && fw > 0) {
        for (; frameRow < fh; ++frameRow) {
            if (!readRow(frameRows.data()))
                return fail(DecodeFailure::Damaged());
        }
    }
    return true;
}
