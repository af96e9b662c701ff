// The font window and its Import Font dialog from the keyboard and for a
// screen reader: every item of the Glyph menu has a mnemonic, and no two
// controls of the dialog, nor two items of one menu, share one; the large
// glyph is drawn with the arrow keys, Space, Shift+Space and Delete, each an
// undo step; the grid and the large glyph are accessible tables whose cells
// say what they hold.

#include "font/FontDocument.h"
#include "fontwindow/FontGridView.h"
#include "fontwindow/FontWindow.h"
#include "fontwindow/GlyphCanvas.h"
#include "fontwindow/ImportFontDialog.h"
#include "tests/support/Mnemonics.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>

// Drives a real FontWindow and ImportFontDialog and checks what a user gets from the keys alone or
// through a screen reader. Each test builds its own window or dialog, so no state passes from one
// to the next. The menu and dialog tests gather letters with MnemonicOf, where a null character
// means the text has none. The canvas and grid tests press keys or change the document, then read
// the result back from the glyph's rows, the undo stack and Qt's accessible table interface. Where
// a FontWindow is built, its ScriptedAskUser is declared first and so outlives it.
class TestFontWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void glyphMenuItemsHaveMnemonics()
    {
        ScriptedAskUser ask;
        FontWindow window;
        // Stays null when no menu is titled exactly "&Glyph"; the check after the loop then stops
        // the test before the pointer is used.
        QMenu* glyph = nullptr;
        for (QAction* menu : window.menuBar()->actions())
            if (menu->text() == QLatin1String("&Glyph"))
                glyph = menu->menu();
        QVERIFY(glyph);
        QStringList texts;
        for (QAction* item : glyph->actions()) {
            // A separator carries no command to reach, so it needs no mnemonic.
            if (item->isSeparator())
                continue;
            texts << item->text();
            QVERIFY2(!MnemonicOf(item->text()).isNull(), qPrintable(item->text()));
        }
        // The tools are there, under their names.
        for (const char* tool : {"&Invert", "Flip &Horizontally", "Flip &Vertically", "Shift &Up", "Shift &Down",
                                 "Shift &Left", "Shift &Right"})
            QVERIFY2(texts.contains(QString::fromLatin1(tool)), tool);
    }

    void menusHaveNoSharedMnemonics()
    {
        ScriptedAskUser ask;
        FontWindow window;
        QString bar;
        for (QAction* menu : window.menuBar()->actions()) {
            bar += MnemonicOf(menu->text());
            // A fresh string for each menu: the same letter may serve in two different menus, but
            // not twice in one.
            QString letters;
            for (QAction* item : menu->menu()->actions()) {
                const QChar m = MnemonicOf(item->text());
                // Without this skip, two items that have no mnemonic would count as sharing the
                // null one.
                if (m.isNull())
                    continue;
                QVERIFY2(!letters.contains(m), qPrintable(menu->text() + QStringLiteral(": ") + item->text()));
                letters += m;
            }
        }
        // Each letter is counted over the whole bar, itself included, so a unique one gives 1;
        // with "fef" the f gives 2 and fails.
        for (QChar m : bar)
            QCOMPARE(bar.count(m), 1);
    }

    void importDialogHasNoSharedMnemonics()
    {
        ImportFontDialog dialog(QStringLiteral("AB"));
        QString letters;
        QStringList owners;
        // letters and owners grow together, one character and one text for each mnemonic, so a
        // letter's index also finds the control that took it first. A failed check returns from
        // the lambda only: the test is marked failed, but the loops go on to the other controls.
        const auto add = [&](const QString& text) {
            const QChar m = MnemonicOf(text);
            if (m.isNull())
                return;
            QVERIFY2(!letters.contains(m),
                     qPrintable(text + QStringLiteral(" and ") + owners.value(letters.indexOf(m))));
            letters += m;
            owners << text;
        };
        // A label's mnemonic works by moving the focus to its buddy, so labels without one cannot
        // clash.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->buddy())
                add(label->text());
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            add(button->text());
        // Two known letters prove that the loops found labels or buttons at all; an empty set
        // would have no clashes either. They are lower case although the text reads "&File", so
        // clashes are found whatever the case.
        QVERIFY(letters.contains(u'f'));  // &File
        QVERIFY(letters.contains(u'm'));  // Installed fa&mily
    }

    // The two boxes of the offset row say which way each moves the glyph.
    void offsetBoxesAreNamed()
    {
        ImportFontDialog dialog(QStringLiteral("AB"));
        QStringList names;
        for (QSpinBox* box : dialog.findChildren<QSpinBox*>())
            names << box->accessibleName();
        QVERIFY2(names.contains(QStringLiteral("Offset right")), qPrintable(names.join(u',')));
        QVERIFY2(names.contains(QStringLiteral("Offset down")), qPrintable(names.join(u',')));
    }

    void canvasDrawsFromTheKeyboard()
    {
        ScriptedAskUser ask;
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FontDocument& document = window.Document();
        GlyphCanvas* canvas = window.Canvas();
        QCOMPARE(canvas->focusPolicy(), Qt::TabFocus);  // a click leaves the focus where it is
        canvas->setFocus();
        const int character = canvas->Character();
        // Bit x of row y is the pixel, the lowest bit being column 0: bit(2, 1) shifts row 1 right
        // by two. The glyph is asked for again at each call, so the answer follows every key and
        // undo.
        const auto bit = [&](int x, int y) { return (document.Glyph(character)[std::size_t(y)] >> x) & 1u; };
        QTest::keyClick(canvas, Qt::Key_Left);  // clamped at the corner
        QCOMPARE(canvas->Cursor(), QPoint(0, 0));
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down);
        QCOMPARE(canvas->Cursor(), QPoint(2, 1));
        const int steps = document.UndoStack().count();
        QTest::keyClick(canvas, Qt::Key_Space);
        QCOMPARE(bit(2, 1), 1u);
        QTest::keyClick(canvas, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(bit(2, 1), 0u);
        // Space sets (2, 1) again, Right moves to (3, 1), Space sets that and Delete clears it.
        // The arrow adds no undo step, so the drawing keys since steps was read make five.
        QTest::keyClick(canvas, Qt::Key_Space);
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Space);
        QTest::keyClick(canvas, Qt::Key_Delete);
        QCOMPARE(bit(2, 1), 1u);
        QCOMPARE(bit(3, 1), 0u);
        // Five keys, five steps; undone one at a time.
        QCOMPARE(document.UndoStack().count(), steps + 5);
        // The undos run backwards: the first takes back Delete at (3, 1), the second the Space
        // there, the third the last Space at (2, 1), which leaves that pixel clear as Shift+Space
        // had made it.
        document.UndoStack().undo();
        QCOMPARE(bit(3, 1), 1u);
        document.UndoStack().undo();
        QCOMPARE(bit(3, 1), 0u);
        document.UndoStack().undo();
        QCOMPARE(bit(2, 1), 0u);
        // The canvas's cells follow the glyph.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(canvas);
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->tableInterface()->rowCount(), 32);
        QCOMPARE(table->tableInterface()->columnCount(), 16);
        // Undo took back pixels, not the cursor, which is still at (3, 1); Left brings it to (2,
        // 1).
        QTest::keyClick(canvas, Qt::Key_Left);
        QTest::keyClick(canvas, Qt::Key_Space);
        // cellAt takes the row first, the cursor the column first, and the spoken names count from
        // 1: point (2, 1) is cellAt(1, 2), "row 2, column 3".
        QCOMPARE(table->tableInterface()->cellAt(1, 2)->text(QAccessible::Name),
                 QStringLiteral("row 2, column 3, set"));
        QCOMPARE(table->tableInterface()->cellAt(1, 3)->text(QAccessible::Name),
                 QStringLiteral("row 2, column 4, clear"));
        QVERIFY(table->tableInterface()->cellAt(1, 2)->state().focused);
    }

    void gridCellsSayWhatTheyHold()
    {
        ScriptedAskUser ask;
        FontWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FontGridView* grid = window.Grid();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Characters"));
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->columnCount(), 16);
        // Rounded up, so that a last row only partly filled still counts: 257 characters would
        // give 272 / 16 = 17 rows.
        QCOMPARE(cells->rowCount(), (window.Document().CharacterCount() + 15) / 16);
        // Row 4, column 1 is character 4 * 16 + 1 = 65. Two characters share a block, the even one
        // on the left: 65 / 2 is block 32, right; 32 is block 16, left; 7 is block 3, right, and
        // as a control character has no sign to read out.
        QCOMPARE(cells->cellAt(4, 1)->text(QAccessible::Name), QStringLiteral("65, A, block 32, right, blank"));
        QCOMPARE(cells->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("32, space, block 16, left, blank"));
        QCOMPARE(cells->cellAt(0, 7)->text(QAccessible::Name), QStringLiteral("7, block 3, right, blank"));
        // A set pixel makes the cell no longer blank; moving makes it current.
        window.Document().BeginStroke(65, QPoint(1, 1), true);
        window.Document().EndStroke();
        QCOMPARE(cells->cellAt(4, 1)->text(QAccessible::Name), QStringLiteral("65, A, block 32, right"));
        grid->setFocus();
        grid->SetCurrent(65);
        QVERIFY(cells->cellAt(4, 1)->state().focused);
        QVERIFY(cells->cellAt(4, 1)->state().selected);
        QVERIFY(!cells->cellAt(4, 0)->state().selected);
        // With true the selection stretches from 65 to 66 instead of moving, hence two cells.
        grid->SetCurrent(66, true);
        QCOMPARE(cells->selectedCellCount(), 2);
    }
};

QTEST_MAIN(TestFontWindowKeys)
#include "tst_fontwindowkeys.moc"
