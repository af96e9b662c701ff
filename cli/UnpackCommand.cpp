/*
 * Turns a data text back into pictures: either one font sheet of all its glyphs, or two glyph
 * pictures from a single block. The options are checked first, then the output paths, then the
 * blocks are read, and only after that are pictures drawn. The pictures are collected in a
 * PictureOutput and written together at the end, so a fault found earlier leaves the output files
 * as they were.
 */
#include "cli/UnpackCommand.h"

#include "cli/CommandLine.h"
#include "cli/PictureInput.h"
#include "cli/PictureOutput.h"
#include "files/FileName.h"
#include "font/BlockPictures.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxColumns = 4096;

}  // namespace

QStringList UnpackCommand::Options()
{
    return {CommandLine::kLeft, CommandLine::kRight, CommandLine::kSheet, CommandLine::kColumns};
}

int UnpackCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'unpack' takes one data text file"));
    // True when either option is given, so that one without its partner is caught below and not
    // taken for a missing choice.
    const bool pair = command.IsSet(CommandLine::kLeft) || command.IsSet(CommandLine::kRight);
    const bool toSheet = command.IsSet(CommandLine::kSheet);
    if (pair && toSheet)
        return command.Usage(QStringLiteral("give either --left and --right, or --sheet"));
    if (pair && !(command.IsSet(CommandLine::kLeft) && command.IsSet(CommandLine::kRight)))
        return command.Usage(QStringLiteral("--left and --right go together"));
    if (!pair && !toSheet)
        return command.Usage(QStringLiteral("'unpack' needs --left and --right, or --sheet"));
    if (command.IsSet(CommandLine::kColumns) && !toSheet)
        return command.Usage(QStringLiteral("--columns goes with --sheet"));
    int status = CommandLine::kSuccess;
    int columns = 16;
    if (!command.ReadNumber(CommandLine::kColumns, 1, kMaxColumns,
                            QStringLiteral("a number from 1 to %1").arg(kMaxColumns), columns, status))
        return status;
    // Later code relies on this order: the sheet or the left picture at index 0, and the right
    // picture at index 1, which exists only for a pair.
    const QStringList outputs =
        toSheet ? QStringList{command.Value(CommandLine::kSheet)}
                : QStringList{command.Value(CommandLine::kLeft), command.Value(CommandLine::kRight)};
    for (const QString& out : outputs) {
        if (!command.CheckPictureOutput(out, status))
            return status;
    }
    // Compared as absolute paths, so a relative and a full spelling of one file count as the same.
    // Both pictures going to one file would leave only one of them.
    if (!toSheet && FileName::Absolute(outputs[0]) == FileName::Absolute(outputs[1]))
        return command.Usage(QStringLiteral("--left and --right name the same file"));

    const QString name = PictureInput::DisplayName(args[0]);
    std::vector<Block> blocks;
    if (!command.ReadBlocks(args[0], blocks, status))
        return status;

    PictureOutput output;
    if (toSheet) {
        // Too many blocks for one sheet is a fault of the text, found
        // before any picture is drawn.
        // Without --columns, the most columns up to 16 that divide the
        // glyphs: the last row is full, and the sheet reads back to exactly
        // these blocks (white cells after the last glyph would come back as
        // blank blocks).
        const qint64 glyphCount = 2 * qint64(blocks.size());
        if (!command.IsSet(CommandLine::kColumns))
            columns = BlockPictures::FillingColumns(glyphCount);
        // A row is never wider than the glyphs there are: 10 blocks make 20 glyphs, so --columns
        // 64 becomes 20 and the sheet has no empty cells on its right.
        columns = int(std::min<qint64>(columns, glyphCount));
        // Worked out from the final column count, hence after the lines above. Halving turns
        // glyphs into blocks and rounds down, as a block needs room for both its glyphs.
        const qint64 most = BlockPictures::MaxSheetGlyphs(columns) / 2;
        if (qint64(blocks.size()) > most)
            return command.BadInput(name, QStringLiteral("holds %1 blocks; a sheet %2 wide takes at most %3")
                                              .arg(blocks.size())
                                              .arg(columns == 1 ? QStringLiteral("1 column")
                                                                : QStringLiteral("%1 columns").arg(columns))
                                              .arg(most));
        const std::vector<GlyphRows> glyphs = BlockPictures::GlyphsOf(blocks);
        output.Add(outputs[0], BlockPictures::Sheet(glyphs, columns));
    } else {
        // Each of the two pictures holds one glyph, so exactly one block fits; with none,
        // blocks[0] below would not exist.
        if (blocks.size() != 1)
            return command.BadInput(name, QStringLiteral("holds %1 blocks; --left and --right take exactly one, "
                                                         "--sheet takes any number")
                                              .arg(blocks.size()));
        output.Add(outputs[0], BlockPictures::GlyphImage(LeftRowsOf(blocks[0])));
        output.Add(outputs[1], BlockPictures::GlyphImage(RightRowsOf(blocks[0])));
    }
    QString failed, reason;
    // On failure, failed names the picture that could not be written, which may be either of a
    // pair, so the message uses it and not the input's name.
    if (!output.WriteAll(failed, reason))
        return command.BadInput(failed, QStringLiteral("cannot write: %1").arg(reason));
    return CommandLine::kSuccess;
}
