#include "cli/SheetCommand.h"

#include "cli/CommandLine.h"
#include "cli/PictureInput.h"
#include "cli/QuietStandardError.h"
#include "cli/SheetSink.h"
#include "font/FontSheet.h"
#include "glyph/CImage.h"
#include "picture/PictureReader.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// No limit on threads but the processor's.
constexpr int kAllThreads = 1 << 16;

// Makes the blocks of sheet side by side on up to maxThreads threads (this
// one among them), in runs of blocks per thread, each once bandReady(band)
// says the band of cells holding its last character is there (false: never;
// the block is left as it is). True when every block was made.
template <class BandReady>
bool MakeBlocks(const FontSheet& sheet, std::vector<Block>& blocks, int maxThreads, BandReady bandReady)
{
    constexpr int kBlocksPerThread = 32;
    const int count = sheet.BlockCount();
    const int threads = std::clamp(std::min(maxThreads, int(std::thread::hardware_concurrency())), 1,
                                   std::max(1, count / kBlocksPerThread));
    std::atomic<bool> complete{true};
    auto run = [&](int first) {
        for (int k = first; k < count; k += threads) {
            const int lastCell = std::min(2 * k + 1, sheet.Count() - 1);
            if (!bandReady(lastCell / sheet.Columns())) {
                complete = false;
                return;
            }
            blocks[std::size_t(k)] = sheet.BlockAt(k);
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(run, t);
    run(0);
    for (std::thread& w : workers)
        w.join();
    return complete;
}

// What the decode as the sheet comes in gave: the blocks made, a picture
// refused as a sheet (reason says why), or no picture.
enum class Streamed { Made, Refused, NotDecoded };

// Decodes the sheet on a thread of its own, the blocks of each band of
// cells made as soon as the band is decoded.
Streamed DecodeAsBandsCome(const QByteArray& data, QSize cell, FontSheet& sheet, std::vector<Block>& blocks,
                           QString& reason)
{
    const QuietStandardError quiet;
    SheetSink sink(cell);
    bool decoded = false;
    std::thread decoder([&] {
        decoded = PictureReader::Decode(data, sink);
        sink.Finish();
    });
    bool set = false;
    bool complete = false;
    if (sink.WaitForStart() && sink.WholeCells() && (set = sheet.Set(sink.Image(), cell, reason))) {
        blocks.resize(std::size_t(sheet.BlockCount()));
        // While the decoder makes the bands, a few threads keep up with it;
        // more only wait and wake (measured: 4 threads make a 4,096-cell
        // sheet of resampled cells as fast as 15, or faster). Cells of the
        // glyph's size are read in place, so fast that this thread alone
        // keeps up, and other threads' wake-ups only slow the decoder
        // (measured: a 4,096-cell sheet 7 % faster than with 4).
        const int threadsWhileDecoding = cell == QSize(16, 32) ? 1 : 4;
        complete = MakeBlocks(sheet, blocks, threadsWhileDecoding, [&](int band) { return sink.WaitForBand(band); });
    }
    decoder.join();
    if (!decoded)
        return Streamed::NotDecoded;
    // A sheet that is no whole number of cells, or holds more blocks than a
    // data text may, is refused with its reason.
    if (!set && !sheet.Set(sink.Image(), cell, reason))
        return Streamed::Refused;
    if (!set)
        blocks.assign(std::size_t(sheet.BlockCount()), Block{});
    // A decoder that ended without telling of every row: all rows are there
    // now.
    if (!complete)
        MakeBlocks(sheet, blocks, kAllThreads, [](int) { return true; });
    return Streamed::Made;
}

// Decodes the sheet again the window's way, for its words on what is wrong
// (or, should it succeed where the sink could not, for the picture), and
// makes its blocks. False, with reason, when it is no picture or no sheet.
bool DecodeWholeSheet(CommandLine& command, const QString& path, const QByteArray* data, QSize cell, FontSheet& sheet,
                      std::vector<Block>& blocks, QString& reason)
{
    CImage picture;
    bool decoded = false;
    {
        const QuietStandardError quiet;
        decoded = data && PictureInput::IsStandardInput(path)
                      ? picture.LoadWholeFromData(*data, &reason) == S_OK
                      : PictureInput::Decode(path, command.In(), picture, reason);
    }
    if (!decoded || !sheet.Set(picture, cell, reason))
        return false;
    picture.Destroy();
    blocks.assign(std::size_t(sheet.BlockCount()), Block{});
    MakeBlocks(sheet, blocks, kAllThreads, [](int) { return true; });
    return true;
}

}  // namespace

QStringList SheetCommand::Options()
{
    return {CommandLine::kOutput, CommandLine::kLf, CommandLine::kCell, CommandLine::kFormat, CommandLine::kName};
}

int SheetCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'sheet' takes one font sheet picture"));
    int status = CommandLine::kSuccess;
    if (!command.ReadDataForm(status))
        return status;
    QSize cell(16, 32);
    if (command.IsSet(CommandLine::kCell)) {
        const std::optional<QSize> parsed = FontSheet::ParseCellSize(command.Value(CommandLine::kCell));
        if (!parsed)
            return command.BadValue(CommandLine::kCell, QStringLiteral("a size WxH such as 16x32"));
        cell = *parsed;
    }

    const QString name = PictureInput::DisplayName(args[0]);
    // Outlives the workers' glyph images, so that the codec session's count
    // of image objects never drops to nothing on a worker.
    const CImage sessionHolder;
    QString reason;
    FontSheet sheet;
    std::vector<Block> blocks;
    QByteArray data;
    const bool haveBytes = PictureInput::ReadBytes(args[0], command.In(), data);
    const Streamed streamed = haveBytes ? DecodeAsBandsCome(data, cell, sheet, blocks, reason) : Streamed::NotDecoded;
    // Said once standard error is back from the decoders' silence.
    if (streamed == Streamed::Refused)
        return command.BadInput(name, reason);
    if (streamed == Streamed::NotDecoded
        && !DecodeWholeSheet(command, args[0], haveBytes ? &data : nullptr, cell, sheet, blocks, reason))
        return command.BadInput(name, reason);
    data = QByteArray();
    return command.WriteBlocks(blocks);
}
