/*
 * Explains a failed save by probing the codec session and then the path as it stands now, going
 * from the file type to the folder and its permissions. The first test that matches gives the
 * message, so their order decides the answer. The writer's own words are used only when no probe
 * finds a cause.
 */
#include "app/SaveFailureReason.h"

#include "glyph/CodecSession.h"

#include <QFileInfo>

QStringList SavedExtensions()
{
    QStringList out;
    for (const EncoderInfo& e : CodecSession::Instance().Encoders()) {
        for (const QString& pattern : e.patterns.split(u';', Qt::SkipEmptyParts)) {
            const QString ext = PathFindExtension(pattern.trimmed()).toLower();
            // Patterns that differ only in case or spacing count once, at their first place:
            // "*.BMP; *.bmp;*.dib" gives .bmp, .dib.
            if (!ext.isEmpty() && !out.contains(ext))
                out << ext;
        }
    }
    return out;
}

QString SaveFailureReason(const QString& path, const QString& writerReason)
{
    CodecSession& session = CodecSession::Instance();
    // Tested before the encoder lookup, because a session that is not running would otherwise be
    // reported as an unsupported extension, with an empty list after it.
    if (!session.IsRunning())
        return QStringLiteral("the picture codecs could not be started");
    if (!session.FindEncoderForPath(path)) {
        const QString ext = PathFindExtension(path);
        const QString what = ext.isEmpty() ? QStringLiteral("a name without an extension")
                                           : QStringLiteral("the extension \"%1\"").arg(ext);
        return QStringLiteral("no picture type is saved with %1; pictures are saved with %2")
            .arg(what, SavedExtensions().join(QLatin1String(", ")));
    }
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("is a folder");
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("no such folder");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    if (!folder.isWritable())
        return QStringLiteral("the folder is read-only");
    if (!writerReason.isEmpty())
        return writerReason;
    return QStringLiteral("the picture could not be written");
}
