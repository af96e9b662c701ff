// Finding a character in the font window: Go To (its dialog and each
// notation), typing a character in the grid, Select All and Shift+click
// for a range (a tool then acts on all of it as one step), the cells'
// labels (code or character, shown where they fit), the tooltip and the
// status bar's Unicode name.
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "fontwindow/GoToDialog.h"
#include "font/CharacterNames.h"
#include "font/FontDocument.h"
#include "font/GlyphTools.h"
#include "tests/support/ModalRun.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestFontWindowFind : public QObject {
    Q_OBJECT
private slots:
    void init() { m_ask = std::make_unique<ScriptedAskUser>(); }
    void cleanup()
    {
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        m_ask.reset();
    }

    void goToTakesEachNotation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("current");
        QTest::newRow("decimal") << "65" << 65;
        QTest::newRow("hex") << "0x7e" << 126;
        QTest::newRow("U+") << "U+00E9" << 0xE9;
        QTest::newRow("the character") << "z" << 122;
        QTest::newRow("the last") << "255" << 255;
    }

    void goToTakesEachNotation()
    {
        QFETCH(QString, text);
        QFETCH(int, current);
        FontWindow window;
        QVERIFY(window.GoTo(text));
        QCOMPARE(window.Grid()->Current(), current);
        QVERIFY(m_ask->messages.isEmpty());
    }

    void goToSaysWhatIsNoCharacterOfTheFont()
    {
        FontWindow window;
        window.Grid()->SetCurrent(9);
        QVERIFY(!window.GoTo("256"));
        QVERIFY(!window.GoTo("hello"));
        QCOMPARE(m_ask->MessageTexts(), (QStringList{"No such character.", "No such character."}));
        QCOMPARE(m_ask->messages[0].informative,
                 QStringLiteral("character 256 is past the font's end (character 255)"));
        QVERIFY(m_ask->messages[1].informative.startsWith("'hello' is no character code"));
        QCOMPARE(window.Grid()->Current(), 9);
    }

    // The dialog through Ctrl+G: OK only while the line names one of the
    // font's characters, the hint saying what it names.
    void goToDialogByKey()
    {
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString hintPast, hintA;
        bool okPast = true, okA = false;
        const bool opened = ModalRun::Open([&] { window.Command("goTo")->trigger(); },
                                           [&](QWidget* w) {
                                               auto* dialog = qobject_cast<GoToDialog*>(w);
                                               if (!dialog) {
                                                   w->close();
                                                   return;
                                               }
                                               QPushButton* ok =
                                                   dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                                               dialog->Edit()->setText("0x100");
                                               hintPast = dialog->HintLabel()->text();
                                               okPast = ok->isEnabled();
                                               dialog->Edit()->setText("A");
                                               hintA = dialog->HintLabel()->text();
                                               okA = ok->isEnabled();
                                               QTest::keyClick(dialog->Edit(), Qt::Key_Return);
                                           });
        QVERIFY(opened);
        QCOMPARE(hintPast, QStringLiteral("Character 256 is past the font's end (character 255)."));
        QVERIFY(!okPast);
        QVERIFY(okA);
        QVERIFY(hintA.startsWith("Character 65 (0x41): 'A', U+0041; block 32, right (odd)"));
        if (CharacterNames::HasUnicodeNames())
            QVERIFY(hintA.endsWith("\nLATIN CAPITAL LETTER A"));
        QCOMPARE(window.Grid()->Current(), 65);
        QCOMPARE(window.Command("goTo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    }

    void typingACharacterMovesToIt()
    {
        FontWindow window;
        QTest::keyClicks(window.Grid(), "A");
        QCOMPARE(window.Grid()->Current(), 65);
        QTest::keyClick(window.Grid(), Qt::Key_Space);
        QCOMPARE(window.Grid()->Current(), 32);
        QTest::keyClicks(window.Grid(), "~");
        QCOMPARE(window.Grid()->Current(), 126);
        // With Ctrl it is a command's key, not a character.
        QTest::keyClick(window.Grid(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(window.Grid()->Current(), 126);
        // A character past the font's end: nowhere to go.
        QKeyEvent zhe(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x416)));
        QApplication::sendEvent(window.Grid(), &zhe);
        QCOMPARE(window.Grid()->Current(), 126);
        QCOMPARE(window.Grid()->SelectionFirst(), 126);  // no selection
    }

    void selectAllAndShiftClickMakeRangesForTheTools()
    {
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Command("selectAll")->trigger();
        QCOMPARE(window.Grid()->SelectionFirst(), 0);
        QCOMPARE(window.Grid()->SelectionLast(), 255);
        QVERIFY(window.StatusLabel()->text().endsWith("; selected 0 to 255"));
        const int steps = window.Document().UndoStack().count();
        window.Command("invert")->trigger();
        QCOMPARE(window.Document().UndoStack().count(), steps + 1);
        for (int c : {0, 100, 255})
            QCOMPARE(window.Document().Glyph(c)[31], std::uint16_t(0xFFFF));
        window.Document().UndoStack().undo();
        QCOMPARE(window.Document().Glyph(100)[31], std::uint16_t(0));
        // A click, then a Shift+click: the run between them.
        QTest::mouseClick(window.Grid(), Qt::LeftButton, Qt::NoModifier, window.Grid()->CellRect(3).center());
        QTest::mouseClick(window.Grid(), Qt::LeftButton, Qt::ShiftModifier, window.Grid()->CellRect(20).center());
        QCOMPARE(window.Grid()->SelectionFirst(), 3);
        QCOMPARE(window.Grid()->SelectionLast(), 20);
        // A click on a cell's label is a click on the cell.
        QTest::mouseClick(window.Grid(), Qt::LeftButton, Qt::NoModifier, window.Grid()->LabelRect(40).center());
        QCOMPARE(window.Grid()->Current(), 40);
        QCOMPARE(window.Command("selectAll")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    }

    void labelsShowTheCodeOrTheCharacterWhereTheyFit()
    {
        FontWindow window;
        FontGridView* grid = window.Grid();
        QCOMPARE(grid->LabelMode(), FontGridView::Labels::Code);  // the default
        QVERIFY(grid->ShowsLabels());  // at 2x, a cell is 32 pixels wide
        QCOMPARE(grid->LabelText(65), QStringLiteral("41"));
        QVERIFY(grid->LabelRect(65).top() > grid->CellRect(65).bottom());
        QVERIFY(grid->CellRect(65 + 16).top() > grid->LabelRect(65).bottom());
        const int withLabels = grid->sizeHint().height();
        window.Command("labelsCharacter")->trigger();
        QCOMPARE(grid->LabelText(65), QStringLiteral("A"));
        QCOMPARE(grid->LabelText(10), QStringLiteral("0A"));  // a control character: its code
        window.Command("labelsNone")->trigger();
        QVERIFY(!grid->ShowsLabels());
        QVERIFY(grid->sizeHint().height() < withLabels);
        QCOMPARE(grid->LabelRect(65).height(), 0);
        window.Command("labelsCode")->trigger();
        // At 1x a cell is 16 pixels wide: a label shows only if it fits.
        grid->SetZoom(1);
        const bool fits = grid->fontMetrics().horizontalAdvance("DD") + 2 <= 16;
        QCOMPARE(grid->ShowsLabels(), fits);
        grid->SetZoom(8);
        QVERIFY(grid->ShowsLabels());
    }

    void statusBarNamesTheCharacter()
    {
        FontWindow window;
        window.Grid()->SetCurrent(65);
        // The status line stays as it was; the name is beside it.
        QCOMPARE(window.StatusLabel()->text(),
                 QStringLiteral("Character 65 (0x41): 'A', U+0041; block 32, right (odd)"));
        if (!CharacterNames::HasUnicodeNames())
            QSKIP("built without ICU: no Unicode names");
        QCOMPARE(window.NameLabel()->text(), QStringLiteral("LATIN CAPITAL LETTER A"));
        window.Grid()->SetCurrent(0xE9);
        QCOMPARE(window.NameLabel()->text(), QStringLiteral("LATIN SMALL LETTER E WITH ACUTE"));
        window.Grid()->SetCurrent(10);
        QCOMPARE(window.NameLabel()->text(), QString());
    }

    void everyToolActsOnTheSelectionAsOneStep_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("tool");
        using T = GlyphTools::Tool;
        const std::pair<const char*, T> tools[] = {
            {"invert", T::Invert},
            {"flipHorizontal", T::FlipHorizontal},
            {"flipVertical", T::FlipVertical},
            {"shiftUp", T::ShiftUp},
            {"shiftDown", T::ShiftDown},
            {"shiftLeft", T::ShiftLeft},
            {"shiftRight", T::ShiftRight},
            {"embolden", T::Embolden},
            {"thin", T::Thin},
            {"rotate180", T::Rotate180},
        };
        for (const auto& [name, tool] : tools)
            QTest::newRow(name) << QString::fromLatin1(name) << int(tool);
    }

    // A range selected from its end back to its start (Shift+Left): every
    // character of it changes, the ones around it do not, and one Undo
    // takes all of it back.
    void everyToolActsOnTheSelectionAsOneStep()
    {
        QFETCH(QString, command);
        QFETCH(int, tool);
        FontWindow window;
        // A glyph that every tool changes: a run of three pixels, off the
        // edges, on row 5.
        GlyphRows start{};
        start[5] = 0x0070;
        std::vector<std::pair<int, GlyphRows>> glyphs;
        for (int c = 9; c <= 21; ++c)
            glyphs.emplace_back(c, start);
        QVERIFY(window.Document().SetGlyphs("Draw", glyphs));
        window.Grid()->SetCurrent(20);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(window.Grid(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(window.Grid()->SelectionFirst(), 10);
        QCOMPARE(window.Grid()->SelectionLast(), 20);
        const int steps = window.Document().UndoStack().count();
        QVERIFY(window.Command(command));
        window.Command(command)->trigger();
        QCOMPARE(window.Document().UndoStack().count(), steps + 1);
        const GlyphRows after = GlyphTools::Apply(GlyphTools::Tool(tool), start);
        QVERIFY(after != start);
        for (int c = 10; c <= 20; ++c)
            QCOMPARE(window.Document().Glyph(c), after);
        QCOMPARE(window.Document().Glyph(9), start);
        QCOMPARE(window.Document().Glyph(21), start);
        window.Document().UndoStack().undo();
        for (int c = 9; c <= 21; ++c)
            QCOMPARE(window.Document().Glyph(c), start);
    }

    // Copy of a range selected backwards, pasted elsewhere: the same order.
    void copyAndPasteOfARangeKeepTheOrder()
    {
        FontWindow window;
        std::vector<std::pair<int, GlyphRows>> glyphs;
        for (int c = 30; c < 34; ++c) {
            GlyphRows rows{};
            rows[std::size_t(c - 30)] = 0xFFFF;
            glyphs.emplace_back(c, rows);
        }
        QVERIFY(window.Document().SetGlyphs("Draw", glyphs));
        window.Grid()->SetCurrent(33);
        window.Grid()->SetCurrent(30, true);
        window.Command("copy")->trigger();
        window.Grid()->SetCurrent(100);
        window.Command("paste")->trigger();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(window.Document().Glyph(100 + i), window.Document().Glyph(30 + i));
        QCOMPARE(window.Document().Glyph(104), GlyphRows{});
    }

private:
    std::unique_ptr<ScriptedAskUser> m_ask;
};

QTEST_MAIN(TestFontWindowFind)
#include "tst_fontwindowfind.moc"
