// The windows the application connects: the pair sent from a font window to
// the main window and taken back, the main window opened for the pair
// commands when the font window runs alone, and the font window the main
// window's system menu opens (and none without anything to open it with).
#include "app/AppWindows.h"
#include "app/CVeltrinDlg.h"
#include "chardata/BuildCharacterData.h"
#include "font/FontDocument.h"
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

const QString kCorners = QStringLiteral(VELTRIN_SOURCE_DIR "/tests/data/font_corners.txt");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

GlyphRows Stripe(int row)
{
    GlyphRows rows{};
    rows[std::size_t(row)] = 0xFFFF;
    return rows;
}

}  // namespace

class TestAppWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { m_ask = std::make_unique<ScriptedAskUser>(); }
    void cleanup()
    {
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        m_ask.reset();
    }

    void pairGoesToAndComesFromTheMainWindow()
    {
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        FontWindow window(nullptr, [&dlg]() -> PairExchange* { return &dlg; });
        QVERIFY(window.OpenFile(kCorners));
        window.Grid()->SetCurrent(1);
        window.Command("sendPair")->trigger();
        dlg.OnGenerateCharacterData();
        QCOMPARE(dlg.DataText().toLatin1(), ReadAll(kCorners).left(32 * 51));
        // The main window's pair comes back into block 1 as one step.
        window.Grid()->SetCurrent(3);
        window.Command("takePair")->trigger();
        QCOMPARE(window.Document().GetFont().BlockAt(1), window.Document().GetFont().BlockAt(0));
        QCOMPARE(window.Document().UndoStack().count(), 1);
        dlg.EndDialog(IDCANCEL);
    }

    void pairCommandsOpenTheMainWindowWhenAlone()
    {
        CDialog::SetMainWindow(nullptr);
        AppWindows windows;
        QCOMPARE(windows.MainWindow(), nullptr);
        FontWindow& window = *windows.OpenFont(nullptr);
        window.Document().SetGlyphs("Draw", {{6, Stripe(2)}, {7, Stripe(30)}});
        window.Grid()->SetCurrent(7);
        window.Command("sendPair")->trigger();
        auto* main = qobject_cast<CVeltrinDlg*>(CDialog::MainWindow());
        QVERIFY(main);
        QCOMPARE(windows.MainWindow(), main);
        QVERIFY(main->isVisible());
        QVERIFY(!main->isModal());  // the font window stays usable beside it
        QCOMPARE(GlyphRowsOf(main->ImageOf(Side::Left)), Stripe(2));
        QCOMPARE(GlyphRowsOf(main->ImageOf(Side::Right)), Stripe(30));
        // Once open, the same main window serves the next command.
        window.Grid()->SetCurrent(0);
        window.Command("takePair")->trigger();
        QCOMPARE(CDialog::MainWindow(), main);
        QCOMPARE(window.Document().Glyph(0), Stripe(2));
        QCOMPARE(window.Document().Glyph(1), Stripe(30));
        QPointer<CVeltrinDlg> gone = main;
        windows.CloseOwnMainWindow();
        QVERIFY(gone.isNull());
        QCOMPARE(CDialog::MainWindow(), nullptr);
    }

    void systemMenuOpensAFontWindow()
    {
#ifdef Q_OS_WIN
        QSKIP("the system menu is Windows' own there (windows_e2e.sh drives it under Wine)");
#endif
        AppWindows windows;
        CVeltrinDlg dlg(nullptr, &windows);
        QVERIFY(dlg.Create());
        windows.SetMainWindow(&dlg);
        QCOMPARE(FontWindow::Windows().size(), 0);
        dlg.SystemMenu()->actions().at(4)->trigger();
        QCOMPARE(FontWindow::Windows().size(), 1);
        // Owned by the main window, so that its modal run does not block it,
        // and released when the main window goes.
        QCOMPARE(FontWindow::Windows()[0]->parentWidget(), &dlg);
        // Its pair commands reach the main window that opened it, and no
        // other main window opens.
        FontWindow& window = *FontWindow::Windows()[0];
        window.Document().SetGlyphs("Draw", {{0, Stripe(4)}, {1, Stripe(9)}});
        window.Command("sendPair")->trigger();
        QCOMPARE(GlyphRowsOf(dlg.ImageOf(Side::Left)), Stripe(4));
        QCOMPARE(GlyphRowsOf(dlg.ImageOf(Side::Right)), Stripe(9));
        QCOMPARE(windows.MainWindow(), &dlg);
        QCOMPARE(windows.ReleaseFontWindows(&dlg), 1);
        QCOMPARE(FontWindow::Windows()[0]->parentWidget(), nullptr);
        windows.SetMainWindow(nullptr);
        dlg.EndDialog(IDCANCEL);
    }

    // The main window without anything to open font windows with opens
    // none, from its menu or for a dropped data text, which it then loads
    // as a picture and says why it cannot.
    void mainWindowAloneOpensNoFontWindow()
    {
#ifdef Q_OS_WIN
        QSKIP("the system menu is Windows' own there (windows_e2e.sh drives it under Wine)");
#endif
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        dlg.SystemMenu()->actions().at(4)->trigger();
        dlg.LoadDroppedPictures(Side::Left, {kCorners});
        QCOMPARE(FontWindow::Windows().size(), 0);
        QCOMPARE(m_ask->MessageTexts(), QStringList{"File not found or invalid format"});
        dlg.EndDialog(IDCANCEL);
    }

private:
    std::unique_ptr<ScriptedAskUser> m_ask;
};

QTEST_MAIN(TestAppWindows)
#include "tst_appwindows.moc"
