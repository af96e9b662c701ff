#pragma once
// The three dialog templates as tables of controls in dialog units. The
// order of each table is the template order: creation order, tab order and
// stacking order.

#include <QString>
#include <vector>

enum class ControlKind {
    PushButton,  // a push button; DefaultButton in the style makes it the default
    Edit,  // single-line edit box
    MultiLineEdit,  // multi-line edit box
    Label,  // static text
    Picture,  // bitmap picture (shows a bitmap at actual size)
    IconPicture,  // icon picture (shows the application icon)
};

// Style bits of a control, as the template states them.
enum ControlStyle : unsigned {
    StyleNone = 0,
    StyleHidden = 1u << 0,  // created but not visible
    StyleTabStop = 1u << 1,  // reached by Tab
    StyleGroup = 1u << 2,  // starts a group
    StyleBorder = 1u << 3,  // thin border
    StyleVScroll = 1u << 4,  // vertical scroll bar
    StyleWordWrap = 1u << 5,  // label text wraps over several lines
    StyleNoPrefix = 1u << 6,  // ampersands shown as they are
    StyleModalFrame = 1u << 7,  // double modal-frame edge
    StyleDefaultButton = 1u << 8,  // the dialog's default push button
    StyleAutoHScroll = 1u << 9,  // scrolls horizontally, no wrapping
};

struct ControlTemplate {
    int id;  // control id, or -1 for a label without an id
    ControlKind kind;
    QString text;  // caption, or empty
    int x, y, cx, cy;  // dialog units
    unsigned style;  // ControlStyle bits
    int resource;  // bitmap or icon resource number, or 0
};

struct DialogTemplate {
    int id;
    QString caption;
    int cx, cy;  // dialog units
    QString fontFamily;  // the template's font face
    int pointSize;
    bool appWindow;  // has a taskbar button of its own
    std::vector<ControlTemplate> controls;
};

// The template with the given IDD_ number; an unknown number gives an
// empty template with id 0.
const DialogTemplate& DialogTemplateById(int id);

// A caption or control text of a template in the language of the installed
// translation; the template's own text (English) where there is none.
QString TranslatedTemplateText(const QString& text);
