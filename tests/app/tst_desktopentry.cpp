// The desktop entry made at build time: the template's lines as they stand,
// and a MimeType= that names the content type of a file of every accepted
// picture type, as the shared MIME database finds it, so that a file manager
// offers Veltrin for each of them.

#include "tests/support/PictureBytes.h"

#include <QFile>
#include <QMimeDatabase>
#include <QtTest>

namespace {

QList<QByteArray> Lines(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

}  // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void templateLinesKept()
    {
        const QList<QByteArray> made = Lines(VELTRIN_DESKTOP_ENTRY);
        const QList<QByteArray> source = Lines(VELTRIN_DESKTOP_TEMPLATE);
        QVERIFY(!source.isEmpty());
        QCOMPARE(made.size(), source.size());
        int mimeLines = 0;
        for (qsizetype i = 0; i < made.size(); ++i) {
            if (source[i].startsWith("MimeType=")) {
                ++mimeLines;
                QVERIFY(made[i].startsWith("MimeType=") && made[i].endsWith(';'));
            } else {
                QCOMPARE(made[i], source[i]);
            }
        }
        QCOMPARE(mimeLines, 1);
    }

    void namesEveryAcceptedType_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const picturebytes::AcceptedPicture& p : picturebytes::AcceptedPictures())
            QTest::newRow(p.name.constData()) << p.bytes;
    }
    void namesEveryAcceptedType()
    {
        QFETCH(QByteArray, bytes);
        QByteArray line;
        for (const QByteArray& l : Lines(VELTRIN_DESKTOP_ENTRY)) {
            if (l.startsWith("MimeType="))
                line = l.mid(9);
        }
        const QList<QByteArray> listed = line.split(';');
        QCOMPARE(listed.count(QByteArray()), 1);  // the one after the last ';'
        const QMimeType mime = QMimeDatabase().mimeTypeForData(bytes);
        const QStringList names = QStringList{mime.name()} + mime.aliases();
        QVERIFY2(std::any_of(names.begin(), names.end(),
                             [&](const QString& n) { return listed.contains(n.toLatin1()); }),
                 qPrintable(mime.name()));
    }

    // The fonts the font window opens, by their names' extensions as the
    // shared MIME database knows them: Type 1 (.pfb, .pfa) among them
    // (.otf and .pcf name other types there first).
    void namesEveryFontType_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"a.ttf", "a.ttc", "a.pfb", "a.pfa", "a.bdf", "a.psf"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void namesEveryFontType()
    {
        QFETCH(QString, name);
        QByteArray line;
        for (const QByteArray& l : Lines(VELTRIN_DESKTOP_ENTRY)) {
            if (l.startsWith("MimeType="))
                line = l.mid(9);
        }
        const QList<QByteArray> listed = line.split(';');
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        QVERIFY2(!mime.isDefault(), qPrintable(name));
        const QStringList names = QStringList{mime.name()} + mime.aliases();
        QVERIFY2(std::any_of(names.begin(), names.end(),
                             [&](const QString& n) { return listed.contains(n.toLatin1()); }),
                 qPrintable(name + QStringLiteral(": ") + mime.name()));
    }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
