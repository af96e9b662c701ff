#pragma once
// The font window: a whole font as one document, beside the main window's
// pair. The grid of every character, the current glyph large to draw on,
// a line of sample text set in the font, and a menu bar with every command
// and its key. Each window holds its own document; closing one with unsaved
// changes asks whether to save them. Asking goes through AskUser; the work
// is done by the font layer (FontDocument, FontFile, FontImport).
//
// One class, its members defined by topic: the window and the list of open
// windows (FontWindow.cpp), the menus (FontWindowMenus.cpp), the view
// (FontWindowView.cpp), the files (FontWindowFiles.cpp), edit and clipboard
// (FontWindowEdit.cpp), the glyph tools (FontWindowGlyphs.cpp), the pair
// exchange (FontWindowPair.cpp), the file on disk (FontWindowDisk.cpp: the
// same file in two windows, changes made by others) and the recovery copy
// of unsaved work (FontWindowRecovery.cpp), the files dropped on it
// (FontWindowDrops.cpp), the guides over the glyph (FontWindowGuides.cpp),
// the data exported in other forms (FontWindowExport.cpp) and the
// comparison with another font (FontWindowCompare.cpp).

#include "fontwindow/ExportDataDialog.h"
#include "fontwindow/PairExchange.h"
#include "editor/CQuenbyEdit.h"
#include "font/FileStamp.h"
#include "font/Font.h"
#include "font/FontImport.h"
#include "font/GlyphTools.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class FileChangeWatch;
class FontDocument;
class FontGridView;
class QTimer;
class RecoveryCopy;
class GlyphCanvas;
class GlyphGuides;
class QAction;
class QLabel;
class QLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

class FontWindow : public QMainWindow {
    Q_OBJECT
public:
    // The sample text a new window previews.
    static const QString kDefaultSample;

    // pairSource: how the pair commands reach the pair they exchange with;
    // without one they do nothing.
    explicit FontWindow(QWidget* parent = nullptr, PairExchangeSource pairSource = {});
    ~FontWindow() override;

    FontDocument& Document() { return *m_document; }
    FontGridView* Grid() const { return m_grid; }
    GlyphCanvas* Canvas() const { return m_canvas; }
    QLineEdit* SampleEdit() const { return m_sample; }
    QLabel* PreviewLabel() const { return m_preview; }
    QLabel* StatusLabel() const { return m_status; }
    // The current character's Unicode name, at the status bar's right.
    QLabel* NameLabel() const { return m_name; }
    // The menu command with the given object name ("save", "undo", ...).
    QAction* Command(const QString& name) const;

    // The window's commands. The ones that can fail or be cancelled say
    // whether they did their work.

    // Files.
    void OnNew();
    void OnOpen();
    bool OpenFile(const QString& path);
    void OnImportFont();
    // Opens the Import Font dialog on a font file; false when the file is
    // no font that can be read (the user was told) or the dialog was
    // cancelled.
    bool ImportFile(const QString& path);
    // Puts the characters of an import's range into the font as one step;
    // the other characters stay as they were.
    bool ApplyImport(const FontImport::Result& result, const CharRange& range);
    bool OnSave();
    bool OnSaveAs();
    bool SaveTo(const QString& path);
    void OnExportSheet();
    // Export Data: the dialog, then the file it writes.
    void OnExportData();
    // Asks where to save and writes the font in choice's form (exactly
    // what veltrin-data font --format writes); the choice becomes the
    // form of Copy All Data Text.
    bool ExportData(const ExportDataDialog::Choice& choice);
    // The form last chosen for Export Data (long text until one is).
    const ExportDataDialog::Choice& ExportChoice() const { return m_exportChoice; }
    // Compare With: the characters that differ from another font file
    // (any form Open reads) are marked in the grid, stepped through with
    // Next and Previous Difference and counted in the status bar; they
    // follow every change until the comparison stops or another starts.
    void OnCompareWith();
    // Compares with the font at path; false, the user told why, when it
    // cannot be read (a comparison going on stays).
    bool CompareWith(const QString& path);
    void OnStopComparing();
    void OnNextDifference();
    void OnPreviousDifference();
    // The characters that differ, first to last (those past this font's
    // end included); empty when not comparing.
    const std::vector<int>& Differences() const { return m_differences; }
    bool IsComparing() const { return !m_comparePath.isEmpty(); }
    // Edit and clipboard.
    void OnCopyAllDataText();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnPasteDataText();
    void OnClear();
    void OnSelectAll();
    // Go To: the dialog, then the character it names.
    void OnGoTo();
    // Moves to the character text names (a code or the character); false,
    // and the user told why, when it names none of the font's.
    bool GoTo(const QString& text);
    // Glyph tools.
    void ApplyTool(GlyphTools::Tool tool);
    void OnSwapPair();
    void OnEditCharacter();
    // Pair exchange.
    void OnSendPair();
    void OnTakePair();
    // View.
    void ZoomBy(int steps);
    void GlyphZoomBy(int steps);
    // Zoom to Fit: the grid at the widest zoom that fits the window, and
    // growing with the window again.
    void OnZoomToFit();
    // The grid's zoom when the window opens, and the least it grows to.
    static constexpr int kStartZoom = 2;
    // The drawn glyph's zoom when the window opens, and the least it grows
    // to; it grows in the zoom keys' steps.
    static constexpr int kStartGlyphZoom = 16;
    static constexpr int kGlyphZoomStep = 4;

    // Guides: drawn over the glyph and the character editor's grid when
    // shown (View > Guides), their rows set by Guide Rows or by dragging.
    void SetGuidesShown(bool shown);
    void OnGuideRows();
    void SetGuides(const GlyphGuides& guides);

    // Drops. A file dropped on the window, on character cell of the grid
    // (-1 for none): a picture on a cell goes into that character, a font
    // file is imported, a data text or sheet opens as Open opens it.
    bool DropFile(const QString& path, int cell = -1);

    // The file on disk. Reload offer or nothing: asks to read the file again
    // when another window or program changed it and this window holds no
    // unsaved changes (asked once for each change; run when the window is
    // activated and when the file changes).
    void CheckFileOnDisk();
    // The window that holds the data text at path (the same file by
    // another name too), or null.
    static FontWindow* HolderOf(const QString& path);
    // Shows the window in front of the others, with the focus.
    void BringForward();

    // The recovery copy. How long the window waits after a change before it
    // writes the copy (its idle time), in milliseconds.
    static constexpr int kRecoveryDelayMs = 2000;
    // Writes the copy now if one is due (the idle time not over yet);
    // whether a copy of the window's unsaved work is on disk.
    bool FlushRecoveryCopy();
    // The file the window's recovery copy is written to; empty before the
    // first.
    QString RecoveryFilePath() const;
    // Offers each font left by a font window that ended without saving
    // (restore, discard, later): a restored one opens in a new window owned
    // by owner; returns the windows opened.
    static QList<FontWindow*> OfferRecoveredFonts(QWidget* owner = nullptr, PairExchangeSource pairSource = {});

    // The status bar's words for character c: code in decimal and hex, the
    // character, its block and side.
    static QString Describe(int c);

    // The open font windows.
    static QList<FontWindow*> Windows();
    // A new window, shown, owned by owner (the main window, whose modal run
    // must not block it; null for none), its pair commands reaching the
    // pair through pairSource.
    static FontWindow* OpenNew(QWidget* owner = nullptr, PairExchangeSource pairSource = {});
    // A new window with the file opened in it: a data text or sheet opens,
    // a font file goes through the Import Font dialog.
    static FontWindow* OpenPath(const QString& path, QWidget* owner = nullptr, PairExchangeSource pairSource = {});
    // Whether a file given to the program or dropped on the main window
    // belongs in a font window: a font file, or a readable data text.
    static bool OpensInFontWindow(const QString& path);
    // Lets the font windows owned by owner live on without it (it is going
    // away); returns how many there are.
    static int ReleaseFromOwner(QWidget* owner);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The window's parts, built in order by the constructor.
    QLayout* BuildGridAndCanvas();
    void BuildSampleRows(QVBoxLayout& layout);
    void ConnectViews();
    // The menus, one step each.
    void BuildMenus();
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildViewMenu();
    void BuildGlyphMenu();
    void BuildPairMenu();
    QAction* AddCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                        void (FontWindow::*handler)());
    // The view.
    void UpdateTitle();
    void UpdateStatus();
    void UpdatePreview();
    void OnCurrentChanged(int c);
    void SetGridZoom(int zoom);
    void KeepCurrentInView();
    int FittingGridZoom() const;
    void FitGridToWindow();
    void FitPreviewStrip();
    int FittingGlyphZoom() const;
    void FitCanvasToWindow();
    // An outline font's import puts the baseline on the row it used.
    void TakeImportBaseline(const FontImport::Result& result);
    // The guides as the character editor draws them; none when hidden.
    std::vector<CQuenbyEdit::GuideLine> EditorGuideLines() const;
    // Asks about unsaved changes; true when the window may go on (saved or
    // discarded), false on Cancel or a failed save.
    bool MaySetDocumentAside();
    bool DropPicture(const QString& path, int cell);
    // The file on disk changed since it was read or saved here: asks
    // whether Save overwrites it. 0 overwrite, 1 save as, 2 cancel.
    int AskSaveOverChangedFile();
    // The file the window now holds, as read or written: change detection
    // follows it.
    void TrackFile(const QString& path);
    // The recovery copy: the idle time starts again after each change; a
    // window without unsaved changes has no copy.
    void ScheduleRecoveryCopy();
    void WriteRecoveryCopy();
    void RemoveRecoveryCopy();
    // Takes over a copy left by a window that ended: its font, unsaved.
    void Restore(std::unique_ptr<RecoveryCopy> copy, const Font& font, const QString& path, const FileStamp& stamp);
    // Compare With: the differences again after a change, and the status
    // bar's words for them.
    void UpdateDifferences();
    QString DifferenceStatus() const;
    void StepToDifference(int direction);
    void Exclaim(const QString& text, const QString& informative = QString());
    std::vector<int> Selection() const;

    std::unique_ptr<FontDocument> m_document;
    FontGridView* m_grid = nullptr;
    QScrollArea* m_gridArea = nullptr;
    GlyphCanvas* m_canvas = nullptr;
    QLineEdit* m_sample = nullptr;
    QLabel* m_preview = nullptr;
    QScrollArea* m_previewArea = nullptr;
    bool m_gridZoomChosen = false;
    bool m_glyphZoomChosen = false;
    QLayout* m_canvasColumn = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_name = nullptr;
    QString m_lastPath;
    PairExchangeSource m_pairSource;
    FileChangeWatch* m_watch = nullptr;
    bool m_askingAboutDisk = false;
    std::unique_ptr<RecoveryCopy> m_recovery;
    QTimer* m_recoveryTimer = nullptr;
    ExportDataDialog::Choice m_exportChoice;
    QString m_comparePath;
    Font m_compareFont;
    std::vector<int> m_differences;
};
