#pragma once
// The one table of built-in output forms: each form's name (as --format and
// the font window give it), what it is in a few words, and its writer.
// Nothing else compares a form's name.

#include "chardata/DataForm.h"

#include <QString>
#include <QStringList>

class DataForms {
public:
    // The form of a name, nullptr when no built-in form has that name.
    static const DataForm* Find(const QString& name);
    // The long form, the default everywhere.
    static const DataForm& Default();
    // The names, the default first: "long", "long-hex", "c", "asm", "bytes".
    static QStringList Names();
    // The form's name; empty for a form not in the table.
    static QString NameOf(const DataForm& form);
    // What the named form writes, in a few words ("C/C++ array of uint32_t").
    static QString Summary(const QString& name);
};
