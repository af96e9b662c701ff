// The font window's menu bar: every command, its object name and its key.
#include "fontwindow/FontWindow.h"

#include "fontwindow/FontGridView.h"
#include "fontwindow/GlyphCanvas.h"
#include "font/FontDocument.h"

#include <QActionGroup>

#include <QMenuBar>
#include <QUndoStack>

// Adds one entry to a menu and names its action, the name by which Command() finds it again. The
// handler has to be a FontWindow method taking nothing and returning void, so entries that pass an
// argument, such as ZoomBy(1), are wired by hand in the menu builders.
QAction* FontWindow::AddCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                                void (FontWindow::*handler)())
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // An empty key, as Guide Rows and Stop Comparing pass, leaves the action without a shortcut.
    if (!key.isEmpty())
        action->setShortcut(key);
    // The lambda drops the checked flag that triggered carries, and holds the handler by value
    // because the connection outlives this call.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

// The order of the calls is the order of the menus on the bar. The document, the grid and the
// canvas have to exist by now: the Edit menu takes the document's undo stack, and the View menu
// reads the grid's label mode and whether the canvas shows its guides.
void FontWindow::BuildMenus()
{
    BuildFileMenu();
    BuildEditMenu();
    BuildViewMenu();
    BuildGlyphMenu();
    BuildPairMenu();
}

// File: new, open, import; save and save as; the sheet and the data text
// out; close.
void FontWindow::BuildFileMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Each entry of this menu underlines a letter of its own (N, O, I, S, A, E, X, W, F, V, M, D,
    // C). A new entry needs a free one, since a shared letter only moves between the entries
    // instead of running one.
    AddCommand(file, QStringLiteral("new"), tr("&New"), QKeySequence::New, &FontWindow::OnNew);
    AddCommand(file, QStringLiteral("open"), tr("&Open..."), QKeySequence::Open, &FontWindow::OnOpen);
    AddCommand(file, QStringLiteral("import"), tr("&Import Font..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
               &FontWindow::OnImportFont);
    file->addSeparator();
    QAction* save = file->addAction(tr("&Save"));
    save->setObjectName(QStringLiteral("save"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { OnSave(); });
    QAction* saveAs = file->addAction(tr("Save &As..."));
    saveAs->setObjectName(QStringLiteral("saveAs"));
    // Where the desktop gives Save As no key (most window managers without
    // a desktop theme), Ctrl+Shift+S.
    const QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    // setShortcuts keeps all the keys the platform binds to Save As, where setShortcut would hold
    // just one.
    saveAs->setShortcuts(saveAsKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}
                                              : saveAsKeys);
    connect(saveAs, &QAction::triggered, this, [this] { OnSaveAs(); });
    AddCommand(file, QStringLiteral("exportSheet"), tr("&Export Sheet..."), QKeySequence(Qt::CTRL | Qt::Key_E),
               &FontWindow::OnExportSheet);
    AddCommand(file, QStringLiteral("exportData"), tr("E&xport Data..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E),
               &FontWindow::OnExportData);
    file->addSeparator();
    AddCommand(file, QStringLiteral("compareWith"), tr("Compare &With..."),
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), &FontWindow::OnCompareWith);
    // The stepping commands wait for a comparison.
    AddCommand(file, QStringLiteral("nextDifference"), tr("Next Di&fference"), QKeySequence(Qt::Key_F7),
               &FontWindow::OnNextDifference);
    AddCommand(file, QStringLiteral("previousDifference"), tr("Pre&vious Difference"),
               QKeySequence(Qt::SHIFT | Qt::Key_F7), &FontWindow::OnPreviousDifference);
    AddCommand(file, QStringLiteral("stopComparing"), tr("Stop Co&mparing"), QKeySequence(),
               &FontWindow::OnStopComparing);
    // Runs after the three actions are added, because Command() looks them up by object name and
    // its result is used unchecked: the names here must match those above exactly. A disabled
    // action ignores its shortcut too, so F7 does nothing until it is enabled.
    for (const char* name : {"nextDifference", "previousDifference", "stopComparing"})
        Command(QString::fromLatin1(name))->setEnabled(false);
    file->addSeparator();
    AddCommand(file, QStringLiteral("copyAll"), tr("Copy All &Data Text"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &FontWindow::OnCopyAllDataText);
    file->addSeparator();
    QAction* close = file->addAction(tr("&Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setShortcut(QKeySequence::Close);
    // Goes through QWidget::close, the path of the title bar's close button, so a close event is
    // sent and can still be refused.
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// Edit: undo and redo, the clipboard, clear.
void FontWindow::BuildEditMenu()
{
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QUndoStack& undo = m_document->UndoStack();
    // The stack itself enables and disables this action and adds the name of the next step to the
    // prefix, so the text passed to SetGlyphs is what a user can read after "Undo".
    QAction* undoAction = undo.createUndoAction(this, tr("&Undo"));
    undoAction->setObjectName(QStringLiteral("undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    // The action belongs to the window and not to the menu, so it has to be added here to appear.
    edit->addAction(undoAction);
    QAction* redoAction = undo.createRedoAction(this, tr("&Redo"));
    redoAction->setObjectName(QStringLiteral("redo"));
    // Ctrl+Shift+Z and Ctrl+Y both redo, whatever the desktop's own key.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // The platform's own keys stay first in the list, and only missing ones are added: a platform
    // list of Ctrl+Y alone becomes Ctrl+Y, Ctrl+Shift+Z.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    redoAction->setShortcuts(redoKeys);
    edit->addAction(redoAction);
    edit->addSeparator();
    AddCommand(edit, QStringLiteral("cut"), tr("Cu&t"), QKeySequence::Cut, &FontWindow::OnCut);
    AddCommand(edit, QStringLiteral("copy"), tr("&Copy"), QKeySequence::Copy, &FontWindow::OnCopy);
    AddCommand(edit, QStringLiteral("paste"), tr("&Paste"), QKeySequence::Paste, &FontWindow::OnPaste);
    AddCommand(edit, QStringLiteral("pasteDataText"), tr("Paste &Data Text"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &FontWindow::OnPasteDataText);
    // With the focus on the glyph canvas a plain Delete does not arrive here: the canvas claims it
    // to clear the pixel under its cursor.
    AddCommand(edit, QStringLiteral("clear"), tr("C&lear"), QKeySequence::Delete, &FontWindow::OnClear);
    edit->addSeparator();
    AddCommand(edit, QStringLiteral("selectAll"), tr("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
               &FontWindow::OnSelectAll);
    AddCommand(edit, QStringLiteral("goTo"), tr("&Go To..."), QKeySequence(Qt::CTRL | Qt::Key_G), &FontWindow::OnGoTo);
}

// View: the grid's zoom and the drawn glyph's, the cells' labels.
void FontWindow::BuildViewMenu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* zoomIn = view->addAction(tr("Zoom &In"));
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    // Ctrl+= zooms in without Shift on the layouts where plus is the shifted equals key.
    zoomIn->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // ZoomBy also marks the grid's zoom as chosen, which stops it from following the window's size
    // until Zoom to Fit clears the mark.
    connect(zoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
    QAction* zoomOut = view->addAction(tr("Zoom &Out"));
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
    AddCommand(view, QStringLiteral("zoomToFit"), tr("Zoom to &Fit"), QKeySequence(Qt::CTRL | Qt::Key_0),
               &FontWindow::OnZoomToFit);
    QAction* glyphIn = view->addAction(tr("&Larger Glyph"));
    glyphIn->setObjectName(QStringLiteral("glyphZoomIn"));
    glyphIn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    // One step is 4 screen pixels per glyph pixel, from 16 to 20 for instance. The canvas clamps
    // the result, so a step past either end stops at the limit.
    connect(glyphIn, &QAction::triggered, this, [this] { GlyphZoomBy(1); });
    QAction* glyphOut = view->addAction(tr("&Smaller Glyph"));
    glyphOut->setObjectName(QStringLiteral("glyphZoomOut"));
    glyphOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    connect(glyphOut, &QAction::triggered, this, [this] { GlyphZoomBy(-1); });
    // What the line under each cell's glyph shows.
    view->addSeparator();
    QMenu* labels = view->addMenu(tr("Cell La&bels"));
    // An action group is exclusive by default: checking one mode unchecks the one before it.
    auto* group = new QActionGroup(this);
    const std::pair<const char*, FontGridView::Labels> modes[] = {
        {"labelsNone", FontGridView::Labels::None},
        {"labelsCode", FontGridView::Labels::Code},
        {"labelsCharacter", FontGridView::Labels::Character},
    };
    // Runs parallel to modes: entry i is the text of modes[i], so both need the same order and
    // length.
    const QString texts[] = {tr("&None"), tr("&Code (Hex)"), tr("C&haracter")};
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        QAction* action = labels->addAction(texts[i]);
        action->setObjectName(QString::fromLatin1(modes[i].first));
        action->setCheckable(true);
        // The grid holds the mode and the menu only mirrors it at the start. setChecked does not
        // emit triggered, so nothing is set back on the grid.
        action->setChecked(m_grid->LabelMode() == modes[i].second);
        group->addAction(action);
        // Copied for the lambda, which runs long after the local modes array is gone.
        const FontGridView::Labels mode = modes[i].second;
        connect(action, &QAction::triggered, this, [this, mode] { m_grid->SetLabelMode(mode); });
    }
    // The guides over the drawn glyph and the character editor's grid.
    view->addSeparator();
    QAction* guides = view->addAction(tr("G&uides"));
    guides->setObjectName(QStringLiteral("guides"));
    guides->setCheckable(true);
    // Checked before toggled is connected, so that building the menu does not run SetGuidesShown.
    guides->setChecked(m_canvas->GuidesShown());
    guides->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    // toggled also fires when code checks the action. SetGuidesShown checks it itself when called
    // from elsewhere, which calls SetGuidesShown a second time; by then the action agrees with the
    // value, and the round ends there.
    connect(guides, &QAction::toggled, this, &FontWindow::SetGuidesShown);
    AddCommand(view, QStringLiteral("guideRows"), tr("Guide &Rows..."), QKeySequence(), &FontWindow::OnGuideRows);
}

// Glyph: the character editor, the tools over the selection, the pair
// swap.
void FontWindow::BuildGlyphMenu()
{
    QMenu* glyph = menuBar()->addMenu(tr("&Glyph"));
    // The text after the tab is drawn in the shortcut column only. The empty key sequence means
    // that Enter is not bound as a shortcut here.
    AddCommand(glyph, QStringLiteral("editCharacter"), tr("&Edit Character...\tEnter"), QKeySequence(),
               &FontWindow::OnEditCharacter);
    glyph->addSeparator();
    // The menu's texts carry mnemonics; the tools' own names (the undo
    // steps') do not.
    struct ToolItem {
        // The action's object name for Command(), not shown and not translated.
        const char* name;
        GlyphTools::Tool tool;
        QKeySequence key;
        // Only marked for translation in the table by QT_TR_NOOP; the tr() call in the loop below
        // looks it up.
        const char* text;
    };
    // The table's order is the menu's order. The shifts use Alt with the arrows, which still reach
    // the menu while the glyph canvas has the focus, because the canvas claims only the unmodified
    // arrows.
    const ToolItem tools[] = {
        {"invert", GlyphTools::Tool::Invert, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), QT_TR_NOOP("&Invert")},
        {"flipHorizontal", GlyphTools::Tool::FlipHorizontal, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         QT_TR_NOOP("Flip &Horizontally")},
        {"flipVertical", GlyphTools::Tool::FlipVertical, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J),
         QT_TR_NOOP("Flip &Vertically")},
        {"shiftUp", GlyphTools::Tool::ShiftUp, QKeySequence(Qt::ALT | Qt::Key_Up), QT_TR_NOOP("Shift &Up")},
        {"shiftDown", GlyphTools::Tool::ShiftDown, QKeySequence(Qt::ALT | Qt::Key_Down), QT_TR_NOOP("Shift &Down")},
        {"shiftLeft", GlyphTools::Tool::ShiftLeft, QKeySequence(Qt::ALT | Qt::Key_Left), QT_TR_NOOP("Shift &Left")},
        {"shiftRight", GlyphTools::Tool::ShiftRight, QKeySequence(Qt::ALT | Qt::Key_Right), QT_TR_NOOP("Shift &Right")},
        {"embolden", GlyphTools::Tool::Embolden, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
         QT_TR_NOOP("Em&bolden")},
        {"thin", GlyphTools::Tool::Thin, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), QT_TR_NOOP("&Thin")},
        {"rotate180", GlyphTools::Tool::Rotate180, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
         QT_TR_NOOP("R&otate 180 Degrees")},
    };
    for (const ToolItem& item : tools) {
        QAction* action = glyph->addAction(tr(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.key);
        // Copied by value, since item refers into an array that ends with this function. ApplyTool
        // then changes all selected characters in a single SetGlyphs call.
        const GlyphTools::Tool tool = item.tool;
        connect(action, &QAction::triggered, this, [this, tool] { ApplyTool(tool); });
    }
    glyph->addSeparator();
    // Works on whole blocks: a selection of characters 3 to 6 gives blocks 1 to 3, so characters 2
    // and 7 are swapped along with it.
    AddCommand(glyph, QStringLiteral("swapPair"), tr("S&wap Pair"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W),
               &FontWindow::OnSwapPair);
}

// Pair: the pair exchanged with the main window.
void FontWindow::BuildPairMenu()
{
    QMenu* pair = menuBar()->addMenu(tr("&Pair"));
    // Both commands act on the block of the current character: with 5 current, block 2, which is
    // characters 4 (left) and 5 (right). Without a pair to reach, they return and change nothing.
    AddCommand(pair, QStringLiteral("sendPair"), tr("&Send Pair to Main Window"), QKeySequence(Qt::CTRL | Qt::Key_M),
               &FontWindow::OnSendPair);
    AddCommand(pair, QStringLiteral("takePair"), tr("&Take Pair from Main Window"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &FontWindow::OnTakePair);
}

// Searches all the window's descendants, so it finds actions owned by a menu as well as those
// owned by the window. Gives null for an unknown name or before the menus are built.
QAction* FontWindow::Command(const QString& name) const
{
    return findChild<QAction*>(name);
}
