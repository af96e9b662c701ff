/*
 * Turns a data text into a readable map, a heading followed by two characters per block, and sends
 * it to a file or standard output. The blocks are read before the output is opened, so an
 * unreadable data text leaves the output alone. Write errors are not reported where they happen
 * but gathered by TextOutput and returned by Commit.
 */
#include "cli/ShowCommand.h"

#include "chardata/FontMap.h"
#include "cli/CommandLine.h"
#include "cli/TextOutput.h"

#include <vector>

QStringList ShowCommand::Options()
{
    return {CommandLine::kOutput};
}

int ShowCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'show' takes one data text file"));
    int status = CommandLine::kSuccess;
    std::vector<Block> blocks;
    if (!command.ReadBlocks(args[0], blocks, status))
        return status;
    TextOutput output;
    const QString path = command.Value(CommandLine::kOutput);
    QString reason;
    if (!output.Open(path, command.Out(), reason))
        return command.BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
    // Written in pieces of about a megabyte: a large font's map is never
    // held whole.
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray text = FontMap::Heading(int(blocks.size()));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // Block k gives characters 2k and 2k + 1, left glyph first: block 3 gives 6 and 7.
        FontMap::AppendCharacter(text, 2 * int(k), LeftRowsOf(blocks[k]));
        FontMap::AppendCharacter(text, 2 * int(k) + 1, RightRowsOf(blocks[k]));
        if (text.size() >= kPiece) {
            // Stopping early needs no message here: a failed TextOutput refuses further writes, so
            // the Write after the loop does nothing and Commit supplies the reason.
            if (!output.Write(text))
                break;
            text.resize(0);
        }
    }
    // The remainder below one piece, or the whole map when the font is small.
    output.Write(text);
    if (!output.Commit(reason))
        return command.BadInput(output.Name(), QStringLiteral("cannot write: %1").arg(reason));
    return CommandLine::kSuccess;
}
