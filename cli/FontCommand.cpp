/*
 * Turns one font argument and its options into a data text or a picture sheet. Run first settles
 * what the options alone can decide, then reads the text to import over, finds and opens the font,
 * and only then refuses options that do not suit its kind. Rendering fills one result that the
 * three output branches share. Output is written after all of these steps, so a failure in any of
 * them leaves the destination untouched, and the summary follows only a successful write.
 */
#include "cli/FontCommand.h"

#include "cli/CommandLine.h"
#include "font/BlockPictures.h"
#include "font/CharRange.h"
#include "font/Font.h"
#include "font/FontImport.h"
#include "font/FontImportSummary.h"
#include "font/FontLocator.h"
#include "font/GlyphPlacement.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>

namespace {

// The limits come from the importer, so the accepted ranges and the usage messages follow it when
// it changes.
constexpr int kMaxSize = FontImport::kMaxSize;
constexpr int kMaxBold = FontImport::kMaxBold;
constexpr int kMaxFace = 0xFFFF;  // FreeType numbers the faces of a file in 16 bits

// A FONT argument that names a file rather than an installed family.
bool NamesFontFile(const QString& font)
{
    // Compared without regard to case and against the last suffix only, so "console.psf.gz" is
    // recognised by its "gz".
    static const QStringList suffixes = {
        QStringLiteral("ttf"),   QStringLiteral("otf"),  QStringLiteral("ttc"), QStringLiteral("otc"),
        QStringLiteral("pfb"),   QStringLiteral("pfa"),  QStringLiteral("bdf"), QStringLiteral("pcf"),
        QStringLiteral("psf"),   QStringLiteral("psfu"), QStringLiteral("gz"),  QStringLiteral("woff"),
        QStringLiteral("woff2"), QStringLiteral("fon"),  QStringLiteral("fnt"),
    };
    // Anything that exists under this name wins over a family of the same name. A path or a known
    // suffix counts as a file even when nothing is there, so "missing.ttf" fails as a file that
    // cannot be opened and not as an unknown family. "Some Sans", with no such file present, is
    // looked up as a family.
    return QFileInfo::exists(font) || font.contains(u'/')
           || suffixes.contains(QFileInfo(font).suffix(), Qt::CaseInsensitive);
}

// The import's settings from the options; false, with status set, when an
// option is malformed.
bool ReadSettings(CommandLine& command, FontImport::Settings& settings, int& status)
{
    // Options that are not set leave the defaults of Settings in place. The first malformed option
    // ends the reading with settings partly filled, so the caller must not use them after false.
    QString reason;
    if (command.IsSet(CommandLine::kChars)) {
        const std::optional<CharRange> chars = CharRange::Parse(command.Value(CommandLine::kChars), reason);
        if (!chars) {
            status = command.Usage(QStringLiteral("--chars: %1").arg(reason));
            return false;
        }
        settings.chars = *chars;
    }
    if (command.IsSet(CommandLine::kAlign)) {
        const QString value = command.Value(CommandLine::kAlign);
        const std::optional<GlyphPlacement::Align> align = GlyphPlacement::ParseAlign(value);
        if (!align) {
            status = command.Usage(QStringLiteral("--align needs centre or top-left, not '%1'").arg(value));
            return false;
        }
        settings.align = *align;
    }
    // Scratch shared by the numeric options. IntOption overwrites it even when it rejects the
    // input, so it is copied into settings only after the check has passed.
    int value = 0;
    if (command.IsSet(CommandLine::kSize)) {
        if (!command.IntOption(CommandLine::kSize, 1, kMaxSize, value)) {
            status = command.Usage(QStringLiteral("--size needs pixels per em from 1 to %1, not '%2'")
                                       .arg(kMaxSize)
                                       .arg(command.Value(CommandLine::kSize)));
            return false;
        }
        settings.size = value;
    }
    if (command.IsSet(CommandLine::kBaseline)) {
        // Rows count from 0, hence the - 1. The message spells out 31 by hand and has to change
        // together with kHeight.
        if (!command.IntOption(CommandLine::kBaseline, 0, GlyphPlacement::kHeight - 1, value)) {
            status = command.Usage(QStringLiteral("--baseline needs a row from 0 to 31, not '%1'")
                                       .arg(command.Value(CommandLine::kBaseline)));
            return false;
        }
        settings.baseline = value;
    }
    if (command.IsSet(CommandLine::kOffset)) {
        // At most three digits per number, so toInt cannot overflow. Blanks around the numbers are
        // allowed and a plus sign is not: " 1 , -2 " gives 1 and -2, while "+1,2" does not match.
        static const QRegularExpression pattern(QStringLiteral("^\\s*(-?\\d{1,3})\\s*,\\s*(-?\\d{1,3})\\s*$"));
        const QRegularExpressionMatch m = pattern.match(command.Value(CommandLine::kOffset));
        // The zeros only fill in when nothing matched; the next test looks at hasMatch first, so
        // they never become an offset.
        const int x = m.hasMatch() ? m.captured(1).toInt() : 0, y = m.hasMatch() ? m.captured(2).toInt() : 0;
        // The pattern alone lets through numbers up to 999. With a width of 16, "16,0" matches it
        // but is refused here, while "-15,0" passes.
        if (!m.hasMatch() || std::abs(x) >= GlyphPlacement::kWidth || std::abs(y) >= GlyphPlacement::kHeight) {
            status = command.Usage(
                QStringLiteral("--offset needs X,Y such as 1,-2 (X from -15 to 15, Y from -31 to 31), not '%1'")
                    .arg(command.Value(CommandLine::kOffset)));
            return false;
        }
        settings.offset = QPoint(x, y);
    }
    if (command.IsSet(CommandLine::kFit)) {
        const QString fit = command.Value(CommandLine::kFit);
        // The words are compared exactly, so "Cell" is refused.
        if (fit == QLatin1String("cell"))
            settings.fit = FontImport::Fit::Cell;
        else if (fit == QLatin1String("height"))
            settings.fit = FontImport::Fit::Height;
        else {
            status = command.Usage(QStringLiteral("--fit needs cell or height, not '%1'").arg(fit));
            return false;
        }
        // Checked after the value of --fit, so a misspelt value is reported before the conflict
        // with --size.
        if (command.IsSet(CommandLine::kSize)) {
            status = command.Usage(QStringLiteral("give either --size or --fit"));
            return false;
        }
    }
    if (command.IsSet(CommandLine::kWidth)) {
        if (!command.IntOption(CommandLine::kWidth, 1, kMaxSize, value)) {
            status = command.Usage(QStringLiteral("--width needs pixels per em from 1 to %1, not '%2'")
                                       .arg(kMaxSize)
                                       .arg(command.Value(CommandLine::kWidth)));
            return false;
        }
        settings.width = value;
    }
    if (command.IsSet(CommandLine::kThreshold)) {
        // Both ends are legal, and so is 0 for --bold below; --size and --width start at 1.
        if (!command.IntOption(CommandLine::kThreshold, 0, 255, value)) {
            status = command.Usage(QStringLiteral("--threshold needs a coverage from 0 to 255, not '%1'")
                                       .arg(command.Value(CommandLine::kThreshold)));
            return false;
        }
        settings.threshold = value;
    }
    if (command.IsSet(CommandLine::kHinting)) {
        const QString hinting = command.Value(CommandLine::kHinting);
        if (hinting == QLatin1String("full"))
            settings.hinting = FontImport::Hinting::Full;
        else if (hinting == QLatin1String("light"))
            settings.hinting = FontImport::Hinting::Light;
        else if (hinting == QLatin1String("none"))
            settings.hinting = FontImport::Hinting::None;
        else {
            status = command.Usage(QStringLiteral("--hinting needs full, light or none, not '%1'").arg(hinting));
            return false;
        }
    }
    if (command.IsSet(CommandLine::kBold)) {
        if (!command.IntOption(CommandLine::kBold, 0, kMaxBold, value)) {
            status = command.Usage(QStringLiteral("--bold needs pixels from 0 to %1, not '%2'")
                                       .arg(kMaxBold)
                                       .arg(command.Value(CommandLine::kBold)));
            return false;
        }
        settings.bold = value;
    }
    return true;
}

}  // namespace

QStringList FontCommand::Options()
{
    // These are the options that Run and ReadSettings look at; one added to either of them belongs
    // here too.
    return {CommandLine::kOutput, CommandLine::kLf,    CommandLine::kSheet,     CommandLine::kChars,
            CommandLine::kAlign,  CommandLine::kSize,  CommandLine::kBaseline,  CommandLine::kOffset,
            CommandLine::kFit,    CommandLine::kWidth, CommandLine::kThreshold, CommandLine::kHinting,
            CommandLine::kBold,   CommandLine::kFace,  CommandLine::kInto};
}

int FontCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'font' takes one font file or family name"));
    // The sheet and the data text exclude each other, so the options of one are refused with the
    // other instead of being ignored.
    const bool toSheet = command.IsSet(CommandLine::kSheet);
    if (toSheet && command.IsSet(CommandLine::kOutput))
        return command.Usage(QStringLiteral("give either -o for the data text or --sheet for a picture"));
    if (toSheet && command.IsSet(CommandLine::kLf))
        return command.Usage(QStringLiteral("--lf goes with the data text, not with --sheet"));
    int status = CommandLine::kSuccess;
    // The extension is checked before any font work, so an unwritable picture type is reported
    // without rendering first.
    if (toSheet && !command.CheckPictureOutput(command.Value(CommandLine::kSheet), status))
        return status;

    if (toSheet && command.IsSet(CommandLine::kInto))
        return command.Usage(QStringLiteral("--into goes with the data text, not with --sheet"));
    FontImport::Settings settings;
    if (!ReadSettings(command, settings, status))
        return status;
    // -1 means that --face was not given; IntOption accepts nothing below 0, so the two cases
    // cannot be confused.
    int face = -1;
    if (command.IsSet(CommandLine::kFace) && !command.IntOption(CommandLine::kFace, 0, kMaxFace, face))
        return command.Usage(
            QStringLiteral("--face needs a face number from 0, not '%1'").arg(command.Value(CommandLine::kFace)));
    // The text imported over, read before anything is written (it may be
    // the output file itself).
    std::vector<Block> into;
    if (command.IsSet(CommandLine::kInto) && !command.ReadBlocks(command.Value(CommandLine::kInto), into, status))
        return status;

    // A file, or an installed family found as the desktop finds it.
    const QString font = args[0];
    QString path = font;
    int faceIndex = 0;
    // Kept for the end of the run, where a family gets an extra line naming the file it led to.
    const bool family = !NamesFontFile(font);
    if (family) {
        const FontLocator::Found found = FontLocator::Find(font);
        if (!found.ok())
            return command.BadInput(font, found.reason);
        // From here on messages about the file use path, while font keeps the argument as it was
        // typed.
        path = found.path;
        faceIndex = found.index;
    }
    // An explicit --face overrides the index found for a family and then counts within the file
    // that was found.
    if (face >= 0)
        faceIndex = face;
    FontImport import;
    QString reason;
    if (!import.Open(path, faceIndex, reason))
        return command.BadInput(path, reason);
    // The kind is known only once the font is open, which is why these option checks cannot join
    // the earlier ones.
    const bool outline = import.FontKind() == FontImport::Kind::Outline;
    if (outline && command.IsSet(CommandLine::kAlign))
        return command.Usage(
            QStringLiteral("--align is for bitmap and console fonts; %1 is an outline font").arg(path));
    // These options steer the rendering of outlines, so they are refused for other fonts. --chars,
    // --offset and --face are absent because they are accepted for either kind.
    for (const QString& name : {CommandLine::kSize, CommandLine::kBaseline, CommandLine::kFit, CommandLine::kWidth,
                                CommandLine::kThreshold, CommandLine::kHinting, CommandLine::kBold}) {
        if (!outline && command.IsSet(name))
            return command.Usage(
                QStringLiteral("--%1 is for outline fonts; %2 is a %3").arg(name, path, import.Description()));
    }
    FontImport::Result result;
    if (!import.Render(settings, result, reason))
        return command.BadInput(path, reason);

    if (toSheet) {
        const int count = int(result.glyphs.size());
        status = command.WritePicture(command.Value(CommandLine::kSheet),
                                      BlockPictures::Sheet(result.glyphs, BlockPictures::FillingColumns(count)));
    } else if (command.IsSet(CommandLine::kInto)) {
        // Over the text: the characters rendered from the font replace
        // theirs; every other character stays as it was, and blocks the
        // range reaches past the text's end are added blank.
        const int blocks = std::max(int(into.size()), result.blocks.empty() ? 0 : result.blocks.back() + 1);
        // The larger count is used, so the text never shrinks: 3 existing blocks and a last
        // imported block 5 give max(3, 6) = 6. The last entry of result.blocks is taken as the
        // highest, so the list must be in ascending order.
        into.resize(std::size_t(blocks));
        // The blocks are moved out, so into must not be read after this.
        Font merged(std::move(into));
        for (std::size_t i = 0; i < result.blocks.size(); ++i) {
            for (int half = 0; half < 2; ++half) {
                // Two numberings meet here. The character number comes from the block number, the
                // glyph index from the position in the list: with blocks 2 and 5, the halves of
                // block 5 are characters 10 and 11 but glyphs 2 and 3. The rendered flags are
                // indexed by character.
                const int c = 2 * result.blocks[i] + half;
                if (result.rendered[std::size_t(c)])
                    merged.SetGlyph(c, result.glyphs[2 * i + std::size_t(half)]);
            }
        }
        status = command.WriteText(merged.Text(command.LineEnd()).toLatin1());
    } else {
        // Without a text to import over, the blocks are packed from 0: blocks 2 and 5 become
        // characters 0 to 3. The loop needs a glyph for every character of the new font, that is
        // two per block.
        Font imported(int(result.blocks.size()));
        for (int c = 0; c < imported.CharacterCount(); ++c)
            imported.SetGlyph(c, result.glyphs[std::size_t(c)]);
        status = command.WriteText(imported.Text(command.LineEnd()).toLatin1());
    }
    // WritePicture and WriteText have already printed their error line, so only the status is
    // passed on.
    if (status != CommandLine::kSuccess)
        return status;

    // These lines go to the error stream, so they do not mix with a data text on standard output.
    if (family)
        command.PrintError(QStringLiteral("%1: %2: %3\n").arg(CommandLine::ProgramName(), font, path));
    command.PrintError(
        QStringLiteral("%1: %2: %3\n").arg(CommandLine::ProgramName(), path, FontImportSummary::Text(import, result)));
    return CommandLine::kSuccess;
}
