#pragma once
// The main window: owns the glyph pair, their two previews, the data text
// and its box, and the remembered file path; runs the nine commands.

#include "ui/CDialog.h"
#include "glyph/CImage.h"
#include "fontwindow/PairExchange.h"
#include "app/Side.h"

#include <QIcon>
#include <QString>
#include <QStringList>

class BackgroundLoads;
class CStatic;
class FontWindowOpener;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

class CVeltrinDlg : public CDialog, public PairExchange {
    Q_OBJECT
public:
    // fontWindows: what opens the font windows the window asks for (its
    // system menu's item, a data text or font dropped on it); without it
    // none opens. platformName: the platform the system menu goes by;
    // empty for Qt's own (QGuiApplication::platformName()).
    explicit CVeltrinDlg(QWidget* parent = nullptr, FontWindowOpener* fontWindows = nullptr,
                         const QString& platformName = QString());
    ~CVeltrinDlg() override;

    // What the window holds, for reading: the glyph image and the preview of
    // a side, the data text as last exchanged, the remembered file path and
    // the icon; and the data box, which tests type into as a user would.
    const CImage& ImageOf(Side side) const { return side == Side::Left ? m_imageLeft : m_imageRight; }
    const CStatic& PreviewOf(Side side) const { return side == Side::Left ? *m_previewLeft : *m_previewRight; }
    const QString& DataText() const { return m_dataText; }
    const QString& LastPath() const { return m_lastPath; }
    QPlainTextEdit* DataEdit() const { return m_dataEdit; }
    const QIcon& Icon() const { return m_hIcon; }

    // The copy steps for one side; false when a copy cannot be made.
    bool UpdatePreviewFromImage(Side side);
    bool RebuildImageFromPreview(Side side);

    // Command handlers.
    void OnSysCommand(unsigned nID, qintptr lParam) override;
    void OnLoadLeftImage() { LoadImage(Side::Left); }
    void OnLoadRightImage() { LoadImage(Side::Right); }
    void OnSaveLeftImage() { SaveImage(Side::Left); }
    void OnSaveRightImage() { SaveImage(Side::Right); }
    void OnEditLeftImage() { EditImage(Side::Left); }
    void OnEditRightImage() { EditImage(Side::Right); }
    void OnGenerateCharacterData();
    void OnCopyDataToClipboard();
    void OnAbout();
    const QIcon& OnQueryDragIcon() const { return m_hIcon; }

    // Loads a picture file into a side: the load command's steps after its
    // dialog (also used for a file dropped onto a preview). The decode is
    // taken from decoded when that holds path (the pictures of the command
    // line, decoded while the window started).
    void LoadPictureInto(Side side, const QString& path, BackgroundLoads* decoded = nullptr);
    // The pair exchanged with a font window: the two glyph images, and two
    // 16 x 32 glyph pictures put into the sides as a successful load would
    // (images and previews).
    const CImage& LeftGlyph() const override { return m_imageLeft; }
    const CImage& RightGlyph() const override { return m_imageRight; }
    void SetGlyphPair(const QImage& left, const QImage& right) override;
    // Files dropped together onto the preview of side: the first loads into
    // that side, the second into the other, and any more are named as left
    // out.
    void LoadDroppedPictures(Side side, const QStringList& paths);
    // Says which files were not loaded because the window holds two glyphs;
    // nothing when there are none.
    void ReportLeftOut(const QStringList& leftOut);

    // The system menu of our own (Move, Close, a separator, the About item,
    // the Font Window item).
    QMenu* SystemMenu() const { return m_systemMenu; }
    // Whether the platform moves a window from the keyboard (X11 does; a
    // Wayland compositor starts a move only from a pointer press). Where it
    // cannot, Move is disabled in the menu opened with Alt+Space, and still
    // works from the menu opened with a right click.
    static bool KeyboardMoveWorks(const QString& platformName);
    // The platform the window goes by: the one it was given, or Qt's.
    QString PlatformName() const;

    // The position at which a minimised window draws its icon in a client
    // area of the given size: (client - icon + 1) / 2, truncated toward zero.
    static QPoint IconicIconPosition(QSize client, QSize icon);

protected:
    // The glyph image and the preview of a side, for changing them.
    CImage& GlyphImage(Side side) { return side == Side::Left ? m_imageLeft : m_imageRight; }
    CStatic& GlyphPreview(Side side) { return side == Side::Left ? *m_previewLeft : *m_previewRight; }

    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnCommand(int id) override;
    bool DestroyWindow() override;
    void OnPaint();

    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadImage(Side side);
    void SaveImage(Side side);
    void EditImage(Side side);
    void ShowSystemMenu(const QPoint& globalPos, bool fromKeyboard);
    // Reports a failed load of path into side, whose glyph image is
    // rebuilt from its preview.
    void LoadFailed(Side side, const QString& path, const QString& reason);
    void Exclaim(const QString& text, const QString& informative = QString());

    QIcon m_hIcon;
    FontWindowOpener* m_fontWindows = nullptr;
    QString m_platformName;
    QLineEdit* m_colorsEdit = nullptr;
    QPlainTextEdit* m_dataEdit = nullptr;
    CStatic* m_previewLeft = nullptr;
    CStatic* m_previewRight = nullptr;
    QString m_dataText;
    CImage m_imageLeft;
    CImage m_imageRight;
    QString m_lastPath;
    QMenu* m_systemMenu = nullptr;
    QAction* m_moveItem = nullptr;
};
