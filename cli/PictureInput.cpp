#include "cli/PictureInput.h"

#include "glyph/CImage.h"
#include "glyph/PictureReader.h"

#include <QIODevice>

QString PictureInput::DisplayName(const QString& path)
{
    return IsStandardInput(path) ? QStringLiteral("standard input") : path;
}

bool PictureInput::ReadStandardInput(QIODevice* in, QByteArray& data, QString& reason)
{
    if (!in) {
        reason = QStringLiteral("cannot read standard input");
        return false;
    }
    // Read one byte past the limit, so that an endless stream stops. A pipe
    // hands its bytes over in pieces: read until the end of the stream.
    const qint64 limit = PictureReader::kMaxFileBytes + 1;
    data.clear();
    while (data.size() < limit) {
        const QByteArray piece = in->read(limit - data.size());
        if (piece.isEmpty())
            break;
        data += piece;
    }
    return true;
}

bool PictureInput::Decode(const QString& path, QIODevice* in, CImage& image, QString& reason)
{
    image.Destroy();
    if (IsStandardInput(path)) {
        QByteArray data;
        if (!ReadStandardInput(in, data, reason))
            return false;
        reason = LoadPictureFromData(data, image);
    } else {
        reason = LoadPicture(path, image);
    }
    return reason.isEmpty();
}

bool PictureInput::ReadBytes(const QString& path, QIODevice* in, QByteArray& data)
{
    QString reason;
    if (IsStandardInput(path))
        return ReadStandardInput(in, data, reason) && data.size() <= PictureReader::kMaxFileBytes;
    return PictureReader::ReadFile(path, data);
}

GlyphLoad PictureInput::Load(const QString& path, QIODevice* in)
{
    if (!IsStandardInput(path))
        return LoadGlyph(path);
    QByteArray data;
    GlyphLoad failed;
    if (!ReadStandardInput(in, data, failed.reason))
        return failed;
    return LoadGlyphFromData(data);
}
