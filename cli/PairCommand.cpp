#include "cli/PairCommand.h"

#include "chardata/BuildCharacterData.h"
#include "cli/CommandLine.h"
#include "cli/PictureInput.h"
#include "cli/QuietStandardError.h"
#include "files/FileName.h"
#include "glyph/CImage.h"
#include "glyph/CodecSession.h"
#include "glyph/LoadGlyph.h"
#include "picture/PictureReader.h"
#include "res/BuiltinGlyphs.h"
#include "res/resource.h"

#include <QFileInfo>

#include <thread>

QStringList PairCommand::Options()
{
    return {CommandLine::kOutput, CommandLine::kLf, CommandLine::kFormat, CommandLine::kName};
}

namespace {

// A picture of up to kSmallPixels decodes in well under the time a thread
// takes to start; its file is looked at only when it is this small.
constexpr qint64 kSmallFileBytes = 64 * 1024;
constexpr qint64 kSmallPixels = 256 * 256;

}  // namespace

int PairCommand::Run(CommandLine& command, const QStringList& pictures)
{
    if (pictures.size() != 0 && pictures.size() != 2)
        return command.Usage(QStringLiteral("give two pictures, LEFT and RIGHT, or none for the built-in pair"));
    if (pictures.size() == 2 && PictureInput::IsStandardInput(pictures[0])
        && PictureInput::IsStandardInput(pictures[1]))
        return command.Usage(QStringLiteral("standard input ('-') can be read for one picture only"));
    int status = CommandLine::kSuccess;
    if (!command.ReadDataForm(status))
        return status;

    // The glyph images live through the loads, so that the codec session
    // starts once for the pair.
    CImage left, right;
    GlyphLoad glyphs[2];
    if (pictures.isEmpty()) {
        // The previews start with the built-in glyphs and the glyph images
        // are 16 x 32 copies of them.
        glyphs[0] = GlyphFromPicture(LoadBitmapResource(IDB_GLYPH_LEFT));
        glyphs[1] = GlyphFromPicture(LoadBitmapResource(IDB_GLYPH_RIGHT));
    } else if (!CodecSession::Instance().EnsureStarted()) {
        for (int i = 0; i < 2; ++i) {
            {
                const QuietStandardError quiet;
                glyphs[i] = PictureInput::Load(pictures[i], command.In());
            }
            if (!glyphs[i].ok())
                return command.BadInput(PictureInput::DisplayName(pictures[i]), glyphs[i].reason);
        }
    } else {
        // The session runs (it is used from this thread only); the two
        // pictures are decoded and resampled side by side on workers, or
        // standard input here beside a file on a worker.
        const QuietStandardError quiet;
        const int onWorker = PictureInput::IsStandardInput(pictures[0]) ? 1 : 0;
        // A small picture is decoded here, before the other: starting a
        // thread costs more than decoding it. Small is told by its header,
        // since a file of a few kB may hold a picture of many megapixels.
        QByteArray workerBytes;
        bool small = false;
        const QFileInfo workerFile(pictures[onWorker]);
        // (A name Qt cannot encode is read on the worker as any large file.)
        if (FileName::QtReaches(pictures[onWorker]) && workerFile.isFile() && workerFile.size() <= kSmallFileBytes) {
            QString unused;
            if (PictureReader::ReadFile(pictures[onWorker], workerBytes, unused)) {
                const QSize size = PictureReader::HeaderSize(workerBytes);
                small = !size.isEmpty() && qint64(size.width()) * size.height() <= kSmallPixels;
            }
        }
        if (small) {
            glyphs[onWorker] = DecodeGlyphData(workerBytes);
            glyphs[1 - onWorker] = PictureInput::Load(pictures[1 - onWorker], command.In());
        } else if (PictureInput::IsStandardInput(pictures[1 - onWorker])) {
            std::thread worker([&] { glyphs[onWorker] = DecodeGlyphFile(pictures[onWorker]); });
            glyphs[1 - onWorker] = PictureInput::Load(pictures[1 - onWorker], command.In());
            worker.join();
        } else {
            // Two files: each on a worker while this thread waits. A thread
            // started beside a busy one tends to share its processor for
            // the first tens of milliseconds; with this one asleep the two
            // have a processor each from the start (measured: a pair of
            // 64-megapixel JPEGs spent a quarter of its time on one).
            std::thread first([&] { glyphs[0] = DecodeGlyphFile(pictures[0]); });
            std::thread second([&] { glyphs[1] = DecodeGlyphFile(pictures[1]); });
            first.join();
            second.join();
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!glyphs[i].ok())
            return command.BadInput(PictureInput::DisplayName(pictures[i]), glyphs[i].reason);
    }
    left.Attach(glyphs[0].glyph);
    right.Attach(glyphs[1].glyph);
    // The same block BuildCharacterData writes as the main window's text.
    return command.WriteBlocks({InterleaveRows(GlyphRowsOf(left), GlyphRowsOf(right))});
}
