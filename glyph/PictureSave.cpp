/*
 * Joins the codec session to the picture layer: every call fetches the session's encoder table and
 * passes it to the code that picks an encoder or writes the file.
 */
#include "glyph/PictureSave.h"

#include "glyph/CodecSession.h"
#include "picture/PictureEncoders.h"
#include "picture/PictureWriter.h"

namespace {

// The session's encoders once it runs; none when it cannot start.
const std::vector<EncoderInfo>& StartedEncoders()
{
    CodecSession& session = CodecSession::Instance();
    // Asked for on every call, so that no caller has to start the session beforehand.
    session.EnsureStarted();
    return session.Encoders();
}

}  // namespace

const EncoderInfo* PictureSave::EncoderFor(const QString& path)
{
    return PictureEncoders::Find(StartedEncoders(), path);
}

bool PictureSave::Save(const QImage& image, const QString& path, QString& reason)
{
    return PictureWriter::Save(image, path, StartedEncoders(), reason);
}

QStringList PictureSave::SavedExtensions()
{
    return PictureEncoders::SavedExtensions(StartedEncoders());
}

QString PictureSave::KnownSaveExtensions()
{
    QStringList patterns;
    // The extensions already have their dot, so .bmp and .png become *.bmp;*.png.
    for (const QString& ext : SavedExtensions())
        patterns << u'*' + ext;
    return patterns.join(u';');
}
