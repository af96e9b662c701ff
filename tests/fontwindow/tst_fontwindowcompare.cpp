// The font window's Compare With: the characters that differ from another
// font file (read in any form) are marked in the grid, counted in the
// status bar and stepped through with Next and Previous Difference; the
// marks follow edits and clear when the comparison stops or another
// starts; a file that cannot be read leaves the comparison as it was.
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "font/FontDocument.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString SourcePath(const QString& relative)
{
    return QStringLiteral(VELTRIN_SOURCE_DIR "/") + relative;
}

const QString kFont128 = SourcePath(QStringLiteral("tests/data/forms/font128_long.txt"));

GlyphRows Stripe(int y)
{
    GlyphRows rows{};
    rows[std::size_t(y)] = 0xFFFF;
    return rows;
}

std::vector<int> Marked(const FontWindow& window, int count)
{
    std::vector<int> marked;
    for (int c = 0; c < count; ++c)
        if (window.Grid()->Differs(c))
            marked.push_back(c);
    return marked;
}

}  // namespace

class TestFontWindowCompare : public QObject {
    Q_OBJECT
private slots:
    void init() { m_ask = std::make_unique<ScriptedAskUser>(); }
    void cleanup()
    {
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        m_ask.reset();
    }

    void theSameFontInEveryFormHasNoDifferences_data()
    {
        QTest::addColumn<QString>("other");
        for (const char* name :
             {"font128_long.txt", "font128_long-hex.txt", "font128_c.txt", "font128_asm.txt", "font128_bytes.bin"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void theSameFontInEveryFormHasNoDifferences()
    {
        QFETCH(QString, other);
        FontWindow window;
        QVERIFY(window.OpenFile(kFont128));
        m_ask->QueueFileAnswer(SourcePath(QStringLiteral("tests/data/forms/") + other));
        window.Command(QStringLiteral("compareWith"))->trigger();
        QVERIFY(m_ask->messages.isEmpty());
        QVERIFY(window.IsComparing());
        QVERIFY(window.Differences().empty());
        QVERIFY(Marked(window, 256).empty());
        QVERIFY2(window.StatusLabel()->text().endsWith(QStringLiteral("; the same as ") + other),
                 qPrintable(window.StatusLabel()->text()));
    }

    // Three characters changed in the window: exactly they are marked,
    // counted and stepped through, round the font's ends both ways.
    void marksCountsAndStepsThroughTheChanges()
    {
        FontWindow window;
        QVERIFY(window.OpenFile(kFont128));
        QCOMPARE(window.Command(QStringLiteral("nextDifference"))->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(window.Command(QStringLiteral("previousDifference"))->shortcut(),
                 QKeySequence(Qt::SHIFT | Qt::Key_F7));
        QVERIFY(!window.Command(QStringLiteral("nextDifference"))->isEnabled());
        window.Document().SetGlyphs(QStringLiteral("Draw"), {{5, Stripe(1)}, {100, Stripe(2)}, {255, Stripe(3)}});
        QVERIFY(window.CompareWith(SourcePath(QStringLiteral("tests/data/forms/font128_bytes.bin"))));
        const std::vector<int> changed{5, 100, 255};
        QCOMPARE(window.Differences(), changed);
        QCOMPARE(Marked(window, 256), changed);
        QVERIFY(window.Command(QStringLiteral("nextDifference"))->isEnabled());
        window.Grid()->SetCurrent(0);
        QVERIFY2(window.StatusLabel()->text().endsWith(QStringLiteral("; 3 characters differ from font128_bytes.bin")),
                 qPrintable(window.StatusLabel()->text()));

        QAction* next = window.Command(QStringLiteral("nextDifference"));
        QAction* previous = window.Command(QStringLiteral("previousDifference"));
        for (int expected : {5, 100, 255, 5}) {
            next->trigger();
            QCOMPARE(window.Grid()->Current(), expected);
        }
        for (int expected : {255, 100, 5, 255}) {
            previous->trigger();
            QCOMPARE(window.Grid()->Current(), expected);
        }
        // Between two: the nearer ones each way.
        window.Grid()->SetCurrent(50);
        next->trigger();
        QCOMPARE(window.Grid()->Current(), 100);
        window.Grid()->SetCurrent(50);
        previous->trigger();
        QCOMPARE(window.Grid()->Current(), 5);

        // The marks follow edits: undone, a change differs no more.
        window.Document().UndoStack().undo();
        QVERIFY(window.Differences().empty());
        QVERIFY(Marked(window, 256).empty());
        window.Document().SetGlyphs(QStringLiteral("Draw"), {{7, Stripe(4)}});
        QCOMPARE(window.Differences(), std::vector<int>{7});
        QVERIFY(window.StatusLabel()->text().contains(QStringLiteral("; 1 character differs from")));
    }

    void stopAndAnotherComparisonClearTheMarks()
    {
        QTemporaryDir dir;
        FontWindow window;
        QVERIFY(window.OpenFile(kFont128));
        window.Document().SetGlyphs(QStringLiteral("Draw"), {{9, Stripe(1)}});
        QVERIFY(window.CompareWith(kFont128));
        QCOMPARE(Marked(window, 256), std::vector<int>{9});

        // Another comparison: a copy with character 20 changed instead.
        const QString other = dir.filePath(QStringLiteral("other.txt"));
        {
            FontWindow edited;
            QVERIFY(edited.OpenFile(kFont128));
            edited.Document().SetGlyphs(QStringLiteral("Draw"), {{9, Stripe(1)}, {20, Stripe(2)}});
            QVERIFY(edited.SaveTo(other));
        }
        QVERIFY(window.CompareWith(other));
        QCOMPARE(Marked(window, 256), std::vector<int>{20});
        QVERIFY(window.StatusLabel()->text().contains(QStringLiteral("other.txt")));

        // A file that cannot be read says why and keeps the comparison.
        QVERIFY(!window.CompareWith(dir.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(m_ask->messages.size(), 1);
        QVERIFY(m_ask->messages[0].informative.contains(QStringLiteral("missing.txt")));
        QCOMPARE(Marked(window, 256), std::vector<int>{20});

        window.Command(QStringLiteral("stopComparing"))->trigger();
        QVERIFY(!window.IsComparing());
        QVERIFY(Marked(window, 256).empty());
        QVERIFY(!window.StatusLabel()->text().contains(QStringLiteral("differ")));
        QVERIFY(!window.Command(QStringLiteral("nextDifference"))->isEnabled());
    }

    // Fonts of two sizes: the characters one lacks differ, as veltrin-data
    // diff counts them; only this font's can be marked and stepped to.
    void charactersOneFontLacksDiffer()
    {
        QTemporaryDir dir;
        const QString pair = SourcePath(QStringLiteral("tests/data/builtin_pair.txt"));
        QFile in(pair);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray text = in.readAll();
        const QString twice = dir.filePath(QStringLiteral("twice.txt"));
        QFile out(twice);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text + text);
        out.close();

        FontWindow window;
        QVERIFY(window.OpenFile(pair));
        QVERIFY(window.CompareWith(twice));
        QCOMPARE(window.Differences(), (std::vector<int>{2, 3}));
        QVERIFY(Marked(window, 2).empty());
        QVERIFY2(window.StatusLabel()->text().endsWith(
                     QStringLiteral("; 2 characters differ from twice.txt (it has 4 characters, this font 2)")),
                 qPrintable(window.StatusLabel()->text()));
        window.Grid()->SetCurrent(1);
        window.Command(QStringLiteral("nextDifference"))->trigger();
        QCOMPARE(window.Grid()->Current(), 1);

        // The other way round: characters 2 and 3 are marked.
        FontWindow larger;
        QVERIFY(larger.OpenFile(twice));
        QVERIFY(larger.CompareWith(pair));
        QCOMPARE(Marked(larger, 4), (std::vector<int>{2, 3}));
    }

private:
    std::unique_ptr<ScriptedAskUser> m_ask;
};

QTEST_MAIN(TestFontWindowCompare)
#include "tst_fontwindowcompare.moc"
