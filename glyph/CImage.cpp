/*
 * Holds one bitmap and fills it from picture files or bytes. Load and LoadFromData decode through
 * LoadFrom into an ImageLoadSink, and Adopt keeps the glyph and the picture's size; the LoadWhole
 * pair keep the full decoded image through LoadWholeFrom. Loads and Save first have the shared
 * CodecSession started, and every object is counted there while it lives. A failed load leaves the
 * image empty.
 */
#include "glyph/CImage.h"

#include "glyph/CodecSession.h"
#include "glyph/ImageLoadSink.h"
#include "glyph/LoadGlyph.h"
#include "glyph/PictureSave.h"
#include "picture/core/ImageSink.h"
#include "picture/LoadPicture.h"

#include <QPainter>

namespace {

COLORREF FromQRgb(QRgb p)
{
    // The byte order turns round: QRgb 0xFF102030 becomes COLORREF 0x00302010.
    return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)));
}

}  // namespace

CImage::CImage()
{
    CodecSession::Instance().AddImageObject();
}

CImage::~CImage()
{
    Destroy();
    CodecSession::Instance().RemoveImageObject();
}

void CImage::Destroy()
{
    m_bitmap = QImage();
    // Cleared along with the bitmap, so that GetWidth and GetHeight fall back to m_bitmap and give
    // no stale picture size.
    m_pictureSize = QSize();
}

void CImage::Attach(QImage bitmap)
{
    m_bitmap = std::move(bitmap);
    m_pictureSize = QSize();
}

COLORREF CImage::GetPixel(int x, int y) const
{
    // The direct scan line access below checks no bounds of its own, so this test must come first.
    if (m_bitmap.isNull() || x < 0 || y < 0 || x >= m_bitmap.width() || y >= m_bitmap.height())
        return CLR_INVALID;
    if (m_bitmap.format() == QImage::Format_RGB32)
        return FromQRgb(reinterpret_cast<const QRgb*>(m_bitmap.constScanLine(y))[x]);
    return FromQRgb(m_bitmap.pixel(x, y));
}

void CImage::SetPixel(int x, int y, COLORREF colour)
{
    if (m_bitmap.isNull() || x < 0 || y < 0 || x >= m_bitmap.width() || y >= m_bitmap.height())
        return;
    const QRgb p = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    // The non-const scanLine detaches shared pixel data, so copies of the QImage held elsewhere
    // keep their old pixels.
    if (m_bitmap.format() == QImage::Format_RGB32)
        reinterpret_cast<QRgb*>(m_bitmap.scanLine(y))[x] = p;
    else
        m_bitmap.setPixel(x, y, p);
}

void CImage::Draw(QPainter& dc, int x, int y) const
{
    if (m_bitmap.isNull())
        return;
    const QPainter::CompositionMode mode = dc.compositionMode();
    // Source mode replaces what is under the bitmap instead of blending with it; the painter's own
    // mode is put back afterwards.
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(x, y, m_bitmap);
    dc.setCompositionMode(mode);
}

namespace {

QString CodecsDidNotStart()
{
    return QStringLiteral("the picture codecs could not be started");
}

GlyphLoad DecodeGlyph(const QString& path, GlyphSink& sink)
{
    return DecodeGlyphFile(path, sink);
}

GlyphLoad DecodeGlyph(const QByteArray& data, GlyphSink& sink)
{
    return DecodeGlyphData(data, sink);
}

}  // namespace

template <typename Source> HRESULT CImage::LoadFrom(const Source& source, QString* reason)
{
    if (!CodecSession::Instance().EnsureStarted()) {
        // Adopt, which empties the image on the other path, is not reached from here.
        Destroy();
        if (reason)
            *reason = CodecsDidNotStart();
        return E_FAIL;
    }
    ImageLoadSink sink;
    return Adopt(DecodeGlyph(source, sink), reason);
}

HRESULT CImage::Adopt(GlyphLoad load, QString* reason)
{
    Destroy();
    // An empty reason is the mark of success; with any other the glyph and size are dropped.
    const QString why = load.reason;
    if (why.isEmpty()) {
        m_bitmap = std::move(load.glyph);
        m_pictureSize = load.pictureSize;
    }
    if (reason)
        *reason = why;
    return why.isEmpty() ? S_OK : E_FAIL;
}

template <typename Source> HRESULT CImage::LoadWholeFrom(const Source& source, QString* reason)
{
    // This also empties m_pictureSize, which stays so: the size reported is then that of the whole
    // bitmap.
    Destroy();
    QString why;
    if (!CodecSession::Instance().EnsureStarted()) {
        why = CodecsDidNotStart();
    } else {
        ImageSink sink;
        why = LoadPicture(source, sink);
        if (why.isEmpty())
            m_bitmap = sink.TakeImage();
    }
    if (reason)
        *reason = why;
    return why.isEmpty() ? S_OK : E_FAIL;
}

HRESULT CImage::Load(const QString& path, QString* reason)
{
    return LoadFrom(path, reason);
}

HRESULT CImage::LoadFromData(const QByteArray& data, QString* reason)
{
    return LoadFrom(data, reason);
}

HRESULT CImage::LoadWhole(const QString& path, QString* reason)
{
    return LoadWholeFrom(path, reason);
}

HRESULT CImage::LoadWholeFromData(const QByteArray& data, QString* reason)
{
    return LoadWholeFrom(data, reason);
}

HRESULT CImage::Save(const QString& path, QString* reason) const
{
    QString why;
    if (!CodecSession::Instance().EnsureStarted())
        why = CodecsDidNotStart();
    else if (PictureSave::Save(m_bitmap, path, why))
        return S_OK;
    // Reached only on failure; a successful save leaves reason untouched, so callers must go by
    // the result.
    if (reason)
        *reason = why;
    return E_FAIL;
}

void CImage::ReleaseGDIPlus()
{
    CodecSession::Instance().Shutdown();
}
