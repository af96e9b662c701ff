#include "picture/LoadPicture.h"

#include "picture/PictureReader.h"

QString LoadPicture(const QByteArray& data, PictureSink& sink)
{
    if (data.size() > PictureReader::kMaxFileBytes)
        return QStringLiteral("more than %1 MB").arg(PictureReader::kMaxFileBytes / (1024 * 1024));
    QString reason;
    PictureReader::Decode(data, sink, &reason);
    return reason;
}

QString LoadPicture(const QString& path, PictureSink& sink)
{
    QByteArray data;
    QString reason;
    if (!PictureReader::ReadFile(path, data, reason))
        return reason;
    return LoadPicture(data, sink);
}
