#pragma once
// The glyph image: either empty or holding one owned bitmap. Between
// commands a held bitmap is an opaque 16 x 32 QImage::Format_RGB32. A load
// (Load, LoadFromData) resamples the picture to 16 x 32 as it is decoded
// and holds that copy, which is all the window's copy to 16 x 32 reads of
// it (the copy of a 16 x 32 bitmap is pixel for pixel), so that a picture
// of any size costs the window what it costs veltrin-data; until the next
// Attach or Destroy, GetWidth and GetHeight then give the picture's own
// size, which tells the window whether the picture was resized. LoadWhole
// holds the decoded picture itself, at its own size and in the reader's own
// format (a font sheet, whose cells are read from it). Pixels are read and
// written one at a time.

#include "glyph/ColorRef.h"
#include "glyph/GlyphLoad.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

class CImage {
public:
    CImage();
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // True exactly when the image holds no bitmap.
    bool IsNull() const { return m_bitmap.isNull(); }
    // Releases the held bitmap; does nothing on an empty image.
    void Destroy();
    // Takes ownership of the given bitmap (its width, height and format).
    // Only called on an empty image.
    void Attach(QImage bitmap);
    // The held bitmap, still owned by the image; a null image when empty.
    operator const QImage&() const { return m_bitmap; }

    // The bitmap's size; after a load, the loaded picture's own size.
    int GetWidth() const { return m_pictureSize.isEmpty() ? m_bitmap.width() : m_pictureSize.width(); }
    int GetHeight() const { return m_pictureSize.isEmpty() ? m_bitmap.height() : m_pictureSize.height(); }

    // The colour of pixel (x, y) as 0x00BBGGRR; CLR_INVALID on an empty
    // image or outside the bitmap.
    COLORREF GetPixel(int x, int y) const;
    // Stores the colour in pixel (x, y) at once; ignored on an empty image
    // or outside the bitmap.
    void SetPixel(int x, int y, COLORREF colour);
    void SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b) { SetPixel(x, y, RGB(r, g, b)); }

    // Copies the whole bitmap at its own size, opaque, with its top-left
    // corner at (x, y).
    void Draw(QPainter& dc, int x, int y) const;

    // Decodes a picture file into the image through the one load path
    // (LoadPicture; see PictureReader for the accepted types), resampled to
    // 16 x 32 as it is decoded as veltrin-data does it (DecodeGlyphFile):
    // the image holds the 16 x 32 copy, GetWidth and GetHeight give the
    // picture's size. S_OK on success, E_FAIL otherwise, leaving the image
    // empty. Starts the codec session first. On failure, reason (when
    // given) receives why in a few words ("no such file", "damaged or cut
    // off", "the picture codecs could not be started", "picture too large
    // to copy", ...); it is emptied on success.
    HRESULT Load(const QString& path, QString* reason = nullptr);
    // The same from the bytes of a picture file already read.
    HRESULT LoadFromData(const QByteArray& data, QString* reason = nullptr);
    // Takes a load made elsewhere (DecodeGlyphFile into an ImageLoadSink,
    // as BackgroundLoads makes it) as Load takes its own: S_OK with the
    // glyph and the picture's size, or E_FAIL with the load's reason and
    // the image left empty.
    HRESULT Adopt(GlyphLoad load, QString* reason = nullptr);
    // The same, but the image holds the decoded picture whole, at its own
    // size and in the reader's own format.
    HRESULT LoadWhole(const QString& path, QString* reason = nullptr);
    HRESULT LoadWholeFromData(const QByteArray& data, QString* reason = nullptr);
    // Writes the bitmap to path in the format of the first installed encoder
    // claiming the path's extension; nothing is written when none does. The
    // write is atomic: an existing file stays whole unless the new one was
    // written completely; a FIFO or a device is written directly (see
    // PictureSave, PictureWriter and AtomicFileWriter). Starts the codec
    // session first. On failure, reason (when given) receives why in a few
    // words, as PictureWriter::Save says it, or "the picture codecs could
    // not be started".
    HRESULT Save(const QString& path, QString* reason = nullptr) const;

    // Shuts the codec session down when it is running.
    static void ReleaseGDIPlus();

private:
    template <typename Source> HRESULT LoadFrom(const Source& source, QString* reason);
    template <typename Source> HRESULT LoadWholeFrom(const Source& source, QString* reason);

    QImage m_bitmap;
    // The loaded picture's size while the image holds its 16 x 32 copy;
    // empty otherwise.
    QSize m_pictureSize;
};
