/*
 * Turns a command line into one call of a mode's command. The constructor teaches one shared
 * parser the options of all the modes; Run then parses, answers help and version itself, picks a
 * row of kModes by the first word and calls through that row's function pointers. Because the
 * modes share the parser, an option of the wrong mode still parses and is held against the chosen
 * row's list afterwards. The mode's command receives m_command, which holds the parser and the
 * streams, so it must run only after a successful parse.
 */
#include "cli/VeltrinData.h"

#include "cli/DiffCommand.h"
#include "cli/FontCommand.h"
#include "cli/PairCommand.h"
#include "cli/PreviewCommand.h"
#include "cli/SheetCommand.h"
#include "cli/ShowCommand.h"
#include "cli/UnpackCommand.h"
#include "files/FileName.h"
#include "res/VersionText.h"

#include <QFileInfo>

namespace {

// Maintained by hand apart from the option list and kModes, so a new mode or option has to be
// described here as well. Keep it to ASCII: fromLatin1 makes one character of each byte, so a
// letter stored as two UTF-8 bytes would show as two characters in the help.
const char* const kDescription = "Character data text for glyph pairs, whole font sheets and fonts, and back.\n"
                                 "\n"
                                 "  veltrin-data [pair] [LEFT RIGHT]\n"
                                 "      The data text of two glyph pictures, LEFT in the even bits and\n"
                                 "      RIGHT in the odd bits; with no pictures, of the built-in pair.\n"
                                 "  veltrin-data sheet SHEET [--cell WxH]\n"
                                 "      The data text of a font sheet: cells in reading order,\n"
                                 "      characters 2k and 2k+1 forming block k.\n"
                                 "  veltrin-data unpack TEXT (--left L --right R | --sheet S [--columns N])\n"
                                 "      Data text back into pictures: one block into two glyph pictures,\n"
                                 "      any number of blocks into a font sheet of 16x32 cells.\n"
                                 "  veltrin-data font FONT [--chars LIST] [--into TEXT] [--face N]\n"
                                 "                         [--align A] [--offset X,Y] [--fit F] [--size PX]\n"
                                 "                         [--width PX] [--baseline ROW] [--threshold N]\n"
                                 "                         [--hinting H] [--bold PX] [-o FILE | --sheet S]\n"
                                 "      The data text (or a font sheet) of characters 0 to 255 of a font\n"
                                 "      file or installed family: TrueType, OpenType, BDF, PCF or console\n"
                                 "      font (PSF), gzip-compressed too.\n"
                                 "  veltrin-data preview TEXT --text STRING -o PICTURE [--scale N]\n"
                                 "                       [--first-block K]\n"
                                 "      A picture of STRING set in the glyphs of a data text.\n"
                                 "  veltrin-data show TEXT\n"
                                 "      A map of a font for a terminal or a diff: each character's number\n"
                                 "      and name, its glyph drawn with '#' and '.'.\n"
                                 "  veltrin-data diff A B [--picture FILE]\n"
                                 "      The characters that differ between two fonts, drawn before and\n"
                                 "      after; exit status 0 the same, 1 different, 2 trouble.\n"
                                 "\n"
                                 "A picture or TEXT given as '-' is read from standard input. Pictures are\n"
                                 "resampled to 16x32; a pixel is 0 when exactly white, 1 otherwise.";

}  // namespace

// Nothing is parsed here; a bad command line first shows in Run, which fetches the same parser
// from m_command.
VeltrinData::VeltrinData(QIODevice* in, QIODevice* out, QIODevice* err) : m_command(in, out, err)
{
    QCommandLineParser& parser = m_command.Parser();
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    // Letters after a single dash are short options, and a value may be joined on: -oout.txt means
    // -o with the value out.txt. Long names therefore need two dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // An entry with a third string takes a value; one without, such as kLf, is a plain flag. Names
    // are shared by all modes, so --sheet has one entry serving both unpack and font. Help and
    // version are ordinary flags too, which is why Run has to answer them.
    parser.addOptions({
        {{QStringLiteral("o"), CommandLine::kOutput},
         QStringLiteral("Write the data text to FILE (atomically) instead of standard output; preview: the picture."),
         QStringLiteral("FILE")},
        {CommandLine::kLf, QStringLiteral("End lines with LF alone instead of CR LF.")},
        {CommandLine::kFormat,
         QStringLiteral("pair, sheet, font: the output form, long (default), long-hex, c, asm or bytes."),
         QStringLiteral("FORM")},
        {CommandLine::kName,
         QStringLiteral("pair, sheet, font: the name of the data in the c and asm forms (default: from -o's file "
                        "name)."),
         QStringLiteral("NAME")},
        {CommandLine::kCell, QStringLiteral("sheet: the size of one character cell (default 16x32)."),
         QStringLiteral("WxH")},
        {CommandLine::kLeft, QStringLiteral("unpack: write the left glyph of the one block to FILE."),
         QStringLiteral("FILE")},
        {CommandLine::kRight, QStringLiteral("unpack: write the right glyph of the one block to FILE."),
         QStringLiteral("FILE")},
        {CommandLine::kSheet, QStringLiteral("unpack, font: write all glyphs as a font sheet to FILE."),
         QStringLiteral("FILE")},
        {CommandLine::kColumns,
         QStringLiteral("unpack: cells across the sheet (default: the most up to 16 that fill the last row)."),
         QStringLiteral("N")},
        {CommandLine::kChars,
         QStringLiteral("font: the characters, such as 32-126 or 48-57,65-90 (default 0-255); FIRST-LAST=>SLOT puts "
                        "other code points into slots from SLOT on."),
         QStringLiteral("LIST")},
        {CommandLine::kAlign, QStringLiteral("font: where a smaller bitmap cell sits, centre (default) or top-left."),
         QStringLiteral("A")},
        {CommandLine::kOffset,
         QStringLiteral("font: move every placed glyph X columns right and Y rows down (negative: left, up)."),
         QStringLiteral("X,Y")},
        {CommandLine::kSize,
         QStringLiteral("font: an outline font's size in pixels per em (default: chosen by --fit)."),
         QStringLiteral("PX")},
        {CommandLine::kFit,
         QStringLiteral("font: an outline font's size, cell (default: the largest at which the characters' ink fits "
                        "16x32) or height (ascender and descender fill 32 rows)."),
         QStringLiteral("F")},
        {CommandLine::kWidth,
         QStringLiteral("font: an outline font's size across in pixels per em, to condense or widen it."),
         QStringLiteral("PX")},
        {CommandLine::kBaseline, QStringLiteral("font: the row (0 to 31) an outline font's glyphs stand on."),
         QStringLiteral("ROW")},
        {CommandLine::kThreshold,
         QStringLiteral(
             "font: render an outline font antialiased and make ink where the coverage is above N (0 to 255)."),
         QStringLiteral("N")},
        {CommandLine::kHinting, QStringLiteral("font: an outline font's hinting, full (default), light or none."),
         QStringLiteral("H")},
        {CommandLine::kBold, QStringLiteral("font: embolden an outline font's strokes by PX pixels (0 to 8)."),
         QStringLiteral("PX")},
        {CommandLine::kFace, QStringLiteral("font: the face N (from 0) of a font collection (.ttc, .otc)."),
         QStringLiteral("N")},
        {CommandLine::kInto, QStringLiteral("font: import over the data text TEXT, keeping its other characters."),
         QStringLiteral("TEXT")},
        {CommandLine::kPicture,
         QStringLiteral("diff: draw the changed characters before, after and with their changes to FILE."),
         QStringLiteral("FILE")},
        {CommandLine::kFirstBlock, QStringLiteral("preview: the number of the text's first block (default 0)."),
         QStringLiteral("K")},
        {CommandLine::kText, QStringLiteral("preview: the text to draw."), QStringLiteral("STRING")},
        {CommandLine::kScale, QStringLiteral("preview: draw each pixel N x N (default 1)."), QStringLiteral("N")},
        {{QStringLiteral("h"), CommandLine::kHelp}, QStringLiteral("Show this help and exit.")},
        {{QStringLiteral("v"), CommandLine::kVersion}, QStringLiteral("Show the version and exit.")},
    });
    // Positional arguments are declared for the help text only. The parser does not check their
    // number or wording; Run and the mode's command do that.
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("pair (the default), sheet, unpack, font, preview, show or diff."),
                                 QStringLiteral("[pair|sheet|unpack|font|preview|show|diff]"));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The pictures, the data text or the font."),
                                 QStringLiteral("[FILE...]"));
}

QString VeltrinData::Version()
{
    // QStringLiteral needs a literal, so VELTRIN_VERSION must expand to a quoted string, not to a
    // variable.
    return QStringLiteral(VELTRIN_VERSION);
}

namespace {

// A mode: its name, the options it takes, and what runs it.
struct Mode {
    // Compared with the first word exactly, case included, so "Sheet" does not select "sheet".
    const char* name;
    // A function rather than a list, so the table holds only addresses and a list is built just
    // for the mode that runs.
    QStringList (*options)();
    // Receives the words after the mode's name; its result becomes the exit status unchanged.
    int (*run)(CommandLine&, const QStringList&);
};

// The pair must stay in the first row: Run starts from &kModes[0] as the default and compares
// against that address later. The order of the rows is also the order in which ModeNames lists
// them.
const Mode kModes[] = {
    {"pair", PairCommand::Options, PairCommand::Run},          {"sheet", SheetCommand::Options, SheetCommand::Run},
    {"unpack", UnpackCommand::Options, UnpackCommand::Run},    {"font", FontCommand::Options, FontCommand::Run},
    {"preview", PreviewCommand::Options, PreviewCommand::Run}, {"show", ShowCommand::Options, ShowCommand::Run},
    {"diff", DiffCommand::Options, DiffCommand::Run},
};

// "pair, sheet, unpack, font and preview".
QString ModeNames()
{
    QStringList names;
    for (const Mode& m : kModes)
        names << QLatin1String(m.name);
    // The last name is taken off so that "and" can stand before it: the seven rows give "pair,
    // sheet, unpack, font, preview, show and diff". This needs a table with at least one row.
    const QString last = names.takeLast();
    return names.join(QLatin1String(", ")) + QLatin1String(" and ") + last;
}

// True when the first word, which is not a mode, is a mistyped mode rather
// than a picture: a plain word (letters, digits, '-' and '_', no dot, no
// folder) that names no file, given where a pair could not take it anyway
// (a pair takes no picture or two).
bool LooksLikeMode(const QStringList& args)
{
    // No words means the built-in pair and two words are taken as its pictures, so "shwo a.txt"
    // passes on to the pair while "shwo" alone is examined. The empty test also guards first()
    // below.
    if (args.isEmpty() || args.size() == 2)
        return false;
    const QString& word = args.first();
    // The lone dash has to be caught before the loop, which accepts '-' as part of a word. A
    // picture saved without an extension is kept by the existence test.
    if (word == QLatin1String("-") || FileName::Exists(word))
        return false;
    for (const QChar c : word) {
        // isLetterOrNumber also accepts letters such as é, so the 0x7f limit is what restricts the
        // word to ASCII. "glyph.png" fails at the dot and "in/glyph" at the slash.
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_') || c.unicode() > 0x7f)
            return false;
    }
    return true;
}

}  // namespace

// The order decides what wins: a parse error comes before help, help before version, and both
// before the mode is looked at. So "sheet --help" prints the general help.
int VeltrinData::Run(const QStringList& arguments)
{
    QCommandLineParser& parser = m_command.Parser();
    if (!parser.parse(arguments.isEmpty() ? QStringList{ProgramName()} : arguments)) {
        // Qt's message is a sentence; ours is one lower-case clause.
        QString message = parser.errorText();
        // For example, "Unknown option 'x'." becomes "unknown option 'x'".
        if (message.endsWith(u'.'))
            message.chop(1);
        if (!message.isEmpty())
            message[0] = message[0].toLower();
        return m_command.Usage(message);
    }
    if (parser.isSet(CommandLine::kHelp)) {
        QString help = parser.helpText();
        // Qt names the program by the path it was started from, which may
        // hold spaces ("C:\\Program Files\\..."); the help names it as users
        // type it. The path ends where the usage line's options begin.
        const QLatin1String usage("Usage: ");
        // The search starts behind the seven characters of "Usage: ", so a hit is never below 7
        // and the length replaced below cannot be negative.
        const int end = help.indexOf(QLatin1String(" [options]"), usage.size());
        // If either marker is absent, as in a translated help text, indexOf gives -1 or startsWith
        // fails and the text is printed as Qt made it.
        if (help.startsWith(usage) && end > 0)
            help.replace(usage.size(), end - usage.size(), ProgramName());
        m_command.PrintOutput(help);
        return kSuccess;
    }
    if (parser.isSet(CommandLine::kVersion)) {
        m_command.PrintOutput(VersionText(ProgramName()));
        return kSuccess;
    }

    // The first word names the mode; without one, it is a pair.
    QStringList args = parser.positionalArguments();
    // Stays on the pair when no name matches, and args then keeps its first word as a picture.
    const Mode* mode = &kModes[0];
    for (const Mode& m : kModes) {
        // A mode's name wins over a file of the same name; such a file can be given as ./sheet.
        // The empty test is needed because first() requires an element.
        if (!args.isEmpty() && args.first() == QLatin1String(m.name)) {
            mode = &m;
            args.removeFirst();
            // Without the break the remaining rows would be compared with the next word: "sheet
            // font" would go on to select font once "sheet" had been removed.
            break;
        }
    }
    // Comes before the option check, so a mistyped mode is reported as that and not as an option
    // the pair does not take.
    if (mode == &kModes[0] && LooksLikeMode(args))
        return m_command.Usage(QStringLiteral("unknown mode '%1': the modes are %2").arg(args.first(), ModeNames()));
    int status = kSuccess;
    // On false the run ends before the mode's command starts, and status, filled in by the call,
    // is the exit status.
    if (!m_command.CheckOnlyOptions(QLatin1String(mode->name), mode->options(), status))
        return status;
    // The number of remaining words is not checked here, so each command must cope with none or
    // too many. Passing the result straight through lets diff give 1 its own meaning, "different".
    return mode->run(m_command, args);
}
