// The font window itself: its widgets and their connections, and the list
// of open windows.
#include "fontwindow/FontWindow.h"

#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "fontwindow/GlyphCanvas.h"
#include "font/FileChangeWatch.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "font/RecoveryCopy.h"
#include "ui/AskUser.h"
#include "ui/CDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The one list of open windows, made on first use. The constructor appends to it, the destructor
// removes from it and Windows() reads it. Its QPointers turn null when their window is destroyed,
// so an entry never dangles.
QList<QPointer<FontWindow>>& OpenWindows()
{
    static QList<QPointer<FontWindow>> windows;
    return windows;
}

}  // namespace

const QString FontWindow::kDefaultSample = QStringLiteral("Hello, world! 0123456789");

// The document is made in the initializer list because the grid and the canvas take a reference to
// it while they are built. The menus and connections come after the widgets, since ConnectViews
// dereferences the grid, the sample line and the timer.
FontWindow::FontWindow(QWidget* parent, PairExchangeSource pairSource)
    : QMainWindow(parent, Qt::Window), m_document(std::make_unique<FontDocument>()), m_pairSource(std::move(pairSource))
{
    // Closing deletes the window, so a pointer kept from OpenNew or OpenPath may dangle after a
    // close; hold it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fontWindow"));
    setAcceptDrops(true);
    OpenWindows().append(this);
    m_watch = new FileChangeWatch(this);
    m_recoveryTimer = new QTimer(this);
    // One timeout for each start. Starting a running QTimer again begins its interval anew, so the
    // copy waits for a pause of kRecoveryDelayMs.
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(kRecoveryDelayMs);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(BuildGridAndCanvas(), 1);
    BuildSampleRows(*layout);
    setCentralWidget(central);

    m_status = new QLabel;
    // Plain text, so that a character such as < is shown as it is and not read as markup.
    m_status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_status, 1);
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("characterName"));
    m_name->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(m_name);

    BuildMenus();
    ConnectViews();

    // The connections report only later changes, and the sample text was set before they existed,
    // so the first title, status and preview are filled in by hand.
    UpdateTitle();
    UpdateStatus();
    UpdatePreview();
    m_grid->setFocus(Qt::OtherFocusReason);
    resize(QSize(m_grid->sizeHint().width() + m_canvas->width() + 60, 760));
}

// The grid of every character, scrolled, beside the current glyph drawn
// large.
QLayout* FontWindow::BuildGridAndCanvas()
{
    auto* top = new QHBoxLayout;
    m_grid = new FontGridView(*m_document);
    m_gridArea = new QScrollArea;
    m_gridArea->setWidget(m_grid);
    // The grid keeps its own size, which depends on its zoom, and the area scrolls over it instead
    // of stretching it.
    m_gridArea->setWidgetResizable(false);
    // Focus given to the scroll area goes on to the grid, which handles the keys.
    m_gridArea->setFocusProxy(m_grid);
    top->addWidget(m_gridArea, 1);
    m_canvas = new GlyphCanvas(*m_document);
    m_canvas->setFixedSize(m_canvas->sizeHint());
    auto* canvasColumn = new QVBoxLayout;
    canvasColumn->addWidget(m_canvas);
    canvasColumn->addStretch(1);
    top->addLayout(canvasColumn);
    m_canvasColumn = canvasColumn;
    return top;
}

// The sample text and, below it, the text set in the font.
void FontWindow::BuildSampleRows(QVBoxLayout& layout)
{
    auto* sampleRow = new QHBoxLayout;
    auto* sampleLabel = new QLabel(tr("Sample &text:"));
    m_sample = new QLineEdit(kDefaultSample);
    m_sample->setObjectName(QStringLiteral("sample"));
    // Makes the label's Alt+T move the focus to the sample line.
    sampleLabel->setBuddy(m_sample);
    sampleRow->addWidget(sampleLabel);
    sampleRow->addWidget(m_sample, 1);
    layout.addLayout(sampleRow);
    auto* previewArea = m_previewArea = new QScrollArea;
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_preview->setTextFormat(Qt::PlainText);
    previewArea->setWidget(m_preview);
    previewArea->setWidgetResizable(true);
    previewArea->setFocusPolicy(Qt::NoFocus);
    layout.addWidget(previewArea);
}

// The view follows the grid, the sample text and the document.
void FontWindow::ConnectViews()
{
    connect(m_grid, &FontGridView::CurrentChanged, this, &FontWindow::OnCurrentChanged);
    connect(m_grid, &FontGridView::SelectionChanged, this, &FontWindow::UpdateStatus);
    connect(m_grid, &FontGridView::EditRequested, this, &FontWindow::OnEditCharacter);
    connect(m_sample, &QLineEdit::textChanged, this, &FontWindow::UpdatePreview);
    connect(m_document.get(), &FontDocument::CharactersChanged, this, &FontWindow::UpdatePreview);
    // The status names the current character's mark, which a change takes.
    connect(m_document.get(), &FontDocument::CharactersChanged, this, &FontWindow::UpdateStatus);
    // Naming this as the context ties the lambda to the window, so the destructor's
    // disconnect(this) removes it too.
    connect(m_document.get(), &FontDocument::LayoutChanged, this, [this] {
        UpdatePreview();
        UpdateStatus();
    });
    // A comparison's marks follow every change.
    connect(m_document.get(), &FontDocument::CharactersChanged, this, &FontWindow::UpdateDifferences);
    connect(m_document.get(), &FontDocument::LayoutChanged, this, &FontWindow::UpdateDifferences);
    connect(&m_document->UndoStack(), &QUndoStack::cleanChanged, this, &FontWindow::UpdateTitle);
    // Unsaved work is copied for recovery once the changes pause; the file
    // on disk is checked when it changes.
    connect(&m_document->UndoStack(), &QUndoStack::indexChanged, this, &FontWindow::ScheduleRecoveryCopy);
    // Saving can change the clean state without moving the undo index, so indexChanged alone would
    // miss it.
    connect(&m_document->UndoStack(), &QUndoStack::cleanChanged, this, &FontWindow::ScheduleRecoveryCopy);
    connect(m_document.get(), &FontDocument::CharactersChanged, this, &FontWindow::ScheduleRecoveryCopy);
    connect(m_recoveryTimer, &QTimer::timeout, this, &FontWindow::WriteRecoveryCopy);
    connect(m_watch, &FileChangeWatch::Poke, this, &FontWindow::CheckFileOnDisk);
}

// Once this body ends, the members go in reverse order, m_document last of all, and the base class
// deletes the child widgets after that. A slot run by the dying document would therefore use
// destroyed members, and the destructors of the grid and the canvas must not touch the document.
FontWindow::~FontWindow()
{
    // The document's last signals (its history cleared as it goes) reach
    // no part of the window that is gone already.
    m_document->UndoStack().disconnect(this);
    m_document->disconnect(this);
    OpenWindows().removeAll(this);
    OpenWindows().removeAll(nullptr);
}

void FontWindow::Exclaim(const QString& text, const QString& informative)
{
    AskUser::Current().MessageBox(this, text, CDialog::ApplicationName(), AskUser::Icon::Exclamation, informative);
}

// Both ends are included, cut off at the font's end: 250 to 260 in a font of 256 characters gives
// the six from 250 to 255. Empty when the selection starts past the end.
std::vector<int> FontWindow::Selection() const
{
    std::vector<int> chars;
    for (int c = m_grid->SelectionFirst(); c <= m_grid->SelectionLast() && c < m_document->CharacterCount(); ++c)
        chars.push_back(c);
    return chars;
}

// Returns a separate list in opening order, so a caller may open or close windows while going
// through it; a window closed meanwhile leaves a dangling pointer in that list.
QList<FontWindow*> FontWindow::Windows()
{
    QList<FontWindow*> windows;
    for (const QPointer<FontWindow>& w : OpenWindows())
        if (w)
            windows.append(w);
    return windows;
}

FontWindow* FontWindow::OpenNew(QWidget* owner, PairExchangeSource pairSource)
{
    auto* window = new FontWindow(owner, std::move(pairSource));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

FontWindow* FontWindow::OpenPath(const QString& path, QWidget* owner, PairExchangeSource pairSource)
{
    const QString absolute = FileName::Absolute(path);
    // A file a window holds already is not opened twice: that window comes
    // forward.
    if (FontWindow* holder = HolderOf(absolute)) {
        // The window found keeps its own owner and pair source; the ones passed in are not used.
        holder->BringForward();
        return holder;
    }
    FontWindow* window = OpenNew(owner, std::move(pairSource));
    // Any kind other than a font file goes to OpenFile. The results are not looked at: after a
    // cancelled import or a failed read the new window is still returned.
    if (FontFile::SniffFile(absolute) == FontFile::Kind::FontFile)
        window->ImportFile(absolute);
    else
        window->OpenFile(absolute);
    return window;
}

// Must run before the owner is destroyed, because a QWidget deletes its children. The count takes
// in every open window, not just those released: two owned and one free give 3. A null owner
// releases none.
int FontWindow::ReleaseFromOwner(QWidget* owner)
{
    int count = 0;
    for (FontWindow* window : Windows()) {
        if (window->parentWidget() == owner && owner) {
            // setParent hides the window and may lose its place, so the position is read first,
            // then restored, and the window shown again.
            const QPoint at = window->pos();
            window->setParent(nullptr, Qt::Window);
            window->move(at);
            window->show();
        }
        ++count;
    }
    return count;
}
