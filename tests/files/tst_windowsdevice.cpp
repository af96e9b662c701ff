// The Windows device names that the readers refuse and the atomic writer
// writes into directly, checked against the names Windows reserves.
#include "files/WindowsDevice.h"

#include <QTest>

// Table-driven checks of two steps: finding the device a path names, and turning that device name
// into the path to open for writing. Qt Test runs each test slot once per row of the slot with the
// same name plus _data, and the slot fetches its columns by name. In the first table an empty
// expected device means an ordinary file, so one column serves both functions checked there.
class TestWindowsDevice : public QObject {
    Q_OBJECT
private slots:
    void deviceNamedBy_data();
    void deviceNamedBy();
    void pathForWriting_data();
    void pathForWriting();
};

void TestWindowsDevice::deviceNamedBy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("device");
    // Reserved in any case, in any folder, with any extension.
    QTest::newRow("NUL") << "NUL"
                         << "NUL";
    QTest::newRow("nul lower case") << "nul"
                                    << "NUL";
    QTest::newRow("con.txt") << "con.txt"
                             << "CON";
    QTest::newRow("aux in a folder") << "C:\\work\\aux"
                                     << "AUX";
    // The name ends at the first dot, not the last: cutting only ".txt" would leave "Prn.data",
    // which is no device.
    QTest::newRow("prn with forward slashes") << "C:/work/Prn.data.txt"
                                              << "PRN";
    QTest::newRow("drive-relative") << "D:nul"
                                    << "NUL";
    QTest::newRow("trailing dot and blank") << "NUL. "
                                            << "NUL";
    QTest::newRow("blank before the extension") << "nul .txt"
                                                << "NUL";
    QTest::newRow("COM1") << "com1"
                          << "COM1";
    QTest::newRow("LPT9.bmp") << "x/lpt9.bmp"
                              << "LPT9";
    QTest::newRow("console input") << "CONIN$"
                                   << "CONIN$";
    QTest::newRow("device name space") << "\\\\.\\COM12"
                                       << "COM12";
    QTest::newRow("device name space, slashes") << "//./nul"
                                                << "NUL";
    // Ordinary files, however close.
    QTest::newRow("null") << "null"
                          << "";
    // Only the last part of a path counts, here "glyph.bmp".
    QTest::newRow("nul as a folder") << "nul\\glyph.bmp"
                                     << "";
    QTest::newRow("console.txt") << "console.txt"
                                 << "";
    QTest::newRow("COM0") << "COM0"
                          << "";
    QTest::newRow("COM10") << "COM10"
                           << "";
    QTest::newRow("LPT") << "LPT"
                         << "";
    QTest::newRow("con as extension") << "glyph.con"
                                      << "";
    QTest::newRow("empty") << ""
                           << "";
    // Nothing follows the last separator, so there is no name to match.
    QTest::newRow("folder only") << "C:\\work\\"
                                 << "";
}

void TestWindowsDevice::deviceNamedBy()
{
    QFETCH(QString, path);
    QFETCH(QString, device);
    QCOMPARE(windowsdevice::DeviceNamedBy(path), device);
    // The yes-or-no answer must agree with the name: true exactly when the device is not empty.
    QCOMPARE(windowsdevice::NamesDevice(path), !device.isEmpty());
}

void TestWindowsDevice::pathForWriting_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("path");
    QTest::newRow("NUL") << "NUL"
                         << "\\\\.\\NUL";
    QTest::newRow("CON is the console's output") << "CON"
                                                 << "CONOUT$";
    QTest::newRow("COM3") << "COM3"
                          << "\\\\.\\COM3";
}

void TestWindowsDevice::pathForWriting()
{
    QFETCH(QString, device);
    QFETCH(QString, path);
    QCOMPARE(windowsdevice::DevicePathForWriting(device), path);
}

QTEST_APPLESS_MAIN(TestWindowsDevice)
#include "tst_windowsdevice.moc"
