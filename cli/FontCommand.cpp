#include "cli/FontCommand.h"

#include "cli/CommandLine.h"
#include "font/BlockPictures.h"
#include "font/CharRange.h"
#include "font/Font.h"
#include "font/FontImport.h"
#include "font/FontLocator.h"
#include "font/GlyphPlacement.h"

#include <QFileInfo>

namespace {

constexpr int kMaxSize = 256;

// A FONT argument that names a file rather than an installed family.
bool NamesFontFile(const QString& font)
{
    static const QStringList suffixes = {
        QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc"), QStringLiteral("otc"),
        QStringLiteral("pfb"), QStringLiteral("pfa"), QStringLiteral("bdf"), QStringLiteral("pcf"),
        QStringLiteral("psf"), QStringLiteral("psfu"), QStringLiteral("gz"), QStringLiteral("woff"),
        QStringLiteral("woff2"), QStringLiteral("fon"), QStringLiteral("fnt"),
    };
    return QFileInfo::exists(font) || font.contains(u'/')
           || suffixes.contains(QFileInfo(font).suffix(), Qt::CaseInsensitive);
}

// The most cells across, up to 16, that fill every row of a sheet of count
// cells, so that reading the sheet back finds no extra blank blocks.
int SheetColumns(int count)
{
    for (int columns = 16; columns > 1; --columns) {
        if (count % columns == 0)
            return columns;
    }
    return 1;
}

// The import's settings from the options; false, with status set, when an
// option is malformed.
bool ReadSettings(CommandLine& command, FontImport::Settings& settings, int& status)
{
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
        if (!command.IntOption(CommandLine::kBaseline, 0, GlyphPlacement::kHeight - 1, value)) {
            status = command.Usage(QStringLiteral("--baseline needs a row from 0 to 31, not '%1'")
                                       .arg(command.Value(CommandLine::kBaseline)));
            return false;
        }
        settings.baseline = value;
    }
    if (settings.chars.IsEmpty()) {
        status = command.BadInput(QStringLiteral("--chars %1").arg(command.Value(CommandLine::kChars)),
                                  QStringLiteral("the range is empty"));
        return false;
    }
    return true;
}

// The summary line: what was read, and what became of every character.
QString Summary(const QString& path, const FontImport& import, const FontImport::Result& result)
{
    QString what = import.Description();
    if (import.FontKind() == FontImport::Kind::Outline)
        what += QStringLiteral(" at %1 px, baseline row %2").arg(result.size).arg(result.baseline);
    if (!import.UsesUnicode())
        what += QStringLiteral(", read by its own character codes (it has no Unicode map)");
    const int characters = int(result.glyphs.size());
    // The clipped characters by code, so that the user knows which to touch up.
    constexpr int kNamedClipped = 12;
    QStringList clipped;
    for (std::size_t i = 0; i < result.clippedChars.size() && i < std::size_t(kNamedClipped); ++i)
        clipped << QString::number(result.clippedChars[i]);
    if (result.clippedChars.size() > std::size_t(kNamedClipped))
        clipped << QStringLiteral("...");
    return QStringLiteral("%1: %2: %3: %4 characters in %5 %6: %7 from the font, %8 blank "
                          "(%9 not in the font, %10 outside --chars), %11 clipped to 16x32%12\n")
        .arg(CommandLine::ProgramName(), path, what)
        .arg(characters)
        .arg(result.blocks.size())
        .arg(result.blocks.size() == 1 ? QStringLiteral("block") : QStringLiteral("blocks"))
        .arg(result.fromFont)
        .arg(result.missing + result.outside)
        .arg(result.missing)
        .arg(result.outside)
        .arg(result.clipped)
        .arg(clipped.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(clipped.join(QStringLiteral(", "))));
}

} // namespace

QStringList FontCommand::Options()
{
    return {CommandLine::kOutput, CommandLine::kLf,   CommandLine::kSheet,   CommandLine::kChars,
            CommandLine::kAlign,  CommandLine::kSize, CommandLine::kBaseline};
}

int FontCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'font' takes one font file or family name"));
    const bool toSheet = command.IsSet(CommandLine::kSheet);
    if (toSheet && command.IsSet(CommandLine::kOutput))
        return command.Usage(QStringLiteral("give either -o for the data text or --sheet for a picture"));
    if (toSheet && command.IsSet(CommandLine::kLf))
        return command.Usage(QStringLiteral("--lf goes with the data text, not with --sheet"));
    int status = CommandLine::kSuccess;
    if (toSheet && !command.CheckPictureOutput(command.Value(CommandLine::kSheet), status))
        return status;

    FontImport::Settings settings;
    if (!ReadSettings(command, settings, status))
        return status;

    // A file, or an installed family found as the desktop finds it.
    const QString font = args[0];
    QString path = font;
    int faceIndex = 0;
    const bool family = !NamesFontFile(font);
    if (family) {
        const FontLocator::Found found = FontLocator::Find(font);
        if (!found.ok())
            return command.BadInput(font, found.reason);
        path = found.path;
        faceIndex = found.index;
    }
    FontImport import;
    QString reason;
    if (!import.Open(path, faceIndex, reason))
        return command.BadInput(path, reason);
    const bool outline = import.FontKind() == FontImport::Kind::Outline;
    if (outline && command.IsSet(CommandLine::kAlign))
        return command.Usage(QStringLiteral("--align is for bitmap and console fonts; %1 is an outline font").arg(path));
    for (const QString& name : {CommandLine::kSize, CommandLine::kBaseline}) {
        if (!outline && command.IsSet(name))
            return command.Usage(QStringLiteral("--%1 is for outline fonts; %2 is a %3")
                                     .arg(name, path, import.Description()));
    }
    FontImport::Result result;
    if (!import.Render(settings, result, reason))
        return command.BadInput(path, reason);

    if (toSheet) {
        const int count = int(result.glyphs.size());
        status = command.WritePicture(command.Value(CommandLine::kSheet),
                                      BlockPictures::Sheet(result.glyphs, SheetColumns(count)));
    } else {
        Font imported(int(result.blocks.size()));
        for (int c = 0; c < imported.CharacterCount(); ++c)
            imported.SetGlyph(c, result.glyphs[std::size_t(c)]);
        status = command.WriteText(imported.Text(command.LineEnd()).toLatin1());
    }
    if (status != CommandLine::kSuccess)
        return status;

    if (family)
        command.PrintError(QStringLiteral("%1: %2: %3\n").arg(CommandLine::ProgramName(), font, path));
    command.PrintError(Summary(path, import, result));
    return CommandLine::kSuccess;
}
