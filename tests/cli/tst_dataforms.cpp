// veltrin-data's output forms (--format, --name) against golden files, for
// the built-in pair and a 128-block font: a console font of 256 glyphs of
// 16 x 32 made byte by byte (fontfixtures::PatternRow), so that each pixel
// is known. A few values are worked out by hand from that pattern and found
// in every form; the C and assembler forms are compiled, where a compiler
// is installed, and their bytes compared with the bytes form.

#include "tests/cli/DataProcess.h"
#include "tests/support/FontFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

QString SourcePath(const QString& name)
{
    return QStringLiteral(VELTRIN_SOURCE_DIR "/") + name;
}

QByteArray Golden(const QString& name)
{
    return fontfixtures::ReadFile(SourcePath(QStringLiteral("tests/data/") + name));
}

// The golden file of a form: tests/data/forms/<what>_<form>.txt (.bin for
// bytes); the built-in pair's long text is tests/data/builtin_pair.txt.
QString GoldenName(const QString& what, const QString& form)
{
    if (what == QLatin1String("pair") && form == QLatin1String("long"))
        return QStringLiteral("builtin_pair.txt");
    return QStringLiteral("forms/%1_%2.%3")
        .arg(what, form, form == QLatin1String("bytes") ? QStringLiteral("bin") : QStringLiteral("txt"));
}

// Row y of glyph g of the fixture font: two bytes of the pattern, the
// leftmost pixel in the high bit of the first.
QByteArray FixtureRow(int glyph, int y)
{
    return fontfixtures::PatternRow(glyph, y, 2);
}

// The arguments that make what in form: the built-in pair, or the fixture
// font at fontPath. The C and assembler forms of the font are named font128.
QStringList Arguments(const QString& what, const QString& form, const QString& fontPath)
{
    QStringList args;
    if (what == QLatin1String("font"))
        args << QStringLiteral("font") << fontPath;
    args << QStringLiteral("--format") << form;
    if (what == QLatin1String("font") && (form == QLatin1String("c") || form == QLatin1String("asm")))
        args << QStringLiteral("--name") << QStringLiteral("font128");
    return args;
}

const QStringList kForms = {QStringLiteral("long"), QStringLiteral("long-hex"), QStringLiteral("c"),
                            QStringLiteral("asm"), QStringLiteral("bytes")};

}  // namespace

class TestDataForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void goldenForms_data();
    void goldenForms();
    void longIsTheDefault_data();
    void longIsTheDefault();
    void handWorkedValues_data();
    void handWorkedValues();
    void sheetWritesEveryForm_data();
    void sheetWritesEveryForm();
    void nameFromOutputFile_data();
    void nameFromOutputFile();
    void compiledFormsHoldTheBytes_data();
    void compiledFormsHoldTheBytes();
    void usageErrors_data();
    void usageErrors();
    void readBackEveryForm_data();
    void readBackEveryForm();
    void readErrorsKeepTheirPlace_data();
    void readErrorsKeepTheirPlace();
    void exampleTemplates_data();
    void exampleTemplates();
    void templateErrors_data();
    void templateErrors();

private:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_font;
};

void TestDataForms::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_font = Path(QStringLiteral("font128.psf"));
    QVERIFY(fontfixtures::WriteFile(m_font, fontfixtures::Psf2(16, 32, 256, FixtureRow)));
}

void TestDataForms::goldenForms_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("lf");
    for (const QString& what : {QStringLiteral("pair"), QStringLiteral("font")}) {
        for (const QString& form : kForms) {
            QTest::addRow("%s %s", qPrintable(what), qPrintable(form)) << what << form << false;
            if (form != QLatin1String("bytes"))
                QTest::addRow("%s %s --lf", qPrintable(what), qPrintable(form)) << what << form << true;
        }
    }
}

// Each form to standard output and to a file is its golden file (with
// --lf, the golden file's lines ending in LF alone).
void TestDataForms::goldenForms()
{
    QFETCH(QString, what);
    QFETCH(QString, form);
    QFETCH(bool, lf);
    QByteArray expected = Golden(GoldenName(what == QLatin1String("font") ? QStringLiteral("font128") : what, form));
    QVERIFY(!expected.isEmpty());
    if (lf) {
        QVERIFY(expected.contains("\r\n"));
        expected.replace("\r\n", "\n");
    }
    QStringList args = Arguments(what, form, m_font);
    if (lf)
        args << QStringLiteral("--lf");
    const DataProcess toStdout = DataProcess::Run(args);
    QVERIFY(toStdout.finished);
    QCOMPARE(toStdout.status, 0);
    QCOMPARE(toStdout.out, expected);

    const QString out = Path(QStringLiteral("out-%1").arg(form));
    const DataProcess toFile = DataProcess::Run(args << QStringLiteral("-o") << out);
    QCOMPARE(toFile.status, 0);
    QVERIFY(toFile.out.isEmpty());
    if (form == QLatin1String("c") || form == QLatin1String("asm")) {
        // The name comes from --name, or else from the file: the pair's
        // golden text names character_data, the file out-c names out_c.
        if (what == QLatin1String("pair"))
            expected.replace("character_data", "out_" + form.toLatin1())
                .replace("CHARACTER_DATA", "OUT_" + form.toUpper().toLatin1());
    }
    QCOMPARE(fontfixtures::ReadFile(out), expected);
}

void TestDataForms::longIsTheDefault_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("golden");
    QTest::newRow("pair") << QStringList{} << QStringLiteral("builtin_pair.txt");
    QTest::newRow("font") << QStringList{QStringLiteral("font"), QStringLiteral("FONT")}
                          << QStringLiteral("forms/font128_long.txt");
}

// Without --format, the long form: the main window's text, byte for byte.
void TestDataForms::longIsTheDefault()
{
    QFETCH(QStringList, args);
    QFETCH(QString, golden);
    args.replaceInStrings(QStringLiteral("FONT"), m_font);
    const DataProcess run = DataProcess::Run(args);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, Golden(golden));
}

void TestDataForms::handWorkedValues_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("block");
    QTest::addColumn<QByteArray>("expected");
    // Block 0, row 0: glyph 0's bytes are 0 and 101 (0x65), so its pixels
    // 9, 10, 13, 15 are set (even bits 18, 20, 26, 30); glyph 1's are 37
    // (0x25) and 138 (0x8A): pixels 2, 5, 7, 8, 12, 14 (odd bits 5, 11, 15,
    // 17, 25, 29). Together: 0x66168820.
    // Block 32, row 0: glyph 64's bytes are 64 (0x40) and 165 (0xA5),
    // pixels 1, 8, 10, 13, 15 (bits 2, 16, 20, 26, 30); glyph 65's 101
    // (0x65) and 202 (0xCA), pixels 1, 2, 5, 7, 8, 9, 12, 14 (bits 3, 5,
    // 11, 15, 17, 19, 25, 29). Together: 0x661B882C.
    const struct {
        int block;
        QByteArray binary, hex, comment;
    } points[] = {
        {0, "01100110_00010110_10001000_00100000", "66168820", "block 0: characters 0 and 1"},
        {32, "01100110_00011011_10001000_00101100", "661B882C", "block 32: characters 64 '@' and 65 'A'"},
    };
    for (const auto& p : points) {
        QTest::addRow("long block %d", p.block) << QStringLiteral("long") << p.block << "        LONG %" + p.binary;
        QTest::addRow("long-hex block %d", p.block)
            << QStringLiteral("long-hex") << p.block << "        LONG $" + p.hex;
        QTest::addRow("c block %d", p.block)
            << QStringLiteral("c") << p.block << "    /* " + p.comment + " */\r\n    0x" + p.hex + ", ";
        QTest::addRow("asm block %d", p.block)
            << QStringLiteral("asm") << p.block
            << "        /* " + p.comment + " */\r\n        .long   0x" + p.hex + ", ";
        QByteArray le = QByteArray::fromHex(p.hex);
        std::reverse(le.begin(), le.end());
        QTest::addRow("bytes block %d", p.block) << QStringLiteral("bytes") << p.block << le;
    }
}

// The first long of a block, worked out by hand from the pattern, where
// each form puts it: the line of its row in the long forms, after the
// block's comment in the C and assembler forms, at 128 bytes a block in
// the bytes form.
void TestDataForms::handWorkedValues()
{
    QFETCH(QString, form);
    QFETCH(int, block);
    QFETCH(QByteArray, expected);
    const QByteArray golden = Golden(GoldenName(QStringLiteral("font128"), form));
    if (form == QLatin1String("bytes")) {
        QCOMPARE(golden.size(), 128 * 128);
        QCOMPARE(golden.mid(128 * block, 4), expected);
    } else if (form.startsWith(QLatin1String("long"))) {
        const QList<QByteArray> lines = golden.split('\n');
        QCOMPARE(lines.size(), 4096 + 1);
        QCOMPARE(lines[32 * block], expected + '\r');
    } else {
        QCOMPARE(golden.count(expected), 1);
    }
}

void TestDataForms::sheetWritesEveryForm_data()
{
    QTest::addColumn<QString>("form");
    for (const QString& form : kForms)
        QTest::newRow(qPrintable(form)) << form;
}

// The font's sheet, read by 'sheet', gives the font's text in every form.
void TestDataForms::sheetWritesEveryForm()
{
    QFETCH(QString, form);
    const QString sheet = Path(QStringLiteral("font128.png"));
    if (!QFile::exists(sheet))
        QCOMPARE(DataProcess::Run({QStringLiteral("font"), m_font, QStringLiteral("--sheet"), sheet}).status, 0);
    QStringList args{QStringLiteral("sheet"), sheet, QStringLiteral("--format"), form};
    if (form == QLatin1String("c") || form == QLatin1String("asm"))
        args << QStringLiteral("--name") << QStringLiteral("font128");
    const DataProcess run = DataProcess::Run(args);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, Golden(GoldenName(QStringLiteral("font128"), form)));
}

void TestDataForms::nameFromOutputFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("extension dropped") << QStringLiteral("glyphs.h") << QByteArray("glyphs");
    QTest::newRow("only the last extension") << QStringLiteral("rom.font.inc") << QByteArray("rom_font");
    QTest::newRow("dash and space") << QStringLiteral("my font-2.c") << QByteArray("my_font_2");
    QTest::newRow("leading digit") << QStringLiteral("8x16.s") << QByteArray("data_8x16");
    QTest::newRow("keyword") << QStringLiteral("int.h") << QByteArray("int_");
    QTest::newRow("no extension") << QStringLiteral("table") << QByteArray("table");
    QTest::newRow("only an extension") << QStringLiteral(".c") << QByteArray("_c");
}

// The default name of the C and assembler forms is -o's file name made an
// identifier, and its count macros the same in upper case.
void TestDataForms::nameFromOutputFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, name);
    const QString out = Path(file);
    for (const QString& form : {QStringLiteral("c"), QStringLiteral("asm")}) {
        QCOMPARE(DataProcess::Run({QStringLiteral("--format"), form, QStringLiteral("-o"), out}).status, 0);
        const QByteArray text = fontfixtures::ReadFile(out);
        QVERIFY2(text.contains("\r\n" + name + ":\r\n") || text.contains(" " + name + "[" + name.toUpper() + "_LONGS]"),
                 text.constData());
        QVERIFY(text.contains(name.toUpper() + "_BLOCKS"));
        QVERIFY(!text.contains("character_data"));
    }
}

void TestDataForms::compiledFormsHoldTheBytes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("section");
    QTest::newRow("c as C") << QStringLiteral("c") << QStringLiteral("cc")
                            << QStringList{QStringLiteral("-x"), QStringLiteral("c"), QStringLiteral("-std=c99"),
                                           QStringLiteral("-pedantic")}
                            << QStringLiteral(".rodata");
    QTest::newRow("c as C++") << QStringLiteral("c") << QStringLiteral("c++")
                              << QStringList{QStringLiteral("-x"), QStringLiteral("c++"), QStringLiteral("-pedantic")}
                              << QStringLiteral(".rodata");
    QTest::newRow("asm") << QStringLiteral("asm") << QStringLiteral("cc")
                         << QStringList{QStringLiteral("-x"), QStringLiteral("assembler")} << QStringLiteral(".text");
}

// The C source compiles without a warning in C and C++, the assembler
// source assembles, and the object's data is the bytes form's file.
void TestDataForms::compiledFormsHoldTheBytes()
{
    QFETCH(QString, form);
    QFETCH(QString, compiler);
    QFETCH(QStringList, flags);
    QFETCH(QString, section);
#ifdef _WIN32
    QSKIP("the objects are checked on Linux");
#endif
    const QString cc = QStandardPaths::findExecutable(compiler);
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (cc.isEmpty() || objcopy.isEmpty())
        QSKIP("no compiler or objcopy installed");
    const QString source = SourcePath(QStringLiteral("tests/data/") + GoldenName(QStringLiteral("font128"), form));
    const QString object = Path(QStringLiteral("font128-%1-%2.o").arg(form, compiler));
    const QString bytes = Path(QStringLiteral("font128-%1-%2.bin").arg(form, compiler));
    QProcess build;
    build.start(cc, QStringList{QStringLiteral("-Wall"), QStringLiteral("-Wextra"), QStringLiteral("-Werror")} + flags
                        + QStringList{QStringLiteral("-c"), source, QStringLiteral("-o"), object});
    QVERIFY(build.waitForFinished(60000));
    QVERIFY2(build.exitCode() == 0, build.readAllStandardError().constData());
    QProcess copy;
    copy.start(objcopy, {QStringLiteral("-O"), QStringLiteral("binary"), QStringLiteral("-j"), section, object, bytes});
    QVERIFY(copy.waitForFinished(60000));
    QCOMPARE(copy.exitCode(), 0);
    QCOMPARE(fontfixtures::ReadFile(bytes), Golden(GoldenName(QStringLiteral("font128"), QStringLiteral("bytes"))));
}

void TestDataForms::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown form")
        << QStringList{QStringLiteral("--format"), QStringLiteral("hex")}
        << QStringLiteral("--format needs one of long, long-hex, c, asm, bytes or a template file, not 'hex'");
    QTest::newRow("--lf with bytes") << QStringList{QStringLiteral("--format"), QStringLiteral("bytes"),
                                                    QStringLiteral("--lf")}
                                     << QStringLiteral("--lf goes with the text forms, not with --format bytes");
    QTest::newRow("--name with long") << QStringList{QStringLiteral("--name"), QStringLiteral("x")}
                                      << QStringLiteral("--format long takes no --name");
    QTest::newRow("--name with bytes on a sheet")
        << QStringList{QStringLiteral("sheet"), QStringLiteral("FONT"),   QStringLiteral("--format"),
                       QStringLiteral("bytes"), QStringLiteral("--name"), QStringLiteral("x")}
        << QStringLiteral("--format bytes takes no --name");
    QTest::newRow("a name that is no identifier")
        << QStringList{QStringLiteral("--format"), QStringLiteral("c"), QStringLiteral("--name"), QStringLiteral("2x")}
        << QStringLiteral("--name needs an identifier (letters, digits and '_', not a digit first), not '2x'");
    QTest::newRow("a keyword for a name")
        << QStringList{QStringLiteral("--format"), QStringLiteral("asm"), QStringLiteral("--name"),
                       QStringLiteral("const")}
        << QStringLiteral("--name needs an identifier (letters, digits and '_', not a digit first), not 'const'");
    QTest::newRow("font: --format with --sheet")
        << QStringList{QStringLiteral("font"),    QStringLiteral("FONT"),     QStringLiteral("--sheet"),
                       QStringLiteral("out.png"), QStringLiteral("--format"), QStringLiteral("c")}
        << QStringLiteral("--format and --name go with the data text, not with --sheet");
    QTest::newRow("unpack takes no form")
        << QStringList{QStringLiteral("unpack"),  QStringLiteral("FONT"),     QStringLiteral("--sheet"),
                       QStringLiteral("out.png"), QStringLiteral("--format"), QStringLiteral("c")}
        << QStringLiteral("option --format does not apply to 'unpack'");
}

// A form that does not go with the other options is a usage error (status
// 2, one line), and nothing is written.
void TestDataForms::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    args.replaceInStrings(QStringLiteral("FONT"), m_font);
    const QString out = Path(QStringLiteral("usage-out.txt"));
    if (!args.contains(QLatin1String("--sheet")))
        args << QStringLiteral("-o") << out;
    const DataProcess run = DataProcess::Run(args, m_dir.path());
    QCOMPARE(run.status, 2);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("veltrin-data: %1 (see veltrin-data --help)\n").arg(message));
    QVERIFY(!QFile::exists(out));
    QVERIFY(!QFile::exists(Path(QStringLiteral("out.png"))));
}

void TestDataForms::readBackEveryForm_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("form");
    for (const QString& mode : {QStringLiteral("unpack"), QStringLiteral("preview"), QStringLiteral("font --into"),
                                QStringLiteral("unpack from standard input")}) {
        for (const QString& form : kForms)
            QTest::addRow("%s %s", qPrintable(mode), qPrintable(form)) << mode << form;
    }
}

// Every mode that reads data text reads every form's golden file as it
// reads the long form's: the same sheet, the same preview, the same font
// under an import.
void TestDataForms::readBackEveryForm()
{
    QFETCH(QString, mode);
    QFETCH(QString, form);
    const QString golden = SourcePath(QStringLiteral("tests/data/") + GoldenName(QStringLiteral("font128"), form));
    const QString fromLong =
        SourcePath(QStringLiteral("tests/data/") + GoldenName(QStringLiteral("font128"), QStringLiteral("long")));
    // The mode's arguments for a text, and the file it writes.
    const auto run = [&](const QString& text, const QString& tag, QByteArray& output) {
        const QString out = Path(QStringLiteral("read-%1-%2.png").arg(tag, form));
        QStringList args;
        QByteArray input;
        if (mode == QLatin1String("unpack")) {
            args = {QStringLiteral("unpack"), text, QStringLiteral("--sheet"), out};
        } else if (mode == QLatin1String("unpack from standard input")) {
            args = {QStringLiteral("unpack"), QStringLiteral("-"), QStringLiteral("--sheet"), out};
            input = fontfixtures::ReadFile(text);
        } else if (mode == QLatin1String("preview")) {
            args = {QStringLiteral("preview"), text, QStringLiteral("--text"), QStringLiteral("Ab@~"),
                    QStringLiteral("-o"),      out};
        } else {
            args = {QStringLiteral("font"),   m_font, QStringLiteral("--chars"), QStringLiteral("65"),
                    QStringLiteral("--into"), text,   QStringLiteral("-o"),      out + QStringLiteral(".txt")};
        }
        const DataProcess process = DataProcess::Run(args, QString(), input);
        output = fontfixtures::ReadFile(args.last());
        return process.status == 0 ? QString() : QString::fromUtf8(process.err);
    };
    QByteArray expected, got;
    QCOMPARE(run(fromLong, QStringLiteral("long"), expected), QString());
    QVERIFY(!expected.isEmpty());
    QCOMPARE(run(golden, QStringLiteral("form"), got), QString());
    QCOMPARE(got, expected);
    if (mode == QLatin1String("font --into"))
        QCOMPARE(got, Golden(GoldenName(QStringLiteral("font128"), QStringLiteral("long"))));
}

void TestDataForms::readErrorsKeepTheirPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("c") << QByteArray("/* by hand */\r\nconst uint32_t g[] = {\r\n    0x1, 0x2G\r\n};\r\n")
                       << QStringLiteral("bad.txt:3:13: 'G' is not a hex digit");
    QTest::newRow("asm") << QByteArray("g:\n        .long 1, 2\n        .long 3,\n")
                         << QStringLiteral("bad.txt:3:17: expected a number before the end of the line");
    QTest::newRow("c, a block cut short")
        << QByteArray("const uint32_t g[] = {\n") + QByteArray("    1, 2, 3, 4, 5, 6, 7, 8,\n").repeated(5) + "};\n"
        << QStringLiteral("bad.txt:6:5: block 2 is incomplete: 8 of 32 longs");
    QTest::newRow("long-hex") << QByteArray("        LONG $0000000G\r\n")
                              << QStringLiteral("bad.txt:1:22: 'G' is not a hex digit");
}

// A fault in a C or assembler source is reported at file:line:column, as
// one in LONG text is, with status 1 and nothing written.
void TestDataForms::readErrorsKeepTheirPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QVERIFY(fontfixtures::WriteFile(Path(QStringLiteral("bad.txt")), text));
    const QString out = Path(QStringLiteral("bad.png"));
    const DataProcess run =
        DataProcess::Run({QStringLiteral("unpack"), QStringLiteral("bad.txt"), QStringLiteral("--sheet"), out},
                         m_dir.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("veltrin-data: %1\n").arg(error));
    QVERIFY(!QFile::exists(out));
}

void TestDataForms::exampleTemplates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("readable");
    // Row 0 of the built-in pair is all ink: 0xFFFFFFFF, 4294967295.
    QTest::newRow("c-rows") << QStringLiteral("c-rows")
                            << QByteArray("    0xFFFFFFFF, /* 11111111111111111111111111111111 */\r\n") << true;
    QTest::newRow("asm-words") << QStringLiteral("asm-words") << QByteArray("        .4byte  0xffffffff\r\n") << true;
    QTest::newRow("csv") << QStringLiteral("csv") << QByteArray("\r\n0,0,0,1,4294967295,FFFFFFFF\r\n") << false;
    QTest::newRow("hex-list") << QStringLiteral("hex-list") << QByteArray("ffffffff c0000003 c0000003 ") << false;
}

// The example templates installed with the program write their golden
// files for the built-in pair; those that are C or assembler read back to
// the same glyphs.
void TestDataForms::exampleTemplates()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, line);
    QFETCH(bool, readable);
    const QString out = Path(QStringLiteral("pair-%1.txt").arg(name));
    const DataProcess run =
        DataProcess::Run({QStringLiteral("--format"), SourcePath(QStringLiteral("res/templates/%1.txt").arg(name)),
                          QStringLiteral("--name"), QStringLiteral("pair"), QStringLiteral("-o"), out});
    QCOMPARE(run.status, 0);
    QByteArray golden = Golden(QStringLiteral("forms/pair_template_%1.txt").arg(name));
    golden.replace("character_data", "pair");
    QCOMPARE(fontfixtures::ReadFile(out), golden);
    QVERIFY(golden.contains(line));
    if (readable) {
        const DataProcess diff =
            DataProcess::Run({QStringLiteral("diff"), SourcePath(QStringLiteral("tests/data/builtin_pair.txt")), out});
        QCOMPARE(diff.status, 0);
    }
}

void TestDataForms::templateErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown placeholder") << QByteArray("[long]\r\n  0x{{vaule:hex}}\r\n")
                                         << QStringLiteral("t.txt:2:7: unknown placeholder 'vaule'");
    QTest::newRow("no long part") << QByteArray("[header]\n")
                                  << QStringLiteral("t.txt:2:1: a template needs a [long] part");
    QTest::newRow("not text") << QByteArray("[long]\n\xC3\n")
                              << QStringLiteral("t.txt: invalid UTF-8 at line 2, column 1: byte 0xC3 at offset 7");
}

// A template that cannot be used is bad input: status 1, its error at
// FILE:LINE:COLUMN, and nothing written.
void TestDataForms::templateErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QVERIFY(fontfixtures::WriteFile(Path(QStringLiteral("t.txt")), text));
    const QString out = Path(QStringLiteral("templated.txt"));
    const DataProcess run =
        DataProcess::Run({QStringLiteral("--format"), QStringLiteral("t.txt"), QStringLiteral("-o"), out},
                         m_dir.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("veltrin-data: %1\n").arg(error));
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestDataForms)
#include "tst_dataforms.moc"
