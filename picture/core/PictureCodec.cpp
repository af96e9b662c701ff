#include "picture/core/PictureCodec.h"

#include "picture/core/DecodeFailure.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace {

QStringList Split(const char* list)
{
    return QString::fromLatin1(list).split(u';', Qt::SkipEmptyParts);
}

}  // namespace

QStringList PictureCodec::Extensions() const
{
    return Split(m_names.extensions);
}

QStringList PictureCodec::SaveExtensions() const
{
    return Extensions() + Split(m_names.moreSaveExtensions);
}

QStringList PictureCodec::MimeTypes() const
{
    return Split(m_names.mimeTypes);
}

QString PictureCodec::StructureFault(const QByteArray&) const
{
    return QString();
}

bool PictureCodec::Streams(const PictureStream&) const
{
    return false;
}

bool PictureCodec::DecodeStream(PictureStream&, PictureSink&, QString& why) const
{
    why = DecodeFailure::Unsupported();
    return false;
}

bool PictureCodec::CanEncode() const
{
    // Each format's writer is asked on its own, which loads that format's
    // plugin only, not every installed one.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QImageWriter writer(&sink, m_names.format);
    return writer.canWrite();
}

bool PictureCodec::Encode(const QImage& image, QIODevice& device, QString& reason) const
{
    QBuffer buffer;
    QIODevice* target = &device;
    if (device.isSequential()) {
        buffer.open(QIODevice::WriteOnly);
        target = &buffer;
    }
    QImageWriter writer(target, m_names.format);
    if (!writer.write(image)) {
        // The device takes every byte, so the encoder refused the picture
        // itself; Qt's own text for that is mostly "Unknown error".
        reason =
            QStringLiteral("the %1 encoder refused %2 x %3 pixels").arg(Name()).arg(image.width()).arg(image.height());
        return false;
    }
    if (target == &buffer && device.write(buffer.data()) != buffer.size()) {
        reason = device.errorString();
        return false;
    }
    return true;
}
