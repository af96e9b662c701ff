/*
 * Compares two data texts character by character and reports where they differ. Run reads both
 * into blocks, takes each character's glyph as an optional value and gathers the unequal pairs, as
 * text for the output and, with --picture, as input to DifferencePicture. The text is committed
 * before the picture is drawn, so a picture that fails leaves the text already written.
 */
#include "cli/DiffCommand.h"

#include "chardata/FontMap.h"
#include "cli/CommandLine.h"
#include "cli/TextOutput.h"
#include "files/FileName.h"

#include <QImage>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Glyph c of a font, none past its end.
std::optional<GlyphRows> GlyphOf(const std::vector<Block>& blocks, int c)
{
    // Two characters share a block: character 5 is the right half of block 2, and in a font of two
    // blocks it is none, which compares unequal even to a blank glyph.
    if (c / 2 >= int(blocks.size()))
        return std::nullopt;
    const Block& block = blocks[std::size_t(c / 2)];
    return c % 2 == 0 ? LeftRowsOf(block) : RightRowsOf(block);
}

// The picture of the changed characters: per character a cell of three
// glyphs, before, after and the changes (ink kept in black, ink taken away
// in red, ink added in blue), 8 cells across.
constexpr int kCellsAcross = 8;
constexpr int kGap = 4;
constexpr int kCellWidth = 3 * 16 + 2 * kGap;
constexpr QRgb kPaper = 0xFFFFFFFF, kInk = 0xFF000000, kTaken = 0xFFD00000, kAdded = 0xFF0050FF, kBorder = 0xFFC0C0C0;

QImage DifferencePicture(const std::vector<std::pair<std::optional<GlyphRows>, std::optional<GlyphRows>>>& changes)
{
    const int count = int(changes.size());
    const int across = std::min(count, kCellsAcross);
    const int down = (count + kCellsAcross - 1) / kCellsAcross;
    // A cell is 56 x 32 with 4 pixels of border on each side, so 9 changes, 8 across and 2 down,
    // make 512 x 80.
    QImage picture(across * (kCellWidth + 2 * kGap), down * (32 + 2 * kGap), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(kBorder);
    for (int i = 0; i < count; ++i) {
        const int left = (i % kCellsAcross) * (kCellWidth + 2 * kGap) + kGap;
        const int top = (i / kCellsAcross) * (32 + 2 * kGap) + kGap;
        const auto& [before, after] = changes[std::size_t(i)];
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Bit x of a row is column x, bit 0 leftmost. A missing glyph reads as all paper,
                // so the other one's ink shows wholly as added or taken.
                const bool was = before && ((*before)[std::size_t(y)] >> x) & 1u;
                const bool is = after && ((*after)[std::size_t(y)] >> x) & 1u;
                picture.setPixel(left + x, top + y, was ? kInk : kPaper);
                picture.setPixel(left + 16 + kGap + x, top + y, is ? kInk : kPaper);
                picture.setPixel(left + 2 * (16 + kGap) + x, top + y,
                                 was == is ? (is ? kInk : kPaper) : (is ? kAdded : kTaken));
            }
            // The gaps between the three glyphs of a cell are paper.
            for (int x = 0; x < kGap; ++x) {
                picture.setPixel(left + 16 + x, top + y, kPaper);
                picture.setPixel(left + 2 * 16 + kGap + x, top + y, kPaper);
            }
        }
    }
    return picture;
}

// "1 block", "2 blocks".
QString Blocks(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 block") : QStringLiteral("%1 blocks").arg(count);
}

}  // namespace

QStringList DiffCommand::Options()
{
    return {CommandLine::kOutput, CommandLine::kPicture};
}

int DiffCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 2)
        return command.Usage(QStringLiteral("'diff' takes two data text files, A and B"));
    int status = CommandLine::kSuccess;
    if (command.IsSet(CommandLine::kPicture)
        && !command.CheckPictureOutput(command.Value(CommandLine::kPicture), status))
        return status;
    std::vector<Block> before, after;
    // The status ReadBlocks sets is not passed on: kBadInput is 1, which here would mean
    // kDifferent.
    if (!command.ReadBlocks(args[0], before, status) || !command.ReadBlocks(args[1], after, status))
        return kTrouble;

    // The longer font sets the range: with 3 and 5 blocks, characters 6 to 9 have a glyph on one
    // side only.
    const int characters = 2 * int(std::max(before.size(), after.size()));
    QByteArray text;
    std::vector<std::pair<std::optional<GlyphRows>, std::optional<GlyphRows>>> changes;
    QList<int> changed;
    for (int c = 0; c < characters; ++c) {
        const std::optional<GlyphRows> was = GlyphOf(before, c), is = GlyphOf(after, c);
        if (was == is)
            continue;
        changed << c;
        FontMap::AppendDifference(text, c, was ? &*was : nullptr, is ? &*is : nullptr);
        if (command.IsSet(CommandLine::kPicture))
            changes.emplace_back(was, is);
    }
    // Fonts of unequal length cannot get here, since the longer one's extra glyphs differ from
    // none. Nothing is opened for equal fonts, so an existing -o file stays as it was.
    if (changed.isEmpty())
        return kSame;
    if (before.size() != after.size())
        text +=
            QStringLiteral("%1 has %2, %3 has %4\n")
                .arg(FileName::Shown(args[0]), Blocks(before.size()), FileName::Shown(args[1]), Blocks(after.size()))
                .toUtf8();
    text += QStringLiteral("%1 of %2 characters differ\n").arg(changed.size()).arg(characters).toUtf8();
    TextOutput output;
    const QString path = command.Value(CommandLine::kOutput);
    QString reason;
    if (!output.Open(path, command.Out(), reason)) {
        // BadInput is called for its error line; its result is dropped for the same reason as
        // ReadBlocks' status.
        command.BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
        return kTrouble;
    }
    output.Write(text);
    if (!output.Commit(reason)) {
        command.BadInput(output.Name(), QStringLiteral("cannot write: %1").arg(reason));
        return kTrouble;
    }
    if (command.IsSet(CommandLine::kPicture)) {
        const QImage picture = DifferencePicture(changes);
        // There is at least one change by now, so a null picture means its size could not be had,
        // not that it was empty.
        if (picture.isNull()) {
            command.BadInput(command.Value(CommandLine::kPicture),
                             QStringLiteral("%1 changed characters are too many for one picture").arg(changed.size()));
            return kTrouble;
        }
        if (command.WritePicture(command.Value(CommandLine::kPicture), picture) != CommandLine::kSuccess)
            return kTrouble;
    }
    return kDifferent;
}
