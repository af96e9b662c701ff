/*
 * Feeds one input's raw bytes to a reader of pictures, data texts, fonts or console fonts, and
 * aborts the process when a property that must hold for all input is broken. Each harness first
 * sets the allocation limit, then copies the bytes into a Qt byte array and tries to read them.
 * Refusal is a normal outcome: the harness checks that the refusal is a proper one, then returns
 * 0. Accepted input goes on through the later stages, whose results are compared with each other
 * or with a second run. The harnesses share no state but the process-wide limit, so they can run
 * in any order.
 */
#include "fuzz/FuzzHarnesses.h"

#include "font/BlockPictures.h"
#include "chardata/BuildCharacterData.h"
#include "glyph/CImage.h"
#include "glyph/CopyImage.h"
#include "picture/PictureReader.h"
#include "chardata/DataForms.h"
#include "chardata/DataReader.h"
#include "chardata/DataTextParser.h"
#include "font/CharRange.h"
#include "font/FontImport.h"
#include "font/PsfFont.h"

#include <QByteArray>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// An ordinary function, not an assert, so it also works in builds that define NDEBUG. Some callers
// rely on that: they do the work itself in the condition, such as reparse.Parse(again), and use
// its result afterwards.
void Check(bool ok, const char* what)
{
    if (!ok)
        Broken(what);
}

}  // namespace

// The initialiser of a function-local static runs once, even with several threads, so later calls
// cost next to nothing. Every harness calls this itself and so has the limit even where no
// libFuzzer initialiser ran.
void SetUpOnce()
{
    // Lower than the program's (Qt's 128 MB): a picture that passes it
    // still decodes as in the program, while the fuzzer's runs stay far
    // from its memory limit under the address sanitizer.
    static const bool done = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMb);
        return true;
    }();
    (void)done;
}

int PictureLoad(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The structure checks judge what the picture's own structure holds:
    // bytes after its end (after IEND, the JPEG's end of image, the GIF's
    // first frame, the BMP's rows or end-of-bitmap code) change nothing.
    if (!PictureReader::SniffFormat(bytes).isEmpty() && PictureReader::StructureFault(bytes).isEmpty()) {
        // The tail is up to 64 bytes of the input's own start, then 16 bytes of 0xFF, so it begins
        // like a second picture. An input of 40 bytes gets 40 + 16 = 56 more.
        Check(PictureReader::StructureFault(bytes + bytes.left(64) + QByteArray(16, '\xFF')).isEmpty(),
              "bytes after a whole picture made its structure fail");
    }
    CImage image;
    if (image.LoadFromData(bytes) != S_OK) {
        Check(image.IsNull(), "a failed load left a bitmap in the image");
        return 0;
    }
    Check(!image.IsNull(), "a load reported success but holds no bitmap");
    Check(image.GetWidth() > 0 && image.GetHeight() > 0, "a loaded picture has no pixels");

    // The preview's copy, and the glyph image's copy of that.
    const QImage preview = CopyImage(image, 16, 32);
    if (preview.isNull())
        return 0;  // out of memory: a failed load, as the program treats it
    Check(preview.width() == 16 && preview.height() == 32, "the copy is not 16 x 32");
    Check(preview.format() == QImage::Format_RGB32, "the copy is not opaque RGB32");
    CImage glyph;
    glyph.Attach(CopyImage(preview, 16, 32));
    Check(!glyph.IsNull(), "the copy of the preview failed");

    const GlyphRows rows = GlyphRowsOf(glyph);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            const COLORREF c = glyph.GetPixel(x, y);
            // This has to come before the bit check: CLR_INVALID differs from 0xFFFFFF too, so an
            // unreadable pixel would pass there for ink.
            Check(c != CLR_INVALID, "a glyph pixel cannot be read");
            // Bit x of a row stands for column x, the lowest bit being the leftmost pixel. Only
            // pure white gives 0; a near white such as 0xFEFFFF already counts as ink.
            Check(((rows[std::size_t(y)] >> x) & 1) == (c != 0xFFFFFF ? 1 : 0), "a glyph bit breaks the bit rule");
        }
    }
    const QString text = BuildCharacterData(glyph, glyph);
    Check(text.size() == 1632, "the data text is not 1,632 characters");
    return 0;
}

int DataText(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    // Any form, told apart by content: what is read writes and reads back
    // the same in every form; what is refused says why.
    {
        DataReader reader;
        std::vector<Block> read;
        if (reader.Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), read)) {
            Check(!read.empty(), "a read without blocks");
            for (const QString& name : DataForms::Names()) {
                DataForm::Options options;
                options.name = QStringLiteral("fuzz");
                std::vector<Block> again;
                DataReader reread;
                // Names() and Find() must agree, as the result of Find is used without a test. The
                // comparison runs only if the reading back succeeded, and a fresh reader is used
                // for each form so that nothing carries over.
                Check(reread.Read(DataForms::Find(name)->Write(read, options), again) && again == read,
                      "a form's round trip changed the blocks");
            }
        } else {
            Check(!reader.ErrorMessage().isEmpty(), "a refusal without a reason");
        }
    }
    // The same bytes now go to the text parser directly. Malformed UTF-8 doesn't stop the
    // conversion: it becomes replacement characters, which the parser then has to deal with.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    DataTextParser parser;
    if (!parser.Parse(text)) {
        Check(parser.ErrorPosition().line >= 1 && parser.ErrorPosition().column >= 1, "an error has no position");
        Check(!parser.ErrorMessage().isEmpty(), "an error has no message");
        return 0;
    }
    // Rounds up, so an unfinished last block has a position as well: 32 values give 1, 33 give (33
    // + 31) / 32 = 2, and none give 0.
    Check(parser.BlockStarts().size() == (parser.Longs().size() + 31) / 32, "a block without a position");
    const std::vector<std::uint32_t> longs = parser.Longs();
    std::vector<Block> blocks;
    if (!parser.TakeBlocks(blocks)) {
        // A refusal is right only for no values or a partial block: 40 values leave 8 over, while
        // 64 must be taken. The empty case needs its own test because 0 % 32 is 0.
        Check(longs.empty() || longs.size() % 32 != 0, "whole blocks refused");
        return 0;
    }
    Check(blocks.size() * 32 == longs.size(), "blocks do not hold every value");

    // What the program writes for the blocks reads back as the same values.
    QString again;
    // The block texts are joined with nothing between them, so each must end in a way that lets
    // the next one follow directly.
    for (const Block& block : blocks)
        again += FormatCharacterData(block);
    DataTextParser reparse;
    Check(reparse.Parse(again), "the program's own text does not parse");
    Check(reparse.Longs() == longs, "the round trip changed the values");

    // The glyph pictures of the blocks keep the bits.
    const std::vector<GlyphRows> glyphs = BlockPictures::GlyphsOf(blocks);
    Check(glyphs.size() == blocks.size() * 2, "not two glyphs per block");
    // Block b owns glyphs 2b (left) and 2b + 1 (right). Stopping after four blocks keeps a long
    // text to eight pictures at most.
    for (std::size_t b = 0; b < blocks.size() && b < 4; ++b) {
        CImage left;
        CImage right;
        left.Attach(BlockPictures::GlyphImage(glyphs[2 * b]));
        right.Attach(BlockPictures::GlyphImage(glyphs[2 * b + 1]));
        Check(InterleaveRows(GlyphRowsOf(left), GlyphRowsOf(right)) == blocks[b], "the pictures lost bits");
    }
    return 0;
}

namespace {

// What holds for every result of a rendered range.
void CheckResult(const CharRange& chars, const FontImport::Result& result)
{
    Check(result.glyphs.size() == 2 * result.blocks.size(), "not two glyphs per block");
    Check(result.blocks == chars.Blocks(), "the blocks are not those the range touches");
    // Each character slot of the touched blocks must fall under exactly one of these four counts.
    // Clipped characters are no fifth group: they are among those taken from the font.
    Check(result.fromFont + result.missing + result.outside + result.unreadable == int(result.glyphs.size()),
          "the counts do not add up to the characters");
    Check(int(result.rendered.count()) == result.fromFont, "the rendered slots are not those counted");
    Check(result.clipped == int(result.clippedChars.size()) && result.clipped <= result.fromFont,
          "the clipped characters are not those counted");
    Check(result.unreadable == int(result.unreadableChars.size()), "the unreadable characters are not those counted");
    for (std::size_t i = 0; i < result.blocks.size(); ++i) {
        for (int half = 0; half < 2; ++half) {
            const int c = 2 * result.blocks[i] + half;
            // Blocks are whole pairs, so a range can touch a block and want only half of it. For
            // 65-90, block 65 / 2 = 32 also covers character 64, which must stay blank unless it
            // was rendered.
            if (!result.rendered.test(std::size_t(c)))
                Check(result.glyphs[2 * i + std::size_t(half)] == GlyphRows{}, "a character not rendered has ink");
        }
    }
}

}  // namespace

int FontImportInput(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FontImport import;
    QString reason;
    // Only face 0 is opened. Rendering below depends on this call having succeeded on the same
    // object.
    if (!import.OpenData(bytes, 0, reason)) {
        Check(!reason.isEmpty(), "a font refused without a reason");
        Check(import.FontKind() == FontImport::Kind::None, "a refused font has a kind");
        return 0;
    }
    Check(import.FontKind() != FontImport::Kind::None, "an opened font has no kind");
    Check(!import.Description().isEmpty(), "an opened font has no description");
    FontImport::Settings settings;
    FontImport::Result whole;
    if (!import.Render(settings, whole, reason)) {
        Check(!reason.isEmpty(), "a render refused without a reason");
        return 0;
    }
    CheckResult(settings.chars, whole);
    // The default settings take all 256 characters, two to a block.
    Check(whole.blocks.size() == 128, "the whole range is not 128 blocks");
    // A part, placed at the top left and moved: the counts still add up;
    // the same settings give the same glyphs again.
    FontImport::Settings part;
    part.chars = *CharRange::Parse(QStringLiteral("48-57,65-90,0x2500-0x2503=>0"), reason);
    part.align = GlyphPlacement::Align::TopLeft;
    part.offset = QPoint(1, -1);
    part.fit = FontImport::Fit::Height;
    FontImport::Result first, again;
    if (import.Render(part, first, reason)) {
        CheckResult(part.chars, first);
        // A refusal of the first render is accepted, but once it has worked, the same settings on
        // the same open font must work again. This catches state that one render leaves behind for
        // the next.
        Check(import.Render(part, again, reason), "a render that worked failed the second time");
        Check(again.glyphs == first.glyphs, "the same render gave other glyphs");
    }
    return 0;
}

int PsfFontInput(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    PsfFont psf;
    QString reason;
    if (!psf.Read(bytes, reason)) {
        Check(!reason.isEmpty(), "a console font refused without a reason");
        Check(psf.GlyphCount() == 0, "a refused console font has glyphs");
        return 0;
    }
    // Holds in one direction only: bytes with the magic may still be refused.
    Check(PsfFont::LooksLikePsf(bytes), "a console font read without its magic");
    const QSize cell = psf.CellSize();
    Check(cell.width() >= 1 && cell.height() >= 1 && psf.GlyphCount() >= 1, "a console font of no glyphs");
    for (char32_t c :
         {char32_t(0), char32_t(65), char32_t(0xE9), char32_t(0x2500), char32_t(0xFFFD), char32_t(0x10FFFF)}) {
        const int glyph = psf.GlyphOf(c);
        // -1 means that the font has no glyph for the character. The samples run from 0 to
        // 0x10FFFF, the last Unicode code point, to try both ends of the lookup.
        Check(glyph >= -1 && glyph < psf.GlyphCount(), "a character maps past the glyphs");
    }
    // First, middle and last glyph: 0, 128 and 255 of 256, or 0 three times for a single glyph.
    // The check above that there is at least one glyph keeps the last index from being -1.
    for (int glyph : {0, psf.GlyphCount() / 2, psf.GlyphCount() - 1}) {
        const GlyphPlacement::MonoBitmap bitmap = psf.Bitmap(glyph);
        Check(bitmap.width == cell.width() && bitmap.height == cell.height(), "a glyph bitmap is not of the cell");
        const QRect ink = psf.InkBox(glyph);
        // A blank glyph has an empty box, and so no corners or edges to compare.
        if (ink.isEmpty())
            continue;
        Check(QRect(QPoint(0, 0), cell).contains(ink), "the ink box leaves the cell");
        // QRect's bottomRight is the last pixel inside the box, not one past it, so both corners
        // can be read as pixels of the cell.
        for (const QPoint p : {ink.topLeft(), ink.bottomRight()}) {
            Check(psf.Pixel(glyph, p.x(), p.y()) == bitmap.Ink(p.x(), p.y()), "the bitmap and the pixels disagree");
        }
        // Each edge of the box has ink on it.
        bool top = false, left = false;
        for (int x = ink.left(); x <= ink.right() && x < ink.left() + 4096; ++x)
            top = top || psf.Pixel(glyph, x, ink.top());
        for (int y = ink.top(); y <= ink.bottom() && y < ink.top() + 4096; ++y)
            left = left || psf.Pixel(glyph, ink.left(), y);
        // A box that began a row above the ink would leave top false, and one that began a column
        // before it would leave left false.
        Check(top && left, "the ink box is larger than the ink");
    }
    return 0;
}

}  // namespace fuzz
