#include "CQuenbyEdit.h"

#include "resource.h"

CQuenbyEdit::CQuenbyEdit(QWidget* parent)
    : CDialog(IDD_CHARACTER_EDITOR, parent)
{
}
