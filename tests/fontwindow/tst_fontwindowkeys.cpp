// The font window and its Import Font dialog from the keyboard: every item
// of the Glyph menu has a mnemonic, and no two controls of the dialog, nor
// two items of one menu, share one.

#include "fontwindow/FontWindow.h"
#include "fontwindow/ImportFontDialog.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>

namespace {

// The mnemonic of a text ("Fi&t" gives 't'), or a null character.
QChar Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

}  // namespace

class TestFontWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void glyphMenuItemsHaveMnemonics()
    {
        ScriptedAskUser ask;
        FontWindow window;
        QMenu* glyph = nullptr;
        for (QAction* menu : window.menuBar()->actions())
            if (menu->text() == QLatin1String("&Glyph"))
                glyph = menu->menu();
        QVERIFY(glyph);
        QStringList texts;
        for (QAction* item : glyph->actions()) {
            if (item->isSeparator())
                continue;
            texts << item->text();
            QVERIFY2(!Mnemonic(item->text()).isNull(), qPrintable(item->text()));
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
            bar += Mnemonic(menu->text());
            QString letters;
            for (QAction* item : menu->menu()->actions()) {
                const QChar m = Mnemonic(item->text());
                if (m.isNull())
                    continue;
                QVERIFY2(!letters.contains(m), qPrintable(menu->text() + QStringLiteral(": ") + item->text()));
                letters += m;
            }
        }
        for (QChar m : bar)
            QCOMPARE(bar.count(m), 1);
    }

    void importDialogHasNoSharedMnemonics()
    {
        ImportFontDialog dialog(QStringLiteral("AB"));
        QString letters;
        QStringList owners;
        const auto add = [&](const QString& text) {
            const QChar m = Mnemonic(text);
            if (m.isNull())
                return;
            QVERIFY2(!letters.contains(m),
                     qPrintable(text + QStringLiteral(" and ") + owners.value(letters.indexOf(m))));
            letters += m;
            owners << text;
        };
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->buddy())
                add(label->text());
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            add(button->text());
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
};

QTEST_MAIN(TestFontWindowKeys)
#include "tst_fontwindowkeys.moc"
