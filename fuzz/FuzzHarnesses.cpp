#include "fuzz/FuzzHarnesses.h"

#include "font/BlockPictures.h"
#include "chardata/BuildCharacterData.h"
#include "glyph/CImage.h"
#include "glyph/CopyImage.h"
#include "glyph/PictureReader.h"
#include "chardata/DataTextParser.h"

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

void Check(bool ok, const char* what)
{
    if (!ok)
        Broken(what);
}

} // namespace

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
            Check(c != CLR_INVALID, "a glyph pixel cannot be read");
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
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    DataTextParser parser;
    if (!parser.Parse(text)) {
        Check(parser.ErrorPosition().line >= 1 && parser.ErrorPosition().column >= 1,
              "an error has no position");
        Check(!parser.ErrorMessage().isEmpty(), "an error has no message");
        return 0;
    }
    Check(parser.BlockStarts().size() == (parser.Longs().size() + 31) / 32, "a block without a position");
    const std::vector<std::uint32_t> longs = parser.Longs();
    std::vector<Block> blocks;
    if (!parser.TakeBlocks(blocks)) {
        Check(longs.empty() || longs.size() % 32 != 0, "whole blocks refused");
        return 0;
    }
    Check(blocks.size() * 32 == longs.size(), "blocks do not hold every value");

    // What the program writes for the blocks reads back as the same values.
    QString again;
    for (const Block& block : blocks)
        again += FormatCharacterData(block);
    DataTextParser reparse;
    Check(reparse.Parse(again), "the program's own text does not parse");
    Check(reparse.Longs() == longs, "the round trip changed the values");

    // The glyph pictures of the blocks keep the bits.
    const std::vector<GlyphRows> glyphs = BlockPictures::GlyphsOf(blocks);
    Check(glyphs.size() == blocks.size() * 2, "not two glyphs per block");
    for (std::size_t b = 0; b < blocks.size() && b < 4; ++b) {
        CImage left;
        CImage right;
        left.Attach(BlockPictures::GlyphImage(glyphs[2 * b]));
        right.Attach(BlockPictures::GlyphImage(glyphs[2 * b + 1]));
        Check(InterleaveRows(GlyphRowsOf(left), GlyphRowsOf(right)) == blocks[b], "the pictures lost bits");
    }
    return 0;
}

} // namespace fuzz
