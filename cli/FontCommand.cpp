#include "cli/FontCommand.h"

#include "cli/CommandLine.h"
#include "files/FileName.h"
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
    static const QStringList suffixes = {
        QStringLiteral("ttf"),   QStringLiteral("otf"),  QStringLiteral("ttc"), QStringLiteral("otc"),
        QStringLiteral("pfb"),   QStringLiteral("pfa"),  QStringLiteral("bdf"), QStringLiteral("pcf"),
        QStringLiteral("psf"),   QStringLiteral("psfu"), QStringLiteral("gz"),  QStringLiteral("woff"),
        QStringLiteral("woff2"), QStringLiteral("fon"),  QStringLiteral("fnt"),
    };
    return FileName::Exists(font) || font.contains(u'/')
           || suffixes.contains(QFileInfo(font).suffix(), Qt::CaseInsensitive);
}

// A usage error for the command: status set, false to stop.
bool Refuse(CommandLine& command, const QString& message, int& status)
{
    status = command.Usage(message);
    return false;
}

// A number option into an optional setting, when it is set.
bool ReadOptional(CommandLine& command, const QString& name, int low, int high, const QString& needs,
                  std::optional<int>& setting, int& status)
{
    if (!command.IsSet(name))
        return true;
    int value = 0;
    if (!command.ReadNumber(name, low, high, needs, value, status))
        return false;
    setting = value;
    return true;
}

QString PixelsPerEm()
{
    return QStringLiteral("pixels per em from 1 to %1").arg(kMaxSize);
}

bool ReadChars(CommandLine& command, FontImport::Settings& settings, int& status)
{
    if (!command.IsSet(CommandLine::kChars))
        return true;
    QString reason;
    const std::optional<CharRange> chars = CharRange::Parse(command.Value(CommandLine::kChars), reason);
    if (!chars)
        return Refuse(command, QStringLiteral("--chars: %1").arg(reason), status);
    settings.chars = *chars;
    return true;
}

bool ReadAlign(CommandLine& command, FontImport::Settings& settings, int& status)
{
    if (!command.IsSet(CommandLine::kAlign))
        return true;
    const std::optional<GlyphPlacement::Align> align = GlyphPlacement::ParseAlign(command.Value(CommandLine::kAlign));
    if (!align) {
        status = command.BadValue(CommandLine::kAlign, QStringLiteral("centre or top-left"));
        return false;
    }
    settings.align = *align;
    return true;
}

bool ReadOffset(CommandLine& command, FontImport::Settings& settings, int& status)
{
    if (!command.IsSet(CommandLine::kOffset))
        return true;
    static const QRegularExpression pattern(QStringLiteral("^\\s*(-?\\d{1,3})\\s*,\\s*(-?\\d{1,3})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(command.Value(CommandLine::kOffset));
    const int x = m.hasMatch() ? m.captured(1).toInt() : 0, y = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!m.hasMatch() || std::abs(x) >= GlyphPlacement::kWidth || std::abs(y) >= GlyphPlacement::kHeight) {
        status = command.BadValue(CommandLine::kOffset,
                                  QStringLiteral("X,Y such as 1,-2 (X from -15 to 15, Y from -31 to 31)"));
        return false;
    }
    settings.offset = QPoint(x, y);
    return true;
}

bool ReadFit(CommandLine& command, FontImport::Settings& settings, int& status)
{
    if (!command.IsSet(CommandLine::kFit))
        return true;
    const QString fit = command.Value(CommandLine::kFit);
    if (fit == QLatin1String("cell")) {
        settings.fit = FontImport::Fit::Cell;
    } else if (fit == QLatin1String("height")) {
        settings.fit = FontImport::Fit::Height;
    } else {
        status = command.BadValue(CommandLine::kFit, QStringLiteral("cell or height"));
        return false;
    }
    if (command.IsSet(CommandLine::kSize))
        return Refuse(command, QStringLiteral("give either --size or --fit"), status);
    return true;
}

bool ReadHinting(CommandLine& command, FontImport::Settings& settings, int& status)
{
    if (!command.IsSet(CommandLine::kHinting))
        return true;
    const QString hinting = command.Value(CommandLine::kHinting);
    if (hinting == QLatin1String("full")) {
        settings.hinting = FontImport::Hinting::Full;
    } else if (hinting == QLatin1String("light")) {
        settings.hinting = FontImport::Hinting::Light;
    } else if (hinting == QLatin1String("none")) {
        settings.hinting = FontImport::Hinting::None;
    } else {
        status = command.BadValue(CommandLine::kHinting, QStringLiteral("full, light or none"));
        return false;
    }
    return true;
}

// The import's settings from the options, read in this order (the first
// malformed one is reported); false, with status set, when one is.
bool ReadSettings(CommandLine& command, FontImport::Settings& settings, int& status)
{
    return ReadChars(command, settings, status) && ReadAlign(command, settings, status)
           && ReadOptional(command, CommandLine::kSize, 1, kMaxSize, PixelsPerEm(), settings.size, status)
           && ReadOptional(command, CommandLine::kBaseline, 0, GlyphPlacement::kHeight - 1,
                           QStringLiteral("a row from 0 to 31"), settings.baseline, status)
           && ReadOffset(command, settings, status) && ReadFit(command, settings, status)
           && ReadOptional(command, CommandLine::kWidth, 1, kMaxSize, PixelsPerEm(), settings.width, status)
           && ReadOptional(command, CommandLine::kThreshold, 0, 255, QStringLiteral("a coverage from 0 to 255"),
                           settings.threshold, status)
           && ReadHinting(command, settings, status)
           && command.ReadNumber(CommandLine::kBold, 0, kMaxBold, QStringLiteral("pixels from 0 to %1").arg(kMaxBold),
                                 settings.bold, status);
}

// --sheet against the data text's options, and the sheet's picture type.
bool CheckOutput(CommandLine& command, int& status)
{
    if (!command.IsSet(CommandLine::kSheet))
        return true;
    if (command.IsSet(CommandLine::kOutput))
        return Refuse(command, QStringLiteral("give either -o for the data text or --sheet for a picture"), status);
    if (command.IsSet(CommandLine::kLf))
        return Refuse(command, QStringLiteral("--lf goes with the data text, not with --sheet"), status);
    if (!command.CheckPictureOutput(command.Value(CommandLine::kSheet), status))
        return false;
    if (command.IsSet(CommandLine::kInto))
        return Refuse(command, QStringLiteral("--into goes with the data text, not with --sheet"), status);
    if (command.IsSet(CommandLine::kFormat) || command.IsSet(CommandLine::kName))
        return Refuse(command, QStringLiteral("--format and --name go with the data text, not with --sheet"), status);
    return true;
}

// Opens the font: a file, or an installed family found as the desktop
// finds it (family); face, from 0, picks another face of its file. path is
// the file opened.
bool OpenFont(CommandLine& command, const QString& font, bool family, int face, FontImport& import, QString& path,
              int& status)
{
    path = font;
    int faceIndex = 0;
    if (family) {
        const FontLocator::Found found = FontLocator::Find(font);
        if (!found.ok()) {
            status = command.BadInput(font, found.reason);
            return false;
        }
        path = found.path;
        faceIndex = found.index;
    }
    if (face >= 0)
        faceIndex = face;
    QString reason;
    if (!import.Open(path, faceIndex, reason)) {
        status = command.BadInput(path, reason);
        return false;
    }
    return true;
}

// The options of one kind of font given for the other kind.
bool CheckOptionsSuitFont(CommandLine& command, const FontImport& import, const QString& path, int& status)
{
    const bool outline = import.FontKind() == FontImport::Kind::Outline;
    if (outline && command.IsSet(CommandLine::kAlign))
        return Refuse(command,
                      QStringLiteral("--align is for bitmap and console fonts; %1 is an outline font").arg(path),
                      status);
    for (const QString& name : {CommandLine::kSize, CommandLine::kBaseline, CommandLine::kFit, CommandLine::kWidth,
                                CommandLine::kThreshold, CommandLine::kHinting, CommandLine::kBold}) {
        if (!outline && command.IsSet(name))
            return Refuse(command,
                          QStringLiteral("--%1 is for outline fonts; %2 is a %3").arg(name, path, import.Description()),
                          status);
    }
    return true;
}

// Over the text: the characters rendered from the font replace theirs;
// every other character stays as it was, and blocks the range reaches past
// the text's end are added blank.
Font MergedInto(std::vector<Block> into, const FontImport::Result& result)
{
    const int blocks = std::max(int(into.size()), result.blocks.empty() ? 0 : result.blocks.back() + 1);
    into.resize(std::size_t(blocks));
    Font merged(std::move(into));
    for (std::size_t i = 0; i < result.blocks.size(); ++i) {
        for (int half = 0; half < 2; ++half) {
            const int c = 2 * result.blocks[i] + half;
            if (result.rendered[std::size_t(c)])
                merged.SetGlyph(c, result.glyphs[2 * i + std::size_t(half)]);
        }
    }
    return merged;
}

// The result spanning the blocks from the first the range touches to the
// last, those between that it does not touch blank, so that every
// character keeps its block: block
// first + k holds characters 2(first + k) and 2(first + k) + 1 (a range
// with gaps, 48-57,65-90, gives blocks 24 to 45).
FontImport::Result Spanned(const FontImport::Result& result)
{
    if (result.blocks.empty())
        return result;
    FontImport::Result spanned = result;
    const int first = result.blocks.front();
    const int count = result.blocks.back() - first + 1;
    spanned.blocks.clear();
    for (int b = first; b < first + count; ++b)
        spanned.blocks.push_back(b);
    spanned.glyphs.assign(std::size_t(2 * count), GlyphRows{});
    for (std::size_t i = 0; i < result.blocks.size(); ++i) {
        for (std::size_t half = 0; half < 2; ++half)
            spanned.glyphs[std::size_t(2 * (result.blocks[i] - first)) + half] = result.glyphs[2 * i + half];
    }
    return spanned;
}

// The blocks the range spans, alone.
Font Imported(const FontImport::Result& result)
{
    Font imported(int(result.blocks.size()));
    for (int c = 0; c < imported.CharacterCount(); ++c)
        imported.SetGlyph(c, result.glyphs[std::size_t(c)]);
    return imported;
}

// The sheet, the data text over --into's, or the data text alone.
int WriteImport(CommandLine& command, const FontImport::Result& result, std::vector<Block> into)
{
    if (command.IsSet(CommandLine::kSheet)) {
        const int count = int(result.glyphs.size());
        return command.WritePicture(command.Value(CommandLine::kSheet),
                                    BlockPictures::Sheet(result.glyphs, BlockPictures::FillingColumns(count)));
    }
    const Font font = command.IsSet(CommandLine::kInto) ? MergedInto(std::move(into), result) : Imported(result);
    return command.WriteBlocks(font.Blocks());
}

}  // namespace

QStringList FontCommand::Options()
{
    return {CommandLine::kOutput, CommandLine::kLf,    CommandLine::kSheet,     CommandLine::kChars,
            CommandLine::kAlign,  CommandLine::kSize,  CommandLine::kBaseline,  CommandLine::kOffset,
            CommandLine::kFit,    CommandLine::kWidth, CommandLine::kThreshold, CommandLine::kHinting,
            CommandLine::kBold,   CommandLine::kFace,  CommandLine::kInto,      CommandLine::kFormat,
            CommandLine::kName};
}

int FontCommand::Run(CommandLine& command, const QStringList& args)
{
    if (args.size() != 1)
        return command.Usage(QStringLiteral("'font' takes one font file or family name"));
    int status = CommandLine::kSuccess;
    if (!CheckOutput(command, status) || !command.ReadDataForm(status))
        return status;
    FontImport::Settings settings;
    if (!ReadSettings(command, settings, status))
        return status;
    int face = -1;
    if (!command.ReadNumber(CommandLine::kFace, 0, kMaxFace, QStringLiteral("a face number from 0"), face, status))
        return status;
    // The text imported over, read before anything is written (it may be
    // the output file itself).
    std::vector<Block> into;
    if (command.IsSet(CommandLine::kInto) && !command.ReadBlocks(command.Value(CommandLine::kInto), into, status))
        return status;

    const QString font = args[0];
    const bool family = !NamesFontFile(font);
    FontImport import;
    QString path;
    if (!OpenFont(command, font, family, face, import, path, status)
        || !CheckOptionsSuitFont(command, import, path, status))
        return status;
    FontImport::Result rendered;
    QString reason;
    if (!import.Render(settings, rendered, reason))
        return command.BadInput(path, reason);
    // A font of which not one glyph could be read gives nothing to write:
    // that is a failure, not a font of blanks. Glyphs that cannot be read
    // are a damaged font; no glyph for any of the 256 characters is a font
    // that holds none of them. A --chars the font does not cover, or an
    // import over --into's text, stays a font of blanks, as asked.
    const bool damaged = rendered.unreadable > 0;
    if (rendered.fromFont == 0 && !command.IsSet(CommandLine::kInto)
        && (damaged || !command.IsSet(CommandLine::kChars))) {
        const QString why = damaged ? QStringLiteral("%1 cannot be read (%2)")
                                          .arg(rendered.unreadable)
                                          .arg(FontImportSummary::NameChars(rendered.unreadableChars))
                                    : QStringLiteral("it has none of the characters 0 to 255");
        return command.BadInput(path, QStringLiteral("no glyph could be read from the font: %1").arg(why));
    }
    // Over --into's text the characters go to their own blocks anyway. The
    // summary tells of the import, the blocks the range touches, as the
    // Import Font dialog's does.
    const FontImport::Result result = command.IsSet(CommandLine::kInto) ? rendered : Spanned(rendered);
    status = WriteImport(command, result, std::move(into));
    if (status != CommandLine::kSuccess)
        return status;

    if (family)
        command.PrintError(QStringLiteral("%1: %2: %3\n")
                               .arg(CommandLine::ProgramName(), FileName::Shown(font), FileName::Shown(path)));
    command.PrintError(
        QStringLiteral("%1: %2: %3\n")
            .arg(CommandLine::ProgramName(), FileName::Shown(path), FontImportSummary::Text(import, rendered)));
    return CommandLine::kSuccess;
}
