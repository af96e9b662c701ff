// The real seam for asking the user: the conversion of the program's filter
// strings, and Qt's file dialogs and message boxes as QtAskUser shows them,
// driven on the offscreen platform.

#include "tests/support/ModalRun.h"
#include "tests/support/PictureBytes.h"
#include "picture/PictureCodecs.h"
#include "ui/QtAskUser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The two filters use the form "description|patterns|...||". The load filter converts to three
// entries (Pictures, All Pictures, All Files), and openDialog selects the second and third by
// position, so a change in their order changes what that test lists.
const QString kLoadFilter = picturebytes::LoadDialogFilter();
const QString kSaveFilter = QStringLiteral("Windows Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||");

// Serves as a ModalRun step, so it runs while FileDialog is still waiting for an answer. A window
// that is not a file dialog is closed, which lets the waiting call go on, and the test then fails
// on its own checks.
void TypeAndAccept(QWidget* w, const QString& name)
{
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) {
        w->close();
        return;
    }
    // Once the folder is listed, the name replaces the selection the
    // initial name made, as typing it into the name box does.
    if (auto* model = dialog->findChild<QFileSystemModel*>()) {
        // QFileSystemModel reads a folder in the background, so the rows can arrive after the
        // dialog shows. The result of the wait is dropped: if no row comes within five seconds,
        // the name is typed anyway.
        const QString dir = dialog->directory().absolutePath();
        (void)QTest::qWaitFor([&] { return model->rowCount(model->index(dir)) > 0; }, 5000);
    }
    // The selection is cleared before the text is set, because a later change of selection could
    // write its own name into the box. A view without a model has no selection model, hence the
    // check.
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    // QFileDialog declares accept() protected, while QDialog has it public and virtual. The cast
    // to the base makes the call compile, and it still runs QFileDialog's own version with its
    // suffix and overwrite handling.
    static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
}

// Cancels whatever window came up. Steps also use it when the window is of an unexpected kind, so
// that the modal call they run in can return.
void Reject(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
}

// The names the dialog lists as selectable in folder dir, once the listing
// has settled on the expected count (or a few seconds passed).
QStringList Listed(QFileDialog* dialog, const QString& dir, int expected)
{
    auto* model = dialog->findChild<QFileSystemModel*>();
    // A marker entry instead of a null access: the caller's comparison fails and prints this text.
    if (!model)
        return {QStringLiteral("<no model>")};
    // Built anew on each call, since rows appear and their flags change while the model loads or
    // after another name filter is chosen.
    auto names = [&] {
        QStringList out;
        const QModelIndex parent = model->index(dir);
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            // QFileSystemModel can keep a file that the name filter excludes as a disabled row
            // instead of hiding it. Counting enabled rows gives the same names either way.
            if (model->flags(i) & Qt::ItemIsEnabled)
                out << model->fileName(i);
        }
        // Sorting makes the result independent of the order in which the view shows the rows, so
        // callers can compare it with a fixed list.
        out.sort();
        return out;
    };
    (void)QTest::qWaitFor([&] { return names().size() == expected; }, 5000);
    // Read once more after the wait, so a timeout returns the names present then, and a wrong
    // listing shows up as a readable difference in the caller.
    return names();
}

// The cells of the detail view whose text does not fit their column, and
// "columns" when the columns are wider than the view.
QStringList CutOffCells(QFileDialog* dialog, const QString& dir)
{
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!tree || !model)
        return {QStringLiteral("<no detail view>")};
    QStringList out;
    const QHeaderView* header = tree->header();
    // Each arg() fills the lowest-numbered placeholder left: the header length goes to %1, the
    // view width to %2, and the first four column widths to %3 to %6, although %3 stands before %2
    // in the text.
    if (header->length() > tree->viewport()->width())
        out << QStringLiteral("columns %1 wide (%3, %4, %5, %6) in a view %2 wide")
                   .arg(header->length())
                   .arg(tree->viewport()->width())
                   .arg(header->sectionSize(0))
                   .arg(header->sectionSize(1))
                   .arg(header->sectionSize(2))
                   .arg(header->sectionSize(3));
    const QFontMetrics metrics(tree->font());
    const QModelIndex parent = model->index(dir);
    for (int r = 0; r < model->rowCount(parent); ++r) {
        // The name column also draws an icon; the others only their text.
        for (int c = 1; c < header->count(); ++c) {
            const QString text = model->index(r, c, parent).data().toString();
            // Two average character widths are added as room for the cell's margins. With an
            // average of 7 pixels, a text 70 pixels wide needs a column of at least 84, and in one
            // of 83 it is reported.
            if (metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth() > header->sectionSize(c))
                out << text;
        }
    }
    return out;
}

}  // namespace

// The tests share one folder and depend on their order, since Qt Test runs the slots as declared.
// openDialog expects exactly the files of initTestCase, so it must run before
// noPromptForANameThatCannotBeSaved adds old.xyz and old.bmp. The other dialog tests add nothing,
// as a dialog only returns a path and does not create the file. A test that leaves files behind
// belongs after openDialog, or has to remove them.
class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip all the test functions, so none runs
        // against a folder that does not exist.
        QVERIFY(m_dir.isValid());
        // Sizes whose texts are long in the Size column: "156 bytes",
        // "1023 bytes", "150 KiB", "1.05 MiB".
        const QList<QPair<const char*, qint64>> files{{"a.PNG", 156}, {"b.png", 1023},    {"c.Bmp", 153600},
                                                      {"d.txt", 0},   {"e.JPG", 1100000}, {"f.jpeg", 0},
                                                      {"g", 0},       {"h.GIF", 0},       {"i.webp", 0},
                                                      {"j.pgm", 0},   {"k.tiff", 0}};
        // The dialogs look only at names and sizes, so the contents need not be pictures. 153600 /
        // 1024 gives the 150 KiB, and 1100000 / 1048576 is about 1.049, shown as 1.05 MiB.
        for (const auto& [name, size] : files) {
            QFile f(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(QByteArray(size, 'x')), size);
        }
        // Appears in the listings under every filter, and is the target of the "save in a
        // subfolder" row in answers.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    }

    void convertFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // The middle entry is built from PictureCodecs::ReadPatterns(), so the expectation follows
        // the codecs. "*.*" must become "*", because Qt would otherwise want a dot in the name and
        // leave out a file such as "g".
        QTest::newRow("load")
            << kLoadFilter
            << QStringList{QStringLiteral("Pictures (*.bmp *.jpg *.png)"),
                           QStringLiteral("All Pictures (%1)").arg(PictureCodecs::ReadPatterns().replace(u';', u' ')),
                           QStringLiteral("All Files (*)")};
        QTest::newRow("save") << kSaveFilter
                              << QStringList{QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("All Files (*)")};
        // The patterns are put in brackets behind a description that has none. In the save row the
        // description already ends in "(*.bmp)", and the result must not carry it twice.
        QTest::newRow("description without patterns")
            << "Images|*.gif;*.tif||" << QStringList{QStringLiteral("Images (*.gif *.tif)")};
        // The end of the string closes the list as well as "||" does, and the spaces around ";"
        // are dropped, so " *.TXT" becomes "*.TXT".
        QTest::newRow("no closing bars, spaces")
            << "Text files|*.txt ; *.TXT|All|*.*"
            << QStringList{QStringLiteral("Text files (*.txt *.TXT)"), QStringLiteral("All (*)")};
        // The result is empty, without "Some" either: the "||" right after "Nothing" ends the
        // list, and what follows is not read.
        QTest::newRow("entry without patterns is left out") << "Nothing||Some|*.a||" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void convertFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtAskUser::ConvertFilter(filter), expected);
    }

    // The open dialog: its parameters, a listing that matches names
    // regardless of case, every file under All Files, and its answers.
    void openDialog()
    {
        QtAskUser ask;
        FileDialogParams params;
        params.open = true;
        // A full path sets two things, checked separately below: its folder becomes the dialog's
        // directory, and its last part, "b.png", the text in the name box.
        params.initialName = m_dir.filePath(QStringLiteral("b.png"));
        params.filter = kLoadFilter;

        // The starting values are the opposite of what is expected, here and for native, so these
        // checks cannot pass if the step below did not run.
        QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
        QFileDialog::FileMode fileMode = QFileDialog::Directory;
        QStringList filters;
        QString selectedFilter, suffix, typed, directory;
        QStringList pictures, allPictures, everything, cutOff;
        bool native = true;
        // The step only records values, and the checks follow once FileDialog has returned. A
        // failed QCOMPARE in here would leave just the lambda, before reject(), with the dialog
        // still open.
        ModalRun script({[&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d)
                return Reject(w);
            mode = d->acceptMode();
            fileMode = d->fileMode();
            filters = d->nameFilters();
            selectedFilter = d->selectedNameFilter();
            suffix = d->defaultSuffix();
            native = !d->testOption(QFileDialog::DontUseNativeDialog);
            directory = d->directory().absolutePath();
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                typed = edit->text();
            pictures = Listed(d, m_dir.path(), 6);
            // value() returns an empty string for a missing entry where an index would assert, so
            // too short a filter list is reported by the comparison below.
            d->selectNameFilter(filters.value(1));
            allPictures = Listed(d, m_dir.path(), 10);
            d->selectNameFilter(filters.value(2));
            // Eleven files and the folder "sub" make 12. CutOffCells comes after this, because
            // only All Files shows every size text at once.
            everything = Listed(d, m_dir.path(), 12);
            cutOff = CutOffCells(d, m_dir.path());
            qInfo("device pixel ratio %g, dialog %d x %d", d->devicePixelRatioF(), d->width(), d->height());
            d->reject();
        }});
        QCOMPARE(ask.FileDialog(nullptr, params), std::nullopt);
        QVERIFY(script.Done());
        QCOMPARE(mode, QFileDialog::AcceptOpen);
        // AnyFile lets the user accept a name that does not exist, which the "open missing" row of
        // answers relies on.
        QCOMPARE(fileMode, QFileDialog::AnyFile);
        QCOMPARE(filters, QtAskUser::ConvertFilter(kLoadFilter));
        QCOMPARE(selectedFilter, filters.value(0));
        QCOMPARE(suffix, QString());
        QVERIFY(!native);
        QCOMPARE(directory, QDir(m_dir.path()).absolutePath());
        QCOMPARE(typed, QStringLiteral("b.png"));
        // Folders are always listed.
        QCOMPARE(pictures, (QStringList{"a.PNG", "b.png", "c.Bmp", "e.JPG", "sub"}));
        QCOMPARE(allPictures, (QStringList{"a.PNG", "b.png", "c.Bmp", "e.JPG", "f.jpeg", "h.GIF", "i.webp", "j.pgm",
                                           "k.tiff", "sub"}));
        QCOMPARE(everything, (QStringList{"a.PNG", "b.png", "c.Bmp", "d.txt", "e.JPG", "f.jpeg", "g", "h.GIF", "i.webp",
                                          "j.pgm", "k.tiff", "sub"}));
        // Every column shows its texts whole, and all columns fit the view.
        QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(QLatin1String(" | "))));
    }

    // What the open and save dialogs return for what the user types.
    void answers_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("returned");  // relative to the folder; empty: cancelled
        QTest::newRow("open existing") << true << "a.PNG"
                                       << "a.PNG";
        // A missing file is returned, for the load to report.
        QTest::newRow("open missing") << true << "missing.png"
                                      << "missing.png";
        QTest::newRow("open without extension") << true << "g"
                                                << "g";
        QTest::newRow("save without extension") << false << "typed"
                                                << "typed.bmp";
        QTest::newRow("save with extension") << false << "typed.png"
                                             << "typed.png";
        // The default suffix is added only to a name that has no extension. "typed" becomes
        // "typed.bmp", but "typed.xyz" stays as it is, although only All Files matches it.
        QTest::newRow("save with unclaimed extension") << false << "typed.xyz"
                                                       << "typed.xyz";
        QTest::newRow("save in a subfolder") << false << "sub/typed"
                                             << "sub/typed.bmp";
    }

    void answers()
    {
        QFETCH(bool, open);
        QFETCH(QString, typed);
        QFETCH(QString, returned);
        QtAskUser ask;
        FileDialogParams params;
        params.open = open;
        params.initialName = m_dir.filePath(QStringLiteral("b.png"));
        params.filter = open ? kLoadFilter : kSaveFilter;
        if (!open) {
            params.defaultExt = QStringLiteral("bmp");
            // None of the names saved in these rows exists in the folder, so no question comes up
            // and a script of one step is enough.
            params.overwritePrompt = true;
        }
        ModalRun script({[&](QWidget* w) { TypeAndAccept(w, typed); }});
        const std::optional<QString> path = ask.FileDialog(nullptr, params);
        QVERIFY(script.Done());
        QVERIFY(path.has_value());
        // Both sides are cleaned, so a difference in form only, such as a doubled separator, does
        // not count.
        QCOMPARE(QDir::cleanPath(*path), QDir::cleanPath(m_dir.filePath(returned)));
    }

    // The save dialog asks before it returns an existing file; No keeps it
    // open, Yes returns the file. Without the prompt it returns at once.
    void overwritePrompt()
    {
        QtAskUser ask;
        FileDialogParams params;
        params.open = false;
        params.defaultExt = QStringLiteral("bmp");
        params.overwritePrompt = true;
        params.initialName = m_dir.filePath(QStringLiteral("c.Bmp"));
        params.filter = kSaveFilter;

        QString suffix;
        bool confirms = false;
        int prompts = 0;
        // Makes a step that clicks the given button. The button is captured by value because the
        // parameter is gone when the step runs; prompts is captured by reference and outlives both
        // scripts.
        auto answer = [&](QMessageBox::StandardButton button) {
            return [&, button](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box)
                    return Reject(w);
                ++prompts;
                if (QAbstractButton* b = box->button(button))
                    b->click();
                else
                    box->reject();
            };
        };
        // Four windows are answered in turn: the file dialog with its initial name, the question
        // with No, the same file dialog again with the name typed, and the question with Yes. That
        // gives the two prompts checked below.
        ModalRun script({[&](QWidget* w) {
                             auto* d = qobject_cast<QFileDialog*>(w);
                             if (!d)
                                 return Reject(w);
                             suffix = d->defaultSuffix();
                             confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
                             static_cast<QDialog*>(d)->accept();  // the initial name: an existing file
                         },
                         answer(QMessageBox::No), [&](QWidget* w) { TypeAndAccept(w, QStringLiteral("c.Bmp")); },
                         answer(QMessageBox::Yes)});
        const std::optional<QString> path = ask.FileDialog(nullptr, params);
        QVERIFY(script.Done());
        QCOMPARE(suffix, QStringLiteral("bmp"));
        QVERIFY(confirms);
        QCOMPARE(prompts, 2);
        QCOMPARE(path, std::optional<QString>(m_dir.filePath(QStringLiteral("c.Bmp"))));

        params.overwritePrompt = false;
        // The second step is there for a question that must not come: it would answer the box and
        // raise prompts to 3. Done() must be false here, as this step has to stay unused.
        ModalRun quiet({[&](QWidget* w) { TypeAndAccept(w, QStringLiteral("c.Bmp")); }, answer(QMessageBox::No)});
        QCOMPARE(ask.FileDialog(nullptr, params), std::optional<QString>(m_dir.filePath(QStringLiteral("c.Bmp"))));
        QVERIFY(!quiet.Done());  // no second window came
        QCOMPARE(prompts, 2);
    }

    // A name the save cannot write is returned without the question about
    // the existing file; a name it can write is asked about as before.
    void noPromptForANameThatCannotBeSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asks");
        QTest::newRow("old.xyz: refused extension") << "old.xyz" << false;
        QTest::newRow("c.Bmp: saved extension") << "c.Bmp" << true;
        // The question depends on the completed name: "old" does not exist, but "old.bmp" does.
        // Checking the text as typed would miss it.
        QTest::newRow("old: the default suffix makes old.bmp") << "old" << true;
    }

    void noPromptForANameThatCannotBeSaved()
    {
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        // All three files exist, so the only thing that can hold back the question is canSave.
        // Opening for writing cuts c.Bmp down to the three bytes written here, which is one more
        // reason for openDialog to run earlier.
        for (const char* name : {"old.xyz", "c.Bmp", "old.bmp"}) {
            QFile f(m_dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QtAskUser ask;
        FileDialogParams params;
        params.open = false;
        params.defaultExt = QStringLiteral("bmp");
        params.overwritePrompt = true;
        params.filter = kSaveFilter;
        params.initialName = m_dir.filePath(QStringLiteral("b.png"));
        QStringList checked;
        // Records each name it is asked about. The last check wants exactly one call, with the
        // suffix already added: typing "old" must give just "old.bmp".
        params.canSave = [&](const QString& path) {
            checked << QFileInfo(path).fileName();
            return !path.endsWith(QLatin1String(".xyz"));
        };
        int prompts = 0;
        ModalRun script({[&](QWidget* w) { TypeAndAccept(w, typed); },
                         [&](QWidget* w) {
                             if (auto* box = qobject_cast<QMessageBox*>(w)) {
                                 ++prompts;
                                 box->button(QMessageBox::Yes)->click();
                             } else {
                                 Reject(w);
                             }
                         }});
        const std::optional<QString> path = ask.FileDialog(nullptr, params);
        QCOMPARE(prompts, asks ? 1 : 0);
        // The second step runs only when a question appears, so the script is finished exactly in
        // the rows that ask.
        QCOMPARE(script.Done(), asks);
        const QString returned = typed.contains(u'.') ? typed : typed + QStringLiteral(".bmp");
        QCOMPARE(path, std::optional<QString>(m_dir.filePath(returned)));
        QCOMPARE(checked, QStringList{returned});
    }

    void messageBox_data()
    {
        // The enum values travel as plain ints, and the icon is cast back to AskUser::Icon at the
        // call.
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("informative");
        // Prepared: PrepareMessageBox ran first (while a load was waited
        // for); the box is the same and nothing else was shown.
        QTest::addColumn<bool>("prepared");
        QTest::newRow("exclamation") << int(AskUser::Icon::Exclamation) << int(QMessageBox::Warning) << QString()
                                     << false;
        QTest::newRow("none") << int(AskUser::Icon::None) << int(QMessageBox::NoIcon) << QString() << false;
        QTest::newRow("none, prepared") << int(AskUser::Icon::None) << int(QMessageBox::NoIcon) << QString() << true;
        // A file name and a reason, shown as they are, never as markup.
        QTest::newRow("informative text") << int(AskUser::Icon::Exclamation) << int(QMessageBox::Warning)
                                          << "/tmp/<b>bold</b>.gif: no such folder" << false;
        QTest::newRow("informative text, prepared") << int(AskUser::Icon::Exclamation) << int(QMessageBox::Warning)
                                                    << "/tmp/<b>bold</b>.gif: no such folder" << true;
    }

    void messageBox()
    {
        QFETCH(int, icon);
        QFETCH(int, expected);
        QFETCH(QString, informative);
        QFETCH(bool, prepared);
        QtAskUser ask;
        if (prepared) {
            // topLevelWidgets() includes hidden windows too, so a helper box that
            // PrepareMessageBox left alive would make the lists differ even if it was not visible.
            const QWidgetList before = QApplication::topLevelWidgets();
            ask.PrepareMessageBox(nullptr);
            QCOMPARE(QApplication::topLevelWidgets(), before);
        }
        // The value -1 is no QMessageBox icon; 0 would be NoIcon and let the "none" rows pass
        // without a box. The same holds for informativeFormat, as Qt::PlainText is 0.
        int shownIcon = -1;
        QString title, text, shownInformative;
        int buttons = 0;
        int informativeFormat = -1;
        QString copied;
        Qt::WindowFlags flags;
        ModalRun script({[&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box)
                return Reject(w);
            shownIcon = box->icon();
            title = box->windowTitle();
            text = box->text();
            shownInformative = box->informativeText();
            // The label is found by the object name Qt gives it inside the box. If it is not
            // found, the format stays -1 and the check fails for rows with an informative text;
            // the other rows skip that check.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                informativeFormat = label->textFormat();
            buttons = int(box->buttons().size());
            flags = box->windowFlags();
            // Ctrl+C copies the box's words.
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            // Read before the button is clicked, while the box is still open.
            copied = QApplication::clipboard()->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }});
        ask.MessageBox(nullptr, QStringLiteral("No image to save! <b>"), QStringLiteral("Veltrin"), AskUser::Icon(icon),
                       informative);
        QVERIFY(script.Done());
        QCOMPARE(shownInformative, informative);
        // The copy holds title, text and informative text, each ending in a line break. With no
        // informative text the third line is absent altogether, not left blank.
        QCOMPARE(copied, informative.isEmpty()
                             ? QStringLiteral("Veltrin\nNo image to save! <b>\n")
                             : QStringLiteral("Veltrin\nNo image to save! <b>\n%1\n").arg(informative));
        if (!informative.isEmpty())
            QCOMPARE(informativeFormat, int(Qt::PlainText));
        QCOMPARE(shownIcon, expected);
        QCOMPARE(title, QStringLiteral("Veltrin"));
        QCOMPARE(text, QStringLiteral("No image to save! <b>"));
        QCOMPARE(buttons, 1);
        // A fixed-size box: a title and a close box, no minimise or maximise.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

private:
    // Removed with everything in it when the test object is destroyed, so the tests need no
    // clean-up of their own.
    QTemporaryDir m_dir;
};

// QTEST_MAIN creates the QApplication that widgets need before any test runs. The .moc include is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
