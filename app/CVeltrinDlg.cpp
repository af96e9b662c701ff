#include "app/CVeltrinDlg.h"

#include "files/FileName.h"
#include "glyph/BackgroundLoads.h"
#include "ui/AskUser.h"
#include "chardata/BuildCharacterData.h"
#include "app/CAboutDlg.h"
#include "app/FontWindowOpener.h"
#include "font/FontFile.h"
#include "editor/CQuenbyEdit.h"
#include "ui/CStatic.h"
#include "ui/CWaitCursor.h"
#include "app/GlyphSteps.h"
#include "app/SaveReadBack.h"
#include "glyph/PictureSave.h"
#include "picture/PictureCodecs.h"
#include "res/StringTable.h"
#include "res/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>

#ifdef Q_OS_WIN
#include "app/WindowsSystemMenu.h"
#endif

namespace {

// The Save dialog's filter, in the language of the windows.
QString SaveFilter()
{
    return CVeltrinDlg::tr("Windows Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||");
}

// The local files a drop carries, in order, or none: a folder, a URL that
// is no local file and anything that is no URL refuse the whole drop.
QStringList DroppedFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        const QString path = FileName::FromUrl(url);
        if (path.isEmpty() || FileName::IsDir(path))
            return {};
        paths << path;
    }
    return paths;
}

// The informative text of a failure message: the file and why.
QString FileAndReason(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(path)), reason);
}

}  // namespace

CVeltrinDlg::CVeltrinDlg(QWidget* parent, FontWindowOpener* fontWindows, const QString& platformName)
    : CDialog(IDD_MAIN_DIALOG, parent),
      m_hIcon(LoadIcon(IDR_MAINFRAME)),
      m_fontWindows(fontWindows),
      m_platformName(platformName)
{
}

CVeltrinDlg::~CVeltrinDlg() = default;

void CVeltrinDlg::DoDataExchange(bool saveAndValidate)
{
    CDialog::DoDataExchange(saveAndValidate);
    // Control bindings are made on the first exchange and kept.
    if (!m_colorsEdit)
        m_colorsEdit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_COLORS));
    if (!m_dataEdit)
        m_dataEdit = qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_DATA));
    if (!m_previewLeft)
        m_previewLeft = qobject_cast<CStatic*>(GetDlgItem(IDC_PREVIEW_LEFT));
    if (!m_previewRight)
        m_previewRight = qobject_cast<CStatic*>(GetDlgItem(IDC_PREVIEW_RIGHT));
    if (!m_dataEdit)
        return;
    // The box keeps lines; the text keeps CR LF line ends.
    if (saveAndValidate) {
        QString text = m_dataEdit->toPlainText();
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        m_dataText = text;
    } else {
        QString text = m_dataText;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_dataEdit->setPlainText(text);
    }
}

bool CVeltrinDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

#ifdef Q_OS_WIN
    // On Windows the system menu is the real one: the About item is
    // appended to it and reaches OnSysCommand with its command value.
    {
        // The font window's item has a command value of its own, beside
        // the About item's, below the system's own values (0xF000 and up).
        constexpr unsigned fontWindowCommand = IDM_ABOUTBOX + 0x0010;
        auto* systemMenu = new WindowsSystemMenu(this, [this](unsigned nID) {
            if ((nID & 0xFFF0) == fontWindowCommand) {
                if (m_fontWindows)
                    m_fontWindows->OpenFontWindow(this);
            } else {
                OnSysCommand(nID, 0);
            }
        });
        const QString about = LoadResourceString(IDS_ABOUTBOX);
        systemMenu->AppendSeparator();
        if (!about.isEmpty())
            systemMenu->Append(IDM_ABOUTBOX, about);
        // The way into the font window, after the About item.
        systemMenu->Append(fontWindowCommand, tr("&Font Window..."));
    }
#else
    // The window's own system menu, since the window manager keeps the
    // title bar's to itself; the About item is appended to it. Each item
    // reaches OnSysCommand with its command value.
    m_systemMenu = new QMenu(this);
    m_moveItem = m_systemMenu->addAction(tr("&Move"), this, [this] { OnSysCommand(SC_MOVE, 0); });
    m_systemMenu->addAction(tr("&Close\tAlt+F4"), this, [this] { OnSysCommand(SC_CLOSE, 0); });
    const QString about = LoadResourceString(IDS_ABOUTBOX);
    if (!about.isEmpty()) {
        m_systemMenu->addSeparator();
        m_systemMenu->addAction(about, this, [this] { OnSysCommand(IDM_ABOUTBOX, 0); });
    }
    // The way into the font window, after the About item.
    m_systemMenu->addAction(tr("&Font Window..."), this, [this] {
        if (m_fontWindows)
            m_fontWindows->OpenFontWindow(this);
    });
    // Alt+Space opens it wherever the focus is; as a shortcut it is taken
    // before a focused push button could read the Space as a click. Where
    // the window manager keeps Alt+Space to itself, Shift+F10 and the Menu
    // key, the keyboard's ways to a context menu, open it too.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::ALT | Qt::Key_Space), QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* openMenu = new QShortcut(keys, this);
        openMenu->setContext(Qt::WindowShortcut);
        connect(openMenu, &QShortcut::activated, this, [this] { ShowSystemMenu(mapToGlobal(QPoint(0, 0)), true); });
    }
#endif

    // The same icon, big and small.
    setWindowIcon(m_hIcon);

    // The previews show the built-in glyphs now: the pair starts as them.
    RebuildImageFromPreview(Side::Left);
    RebuildImageFromPreview(Side::Right);

    for (CStatic* preview : {m_previewLeft, m_previewRight}) {
        if (preview) {
            preview->setAcceptDrops(true);
            preview->installEventFilter(this);
        }
    }
    // What a screen reader calls the controls that show no text of their
    // own; the previews' descriptions say what each glyph holds.
    if (m_previewLeft)
        m_previewLeft->setAccessibleName(tr("Left glyph"));
    if (m_previewRight)
        m_previewRight->setAccessibleName(tr("Right glyph"));
    if (m_dataEdit)
        m_dataEdit->setAccessibleName(tr("Character data"));
    // The data box takes dropped text but no dropped files or addresses:
    // its drops arrive at its viewport.
    if (m_dataEdit)
        m_dataEdit->viewport()->installEventFilter(this);
    // A data text or a font file dropped on the window opens in a font window.
    setAcceptDrops(true);
    installEventFilter(this);

    // True: the first visible tab stop, Quit, takes the focus.
    return true;
}

bool CVeltrinDlg::UpdatePreviewFromImage(Side side)
{
    // Resampling a large picture takes a moment.
    CWaitCursor wait;
    return CopyImageToPreview(GlyphImage(side), GlyphPreview(side));
}

bool CVeltrinDlg::RebuildImageFromPreview(Side side)
{
    return CopyPreviewToImage(GlyphImage(side), GlyphPreview(side));
}

void CVeltrinDlg::OnCommand(int id)
{
    // The command table: each button's id to its handler.
    switch (id) {
    case IDC_LOAD_LEFT: OnLoadLeftImage(); break;
    case IDC_LOAD_RIGHT: OnLoadRightImage(); break;
    case IDC_GENERATE: OnGenerateCharacterData(); break;
    case IDC_COPY: OnCopyDataToClipboard(); break;
    case IDC_EDIT_LEFT: OnEditLeftImage(); break;
    case IDC_EDIT_RIGHT: OnEditRightImage(); break;
    case IDC_SAVE_LEFT: OnSaveLeftImage(); break;
    case IDC_SAVE_RIGHT: OnSaveRightImage(); break;
    case IDC_ABOUT: OnAbout(); break;
    default: CDialog::OnCommand(id); break;  // IDOK, IDCANCEL
    }
}

void CVeltrinDlg::Exclaim(const QString& text, const QString& informative)
{
    AskUser::Current().MessageBox(this, text, ApplicationName(), AskUser::Icon::Exclamation, informative);
}

void CVeltrinDlg::OnGenerateCharacterData()
{
    if (m_imageLeft.IsNull() || m_imageRight.IsNull()) {
        Exclaim(tr("No image to generate from!"));
        return;
    }
    m_dataText = BuildCharacterData(m_imageLeft, m_imageRight);
    UpdateData(false);
}

void CVeltrinDlg::OnCopyDataToClipboard()
{
    // An empty box selects nothing and copies nothing: the clipboard keeps
    // what it holds, and the message says so rather than claim a copy.
    QString text = m_dataEdit ? m_dataEdit->toPlainText() : QString();
    if (text.isEmpty()) {
        Exclaim(tr("The data box is empty: nothing was copied."));
        return;
    }
    m_dataEdit->selectAll();
    m_dataEdit->ensureCursorVisible();
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QApplication::clipboard()->setText(text);
    AskUser::Current().MessageBox(this, tr("Copy to Clipboard Complete."), ApplicationName(), AskUser::Icon::None);
}

void CVeltrinDlg::OnAbout()
{
    // No parent given: the application's main window owns the box.
    CAboutDlg about;
    about.DoModal();
}

void CVeltrinDlg::OnSysCommand(unsigned nID, qintptr lParam)
{
    // The low four bits of a system command value are the platform's own.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

QPoint CVeltrinDlg::IconicIconPosition(QSize client, QSize icon)
{
    // C++ integer division truncates toward zero, as the arithmetic asks.
    return QPoint((client.width() - icon.width() + 1) / 2, (client.height() - icon.height() + 1) / 2);
}

void CVeltrinDlg::OnPaint()
{
    if (isMinimized()) {
        // Erase the icon's background, then draw the icon centred.
        QPainter dc(this);
        dc.fillRect(rect(), palette().color(QPalette::Window));
        const QSize icon = LargeIconSize();
        const QPoint at = IconicIconPosition(rect().size(), icon);
        dc.drawPixmap(at, m_hIcon.pixmap(icon));
        return;
    }
    // The dialog's default painting: its background is drawn by the widget
    // itself (autoFillBackground of a window), the controls by theirs.
}

void CVeltrinDlg::paintEvent(QPaintEvent*)
{
    OnPaint();
}

void CVeltrinDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on the window's background opens the system menu;
    // labels and pictures are part of the background.
    QWidget* child = childAt(event->pos());
    if (child == nullptr || qobject_cast<QLabel*>(child) || qobject_cast<CStatic*>(child)) {
        ShowSystemMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
        event->accept();
        return;
    }
    CDialog::contextMenuEvent(event);
}

bool CVeltrinDlg::KeyboardMoveWorks(const QString& platformName)
{
    return !platformName.startsWith(QLatin1String("wayland"));
}

QString CVeltrinDlg::PlatformName() const
{
    return m_platformName.isEmpty() ? QGuiApplication::platformName() : m_platformName;
}

void CVeltrinDlg::ShowSystemMenu(const QPoint& globalPos, bool fromKeyboard)
{
    if (!m_systemMenu)
        return;
    // A move started from a menu opened by the pointer follows the pointer
    // press that opened it, which every platform honours; one started from
    // the keyboard only where the platform moves windows by keys.
    if (m_moveItem)
        m_moveItem->setEnabled(!fromKeyboard || KeyboardMoveWorks(PlatformName()));
    m_systemMenu->exec(globalPos);
}

bool CVeltrinDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = DroppedFiles(drop->mimeData());
        const QString path = paths.size() == 1 ? paths[0] : QString();
        if (path.isEmpty() || FontFile::SniffFile(path) == FontFile::Kind::Picture || !m_fontWindows) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            QMetaObject::invokeMethod(
                this, [this, path] { m_fontWindows->OpenFontWindow(this, path); }, Qt::QueuedConnection);
        return true;
    }
    // A drop that carries addresses (a file from a file manager, a link) is
    // refused by the data box, which would insert the address as text.
    if (m_dataEdit && watched == m_dataEdit->viewport()
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() && drop->mimeData()->hasUrls()) {
            drop->ignore();
            return true;
        }
        return CDialog::eventFilter(watched, event);
    }
    // A picture file dropped onto a preview loads into that side.
    if (watched == m_previewLeft || watched == m_previewRight) {
        const Side side = watched == m_previewLeft ? Side::Left : Side::Right;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!DroppedFiles(drag->mimeData()).isEmpty())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = DroppedFiles(drop->mimeData());
            if (paths.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // The load runs once the drop has been answered: its messages are
            // modal, and the program the files came from waits for the answer.
            QMetaObject::invokeMethod(
                this, [this, side, paths] { LoadDroppedPictures(side, paths); }, Qt::QueuedConnection);
            return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}

void CVeltrinDlg::LoadDroppedPictures(Side side, const QStringList& paths)
{
    // The first file into the side it was dropped on, the second into the
    // other; the window holds no more, and says which were left out. A data
    // text or a font dropped alone opens in a font window.
    if (paths.isEmpty())
        return;
    if (paths.size() == 1 && m_fontWindows && m_fontWindows->OpensInFontWindow(paths[0])) {
        m_fontWindows->OpenFontWindow(this, paths[0]);
        return;
    }
    LoadPictureInto(side, paths[0]);
    if (paths.size() > 1)
        LoadPictureInto(side == Side::Left ? Side::Right : Side::Left, paths[1]);
    ReportLeftOut(paths.mid(2));
}

void CVeltrinDlg::ReportLeftOut(const QStringList& leftOut)
{
    if (leftOut.isEmpty())
        return;
    QStringList names;
    for (const QString& name : leftOut)
        names << FileName::Shown(QDir::toNativeSeparators(name));
    Exclaim(leftOut.size() == 1
                ? tr("Only the first two pictures were loaded: 1 file was left out.")
                : tr("Only the first two pictures were loaded: %1 files were left out.").arg(leftOut.size()),
            tr("The window holds two glyphs, left and right. Left out:\n%1").arg(names.join(u'\n')));
}

void CVeltrinDlg::LoadImage(Side side)
{
    FileDialogParams params;
    params.open = true;
    params.initialName = m_lastPath;
    // Pictures, All Pictures and All Files, from the registry of picture
    // types, in the language of the windows.
    params.filter = PictureCodecs::LoadDialogFilter();
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return;
    LoadPictureInto(side, *path);
}

void CVeltrinDlg::LoadFailed(Side side, const QString& path, const QString& reason)
{
    // The glyph the preview shows stays the glyph the side holds, so that
    // Generate, Edit and Save go on working with what the user sees.
    RebuildImageFromPreview(side);
    Exclaim(tr("File not found or invalid format"), FileAndReason(path, reason));
}

void CVeltrinDlg::LoadPictureInto(Side side, const QString& path, BackgroundLoads* decoded)
{
    CImage& image = GlyphImage(side);
    if (!image.IsNull())
        image.Destroy();
    // The wait cursor shows while the file is read and decoded, and is
    // gone before any message.
    QString failure;
    const HRESULT loaded = [&] {
        CWaitCursor wait;
        if (!decoded)
            return image.Load(path, &failure);
        // A picture still being decoded is a large one (or a slow read):
        // a message box follows, and is made ready while the decode ends.
        if (!decoded->IsDecoded(path))
            AskUser::Current().PrepareMessageBox(this);
        return decoded->TakeInto(path, image, &failure);
    }();
    if (loaded != S_OK) {
        LoadFailed(side, path, failure);
        return;
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // A copy that cannot be made is a failed load.
    if (!UpdatePreviewFromImage(side)) {
        LoadFailed(side, path, tr("picture too large to copy"));
        return;
    }
    m_lastPath = path;
    GlyphPreview(side).update();
    if (width != 16 || height != 32)
        AskUser::Current().MessageBox(this, tr("Image resized to 16x32 pixels"), ApplicationName(),
                                      AskUser::Icon::None);
    // Only a failed allocation leaves the side empty here; its commands
    // then say there is no image.
    if (!RebuildImageFromPreview(side))
        Exclaim(tr("File not found or invalid format"), FileAndReason(path, tr("picture too large to copy")));
}

void CVeltrinDlg::SetGlyphPair(const QImage& left, const QImage& right)
{
    const std::pair<Side, const QImage*> sides[] = {{Side::Left, &left}, {Side::Right, &right}};
    for (const auto& [side, picture] : sides) {
        CImage& image = GlyphImage(side);
        if (!image.IsNull())
            image.Destroy();
        image.Attach(*picture);
        if (UpdatePreviewFromImage(side))
            GlyphPreview(side).update();
        RebuildImageFromPreview(side);
    }
}

void CVeltrinDlg::SaveImage(Side side)
{
    CImage& image = GlyphImage(side);
    if (image.IsNull()) {
        Exclaim(tr("No image to save!"));
        return;
    }
    FileDialogParams params;
    params.open = false;
    params.defaultExt = QStringLiteral("bmp");
    params.initialName = m_lastPath;
    params.overwritePrompt = true;
    params.canSave = [](const QString& name) { return PictureSave::EncoderFor(name) != nullptr; };
    params.filter = SaveFilter();
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (!path)
        return;
    // The confirmed path is remembered whether or not the write succeeds:
    // the next dialog starts there, so a wrong name or folder is put right
    // in one step. A failed write leaves any old file as it was. The wait
    // cursor shows while the file is written, and is gone before the message.
    m_lastPath = *path;
    QString failure;
    const HRESULT saved = [&] {
        CWaitCursor wait;
        return image.Save(*path, &failure);
    }();
    if (saved != S_OK) {
        Exclaim(tr("Could not save the image."), FileAndReason(*path, failure));
        return;
    }
    // A JPEG file stays written, as asked, but says when it does not keep
    // the glyph's bits.
    const SaveReadBack back = SaveReadBack::Check(image, *path);
    if (back.lossy && !back.read)
        Exclaim(tr("The image was saved, but the JPEG file could not be read back."),
                FileAndReason(*path, back.reason));
    else if (back.lossy && back.changed > 0)
        Exclaim(tr("The image was saved, but the JPEG file does not keep the glyph exactly."),
                back.changed == 1
                    ? tr("the JPEG file reads back with 1 pixel changed; PNG or BMP keep the glyph exactly")
                    : tr("the JPEG file reads back with %1 pixels changed; PNG or BMP keep the glyph exactly")
                          .arg(back.changed));
}

void CVeltrinDlg::EditImage(Side side)
{
    CImage& image = GlyphImage(side);
    if (image.IsNull()) {
        Exclaim(tr("No image to edit!"));
        return;
    }
    CQuenbyEdit editor(this);
    editor.m_pImage = &image;
    if (editor.DoModal() == IDOK)
        UpdatePreviewFromImage(side);
    else
        RebuildImageFromPreview(side);
}

bool CVeltrinDlg::DestroyWindow()
{
    // The codec session ends once, while the window still exists.
    CImage::ReleaseGDIPlus();
    return CDialog::DestroyWindow();
}
