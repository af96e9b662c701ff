#include "glyph/LoadGlyph.h"

#include "glyph/CImage.h"
#include "glyph/CodecSession.h"
#include "glyph/GlyphSink.h"
#include "glyph/CopyImage.h"
#include "glyph/PictureReader.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include "glyph/WindowsDevice.h"
#endif

namespace {

QString TooManyBytes()
{
    return QStringLiteral("more than %1 MB").arg(PictureReader::kMaxFileBytes / (1024 * 1024));
}

// Why picture bytes that failed to decode failed, for the message only;
// structureFault is the structure checks' answer when the decode ran them.
QString DiagnoseDataFailure(const QByteArray& data, const std::optional<QString>& structureFault = std::nullopt)
{
    if (data.size() > PictureReader::kMaxFileBytes)
        return TooManyBytes();
    if (data.isEmpty())
        return QStringLiteral("empty, not a picture");
    if (PictureReader::SniffFormat(data).isEmpty())
        return QStringLiteral("not a picture of a supported type");
    // The size first: a header claiming too much says more than the short
    // data that usually follows it.
    const QString tooLarge = PictureReader::SizeRefusal(data);
    if (!tooLarge.isEmpty())
        return tooLarge;
    const QString fault = structureFault ? *structureFault : PictureReader::StructureFault(data);
    if (!fault.isEmpty())
        return fault;
    if (PictureReader::ReaderReportsDamage(data))
        return QStringLiteral("damaged or cut off");
    return QStringLiteral("damaged picture, or too large to decode");
}

// Why a picture file that failed to load failed, for the message only.
QString DiagnoseLoadFailure(const QString& path)
{
#ifdef Q_OS_WIN
    // NUL, CON, COM1, ... name devices in every folder.
    if (windowsdevice::NamesDevice(path))
        return QStringLiteral("not a regular file");
#endif
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a directory, not a picture");
    if (info.isFile() && info.size() > PictureReader::kMaxFileBytes)
        return TooManyBytes();
    QByteArray data;
    if (!PictureReader::ReadFile(path, data))
        return info.isFile() ? QStringLiteral("cannot be read") : QStringLiteral("not a regular file");
    return DiagnoseDataFailure(data);
}

} // namespace

QString LoadPicture(const QString& path, CImage& image)
{
    // CImage::Load's steps, with the bytes kept: a file that is read but
    // fails to decode is not read again for the message.
    image.Destroy();
    QByteArray data;
    if (!CodecSession::Instance().EnsureStarted() || !PictureReader::ReadFile(path, data))
        return DiagnoseLoadFailure(path);
    return LoadPictureFromData(data, image);
}

QString LoadPictureFromData(const QByteArray& data, CImage& image)
{
    image.Destroy();
    QString structureFault;
    if (data.size() <= PictureReader::kMaxFileBytes && image.LoadFromData(data, &structureFault) == S_OK)
        return QString();
    if (!structureFault.isEmpty())
        return DiagnoseDataFailure(data, structureFault);
    return DiagnoseDataFailure(data);
}

GlyphLoad GlyphFromPicture(const QImage& picture)
{
    GlyphLoad result;
    result.pictureSize = picture.size();
    result.glyph = CopyImage(picture, 16, 32);
    if (result.glyph.isNull())
        result.reason = QStringLiteral("picture too large to copy");
    return result;
}

GlyphLoad DecodeGlyphFromData(const QByteArray& data)
{
    GlyphLoad result;
    std::optional<QString> structureFault;
    if (data.size() <= PictureReader::kMaxFileBytes) {
        // The rows go straight into the 16 x 32 copy: no picture is held.
        GlyphSink sink(16, 32);
        if (PictureReader::Decode(data, sink, &structureFault)) {
            result.glyph = sink.Glyph();
            result.pictureSize = sink.PictureSize();
            if (!result.glyph.isNull())
                return result;
        }
    }
    result.glyph = QImage();
    result.pictureSize = QSize();
    result.reason = DiagnoseDataFailure(data, structureFault);
    return result;
}

GlyphLoad DecodeGlyphFile(const QString& path)
{
    QByteArray data;
    if (!PictureReader::ReadFile(path, data)) {
        GlyphLoad failed;
        failed.reason = DiagnoseLoadFailure(path);
        return failed;
    }
    return DecodeGlyphFromData(data);
}

GlyphLoad LoadGlyph(const QString& path)
{
    // An image object lives through the load and the session is started
    // first, exactly as for a load into a glyph image.
    const CImage counted;
    if (!CodecSession::Instance().EnsureStarted()) {
        GlyphLoad failed;
        failed.reason = DiagnoseLoadFailure(path);
        return failed;
    }
    return DecodeGlyphFile(path);
}

GlyphLoad LoadGlyphFromData(const QByteArray& data)
{
    const CImage counted;
    if (!CodecSession::Instance().EnsureStarted()) {
        GlyphLoad failed;
        failed.reason = DiagnoseDataFailure(data);
        return failed;
    }
    return DecodeGlyphFromData(data);
}
