#include "cli/PictureInput.h"

#include "glyph/CImage.h"
#include "glyph/CopyImage.h"
#include "glyph/PictureReader.h"

#include <QFileInfo>
#include <QIODevice>

QString PictureInput::DisplayName(const QString& path)
{
    return IsStandardInput(path) ? QStringLiteral("standard input") : path;
}

bool PictureInput::Decode(const QString& path, QIODevice* in, CImage& image, QString& reason)
{
    image.Destroy();
    if (IsStandardInput(path)) {
        if (!in) {
            reason = QStringLiteral("cannot read standard input");
            return false;
        }
        // Read one byte past the limit, so that an endless stream stops.
        const QByteArray data = in->read(PictureReader::kMaxFileBytes + 1);
        if (data.size() > PictureReader::kMaxFileBytes) {
            reason = QStringLiteral("more than %1 MB").arg(PictureReader::kMaxFileBytes / (1024 * 1024));
            return false;
        }
        if (data.isEmpty()) {
            reason = QStringLiteral("empty, not a picture");
            return false;
        }
        if (image.LoadFromData(data) == S_OK)
            return true;
        reason = PictureReader::SniffFormat(data).isEmpty()
                     ? QStringLiteral("not a picture of a supported type")
                     : QStringLiteral("damaged picture, or too large to decode");
        return false;
    }
    if (image.Load(path) == S_OK)
        return true;
    reason = Diagnose(path);
    return false;
}

bool PictureInput::LoadGlyph(const QString& path, QIODevice* in, CImage& glyph, QString& reason)
{
    CImage decoded;
    if (!Decode(path, in, decoded, reason)) {
        glyph.Destroy();
        return false;
    }
    QImage copy = CopyImage(decoded, 16, 32);
    glyph.Destroy();
    if (copy.isNull()) {
        reason = QStringLiteral("picture too large to copy");
        return false;
    }
    glyph.Attach(std::move(copy));
    return true;
}

QString PictureInput::Diagnose(const QString& path)
{
    // The load has failed; find out why, for the message only.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a directory, not a picture");
    if (info.isFile() && info.size() > PictureReader::kMaxFileBytes)
        return QStringLiteral("more than %1 MB").arg(PictureReader::kMaxFileBytes / (1024 * 1024));
    QByteArray data;
    if (!PictureReader::ReadFile(path, data))
        return info.isFile() ? QStringLiteral("cannot be read")
                             : QStringLiteral("not a regular file");
    if (data.isEmpty())
        return QStringLiteral("empty, not a picture");
    if (PictureReader::SniffFormat(data).isEmpty())
        return QStringLiteral("not a picture of a supported type");
    return QStringLiteral("damaged picture, or too large to decode");
}
