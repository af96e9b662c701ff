#include "cli/VeltrinData.h"

#include "cli/BlockPictures.h"
#include "chardata/BuildCharacterData.h"
#include "res/BuiltinGlyphs.h"
#include "glyph/CImage.h"
#include "glyph/LoadGlyph.h"
#include "glyph/PictureWriter.h"
#include "cli/DataTextInput.h"
#include "cli/DataTextParser.h"
#include "cli/FontSheet.h"
#include "cli/PictureInput.h"
#include "cli/PictureOutput.h"
#include "cli/QuietStandardError.h"
#include "cli/TextOutput.h"
#include "res/resource.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

constexpr int kMaxColumns = 4096;

const QString kOutput = QStringLiteral("output");
const QString kLf = QStringLiteral("lf");
const QString kCell = QStringLiteral("cell");
const QString kLeft = QStringLiteral("left");
const QString kRight = QStringLiteral("right");
const QString kSheet = QStringLiteral("sheet");
const QString kColumns = QStringLiteral("columns");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

const char* const kDescription =
    "Character data text for glyph pairs and whole font sheets, and back.\n"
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
    "\n"
    "A picture or TEXT given as '-' is read from standard input. Pictures are\n"
    "resampled to 16x32; a pixel is 0 when exactly white, 1 otherwise.";

} // namespace

VeltrinData::VeltrinData(QIODevice* in, QIODevice* out, QIODevice* err)
    : m_in(in), m_out(out), m_err(err)
{
    m_parser.setApplicationDescription(QString::fromLatin1(kDescription));
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    m_parser.addOptions({
        {{QStringLiteral("o"), kOutput}, QStringLiteral("Write the data text to FILE (atomically) instead of standard output."), QStringLiteral("FILE")},
        {kLf, QStringLiteral("End lines with LF alone instead of CR LF.")},
        {kCell, QStringLiteral("sheet: the size of one character cell (default 16x32)."), QStringLiteral("WxH")},
        {kLeft, QStringLiteral("unpack: write the left glyph of the one block to FILE."), QStringLiteral("FILE")},
        {kRight, QStringLiteral("unpack: write the right glyph of the one block to FILE."), QStringLiteral("FILE")},
        {kSheet, QStringLiteral("unpack: write all glyphs as a font sheet to FILE."), QStringLiteral("FILE")},
        {kColumns, QStringLiteral("unpack: cells across the sheet (default 16, at most the number of glyphs)."), QStringLiteral("N")},
        {{QStringLiteral("h"), kHelp}, QStringLiteral("Show this help and exit.")},
        {{QStringLiteral("v"), kVersion}, QStringLiteral("Show the version and exit.")},
    });
    m_parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("pair (the default), sheet or unpack."),
                                   QStringLiteral("[pair|sheet|unpack]"));
    m_parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The pictures or the data text."),
                                   QStringLiteral("[FILE...]"));
}

QString VeltrinData::Version()
{
    return QStringLiteral(VELTRIN_VERSION);
}

void VeltrinData::Print(QIODevice* device, const QString& text)
{
    if (device)
        device->write(text.toUtf8());
}

int VeltrinData::Usage(const QString& message)
{
    Print(m_err, QStringLiteral("%1: %2 (see %1 --help)\n").arg(ProgramName(), message));
    return kBadUsage;
}

int VeltrinData::BadInput(const QString& name, const QString& message)
{
    Print(m_err, QStringLiteral("%1: %2: %3\n").arg(ProgramName(), name, message));
    return kBadInput;
}

QString VeltrinData::LineEnd() const
{
    return m_parser.isSet(kLf) ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

bool VeltrinData::CheckOnlyOptions(const QString& mode, const QStringList& allowed, int& status)
{
    for (const QString& name : {kOutput, kLf, kCell, kLeft, kRight, kSheet, kColumns}) {
        if (m_parser.isSet(name) && !allowed.contains(name)) {
            status = Usage(QStringLiteral("option --%1 does not apply to '%2'").arg(name, mode));
            return false;
        }
    }
    return true;
}

int VeltrinData::Run(const QStringList& arguments)
{
    if (!m_parser.parse(arguments.isEmpty() ? QStringList{ProgramName()} : arguments))
    {
        // Qt's message is a sentence; ours is one lower-case clause.
        QString message = m_parser.errorText();
        if (message.endsWith(u'.'))
            message.chop(1);
        if (!message.isEmpty())
            message[0] = message[0].toLower();
        return Usage(message);
    }
    if (m_parser.isSet(kHelp)) {
        QString help = m_parser.helpText();
        // Qt names the program by its path; the help names it as users type it.
        const int end = help.indexOf(u' ', 7);
        if (help.startsWith(QLatin1String("Usage: ")) && end > 0)
            help.replace(7, end - 7, ProgramName());
        Print(m_out, help);
        return kSuccess;
    }
    if (m_parser.isSet(kVersion)) {
        Print(m_out, QStringLiteral("%1 %2\n").arg(ProgramName(), Version()));
        return kSuccess;
    }

    QStringList args = m_parser.positionalArguments();
    const QString first = args.isEmpty() ? QString() : args.first();
    if (first == QLatin1String("sheet") || first == QLatin1String("unpack") || first == QLatin1String("pair"))
        args.removeFirst();

    int status = kSuccess;
    if (first == QLatin1String("sheet")) {
        if (!CheckOnlyOptions(first, {kOutput, kLf, kCell}, status))
            return status;
        return RunSheet(args);
    }
    if (first == QLatin1String("unpack")) {
        if (!CheckOnlyOptions(first, {kLeft, kRight, kSheet, kColumns}, status))
            return status;
        return RunUnpack(args);
    }
    if (!CheckOnlyOptions(QStringLiteral("pair"), {kOutput, kLf}, status))
        return status;
    return RunPair(args);
}

int VeltrinData::WriteText(const QByteArray& text)
{
    TextOutput output;
    QString reason;
    const QString path = m_parser.value(kOutput);
    if (!output.Open(path, m_out, reason))
        return BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
    output.Write(text);
    if (!output.Commit(reason))
        return BadInput(output.Name(), QStringLiteral("cannot write: %1").arg(reason));
    return kSuccess;
}

int VeltrinData::RunPair(const QStringList& pictures)
{
    if (pictures.size() != 0 && pictures.size() != 2)
        return Usage(QStringLiteral("give two pictures, LEFT and RIGHT, or none for the built-in pair"));
    if (pictures.size() == 2 && PictureInput::IsStandardInput(pictures[0])
        && PictureInput::IsStandardInput(pictures[1]))
        return Usage(QStringLiteral("standard input ('-') can be read for one picture only"));

    // The glyph images live through the loads, so that the codec session
    // starts once for the pair.
    CImage left, right;
    GlyphLoad glyphs[2];
    if (pictures.isEmpty()) {
        // The previews start with the built-in glyphs and the glyph images
        // are 16 x 32 copies of them.
        glyphs[0] = GlyphFromPicture(LoadBitmapResource(IDB_GLYPH_LEFT));
        glyphs[1] = GlyphFromPicture(LoadBitmapResource(IDB_GLYPH_RIGHT));
    } else {
        for (int i = 0; i < 2; ++i) {
            {
                const QuietStandardError quiet;
                glyphs[i] = PictureInput::Load(pictures[i], m_in);
            }
            if (!glyphs[i].ok())
                return BadInput(PictureInput::DisplayName(pictures[i]), glyphs[i].reason);
        }
    }
    left.Attach(glyphs[0].glyph);
    right.Attach(glyphs[1].glyph);
    QString text = BuildCharacterData(left, right);
    if (m_parser.isSet(kLf))
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return WriteText(text.toLatin1());
}

int VeltrinData::RunSheet(const QStringList& args)
{
    if (args.size() != 1)
        return Usage(QStringLiteral("'sheet' takes one font sheet picture"));
    QSize cell(16, 32);
    if (m_parser.isSet(kCell)) {
        const std::optional<QSize> parsed = FontSheet::ParseCellSize(m_parser.value(kCell));
        if (!parsed)
            return Usage(QStringLiteral("--cell needs a size WxH such as 16x32, not '%1'").arg(m_parser.value(kCell)));
        cell = *parsed;
    }

    const QString name = PictureInput::DisplayName(args[0]);
    CImage picture;
    QString reason;
    bool decoded;
    {
        const QuietStandardError quiet;
        decoded = PictureInput::Decode(args[0], m_in, picture, reason);
    }
    if (!decoded)
        return BadInput(name, reason);
    FontSheet sheet;
    if (!sheet.Set(picture, cell, reason))
        return BadInput(name, reason);
    picture.Destroy();

    TextOutput output;
    const QString path = m_parser.value(kOutput);
    if (!output.Open(path, m_out, reason))
        return BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
    const QString lineEnd = LineEnd();
    for (int k = 0; k < sheet.BlockCount(); ++k) {
        if (!output.Write(FormatCharacterData(sheet.BlockAt(k), lineEnd).toLatin1()))
            break;
    }
    if (!output.Commit(reason))
        return BadInput(output.Name(), QStringLiteral("cannot write: %1").arg(reason));
    return kSuccess;
}

int VeltrinData::RunUnpack(const QStringList& args)
{
    if (args.size() != 1)
        return Usage(QStringLiteral("'unpack' takes one data text file"));
    const bool pair = m_parser.isSet(kLeft) || m_parser.isSet(kRight);
    const bool toSheet = m_parser.isSet(kSheet);
    if (pair && toSheet)
        return Usage(QStringLiteral("give either --left and --right, or --sheet"));
    if (pair && !(m_parser.isSet(kLeft) && m_parser.isSet(kRight)))
        return Usage(QStringLiteral("--left and --right go together"));
    if (!pair && !toSheet)
        return Usage(QStringLiteral("'unpack' needs --left and --right, or --sheet"));
    if (m_parser.isSet(kColumns) && !toSheet)
        return Usage(QStringLiteral("--columns goes with --sheet"));
    int columns = 16;
    if (m_parser.isSet(kColumns)) {
        bool ok = false;
        columns = m_parser.value(kColumns).toInt(&ok);
        if (!ok || columns < 1 || columns > kMaxColumns)
            return Usage(QStringLiteral("--columns needs a number from 1 to %1, not '%2'")
                             .arg(kMaxColumns)
                             .arg(m_parser.value(kColumns)));
    }
    const QStringList outputs = toSheet ? QStringList{m_parser.value(kSheet)}
                                        : QStringList{m_parser.value(kLeft), m_parser.value(kRight)};
    for (const QString& out : outputs) {
        if (!PictureWriter::EncoderFor(out))
            return Usage(QStringLiteral("%1: no picture type for this extension (known: %2)")
                             .arg(out, PictureWriter::EncoderPatterns()));
    }
    if (!toSheet && QFileInfo(outputs[0]).absoluteFilePath() == QFileInfo(outputs[1]).absoluteFilePath())
        return Usage(QStringLiteral("--left and --right name the same file"));

    const QString name = PictureInput::DisplayName(args[0]);
    QString text, reason;
    if (!DataTextInput::Read(args[0], m_in, text, reason))
        return BadInput(name, reason);
    DataTextParser parser;
    std::vector<Block> blocks;
    const bool parsed = parser.Parse(text);
    text = QString();  // the values are read; the text's memory goes before the blocks take theirs
    if (!parsed || !parser.TakeBlocks(blocks)) {
        const DataTextParser::Position at = parser.ErrorPosition();
        return BadInput(QStringLiteral("%1:%2:%3").arg(name).arg(at.line).arg(at.column), parser.ErrorMessage());
    }

    PictureOutput output;
    if (toSheet) {
        // Too many blocks for one sheet is a fault of the text, found
        // before any picture is drawn.
        columns = int(std::min<qint64>(columns, 2 * qint64(blocks.size())));
        const qint64 most = BlockPictures::MaxSheetGlyphs(columns) / 2;
        if (qint64(blocks.size()) > most)
            return BadInput(name, QStringLiteral("holds %1 blocks; a sheet %2 wide takes at most %3")
                                      .arg(blocks.size())
                                      .arg(columns == 1 ? QStringLiteral("1 column")
                                                        : QStringLiteral("%1 columns").arg(columns))
                                      .arg(most));
        const std::vector<GlyphRows> glyphs = BlockPictures::GlyphsOf(blocks);
        output.Add(outputs[0], BlockPictures::Sheet(glyphs, columns));
    } else {
        if (blocks.size() != 1)
            return BadInput(name, QStringLiteral("holds %1 blocks; --left and --right take exactly one, "
                                                 "--sheet takes any number")
                                      .arg(blocks.size()));
        output.Add(outputs[0], BlockPictures::GlyphImage(LeftRowsOf(blocks[0])));
        output.Add(outputs[1], BlockPictures::GlyphImage(RightRowsOf(blocks[0])));
    }
    QString failed;
    if (!output.WriteAll(failed, reason))
        return BadInput(failed, QStringLiteral("cannot write: %1").arg(reason));
    return kSuccess;
}
