/*
 * Builds a dialog of fixed size from a template of controls and runs it modally or not. The
 * template's font gives the dialog units, Create makes the child widgets, enlarges the units until
 * the texts fit and then calls OnInitDialog; DoModal does this first and then runs the event loop.
 * m_controls runs parallel to the template's control list, so one index serves both. Qt's accept,
 * reject and done are led to OnOK and OnCancel, and EndDialog sets m_ending to let the dialog
 * really finish.
 */
#include "ui/CDialog.h"

#include "res/AppIcon.h"
#include "res/BuiltinGlyphs.h"
#include "ui/CStatic.h"
#include "res/resource.h"
#ifdef Q_OS_WIN
#include "ui/WindowsDialogFont.h"
#endif

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

namespace {

// Becomes null by itself when the main window is destroyed, so a later dialog without a parent is
// not given a dangling owner.
QPointer<QWidget> g_mainWindow;

// The dialog units are measured from this font, so its face and size decide how large the whole
// dialog becomes, not just its texts.
QFont TemplateFont(const DialogTemplate& t)
{
    // The template's face, or the platform's nearest match for it.
    QString family = t.fontFamily.isEmpty() ? QStringLiteral("MS Shell Dlg") : t.fontFamily;
#ifdef Q_OS_WIN
    // Windows maps "MS Shell Dlg" to its dialog face; Qt does not.
    if (IsShellDialogFontName(family) && !WindowsDialogFontFamily().isEmpty())
        family = WindowsDialogFontFamily();
#endif
    QFont font(family);
    font.setPointSize(t.pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

// A template with id 0 is accepted here and refused by Create. m_placedWith starts as the font's
// plain units, so ClientSize has an answer before any control is placed.
CDialog::CDialog(int templateId, QWidget* parent)
    : QDialog(parent ? parent : g_mainWindow.data()),
      m_template(DialogTemplateById(templateId)),
      m_font(TemplateFont(m_template)),
      m_units(m_font),
      m_placedWith(m_units)
{
    setWindowTitle(TranslatedTemplateText(m_template.caption));
    setFont(m_font);
    // Caption, system menu and close box; no minimise or maximise box. A
    // template with a taskbar button of its own makes a normal top-level
    // window, the others a dialog window of their owner.
    setWindowFlags((m_template.appWindow ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // Modal by default; a caller that wants a modeless dialog calls setModal(false) before showing
    // it.
    setModal(true);
}

CDialog::~CDialog() = default;

QString CDialog::ApplicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Veltrin") : name;
}

void CDialog::SetMainWindow(QWidget* mainWindow)
{
    g_mainWindow = mainWindow;
}

QWidget* CDialog::MainWindow()
{
    return g_mainWindow.data();
}

QIcon CDialog::LoadIcon(int resourceId)
{
    return LoadIconResource(resourceId);
}

QSize CDialog::LargeIconSize()
{
    const int side = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    return QSize(side, side);
}

QSize CDialog::ClientSize() const
{
    // Uses the units of the last placement rather than the font's own, so growth made by FitTexts
    // is included.
    return ClientSize(m_template, m_placedWith);
}

QSize CDialog::ClientSize(const DialogTemplate& dialog, const DialogUnits& units)
{
    return QSize(units.ToPixelsX(dialog.cx), units.ToPixelsY(dialog.cy));
}

QRect CDialog::ControlRect(const ControlTemplate& control, const DialogUnits& units)
{
    return units.ToPixels(control.x, control.y, control.cx, control.cy);
}

bool CDialog::Create()
{
    // A second call changes nothing, so a dialog may be created first and passed to DoModal later.
    if (m_created)
        return true;
    if (m_template.id == 0)
        return false;
    // Set before the controls are made, so a Create called from within OnInitDialog returns at
    // once instead of building a second set.
    m_created = true;
    CreateControls();
    // Needs the controls to exist, and comes before OnInitDialog, so it is the template's texts
    // that are measured.
    FitTexts(m_units);
    // True from OnInitDialog leaves the focus to the framework: the first
    // visible and enabled tab stop in tab order takes it.
    if (OnInitDialog())
        FocusFirstTabStop();
    return true;
}

int CDialog::DoModal()
{
    if (!Create())
        return -1;
    // Cleared for this run; left set by an earlier EndDialog, it would let done close the dialog
    // without OnOK or OnCancel.
    m_ending = false;
    const int code = exec();
    DestroyWindow();
    return code;
}

void CDialog::CreateControls()
{
    QWidget* previous = nullptr;
    // One slot for each template entry, null where no widget is made. Dropping the empty slots
    // would shift the indexes and pair controls with the wrong templates.
    m_controls.assign(m_template.controls.size(), nullptr);
    for (std::size_t i = 0; i < m_template.controls.size(); ++i) {
        const ControlTemplate& c = m_template.controls[i];
        QWidget* w = CreateControl(c);
        if (!w)
            continue;
        m_controls[i] = w;
        w->setParent(this);
        w->setFont(m_font);
        // IDC_STATIC is shared by controls that are not looked up, so it gives no unique name. A
        // control with id 7 is named "control7".
        if (c.id != IDC_STATIC)
            w->setObjectName(QStringLiteral("control%1").arg(c.id));
        const bool tabStop = (c.style & StyleTabStop) && !(c.style & StyleHidden);
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Picture && c.kind != ControlKind::IconPicture)
            w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
        else
            w->setFocusPolicy(Qt::NoFocus);
        // Comes after setParent, which hides the widget. It also makes isHidden right for the text
        // check and the focus search, both of which can run before the dialog is shown.
        w->setVisible(!(c.style & StyleHidden));
        if (tabStop) {
            // Links the stops in pairs: A, B and C give A to B, then B to C. Both widgets must
            // already be in the same window, hence after setParent.
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
        }
    }
}

void CDialog::PlaceControls(const DialogUnits& units)
{
    // Stored first, because ClientSize at the end of this method reads it.
    m_placedWith = units;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* w = m_controls[i];
        if (!w)
            continue;
        const ControlTemplate& c = m_template.controls[i];
        w->setGeometry(ControlRect(c, units));
        if (c.kind == ControlKind::Picture)
            w->resize(w->sizeHint());  // the picture takes its bitmap's size
        else if (c.kind == ControlKind::IconPicture)
            w->resize(LargeIconSize());  // and the icon its icon's size
    }
    // Minimum and maximum size become equal, so the user cannot resize the dialog; a later
    // placement with larger units sets both anew.
    setFixedSize(ClientSize());
}

DialogUnits CDialog::FitTexts(const DialogUnits& units)
{
    DialogUnits placed = units;
    // A font needs at most a few pixels more of either unit; the bound only
    // keeps a text no size can hold from growing the dialog without end.
    for (int step = 0; step < 64; ++step) {
        // The controls have to be placed before they are measured, since CheckTexts compares the
        // texts with the widgets' present sizes.
        PlaceControls(placed);
        const TextRoom room = CheckTexts();
        if (!room.tooNarrow && !room.tooLow)
            break;
        // Grows just the unit that is short, by one pixel: from 6 x 13, two rounds of texts too
        // wide and none too low give 8 x 13.
        placed = DialogUnits(placed.BaseX() + (room.tooNarrow ? 1 : 0), placed.BaseY() + (room.tooLow ? 1 : 0));
    }
    // These are the units really in use. When the bound is reached, placed is already one step
    // beyond the last placement.
    return m_placedWith;
}

CDialog::TextRoom CDialog::CheckTexts() const
{
    TextRoom room;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* w = m_controls[i];
        // isHidden and not isVisible: before the dialog is shown no child is visible, and all of
        // them would be skipped.
        if (!w || w->isHidden())
            continue;
        const QFontMetrics fm(w->font());
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->text().isEmpty())
                continue;
            // The room for the text depends on the style and on whether the button is the default
            // one, so the option must describe this button before the style is asked.
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            if (b->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
            const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            // The 65536-pixel square is far larger than a caption, so the text is measured at its
            // natural size, without being limited by the button.
            const QRect need = fm.boundingRect(QRect(0, 0, 1 << 16, 1 << 16), Qt::AlignLeft | Qt::AlignTop, b->text());
            // The flags gather over all controls: one short control is enough, and a later one
            // that fits does not clear them.
            room.tooNarrow |= need.width() > contents.width();
            room.tooLow |= need.height() > contents.height();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            const QRect contents = l->contentsRect();
            if (l->wordWrap()) {
                // Wrapped: more lines than the height holds want more height.
                const QRect need =
                    fm.boundingRect(contents, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, l->text());
                // Even wrapped text can be too wide, when a single word is longer than the line.
                room.tooNarrow |= need.width() > contents.width();
                room.tooLow |= need.height() > contents.height() || l->heightForWidth(contents.width()) > l->height();
            } else {
                const QRect need =
                    fm.boundingRect(QRect(0, 0, 1 << 16, 1 << 16), Qt::AlignLeft | Qt::AlignTop, l->text());
                room.tooNarrow |= need.width() > contents.width();
                room.tooLow |= need.height() > contents.height();
            }
        }
    }
    return room;
}

// Returns a widget without a parent; CreateControls adopts it and gives it its font, focus policy
// and visibility.
QWidget* CDialog::CreateControl(const ControlTemplate& c)
{
    switch (c.kind) {
    case ControlKind::PushButton: {
        auto* b = new QPushButton(TranslatedTemplateText(c.text));
        b->setDefault(c.style & StyleDefaultButton);
        return b;
    }
    case ControlKind::Edit: {
        auto* e = new QLineEdit;
        if (!(c.style & StyleBorder))
            e->setFrame(false);
        return e;
    }
    case ControlKind::MultiLineEdit: {
        auto* e = new QPlainTextEdit;
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
        e->setWordWrapMode(QTextOption::NoWrap);
        e->setVerticalScrollBarPolicy((c.style & StyleVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab moves on to the next control instead of being typed into the text.
        e->setTabChangesFocus(true);
        e->setPlainText(c.text);
        // Return is not taken by the box: it presses the default button.
        e->installEventFilter(this);
        return e;
    }
    case ControlKind::Label: {
        auto* l = new QLabel(TranslatedTemplateText(c.text));
        // Keeps a text with angle brackets from being taken for rich text.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(c.style & StyleWordWrap);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    case ControlKind::Picture: {
        auto* p = new CStatic;
        p->SetBitmap(LoadBitmapResource(c.resource));
        return p;
    }
    case ControlKind::IconPicture: {
        auto* l = new QLabel;
        // Asks for the same size that PlaceControls gives the label, so the icon is not cut off.
        l->setPixmap(LoadIcon(c.resource).pixmap(LargeIconSize()));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    }
    // Reached for a kind without a case above; the caller leaves that slot null.
    return nullptr;
}

void CDialog::FocusFirstTabStop()
{
    // Template order is tab order; hidden controls are created hidden.
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const ControlTemplate& c = m_template.controls[i];
        if (!(c.style & StyleTabStop) || (c.style & StyleHidden) || c.id == IDC_STATIC)
            continue;
        QWidget* w = m_controls[i];
        // Runs after OnInitDialog, so a control hidden or disabled there is passed over. The focus
        // set on a dialog not yet shown takes effect when its window becomes active.
        if (w && !w->isHidden() && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget* CDialog::GetDlgItem(int id) const
{
    // Several controls may carry this id, so it names none of them; ControlAt reaches them by
    // template position.
    if (id == IDC_STATIC)
        return nullptr;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_template.controls[i].id == id && m_controls[i])
            return m_controls[i];
    }
    return nullptr;
}

QWidget* CDialog::ControlAt(std::size_t index) const
{
    return index < m_controls.size() ? m_controls[index] : nullptr;
}

bool CDialog::OnInitDialog()
{
    // false fills the controls from the data on opening; OnOK passes true to read them back.
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(bool)
{
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    DoDataExchange(saveAndValidate);
    return true;
}

void CDialog::OnOK()
{
    // The dialog stays open when UpdateData returns false.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnCommand(int id)
{
    // Buttons arrive here with their template id; other ids are ignored at this level.
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

bool CDialog::DestroyWindow()
{
    // Deletes nothing: the controls are children of the dialog and live as long as it does, so
    // they can still be read after DoModal.
    return true;
}

void CDialog::OnSysCommand(unsigned nID, qintptr)
{
    // The system uses the low four bits of a command for itself, so they are masked off: 0xF013
    // and 0xF010 are the same command.
    switch (nID & 0xFFF0) {
    case SC_CLOSE:
        // As the close box: the dialog's cancel handling.
        reject();
        break;
    case SC_MOVE:
        // There is no window handle until the native window exists; the move is then ignored.
        if (QWindow* w = windowHandle())
            w->startSystemMove();
        break;
    default: break;
    }
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    // Alt+F4 closes the window where no window manager takes it first.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        // The test wants Alt alone, so Ctrl+Alt+F4 goes on to QDialog. close leads to reject
        // through QDialog's close event, and so to OnCancel.
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialog::EndDialog(int code)
{
    // Set before finishing, so a done that arrives while the dialog closes does not run OnOK or
    // OnCancel again.
    m_ending = true;
    QDialog::done(code);
}

void CDialog::accept()
{
    OnOK();
}

void CDialog::reject()
{
    // Escape, the close box and Alt+F4 reach here.
    OnCancel();
}

void CDialog::done(int code)
{
    // Only EndDialog ends the run; other requests go through the handlers.
    if (m_ending) {
        QDialog::done(code);
        return;
    }
    // Other codes are not kept: done(7) becomes a cancel, and the result is whatever OnCancel ends
    // with.
    if (code == QDialog::Accepted)
        OnOK();
    else
        OnCancel();
}

void CDialog::showEvent(QShowEvent* event)
{
    // Happens on the first showing; shown again, the dialog stays where the user left it.
    if (!m_centred) {
        // A template at (0, 0) opens centred: over the owner, or on the
        // work area of the screen.
        m_centred = true;
        QRect area;
        if (QWidget* owner = parentWidget(); owner && owner->isVisible())
            area = owner->frameGeometry();
        else if (QScreen* s = screen())
            area = s->availableGeometry();
        if (area.isValid()) {
            // The whole window, frame included, is centred.
            QRect r(QPoint(0, 0), frameGeometry().size());
            // An owner framed at (100, 100) with 800 x 600 pixels puts a 300 x 200 dialog at (350,
            // 300).
            r.moveCenter(area.center());
            move(r.topLeft());
        }
    }
    // Called last: move marks the window as placed, so QDialog does not apply its own position
    // over this one.
    QDialog::showEvent(event);
}

QPushButton* CDialog::DefaultButton() const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Takes the first default button among all descendants, not just those made from the
        // template.
        if (b->isDefault())
            return b;
    }
    return nullptr;
}

bool CDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return, keypad Enter and Shift+Return alike.
        const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        // Ctrl+Return or Alt+Return leaves a modifier over and goes on to the text box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && others == Qt::NoModifier) {
            if (QPushButton* b = DefaultButton(); b && b->isVisible() && b->isEnabled())
                b->click();
            // Taken even when no default button could be pressed, so Return does not put a line
            // break in the text.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Sent straight to the cancel handling, without waiting for the text box to pass the
            // key on.
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
