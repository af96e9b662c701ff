/*
 * Runs a window that edits one font, whose characters sit in blocks of two: character 2k is the
 * left half of block k and 2k+1 the right half. The grid and the canvas are built on the window's
 * document, and the grid's current character and selection decide what the commands work on. An
 * editing command gathers new glyphs and hands them to the document in one call; the document's
 * signals then refresh the preview, the status line and the title. OnOpen and closeEvent ask about
 * unsaved changes before the document is given up, but OpenFile does not, so its callers must. A
 * static list of open windows serves the functions that work across windows.
 */
#include "app/FontWindow.h"

#include "app/FontGridView.h"
#include "app/GlyphCanvas.h"
#include "app/ImportFontDialog.h"
#include "chardata/BuildCharacterData.h"
#include "editor/CQuenbyEdit.h"
#include "font/BlockPictures.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "font/GlyphClipboard.h"
#include "font/TextPreview.h"
#include "glyph/CImage.h"
#include "ui/AskUser.h"
#include "ui/CDialog.h"
#include "ui/CWaitCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Descriptions and patterns alternate, separated by a bar, and a double bar ends the list; within
// one pattern, semicolons separate the wildcards.
const QString kOpenFilter =
    QStringLiteral("Data Text and Font Sheets (*.txt;*.png;*.bmp)|*.txt;*.png;*.bmp|All Files (*.*)|*.*||");
const QString kSaveFilter = QStringLiteral("Data Text (*.txt)|*.txt|All Files (*.*)|*.*||");
const QString kSheetFilter = QStringLiteral("PNG (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||");

// The list is built on first use. Its entries are QPointers, which turn null when a window is
// destroyed, so a reader has to skip nulls as Windows() does.
QList<QPointer<FontWindow>>& OpenWindows()
{
    static QList<QPointer<FontWindow>> windows;
    return windows;
}

// The name a file dialog proposes: the folder and base name of the last
// file, with the extension of what is about to be written, so that a data
// text is not proposed under a picture's name nor a sheet under a text's.
QString WithSuffix(const QString& path, const QString& suffix)
{
    // With no file so far there is no base name, and the proposal would be a bare extension.
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    // Only the last extension is replaced: "/a/my.font.png" with "txt" gives "/a/my.font.txt".
    return QDir(info.path()).filePath(info.completeBaseName() + QLatin1Char('.') + suffix);
}

QString FileAndReason(const QString& path, const QString& reason)
{
    // Both values go in with a single arg() call, so a "%2" that happens to occur in the path is
    // not taken for a placeholder.
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

const QString FontWindow::kDefaultSample = QStringLiteral("Hello, world! 0123456789");

// The document is created before the body runs because the grid and the canvas take a reference to
// it. The pair source may be empty; the pair commands then do nothing.
FontWindow::FontWindow(QWidget* parent, PairExchangeSource pairSource)
    : QMainWindow(parent, Qt::Window), m_document(std::make_unique<FontDocument>()), m_pairSource(std::move(pairSource))
{
    // An accepted close deletes the window, so a plain pointer to it is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fontWindow"));
    OpenWindows().append(this);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    m_grid = new FontGridView(*m_document);
    m_gridArea = new QScrollArea;
    m_gridArea->setWidget(m_grid);
    // The grid keeps its own size and scrolls inside the area instead of being squeezed to fit it.
    m_gridArea->setWidgetResizable(false);
    // Focus given to the scroll area passes to the grid, so that the keys reach it.
    m_gridArea->setFocusProxy(m_grid);
    top->addWidget(m_gridArea, 1);
    m_canvas = new GlyphCanvas(*m_document);
    m_canvas->setFixedSize(m_canvas->sizeHint());
    auto* canvasColumn = new QVBoxLayout;
    canvasColumn->addWidget(m_canvas);
    canvasColumn->addStretch(1);
    top->addLayout(canvasColumn);
    layout->addLayout(top, 1);

    auto* sampleRow = new QHBoxLayout;
    auto* sampleLabel = new QLabel(QStringLiteral("Sample &text:"));
    m_sample = new QLineEdit(kDefaultSample);
    m_sample->setObjectName(QStringLiteral("sample"));
    // The buddy makes the label's mnemonic, Alt+T, move the focus to the sample field.
    sampleLabel->setBuddy(m_sample);
    sampleRow->addWidget(sampleLabel);
    sampleRow->addWidget(m_sample, 1);
    layout->addLayout(sampleRow);
    auto* previewArea = new QScrollArea;
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label also shows messages about the sample text; as plain text, a character such as "<"
    // in one is not read as markup.
    m_preview->setTextFormat(Qt::PlainText);
    previewArea->setWidget(m_preview);
    previewArea->setWidgetResizable(true);
    previewArea->setFocusPolicy(Qt::NoFocus);
    // The height stays between 2 x 32 + 12 = 76 and 8 x 32 + 12 = 268 pixels; a taller picture
    // scrolls.
    previewArea->setMinimumHeight(32 * 2 + 12);
    previewArea->setMaximumHeight(32 * 8 + 12);
    layout->addWidget(previewArea);
    setCentralWidget(central);

    m_status = new QLabel;
    m_status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_status, 1);

    // The menus need the document's undo stack, from which the Undo and Redo actions are made.
    BuildMenus();

    connect(m_grid, &FontGridView::CurrentChanged, this, &FontWindow::OnCurrentChanged);
    connect(m_grid, &FontGridView::SelectionChanged, this, &FontWindow::UpdateStatus);
    connect(m_grid, &FontGridView::EditRequested, this, &FontWindow::OnEditCharacter);
    connect(m_sample, &QLineEdit::textChanged, this, &FontWindow::UpdatePreview);
    connect(m_document.get(), &FontDocument::CharactersChanged, this, &FontWindow::UpdatePreview);
    // A change of layout can change the number of characters, on which both the preview's check of
    // the sample and the status line depend.
    connect(m_document.get(), &FontDocument::LayoutChanged, this, [this] {
        UpdatePreview();
        UpdateStatus();
    });
    // The modified mark follows the undo stack: undoing back to the saved state clears it. A
    // change of file name alone does not raise this signal, so the code that changes the name
    // calls UpdateTitle itself.
    connect(&m_document->UndoStack(), &QUndoStack::cleanChanged, this, &FontWindow::UpdateTitle);

    // No signal has brought the title, the status line or the preview up to date yet, so they are
    // filled once by hand.
    UpdateTitle();
    UpdateStatus();
    UpdatePreview();
    m_grid->setFocus(Qt::OtherFocusReason);
    resize(QSize(m_grid->sizeHint().width() + m_canvas->width() + 60, 760));
}

// Takes the window out of the list while its QPointer still refers to it, and sweeps out entries
// that have already become null.
FontWindow::~FontWindow()
{
    OpenWindows().removeAll(this);
    OpenWindows().removeAll(nullptr);
}

// Adds a menu item that runs a member function of this window. The object name is what Command()
// finds it by, so it has to be unique within the window. The handler must return void, which is
// why Save and Save As, which return bool, are connected by hand in BuildMenus.
QAction* FontWindow::AddCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                                void (FontWindow::*handler)())
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    // The lambda drops the checked flag that triggered carries, and having this as context ends
    // the connection with the window.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

// Builds the menu bar in the order shown to the user. Keys are set on the actions, so they work
// while the window is active without the menu being opened.
void FontWindow::BuildMenus()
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
    saveAs->setShortcut(QKeySequence::SaveAs);
    connect(saveAs, &QAction::triggered, this, [this] { OnSaveAs(); });
    AddCommand(file, QStringLiteral("exportSheet"), QStringLiteral("&Export Sheet..."),
               QKeySequence(Qt::CTRL | Qt::Key_E), &FontWindow::OnExportSheet);
    AddCommand(file, QStringLiteral("copyAll"), QStringLiteral("Copy All &Data Text"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &FontWindow::OnCopyAllDataText);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setShortcut(QKeySequence::Close);
    // Goes through QWidget::close so that closeEvent can ask about unsaved changes.
    connect(close, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QUndoStack& undo = m_document->UndoStack();
    // An action created by the stack enables and disables itself and shows the name of the step it
    // would undo; the redo action does the same.
    QAction* undoAction = undo.createUndoAction(this, QStringLiteral("&Undo"));
    undoAction->setObjectName(QStringLiteral("undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    edit->addAction(undoAction);
    QAction* redoAction = undo.createRedoAction(this, QStringLiteral("&Redo"));
    redoAction->setObjectName(QStringLiteral("redo"));
    // Ctrl+Shift+Z and Ctrl+Y both redo, whatever the desktop's own key.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // A key the desktop already binds to redo is not listed twice: if that is Ctrl+Shift+Z, only
    // Ctrl+Y is added.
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

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* zoomIn = view->addAction(QStringLiteral("Zoom &In"));
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    // On keyboards where plus is Shift with the equals key, Ctrl+= zooms in without Shift.
    zoomIn->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
    QAction* zoomOut = view->addAction(QStringLiteral("Zoom &Out"));
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
    QAction* glyphIn = view->addAction(QStringLiteral("&Larger Glyph"));
    glyphIn->setObjectName(QStringLiteral("glyphZoomIn"));
    glyphIn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    connect(glyphIn, &QAction::triggered, this, [this] { GlyphZoomBy(1); });
    QAction* glyphOut = view->addAction(QStringLiteral("&Smaller Glyph"));
    glyphOut->setObjectName(QStringLiteral("glyphZoomOut"));
    glyphOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    connect(glyphOut, &QAction::triggered, this, [this] { GlyphZoomBy(-1); });

    QMenu* glyph = menuBar()->addMenu(QStringLiteral("&Glyph"));
    // The text after the tab is only displayed in the shortcut column; no key is bound here. The
    // grid's EditRequested signal leads to the same handler.
    AddCommand(glyph, QStringLiteral("editCharacter"), QStringLiteral("&Edit Character...\tEnter"), QKeySequence(),
               &FontWindow::OnEditCharacter);
    glyph->addSeparator();
    struct ToolItem {
        const char* name;
        GlyphTools::Tool tool;
        QKeySequence key;
    };
    // The rows give the order of the menu items; the visible text comes from GlyphTools::Name,
    // while the name here is the object name for Command().
    const ToolItem tools[] = {
        {"invert", GlyphTools::Tool::Invert, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {"flipHorizontal", GlyphTools::Tool::FlipHorizontal, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
        {"flipVertical", GlyphTools::Tool::FlipVertical, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
        {"shiftUp", GlyphTools::Tool::ShiftUp, QKeySequence(Qt::ALT | Qt::Key_Up)},
        {"shiftDown", GlyphTools::Tool::ShiftDown, QKeySequence(Qt::ALT | Qt::Key_Down)},
        {"shiftLeft", GlyphTools::Tool::ShiftLeft, QKeySequence(Qt::ALT | Qt::Key_Left)},
        {"shiftRight", GlyphTools::Tool::ShiftRight, QKeySequence(Qt::ALT | Qt::Key_Right)},
    };
    for (const ToolItem& item : tools) {
        QAction* action = glyph->addAction(GlyphTools::Name(item.tool));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.key);
        // The lambda captures a copy of the tool because the table is local and gone when this
        // function returns.
        const GlyphTools::Tool tool = item.tool;
        connect(action, &QAction::triggered, this, [this, tool] { ApplyTool(tool); });
    }
    glyph->addSeparator();
    AddCommand(glyph, QStringLiteral("swapPair"), QStringLiteral("S&wap Pair"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), &FontWindow::OnSwapPair);

    QMenu* pair = menuBar()->addMenu(QStringLiteral("&Pair"));
    AddCommand(pair, QStringLiteral("sendPair"), QStringLiteral("&Send Pair to Main Window"),
               QKeySequence(Qt::CTRL | Qt::Key_M), &FontWindow::OnSendPair);
    AddCommand(pair, QStringLiteral("takePair"), QStringLiteral("&Take Pair from Main Window"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &FontWindow::OnTakePair);
}

// Finds a menu action by its object name, searching nested children too; gives null when no action
// has that name.
QAction* FontWindow::Command(const QString& name) const
{
    return findChild<QAction*>(name);
}

void FontWindow::UpdateTitle()
{
    const QString path = m_document->FilePath();
    const QString name = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
    // Qt replaces "[*]" with the modified mark or with nothing, according to setWindowModified;
    // the placeholder has to be in the title for the mark to appear.
    setWindowTitle(QStringLiteral("%1[*] - Veltrin Font").arg(name));
    setWindowModified(m_document->IsModified());
}

// Describes a character code for the status line. For 65 it gives "Character 65 (0x41): 'A',
// U+0041; block 32, right (odd)", since 65 / 2 is 32 with a remainder of 1.
QString FontWindow::Describe(int c)
{
    QString character;
    // Codes 0 to 31 and 127 to 159 are control characters, and quoting them would show nothing
    // useful; the two spaces are named for the same reason.
    if (c < 32 || (c >= 127 && c < 160))
        character = QStringLiteral("a control character");
    else if (c == 32)
        character = QStringLiteral("space");
    else if (c == 160)
        character = QStringLiteral("no-break space");
    else
        character = QStringLiteral("'%1'").arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
    // The digits are a minimum width: 10 becomes "0A" with two digits, and 300 keeps its three as
    // "12C".
    const auto hex = [](int v, int digits) { return QString::number(v, 16).toUpper().rightJustified(digits, u'0'); };
    return QStringLiteral("Character %1 (0x%2): %3, U+%4; block %5, %6")
        .arg(c)
        .arg(hex(c, 2), character, hex(c, 4))
        .arg(c / 2)
        .arg(c % 2 == 0 ? QStringLiteral("left (even)") : QStringLiteral("right (odd)"));
}

void FontWindow::UpdateStatus()
{
    const int c = m_grid->Current();
    // An empty font has no character to describe, although the grid still reports a current one.
    if (m_document->CharacterCount() == 0) {
        m_status->clear();
        return;
    }
    QString text = Describe(c);
    // The range is mentioned only when more than one character is selected; otherwise it would
    // repeat the current character.
    if (m_grid->SelectionFirst() != m_grid->SelectionLast())
        text += QStringLiteral("; selected %1 to %2").arg(m_grid->SelectionFirst()).arg(m_grid->SelectionLast());
    const FontDocument::Mark mark = m_document->MarkOf(c);
    if (mark == FontDocument::LeftBlank)
        text += QStringLiteral("; left blank by the import");
    else if (mark == FontDocument::Clipped)
        text += QStringLiteral("; clipped by the import");
    m_status->setText(text);
}

// Draws the sample line with the current glyphs at the grid's zoom. The label shows either the
// picture or a message, and the text is checked against the number of characters before anything
// is drawn.
void FontWindow::UpdatePreview()
{
    const QString text = m_sample->text();
    const std::vector<GlyphRows> glyphs = m_document->GetFont().Glyphs();
    const QString problem = TextPreview::CheckText(text, int(glyphs.size()));
    if (!problem.isEmpty()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(problem);
        return;
    }
    const QImage picture = TextPreview::Render(glyphs, text, m_grid->Zoom());
    // Rendering gives no picture for an empty sample, which leaves the label empty, or for one
    // that passed the check but cannot be drawn, which is reported as too long.
    if (picture.isNull()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(text.isEmpty() ? QString() : QStringLiteral("too long to draw"));
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(picture));
}

void FontWindow::OnCurrentChanged(int c)
{
    // The grid scrolls to keep the current character in sight as the keys
    // move it.
    const QRect cell = m_grid->CellRect(c);
    // Half the cell plus 4 pixels around its centre keeps the whole cell in sight with a small
    // border: a cell 40 pixels wide asks for 24 on either side.
    m_gridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 4, cell.height() / 2 + 4);
    m_canvas->SetCharacter(c);
    UpdateStatus();
}

void FontWindow::Exclaim(const QString& text, const QString& informative)
{
    AskUser::Current().MessageBox(this, text, CDialog::ApplicationName(), AskUser::Icon::Exclamation, informative);
}

// Lists the selected characters in rising order, cut off at the font's end: 250 to 260 in a font
// of 256 characters gives 250 to 255. For an empty font the list is empty, so callers must cope
// with that.
std::vector<int> FontWindow::Selection() const
{
    std::vector<int> chars;
    for (int c = m_grid->SelectionFirst(); c <= m_grid->SelectionLast() && c < m_document->CharacterCount(); ++c)
        chars.push_back(c);
    return chars;
}

// Tells whether the document may be replaced or dropped, asking the user if it has unsaved
// changes. It changes nothing in the document unless the user chooses to save.
bool FontWindow::MaySetDocumentAside()
{
    if (!m_document->IsModified())
        return true;
    const QString path = m_document->FilePath();
    const QString name = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
    switch (AskUser::Current().AskSaveChanges(this, QStringLiteral("Save the changes to %1?").arg(name),
                                              CDialog::ApplicationName(),
                                              QStringLiteral("Your changes are lost if you don't save them."))) {
    // A save that fails, or whose file dialog is cancelled, counts as a refusal, so the changes
    // stay in the window.
    case AskUser::SaveAnswer::Save: return OnSave();
    case AskUser::SaveAnswer::Discard: return true;
    case AskUser::SaveAnswer::Cancel: return false;
    }
    return false;
}

void FontWindow::closeEvent(QCloseEvent* event)
{
    // A stroke still under way is ended first, so that the question about changes, and a save that
    // follows from it, deal with a finished stroke.
    if (m_document->InStroke())
        m_document->EndStroke();
    // Ignoring the event keeps the window open, and so also keeps it from being deleted on close.
    if (!MaySetDocumentAside()) {
        event->ignore();
        return;
    }
    event->accept();
}

void FontWindow::OnNew()
{
    // The new window gets the same parent and a copy of the pair source, as this one goes on using
    // its own. The document here is untouched, so nothing is asked.
    FontWindow* window = OpenNew(parentWidget(), m_pairSource);
    window->move(pos() + QPoint(24, 24));
}

void FontWindow::OnOpen()
{
    // The question comes before the file dialog. Choosing to discard removes nothing yet:
    // cancelling the dialog, or a file that cannot be read, leaves the document as it was.
    if (!MaySetDocumentAside())
        return;
    FileDialogParams params;
    params.open = true;
    params.initialName = m_lastPath;
    params.filter = kOpenFilter;
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return;
    // Remembered even if the file then fails to open, so that the next dialog starts from the same
    // place.
    m_lastPath = *path;
    OpenFile(*path);
}

// Replaces the document with the contents of a data text or a font sheet. The file is read into a
// local font first, so a failure, which is reported here, leaves the document alone.
bool FontWindow::OpenFile(const QString& path)
{
    Font font;
    QString reason;
    // The lambda limits the wait cursor to the reading; it is gone before a message box opens.
    const bool opened = [&] {
        CWaitCursor wait;
        return FontFile::Open(path, font, reason);
    }();
    if (!opened) {
        Exclaim(QStringLiteral("File not found or invalid format"), FileAndReason(path, reason));
        return false;
    }
    m_lastPath = path;
    // A sheet is a picture: the document takes its glyphs, not its name, so
    // that Save asks where the data text goes instead of writing text over
    // the picture.
    const bool isText = FontFile::SniffFile(path) == FontFile::Kind::DataText;
    m_document->Reset(font, isText ? QFileInfo(path).absoluteFilePath() : QString());
    // The former current character may lie beyond the end of the new font.
    m_grid->SetCurrent(0);
    UpdateTitle();
    return true;
}

void FontWindow::OnImportFont()
{
    ImportFontDialog dialog(m_sample->text(), this);
    // Accepting the dialog is not enough; without a result there would be nothing to apply.
    if (dialog.exec() != QDialog::Accepted || !dialog.HasResult())
        return;
    ApplyImport(dialog.Result(), dialog.Range());
}

// Runs the import dialog with the file already set. A file the dialog cannot take is reported
// without the dialog being shown. True means that the import changed the font.
bool FontWindow::ImportFile(const QString& path)
{
    ImportFontDialog dialog(m_sample->text(), this);
    QString reason;
    if (!dialog.SetFile(path, 0, reason)) {
        Exclaim(QStringLiteral("File not found or invalid format"), FileAndReason(path, reason));
        return false;
    }
    if (dialog.exec() != QDialog::Accepted || !dialog.HasResult())
        return false;
    return ApplyImport(dialog.Result(), dialog.Range());
}

bool FontWindow::ApplyImport(const FontImport::Result& result, const CharRange& range)
{
    // As veltrin-data font --into does: the characters rendered from the
    // font replace theirs; a character of the range that the font lacks
    // (or whose glyph could not be read) keeps what it had, and is marked
    // as left blank where that is nothing.
    std::vector<std::pair<int, GlyphRows>> glyphs;
    // Grows to one past the highest character of the imported blocks: with 256 characters and
    // block 160, whose characters are 320 and 321, it ends at 322. The marks need that many
    // entries.
    int count = m_document->CharacterCount();
    for (std::size_t i = 0; i < result.blocks.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            // The result's glyphs are packed two to a listed block, while its rendered flags are
            // indexed by character. If blocks[0] is 32, side 1 is character 65: its glyph is
            // glyphs[1] and its flag rendered[65].
            const int c = 2 * result.blocks[i] + side;
            const bool rendered = c < int(result.rendered.size()) && result.rendered[std::size_t(c)];
            // Blocks past the font's end are added, blank where not rendered.
            if (range.Contains(c) && (rendered || c >= m_document->CharacterCount()))
                glyphs.emplace_back(c, result.glyphs[2 * i + std::size_t(side)]);
            count = std::max(count, c + 1);
        }
    }
    // The marks are worked out in layers, later ones winning: the present marks, then the range's
    // new state, then blank glyphs, then clipped ones.
    std::vector<std::uint8_t> marks(std::size_t(count), FontDocument::Unmarked);
    for (int c = 0; c < m_document->CharacterCount(); ++c)
        marks[std::size_t(c)] = m_document->MarkOf(c);
    for (int c = 0; c < count; ++c) {
        if (!range.Contains(c))
            continue;
        const bool rendered = c < int(result.rendered.size()) && result.rendered[std::size_t(c)];
        // A character past the font's end counts as blank, and testing that first keeps Glyph()
        // from being asked for it.
        const bool blankBefore = c >= m_document->CharacterCount() || m_document->Glyph(c) == GlyphRows{};
        // Inside the range an earlier mark does not survive: a character that was rendered, or
        // that keeps a glyph it already had, becomes unmarked.
        marks[std::size_t(c)] = !rendered && blankBefore ? FontDocument::LeftBlank : FontDocument::Unmarked;
    }
    // A glyph written without a pixel set is marked as left blank even if the font did render it.
    for (const auto& [c, rows] : glyphs) {
        if (rows == GlyphRows{})
            marks[std::size_t(c)] = FontDocument::LeftBlank;
    }
    for (int c : result.clippedChars)
        if (c >= 0 && c < count)
            marks[std::size_t(c)] = FontDocument::Clipped;
    const bool changed = m_document->SetGlyphs(QStringLiteral("Import Font"), glyphs, marks);
    // The document's CharactersChanged signal refreshes only the preview, but the marks show in
    // the status line.
    UpdateStatus();
    return changed;
}

// Returns true only once the data text has been written, which MaySetDocumentAside relies on. A
// document without a path, such as one taken from a sheet, goes through Save As.
bool FontWindow::OnSave()
{
    if (m_document->FilePath().isEmpty())
        return OnSaveAs();
    return SaveTo(m_document->FilePath());
}

bool FontWindow::OnSaveAs()
{
    FileDialogParams params;
    params.open = false;
    params.defaultExt = QStringLiteral("txt");
    // An unnamed document is proposed under the last file's name with the extension txt, so a
    // sheet "a.png" leads to "a.txt".
    params.initialName =
        m_document->FilePath().isEmpty() ? WithSuffix(m_lastPath, QStringLiteral("txt")) : m_document->FilePath();
    params.overwritePrompt = true;
    params.filter = kSaveFilter;
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return false;
    m_lastPath = *path;
    return SaveTo(*path);
}

bool FontWindow::SaveTo(const QString& path)
{
    QString reason;
    const bool saved = [&] {
        CWaitCursor wait;
        return FontFile::Save(path, m_document->GetFont(), reason);
    }();
    if (!saved) {
        Exclaim(QStringLiteral("Could not save the data text."), FileAndReason(path, reason));
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the document modified and
    // under its former path. The absolute path keeps later saves independent of the working
    // directory.
    m_document->MarkSaved(QFileInfo(path).absoluteFilePath());
    // Save As on an unmodified document changes the name but not the clean state, so no signal
    // would refresh the title.
    UpdateTitle();
    return true;
}

// Writes the font as a picture. The document keeps its path and its modified state, because a
// sheet does not count as saving the data text.
void FontWindow::OnExportSheet()
{
    FileDialogParams params;
    params.open = false;
    params.defaultExt = QStringLiteral("png");
    const QString last = m_document->FilePath().isEmpty() ? m_lastPath : m_document->FilePath();
    // A last file that is itself a picture is proposed unchanged, so a bitmap keeps its extension;
    // otherwise "font.txt" becomes "font.png".
    params.initialName =
        FontFile::SniffFile(last) == FontFile::Kind::Picture ? last : WithSuffix(last, QStringLiteral("png"));
    params.overwritePrompt = true;
    params.filter = kSheetFilter;
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return;
    m_lastPath = *path;
    QString reason;
    const bool saved = [&] {
        CWaitCursor wait;
        return FontFile::ExportSheet(*path, m_document->GetFont(), reason);
    }();
    if (!saved)
        Exclaim(QStringLiteral("Could not save the image."), FileAndReason(*path, reason));
}

void FontWindow::OnCopyAllDataText()
{
    QApplication::clipboard()->setText(m_document->GetFont().Text());
}

void FontWindow::OnCopy()
{
    std::vector<GlyphRows> glyphs;
    for (int c : Selection())
        glyphs.push_back(m_document->Glyph(c));
    // With nothing selected the clipboard keeps what it holds.
    if (glyphs.empty())
        return;
    QApplication::clipboard()->setMimeData(GlyphClipboard::Make(glyphs));
}

void FontWindow::OnCut()
{
    // The copy has to come first, while the glyphs are still there. The characters are then
    // blanked, not removed, so those after them keep their codes.
    OnCopy();
    std::vector<std::pair<int, GlyphRows>> cleared;
    for (int c : Selection())
        cleared.emplace_back(c, GlyphRows{});
    m_document->SetGlyphs(QStringLiteral("Cut"), cleared);
}

// Tries glyphs first and a picture second, so data carrying both goes in as glyphs.
void FontWindow::OnPaste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const int current = m_grid->Current();
    if (const std::optional<std::vector<GlyphRows>> glyphs = GlyphClipboard::Glyphs(data)) {
        // Glyphs from a font window go in from the current character on,
        // as far as the font reaches.
        std::vector<std::pair<int, GlyphRows>> pasted;
        // Ten glyphs pasted at character 250 of a font of 256 fill 250 to 255; the message then
        // says that 6 of 10 were pasted and that the font ends at character 255.
        for (std::size_t i = 0; i < glyphs->size() && current + int(i) < m_document->CharacterCount(); ++i)
            pasted.emplace_back(current + int(i), (*glyphs)[i]);
        m_document->SetGlyphs(QStringLiteral("Paste"), pasted);
        // What did not fit is said, not dropped in silence.
        if (pasted.size() < glyphs->size())
            Exclaim(QStringLiteral("%1 of %2 characters were pasted: the font ends at character %3.")
                        .arg(pasted.size())
                        .arg(glyphs->size())
                        .arg(m_document->CharacterCount() - 1));
        return;
    }
    // A picture goes into the current character alone, whatever the selection.
    if (data && data->hasImage()) {
        const std::optional<GlyphRows> rows = GlyphClipboard::GlyphOfPicture(qvariant_cast<QImage>(data->imageData()));
        if (!rows) {
            Exclaim(QStringLiteral("The clipboard's picture cannot be pasted."),
                    QStringLiteral("picture too large to copy"));
            return;
        }
        m_document->SetGlyphs(QStringLiteral("Paste"), {{current, *rows}});
        return;
    }
    Exclaim(QStringLiteral("The clipboard holds no glyphs or picture: nothing was pasted."));
}

void FontWindow::OnPasteDataText()
{
    const QString text = QApplication::clipboard()->text();
    std::vector<Block> blocks;
    QString reason;
    // Empty text is tested before parsing so that it gets a reason of its own; otherwise the
    // parser's reason is shown.
    if (text.isEmpty() || !FontFile::ParseDataText(text, blocks, reason)) {
        Exclaim(QStringLiteral("The clipboard holds no data text: nothing was pasted."),
                text.isEmpty() ? QStringLiteral("the clipboard is empty")
                               : QStringLiteral("clipboard: %1").arg(reason));
        return;
    }
    // Pasting begins at a whole block: with character 65 current it is block 32, so the left
    // character 64 is replaced too.
    m_document->SetBlocks(QStringLiteral("Paste Data Text"), m_grid->Current() / 2, blocks);
}

void FontWindow::OnClear()
{
    std::vector<std::pair<int, GlyphRows>> cleared;
    for (int c : Selection())
        cleared.emplace_back(c, GlyphRows{});
    m_document->SetGlyphs(QStringLiteral("Clear"), cleared);
}

// Transforms each selected glyph by itself and hands the results over together under the tool's
// name; glyphs are not moved between characters.
void FontWindow::ApplyTool(GlyphTools::Tool tool)
{
    std::vector<std::pair<int, GlyphRows>> changed;
    for (int c : Selection())
        changed.emplace_back(c, GlyphTools::Apply(tool, m_document->Glyph(c)));
    m_document->SetGlyphs(GlyphTools::Name(tool), changed);
}

// Rounding down to blocks widens the selection to whole pairs: characters 3 to 6 swap blocks 1 to
// 3, which are characters 2 to 7.
void FontWindow::OnSwapPair()
{
    // Every block the selection touches.
    m_document->SwapPairs(m_grid->SelectionFirst() / 2, m_grid->SelectionLast() / 2);
}

void FontWindow::OnEditCharacter()
{
    const int c = m_grid->Current();
    if (c >= m_document->CharacterCount())
        return;
    // The editor works on this local image through a pointer, so the image must outlive DoModal.
    // The document sees the result only when the dialog ends with IDOK; otherwise the edit
    // vanishes with the image.
    CImage image;
    image.Attach(BlockPictures::GlyphImage(m_document->Glyph(c)));
    CQuenbyEdit editor(this);
    editor.m_pImage = &image;
    if (editor.DoModal() != IDOK)
        return;
    m_document->SetGlyphs(QStringLiteral("Edit Character"), {{c, GlyphRowsOf(image)}});
}

void FontWindow::OnSendPair()
{
    // The source is asked at the moment of use instead of a pointer being kept. An empty source,
    // or one that gives null, ends the command quietly.
    PairExchange* pair = m_pairSource ? m_pairSource() : nullptr;
    if (!pair)
        return;
    // The pair is the block that holds the current character, whichever half that is: both 64 and
    // 65 send block 32.
    const int k = m_grid->Current() / 2;
    const Block& block = m_document->GetFont().BlockAt(k);
    pair->SetGlyphPair(BlockPictures::GlyphImage(LeftRowsOf(block)), BlockPictures::GlyphImage(RightRowsOf(block)));
}

void FontWindow::OnTakePair()
{
    PairExchange* pair = m_pairSource ? m_pairSource() : nullptr;
    if (!pair)
        return;
    // Both images are needed; if either is missing, nothing is taken and the font stays as it was.
    if (pair->LeftGlyph().IsNull() || pair->RightGlyph().IsNull()) {
        Exclaim(QStringLiteral("The main window has no pair to take."));
        return;
    }
    const int k = m_grid->Current() / 2;
    // Both halves go in with one call, so the block changes as a single step.
    m_document->SetGlyphs(QStringLiteral("Take Pair"),
                          {{2 * k, GlyphRowsOf(pair->LeftGlyph())}, {2 * k + 1, GlyphRowsOf(pair->RightGlyph())}});
}

void FontWindow::ZoomBy(int steps)
{
    m_grid->SetZoom(m_grid->Zoom() + steps);
    // The preview is drawn at the grid's zoom, and a change of zoom is not a change in the
    // document that would refresh it.
    UpdatePreview();
    m_gridArea->ensureWidgetVisible(m_grid, 0, 0);
}

void FontWindow::GlyphZoomBy(int steps)
{
    // One menu step changes the canvas zoom by 4.
    m_canvas->SetZoom(m_canvas->Zoom() + 4 * steps);
}

// Returns a separate list of the windows still alive, so a caller can go through it while the
// shared list changes.
QList<FontWindow*> FontWindow::Windows()
{
    QList<FontWindow*> windows;
    for (const QPointer<FontWindow>& w : OpenWindows())
        if (w)
            windows.append(w);
    return windows;
}

// The caller does not have to delete the window: it deletes itself on close, or goes with its
// owner if it has one.
FontWindow* FontWindow::OpenNew(QWidget* owner, PairExchangeSource pairSource)
{
    auto* window = new FontWindow(owner, std::move(pairSource));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The window is shown before the file is read, so that messages and the import dialog have a
// window to belong to. It stays open even if the file cannot be read or the import is cancelled.
FontWindow* FontWindow::OpenPath(const QString& path, QWidget* owner, PairExchangeSource pairSource)
{
    FontWindow* window = OpenNew(owner, std::move(pairSource));
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (FontFile::SniffFile(absolute) == FontFile::Kind::FontFile)
        window->ImportFile(absolute);
    else
        window->OpenFile(absolute);
    return window;
}

// Tells whether a file belongs in a font window. A font file does and a picture does not, although
// OpenFile can read a sheet. What is taken for data text must also open as such, without a message
// if it does not.
bool FontWindow::OpensInFontWindow(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    switch (FontFile::SniffFile(path)) {
    case FontFile::Kind::FontFile: return true;
    case FontFile::Kind::Picture: return false;
    case FontFile::Kind::DataText: break;
    }
    Font font;
    QString reason;
    // The size is tested first, so a file over the limit is not read at all.
    return info.size() <= FontFile::kMaxTextBytes && FontFile::Open(path, font, reason);
}

// Detaches the font windows of an owner so that they are not destroyed along with it. The number
// returned counts the open font windows whatever their parent; with a null owner they are counted
// and nothing is detached.
int FontWindow::ReleaseFromOwner(QWidget* owner)
{
    int count = 0;
    for (FontWindow* window : Windows()) {
        if (window->parentWidget() == owner && owner) {
            // Changing the parent hides a window and can lose its position, so the position is
            // noted before and the window is moved back and shown again afterwards.
            const QPoint at = window->pos();
            window->setParent(nullptr, Qt::Window);
            window->move(at);
            window->show();
        }
        ++count;
    }
    return count;
}
