// What a screen reader hears of the main window: the two previews are
// graphics named "Left glyph" and "Right glyph", whose descriptions say how
// many of their pixels are set and follow the glyph; the data box is an
// editable text named "Character data". Every control that takes the focus
// has a name.

#include "app/CVeltrinDlg.h"
#include "tests/support/ScriptedAskUser.h"
#include "ui/CStatic.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QtTest>

class TestAccessibleNames : public QObject {
    Q_OBJECT

private slots:
    void previewsAreNamedGraphics()
    {
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        const struct {
            Side side;
            const char* name;
        } previews[] = {{Side::Left, "Left glyph"}, {Side::Right, "Right glyph"}};
        for (const auto& p : previews) {
            auto& preview = const_cast<CStatic&>(dlg.PreviewOf(p.side));
            QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(&preview);
            QVERIFY(ai);
            QCOMPARE(ai->role(), QAccessible::Graphic);
            QCOMPARE(ai->text(QAccessible::Name), QString::fromLatin1(p.name));
            // The description counts the glyph's set pixels.
            const QImage bitmap = preview.GetBitmap();
            int set = 0;
            for (int y = 0; y < bitmap.height(); ++y)
                for (int x = 0; x < bitmap.width(); ++x)
                    set += bitmap.pixelColor(x, y) != QColor(Qt::white);
            QVERIFY(set > 0);  // the built-in glyphs are framed letters
            QCOMPARE(ai->text(QAccessible::Description), QStringLiteral("16 x 32 pixels, %1 set").arg(set));
        }
        // A new bitmap, a new description.
        QImage two(16, 32, QImage::Format_RGB32);
        two.fill(Qt::white);
        two.setPixel(0, 0, qRgb(0, 0, 0));
        two.setPixel(15, 31, qRgb(200, 10, 10));
        auto& left = const_cast<CStatic&>(dlg.PreviewOf(Side::Left));
        left.SetBitmap(two);
        QCOMPARE(QAccessible::queryAccessibleInterface(&left)->text(QAccessible::Description),
                 QStringLiteral("16 x 32 pixels, 2 set"));
    }

    void dataBoxAndButtonsAreNamed()
    {
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dlg.DataEdit());
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Character data"));
        for (QWidget* w : dlg.findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&dlg) || w->parentWidget() != &dlg)
                continue;
            QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(w);
            QVERIFY(ai);
            QVERIFY2(!ai->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
