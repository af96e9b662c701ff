#include "cli/SheetCommand.h"

#include "chardata/BuildCharacterData.h"
#include "cli/CommandLine.h"
#include "cli/PictureInput.h"
#include "cli/QuietStandardError.h"
#include "cli/TextOutput.h"
#include "font/FontSheet.h"
#include "glyph/CImage.h"

#include <algorithm>
#include <thread>
#include <vector>

QStringList SheetCommand::Options()
{
    return {CommandLine::kOutput, CommandLine::kLf, CommandLine::kCell};
}

int SheetCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'sheet' takes one font sheet picture"));
    QSize cell(16, 32);
    if (command.IsSet(CommandLine::kCell)) {
        const QString value = command.Value(CommandLine::kCell);
        const std::optional<QSize> parsed = FontSheet::ParseCellSize(value);
        if (!parsed)
            return command.Usage(QStringLiteral("--cell needs a size WxH such as 16x32, not '%1'").arg(value));
        cell = *parsed;
    }

    const QString name = PictureInput::DisplayName(args[0]);
    CImage picture;
    QString reason;
    bool decoded;
    {
        const QuietStandardError quiet;
        decoded = PictureInput::Decode(args[0], command.In(), picture, reason);
    }
    if (!decoded)
        return command.BadInput(name, reason);
    FontSheet sheet;
    if (!sheet.Set(picture, cell, reason))
        return command.BadInput(name, reason);
    picture.Destroy();

    TextOutput output;
    const QString path = command.Value(CommandLine::kOutput);
    if (!output.Open(path, command.Out(), reason))
        return command.BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
    // The blocks are made side by side in runs of blocks per thread; the
    // picture's glyph image outlives the workers, so the session stays up.
    std::vector<Block> blocks(std::size_t(sheet.BlockCount()));
    constexpr int kBlocksPerThread = 32;
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1,
                                   std::max(1, sheet.BlockCount() / kBlocksPerThread));
    {
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (int k = t; k < sheet.BlockCount(); k += threads)
                    blocks[std::size_t(k)] = sheet.BlockAt(k);
            });
        for (int k = 0; k < sheet.BlockCount(); k += threads)
            blocks[std::size_t(k)] = sheet.BlockAt(k);
        for (std::thread& w : workers)
            w.join();
    }
    // Written block by block: a large sheet's text is never held whole.
    const QString lineEnd = command.LineEnd();
    for (const Block& block : blocks) {
        if (!output.Write(FormatCharacterData(block, lineEnd).toLatin1()))
            break;
    }
    if (!output.Commit(reason))
        return command.BadInput(output.Name(), QStringLiteral("cannot write: %1").arg(reason));
    return CommandLine::kSuccess;
}
