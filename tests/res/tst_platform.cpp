// The platform names of res/Platform.h against hand-worked values: MulDiv's
// rounding and its failure value, and the colour packing 0x00BBGGRR.

#include "res/Platform.h"

#include <QtTest>

#include <climits>

// The mulDiv table holds a, b, c and the expected a * b / c, rounded to nearest; colours checks
// packing and unpacking against each other.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void mulDiv_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("result");
        QTest::newRow("exact") << 12 << 7 << 4 << 21;
        QTest::newRow("below a half rounds down") << 1 << 1 << 3 << 0;  // 0.33
        QTest::newRow("above a half rounds up") << 2 << 1 << 3 << 1;  // 0.67
        QTest::newRow("a half rounds away from zero") << 5 << 1 << 2 << 3;  // 2.5
        QTest::newRow("minus a half, away from zero") << -5 << 1 << 2 << -3;  // -2.5
        QTest::newRow("negative, rounds toward zero") << -4 << 1 << 3 << -1;  // -1.33
        QTest::newRow("negative divisor") << 5 << 1 << -2 << -3;  // -2.5
        QTest::newRow("both negative") << -5 << 1 << -2 << 3;  // 2.5
        QTest::newRow("dialog units: 15 x 6 / 4") << 15 << 6 << 4 << 23;  // 22.5
        // The product is 10,000,000,000, so it has to be held in more than 32 bits before the
        // division.
        QTest::newRow("product past 32 bits") << 100000 << 100000 << 100000 << 100000;
        QTest::newRow("largest int") << INT_MAX << 2 << 2 << INT_MAX;
        // The failure value is also an ordinary result, as in the -4 x 1 / 3 row, so a caller
        // can't tell them apart by value alone.
        QTest::newRow("divisor 0") << 7 << 3 << 0 << -1;
        QTest::newRow("result too large") << INT_MAX << 2 << 1 << -1;
        QTest::newRow("result too small") << INT_MIN << 2 << 1 << -1;
    }

    void mulDiv()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, result);
        QCOMPARE(MulDiv(a, b, c), result);
    }

    void colours()
    {
        // Red sits in the lowest byte. The static_assert also requires RGB to be usable in
        // constant expressions.
        static_assert(RGB(0x12, 0x34, 0x56) == 0x00563412u);
        QCOMPARE(RGB(255, 255, 255), COLORREF(0x00FFFFFFu));
        const COLORREF c = RGB(1, 2, 3);
        QCOMPARE(int(GetRValue(c)), 1);
        QCOMPARE(int(GetGValue(c)), 2);
        QCOMPARE(int(GetBValue(c)), 3);
        // White is the largest packed colour, so the invalid marker must differ from it.
        QVERIFY(CLR_INVALID != RGB(255, 255, 255));
    }
};

QTEST_APPLESS_MAIN(TestPlatform)
#include "tst_platform.moc"
