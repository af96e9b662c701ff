// The files that ship beside the programs: the man pages carry the release's
// date and version and are compressed reproducibly, the package's changelog
// entry is this release, dated that day in RFC 2822 form with the right day
// of the week, the copyright file is machine-readable and holds the licence
// text of LICENSE, and the metainfo names the licence and holds no
// placeholder address.

#include <QtTest>

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

QByteArray Gunzip(const QString& path)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    if (!gzip.waitForFinished(10000) || gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() != 0)
        qFatal("gzip -dc %s failed", qPrintable(path));
    return gzip.readAllStandardOutput();
}

QDate ReleaseDate()
{
    return QDate::fromString(QStringLiteral(VELTRIN_RELEASE_DATE), Qt::ISODate);
}

const QString kSource = QStringLiteral(VELTRIN_SOURCE_DIR);
const QString kBuild = QStringLiteral(VELTRIN_BINARY_DIR);

}  // namespace

class TestReleaseFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // VELTRIN_RELEASE_DATE is a real day in ISO form.
        QVERIFY2(ReleaseDate().isValid(), VELTRIN_RELEASE_DATE);
    }

    void manPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("Veltrin") << kBuild + QStringLiteral("/app/Veltrin.1") << QStringLiteral("VELTRIN");
        QTest::newRow("veltrin-data") << kBuild + QStringLiteral("/cli/veltrin-data.1")
                                      << QStringLiteral("VELTRIN-DATA");
    }

    void manPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, name);
        const QByteArray text = ReadFile(page);
        const QString th = QString::fromUtf8(text.left(text.indexOf('\n')));
        QCOMPARE(th, QStringLiteral(".TH %1 1 \"%2\" \"Veltrin %3\" \"User Commands\"")
                         .arg(name, QStringLiteral(VELTRIN_RELEASE_DATE), QStringLiteral(VELTRIN_VERSION)));
        QVERIFY2(!text.contains('@'), "a configure variable is left in the page");

        // The installed page is the same text, compressed at gzip's best
        // (extra flags byte 2) with no file name and no time stamp.
        const QByteArray gz = ReadFile(page + QStringLiteral(".gz"));
        QVERIFY(gz.size() > 10);
        QCOMPARE(quint8(gz[0]), quint8(0x1f));
        QCOMPARE(quint8(gz[1]), quint8(0x8b));
        QCOMPARE(quint8(gz[3]) & 0x08, 0);  // FNAME
        QCOMPARE(gz.mid(4, 4), QByteArray(4, '\0'));  // MTIME
        QCOMPARE(quint8(gz[8]), quint8(2));  // XFL: maximum compression
        QCOMPARE(Gunzip(page + QStringLiteral(".gz")), text);
    }

    void changelog()
    {
        const QStringList lines =
            QString::fromUtf8(Gunzip(kBuild + QStringLiteral("/debian-doc/changelog.gz"))).split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 5);
        QCOMPARE(lines.first(), QStringLiteral("veltrin (%1) unstable; urgency=medium").arg(VELTRIN_VERSION));
        const QRegularExpression trailer(QStringLiteral("^ -- ([^<]+ <[^>]+>)  (.+)$"));
        QString stamp;
        for (const QString& line : lines) {
            const auto m = trailer.match(line);
            if (m.hasMatch()) {
                stamp = m.captured(2);
                break;
            }
        }
        QVERIFY2(!stamp.isEmpty(), "no trailer line");
        // The day of the week as Qt's calendar gives it, not as the build
        // computed it.
        const QDate day = ReleaseDate();
        QCOMPARE(stamp,
                 QLocale::c().toString(day, QStringLiteral("ddd, dd MMM yyyy")) + QStringLiteral(" 12:00:00 +0000"));
    }

    void copyrightHoldsTheLicence()
    {
        const QString licence = QString::fromUtf8(ReadFile(kSource + QStringLiteral("/LICENSE")));
        QVERIFY(licence.startsWith(QStringLiteral("MIT License\n")));
        QVERIFY(licence.contains(QStringLiteral("Copyright (c) %1 Veltrin authors\n").arg(ReleaseDate().year())));

        const QString copyright = QString::fromUtf8(ReadFile(kSource + QStringLiteral("/cmake/debian/copyright")));
        QVERIFY(copyright.startsWith(
            QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
        QVERIFY(copyright.contains(
            QStringLiteral("\nFiles: *\nCopyright: %1 Veltrin authors\nLicense: Expat\n").arg(ReleaseDate().year())));

        // The stand-alone Expat paragraph: its continuation lines, with "."
        // for the blank ones, are LICENSE's text from "Permission" on.
        const qsizetype at = copyright.indexOf(QStringLiteral("\n\nLicense: Expat\n"));
        QVERIFY(at >= 0);
        QString body;
        for (const QString& line : copyright.mid(at + 17).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY2(line.startsWith(QLatin1Char(' ')), qPrintable(line));
            body += (line == QStringLiteral(" .") ? QString() : line.mid(1)) + QLatin1Char('\n');
        }
        QCOMPARE(body, licence.mid(licence.indexOf(QStringLiteral("Permission is hereby granted"))));
    }

    void metainfo()
    {
        const QString xml =
            QString::fromUtf8(ReadFile(kSource + QStringLiteral("/res/org.example.veltrin.metainfo.xml")));
        QVERIFY(xml.contains(QStringLiteral("<project_license>MIT</project_license>")));
        // The newest release is the first listed; the release date is its day.
        const auto release =
            QRegularExpression(QStringLiteral("<release version=\"[^\"]+\" date=\"([^\"]+)\"")).match(xml);
        QVERIFY(release.hasMatch());
        QCOMPARE(release.captured(1), QStringLiteral(VELTRIN_RELEASE_DATE));
    }

    void noPlaceholderAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("metainfo") << kSource + QStringLiteral("/res/org.example.veltrin.metainfo.xml");
        QTest::newRow("desktop entry") << kSource + QStringLiteral("/res/veltrin.desktop.in");
        QTest::newRow("changelog") << kBuild + QStringLiteral("/debian-doc/changelog");
        QTest::newRow("copyright") << kSource + QStringLiteral("/cmake/debian/copyright");
        QTest::newRow("CMake project") << kSource + QStringLiteral("/CMakeLists.txt");
    }

    void noPlaceholderAddress()
    {
        QFETCH(QString, path);
        const QString text = QString::fromUtf8(ReadFile(path));
        const auto placeholder = QRegularExpression(QStringLiteral("example\\.(org|com|net)\\b")).match(text);
        QVERIFY2(!placeholder.hasMatch(), qPrintable(placeholder.captured(0)));
    }
};

QTEST_GUILESS_MAIN(TestReleaseFiles)
#include "tst_releasefiles.moc"
