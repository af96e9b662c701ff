/*
 * Three overloads take bytes, a path or a device and return the failure reason. Bytes go straight
 * to PictureReader::Decode; the other two go through PictureStreamLoad::Load.
 */
#include "picture/LoadPicture.h"

#include "files/BoundedFileReader.h"
#include "picture/PictureReader.h"
#include "picture/PictureStreamLoad.h"

#include <QFile>

QString LoadPicture(const QByteArray& data, PictureSink& sink)
{
    if (data.size() > PictureReader::kMaxFileBytes)
        return QStringLiteral("more than %1 MB").arg(PictureReader::kMaxFileBytes / (1024 * 1024));
    QString reason;
    // The bool result can be dropped, since Decode sets reason on either outcome and empties it on
    // success.
    PictureReader::Decode(data, sink, &reason);
    return reason;
}

QString LoadPicture(const QString& path, PictureSink& sink)
{
    // The checks of PictureReader::ReadFile, then the file read as its type
    // needs it.
    BoundedFileReader reader(PictureReader::kMaxFileBytes, {QStringLiteral(", not a picture"), QString(), false});
    QFile file;
    if (!reader.Open(path, file))
        return reader.Reason();
    return PictureStreamLoad::Load(file, file.size(), sink, QStringLiteral("cannot be read"));
}

QString LoadPicture(QIODevice& device, const QString& unreadable, PictureSink& sink)
{
    // A sequential device cannot tell its length, so -1 is passed; otherwise only the unread part
    // counts: 100 bytes standing at 10 give 90.
    const qint64 size = device.isSequential() ? -1 : device.size() - device.pos();
    return PictureStreamLoad::Load(device, size, sink, unreadable);
}
