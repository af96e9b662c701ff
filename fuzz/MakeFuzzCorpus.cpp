// Writes the fuzzers' seed corpus: small valid files of every accepted
// picture type (with run-length BMP, BigTIFF, a GIF whose LZW codes grow
// to 12 bits, JPEGs with metadata and thumbnails, the less common TIFF,
// PNM and bitmap kinds), and data texts of a few blocks in the forms the parser
// takes. With --hostile DIR it also writes the hostile picture files the
// robustness tests use, for scripts/stress.sh.
//
//   make_fuzz_corpus CORPUS_DIR [--hostile DIR]
//
// CORPUS_DIR gets picture_load/, data_text/, font_import/ (console, BDF,
// TrueType fonts and the smallest installed test fonts) and psf_font/. The
// output is the same on every run.

#include "chardata/BuildCharacterData.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/VerdictPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

#include <array>
#include <cstdio>

namespace {

bool Write(const QString& dir, const QString& name, const QByteArray& bytes)
{
    if (!QDir().mkpath(dir))
        return false;
    QFile f(dir + u'/' + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_fuzz_corpus: cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

Block SampleBlock(std::uint32_t seed)
{
    Block longs{};
    std::uint32_t x = seed;
    for (std::uint32_t& v : longs) {
        x = x * 1664525u + 1013904223u;
        v = x;
    }
    return longs;
}

// Small valid pictures of every accepted type and of the less common kinds.
bool WritePictures(const QString& pictures)
{
    bool ok = true;
    for (const hostile::NamedBytes& f : hostile::ValidPictures())
        ok &= Write(pictures, f.name, f.bytes);
    // The quirks the structure checks must let through, small enough for
    // the fuzzer's 64 kB inputs.
    for (const hostile::NamedBytes& f : hostile::QuirkyValidPictures()) {
        if (f.bytes.size() <= 16 * 1024)
            ok &= Write(pictures, f.name, f.bytes);
    }
    // One of each less common kind the decoders read: TIFF sample widths,
    // floating point, tiles and planes; plain PNM with comments; the longer
    // bitmap headers; a GIF frame of no pixels.
    for (const hostile::NamedBytes& f : verdicts::ValidInk()) {
        const bool tiff = f.name.endsWith(QLatin1String(".tif"));
        if (!tiff || f.name.startsWith(QLatin1String("rgb")) || f.name == QLatin1String("grey-12-bit.tif")
            || f.name == QLatin1String("grey-float-16-bit.tif"))
            ok &= Write(pictures, QStringLiteral("kind-") + f.name, f.bytes);
    }
    ok &= Write(pictures, QStringLiteral("kind-") + verdicts::EmptyFrameGifs().first().name,
                verdicts::EmptyFrameGifs().first().bytes);
    QImage indexed(64, 64, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 64; ++i)
        table << qRgb(i * 4, 255 - i * 4, i * 2);
    indexed.setColorTable(table);
    std::uint32_t x = 7;
    for (int y = 0; y < indexed.height(); ++y) {
        for (int i = 0; i < indexed.width(); ++i) {
            x = x * 1664525u + 1013904223u;
            indexed.scanLine(y)[i] = uchar((x >> 20) % 64);
        }
    }
    ok &= Write(pictures, QStringLiteral("lzw-12-bit.gif"), hostile::LzwGif(indexed, 6, false));
    // Codes of 12 bits from the first, the table kept full to the end.
    ok &= Write(pictures, QStringLiteral("lzw-code-size-11.gif"), hostile::LzwGif(indexed, 11, true));
    // A first frame of two images: the ink, then the ink again a pixel to
    // the right, with no trailer.
    QByteArray ink;
    for (const hostile::NamedBytes& f : hostile::ValidPictures())
        if (f.name == QLatin1String("ink.gif"))
            ink = f.bytes;
    if (ink.startsWith("GIF")) {
        const qsizetype image = 13 + 3 * (qsizetype(2) << (uchar(ink[10]) & 7));
        QByteArray second = ink.mid(image, ink.size() - 1 - image);
        second[1] = char(1);
        ok &= Write(pictures, QStringLiteral("gif-two-images.gif"), ink.chopped(1) + second);
    }
    return ok;
}

// Data texts of a few blocks in the forms the parser takes.
bool WriteDataTexts(const QString& texts)
{
    bool ok = true;
    const auto one = SampleBlock(1);
    ok &= Write(texts, QStringLiteral("one-block-crlf.txt"), FormatCharacterData(one).toUtf8());
    ok &= Write(texts, QStringLiteral("one-block-lf.txt"), FormatCharacterData(one, QStringLiteral("\n")).toUtf8());
    ok &= Write(texts, QStringLiteral("three-blocks.txt"),
                (FormatCharacterData(SampleBlock(2)) + FormatCharacterData(SampleBlock(3))
                 + FormatCharacterData(SampleBlock(4)))
                    .toUtf8());
    // Labels, comments, hex and digit separators, as a program's source has them.
    QString source = QStringLiteral("{ font: two glyphs\n  { nested } }\nglyphs\n");
    const auto two = SampleBlock(5);
    for (int i = 0; i < 32; ++i) {
        if (i == 0)
            source += QStringLiteral("first ");
        else if (i == 16)
            source += QStringLiteral(":half ");
        source += (i % 3 == 0) ? QStringLiteral("    long $%1").arg(two[std::size_t(i)], 8, 16, QLatin1Char('0'))
                               : QStringLiteral("\tLONG %%1").arg(two[std::size_t(i)], 32, 2, QLatin1Char('0'));
        if (i % 5 == 0)
            source += QStringLiteral("   ' row %1").arg(i);
        source += QLatin1Char('\n');
    }
    ok &= Write(texts, QStringLiteral("labels-comments-hex.txt"), source.toUtf8());
    QString grouped;
    for (std::uint32_t v : SampleBlock(6)) {
        QString bits = QStringLiteral("%1").arg(v, 32, 2, QLatin1Char('0'));
        for (int at = 24; at > 0; at -= 8)
            bits.insert(at, u'_');
        grouped += QStringLiteral("        LONG %") + bits + QStringLiteral("\r\n");
    }
    ok &= Write(texts, QStringLiteral("grouped-digits.txt"), grouped.toUtf8());
    ok &= Write(texts, QStringLiteral("several-per-line.txt"),
                QByteArray("  LONG %1, $FFFFFFFF, %0_1, $0\n").repeated(8));
    ok &= Write(texts, QStringLiteral("incomplete-block.txt"), FormatCharacterData(SampleBlock(7)).left(800).toUtf8());
    return ok;
}

// Fonts: console fonts of both versions with and without a table (and
// packed), BDF, a TrueType font made table by table, and the smallest
// of the test fonts Debian installs, where they are; the console fonts
// go to psfs too.
bool WriteFonts(const QString& fonts, const QString& psfs)
{
    bool ok = true;
    const auto rows1 = [](int g, int y) { return fontfixtures::PatternRow(g, y, 1); };
    const auto rows2 = [](int g, int y) { return fontfixtures::PatternRow(g, y, 2); };
    std::vector<std::vector<std::uint16_t>> table1(256);
    for (int g = 32; g < 127; ++g)
        table1[std::size_t(g)] = {std::uint16_t(g)};
    table1[1] = {0x00E9, 0xFFFE, 0x0065, 0x0301};
    std::vector<QByteArray> table2(64);
    for (int g = 0; g < 64; ++g)
        table2[std::size_t(g)] = QString(QChar(32 + g)).toUtf8();
    table2[5] += QString::fromUcs4(U"\u20ac\U0001F600").toUtf8() + char(0xFE) + QByteArray("e\xCC\x81");
    const QList<QPair<QString, QByteArray>> consoleFonts = {
        {QStringLiteral("v1-8x16.psf"), fontfixtures::Psf1(16, rows1)},
        {QStringLiteral("v1-8x8-table.psf"), fontfixtures::Psf1(8, rows1, table1)},
        {QStringLiteral("v2-12x20.psf"), fontfixtures::Psf2(12, 20, 40, rows2)},
        {QStringLiteral("v2-16x32-table.psf"), fontfixtures::Psf2(16, 32, 64, rows2, table2)},
    };
    for (const auto& [name, bytes] : consoleFonts) {
        ok &= Write(fonts, name, bytes);
        ok &= Write(psfs, name, bytes);
    }
    ok &= Write(fonts, QStringLiteral("v2-16x32-table.psf.gz"), fontfixtures::Gzip(consoleFonts[3].second));
    ok &= Write(fonts, QStringLiteral("fixture.bdf"), fontfixtures::Bdf());
    ok &= Write(fonts, QStringLiteral("koi8.bdf"),
                fontfixtures::BdfFont("KOI8", "R", 8, 2,
                                      {{0x41, 8, 8, 0, 0, 8, std::vector<QByteArray>(8, "FF")},
                                       {0xC1, 6, 4, 1, -2, 8, std::vector<QByteArray>(4, "FC")}}));
    ok &= Write(fonts, QStringLiteral("squares.ttf"), fontfixtures::TrueType(26));
    ok &= Write(fonts, QStringLiteral("squares-broken.ttf"), fontfixtures::TrueType(26, {3, 4}));
    // The READMEs name their sources and licences.
    ok &= Write(fonts, QStringLiteral("README"),
                "Seeds of the font import harness, written by scripts/make-fuzz-corpus.sh.\n"
                "All but two are made by the test fixtures (tests/support/FontFixtures.cpp).\n"
                "The two others are copied from Debian packages the tests install:\n\n"
                "- ter-u12n_iso-8859-1.pcf.gz: Terminus Font 4.48 (xfonts-terminus),\n"
                "  SIL Open Font License 1.1.\n"
                "- Lat15-VGA8.psf.gz: a console font of console-setup-linux 1.221, whose\n"
                "  copyright file says \"All console fonts are public domain by nature\".\n");
    ok &= Write(psfs, QStringLiteral("README"),
                "Seeds of the console font reader harness, written by\n"
                "scripts/make-fuzz-corpus.sh. All but one are made by the test fixtures\n"
                "(tests/support/FontFixtures.cpp). The other, Lat15-VGA8.psf, is\n"
                "Lat15-VGA8.psf.gz of console-setup-linux 1.221 unpacked, whose copyright\n"
                "file says \"All console fonts are public domain by nature\".\n");
    for (const QString& path : {QStringLiteral("/usr/share/fonts/X11/misc/ter-u12n_iso-8859-1.pcf.gz"),
                                QStringLiteral("/usr/share/consolefonts/Lat15-VGA8.psf.gz")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray packed = file.readAll();
            ok &= Write(fonts, QFileInfo(path).fileName(), packed);
            if (path.contains(QLatin1String(".psf")))
                ok &= Write(psfs, QFileInfo(path).completeBaseName(), fontfixtures::Gunzip(packed));
        }
    }
    return ok;
}

// The hostile picture files the robustness tests use, for scripts/stress.sh.
bool WriteHostile(const QString& dir)
{
    bool ok = true;
    for (const QList<hostile::NamedBytes>& list : {hostile::HostileHeaders(), hostile::DamagedPictures(),
                                                   hostile::QuirkyValidPictures(), hostile::CostlyPictures()}) {
        for (const hostile::NamedBytes& f : list)
            ok &= Write(dir, f.name, f.bytes);
    }
    for (const hostile::NamedBytes& f : hostile::ValidPictures()) {
        ok &= Write(dir, QStringLiteral("cut-") + f.name,
                    hostile::Truncated(f.bytes, 7919u, hostile::TrailerBytes(f.name)));
        ok &= Write(dir, QStringLiteral("flipped-") + f.name, hostile::BitFlipped(f.bytes, 3u, 4));
    }
    ok &= Write(dir, QStringLiteral("scans-20000.jpg"), hostile::JpegWithScans(20000));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args.at(2) == QLatin1String("--hostile"))) {
        std::fprintf(stderr, "usage: make_fuzz_corpus CORPUS_DIR [--hostile DIR]\n");
        return 2;
    }
    const QString corpus = args.at(1);
    bool ok = WritePictures(corpus + QStringLiteral("/picture_load"));
    ok &= WriteDataTexts(corpus + QStringLiteral("/data_text"));
    ok &= WriteFonts(corpus + QStringLiteral("/font_import"), corpus + QStringLiteral("/psf_font"));
    if (args.size() == 4)
        ok &= WriteHostile(args.at(3));
    return ok ? 0 : 1;
}
