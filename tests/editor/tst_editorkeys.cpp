// The character editor from the keyboard and for a screen reader. Its grid
// is a control after the template's controls in the tab order; with the
// focus on it the arrow keys move a pixel cursor (clamped to the glyph),
// Space sets the pixel under it, Shift+Space and Delete clear it, each an
// undo step of its own. To a screen reader the grid is a table of 32 rows
// and 16 columns whose cells say their row, column (from 1) and state.

#include "editor/CQuenbyEdit.h"
#include "editor/PixelGrid.h"
#include "glyph/CImage.h"
#include "res/resource.h"

#include <QAccessible>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr COLORREF kInk = 0x000000;
constexpr COLORREF kPaper = 0xFFFFFF;

struct Shown {
    CImage image;
    CQuenbyEdit editor;

    Shown()
    {
        QImage white(16, 32, QImage::Format_RGB32);
        white.fill(Qt::white);
        image.Attach(white);
        editor.m_pImage = &image;
        editor.Create();
        editor.show();
    }
};

int SetCount(const CImage& image)
{
    int n = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            n += image.GetPixel(x, y) != kPaper;
    return n;
}

}  // namespace

class TestEditorKeys : public QObject {
    Q_OBJECT

private slots:
    // The template's controls keep their order; the grid follows the last.
    void gridComesAfterTheControls()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.editor));
        PixelGrid* grid = s.editor.Grid();
        QVERIFY(grid);
        QList<QWidget*> order;
        QWidget* w = s.editor.GetDlgItem(IDOK);
        w->setFocus();
        for (int i = 0; i < 6; ++i) {
            order << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order.mid(0, 5),
                 (QList<QWidget*>{s.editor.GetDlgItem(IDOK), s.editor.GetDlgItem(IDCANCEL),
                                  s.editor.GetDlgItem(IDC_CLEAR_ALL), s.editor.GetDlgItem(IDC_SET_ALL), grid}));
        QCOMPARE(order.at(5), s.editor.GetDlgItem(IDOK));
    }

    void keysDrawEachAStep()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.editor));
        PixelGrid* grid = s.editor.Grid();
        grid->setFocus();
        QCOMPARE(grid->Cursor(), QPoint(0, 0));
        // Clamped at the top-left corner.
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(grid->Cursor(), QPoint(0, 0));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Cursor(), QPoint(3, 2));

        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(s.image.GetPixel(3, 2), kInk);
        QCOMPARE(SetCount(s.image), 1);
        QTest::keyClick(grid, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(s.image.GetPixel(3, 2), kPaper);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(s.image.GetPixel(4, 2), kInk);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(s.image.GetPixel(4, 2), kPaper);
        // Clearing a clear pixel is no step.
        QTest::keyClick(grid, Qt::Key_Delete);

        // Four steps, undone one at a time, newest first.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.image.GetPixel(4, 2), kInk);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SetCount(s.image), 0);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.image.GetPixel(3, 2), kInk);
        QCOMPARE(SetCount(s.image), 1);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SetCount(s.image), 0);
        QVERIFY(!s.editor.CanUndo());

        // Clamped at the bottom-right corner.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(grid, Qt::Key_Right);
            QTest::keyClick(grid, Qt::Key_Down);
        }
        QCOMPARE(grid->Cursor(), QPoint(15, 31));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(s.image.GetPixel(15, 31), kInk);
    }

    // Space on a button still presses the button, not the grid.
    void spaceOnAButtonPressesIt()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.editor));
        QWidget* setAll = s.editor.GetDlgItem(IDC_SET_ALL);
        setAll->setFocus();
        QTest::keyClick(setAll, Qt::Key_Space);
        QCOMPARE(SetCount(s.image), 16 * 32);
    }

    void gridIsATableOfCells()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.editor));
        PixelGrid* grid = s.editor.Grid();
        s.image.SetPixelRGB(4, 2, 0, 0, 0);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Glyph pixels"));
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->rowCount(), 32);
        QCOMPARE(cells->columnCount(), 16);
        QCOMPARE(table->childCount(), 512);
        QAccessibleInterface* set = cells->cellAt(2, 4);
        QVERIFY(set);
        QCOMPARE(set->role(), QAccessible::Cell);
        QCOMPARE(set->text(QAccessible::Name), QStringLiteral("row 3, column 5, set"));
        QCOMPARE(cells->cellAt(31, 15)->text(QAccessible::Name), QStringLiteral("row 32, column 16, clear"));
        QCOMPARE(set->parent(), table);
        QCOMPARE(table->indexOfChild(set), 2 * 16 + 4);
        QCOMPARE(table->child(2 * 16 + 4), set);
        QVERIFY(!cells->cellAt(32, 0));
        // The cell lies where its square is painted.
        const QRect square = set->rect();
        QVERIFY(s.editor.rect().contains(s.editor.mapFromGlobal(square.center())));
        QCOMPARE(table->childAt(square.center().x(), square.center().y()), set);
        // The current cell has the focus while the grid has it.
        grid->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QVERIFY(set->state().focused);
        QVERIFY(set->state().selected);
        QVERIFY(!cells->cellAt(0, 0)->state().focused);
        // Its text follows the glyph.
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(set->text(QAccessible::Name), QStringLiteral("row 3, column 5, clear"));
    }
};

QTEST_MAIN(TestEditorKeys)
#include "tst_editorkeys.moc"
