// The font window's menu bar: every command, its object name and its key.
#include "fontwindow/FontWindow.h"

#include "fontwindow/FontGridView.h"
#include "fontwindow/GlyphCanvas.h"
#include "font/FontDocument.h"

#include <QActionGroup>

#include <QMenuBar>
#include <QUndoStack>

QAction* FontWindow::AddCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                                void (FontWindow::*handler)())
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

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
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddCommand(file, QStringLiteral("new"), QStringLiteral("&New"), QKeySequence::New, &FontWindow::OnNew);
    AddCommand(file, QStringLiteral("open"), QStringLiteral("&Open..."), QKeySequence::Open, &FontWindow::OnOpen);
    AddCommand(file, QStringLiteral("import"), QStringLiteral("&Import Font..."),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), &FontWindow::OnImportFont);
    file->addSeparator();
    QAction* save = file->addAction(QStringLiteral("&Save"));
    save->setObjectName(QStringLiteral("save"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { OnSave(); });
    QAction* saveAs = file->addAction(QStringLiteral("Save &As..."));
    saveAs->setObjectName(QStringLiteral("saveAs"));
    // Where the desktop gives Save As no key (most window managers without
    // a desktop theme), Ctrl+Shift+S.
    const QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    saveAs->setShortcuts(saveAsKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}
                                              : saveAsKeys);
    connect(saveAs, &QAction::triggered, this, [this] { OnSaveAs(); });
    AddCommand(file, QStringLiteral("exportSheet"), QStringLiteral("&Export Sheet..."),
               QKeySequence(Qt::CTRL | Qt::Key_E), &FontWindow::OnExportSheet);
    AddCommand(file, QStringLiteral("exportData"), QStringLiteral("E&xport Data..."),
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), &FontWindow::OnExportData);
    file->addSeparator();
    AddCommand(file, QStringLiteral("compareWith"), QStringLiteral("Compare &With..."),
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), &FontWindow::OnCompareWith);
    // The stepping commands wait for a comparison.
    AddCommand(file, QStringLiteral("nextDifference"), QStringLiteral("Next Di&fference"), QKeySequence(Qt::Key_F7),
               &FontWindow::OnNextDifference);
    AddCommand(file, QStringLiteral("previousDifference"), QStringLiteral("Pre&vious Difference"),
               QKeySequence(Qt::SHIFT | Qt::Key_F7), &FontWindow::OnPreviousDifference);
    AddCommand(file, QStringLiteral("stopComparing"), QStringLiteral("Stop Co&mparing"), QKeySequence(),
               &FontWindow::OnStopComparing);
    for (const char* name : {"nextDifference", "previousDifference", "stopComparing"})
        Command(QString::fromLatin1(name))->setEnabled(false);
    file->addSeparator();
    AddCommand(file, QStringLiteral("copyAll"), QStringLiteral("Copy All &Data Text"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &FontWindow::OnCopyAllDataText);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// Edit: undo and redo, the clipboard, clear.
void FontWindow::BuildEditMenu()
{
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QUndoStack& undo = m_document->UndoStack();
    QAction* undoAction = undo.createUndoAction(this, QStringLiteral("&Undo"));
    undoAction->setObjectName(QStringLiteral("undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    edit->addAction(undoAction);
    QAction* redoAction = undo.createRedoAction(this, QStringLiteral("&Redo"));
    redoAction->setObjectName(QStringLiteral("redo"));
    // Ctrl+Shift+Z and Ctrl+Y both redo, whatever the desktop's own key.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    redoAction->setShortcuts(redoKeys);
    edit->addAction(redoAction);
    edit->addSeparator();
    AddCommand(edit, QStringLiteral("cut"), QStringLiteral("Cu&t"), QKeySequence::Cut, &FontWindow::OnCut);
    AddCommand(edit, QStringLiteral("copy"), QStringLiteral("&Copy"), QKeySequence::Copy, &FontWindow::OnCopy);
    AddCommand(edit, QStringLiteral("paste"), QStringLiteral("&Paste"), QKeySequence::Paste, &FontWindow::OnPaste);
    AddCommand(edit, QStringLiteral("pasteDataText"), QStringLiteral("Paste &Data Text"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &FontWindow::OnPasteDataText);
    AddCommand(edit, QStringLiteral("clear"), QStringLiteral("C&lear"), QKeySequence::Delete, &FontWindow::OnClear);
    edit->addSeparator();
    AddCommand(edit, QStringLiteral("selectAll"), QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
               &FontWindow::OnSelectAll);
    AddCommand(edit, QStringLiteral("goTo"), QStringLiteral("&Go To..."), QKeySequence(Qt::CTRL | Qt::Key_G),
               &FontWindow::OnGoTo);
}

// View: the grid's zoom and the drawn glyph's, the cells' labels.
void FontWindow::BuildViewMenu()
{
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* zoomIn = view->addAction(QStringLiteral("Zoom &In"));
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    zoomIn->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
    QAction* zoomOut = view->addAction(QStringLiteral("Zoom &Out"));
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
    AddCommand(view, QStringLiteral("zoomToFit"), QStringLiteral("Zoom to &Fit"), QKeySequence(Qt::CTRL | Qt::Key_0),
               &FontWindow::OnZoomToFit);
    QAction* glyphIn = view->addAction(QStringLiteral("&Larger Glyph"));
    glyphIn->setObjectName(QStringLiteral("glyphZoomIn"));
    glyphIn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    connect(glyphIn, &QAction::triggered, this, [this] { GlyphZoomBy(1); });
    QAction* glyphOut = view->addAction(QStringLiteral("&Smaller Glyph"));
    glyphOut->setObjectName(QStringLiteral("glyphZoomOut"));
    glyphOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    connect(glyphOut, &QAction::triggered, this, [this] { GlyphZoomBy(-1); });
    // What the line under each cell's glyph shows.
    view->addSeparator();
    QMenu* labels = view->addMenu(QStringLiteral("Cell La&bels"));
    auto* group = new QActionGroup(this);
    const std::pair<const char*, FontGridView::Labels> modes[] = {
        {"labelsNone", FontGridView::Labels::None},
        {"labelsCode", FontGridView::Labels::Code},
        {"labelsCharacter", FontGridView::Labels::Character},
    };
    const QString texts[] = {QStringLiteral("&None"), QStringLiteral("&Code (Hex)"), QStringLiteral("C&haracter")};
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        QAction* action = labels->addAction(texts[i]);
        action->setObjectName(QString::fromLatin1(modes[i].first));
        action->setCheckable(true);
        action->setChecked(m_grid->LabelMode() == modes[i].second);
        group->addAction(action);
        const FontGridView::Labels mode = modes[i].second;
        connect(action, &QAction::triggered, this, [this, mode] { m_grid->SetLabelMode(mode); });
    }
    // The guides over the drawn glyph and the character editor's grid.
    view->addSeparator();
    QAction* guides = view->addAction(QStringLiteral("G&uides"));
    guides->setObjectName(QStringLiteral("guides"));
    guides->setCheckable(true);
    guides->setChecked(m_canvas->GuidesShown());
    guides->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    connect(guides, &QAction::toggled, this, &FontWindow::SetGuidesShown);
    AddCommand(view, QStringLiteral("guideRows"), QStringLiteral("Guide &Rows..."), QKeySequence(),
               &FontWindow::OnGuideRows);
}

// Glyph: the character editor, the tools over the selection, the pair
// swap.
void FontWindow::BuildGlyphMenu()
{
    QMenu* glyph = menuBar()->addMenu(QStringLiteral("&Glyph"));
    AddCommand(glyph, QStringLiteral("editCharacter"), QStringLiteral("&Edit Character...\tEnter"), QKeySequence(),
               &FontWindow::OnEditCharacter);
    glyph->addSeparator();
    // The menu's texts carry mnemonics; the tools' own names (the undo
    // steps') do not.
    struct ToolItem {
        const char* name;
        GlyphTools::Tool tool;
        QKeySequence key;
        const char* text;
    };
    const ToolItem tools[] = {
        {"invert", GlyphTools::Tool::Invert, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), "&Invert"},
        {"flipHorizontal", GlyphTools::Tool::FlipHorizontal, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         "Flip &Horizontally"},
        {"flipVertical", GlyphTools::Tool::FlipVertical, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J),
         "Flip &Vertically"},
        {"shiftUp", GlyphTools::Tool::ShiftUp, QKeySequence(Qt::ALT | Qt::Key_Up), "Shift &Up"},
        {"shiftDown", GlyphTools::Tool::ShiftDown, QKeySequence(Qt::ALT | Qt::Key_Down), "Shift &Down"},
        {"shiftLeft", GlyphTools::Tool::ShiftLeft, QKeySequence(Qt::ALT | Qt::Key_Left), "Shift &Left"},
        {"shiftRight", GlyphTools::Tool::ShiftRight, QKeySequence(Qt::ALT | Qt::Key_Right), "Shift &Right"},
        {"embolden", GlyphTools::Tool::Embolden, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), "Em&bolden"},
        {"thin", GlyphTools::Tool::Thin, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), "&Thin"},
        {"rotate180", GlyphTools::Tool::Rotate180, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
         "R&otate 180 Degrees"},
    };
    for (const ToolItem& item : tools) {
        QAction* action = glyph->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.key);
        const GlyphTools::Tool tool = item.tool;
        connect(action, &QAction::triggered, this, [this, tool] { ApplyTool(tool); });
    }
    glyph->addSeparator();
    AddCommand(glyph, QStringLiteral("swapPair"), QStringLiteral("S&wap Pair"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), &FontWindow::OnSwapPair);
}

// Pair: the pair exchanged with the main window.
void FontWindow::BuildPairMenu()
{
    QMenu* pair = menuBar()->addMenu(QStringLiteral("&Pair"));
    AddCommand(pair, QStringLiteral("sendPair"), QStringLiteral("&Send Pair to Main Window"),
               QKeySequence(Qt::CTRL | Qt::Key_M), &FontWindow::OnSendPair);
    AddCommand(pair, QStringLiteral("takePair"), QStringLiteral("&Take Pair from Main Window"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &FontWindow::OnTakePair);
}

QAction* FontWindow::Command(const QString& name) const
{
    return findChild<QAction*>(name);
}
