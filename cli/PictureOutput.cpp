#include "cli/PictureOutput.h"

#include "glyph/CodecSession.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>

#include <memory>

bool PictureOutput::HasEncoder(const QString& path)
{
    CodecSession& session = CodecSession::Instance();
    return session.EnsureStarted() && session.FindEncoderForPath(path) != nullptr;
}

QString PictureOutput::EncoderPatterns()
{
    CodecSession& session = CodecSession::Instance();
    QStringList patterns;
    if (session.EnsureStarted()) {
        for (const EncoderInfo& encoder : session.Encoders())
            patterns << encoder.patterns.toLower();
    }
    return patterns.join(u';');
}

void PictureOutput::Add(const QString& path, const QImage& image)
{
    m_items.push_back({path, image});
}

bool PictureOutput::WriteAll(QString& failedPath, QString& reason)
{
    CodecSession& session = CodecSession::Instance();
    std::vector<std::unique_ptr<QSaveFile>> files;
    auto fail = [&](const QString& path, const QString& why) {
        for (auto& f : files)
            f->cancelWriting();
        failedPath = path;
        reason = why;
        return false;
    };
    if (!session.EnsureStarted())
        return fail(m_items.empty() ? QString() : m_items.front().path, QStringLiteral("no picture encoders"));

    for (const Item& item : m_items) {
        const EncoderInfo* encoder = session.FindEncoderForPath(item.path);
        if (!encoder)
            return fail(item.path, QStringLiteral("no picture type for this extension"));
        if (item.image.isNull())
            return fail(item.path, QStringLiteral("picture too large"));
        auto file = std::make_unique<QSaveFile>(item.path);
        if (!file->open(QIODevice::WriteOnly))
            return fail(item.path, file->errorString());
        QImageWriter writer(file.get(), encoder->format);
        if (encoder->format == "jpeg")
            writer.setQuality(100);
        if (!writer.write(item.image)) {
            const QString why = writer.errorString();
            file->cancelWriting();
            return fail(item.path, why);
        }
        files.push_back(std::move(file));
    }
    // Every picture is encoded; only now do the files take their content.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->commit()) {
            const QString why = files[i]->errorString();
            for (std::size_t j = i + 1; j < files.size(); ++j)
                files[j]->cancelWriting();
            failedPath = m_items[i].path;
            reason = why;
            return false;
        }
    }
    return true;
}
