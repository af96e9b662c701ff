/*
 * Draws a string in the glyphs of a data text and writes the result as a picture. The command line
 * is checked in full before the data text is read, so a mistake in an option costs no file access.
 * Helpers that can fail leave the exit code in status, which is returned at once. The blocks then
 * become a flat list of glyphs, two per block, from which the text is rendered.
 */
#include "cli/PreviewCommand.h"

#include "cli/CommandLine.h"
#include "cli/PictureInput.h"
#include "font/BlockPictures.h"
#include "font/CharRange.h"
#include "font/TextPreview.h"

#include <vector>

QStringList PreviewCommand::Options()
{
    return {CommandLine::kOutput, CommandLine::kText, CommandLine::kScale, CommandLine::kFirstBlock};
}

int PreviewCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'preview' takes one data text file"));
    if (!command.IsSet(CommandLine::kText))
        return command.Usage(QStringLiteral("'preview' needs --text with the text to draw"));
    if (!command.IsSet(CommandLine::kOutput))
        return command.Usage(QStringLiteral("'preview' needs -o with the picture to write"));
    const QString out = command.Value(CommandLine::kOutput);
    int status = CommandLine::kSuccess;
    if (!command.CheckPictureOutput(out, status))
        return status;
    int scale = 1;
    if (!command.ReadNumber(CommandLine::kScale, 1, TextPreview::kMaxScale,
                            QStringLiteral("a number from 1 to %1").arg(TextPreview::kMaxScale), scale, status))
        return status;
    // A block holds characters 2k and 2k + 1, so there are half as many blocks as characters,
    // numbered from 0.
    constexpr int kLastBlock = CharRange::kCharacters / 2 - 1;
    int firstBlock = 0;
    if (!command.ReadNumber(CommandLine::kFirstBlock, 0, kLastBlock,
                            QStringLiteral("a block number from 0 to %1").arg(kLastBlock), firstBlock, status))
        return status;
    const QString text = command.Value(CommandLine::kText);
    // Line breaks draw nothing, so a text made up only of them counts as empty.
    if (QString(text).remove(u'\n').isEmpty())
        return command.Usage(QStringLiteral("--text needs at least one character"));
    // Checked against the whole character range first: a failure here is the option's fault,
    // whatever the file holds.
    QString reason = TextPreview::CheckText(text, CharRange::kCharacters);
    if (!reason.isEmpty())
        return command.Usage(QStringLiteral("--text: %1").arg(reason));
    if (!TextPreview::PictureSize(text, scale).isValid())
        return command.Usage(
            QStringLiteral("--text and --scale make a picture more than %1 pixels a side").arg(TextPreview::kMaxSide));

    std::vector<Block> blocks;
    if (!command.ReadBlocks(args[0], blocks, status))
        return status;
    const std::vector<GlyphRows> glyphs = BlockPictures::GlyphsOf(blocks);
    // Checked again against the glyphs really read. With --first-block 16 and one block, glyphs
    // holds two entries and the first stands for character 2 * 16 = 32.
    reason = TextPreview::CheckText(text, int(glyphs.size()), 2 * firstBlock);
    if (!reason.isEmpty())
        return command.BadInput(PictureInput::DisplayName(args[0]), reason);
    return command.WritePicture(out, TextPreview::Render(glyphs, text, scale, 2 * firstBlock));
}
