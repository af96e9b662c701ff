#include "cli/PictureInput.h"

#include "files/BoundedFileReader.h"
#include "glyph/CImage.h"
#include "glyph/CodecSession.h"
#include "picture/PictureReader.h"

#include <QIODevice>

QString PictureInput::DisplayName(const QString& path)
{
    return IsStandardInput(path) ? QStringLiteral("standard input") : path;
}

bool PictureInput::ReadStandardInput(QIODevice* in, QByteArray& data, QString& reason)
{
    // A pipe hands its bytes over in pieces: read until the end of the
    // stream, or one byte past the limit, so that an endless stream stops.
    BoundedFileReader reader(PictureReader::kMaxFileBytes);
    if (reader.Read(in, data))
        return true;
    reason = reader.Refused() == BoundedFileReader::Refusal::TooLarge ? reader.Reason()
                                                                      : QStringLiteral("cannot read standard input");
    return false;
}

bool PictureInput::Decode(const QString& path, QIODevice* in, CImage& image, QString& reason)
{
    image.Destroy();
    if (!IsStandardInput(path))
        return image.LoadWhole(path, &reason) == S_OK;
    QByteArray data;
    if (!ReadStandardInput(in, data, reason))
        return false;
    return image.LoadWholeFromData(data, &reason) == S_OK;
}

bool PictureInput::ReadBytes(const QString& path, QIODevice* in, QByteArray& data)
{
    QString reason;
    if (IsStandardInput(path))
        return ReadStandardInput(in, data, reason) && data.size() <= PictureReader::kMaxFileBytes;
    return PictureReader::ReadFile(path, data, reason);
}

GlyphLoad PictureInput::Load(const QString& path, QIODevice* in)
{
    // An image object lives through the load and the session is started
    // first, exactly as for a load into a glyph image.
    const CImage counted;
    GlyphLoad failed;
    if (!CodecSession::Instance().EnsureStarted()) {
        failed.reason = QStringLiteral("the picture codecs could not be started");
        return failed;
    }
    if (!IsStandardInput(path))
        return DecodeGlyphFile(path);
    if (!in || !in->isReadable()) {
        failed.reason = QStringLiteral("cannot read standard input");
        return failed;
    }
    // Read as it is decoded, where the picture's type allows.
    return DecodeGlyphStream(*in, QStringLiteral("cannot read standard input"));
}
