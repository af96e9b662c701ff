// The font window's Export Data: every built-in form and a template,
// driven through the real dialog, writes byte for byte what veltrin-data
// writes for the same blocks (the golden files of tests/data/forms, which
// the command's own tests hold it to); the name, the line ends and the
// preview; a template's error names its place; Copy All Data Text follows
// the form last chosen, and stays the long text until one is.
#include "fontwindow/ExportDataDialog.h"
#include "fontwindow/FontWindow.h"
#include "font/FontDocument.h"
#include "tests/support/ModalRun.h"
#include "tests/support/ScriptedAskUser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Runs the font window's export through its dialog and compares the result byte for byte with
// golden files in the source tree. A test queues the file dialog's answers on the scripted asker
// first, then RunDialog triggers the menu command and hands the open dialog to a lambda that picks
// a form and presses OK. What the lambda reads is checked after the dialog has closed. The asker
// and the windows live for one test row, so recorded messages and dialogs count from zero in each.
// The tests of template errors and names build the dialog directly, without a window.
QString SourcePath(const QString& relative)
{
    // The macro has to be a string literal, since it is joined with "/" at compile time.
    return QStringLiteral(VELTRIN_SOURCE_DIR "/") + relative;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, just like a file with no bytes, so
    // exportWritesWhatTheCommandWrites checks that its golden is not empty before comparing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Builds the golden file's path from the font and the form: font128 with asm gives
// tests/data/forms/font128_asm.txt, and with bytes gives font128_bytes.bin.
QString GoldenName(const QString& what, const QString& form)
{
    return QStringLiteral("tests/data/forms/%1_%2.%3")
        .arg(what, form, form == QLatin1String("bytes") ? QStringLiteral("bin") : QStringLiteral("txt"));
}

}  // namespace

// Qt Test runs the private slots as tests, calling a slot once per row of its _data partner, with
// init and cleanup around each row. The helpers sit under plain private so that they are not taken
// for tests.
class TestFontWindowExport : public QObject {
    Q_OBJECT
private slots:
    void init() { m_ask = std::make_unique<ScriptedAskUser>(); }
    void cleanup()
    {
        // Windows that lived on a test's stack are gone by now, even after a failed check. Those
        // still listed are deleted before m_ask, so the asker outlives them.
        for (FontWindow* w : FontWindow::Windows())
            delete w;
        m_ask.reset();
    }

    void exportWritesWhatTheCommandWrites_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("form");
        // Gives nine rows: five forms of font128 and four of the pair.
        for (const char* what : {"font128", "pair"})
            for (const char* form : {"long", "long-hex", "c", "asm", "bytes"}) {
                // The pair's long text is the built-in pair's own file.
                if (QLatin1String(what) == QLatin1String("pair") && QLatin1String(form) == QLatin1String("long"))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(form))))
                    << QString::fromLatin1(what) << QString::fromLatin1(form);
            }
    }

    // The font opened from a copy of its long text named after it, so that
    // the dialog's default name is the command's --name of the golden file
    // (font128); the pair's golden files carry the fallback name, typed in.
    void exportWritesWhatTheCommandWrites()
    {
        QFETCH(QString, what);
        QFETCH(QString, form);
        QTemporaryDir dir;
        const QString source = dir.filePath(what + QStringLiteral(".txt"));
        const QString long_ = what == QLatin1String("pair") ? SourcePath(QStringLiteral("tests/data/builtin_pair.txt"))
                                                            : SourcePath(GoldenName(what, QStringLiteral("long")));
        QVERIFY(QFile::copy(long_, source));
        FontWindow window;
        QVERIFY(window.OpenFile(source));
        const QString target = dir.filePath(QStringLiteral("out.data"));
        // Queued before the dialog runs, because pressing OK asks for the target while RunDialog
        // is still busy.
        m_ask->QueueFileAnswer(target);
        QString defaultName;
        bool nameEnabled = false;
        QString preview;
        // The lambda only collects values. A failed check inside it would return before OK is
        // pressed and leave the dialog open.
        RunDialog(window, [&](ExportDataDialog* dialog) {
            defaultName = dialog->NameEdit()->text();
            // Looked up by the item's data, so the test does not depend on the wording shown in
            // the box.
            dialog->FormBox()->setCurrentIndex(dialog->FormBox()->findData(form));
            // Read after the form is set, since the form decides whether a name can be typed.
            nameEnabled = dialog->NameEdit()->isEnabled();
            if (what == QLatin1String("pair"))
                dialog->NameEdit()->setText(QStringLiteral("character_data"));
            preview = dialog->Preview()->toPlainText();
            OkOf(dialog)->click();
        });
        QCOMPARE(defaultName, what);
        // Only C and assembler output carry a name; the other three forms disable the field.
        QCOMPARE(nameEnabled, form == QLatin1String("c") || form == QLatin1String("asm"));
        const QByteArray golden = ReadAll(SourcePath(GoldenName(what, form)));
        QVERIFY(!golden.isEmpty());
        QCOMPARE(ReadAll(target), golden);
        QVERIFY(m_ask->messages.isEmpty());
        // The file dialog proposed the font's folder and name.
        QCOMPARE(m_ask->dialogs.size(), 1);
        QVERIFY(!m_ask->dialogs[0].open);
        // Only the stem is checked, such as font128 and its dot, which leaves the extension open
        // to vary by form.
        QVERIFY(m_ask->dialogs[0].initialName.startsWith(dir.filePath(what + QLatin1Char('.'))));
        // The preview is the file's first lines (for bytes, its first
        // bytes in hex).
        if (form == QLatin1String("bytes")) {
            // The first preview row is an eight-digit offset, two spaces, then sixteen bytes as
            // hex pairs with spaces between.
            QVERIFY(preview.startsWith(QStringLiteral("00000000  ") + QString::fromLatin1(golden.left(16).toHex(' '))));
        } else {
            const QList<QByteArray> lines = golden.split('\n');
            const QStringList shown = preview.split(u'\n');
            QVERIFY(shown.size() >= 10);
            // The golden ends its lines with CR LF, so splitting at LF leaves a CR on each: "ab\r"
            // is chopped to "ab" before comparing. The loop relies on the preview having fewer
            // lines than the golden.
            for (int i = 0; i < shown.size(); ++i)
                QCOMPARE(shown[i], QString::fromLatin1(lines[i]).chopped(1));
        }
    }

    void lineFeedsAlone_data()
    {
        QTest::addColumn<QString>("form");
        // The bytes form is left out because it has no line ends to choose.
        for (const char* form : {"long", "long-hex", "c", "asm"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }

    void lineFeedsAlone()
    {
        QFETCH(QString, form);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("font128.txt"));
        QVERIFY(QFile::copy(SourcePath(GoldenName(QStringLiteral("font128"), QStringLiteral("long"))), source));
        FontWindow window;
        QVERIFY(window.OpenFile(source));
        const QString target = dir.filePath(QStringLiteral("out.txt"));
        m_ask->QueueFileAnswer(target);
        RunDialog(window, [&](ExportDataDialog* dialog) {
            dialog->FormBox()->setCurrentIndex(dialog->FormBox()->findData(form));
            // Item 1 is LF alone. The export test leaves this box untouched and gets CR LF.
            dialog->LineEndBox()->setCurrentIndex(1);
            OkOf(dialog)->click();
        });
        QByteArray expected = ReadAll(SourcePath(GoldenName(QStringLiteral("font128"), form)));
        expected.replace("\r\n", "\n");
        const QByteArray written = ReadAll(target);
        // Checked apart from the comparison: the replacement above turns only CR LF pairs, so a
        // lone CR in both files would otherwise go unnoticed.
        QVERIFY(!written.contains('\r'));
        QCOMPARE(written, expected);
    }

    void templatesWriteWhatTheCommandWrites_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"c-rows", "asm-words", "csv", "hex-list"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // The built-in pair through each shipped template, the template chosen
    // with the dialog's button and its file dialog.
    void templatesWriteWhatTheCommandWrites()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        FontWindow window;
        QVERIFY(window.OpenFile(SourcePath(QStringLiteral("tests/data/builtin_pair.txt"))));
        const QString target = dir.filePath(QStringLiteral("out.txt"));
        // The answers are used in the order queued: the template button takes the first, to open,
        // and OK takes the second, to save.
        m_ask->QueueFileAnswer(SourcePath(QStringLiteral("res/templates/%1.txt").arg(name)));
        m_ask->QueueFileAnswer(target);
        QString item;
        RunDialog(window, [&](ExportDataDialog* dialog) {
            dialog->TemplateButton()->click();
            item = dialog->FormBox()->currentText();
            // The name field starts from the font file's name, but the golden files were written
            // with character_data.
            dialog->NameEdit()->setText(QStringLiteral("character_data"));
            OkOf(dialog)->click();
        });
        QCOMPARE(item, QStringLiteral("Template: %1.txt").arg(name));
        QCOMPARE(m_ask->dialogs.size(), 2);
        QVERIFY(m_ask->dialogs[0].open);
        QCOMPARE(ReadAll(target),
                 ReadAll(SourcePath(GoldenName(QStringLiteral("pair"), QStringLiteral("template_") + name))));
        QVERIFY(m_ask->messages.isEmpty());
    }

    void templateErrorNamesItsPlace()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.txt"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The unknown field stands on the third line, after a valid one, so the message must begin
        // with the file's path and ":3:".
        file.write("a template\n[long]\n{{value:hex:8}} {{nothing}}\n");
        file.close();
        const Font font(2);
        ExportDataDialog dialog(font, {}, QStringLiteral("font"));
        QVERIFY(!dialog.ChooseTemplate(bad));
        QCOMPARE(m_ask->messages.size(), 1);
        QVERIFY2(m_ask->messages[0].informative.startsWith(QDir::toNativeSeparators(bad) + QStringLiteral(":3:")),
                 qPrintable(m_ask->messages[0].informative));
        // The form chosen before stays chosen.
        QCOMPARE(dialog.Chosen().formName, QStringLiteral("long"));
        // The five built-in forms; a template that fails adds no item.
        QCOMPARE(dialog.FormBox()->count(), 5);
        // A file that cannot be read is refused with a message too, which brings the count to two.
        QVERIFY(!dialog.ChooseTemplate(dir.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(m_ask->messages.size(), 2);
    }

    void badNameCannotBeSaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("identifier") << "glyphs_8" << true;
        QTest::newRow("digit first") << "8glyphs" << false;
        QTest::newRow("a keyword") << "static" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a dash") << "my-font" << false;
    }

    void badNameCannotBeSaved()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        const Font font(2);
        ExportDataDialog dialog(font, {}, QStringLiteral("font"));
        // The name is judged only for a form that uses it, so C is chosen before the name is
        // typed.
        dialog.FormBox()->setCurrentIndex(dialog.FormBox()->findData(QStringLiteral("c")));
        dialog.NameEdit()->setText(name);
        QCOMPARE(OkOf(&dialog)->isEnabled(), ok);
        // The long form names nothing: any name leaves it savable.
        dialog.FormBox()->setCurrentIndex(dialog.FormBox()->findData(QStringLiteral("long")));
        QVERIFY(OkOf(&dialog)->isEnabled());
        QVERIFY(!dialog.NameEdit()->isEnabled());
    }

    // Copy All Data Text: the long text until a form is chosen, then the
    // form last chosen; the bytes form beside the long text.
    void copyAllFollowsTheLastForm()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("font128.txt"));
        const QString longPath = SourcePath(GoldenName(QStringLiteral("font128"), QStringLiteral("long")));
        QVERIFY(QFile::copy(longPath, source));
        FontWindow window;
        QVERIFY(window.OpenFile(source));
        window.Command(QStringLiteral("copyAll"))->trigger();
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), ReadAll(longPath));

        // The order matters: bytes comes last, and the checks after the loop expect it as the form
        // last accepted.
        for (const QString& form : {QStringLiteral("asm"), QStringLiteral("bytes")}) {
            m_ask->QueueFileAnswer(dir.filePath(form));
            RunDialog(window, [&](ExportDataDialog* dialog) {
                dialog->FormBox()->setCurrentIndex(dialog->FormBox()->findData(form));
                OkOf(dialog)->click();
            });
            window.Command(QStringLiteral("copyAll"))->trigger();
            const QByteArray golden = ReadAll(SourcePath(GoldenName(QStringLiteral("font128"), form)));
            // Fetched anew after each copy, because the clipboard owns this object and may drop it
            // when its contents change.
            const QMimeData* data = QApplication::clipboard()->mimeData();
            QVERIFY(data);
            if (form == QLatin1String("bytes")) {
                QCOMPARE(data->data(QStringLiteral("application/octet-stream")), golden);
                QCOMPARE(data->text().toUtf8(), ReadAll(longPath));
            } else
                QCOMPARE(data->text().toUtf8(), golden);
        }
        // A cancelled dialog keeps the form chosen before.
        RunDialog(window, [&](ExportDataDialog* dialog) {
            // C differs from the accepted bytes form, so a choice that leaked from a cancelled
            // dialog would show.
            dialog->FormBox()->setCurrentIndex(dialog->FormBox()->findData(QStringLiteral("c")));
            dialog->reject();
        });
        QCOMPARE(window.ExportChoice().formName, QStringLiteral("bytes"));
        // The next dialog opens on it.
        QString opened;
        RunDialog(window, [&](ExportDataDialog* dialog) {
            opened = dialog->FormBox()->currentData().toString();
            dialog->reject();
        });
        QCOMPARE(opened, QStringLiteral("bytes"));
    }

    void failedWriteSaysWhy()
    {
        QTemporaryDir dir;
        FontWindow window;
        // The parent folder does not exist, so the target cannot be created.
        m_ask->QueueFileAnswer(dir.filePath(QStringLiteral("no folder/out.txt")));
        RunDialog(window, [&](ExportDataDialog* dialog) { OkOf(dialog)->click(); });
        QCOMPARE(m_ask->messages.size(), 1);
        QCOMPARE(m_ask->messages[0].text, QStringLiteral("Could not export the data."));
        QVERIFY(m_ask->messages[0].informative.contains(QStringLiteral("out.txt: ")));
        // The failed export must not have made the folder and the file on its own.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no folder/out.txt"))));
    }

private:
    // Takes the first button box found under the dialog; both the box and its OK button must
    // exist, as neither pointer is checked.
    static QPushButton* OkOf(ExportDataDialog* dialog)
    {
        return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    // Opens Export Data from the menu and hands the dialog to step.
    static void RunDialog(FontWindow& window, const std::function<void(ExportDataDialog*)>& step)
    {
        // Tells the expected dialog from another one: opened alone would also be true for a window
        // of a different type.
        bool handled = false;
        const bool opened = ModalRun::Open([&] { window.Command(QStringLiteral("exportData"))->trigger(); },
                                           [&](QWidget* w) {
                                               auto* dialog = qobject_cast<ExportDataDialog*>(w);
                                               // An unexpected window is closed so that the modal
                                               // run can end. The comma with void() drops the
                                               // result of close(), keeping the lambda's return
                                               // type void.
                                               if (!dialog)
                                                   return w->close(), void();
                                               handled = true;
                                               // The step must close the dialog itself, with OK or
                                               // reject.
                                               step(dialog);
                                           });
        // A failure here marks the test failed but returns only from this helper; the calling test
        // goes on.
        QVERIFY(opened);
        QVERIFY(handled);
    }

    // Stands in for the user: it hands out queued file answers and records the messages and file
    // dialogs that the tests inspect.
    std::unique_ptr<ScriptedAskUser> m_ask;
};

// Supplies main with a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestFontWindowExport)
#include "tst_fontwindowexport.moc"
