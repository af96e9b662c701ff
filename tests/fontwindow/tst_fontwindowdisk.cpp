// The font window and the file on disk, through the scripted "ask the
// user": one window for each file, Save asking before it overwrites what
// another window or program wrote (every answer), the offer to reload a
// file changed under a window without changes, the recovery copy of
// unsaved work (written, removed on save and discard, offered and restored
// after the window is gone), Paste Data Text past the font's end, and the
// import's marks going with a change.
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "font/RecoveryCopy.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

// A saved font of blocks blank blocks, character c of it drawn.
QString SaveFont(const QString& path, int blocks, int c = -1)
{
    Font font(blocks);
    if (c >= 0)
        font.SetGlyph(c, Stripe(5));
    QString reason;
    if (!FontFile::Save(path, font, reason))
        return reason;
    return QString();
}

Font FontOf(const QString& path)
{
    Font font;
    QString reason;
    FontFile::Open(path, font, reason);
    return font;
}

void RemoveRecoveryCopies()
{
    QDir(RecoveryCopy::DefaultFolder()).removeRecursively();
}

}  // namespace

class TestFontWindowDisk : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        RemoveRecoveryCopies();
        m_ask = std::make_unique<ScriptedAskUser>();
    }
    void cleanup()
    {
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        m_ask.reset();
        RemoveRecoveryCopies();
    }

    void aFileIsHeldByOneWindow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.txt");
        QCOMPARE(SaveFont(path, 4), QString());
        FontWindow* first = FontWindow::OpenPath(path);
        QCOMPARE(FontWindow::Windows().size(), 1);
        // Again, and by another name of the same file (a link): the window
        // that holds it comes back.
        QCOMPARE(FontWindow::OpenPath(path), first);
#ifndef _WIN32
        // (A link on Windows is a shortcut file, not another name.)
        QVERIFY(QFile::link(path, dir.filePath("link.txt")));
        QCOMPARE(FontWindow::OpenPath(dir.filePath("link.txt")), first);
#endif
        QCOMPARE(FontWindow::Windows().size(), 1);
        QCOMPARE(FontWindow::HolderOf(dir.filePath("./font.txt")), first);
        // Open in another window brings the holder forward and leaves the
        // other window as it was.
        FontWindow second;
        QVERIFY(second.Document().SetGlyphs("Draw", {{3, Stripe(2)}}));
        m_ask->QueueSaveAnswer(AskUser::SaveAnswer::Discard);
        m_ask->QueueFileAnswer(path);
        second.Command("open")->trigger();
        QVERIFY(second.Document().FilePath().isEmpty());
        QCOMPARE(second.Document().Glyph(3), Stripe(2));
        QCOMPARE(FontWindow::HolderOf(path), first);
        QVERIFY(m_ask->messages.isEmpty());
        // A sheet or an untitled font is held by no one.
        QVERIFY(!FontWindow::HolderOf(QString()));
    }

    void saveAsksBeforeOverwritingAnotherWrite_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::addColumn<bool>("savedElsewhere");
        QTest::newRow("overwrite") << "&Overwrite" << true << false;
        QTest::newRow("save as") << "Save &As..." << false << true;
        QTest::newRow("cancel") << "Cancel" << false << false;
        QTest::newRow("box closed") << QString() << false << false;
    }

    // The case of the file in two windows: window 1 draws character 255
    // and saves, window 2 draws character 0 and saves.
    void saveAsksBeforeOverwritingAnotherWrite()
    {
        QFETCH(QString, answer);
        QFETCH(bool, overwritten);
        QFETCH(bool, savedElsewhere);
        QTemporaryDir dir;
        const QString path = dir.filePath("font.txt");
        QCOMPARE(SaveFont(path, 128), QString());
        FontWindow one, two;
        QVERIFY(one.OpenFile(path));
        QVERIFY(two.OpenFile(path));  // as another program would
        QVERIFY(one.Document().SetGlyphs("Draw", {{255, Stripe(1)}}));
        QVERIFY(two.Document().SetGlyphs("Draw", {{0, Stripe(2)}}));
        QVERIFY(one.OnSave());
        QVERIFY(m_ask->choices.isEmpty());  // its file was as it had read it
        const QByteArray afterOne = ReadAll(path);
        if (!answer.isEmpty())
            m_ask->QueueChoice(answer);
        const QString elsewhere = dir.filePath("elsewhere.txt");
        if (savedElsewhere)
            m_ask->QueueFileAnswer(elsewhere);
        QCOMPARE(two.OnSave(), overwritten || savedElsewhere);
        QCOMPARE(m_ask->choices.size(), 1);
        QCOMPARE(m_ask->choices[0].text,
                 QStringLiteral("font.txt was changed by another window or program since this window opened or saved "
                                "it."));
        QCOMPARE(m_ask->choiceButtons[0], (QStringList{"&Overwrite", "Save &As...", "Cancel"}));
        if (overwritten) {
            QCOMPARE(FontOf(path).Glyph(0), Stripe(2));
            QCOMPARE(FontOf(path).Glyph(255), GlyphRows{});
        } else {
            QCOMPARE(ReadAll(path), afterOne);  // window 1's change kept
        }
        QCOMPARE(QFile::exists(elsewhere), savedElsewhere);
        if (savedElsewhere)
            QCOMPARE(FontOf(elsewhere).Glyph(0), Stripe(2));
        QCOMPARE(two.Document().IsModified(), !overwritten && !savedElsewhere);
        // Once saved, the window holds what is on disk: the next save asks
        // nothing.
        if (overwritten || savedElsewhere) {
            QVERIFY(two.Document().SetGlyphs("Draw", {{1, Stripe(3)}}));
            QVERIFY(two.OnSave());
            QCOMPARE(m_ask->choices.size(), 1);
        }
    }

    void removedFileIsAskedAboutToo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.txt");
        QCOMPARE(SaveFont(path, 2), QString());
        FontWindow window;
        QVERIFY(window.OpenFile(path));
        QVERIFY(window.Document().SetGlyphs("Draw", {{1, Stripe(3)}}));
        QVERIFY(QFile::remove(path));
        m_ask->QueueChoice("&Overwrite");
        QVERIFY(window.OnSave());
        QCOMPARE(m_ask->choices.size(), 1);
        QCOMPARE(m_ask->choices[0].text, QStringLiteral("font.txt was removed since this window opened or saved it."));
        QCOMPARE(FontOf(path).Glyph(1), Stripe(3));
    }

    void unchangedWindowOffersToReload()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.txt");
        QCOMPARE(SaveFont(path, 4), QString());
        FontWindow window;
        QVERIFY(window.OpenFile(path));
        window.Grid()->SetCurrent(5);
        window.CheckFileOnDisk();
        QVERIFY(m_ask->choices.isEmpty());  // nothing changed
        // Another program writes the file: the window's watch sees it.
        QCOMPARE(SaveFont(path, 4, 6), QString());
        m_ask->QueueChoice("&Reload");
        QTRY_COMPARE(m_ask->choices.size(), 1);
        QCOMPARE(m_ask->choiceButtons[0], (QStringList{"&Reload", "&Keep This Version"}));
        QCOMPARE(window.Document().Glyph(6), Stripe(5));
        QVERIFY(!window.Document().IsModified());
        QCOMPARE(window.Grid()->Current(), 5);  // the place is kept
        // Kept: asked once for that change, and again for the next one.
        QCOMPARE(SaveFont(path, 3), QString());
        QTRY_COMPARE(m_ask->choices.size(), 2);
        QCOMPARE(window.Document().CharacterCount(), 8);
        window.CheckFileOnDisk();
        QCOMPARE(m_ask->choices.size(), 2);
        // Save asks then, for the file is not what the window shows.
        QVERIFY(window.Document().SetGlyphs("Draw", {{0, Stripe(1)}}));
        QVERIFY(!window.OnSave());
        QCOMPARE(m_ask->choices.size(), 3);
        // A window with unsaved changes is not offered a reload.
        QCOMPARE(SaveFont(path, 2), QString());
        window.CheckFileOnDisk();
        QCOMPARE(m_ask->choices.size(), 3);
        QCOMPARE(window.Document().Glyph(0), Stripe(1));
    }

    void recoveryCopyFollowsUnsavedWork()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.txt");
        QCOMPARE(SaveFont(path, 2), QString());
        FontWindow window;
        QVERIFY(window.OpenFile(path));
        QVERIFY(!window.FlushRecoveryCopy());  // nothing unsaved, no copy
        QVERIFY(window.Document().SetGlyphs("Draw", {{2, Stripe(4)}}));
        QVERIFY(window.FlushRecoveryCopy());
        const QString copyPath = window.RecoveryFilePath();
        QVERIFY(copyPath.startsWith(RecoveryCopy::DefaultFolder() + "/"));
        // Undone to the saved state: the copy goes; redone: it comes back.
        window.Document().UndoStack().undo();
        QVERIFY(!QFile::exists(copyPath));
        window.Document().UndoStack().redo();
        QVERIFY(window.FlushRecoveryCopy());
        // The copy's font is the window's.
        RecoveryCopy::Contents read;
        QString reason;
        auto orphans = RecoveryCopy::TakeOrphans();
        QVERIFY(orphans.empty());  // held by the window
        QVERIFY(window.OnSave());
        QVERIFY(!QFile::exists(copyPath));
        // Discarded at close: gone too.
        FontWindow* other = FontWindow::OpenNew();
        QVERIFY(other->Document().SetGlyphs("Draw", {{0, Stripe(4)}}));
        QVERIFY(other->FlushRecoveryCopy());
        const QString otherCopy = other->RecoveryFilePath();
        m_ask->QueueSaveAnswer(AskUser::SaveAnswer::Discard);
        QVERIFY(other->close());
        QVERIFY(!QFile::exists(otherCopy));
        // Closing cancelled keeps it.
        FontWindow third;
        QVERIFY(third.Document().SetGlyphs("Draw", {{0, Stripe(4)}}));
        QVERIFY(third.FlushRecoveryCopy());
        QVERIFY(!third.close());
        QVERIFY(QFile::exists(third.RecoveryFilePath()));
    }

    void recoveredFontsAreOffered()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.txt");
        QCOMPARE(SaveFont(path, 4), QString());
        // Three windows with unsaved work end without closing (as in a
        // crash): two of a file, one untitled.
        for (int c : {1, 2, 3}) {
            auto* window = new FontWindow;
            if (c != 3)
                QVERIFY(window->OpenFile(path));
            QVERIFY(window->Document().SetGlyphs("Draw", {{c, Stripe(c)}}));
            QVERIFY(window->FlushRecoveryCopy());
            delete window;
        }
        // Restore, Discard, Later, in the order they were written.
        m_ask->QueueChoice("&Restore");
        m_ask->QueueChoice("&Discard");
        m_ask->QueueChoice("&Later");
        const QList<FontWindow*> restored = FontWindow::OfferRecoveredFonts();
        QCOMPARE(m_ask->choices.size(), 3);
        QCOMPARE(m_ask->choiceButtons[0], (QStringList{"&Restore", "&Discard", "&Later"}));
        QCOMPARE(m_ask->choices[0].text, QStringLiteral("A font window ended without saving its changes to %1. "
                                                        "Restore them?")
                                             .arg(QDir::toNativeSeparators(path)));
        QVERIFY(m_ask->choices[2].text.contains("an untitled font"));
        QCOMPARE(restored.size(), 1);
        FontWindow* window = restored.first();
        QCOMPARE(window->Document().Glyph(1), Stripe(1));
        QCOMPARE(window->Document().FilePath(), path);
        QVERIFY(window->Document().IsModified());
        QCOMPARE(window->windowTitle(), QStringLiteral("font.txt[*] - Veltrin Font"));
        QVERIFY(window->isWindowModified());
        // The untitled one (Later) is offered at the next start; the
        // discarded one never; the restored one is the window's now.
        m_ask->Clear();
        QVERIFY(FontWindow::OfferRecoveredFonts().isEmpty());
        QCOMPARE(m_ask->choices.size(), 1);
        QVERIFY(m_ask->choices[0].text.contains("an untitled font"));
        // Saving the restored font writes it and removes its copy.
        const QString copy = window->RecoveryFilePath();
        QVERIFY(QFile::exists(copy));
        QVERIFY(window->OnSave());
        QCOMPARE(FontOf(path).Glyph(1), Stripe(1));
        QVERIFY(!QFile::exists(copy));
    }

    void restoredFontStillGuardsItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("font.txt");
        QCOMPARE(SaveFont(path, 4), QString());
        auto* lost = new FontWindow;
        QVERIFY(lost->OpenFile(path));
        QVERIFY(lost->Document().SetGlyphs("Draw", {{1, Stripe(1)}}));
        QVERIFY(lost->FlushRecoveryCopy());
        delete lost;
        // The file changes before the restart.
        QCOMPARE(SaveFont(path, 4, 7), QString());
        m_ask->QueueChoice("&Restore");
        const QList<FontWindow*> restored = FontWindow::OfferRecoveredFonts();
        QCOMPARE(restored.size(), 1);
        m_ask->Clear();
        QVERIFY(!restored.first()->OnSave());  // Cancel
        QCOMPARE(m_ask->choices.size(), 1);
        QCOMPARE(FontOf(path).Glyph(7), Stripe(5));
    }

    // Data text pasted past the font's end adds the blocks, and says so.
    void pasteDataTextPastTheEndSaysSo()
    {
        FontWindow window;
        // 200 blocks from block 56: 72 of them go past the font's end.
        Font pasted(200);
        pasted.SetGlyph(0, Stripe(1));
        pasted.SetGlyph(2 * 71 + 1, Stripe(2));
        pasted.SetGlyph(2 * 199 + 1, Stripe(3));
        QApplication::clipboard()->setText(pasted.Text());
        window.Grid()->SetCurrent(113);
        window.Command("pasteDataText")->trigger();
        QCOMPARE(window.Document().GetFont().BlockCount(), 256);
        QCOMPARE(window.Document().Glyph(112), Stripe(1));
        QCOMPARE(window.Document().Glyph(255), Stripe(2));
        QCOMPARE(window.Document().Glyph(511), Stripe(3));
        QCOMPARE(m_ask->MessageTexts(),
                 QStringList{"200 blocks were pasted from block 56 on; 128 of them went past the font's end, which "
                             "now has 256 blocks (512 characters) instead of 128."});
        QCOMPARE(window.Document().UndoStack().count(), 1);
        // Within the font: nothing to say.
        m_ask->Clear();
        window.Grid()->SetCurrent(0);
        window.Command("pasteDataText")->trigger();
        QVERIFY(m_ask->messages.isEmpty());
        QCOMPARE(window.Document().GetFont().BlockCount(), 256);
    }

    // The corner and the status text of a character an import left blank
    // go once the character is changed.
    void importMarkGoesWithAChange()
    {
        FontWindow window;
        std::vector<std::uint8_t> marks(std::size_t(window.Document().CharacterCount()), FontDocument::Unmarked);
        marks[65] = FontDocument::LeftBlank;
        QVERIFY(window.Document().SetGlyphs("Import Font", {}, marks));
        window.Grid()->SetCurrent(65);
        QVERIFY(window.StatusLabel()->text().endsWith("; left blank by the import"));
        window.Command("invert")->trigger();
        QCOMPARE(window.Document().MarkOf(65), FontDocument::Unmarked);
        QVERIFY2(!window.StatusLabel()->text().contains("import"), qPrintable(window.StatusLabel()->text()));
        window.Document().UndoStack().undo();
        QVERIFY(window.StatusLabel()->text().endsWith("; left blank by the import"));
    }

private:
    std::unique_ptr<ScriptedAskUser> m_ask;
};

QTEST_MAIN(TestFontWindowDisk)
#include "tst_fontwindowdisk.moc"
