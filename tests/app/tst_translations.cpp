// The windows in the user's language: the English texts unchanged where no
// translation applies (the C locale, a locale that prefers English), and the
// German translation in each window under a German locale, checked against
// German written here by hand; the German menus and dialogs keep every
// mnemonic unique.

#include "app/CAboutDlg.h"
#include "app/CVeltrinDlg.h"
#include "editor/CQuenbyEdit.h"
#include "font/CharacterNames.h"
#include "font/Font.h"
#include "fontwindow/ExportDataDialog.h"
#include "fontwindow/FontWindow.h"
#include "fontwindow/GlyphGuides.h"
#include "fontwindow/GoToDialog.h"
#include "fontwindow/GuidesDialog.h"
#include "fontwindow/ImportFontDialog.h"
#include "glyph/CImage.h"
#include "res/Translations.h"
#include "res/resource.h"
#include "tests/support/DialogFonts.h"
#include "tests/support/Mnemonics.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The first text that shares its mnemonic with one before it, with that
// one; empty when every mnemonic is unique.
QString SharedMnemonic(const QStringList& texts)
{
    // The two lists run in step: the character at index i of letters came from owners[i], so
    // indexOf on one finds the text in the other. "&Datei" followed by "&Daten" would return
    // "&Daten and &Datei", the later text first.
    QString letters;
    QStringList owners;
    for (const QString& text : texts) {
        const QChar m = MnemonicOf(text);
        // Texts without a mnemonic are skipped before either list grows; otherwise two plain texts
        // would count as sharing the null character.
        if (m.isNull())
            continue;
        if (letters.contains(m))
            return text + QStringLiteral(" and ") + owners.value(letters.indexOf(m));
        letters += m;
        owners << text;
    }
    return QString();
}

// Separators are left out so that the result can be compared with a plain list of entries. The
// texts come back raw, with their "&" and any tab and shortcut. The menu is dereferenced at once
// and must not be null, which is why callers verify SystemMenu() first.
QStringList ActionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// The texts a dialog's mnemonics live in: labels with a buddy and buttons.
QStringList DialogTexts(const QWidget& dialog)
{
    QStringList texts;
    // Qt gives the "&" in a label its meaning only when the label has a buddy to pass the focus
    // to, so other labels cannot clash and are left out.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy())
            texts << label->text();
    // The search is recursive and by base class, so it also finds check boxes, radio buttons and
    // the buttons inside a button box.
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

// An id that is missing or belongs to something other than a push button gives an empty string, so
// a comparison with a real caption fails cleanly instead of dereferencing null.
QString ButtonText(const CDialog& dlg, int id)
{
    auto* button = qobject_cast<QPushButton*>(dlg.GetDlgItem(id));
    return button ? button->text() : QString();
}

// The titles come in the order of the bar, which germanFontWindow relies on when it picks a menu
// by index.
QStringList MenuBarTexts(const FontWindow& window)
{
    QStringList texts;
    for (const QAction* menu : window.menuBar()->actions())
        texts << menu->text();
    return texts;
}

}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. The tests install the language first and build their windows afterwards,
// so the texts they check are those a new window gets.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, even a failed one, so a German
    // row cannot leak its language into the next. It also runs where nothing was installed or the
    // test has already removed the translation, so RemoveTranslations must accept that.
    void cleanup() { RemoveTranslations(); }

    // The whole list is compared, so shipping another language fails here until the list is
    // extended.
    void germanShips() { QCOMPARE(TranslationLanguages(), QStringList{QStringLiteral("de")}); }

    // The language chosen for a locale: German for every German locale,
    // none for English, C and a language without a translation.
    void languageOfLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("de_DE") << "de_DE"
                               << "de";
        // The Austrian and Swiss rows expect the same "de" as Germany: the language decides, not
        // the territory.
        QTest::newRow("de_AT") << "de_AT"
                               << "de";
        QTest::newRow("de_CH") << "de_CH"
                               << "de";
        QTest::newRow("en_US") << "en_US"
                               << "";
        QTest::newRow("en_GB") << "en_GB"
                               << "";
        QTest::newRow("C") << "C"
                           << "";
        QTest::newRow("fr_FR") << "fr_FR"
                               << "";
    }

    void languageOfLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        // The return value names the language chosen, so the choice is tested without building a
        // window.
        QCOMPARE(InstallTranslations(QLocale(locale)), language);
    }

    // Under the C locale the windows show the English they always showed.
    void englishUnderC()
    {
        QCOMPARE(InstallTranslations(QLocale::c()), QString());
        // This object records the message boxes and file dialogs that the clicks below lead to, so
        // it has to exist before the first click.
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        // A failed QVERIFY leaves the test function, so the controls are looked up only in a
        // dialog that was really created.
        QVERIFY(dlg.Create());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Talvern Interleaved Character Generator"));
        QCOMPARE(ButtonText(dlg, IDC_LOAD_LEFT), QStringLiteral("Load Left Image"));
        QCOMPARE(ButtonText(dlg, IDC_COPY), QStringLiteral("Copy Data to Clipboard"));
        QCOMPARE(ButtonText(dlg, IDOK), QStringLiteral("Quit"));
#ifndef Q_OS_WIN
        // The window's own menu (on Windows the system menu is the system's).
        QVERIFY(dlg.SystemMenu());
        QVERIFY(ActionTexts(dlg.SystemMenu()).contains(QStringLiteral("&About Veltrin...")));
        QVERIFY(ActionTexts(dlg.SystemMenu()).contains(QStringLiteral("&Font Window...")));
#endif
        // The cast needs no null check here: the caption comparison above could pass only if this
        // id is a push button.
        qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_LOAD_LEFT))->click();
        QCOMPARE(ask.dialogs.size(), 1);
        // The filter holds pairs of description and pattern separated by "|" and ends with "||".
        // Only its start and end are compared, which leaves the list of picture extensions free to
        // change.
        QVERIFY2(ask.dialogs[0].filter.startsWith(QStringLiteral("Pictures (*.")), qPrintable(ask.dialogs[0].filter));
        QVERIFY(ask.dialogs[0].filter.endsWith(QStringLiteral("|All Files (*.*)|*.*||")));
        FontWindow window;
        QCOMPARE(MenuBarTexts(window),
                 (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                              QStringLiteral("&Glyph"), QStringLiteral("&Pair")}));
        // The guide names come from a static function and not from a widget, so they are checked
        // apart from the windows.
        QCOMPARE(GlyphGuides::Name(GlyphGuides::Baseline), QStringLiteral("Baseline"));
    }

    // Under a German locale: the main window, its menu and messages, the
    // About box and the character editor.
    void germanMainWindow()
    {
        QCOMPARE(InstallTranslations(QLocale(QStringLiteral("de_DE"))), QStringLiteral("de"));
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Talvern-Generator für verschränkte Zeichen"));
        QCOMPARE(ButtonText(dlg, IDC_LOAD_LEFT), QStringLiteral("Links laden"));
        QCOMPARE(ButtonText(dlg, IDC_SAVE_RIGHT), QStringLiteral("Rechts speichern"));
        QCOMPARE(ButtonText(dlg, IDC_GENERATE), QStringLiteral("Zeichendaten erzeugen"));
        QCOMPARE(ButtonText(dlg, IDOK), QStringLiteral("Beenden"));
        QCOMPARE(ButtonText(dlg, IDC_ABOUT), QStringLiteral("Info"));
#ifndef Q_OS_WIN
        QVERIFY(dlg.SystemMenu());
        // The whole list is compared, in order. The part after the tab is what Qt shows in the
        // shortcut column. "Schrift&fenster" marks its f because "&Schließen" already has the S;
        // the four mnemonics are V, S, Ü and F.
        QCOMPARE(ActionTexts(dlg.SystemMenu()),
                 (QStringList{QStringLiteral("&Verschieben"), QStringLiteral("&Schließen\tAlt+F4"),
                              QStringLiteral("&Über Veltrin..."), QStringLiteral("Schrift&fenster...")}));
        QVERIFY(SharedMnemonic(ActionTexts(dlg.SystemMenu())).isEmpty());
#endif
        // Accessible names are never drawn, so a missing translation would not show on screen;
        // they are read from the controls directly.
        QCOMPARE(dlg.GetDlgItem(IDC_PREVIEW_LEFT)->accessibleName(), QStringLiteral("Linke Glyphe"));
        QCOMPARE(dlg.GetDlgItem(IDC_DATA)->accessibleName(), QStringLiteral("Zeichendaten"));
        // A message box: Copy with an empty data box.
        qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_COPY))->click();
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Das Datenfeld ist leer: Es wurde nichts kopiert.")});

        // The Load and Save dialogs' filters: the German descriptions, the
        // same patterns.
        qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_LOAD_LEFT))->click();
        // The order of the clicks fixes the indices below: dialogs[0] is from Load and dialogs[1]
        // from Save. The count of two also shows that the Copy click before them opened no file
        // dialog.
        qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_SAVE_LEFT))->click();
        QCOMPARE(ask.dialogs.size(), 2);
        QVERIFY2(ask.dialogs[0].filter.startsWith(QStringLiteral("Bilder (*.")), qPrintable(ask.dialogs[0].filter));
        QVERIFY(ask.dialogs[0].filter.contains(QStringLiteral("|Alle Bilder (*.")));
        QVERIFY(ask.dialogs[0].filter.endsWith(QStringLiteral("|Alle Dateien (*.*)|*.*||")));
        // Saving offers a single picture format, so here the filter can be compared in full.
        QCOMPARE(ask.dialogs[1].filter, QStringLiteral("Windows-Bitmap (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*||"));

        CAboutDlg about;
        QVERIFY(about.Create());
        QCOMPARE(about.windowTitle(), QStringLiteral("Über Veltrin"));
        QStringList labels;
        // The box has several texts and only one matters here, so they are collected and searched;
        // on a failure the joined list shows what was there instead.
        for (const QLabel* label : about.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY2(labels.contains(QStringLiteral("Copyright (C) 2026 Veltrin-Autoren")), qPrintable(labels.join(u'|')));

        // The editor is given the address of this local image, so the image is declared first and
        // destroyed last. The pointer is set before Create so that the editor has its 16 by 32
        // picture from the start.
        CImage image;
        image.Attach(QImage(16, 32, QImage::Format_RGB32));
        CQuenbyEdit editor;
        editor.m_pImage = &image;
        QVERIFY(editor.Create());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Zeicheneditor"));
        QCOMPARE(ButtonText(editor, IDC_CLEAR_ALL), QStringLiteral("Leeren"));
        QCOMPARE(ButtonText(editor, IDC_SET_ALL), QStringLiteral("Füllen"));
        QCOMPARE(ButtonText(editor, IDCANCEL), QStringLiteral("Abbrechen"));
        QStringList editorLabels;
        for (const QLabel* label : editor.findChildren<QLabel*>())
            editorLabels << label->text();
        // Comparing the whole list also checks that the editor has exactly this one label.
        QCOMPARE(editorLabels, QStringList{QStringLiteral("Linke Maustaste setzt, rechte Maustaste löscht Pixel")});
    }

    // The font window and its dialogs under a German locale; every menu and
    // dialog keeps its mnemonics unique in German.
    void germanFontWindow()
    {
        QCOMPARE(InstallTranslations(QLocale(QStringLiteral("de_DE"))), QStringLiteral("de"));
        ScriptedAskUser ask;
        FontWindow window;
        QCOMPARE(MenuBarTexts(window),
                 (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("&Ansicht"),
                              QStringLiteral("&Glyphe"), QStringLiteral("&Paar")}));
        // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it unreplaced, so
        // it belongs to the expected text.
        QCOMPARE(window.windowTitle(), QStringLiteral("Unbenannt[*] - Veltrin-Schrift"));
        QVERIFY(SharedMnemonic(MenuBarTexts(window)).isEmpty());
        // A mnemonic has to be unique only among the entries that are open together. The bar, each
        // menu and each submenu are therefore checked as separate groups, and a D in the bar does
        // not clash with a D inside a menu.
        for (const QAction* menu : window.menuBar()->actions()) {
            const QString shared = SharedMnemonic(ActionTexts(menu->menu()));
            QVERIFY2(shared.isEmpty(), qPrintable(menu->text() + QStringLiteral(": ") + shared));
            // Submenus are followed one level down; a menu nested deeper would need a further
            // loop.
            for (const QAction* item : menu->menu()->actions())
                if (item->menu())
                    QVERIFY2(SharedMnemonic(ActionTexts(item->menu())).isEmpty(), qPrintable(item->text()));
        }
        // Index 3 is the fourth title, "&Glyphe"; the comparison of the bar above has already
        // fixed that order.
        const QStringList glyph = ActionTexts(window.menuBar()->actions().at(3)->menu());
        QVERIFY2(glyph.contains(QStringLiteral("&Invertieren")), qPrintable(glyph.join(u'|')));
        QVERIFY(glyph.contains(QStringLiteral("&Waagrecht spiegeln")));
        QVERIFY(glyph.contains(QStringLiteral("Nach &oben schieben")));
        QCOMPARE(GlyphGuides::Name(GlyphGuides::CapHeight), QStringLiteral("Versalhöhe"));
        // The status line's description of a character.
        QCOMPARE(CharacterNames::Describe(65),
                 QStringLiteral("Zeichen 65 (0x41): 'A', U+0041; Block 32, rechts (ungerade)"));
        // The even counterpart: 32 / 2 is 16 with no remainder, so block 16 and the left half. A
        // space has no visible glyph to quote, so its name is expected instead.
        QCOMPARE(CharacterNames::Describe(32),
                 QStringLiteral("Zeichen 32 (0x20): Leerzeichen, U+0020; Block 16, links (gerade)"));

        ImportFontDialog import(QStringLiteral("AB"));
        QCOMPARE(import.windowTitle(), QStringLiteral("Schrift importieren"));
        QStringList importTexts = DialogTexts(import);
        QVERIFY2(SharedMnemonic(importTexts).isEmpty(), qPrintable(SharedMnemonic(importTexts)));
        QVERIFY2(importTexts.contains(QStringLiteral("Installierte &Familie:")), qPrintable(importTexts.join(u'|')));
        QVERIFY(importTexts.contains(QStringLiteral("Du&rchsuchen...")));

        ExportDataDialog exportData(Font(2), ExportDataDialog::Choice(), QStringLiteral("font"));
        QCOMPARE(exportData.windowTitle(), QStringLiteral("Daten exportieren"));
        QVERIFY2(SharedMnemonic(DialogTexts(exportData)).isEmpty(),
                 qPrintable(SharedMnemonic(DialogTexts(exportData))));
        QVERIFY(DialogTexts(exportData).contains(QStringLiteral("&Vorlage...")));

        // The braces matter: with parentheses, C++ would read this line as the declaration of a
        // function named guides, not as a dialog.
        GuidesDialog guides{GlyphGuides()};
        QCOMPARE(guides.windowTitle(), QStringLiteral("Position der Hilfslinien"));
        QVERIFY(SharedMnemonic(DialogTexts(guides)).isEmpty());
        GoToDialog goTo(256);
        QCOMPARE(goTo.windowTitle(), QStringLiteral("Gehe zu"));
        QVERIFY(DialogTexts(goTo).contains(QStringLiteral("&Zeichen:")));
        QVERIFY(SharedMnemonic(DialogTexts(goTo)).isEmpty());
    }

    // The German texts fit the templates as they are drawn: in each common
    // font the dialogs are placed with the same units in German as in
    // English, so no German text makes a window grow.
    void germanFitsTheTemplates_data()
    {
        // The casts to int below make the streamed type match this column, which QtTest checks
        // when a row is filled.
        QTest::addColumn<int>("templateId");
        QTest::addColumn<QString>("family");
        for (const QString& family : dialogfonts::Families()) {
            QTest::addRow("main window, %s", qPrintable(family)) << int(IDD_MAIN_DIALOG) << family;
            QTest::addRow("About box, %s", qPrintable(family)) << int(IDD_ABOUTBOX) << family;
            QTest::addRow("character editor, %s", qPrintable(family)) << int(IDD_CHARACTER_EDITOR) << family;
        }
    }

    void germanFitsTheTemplates()
    {
        QFETCH(int, templateId);
        QFETCH(QString, family);
        if (!dialogfonts::UseFamily(family))
            QSKIP(qPrintable(family + QStringLiteral(" is not installed")));
        // QVERIFY and QCOMPARE return from the function when they fail, so the family is reset by
        // a guard and not by a last line; otherwise one failing row would pass its font on to the
        // next.
        const auto restore = qScopeGuard([] { dialogfonts::UseFamily(QString()); });
        CImage image;
        image.Attach(QImage(16, 32, QImage::Format_RGB32));
        // Each call builds a new dialog, so the second call picks up the language installed in
        // between. The two base units are packed into a QSize, and a failed Create gives QSize(),
        // which is -1 by -1 and not valid.
        const auto placed = [&] {
            std::unique_ptr<CDialog> dlg;
            if (templateId == IDD_MAIN_DIALOG) {
                dlg = std::make_unique<CVeltrinDlg>();
            } else if (templateId == IDD_ABOUTBOX) {
                dlg = std::make_unique<CAboutDlg>();
            } else {
                // m_pImage is set through the concrete type, and before Create; only then is the
                // editor moved into the base class pointer.
                auto editor = std::make_unique<CQuenbyEdit>();
                editor->m_pImage = &image;
                dlg = std::move(editor);
            }
            if (!dlg->Create())
                return QSize();
            return QSize(dlg->PlacedUnits().BaseX(), dlg->PlacedUnits().BaseY());
        };
        ScriptedAskUser ask;
        // The English size must be taken before the translation is installed. The validity check
        // after it matters too: two failed creations would both give -1 by -1 and compare as
        // equal.
        const QSize english = placed();
        QVERIFY(english.isValid());
        QCOMPARE(InstallTranslations(QLocale(QStringLiteral("de_DE"))), QStringLiteral("de"));
        QCOMPARE(placed(), english);
    }

    // Qt's own texts (the dialogs' standard buttons) follow, where Qt's
    // German translation is installed.
    void qtOwnTextsInGerman()
    {
        // The file belongs to the Qt installation and not to the program, so its absence skips the
        // test instead of failing it.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
            QSKIP("Qt's German translation is not installed (qt6-translations-l10n)");
        QCOMPARE(InstallTranslations(QLocale(QStringLiteral("de_DE"))), QStringLiteral("de"));
        GoToDialog goTo(256);
        auto* box = goTo.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel);
        QVERIFY(cancel);
        // remove() changes the string in place, so it works on a copy. It drops a mnemonic mark if
        // the button has one: "&Abbrechen" and "Abbrechen" both pass.
        QCOMPARE(QString(cancel->text()).remove(u'&'), QStringLiteral("Abbrechen"));
    }

    // Removing the translation brings the English back.
    void englishAgainWhenRemoved()
    {
        QCOMPARE(InstallTranslations(QLocale(QStringLiteral("de_DE"))), QStringLiteral("de"));
        // The removal comes before the box is built, so this covers windows created afterwards,
        // not the retranslation of one already open.
        RemoveTranslations();
        CAboutDlg about;
        QVERIFY(about.Create());
        QCOMPARE(about.windowTitle(), QStringLiteral("About Veltrin"));
    }
};

// The tests create widgets, so they need the QApplication that this main sets up. The .moc include
// follows because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
