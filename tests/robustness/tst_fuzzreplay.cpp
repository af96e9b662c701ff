// Replays the fuzz harnesses over the seed corpus (fuzz/corpus/<harness>/)
// and over every crash the fuzzers have found (fuzz/regressions/<harness>/),
// one row per file. A harness that breaks a check aborts, as it does under
// libFuzzer, and fails this test.

#include "fuzz/FuzzHarnesses.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Each harness has a pair of slots: the _data slot lists its input files through AddRows, and Qt
// Test then calls the other slot once per row. Rows carry just a path, so a file is read when its
// row runs. The slot rejects an empty path, reads the bytes with Read and expects the harness to
// return 0. A new harness needs its own pair and a folder name to match.
class TestFuzzReplay : public QObject {
    Q_OBJECT

    static void AddRows(const QString& harness)
    {
        QTest::addColumn<QString>("path");
        int corpus = 0;
        for (const char* kind : {"corpus", "regressions"}) {
            const QDir dir(QStringLiteral(VELTRIN_SOURCE_DIR "/fuzz/%1/%2").arg(QLatin1String(kind), harness));
            for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
                // The match is exact and case-sensitive: a file called README.md would be replayed
                // as input.
                if (f.fileName() == QLatin1String("README"))
                    continue;
                // The folder kind in the row name keeps apart files of the same name, as in
                // corpus/a and regressions/a.
                QTest::addRow("%s/%s", kind, qPrintable(f.fileName())) << f.absoluteFilePath();
                // Regressions are not counted, so they cannot hide an empty corpus; the row with
                // an empty path then fails its slot's first check.
                if (QLatin1String(kind) == QLatin1String("corpus"))
                    ++corpus;
            }
        }
        // The seed corpus is part of the sources: an empty one is a fault.
        if (corpus == 0)
            QTest::newRow("no corpus") << QString();
    }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives the same empty array as a file of zero bytes.
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }

private slots:
    // Qt Test runs this once, before the first row of any harness.
    void initTestCase() { fuzz::SetUpOnce(); }

    void pictureLoad_data() { AddRows(QStringLiteral("picture_load")); }
    void pictureLoad()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "fuzz/corpus/picture_load is empty: run scripts/make-fuzz-corpus.sh");
        const QByteArray bytes = Read(path);
        // A zero-byte file is a valid input, but no bytes from a file with a size means the read
        // failed.
        QVERIFY(QFileInfo(path).size() == 0 || !bytes.isEmpty());
        QCOMPARE(fuzz::PictureLoad(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
                 0);
    }

    void dataText_data() { AddRows(QStringLiteral("data_text")); }
    void dataText()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "fuzz/corpus/data_text is empty: run scripts/make-fuzz-corpus.sh");
        const QByteArray bytes = Read(path);
        QCOMPARE(fuzz::DataText(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
                 0);
    }

    void fontImport_data() { AddRows(QStringLiteral("font_import")); }
    void fontImport()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "fuzz/corpus/font_import is empty: run scripts/make-fuzz-corpus.sh");
        const QByteArray bytes = Read(path);
        QCOMPARE(fuzz::FontImportInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       std::size_t(bytes.size())),
                 0);
    }

    void psfFont_data() { AddRows(QStringLiteral("psf_font")); }
    void psfFont()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "fuzz/corpus/psf_font is empty: run scripts/make-fuzz-corpus.sh");
        const QByteArray bytes = Read(path);
        QCOMPARE(fuzz::PsfFontInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    std::size_t(bytes.size())),
                 0);
    }
};

// The guiless main creates a QCoreApplication, so the replay needs no display.
QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
