#include "cli/VeltrinData.h"

#include "font/BlockPictures.h"
#include "chardata/BuildCharacterData.h"
#include "res/BuiltinGlyphs.h"
#include "glyph/CImage.h"
#include "glyph/CodecSession.h"
#include "glyph/LoadGlyph.h"
#include "glyph/PictureWriter.h"
#include "font/CharRange.h"
#include "cli/DataTextInput.h"
#include "chardata/DataTextParser.h"
#include "font/FontImport.h"
#include "font/FontLocator.h"
#include "font/FontSheet.h"
#include "font/GlyphPlacement.h"
#include "cli/PictureInput.h"
#include "cli/PictureOutput.h"
#include "cli/QuietStandardError.h"
#include "cli/SheetSink.h"
#include "glyph/PictureReader.h"
#include "cli/TextOutput.h"
#include "font/TextPreview.h"
#include "res/resource.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxColumns = 4096;

const QString kOutput = QStringLiteral("output");
const QString kLf = QStringLiteral("lf");
const QString kCell = QStringLiteral("cell");
const QString kLeft = QStringLiteral("left");
const QString kRight = QStringLiteral("right");
const QString kSheet = QStringLiteral("sheet");
const QString kColumns = QStringLiteral("columns");
const QString kChars = QStringLiteral("chars");
const QString kAlign = QStringLiteral("align");
const QString kSize = QStringLiteral("size");
const QString kBaseline = QStringLiteral("baseline");
const QString kText = QStringLiteral("text");
const QString kScale = QStringLiteral("scale");
constexpr int kMaxSize = 256;
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

const char* const kDescription =
    "Character data text for glyph pairs, whole font sheets and fonts, and back.\n"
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
    "  veltrin-data font FONT [--chars LIST] [--align A] [--size PX] [--baseline ROW]\n"
    "                         [-o FILE | --sheet S]\n"
    "      The data text (or a font sheet) of characters 0 to 255 of a font\n"
    "      file or installed family: TrueType, OpenType, BDF, PCF or console\n"
    "      font (PSF), gzip-compressed too.\n"
    "  veltrin-data preview TEXT --text STRING -o PICTURE [--scale N]\n"
    "      A picture of STRING set in the glyphs of a data text.\n"
    "\n"
    "A picture or TEXT given as '-' is read from standard input. Pictures are\n"
    "resampled to 16x32; a pixel is 0 when exactly white, 1 otherwise.";

// No limit on threads but the processor's.
constexpr int kAllThreads = 1 << 16;

// Makes the blocks of sheet side by side on up to maxThreads threads (this
// one among them), in runs of blocks per thread, each once bandReady(band)
// says the band of cells holding its last character is there (false: never;
// the block is left as it is). True when every block was made.
template <class BandReady>
bool MakeBlocks(const FontSheet& sheet, std::vector<Block>& blocks, int maxThreads, BandReady bandReady)
{
    constexpr int kBlocksPerThread = 32;
    const int count = sheet.BlockCount();
    const int threads = std::clamp(std::min(maxThreads, int(std::thread::hardware_concurrency())), 1,
                                   std::max(1, count / kBlocksPerThread));
    std::atomic<bool> complete{true};
    auto run = [&](int first) {
        for (int k = first; k < count; k += threads) {
            const int lastCell = std::min(2 * k + 1, sheet.Count() - 1);
            if (!bandReady(lastCell / sheet.Columns())) {
                complete = false;
                return;
            }
            blocks[std::size_t(k)] = sheet.BlockAt(k);
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(run, t);
    run(0);
    for (std::thread& w : workers)
        w.join();
    return complete;
}

} // namespace

VeltrinData::VeltrinData(QIODevice* in, QIODevice* out, QIODevice* err)
    : m_in(in), m_out(out), m_err(err)
{
    m_parser.setApplicationDescription(QString::fromLatin1(kDescription));
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    m_parser.addOptions({
        {{QStringLiteral("o"), kOutput}, QStringLiteral("Write the data text to FILE (atomically) instead of standard output; preview: the picture."), QStringLiteral("FILE")},
        {kLf, QStringLiteral("End lines with LF alone instead of CR LF.")},
        {kCell, QStringLiteral("sheet: the size of one character cell (default 16x32)."), QStringLiteral("WxH")},
        {kLeft, QStringLiteral("unpack: write the left glyph of the one block to FILE."), QStringLiteral("FILE")},
        {kRight, QStringLiteral("unpack: write the right glyph of the one block to FILE."), QStringLiteral("FILE")},
        {kSheet, QStringLiteral("unpack, font: write all glyphs as a font sheet to FILE."), QStringLiteral("FILE")},
        {kColumns, QStringLiteral("unpack: cells across the sheet (default 16, at most the number of glyphs)."), QStringLiteral("N")},
        {kChars, QStringLiteral("font: the characters, such as 32-126 or 48-57,65-90 (default 0-255)."), QStringLiteral("LIST")},
        {kAlign, QStringLiteral("font: where a smaller bitmap cell sits, centre (default) or top-left."), QStringLiteral("A")},
        {kSize, QStringLiteral("font: an outline font's size in pixels per em (default: ascender and descender fill 32 rows)."), QStringLiteral("PX")},
        {kBaseline, QStringLiteral("font: the row (0 to 31) an outline font's glyphs stand on."), QStringLiteral("ROW")},
        {kText, QStringLiteral("preview: the text to draw."), QStringLiteral("STRING")},
        {kScale, QStringLiteral("preview: draw each pixel N x N (default 1)."), QStringLiteral("N")},
        {{QStringLiteral("h"), kHelp}, QStringLiteral("Show this help and exit.")},
        {{QStringLiteral("v"), kVersion}, QStringLiteral("Show the version and exit.")},
    });
    m_parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("pair (the default), sheet, unpack, font or preview."),
                                   QStringLiteral("[pair|sheet|unpack|font|preview]"));
    m_parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The pictures, the data text or the font."),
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
    for (const QString& name : {kOutput, kLf, kCell, kLeft, kRight, kSheet, kColumns, kChars, kAlign, kSize, kBaseline,
                                kText, kScale}) {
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
    if (first == QLatin1String("sheet") || first == QLatin1String("unpack") || first == QLatin1String("pair")
        || first == QLatin1String("font") || first == QLatin1String("preview"))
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
    if (first == QLatin1String("font")) {
        if (!CheckOnlyOptions(first, {kOutput, kLf, kSheet, kChars, kAlign, kSize, kBaseline}, status))
            return status;
        return RunFont(args);
    }
    if (first == QLatin1String("preview")) {
        if (!CheckOnlyOptions(first, {kOutput, kText, kScale}, status))
            return status;
        return RunPreview(args);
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
    } else if (!CodecSession::Instance().EnsureStarted()) {
        for (int i = 0; i < 2; ++i) {
            {
                const QuietStandardError quiet;
                glyphs[i] = PictureInput::Load(pictures[i], m_in);
            }
            if (!glyphs[i].ok())
                return BadInput(PictureInput::DisplayName(pictures[i]), glyphs[i].reason);
        }
    } else {
        // The session runs (it is used from this thread only); the two
        // pictures are decoded and resampled side by side, a picture file
        // on a worker thread, the other (or standard input) here.
        const QuietStandardError quiet;
        const int onWorker = PictureInput::IsStandardInput(pictures[0]) ? 1 : 0;
        std::thread worker([&] { glyphs[onWorker] = DecodeGlyphFile(pictures[onWorker]); });
        glyphs[1 - onWorker] = PictureInput::Load(pictures[1 - onWorker], m_in);
        worker.join();
    }
    for (int i = 0; i < 2; ++i) {
        if (!glyphs[i].ok())
            return BadInput(PictureInput::DisplayName(pictures[i]), glyphs[i].reason);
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
    // Outlives the workers' glyph images, so that the codec session's count
    // of image objects never drops to nothing on a worker.
    const CImage sessionHolder;
    QString reason;
    FontSheet sheet;
    std::vector<Block> blocks;
    bool decoded = false;
    QByteArray data;
    const bool haveBytes = PictureInput::ReadBytes(args[0], m_in, data);
    bool wrongSize = false;
    if (haveBytes) {
        // The sheet is decoded on a thread of its own; the blocks of each
        // band of cells are made as soon as the band is decoded.
        const QuietStandardError quiet;
        SheetSink sink(cell);
        std::thread decoder([&] {
            decoded = PictureReader::Decode(data, sink);
            sink.Finish();
        });
        bool complete = false;
        if (sink.WaitForStart() && sink.WholeCells() && sheet.Set(sink.Image(), cell, reason)) {
            blocks.resize(std::size_t(sheet.BlockCount()));
            // While the decoder makes the bands, a few threads keep up
            // with it; more only wait and wake (measured: 4 threads make a
            // 4,096-cell sheet as fast as 15, or faster).
            constexpr int kThreadsWhileDecoding = 4;
            complete = MakeBlocks(sheet, blocks, kThreadsWhileDecoding, [&](int band) { return sink.WaitForBand(band); });
        }
        decoder.join();
        wrongSize = decoded && !sink.WholeCells() && !sheet.Set(sink.Image(), cell, reason);
        // A decoder that ended without telling of every row: all rows are
        // there now.
        if (decoded && !complete)
            MakeBlocks(sheet, blocks, kAllThreads, [](int) { return true; });
    }
    if (wrongSize)
        return BadInput(name, reason);
    if (!decoded) {
        // Decoded again the window's way, for its words on what is wrong
        // (or, should it succeed where the sink could not, for the picture).
        CImage picture;
        {
            const QuietStandardError quiet;
            decoded = haveBytes && PictureInput::IsStandardInput(args[0])
                          ? (reason = LoadPictureFromData(data, picture)).isEmpty()
                          : PictureInput::Decode(args[0], m_in, picture, reason);
        }
        if (!decoded)
            return BadInput(name, reason);
        if (!sheet.Set(picture, cell, reason))
            return BadInput(name, reason);
        picture.Destroy();
        blocks.assign(std::size_t(sheet.BlockCount()), Block{});
        MakeBlocks(sheet, blocks, kAllThreads, [](int) { return true; });
    }
    data = QByteArray();

    TextOutput output;
    const QString path = m_parser.value(kOutput);
    if (!output.Open(path, m_out, reason))
        return BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
    // Written in pieces of about a megabyte.
    const QString lineEnd = LineEnd();
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray text;
    text.reserve(kPiece + 4096);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        AppendCharacterData(text, blocks[k], lineEnd);
        if (text.size() >= kPiece || k + 1 == blocks.size()) {
            if (!output.Write(text))
                break;
            text.resize(0);
        }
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

int VeltrinData::WritePicture(const QString& path, const QImage& picture)
{
    PictureOutput output;
    output.Add(path, picture);
    QString failed, reason;
    if (!output.WriteAll(failed, reason))
        return BadInput(failed, QStringLiteral("cannot write: %1").arg(reason));
    return kSuccess;
}

bool VeltrinData::IntOption(const QString& name, int low, int high, int& value)
{
    bool ok = false;
    value = m_parser.value(name).toInt(&ok);
    return ok && value >= low && value <= high;
}

namespace {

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

} // namespace

int VeltrinData::RunFont(const QStringList& args)
{
    if (args.size() != 1)
        return Usage(QStringLiteral("'font' takes one font file or family name"));
    const bool toSheet = m_parser.isSet(kSheet);
    if (toSheet && m_parser.isSet(kOutput))
        return Usage(QStringLiteral("give either -o for the data text or --sheet for a picture"));
    if (toSheet && m_parser.isSet(kLf))
        return Usage(QStringLiteral("--lf goes with the data text, not with --sheet"));
    if (toSheet && !PictureWriter::EncoderFor(m_parser.value(kSheet)))
        return Usage(QStringLiteral("%1: no picture type for this extension (known: %2)")
                         .arg(m_parser.value(kSheet), PictureWriter::EncoderPatterns()));

    FontImport::Settings settings;
    QString reason;
    if (m_parser.isSet(kChars)) {
        const std::optional<CharRange> chars = CharRange::Parse(m_parser.value(kChars), reason);
        if (!chars)
            return Usage(QStringLiteral("--chars: %1").arg(reason));
        settings.chars = *chars;
    }
    if (m_parser.isSet(kAlign)) {
        const std::optional<GlyphPlacement::Align> align = GlyphPlacement::ParseAlign(m_parser.value(kAlign));
        if (!align)
            return Usage(QStringLiteral("--align needs centre or top-left, not '%1'").arg(m_parser.value(kAlign)));
        settings.align = *align;
    }
    int value = 0;
    if (m_parser.isSet(kSize)) {
        if (!IntOption(kSize, 1, kMaxSize, value))
            return Usage(QStringLiteral("--size needs pixels per em from 1 to %1, not '%2'")
                             .arg(kMaxSize)
                             .arg(m_parser.value(kSize)));
        settings.size = value;
    }
    if (m_parser.isSet(kBaseline)) {
        if (!IntOption(kBaseline, 0, GlyphPlacement::kHeight - 1, value))
            return Usage(QStringLiteral("--baseline needs a row from 0 to 31, not '%1'").arg(m_parser.value(kBaseline)));
        settings.baseline = value;
    }
    if (settings.chars.IsEmpty())
        return BadInput(QStringLiteral("--chars %1").arg(m_parser.value(kChars)), QStringLiteral("the range is empty"));

    // A file, or an installed family found as the desktop finds it.
    const QString font = args[0];
    QString path = font;
    int faceIndex = 0;
    const bool family = !NamesFontFile(font);
    if (family) {
        const FontLocator::Found found = FontLocator::Find(font);
        if (!found.ok())
            return BadInput(font, found.reason);
        path = found.path;
        faceIndex = found.index;
    }
    FontImport import;
    if (!import.Open(path, faceIndex, reason))
        return BadInput(path, reason);
    const bool outline = import.FontKind() == FontImport::Kind::Outline;
    if (outline && m_parser.isSet(kAlign))
        return Usage(QStringLiteral("--align is for bitmap and console fonts; %1 is an outline font").arg(path));
    for (const QString& name : {kSize, kBaseline}) {
        if (!outline && m_parser.isSet(name))
            return Usage(QStringLiteral("--%1 is for outline fonts; %2 is a %3")
                             .arg(name, path, import.Description()));
    }
    FontImport::Result result;
    if (!import.Render(settings, result, reason))
        return BadInput(path, reason);

    int status;
    if (toSheet) {
        const int count = int(result.glyphs.size());
        status = WritePicture(m_parser.value(kSheet), BlockPictures::Sheet(result.glyphs, SheetColumns(count)));
    } else {
        QString text;
        const QString lineEnd = LineEnd();
        for (std::size_t k = 0; k < result.blocks.size(); ++k)
            text += FormatCharacterData(InterleaveRows(result.glyphs[2 * k], result.glyphs[2 * k + 1]), lineEnd);
        status = WriteText(text.toLatin1());
    }
    if (status != kSuccess)
        return status;

    if (family)
        Print(m_err, QStringLiteral("%1: %2: %3\n").arg(ProgramName(), font, path));
    QString what = import.Description();
    if (outline)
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
    Print(m_err, QStringLiteral("%1: %2: %3: %4 characters in %5 %6: %7 from the font, %8 blank "
                                "(%9 not in the font, %10 outside --chars), %11 clipped to 16x32%12\n")
                     .arg(ProgramName(), path, what)
                     .arg(characters)
                     .arg(result.blocks.size())
                     .arg(result.blocks.size() == 1 ? QStringLiteral("block") : QStringLiteral("blocks"))
                     .arg(result.fromFont)
                     .arg(result.missing + result.outside)
                     .arg(result.missing)
                     .arg(result.outside)
                     .arg(result.clipped)
                     .arg(clipped.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(clipped.join(QStringLiteral(", ")))));
    return kSuccess;
}

int VeltrinData::RunPreview(const QStringList& args)
{
    if (args.size() != 1)
        return Usage(QStringLiteral("'preview' takes one data text file"));
    if (!m_parser.isSet(kText))
        return Usage(QStringLiteral("'preview' needs --text with the text to draw"));
    if (!m_parser.isSet(kOutput))
        return Usage(QStringLiteral("'preview' needs -o with the picture to write"));
    const QString out = m_parser.value(kOutput);
    if (!PictureWriter::EncoderFor(out))
        return Usage(QStringLiteral("%1: no picture type for this extension (known: %2)")
                         .arg(out, PictureWriter::EncoderPatterns()));
    int scale = 1;
    if (m_parser.isSet(kScale) && !IntOption(kScale, 1, TextPreview::kMaxScale, scale))
        return Usage(QStringLiteral("--scale needs a number from 1 to %1, not '%2'")
                         .arg(TextPreview::kMaxScale)
                         .arg(m_parser.value(kScale)));
    const QString text = m_parser.value(kText);
    if (QString(text).remove(u'\n').isEmpty())
        return Usage(QStringLiteral("--text needs at least one character"));
    QString reason = TextPreview::CheckText(text, CharRange::kCharacters);
    if (!reason.isEmpty())
        return Usage(QStringLiteral("--text: %1").arg(reason));
    if (!TextPreview::PictureSize(text, scale).isValid())
        return Usage(QStringLiteral("--text and --scale make a picture more than %1 pixels a side")
                         .arg(TextPreview::kMaxSide));

    const QString name = PictureInput::DisplayName(args[0]);
    QString data;
    if (!DataTextInput::Read(args[0], m_in, data, reason))
        return BadInput(name, reason);
    DataTextParser parser;
    std::vector<Block> blocks;
    if (!parser.Parse(data) || !parser.TakeBlocks(blocks)) {
        const DataTextParser::Position at = parser.ErrorPosition();
        return BadInput(QStringLiteral("%1:%2:%3").arg(name).arg(at.line).arg(at.column), parser.ErrorMessage());
    }
    const std::vector<GlyphRows> glyphs = BlockPictures::GlyphsOf(blocks);
    reason = TextPreview::CheckText(text, int(glyphs.size()));
    if (!reason.isEmpty())
        return BadInput(name, reason);
    return WritePicture(out, TextPreview::Render(glyphs, text, scale));
}
