#include "glyph/CImage.h"

#include "glyph/CodecSession.h"
#include "glyph/PictureReader.h"
#include "glyph/PictureWriter.h"

#include <QPainter>

namespace {

COLORREF FromQRgb(QRgb p)
{
    return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)));
}

} // namespace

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
}

void CImage::Attach(QImage bitmap)
{
    m_bitmap = std::move(bitmap);
}

COLORREF CImage::GetPixel(int x, int y) const
{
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
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(x, y, m_bitmap);
    dc.setCompositionMode(mode);
}

HRESULT CImage::Load(const QString& path)
{
    Destroy();
    if (!CodecSession::Instance().EnsureStarted())
        return E_FAIL;
    QByteArray data;
    if (!PictureReader::ReadFile(path, data))
        return E_FAIL;
    return LoadFromData(data);
}

HRESULT CImage::LoadFromData(const QByteArray& data, QString* structureFault)
{
    Destroy();
    if (!CodecSession::Instance().EnsureStarted())
        return E_FAIL;
    std::optional<QString> fault;
    QImage picture = PictureReader::Decode(data, &fault);
    if (picture.isNull()) {
        if (structureFault && fault)
            *structureFault = *fault;
        return E_FAIL;
    }
    m_bitmap = std::move(picture);
    return S_OK;
}

HRESULT CImage::Save(const QString& path, QString* failure) const
{
    if (!CodecSession::Instance().EnsureStarted())
        return E_FAIL;
    if (m_bitmap.isNull() || path.isEmpty())
        return E_FAIL;
    QString reason;
    if (PictureWriter::Save(m_bitmap, path, reason))
        return S_OK;
    if (failure)
        *failure = reason;
    return E_FAIL;
}

void CImage::ReleaseGDIPlus()
{
    CodecSession::Instance().Shutdown();
}
