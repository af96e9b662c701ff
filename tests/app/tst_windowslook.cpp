// On Windows, on its own platform plugin (not offscreen): the dialogs'
// "MS Shell Dlg" becomes an installed sans face, and a fixed-size window has
// no sizing border, so that the system greys Size in its menu (the system
// offers Size exactly for windows with WS_THICKFRAME).
#include "app/CAboutDlg.h"
#include "app/CVeltrinDlg.h"
#include "app/WindowsSystemMenu.h"
#include "res/resource.h"
#include "ui/WindowsDialogFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include <memory>

#include <windows.h>

namespace {

bool LooksSerif(const QString& family)
{
    return family.contains(QLatin1String("Serif"), Qt::CaseInsensitive)
           && !family.contains(QLatin1String("Sans"), Qt::CaseInsensitive);
}

LONG_PTR Style(QWidget& w)
{
    return GetWindowLongPtrW(reinterpret_cast<HWND>(w.winId()), GWL_STYLE);
}

QSize ClientSize(QWidget& w)
{
    RECT r;
    GetClientRect(reinterpret_cast<HWND>(w.winId()), &r);
    return QSize(r.right, r.bottom);
}

}  // namespace

class TestWindowsLook : public QObject {
    Q_OBJECT

private slots:
    void dialogFaceIsInstalledSans_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::newRow("main window") << IDD_MAIN_DIALOG;
        QTest::newRow("About box") << IDD_ABOUTBOX;
    }

    void dialogFaceIsInstalledSans()
    {
        QFETCH(int, templateId);
        std::unique_ptr<CDialog> dlg;
        if (templateId == IDD_MAIN_DIALOG)
            dlg = std::make_unique<CVeltrinDlg>();
        else
            dlg = std::make_unique<CAboutDlg>();
        const QFont font = dlg->font();
        QVERIFY2(!IsShellDialogFontName(font.family()), qPrintable(font.family()));
        QVERIFY2(QFontDatabase::hasFamily(font.family()), qPrintable(font.family()));
        // What the platform really draws with is that face, not a fallback.
        const QFontInfo drawn(font);
        QCOMPARE(drawn.family(), font.family());
        QVERIFY2(!LooksSerif(drawn.family()), qPrintable(drawn.family()));
        QVERIFY(!QFontDatabase::isFixedPitch(drawn.family()));
        QCOMPARE(font.pointSize(), 8);
    }

    void logicalNames_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("logical");
        QTest::newRow("MS Shell Dlg") << QStringLiteral("MS Shell Dlg") << true;
        QTest::newRow("MS Shell Dlg 2") << QStringLiteral("MS Shell Dlg 2") << true;
        QTest::newRow("other case") << QStringLiteral("ms shell dlg") << true;
        QTest::newRow("Tahoma") << QStringLiteral("Tahoma") << false;
        QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << false;
    }

    void logicalNames()
    {
        QFETCH(QString, family);
        QFETCH(bool, logical);
        QCOMPARE(IsShellDialogFontName(family), logical);
    }

    void fixedSizeWindowHasNoSizingBorder()
    {
        QWidget w;
        w.setFixedSize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(Style(w) & WS_THICKFRAME);  // as Qt makes it
        WindowsSystemMenu menu(&w, [](unsigned) {});
        QVERIFY(!menu.SizeOffered());
        QVERIFY(!(Style(w) & WS_THICKFRAME));
        QVERIFY(!(Style(w) & WS_MAXIMIZEBOX));
        QVERIFY(Style(w) & WS_SYSMENU);
        QTRY_COMPARE(ClientSize(w), QSize(300, 200) * w.devicePixelRatio());
        QCOMPARE(w.size(), QSize(300, 200));
    }

    void sizableWindowKeepsItsBorder()
    {
        QWidget w;
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WindowsSystemMenu menu(&w, [](unsigned) {});
        QVERIFY(menu.SizeOffered());
        QVERIFY(Style(w) & WS_THICKFRAME);
    }

    void windowFixedLaterLosesItsBorderAsTheMenuOpens()
    {
        QWidget w;
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WindowsSystemMenu menu(&w, [](unsigned) {});
        QVERIFY(menu.SizeOffered());
        w.setFixedSize(w.size());
        const HWND hwnd = reinterpret_cast<HWND>(w.winId());
        SendMessageW(hwnd, WM_INITMENU, WPARAM(GetSystemMenu(hwnd, FALSE)), 0);
        QVERIFY(!menu.SizeOffered());
    }
};

int main(int argc, char** argv)
{
    // The native platform, whatever the environment asks for: the window
    // styles and the font database are the system's own.
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication app(argc, argv);
    TestWindowsLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowslook.moc"
