// The editor's hit test: which glyph pixel a client point hits, with the
// quotient truncated toward zero (points 5 to 9 pixels left of or above the
// grid still hit column 0 or row 0).

#include "editor/HitTest.h"

#include <QtTest>

#include <climits>

class TestHitTest : public QObject {
    Q_OBJECT

private slots:
    void hits_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("column");  // -1: no pixel is hit
        QTest::addColumn<int>("row");

        // Across the width, at the height of row 3 (y 28..33).
        QTest::newRow("x=4 left of the hit area") << 4 << 30 << -1 << -1;
        QTest::newRow("x=5 first point of column 0") << 5 << 30 << 0 << 3;
        QTest::newRow("x=9 margin left of the grid") << 9 << 30 << 0 << 3;
        QTest::newRow("x=10 first square pixel") << 10 << 30 << 0 << 3;
        QTest::newRow("x=15 gap right of column 0") << 15 << 30 << 0 << 3;
        QTest::newRow("x=16 column 1") << 16 << 30 << 1 << 3;
        QTest::newRow("x=104 last square pixel") << 104 << 30 << 15 << 3;
        QTest::newRow("x=105 gap right of column 15") << 105 << 30 << 15 << 3;
        QTest::newRow("x=106 right of the hit area") << 106 << 30 << -1 << -1;

        // Down the height, in column 7 (x 52..57).
        QTest::newRow("y=4 above the hit area") << 55 << 4 << -1 << -1;
        QTest::newRow("y=5 first point of row 0") << 55 << 5 << 7 << 0;
        QTest::newRow("y=9 margin above the grid") << 55 << 9 << 7 << 0;
        QTest::newRow("y=15 gap below row 0") << 55 << 15 << 7 << 0;
        QTest::newRow("y=16 row 1") << 55 << 16 << 7 << 1;
        QTest::newRow("y=200 last square pixel") << 55 << 200 << 7 << 31;
        QTest::newRow("y=201 gap below row 31") << 55 << 201 << 7 << 31;
        QTest::newRow("y=202 below the hit area") << 55 << 202 << -1 << -1;

        // The corners of the hit area and just outside them.
        QTest::newRow("corner 5,5") << 5 << 5 << 0 << 0;
        QTest::newRow("corner 105,201") << 105 << 201 << 15 << 31;
        QTest::newRow("corner 4,5") << 4 << 5 << -1 << -1;
        QTest::newRow("corner 105,202") << 105 << 202 << -1 << -1;

        // Negative points: truncation gives 0 only down to x = 5, never for
        // points left of or above the client area.
        QTest::newRow("x=-1") << -1 << 30 << -1 << -1;
        QTest::newRow("y=-1") << 30 << -1 << -1 << -1;
        QTest::newRow("both negative") << -50 << -50 << -1 << -1;
        QTest::newRow("negative x, row in range") << -3 << 100 << -1 << -1;
        QTest::newRow("far off, INT_MIN") << INT_MIN << INT_MIN << -1 << -1;
        QTest::newRow("far off, INT_MAX") << INT_MAX << INT_MAX << -1 << -1;
        QTest::newRow("x in range, y INT_MIN") << 50 << INT_MIN << -1 << -1;
    }

    void hits()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, column);
        QFETCH(int, row);
        const std::optional<QPoint> hit = HitTest(x, y);
        if (column < 0) {
            // The message is built only when there is a hit to name.
            if (hit)
                QFAIL(qPrintable(QStringLiteral("hit %1,%2").arg(hit->x()).arg(hit->y())));
        } else {
            QVERIFY(hit);
            QCOMPARE(*hit, QPoint(column, row));
        }
    }

    void hitAreaOfEachPixel()
    {
        // Where each column's and each row's hit area begins, worked out
        // from the painted grid: a square's 5 pixels and the gap after it,
        // the first widened to begin 5 pixels left of (above) the grid.
        const QList<int> columnStarts = {5, 16, 22, 28, 34, 40, 46, 52, 58, 64, 70, 76, 82, 88, 94, 100};
        const int columnsEnd = 105;
        const QList<int> rowStarts = {5,   16,  22,  28,  34,  40,  46,  52,  58,  64,  70,  76,  82,  88,  94,  100,
                                      106, 112, 118, 124, 130, 136, 142, 148, 154, 160, 166, 172, 178, 184, 190, 196};
        const int rowsEnd = 201;
        // The column (row) whose area holds v, or -1.
        auto areaOf = [](const QList<int>& starts, int end, int v) {
            if (v < starts.first() || v > end)
                return -1;
            int i = 0;
            while (i + 1 < starts.size() && starts[i + 1] <= v)
                ++i;
            return i;
        };
        // Exactly the points x 5..105, y 5..201 hit, each the pixel whose
        // area holds it.
        for (int y = -10; y <= 215; ++y) {
            for (int x = -10; x <= 120; ++x) {
                const std::optional<QPoint> hit = HitTest(x, y);
                const int c = areaOf(columnStarts, columnsEnd, x);
                const int r = areaOf(rowStarts, rowsEnd, y);
                const bool inside = x >= 5 && x <= 105 && y >= 5 && y <= 201;
                QCOMPARE(bool(hit), inside);
                if (hit)
                    QCOMPARE(*hit, QPoint(c, r));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestHitTest)
#include "tst_hittest.moc"
