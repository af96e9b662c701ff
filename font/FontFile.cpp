/*
 * Sorts files by their first bytes into pictures, font files and data texts, turns the first and
 * last of these into a Font, and writes a Font back as text or as a picture sheet. Open reads the
 * whole file once and sniffs the bytes it already holds, with the same name check and the same
 * 64-byte head as SniffFile, so both put a file in the same kind. Failures come back as false with
 * the reason filled in.
 */
#include "font/FontFile.h"

#include <QCoreApplication>

#include "chardata/DataReader.h"
#include "files/FileName.h"
#include "font/BlockPictures.h"
#include "font/FontSheet.h"
#include "files/AtomicFileWriter.h"
#include "files/BoundedFileReader.h"
#include "picture/PictureReader.h"
#include "glyph/PictureSave.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool StartsWithAny(const QByteArray& bytes, std::initializer_list<QByteArray> signatures)
{
    for (const QByteArray& signature : signatures) {
        if (bytes.startsWith(signature))
            return true;
    }
    return false;
}

}  // namespace

FontFile::Kind FontFile::Sniff(const QByteArray& head)
{
    if (!PictureReader::SniffFormat(head).isEmpty())
        return Kind::Picture;
    // Signatures holding a NUL need their length given: without it "\x00\x01\x00\x00" would end at
    // its first byte and become empty, and every file starts with an empty signature. "\x01"
    // stands apart from "fcp" because a hex escape would take in the f and c as further digits.
    if (StartsWithAny(head, {QByteArray("\x1f\x8b", 2), QByteArray("\x00\x01\x00\x00", 4), QByteArray("true"),
                             QByteArray("typ1"), QByteArray("OTTO"), QByteArray("ttcf"), QByteArray("wOFF"),
                             QByteArray("wOF2"), QByteArray("STARTFONT"),
                             QByteArray("\x01"
                                        "fcp"),
                             QByteArray("%!PS-AdobeFont"), QByteArray("%!FontType1"),
                             // a Type 1 font in binary segments (.pfb): its first segment's header
                             QByteArray("\x80\x01", 2), QByteArray("\x36\x04"), QByteArray("\x72\xb5\x4a\x86")}))
        return Kind::FontFile;
    return Kind::DataText;
}

bool FontFile::NamedAsData(const QString& path)
{
    // Only what follows the last dot counts: "a.b.BIN" is bytes data, "a.bin.txt" is not.
    return QFileInfo(path).suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0;
}

FontFile::Kind FontFile::SniffFile(const QString& path)
{
    if (NamedAsData(path))
        return Kind::DataText;
    QFile file;
    if (!FileName::IsFile(path) || !FileName::OpenForReading(file, path))
        return Kind::DataText;
    // 64 bytes are ample for the signatures listed in Sniff, the longest of which has 14; a
    // shorter file just gives a shorter head.
    return Sniff(file.read(64));
}

bool FontFile::ParseDataText(const QString& text, std::vector<Block>& blocks, QString& reason)
{
    DataReader reader;
    if (!reader.ReadText(text, blocks)) {
        reason = reader.ErrorText();
        return false;
    }
    return true;
}

bool FontFile::Open(const QString& path, Font& font, QString& reason)
{
    // A picture sheet may be as large as any picture; a data text is held
    // to the text limit once it is known to be text.
    QByteArray bytes;
    BoundedFileReader reader(PictureReader::kMaxFileBytes);
    if (!reader.Read(path, bytes)) {
        reason = reader.Reason();
        return false;
    }
    switch (NamedAsData(path) ? Kind::DataText : Sniff(bytes.left(64))) {
    case Kind::Picture: {
        const QImage picture = PictureReader::Decode(bytes, &reason);
        if (picture.isNull())
            return false;
        FontSheet sheet;
        if (!sheet.Set(picture, QSize(16, 32), reason))
            return false;
        std::vector<Block> blocks(std::size_t(sheet.BlockCount()));
        for (int k = 0; k < sheet.BlockCount(); ++k)
            blocks[std::size_t(k)] = sheet.BlockAt(k);
        // The caller's font is replaced only here and at the end of the text path, after the last
        // step that can fail, so a failed open leaves it as it was.
        font = Font(std::move(blocks));
        return true;
    }
    case Kind::FontFile: reason = QCoreApplication::translate("FontFile", "a font file: use Import Font"); return false;
    case Kind::DataText: break;
    }
    // Must come before the read below, which moves bytes away. A text of exactly 64 MB still
    // passes.
    if (bytes.size() > kMaxTextBytes) {
        reason = QCoreApplication::translate("FontFile", "more than %1 MB of text").arg(kMaxTextBytes / (1024 * 1024));
        return false;
    }
    // Any form veltrin writes, the bytes form too, told apart by content.
    std::vector<Block> blocks;
    DataReader text;
    if (!text.Read(std::move(bytes), blocks)) {
        reason = text.ErrorText();
        return false;
    }
    font = Font(std::move(blocks));
    return true;
}

bool FontFile::Save(const QString& path, const Font& font, QString& reason)
{
    AtomicFileWriter file(path);
    if (!file.Open()) {
        reason = file.OpenFailureReason();
        return false;
    }
    file.write(font.Text().toLatin1());
    if (!file.Commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool FontFile::ExportSheet(const QString& path, const Font& font, QString& reason)
{
    // As many columns as divide the glyphs evenly, at most 16, so that the
    // sheet has no padding cells and reads back to the same blocks.
    const int count = font.CharacterCount();
    // 40 glyphs give 10 columns and 4 rows, as 16 down to 11 leave a remainder. The search ends at
    // 1 at the latest; a count of 0 stays at 16.
    int columns = 16;
    while (columns > 1 && count % columns != 0)
        --columns;
    const QImage sheet = BlockPictures::Sheet(font.Glyphs(), columns);
    if (sheet.isNull()) {
        reason = QCoreApplication::translate("FontFile", "nothing to draw");
        return false;
    }
    return PictureSave::Save(sheet, path, reason);
}
