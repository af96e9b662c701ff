// The main window and the About box on the offscreen platform: start state,
// Generate and Copy, the ways the dialog ends, tab order, the system menu,
// the About box, minimised painting and shutdown.

#include "app/CAboutDlg.h"
#include "ui/CStatic.h"
#include "app/CVeltrinDlg.h"
#include "glyph/CodecSession.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/ModalRun.h"
#include "tests/support/ScriptedAskUser.h"
#include "res/resource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Latin-1 turns each byte into one character, so lengths and indexes in the fixture and in this
// string agree. The text has the CR LF line ends that DataText() and the clipboard use; compare it
// with the box only through WithLf, since the edit control holds bare line feeds.
QString Golden()
{
    return QString::fromLatin1(fixtures::BuiltinPairText());
}

using fixtures::WithLf;

// The cast gives null when the id names no control or one that is not a push button. Callers use
// the result unchecked, so pass only ids of push buttons the dialog really has.
QPushButton* Button(const CDialog& dlg, int id)
{
    return qobject_cast<QPushButton*>(dlg.GetDlgItem(id));
}

// Compares the application's focus widget with each control in turn; 0 means that nothing has the
// focus or that a control outside the list has it. IDCANCEL and IDC_COLORS are listed although Tab
// should never reach them, so that a stray stop there is reported by its id.
int FocusedId(const CDialog& dlg)
{
    QWidget* focus = QApplication::focusWidget();
    for (int id : {IDOK, IDCANCEL, IDC_LOAD_LEFT, IDC_COLORS, IDC_DATA, IDC_LOAD_RIGHT, IDC_GENERATE, IDC_COPY,
                   IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_SAVE_LEFT, IDC_SAVE_RIGHT, IDC_ABOUT}) {
        // The null test comes first because GetDlgItem may find nothing for an id, and two null
        // pointers would otherwise count as a match.
        if (focus && focus == dlg.GetDlgItem(id))
            return id;
    }
    return 0;
}

// A right click as the window system delivers it, at pos in w.
void RightClick(QWidget* w, QPoint pos)
{
    // The click goes to the native window, so Qt finds the child under the point and makes the
    // context menu event itself; a click sent straight to the widget brings just the mouse events.
    // The handle exists only after the window was created, so call this within a run.
    QWindow* window = w->window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, {}, w->mapTo(w->window(), pos));
}

}  // namespace

// Most tests build their own dialog, act on it in the step given to ModalRun::Exec, carry what
// they saw out in locals and compare after the run. A failed QCOMPARE or QVERIFY inside a lambda
// returns from that lambda alone, not from the test, which is why most checks wait until the
// dialog has ended.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. The clipboard
    // belongs to the whole process, so text copied by one test would otherwise be there in the
    // next.
    void init() { QApplication::clipboard()->clear(); }

    void startState()
    {
        CVeltrinDlg dlg;
        // The pointer is to a local, so it must be cleared before dlg goes out of scope. That is
        // done right after the run and ahead of the comparisons, because a failing one returns
        // from the test at once.
        CDialog::SetMainWindow(&dlg);
        int focused = 0;
        const int code = ModalRun::Exec(dlg, [&] {
            focused = FocusedId(dlg);
            QVERIFY(dlg.DataEdit());
            QCOMPARE(dlg.DataEdit()->toPlainText(), QString());
            QCOMPARE(dlg.DataText(), QString());
            QCOMPARE(dlg.LastPath(), QString());
            // The previews show the built-in glyphs and the glyph images
            // hold copies of them.
            QCOMPARE(fixtures::RowsOf(dlg.PreviewOf(Side::Left).GetBitmap()), fixtures::kFramedL);
            QCOMPARE(fixtures::RowsOf(dlg.PreviewOf(Side::Right).GetBitmap()), fixtures::kFramedR);
            QCOMPARE(fixtures::RowsOf(dlg.ImageOf(Side::Left)), fixtures::kFramedL);
            QCOMPARE(fixtures::RowsOf(dlg.ImageOf(Side::Right)), fixtures::kFramedR);
            // The row checks above compare glyph shapes; this one builds the picture from the
            // glyph image and compares it with the preview pixel by pixel, so a wrong colour or
            // scale shows up as well.
            QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(Side::Left)),
                                         dlg.PreviewOf(Side::Left).GetBitmap()));
            QVERIFY(fixtures::SamePixels(fixtures::PictureOf(dlg.ImageOf(Side::Right)),
                                         dlg.PreviewOf(Side::Right).GetBitmap()));
            dlg.EndDialog(IDCANCEL);
        });
        CDialog::SetMainWindow(nullptr);
        QCOMPARE(code, IDCANCEL);
        // Quit has the focus at the start although it comes last in the tab order; the Return and
        // Space rows of endings() and the sequence in tabOrderIsTemplateOrder() depend on this.
        QCOMPARE(focused, IDOK);
    }

    void windowProperties()
    {
        CVeltrinDlg dlg;
        // Create and show are used instead of a modal run because the properties can be read from
        // a plain shown window. The wait matters: frame geometry is settled only once the window
        // is exposed.
        QVERIFY(dlg.Create());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Talvern Interleaved Character Generator"));
        // A normal top-level window (own taskbar button), fixed size, no
        // minimise or maximise box.
        QCOMPARE(dlg.windowType(), Qt::Window);
        QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
        // 273 x 228 dialog units.
        const QSize client = dlg.Units().ToPixels(0, 0, 273, 228).size();
        // Equal minimum and maximum sizes are what fixes the size. The expected pixels come from
        // the dialog's own unit conversion, so the check holds whatever font the machine gives it.
        QCOMPARE(dlg.minimumSize(), client);
        QCOMPARE(dlg.maximumSize(), client);
        QCOMPARE(dlg.size(), client);
        // Centred on the screen's work area.
        const QPoint off = dlg.frameGeometry().center() - dlg.screen()->availableGeometry().center();
        // One pixel of slack is needed because QRect::center() rounds to whole pixels. In an area
        // 800 wide the centre is 399, while a frame 401 wide placed at 200 has its centre at 400,
        // and no frame of odd width splits the space evenly.
        QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                 qPrintable(QStringLiteral("off by %1, %2").arg(off.x()).arg(off.y())));
        // The application icon, at 16, 32 and 48 pixels, as window icon
        // and as the icon a dragged minimised window shows.
        const QList<QSize> sizes = dlg.windowIcon().availableSizes();
        for (int side : {16, 32, 48})
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        QCOMPARE(dlg.windowIcon().pixmap(32).toImage(), dlg.OnQueryDragIcon().pixmap(32).toImage());
        QVERIFY(!dlg.windowIcon().pixmap(QSize(256, 256)).isNull());  // scalable
        dlg.EndDialog(IDCANCEL);
    }

    void generateGivesGoldenText()
    {
        const QString golden = Golden();
        // Pins the length of the fixture itself, so that a shortened or empty golden text fails
        // here instead of matching an equally empty result further down.
        QCOMPARE(golden.size(), 1632);
        CVeltrinDlg dlg;
        QString afterOnce, afterTwice, boxText;
        const int code = ModalRun::Exec(dlg, [&] {
            // click() runs the connected handler before it returns, so the data text can be read
            // on the next line without waiting for events.
            Button(dlg, IDC_GENERATE)->click();
            afterOnce = dlg.DataText();
            Button(dlg, IDC_GENERATE)->click();
            afterTwice = dlg.DataText();
            boxText = dlg.DataEdit()->toPlainText();
            Button(dlg, IDOK)->click();
        });
        QCOMPARE(code, IDOK);
        QCOMPARE(afterOnce, golden);
        QCOMPARE(afterTwice, golden);  // replaced, not appended
        QCOMPARE(boxText, WithLf(golden));
        // Quit's exchange reads the box back with CR LF line ends.
        QCOMPARE(dlg.DataText(), golden);
    }

    void copyGivesEditedTextThenGenerateReplaces()
    {
        const QString golden = Golden();
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        QString clip, afterRegenerate, dataTextAfterCopy;
        const int code = ModalRun::Exec(dlg, [&] {
            Button(dlg, IDC_GENERATE)->click();
            // The user changes the first digit and types a line of his own.
            QPlainTextEdit* box = dlg.DataEdit();
            box->setFocus();
            QTextCursor c = box->textCursor();
            c.movePosition(QTextCursor::Start);
            // Moves to position 14 and then selects one character, so the typed digit replaces it
            // and the length stays the same. The same index is used on the CR LF text below, which
            // works only while no line break comes before it: each one would shift the two texts
            // apart by one.
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 14);
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            box->setTextCursor(c);
            QTest::keyClicks(box, QStringLiteral("0"));
            // Ctrl+End goes to the end of the whole document, not of the line, so the typed words
            // match the plain append to the expected text.
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral(" ; mine"));
            Button(dlg, IDC_COPY)->click();
            clip = QApplication::clipboard()->text();
            dataTextAfterCopy = dlg.DataText();
            Button(dlg, IDC_GENERATE)->click();
            afterRegenerate = dlg.DataEdit()->toPlainText();
            dlg.EndDialog(IDCANCEL);
        });
        QCOMPARE(code, IDCANCEL);
        QString edited = golden;
        // The expected clipboard text is built from the CR LF golden text, so this also checks
        // that Copy turns the box's line feeds back into CR LF.
        edited[14] = u'0';
        edited += QStringLiteral(" ; mine");
        QCOMPARE(clip, edited);
        QCOMPARE(dataTextAfterCopy, golden);  // Copy neither reads nor writes it
        QCOMPARE(afterRegenerate, WithLf(golden));
        // Comparing the whole list proves that exactly one message came up: Generate, run twice
        // here, asked nothing.
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Copy to Clipboard Complete.")});
    }

    // Copy with an empty box copies nothing and says so; it changes nothing:
    // the clipboard, the data text, the glyphs and their previews stay. The
    // same after a Generate whose text was then deleted from the box.
    void copyOnEmptyBoxKeepsClipboard_data()
    {
        QTest::addColumn<bool>("generated");
        QTest::newRow("box empty from the start") << false;
        QTest::newRow("generated text deleted") << true;
    }

    void copyOnEmptyBoxKeepsClipboard()
    {
        QFETCH(bool, generated);
        ScriptedAskUser ask;
        CVeltrinDlg dlg;
        // Set after init() has cleared the clipboard; a known text is needed because an empty
        // clipboard could not show whether Copy had overwritten it.
        QApplication::clipboard()->setText(QStringLiteral("held before"));
        QString dataText;
        QImage images[2], previews[2], imagesAfter[2], previewsAfter[2];
        ModalRun::Exec(dlg, [&] {
            if (generated) {
                Button(dlg, IDC_GENERATE)->click();
                dlg.DataEdit()->setFocus();
                // Select all and Delete empty the box the way a user does. The data text still
                // holds the generated characters, so a Copy that looked there instead of in the
                // box would be caught.
                QTest::keyClick(dlg.DataEdit(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(dlg.DataEdit(), Qt::Key_Delete);
            }
            QVERIFY(dlg.DataEdit()->toPlainText().isEmpty());
            dataText = dlg.DataText();
            for (int i = 0; i < 2; ++i) {
                // copy() makes a deep copy with its own pixels, so a later change made in place to
                // the dialog's glyph image cannot alter the picture kept from before.
                images[i] = static_cast<const QImage&>(dlg.ImageOf(Side(i))).copy();
                previews[i] = dlg.PreviewOf(Side(i)).GetBitmap();
            }
            Button(dlg, IDC_COPY)->click();
            for (int i = 0; i < 2; ++i) {
                imagesAfter[i] = static_cast<const QImage&>(dlg.ImageOf(Side(i))).copy();
                previewsAfter[i] = dlg.PreviewOf(Side(i)).GetBitmap();
            }
            dlg.EndDialog(IDCANCEL);
        });
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("held before"));
        QCOMPARE(dlg.DataText(), dataText);
        // The two rows differ only here: after Generate the data text stays golden although the
        // box is empty, and without it the text was never filled. The run ends with IDCANCEL, so
        // the empty box is not read back over it.
        QCOMPARE(dataText, generated ? Golden() : QString());
        QVERIFY(dlg.DataEdit()->toPlainText().isEmpty());
        for (int i = 0; i < 2; ++i) {
            // Two null images compare equal, so without this check the comparison below would pass
            // even if no image had been taken.
            QVERIFY(!images[i].isNull());
            QCOMPARE(imagesAfter[i], images[i]);
            QCOMPARE(previewsAfter[i], previews[i]);
        }
        QCOMPARE(ask.messages.size(), 1);
        const ScriptedAskUser::Message& m = ask.messages.first();
        // Nothing was copied, and the message says so rather than claim a
        // copy; titled with the application name (the executable's), an
        // exclamation, owned by the main window.
        QCOMPARE(m.text, QStringLiteral("The data box is empty: nothing was copied."));
        QCOMPARE(m.caption, QCoreApplication::applicationName());
        QCOMPARE(m.icon, AskUser::Icon::Exclamation);
        QCOMPARE(m.owner, &dlg);
    }

    void endings_data()
    {
        // The string is more than a label: endings() picks the action by its exact value and the
        // starting focus by whether it contains "box". A new row needs a matching branch there, or
        // the dialog is never told to end.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code");
        QTest::newRow("Quit clicked") << "quit" << IDOK;
        QTest::newRow("Return at start") << "return" << IDOK;
        QTest::newRow("Space at start") << "space" << IDOK;
        QTest::newRow("Return in the data box") << "return in box" << IDOK;
        QTest::newRow("Return in the box after tabbing") << "tab tab return" << IDOK;
        // Every Enter key of the box acts as Return does.
        QTest::newRow("keypad Enter in the data box") << "keypad enter in box" << IDOK;
        QTest::newRow("Shift+Return in the data box") << "shift return in box" << IDOK;
        QTest::newRow("Escape") << "escape" << IDCANCEL;
        QTest::newRow("Escape in the data box") << "escape in box" << IDCANCEL;
        QTest::newRow("hidden Cancel") << "cancel" << IDCANCEL;
        QTest::newRow("close box") << "close" << IDCANCEL;
        QTest::newRow("Alt+F4") << "alt+f4" << IDCANCEL;
        // Triggers the action at index 1, which systemMenu() checks to be Close; a change in the
        // item order must be followed in both tests.
        QTest::newRow("system menu Close") << "menu close" << IDCANCEL;
    }

    void endings()
    {
        QFETCH(QString, how);
        QFETCH(int, code);
        ScriptedAskUser ask;
#ifdef Q_OS_WIN
        if (how == QLatin1String("menu close"))
            QSKIP("the system menu is Windows' own there (windows_e2e.sh drives it under Wine)");
#endif
        CVeltrinDlg dlg;
        QString boxAtEnd;
        const int result = ModalRun::Exec(dlg, [&] {
            QPlainTextEdit* box = dlg.DataEdit();
            if (how.contains(QLatin1String("box")) && !how.startsWith(QLatin1String("tab"))) {
                // Rows about the box type into it with the keyboard, which leaves the focus there.
                // The others set the text directly, so the focus stays on Quit, where the dialog
                // put it.
                box->setFocus();
                QTest::keyClicks(box, QStringLiteral("typed"));
            } else {
                box->setPlainText(QStringLiteral("typed"));
            }
            // Read after the text is in, because the key goes to whichever control holds the focus
            // now: the box for the "in box" rows, Quit for the rest.
            QWidget* focus = QApplication::focusWidget();
            if (how == QLatin1String("quit"))
                Button(dlg, IDOK)->click();
            else if (how == QLatin1String("return") || how == QLatin1String("return in box"))
                QTest::keyClick(focus, Qt::Key_Return);
            else if (how == QLatin1String("keypad enter in box"))
                QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
            else if (how == QLatin1String("shift return in box"))
                QTest::keyClick(focus, Qt::Key_Return, Qt::ShiftModifier);
            else if (how == QLatin1String("space"))
                QTest::keyClick(focus, Qt::Key_Space);
            else if (how == QLatin1String("tab tab return")) {
                // Quit is the last stop, so the first Tab wraps round to the left Load button and
                // the second reaches the data box. The focus widget is fetched again for the
                // second key because the first one moved it.
                QTest::keyClick(focus, Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), box);
                QTest::keyClick(box, Qt::Key_Return);
            } else if (how == QLatin1String("escape") || how == QLatin1String("escape in box"))
                QTest::keyClick(focus, Qt::Key_Escape);
            else if (how == QLatin1String("cancel"))
                Button(dlg, IDCANCEL)->click();
            else if (how == QLatin1String("close"))
                dlg.close();
            else if (how == QLatin1String("alt+f4"))
                QTest::keyClick(focus, Qt::Key_F4, Qt::AltModifier);
            else if (how == QLatin1String("menu close"))
                dlg.SystemMenu()->actions().at(1)->trigger();
            // The dialog has been told to end, but its controls live as long as dlg does, so the
            // box can still be read. A Return that also reached the editor would show here as an
            // extra line break.
            boxAtEnd = box->toPlainText();
        });
        QCOMPARE(result, code);
        // Nothing was asked, no line break went into the box, and only
        // Quit's ending read the box into the data text.
        QCOMPARE(ask.messages.size(), 0);
        QCOMPARE(ask.dialogs.size(), 0);
        QCOMPARE(boxAtEnd, QStringLiteral("typed"));
        // An IDOK ending runs the exchange from box to data text, so "typed" arrives there; an
        // IDCANCEL ending skips it and leaves the empty start value.
        QCOMPARE(dlg.DataText(), code == IDOK ? QStringLiteral("typed") : QString());
    }

    void tabOrderIsTemplateOrder()
    {
        // The order is seen from Quit, which has the focus first, so the list starts with the
        // control after it and ends with Quit again after the eleventh Tab. IDC_COLORS and
        // IDCANCEL are absent because Tab must pass them by.
        const QList<int> expected = {IDC_LOAD_LEFT, IDC_DATA,       IDC_LOAD_RIGHT, IDC_GENERATE,   IDC_COPY,
                                     IDC_EDIT_LEFT, IDC_EDIT_RIGHT, IDC_SAVE_LEFT,  IDC_SAVE_RIGHT, IDC_ABOUT,
                                     IDOK};
        CVeltrinDlg dlg;
        QList<int> forward, backward;
        ModalRun::Exec(dlg, [&] {
            for (int i = 0; i < expected.size(); ++i) {
                // Each key goes to the control that has the focus at that moment. The data box is
                // one of them, so this also proves that it hands Tab on instead of inserting it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                forward << FocusedId(dlg);
            }
            for (int i = 0; i < expected.size(); ++i) {
                // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier still set, so
                // both are sent.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                backward << FocusedId(dlg);
            }
            dlg.EndDialog(IDCANCEL);
        });
        QCOMPARE(forward, expected);
        // Not simply the forward list reversed: the backward walk starts on Quit, where the
        // forward one ended, so the first stop is About and Quit comes last.
        QList<int> reverse = {IDC_ABOUT,    IDC_SAVE_RIGHT, IDC_SAVE_LEFT, IDC_EDIT_RIGHT, IDC_EDIT_LEFT, IDC_COPY,
                              IDC_GENERATE, IDC_LOAD_RIGHT, IDC_DATA,      IDC_LOAD_LEFT,  IDOK};
        QCOMPARE(backward, reverse);
    }

    void systemMenu()
    {
#ifdef Q_OS_WIN
        QSKIP("the system menu is Windows' own there (windows_e2e.sh drives it under Wine)");
#endif
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        QMenu* menu = dlg.SystemMenu();
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        // The count and the order are both fixed because other tests reach the items by index: 0
        // for Move, 1 for Close and 3 for About.
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0]->text(), QStringLiteral("&Move"));
        // Just the beginning is compared, so text after the word, such as a shortcut, does not
        // matter.
        QVERIFY(items[1]->text().startsWith(QStringLiteral("&Close")));
        QVERIFY(items[2]->isSeparator());
        QCOMPARE(items[3]->text(), QStringLiteral("&About Veltrin..."));
        QCOMPARE(items[4]->text(), QStringLiteral("&Font Window..."));
        dlg.EndDialog(IDCANCEL);
    }

    void keyboardMove_data()
    {
        // The values are Qt platform plugin names. The wayland-egl row shows that a comparison
        // with "wayland" alone is not enough.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("works");
        QTest::newRow("X11") << "xcb" << true;
        QTest::newRow("Wayland") << "wayland" << false;
        QTest::newRow("Wayland, EGL") << "wayland-egl" << false;
        QTest::newRow("Windows") << "windows" << true;
        QTest::newRow("offscreen") << "offscreen" << true;
    }

    void keyboardMove()
    {
        QFETCH(QString, platform);
        QFETCH(bool, works);
        QCOMPARE(CVeltrinDlg::KeyboardMoveWorks(platform), works);
    }

    void systemMenuOpeners_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("moveEnabled");
        QTest::newRow("Alt+Space on Quit") << "alt+space" << true << "xcb" << true;
        QTest::newRow("Alt+Space in the data box") << "alt+space in box" << true << "xcb" << true;
        // Where the window manager takes Alt+Space: the context-menu keys.
        QTest::newRow("Shift+F10 on Quit") << "shift+f10" << true << "xcb" << true;
        QTest::newRow("Shift+F10 in the data box") << "shift+f10 in box" << true << "xcb" << true;
        QTest::newRow("Menu key on Quit") << "menu key" << true << "xcb" << true;
        QTest::newRow("Menu key in the data box") << "menu key in box" << true << "xcb" << true;
        QTest::newRow("right click on the background") << "right click background" << true << "xcb" << true;
        QTest::newRow("right click on the note") << "right click note" << true << "xcb" << true;
        // The last column is compared only when a menu opens, so its value has no effect in this
        // row.
        QTest::newRow("right click on a button") << "right click button" << false << "xcb" << true;
        // Wayland moves a window only from a pointer press.
        QTest::newRow("Wayland: Alt+Space") << "alt+space" << true << "wayland" << false;
        QTest::newRow("Wayland: Shift+F10") << "shift+f10" << true << "wayland" << false;
        QTest::newRow("Wayland: right click") << "right click background" << true << "wayland" << true;
        QTest::newRow("Wayland: right click after Alt+Space") << "alt+space, right click" << true << "wayland" << true;
    }

    void systemMenuOpeners()
    {
#ifdef Q_OS_WIN
        QSKIP("the system menu is Windows' own there (windows_e2e.sh drives it under Wine)");
#endif
        QFETCH(QString, how);
        QFETCH(bool, opens);
        QFETCH(QString, platform);
        QFETCH(bool, moveEnabled);
        ScriptedAskUser ask;
        // The window goes by the platform it is given instead of Qt's.
        CVeltrinDlg dlg(nullptr, nullptr, platform);
        QWidget* popup = nullptr;
        bool moveWasEnabled = false;
        // Opens the same menu twice in one dialog, so that the Move item must be set afresh for
        // each opening: off after the keyboard, on again after the pointer. A state kept from the
        // first opening would fail the second.
        if (how == QLatin1String("alt+space, right click")) {
            // First from the keyboard, closed, then by the pointer.
            ModalRun::Exec(dlg, [&] {
                // The first step causes the popup and the second receives the widget that came up.
                // The second must close it, so that the run can go on to the next opening.
                ModalRun::Open([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier); },
                               [&](QWidget* w) {
                                   QVERIFY(!dlg.SystemMenu()->actions().at(0)->isEnabled());
                                   w->close();
                               });
                ModalRun::Open([&] { RightClick(&dlg, QPoint(dlg.width() / 2, 2)); },
                               [&](QWidget* w) {
                                   popup = w;
                                   // Read while the menu is up, since the state that counts is the
                                   // one the user sees in this opening.
                                   moveWasEnabled = dlg.SystemMenu()->actions().at(0)->isEnabled();
                                   w->close();
                               });
                dlg.EndDialog(IDCANCEL);
            });
            QCOMPARE(popup, dlg.SystemMenu());
            QCOMPARE(moveWasEnabled, moveEnabled);
            return;
        }
        const int code = ModalRun::Exec(dlg, [&] {
            // When nothing opens, popup keeps its null value, which is the result expected for the
            // right click on a button.
            ModalRun::Open(
                [&] {
                    if (how == QLatin1String("alt+space")) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
                    } else if (how == QLatin1String("alt+space in box")) {
                        dlg.DataEdit()->setFocus();
                        QTest::keyClick(dlg.DataEdit(), Qt::Key_Space, Qt::AltModifier);
                    } else if (how == QLatin1String("shift+f10")) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
                    } else if (how == QLatin1String("shift+f10 in box")) {
                        dlg.DataEdit()->setFocus();
                        QTest::keyClick(dlg.DataEdit(), Qt::Key_F10, Qt::ShiftModifier);
                    } else if (how == QLatin1String("menu key")) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
                    } else if (how == QLatin1String("menu key in box")) {
                        dlg.DataEdit()->setFocus();
                        QTest::keyClick(dlg.DataEdit(), Qt::Key_Menu);
                    } else if (how == QLatin1String("right click background")) {
                        // Between the previews and the Generate button.
                        RightClick(&dlg, QPoint(dlg.width() / 2, 2));
                    } else if (how == QLatin1String("right click note")) {
                        QLabel* note = nullptr;
                        // The label is looked up by the start of its text, and if several match
                        // the last one found is used.
                        for (QLabel* l : dlg.findChildren<QLabel*>())
                            if (l->text().startsWith(QStringLiteral("Note:")))
                                note = l;
                        QVERIFY(note);
                        RightClick(note, QPoint(3, 3));
                    } else {
                        RightClick(Button(dlg, IDC_GENERATE), QPoint(3, 3));
                    }
                },
                [&](QWidget* w) {
                    popup = w;
                    moveWasEnabled = dlg.SystemMenu()->actions().at(0)->isEnabled();
                    w->close();
                });
            dlg.EndDialog(IDCANCEL);
        });
        // Also shows that Alt+Space did not press Quit, since that would have ended the run with
        // IDOK.
        QCOMPARE(code, IDCANCEL);
        QCOMPARE(popup != nullptr, opens);
        if (opens) {
            QCOMPARE(popup, dlg.SystemMenu());
            QCOMPARE(moveWasEnabled, moveEnabled);
        }
        // Alt+Space on a focused button must not click it.
        QVERIFY(dlg.DataText().isEmpty());
        QCOMPARE(ask.messages.size(), 0);
    }

    void aboutBox_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("closer");
        QTest::addColumn<int>("code");
        QTest::newRow("About button, OK") << "button"
                                          << "ok" << IDOK;
        QTest::newRow("About button, Escape") << "button"
                                              << "escape" << IDCANCEL;
        QTest::newRow("system menu item, Return") << "menu"
                                                  << "return" << IDOK;
        // Windows uses the low four bits of a system command for itself, so they have to be masked
        // off before comparing. This row sets all four on IDM_ABOUTBOX and expects the box all the
        // same.
        QTest::newRow("system command with low bits, close box") << "syscommand"
                                                                 << "close" << IDCANCEL;
    }

    void aboutBox()
    {
        QFETCH(QString, opener);
        QFETCH(QString, closer);
        QFETCH(int, code);
#ifdef Q_OS_WIN
        if (opener == QLatin1String("menu"))
            QSKIP("the system menu is Windows' own there (windows_e2e.sh drives it under Wine)");
#endif
        const QString golden = Golden();
        CVeltrinDlg dlg;
        CDialog::SetMainWindow(&dlg);
        // A QPointer turns null when its object is destroyed, which lets the test see afterwards
        // that the box is gone without touching freed memory.
        QPointer<CAboutDlg> seen;
        QString title;
        QStringList texts;
        // These start values, like the offset of 99, are ones the final checks reject, so a box
        // that never opened cannot pass as a good one.
        int focused = -1, finished = 0;
        QWidget* owner = nullptr;
        QPoint offset(99, 99);
        const int mainCode = ModalRun::Exec(dlg, [&] {
            // Fills the data text first, so that the check that the About box changed nothing has
            // real content to compare.
            Button(dlg, IDC_GENERATE)->click();
            ModalRun::Open(
                [&] {
                    if (opener == QLatin1String("button"))
                        Button(dlg, IDC_ABOUT)->click();
                    else if (opener == QLatin1String("menu"))
                        dlg.SystemMenu()->actions().at(3)->trigger();
                    else
                        dlg.OnSysCommand(IDM_ABOUTBOX | 0x000F, 0);
                },
                [&](QWidget* w) {
                    auto* about = qobject_cast<CAboutDlg*>(w);
                    QVERIFY(about);
                    seen = about;
                    // The result is caught from the signal because the box is gone once its opener
                    // returns. The connection has the box as its context, so it ends with it.
                    connect(about, &QDialog::finished, about, [&](int r) { finished = r; });
                    QVERIFY(QTest::qWaitForWindowActive(about));
                    title = about->windowTitle();
                    // Fixed size: no minimise or maximise asked of any frame.
                    QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
                    QCOMPARE(about->minimumSize(), about->maximumSize());
                    owner = about->parentWidget();
                    // Both frames are measured while they are on screen; after the opener returns
                    // there is no box left to measure.
                    offset = about->frameGeometry().center() - dlg.frameGeometry().center();
                    for (QLabel* l : about->findChildren<QLabel*>())
                        if (!l->text().isEmpty())
                            texts << l->text();
                    QWidget* ok = about->GetDlgItem(IDOK);
                    // The focus within the box (offscreen keeps the main window
                    // as the active one).
                    focused = about->focusWidget() == ok ? IDOK : 0;
                    if (closer == QLatin1String("ok"))
                        qobject_cast<QPushButton*>(ok)->click();
                    else if (closer == QLatin1String("return"))
                        QTest::keyClick(ok, Qt::Key_Return);
                    else if (closer == QLatin1String("escape"))
                        QTest::keyClick(ok, Qt::Key_Escape);
                    else
                        about->close();
                });
            QVERIFY(dlg.isVisible());
            dlg.EndDialog(IDCANCEL);
        });
        CDialog::SetMainWindow(nullptr);
        QCOMPARE(mainCode, IDCANCEL);
        QCOMPARE(title, QStringLiteral("About Veltrin"));
        QCOMPARE(owner, &dlg);
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, "not centred over the main window");
        // The count comes first because a failure leaves the test before the three texts below are
        // indexed.
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[0], QStringLiteral("Veltrin Version 1.0"));
        QVERIFY(texts[1].startsWith(QStringLiteral("Copyright")));
        QVERIFY(!texts[2].isEmpty());
        QCOMPARE(focused, IDOK);
        QCOMPARE(finished, code);
        // The box is a local of its opener: gone once the opener returned.
        QVERIFY(seen.isNull());
        // It changed nothing.
        QCOMPARE(dlg.DataText(), golden);
        QCOMPARE(fixtures::RowsOf(dlg.ImageOf(Side::Left)), fixtures::kFramedL);
        QCOMPARE(fixtures::RowsOf(dlg.PreviewOf(Side::Right).GetBitmap()), fixtures::kFramedR);
    }

    void otherSystemCommandsOpenNoAbout()
    {
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        bool opened = false;
        // The second step runs only if a window comes up; it notes whether that is an About box
        // and closes it, so the test is not left waiting on it.
        ModalRun::Open([&] { dlg.OnSysCommand(0x0020, 0); },
                       [&](QWidget* w) {
                           opened = qobject_cast<CAboutDlg*>(w) != nullptr;
                           w->close();
                       });
        QVERIFY(!opened);
        dlg.EndDialog(IDCANCEL);
    }

    void iconicPosition_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("icon");
        QTest::addColumn<QPoint>("expected");
        // The expected points fit (client - icon + 1) / 2 on each axis: 100 - 32 + 1 = 69, and
        // half of that is 34.
        QTest::newRow("100 wide, icon 32") << QSize(100, 100) << QSize(32, 32) << QPoint(34, 34);
        // 10 - 32 + 1 = -21, which C++ division cuts to -10; rounding down would give -11. A
        // negative position is allowed and puts the icon's edges outside the client area.
        QTest::newRow("10 wide: truncation toward zero") << QSize(10, 10) << QSize(32, 32) << QPoint(-10, -10);
        QTest::newRow("empty client") << QSize(0, 0) << QSize(32, 32) << QPoint(-15, -15);
        // Unequal sides show up swapped axes, and the height tests the added one: (33 - 32 + 1) /
        // 2 is 1, while without it the result would be 0.
        QTest::newRow("width and height apart") << QSize(160, 33) << QSize(32, 32) << QPoint(64, 1);
        QTest::newRow("exactly the icon") << QSize(32, 32) << QSize(32, 32) << QPoint(0, 0);
    }

    void iconicPosition()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, icon);
        QFETCH(QPoint, expected);
        QCOMPARE(CVeltrinDlg::IconicIconPosition(client, icon), expected);
    }

    void minimisedPaintDrawsIconCentred()
    {
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        const QSize iconSize = CDialog::LargeIconSize();
        const QPoint at = CVeltrinDlg::IconicIconPosition(dlg.size(), iconSize);
        const QColor window = dlg.palette().color(QPalette::Window);

        // Renders the background alone, without the child controls that could cover the icon. The
        // magenta fill marks each pixel the dialog fails to paint, so a missing erase cannot look
        // like the window colour.
        auto background = [&dlg] {
            QImage out(dlg.size(), QImage::Format_RGB32);
            out.fill(Qt::magenta);
            dlg.render(&out, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            return out;
        };

        const QImage normal = background();
        dlg.setWindowState(Qt::WindowMinimized);
        QVERIFY(dlg.isMinimized());
        const QImage iconic = background();

        // Uses the same pixel format as the rendered picture. The icon is drawn over the window
        // colour because its transparent parts must show the erased background.
        QImage expectedIcon(iconSize, QImage::Format_RGB32);
        expectedIcon.fill(window);
        {
            // The inner block ends the painter before the image is compared, so all drawing is
            // finished by then.
            QPainter p(&expectedIcon);
            p.drawPixmap(0, 0, dlg.Icon().pixmap(iconSize));
        }
        QCOMPARE(iconic.copy(QRect(at, iconSize)), expectedIcon);
        // Around the icon the background is erased to the window colour.
        QCOMPARE(QColor(iconic.pixel(0, 0)), window);
        // The pixel diagonally next to the icon's top left corner shows that the drawing starts
        // exactly there. It needs a dialog larger than the icon, so that the position is at least
        // 1 on both axes.
        QCOMPARE(QColor(iconic.pixel(at.x() - 1, at.y() - 1)), window);
        // Not minimised, no icon is drawn.
        QVERIFY(normal.copy(QRect(at, iconSize)) != expectedIcon);
        dlg.setWindowState(Qt::WindowNoState);
        dlg.EndDialog(IDCANCEL);
    }

    void shutdownReleasesSession_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("how");
        QTest::newRow("started, Quit") << true << "quit";
        QTest::newRow("started, Escape") << true << "escape";
        QTest::newRow("never started, Quit") << false << "quit";
        QTest::newRow("never started, close box") << false << "close";
    }

    void shutdownReleasesSession()
    {
        QFETCH(bool, started);
        QFETCH(QString, how);
        CodecSession& session = CodecSession::Instance();
        // The session is shared by the whole process and an earlier test may have left it running,
        // so it is stopped first; the row then decides whether it is started again.
        session.Shutdown();
        if (started)
            QVERIFY(session.EnsureStarted());
        // Taken after the preparation, so that the shutdown done there is not counted as the
        // dialog's.
        const int before = session.ShutdownCount();
        int atReturn = -1;
        // Starts as true, so the test also fails if the signal that should clear it never arrives.
        bool runningWhenControlsWent = true;
        {
            CVeltrinDlg dlg;
            const int code = ModalRun::Exec(dlg, [&] {
                // The signal is sent while dlg is being destroyed at the end of the inner block.
                // The context is the application object because it outlives the dialog, and the
                // locals the lambda writes to are declared outside that block.
                connect(dlg.DataEdit(), &QObject::destroyed, qApp,
                        [&] { runningWhenControlsWent = session.IsRunning(); });
                if (how == QLatin1String("quit"))
                    Button(dlg, IDOK)->click();
                else if (how == QLatin1String("escape"))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else
                    dlg.close();
            });
            QVERIFY(code == IDOK || code == IDCANCEL);
            // Shut down by the end of the modal run, while the window and
            // its controls still exist.
            atReturn = session.ShutdownCount();
            QVERIFY(!session.IsRunning());
            QVERIFY(dlg.DataEdit());
        }
        // A started session must be shut down exactly once. One that never ran must leave the
        // count as it was, which also shows that opening and closing the dialog does not start it.
        QCOMPARE(atReturn, before + (started ? 1 : 0));
        // Checked again after the dialog is destroyed, so a second counted shutdown from its
        // destructor would be noticed.
        QCOMPARE(session.ShutdownCount(), atReturn);  // once only
        QVERIFY(!runningWhenControlsWent);
    }
};

// Supplies main() with a QApplication and runs the slots in the order they are declared. It
// chooses no platform, so offscreen has to come from the environment or the command line. The moc
// file is included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
