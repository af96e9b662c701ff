#pragma once
// A modal dialog built from one of the program's dialog templates. The
// controls are created in template order, which gives the tab order, and
// kept in that order, labels without an id included. They are placed by
// converting dialog units with the template font's base units, enlarged
// where a text would not fit its control in that font (FitTexts); a dialog
// may place them again with other units (PlaceControls).
// Each push button's click reaches OnCommand with the control id; IDOK and
// IDCANCEL go to OnOK and OnCancel, as do Return (when no other push button
// has the focus) and Escape, the close box or Alt+F4.

#include "res/DialogTemplates.h"
#include "res/Platform.h"
#include "ui/DialogUnits.h"

#include <QDialog>
#include <QIcon>

#include <cstddef>
#include <vector>

class QPushButton;

class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(int templateId, QWidget* parent = nullptr);
    ~CDialog() override;

    // Creates the window from the template if it does not exist yet, calls
    // OnInitDialog, shows the dialog centred (over its owner, or on the
    // screen) and runs it modally; afterwards DestroyWindow. Returns the end
    // code, IDOK or IDCANCEL, or -1 when the window cannot be created.
    int DoModal();
    // Creates the window and its controls without running it (for a run
    // driven from outside, as tests do). True when it exists afterwards.
    bool Create();

    // Ends a modal run with the given code.
    void EndDialog(int code);
    // Runs the data exchange: true moves control contents into members,
    // false moves members into the controls.
    bool UpdateData(bool saveAndValidate = true);

    // The control with the given id, or null (IDC_STATIC names none).
    QWidget* GetDlgItem(int id) const;
    // The control made from the template's control at index (template
    // order), or null when there is none.
    QWidget* ControlAt(std::size_t index) const;
    const DialogTemplate& Template() const { return m_template; }
    // The base units of the template's font.
    const DialogUnits& Units() const { return m_units; }
    // The units the controls are placed with now.
    const DialogUnits& PlacedUnits() const { return m_placedWith; }
    // The dialog's client size in pixels: the template's size in the units
    // the controls are placed with.
    QSize ClientSize() const;

    // Where the template puts a control, and the client size, in pixels
    // for the given units. A picture takes its own size at its rectangle's
    // top-left corner.
    static QRect ControlRect(const ControlTemplate& control, const DialogUnits& units);
    static QSize ClientSize(const DialogTemplate& dialog, const DialogUnits& units);

    // The application name every message box without a caption shows.
    static QString ApplicationName();
    // The icon resource with the given number (IDR_MAINFRAME: the
    // application icon at 16, 32 and 48 pixels and scalable); null for an
    // unknown number.
    static QIcon LoadIcon(int resourceId);
    // The size at which windows draw their large icon, in pixels.
    static QSize LargeIconSize();

    // The owner used when the dialog is given no parent: the application's
    // main window, as the dialog framework makes it.
    static void SetMainWindow(QWidget* mainWindow);
    static QWidget* MainWindow();

protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(bool saveAndValidate);
    virtual void OnOK();
    virtual void OnCancel();
    // A push button's click; the default sends IDOK and IDCANCEL on.
    virtual void OnCommand(int id);
    // Called once a modal run has ended, while the window and its controls
    // still exist (they go with the dialog object). The default returns true.
    virtual bool DestroyWindow();
    // A command of the window's system menu (SC_MOVE, SC_CLOSE, ...). The
    // default handling: Move starts a move of the window, Close cancels the
    // dialog as the close box does; other values do nothing.
    virtual void OnSysCommand(unsigned nID, qintptr lParam);
    // Makes the widget of one template control; the default knows every
    // kind of ControlTemplate.
    virtual QWidget* CreateControl(const ControlTemplate& control);
    // Places every control, and fixes the client size, with the given units.
    // Create places them with the font's units, or FitTexts' from them.
    void PlaceControls(const DialogUnits& units);
    // Places the controls with units, then enlarges the horizontal unit
    // while a text is too wide for its control and the vertical unit while
    // one is too low (a label's wrapped lines included), a pixel at a time,
    // until every text fits; returns the units the controls then have. The
    // template's arrangement is kept: every control grows and moves with
    // the units alike.
    DialogUnits FitTexts(const DialogUnits& units);

    void accept() override;
    void reject() override;
    void done(int code) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    // Whether some visible control's text is wider, or higher, than the
    // room its control gives it as placed now.
    struct TextRoom {
        bool tooNarrow = false;
        bool tooLow = false;
    };
    TextRoom CheckTexts() const;
    QPushButton* DefaultButton() const;
    void FocusFirstTabStop();

    const DialogTemplate& m_template;
    QFont m_font;
    DialogUnits m_units;
    DialogUnits m_placedWith;
    bool m_created = false;
    bool m_centred = false;
    bool m_ending = false;
    // One entry for each template control, in template order; null where
    // CreateControl made none.
    std::vector<QWidget*> m_controls;
};
