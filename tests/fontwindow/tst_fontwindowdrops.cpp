// The font window's drops and keys: a picture dropped on a cell goes into
// that character (and elsewhere opens as a sheet), a data text opens as
// Open opens it (asking about unsaved changes first, bringing forward the
// window that holds it), a font file opens Import Font, several files or
// text are refused; Save As has a key everywhere, every menu item has a
// mnemonic, and Export Sheet's file dialog says what it is for.
#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "fontwindow/ImportFontDialog.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/ModalRun.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// A 16 x 32 picture with row y black.
QString SaveRowPicture(const QString& path, int y)
{
    QImage picture(16, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < 16; ++x)
        picture.setPixel(x, y, qRgb(0, 0, 0));
    return picture.save(path, "PNG") ? QString() : QStringLiteral("cannot write %1").arg(path);
}

GlyphRows Row(int y)
{
    GlyphRows rows{};
    rows[std::size_t(y)] = 0xFFFF;
    return rows;
}

// Drops mime on the window at the centre of the grid's cell c (or, with c
// -1, on the sample text's preview); whether the window took it.
bool DropOn(FontWindow& window, QMimeData* mime, int c)
{
    const QPoint at = c >= 0 ? window.Grid()->mapTo(&window, window.Grid()->CellRect(c).center())
                             : window.PreviewLabel()->mapTo(&window, QPoint(2, 2));
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
}

QMimeData* Files(const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}

}  // namespace

class TestFontWindowDrops : public QObject {
    Q_OBJECT
private slots:
    void init() { m_ask = std::make_unique<ScriptedAskUser>(); }
    void cleanup()
    {
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        m_ask.reset();
    }

    void pictureOnACellGoesIntoIt()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath("row.png");
        QCOMPARE(SaveRowPicture(picture, 7), QString());
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<QMimeData> mime(Files({picture}));
        QVERIFY(DropOn(window, mime.get(), 40));
        QCOMPARE(window.Document().Glyph(40), Row(7));
        QCOMPARE(window.Grid()->Current(), 40);
        QCOMPARE(window.Document().UndoStack().count(), 1);
        QCOMPARE(window.Document().UndoStack().undoText(), QStringLiteral("Drop Picture"));
        QVERIFY(m_ask->messages.isEmpty());
        // Not a picture: said, and nothing changes.
        const QString broken = dir.filePath("broken.png");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, 'x'));
        file.close();
        QVERIFY(!window.DropFile(broken, 41));
        QCOMPARE(m_ask->MessageTexts(), QStringList{"File not found or invalid format"});
        QCOMPARE(window.Document().Glyph(41), GlyphRows{});
    }

    void pictureElsewhereOpensAsASheet()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath("sheet.png");
        QImage two(32, 32, QImage::Format_RGB32);  // one block's two cells
        two.fill(Qt::white);
        two.setPixel(16, 5, qRgb(0, 0, 0));
        QVERIFY(two.save(picture, "PNG"));
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<QMimeData> mime(Files({picture}));
        QVERIFY(DropOn(window, mime.get(), -1));
        QTRY_COMPARE(window.Document().CharacterCount(), 2);
        QCOMPARE(window.Document().Glyph(1)[5], std::uint16_t(1));
        QVERIFY(m_ask->messages.isEmpty());
        QVERIFY(window.Document().FilePath().isEmpty());  // a sheet opens untitled
    }

    void dataTextOpensAsOpenDoes()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath("font.txt");
        Font font(2);
        font.SetGlyph(3, Row(9));
        QString reason;
        QVERIFY(FontFile::Save(text, font, reason));
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.Document().SetGlyphs("Draw", {{0, Row(1)}}));
        // On a cell too: a data text is no picture. Unsaved changes: asked
        // first; Cancel keeps them.
        std::unique_ptr<QMimeData> mime(Files({text}));
        QVERIFY(DropOn(window, mime.get(), 10));
        QCOMPARE(m_ask->questions.size(), 1);
        QCOMPARE(window.Document().Glyph(0), Row(1));
        m_ask->QueueSaveAnswer(AskUser::SaveAnswer::Discard);
        QVERIFY(window.DropFile(text, 10));
        QCOMPARE(window.Document().GetFont(), font);
        QCOMPARE(window.Document().FilePath(), text);
        // In another window: the one that holds it comes forward.
        FontWindow other;
        QVERIFY(other.DropFile(text));
        QVERIFY(other.Document().FilePath().isEmpty());
        QCOMPARE(FontWindow::HolderOf(text), &window);
    }

#ifdef Q_OS_UNIX
    // A dropped file whose name is not UTF-8 (its URL carries the byte as
    // %E9): the file itself opens, and the title shows the byte escaped.
    void dataTextNamedByBytesOpens()
    {
        QTemporaryDir dir;
        const QString text = FileName::FromNative(QFile::encodeName(dir.path()) + "/caf\xe9.txt");
        Font font(2);
        font.SetGlyph(3, Row(9));
        QString reason;
        QVERIFY2(FontFile::Save(text, font, reason), qPrintable(reason));
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromEncoded("file://" + QFile::encodeName(dir.path()) + "/caf%E9.txt")});
        std::unique_ptr<QMimeData> owned(mime);
        QVERIFY(DropOn(window, owned.get(), -1));
        QTRY_COMPARE(window.Document().GetFont(), font);
        QCOMPARE(FileName::ToNative(window.Document().FilePath()), QFile::encodeName(dir.path()) + "/caf\xe9.txt");
        QCOMPARE(window.windowTitle(), QStringLiteral("caf\\xe9.txt[*] - Veltrin Font"));
        ::unlink(FileName::ToNative(text).constData());  // QTemporaryDir cannot remove it by Qt's name
    }
#endif

    void fontFileOpensImportFont()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("stripes.psf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fontfixtures::Psf2(16, 32, 256, [](int g, int y) {
            return y == g % 32 ? QByteArray("\xff\xff", 2) : QByteArray(2, '\0');
        }));
        file.close();
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool wasImport = false;
        QVERIFY(ModalRun::Open([&] { window.DropFile(path, 5); },
                               [&](QWidget* w) {
                                   auto* dialog = qobject_cast<ImportFontDialog*>(w);
                                   wasImport = dialog != nullptr;
                                   if (dialog)
                                       dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                                   else
                                       w->close();
                               }));
        QVERIFY(wasImport);
        QCOMPARE(window.Document().Glyph(65), Row(1));  // glyph g has row g % 32
    }

    void refusesWhatIsNoOneFile()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.png"), b = dir.filePath("b.png");
        QCOMPARE(SaveRowPicture(a, 1), QString());
        QCOMPARE(SaveRowPicture(b, 2), QString());
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<QMimeData> two(Files({a, b}));
        QVERIFY(!DropOn(window, two.get(), 3));
        std::unique_ptr<QMimeData> folder(Files({dir.path()}));
        QVERIFY(!DropOn(window, folder.get(), 3));
        auto text = std::make_unique<QMimeData>();
        text->setText("65");
        QVERIFY(!DropOn(window, text.get(), 3));
        QCOMPARE(window.Document().Glyph(3), GlyphRows{});
        QVERIFY(window.acceptDrops());
    }

    void keysAndMnemonics()
    {
        FontWindow window;
        // Save As has the desktop's key, or Ctrl+Shift+S where it has none.
        const QList<QKeySequence> desktop = QKeySequence::keyBindings(QKeySequence::SaveAs);
        const QList<QKeySequence> keys = window.Command("saveAs")->shortcuts();
        if (desktop.isEmpty())
            QCOMPARE(keys, QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
        else
            QCOMPARE(keys, desktop);
        QVERIFY(!keys.isEmpty());
        // Every item of the menus has a mnemonic, none twice in one menu.
        for (QAction* top : window.menuBar()->actions()) {
            QVERIFY2(top->text().contains(u'&'), qPrintable(top->text()));
            QList<QMenu*> menus{top->menu()};
            while (!menus.isEmpty()) {
                QMenu* menu = menus.takeFirst();
                QSet<QChar> letters;
                for (QAction* item : menu->actions()) {
                    if (item->isSeparator())
                        continue;
                    const QString itemText = item->text();
                    const qsizetype amp = itemText.indexOf(u'&');
                    QVERIFY2(amp >= 0 && amp + 1 < itemText.size(), qPrintable(itemText));
                    const QChar letter = itemText[amp + 1].toLower();
                    QVERIFY2(!letters.contains(letter), qPrintable(menu->title() + ": " + itemText));
                    letters.insert(letter);
                    if (item->menu())
                        menus.append(item->menu());
                }
            }
        }
    }

    void exportSheetDialogSaysWhatItIsFor()
    {
        FontWindow window;
        window.Command("exportSheet")->trigger();  // cancelled
        QCOMPARE(m_ask->dialogs.size(), 1);
        QCOMPARE(m_ask->dialogs[0].title, QStringLiteral("Export Sheet"));
        QVERIFY(!m_ask->dialogs[0].open);
        window.Command("saveAs")->trigger();
        QCOMPARE(m_ask->dialogs[1].title, QString());  // Qt's own: "Save As"
    }

private:
    std::unique_ptr<ScriptedAskUser> m_ask;
};

QTEST_MAIN(TestFontWindowDrops)
#include "tst_fontwindowdrops.moc"
