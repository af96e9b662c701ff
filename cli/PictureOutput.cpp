#include "cli/PictureOutput.h"

#include "cli/QuietStandardError.h"

#include "files/AtomicFileWriter.h"
#include "glyph/PictureSave.h"
#include "picture/PictureEncoders.h"
#include "picture/PictureWriter.h"

#include <memory>

void PictureOutput::Add(const QString& path, const QImage& image)
{
    m_items.push_back({path, image});
}

bool PictureOutput::WriteAll(QString& failedPath, QString& reason)
{
    std::vector<std::unique_ptr<AtomicFileWriter>> files;
    auto fail = [&](const QString& path, const QString& why) {
        for (auto& f : files)
            f->Cancel();
        failedPath = path;
        reason = why;
        return false;
    };

    for (const Item& item : m_items) {
        const EncoderInfo* encoder = PictureSave::EncoderFor(item.path);
        if (!encoder)
            return fail(item.path, QStringLiteral("no picture type for this extension"));
        if (item.image.isNull())
            return fail(item.path, QStringLiteral("not enough memory for the picture"));
        auto file = std::make_unique<AtomicFileWriter>(item.path);
        file->SetWaitForReader(true);  // as "> FIFO" in a shell
        if (!file->Open())
            return fail(item.path, file->errorString());
        QString why;
        bool encoded;
        {
            // libpng prints its own complaints (an image it cannot write)
            // straight to standard error; the failure is reported as one
            // line of our own.
            const QuietStandardError quiet;
            encoded = PictureWriter::Encode(item.image, *encoder, *file, why);
        }
        if (!encoded) {
            file->Cancel();
            return fail(item.path, why);
        }
        if (!file->Flush()) {
            why = file->errorString();
            file->Cancel();
            return fail(item.path, why);
        }
        files.push_back(std::move(file));
    }
    // Every picture is written out; only now do the files take their content.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->Commit()) {
            const QString why = files[i]->errorString();
            for (std::size_t j = i + 1; j < files.size(); ++j)
                files[j]->Cancel();
            failedPath = m_items[i].path;
            reason = why;
            return false;
        }
    }
    return true;
}
