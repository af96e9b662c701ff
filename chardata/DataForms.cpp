/*
 * Keeps one object of each built-in form in a fixed table and answers every lookup by scanning it.
 * Callers get a pointer or reference to these static objects, so they must not delete them.
 */
#include "chardata/DataForms.h"

#include "chardata/AsmForm.h"
#include "chardata/BytesForm.h"
#include "chardata/CArrayForm.h"
#include "chardata/LongForm.h"
#include "chardata/LongHexForm.h"

namespace {

struct Entry {
    const char* name;
    const char* summary;
    const DataForm& form;
};

const LongForm kLong;
const LongHexForm kLongHex;
const CArrayForm kC;
const AsmForm kAsm;
const BytesForm kBytes;

// The order matters: Default takes the first entry, and the form benchmark picks entries 0 to 4 by
// their place in Names.
const Entry kForms[] = {
    {"long", "LONG statements, binary values", kLong},
    {"long-hex", "LONG statements, hex values", kLongHex},
    {"c", "C/C++ array of uint32_t", kC},
    {"asm", "GNU assembler .long lines", kAsm},
    {"bytes", "raw little-endian longs (binary)", kBytes},
};

}  // namespace

const DataForm* DataForms::Find(const QString& name)
{
    for (const Entry& entry : kForms) {
        // The match is exact and minds case, so "C" finds nothing.
        if (name == QLatin1String(entry.name))
            return &entry.form;
    }
    return nullptr;
}

const DataForm& DataForms::Default()
{
    return kForms[0].form;
}

QStringList DataForms::Names()
{
    QStringList names;
    for (const Entry& entry : kForms)
        names << QLatin1String(entry.name);
    return names;
}

QString DataForms::NameOf(const DataForm& form)
{
    for (const Entry& entry : kForms) {
        // Compares addresses, not types: another CArrayForm made elsewhere is not in the table and
        // gets the empty name.
        if (&entry.form == &form)
            return QLatin1String(entry.name);
    }
    return QString();
}

QString DataForms::Summary(const QString& name)
{
    for (const Entry& entry : kForms) {
        if (name == QLatin1String(entry.name))
            return QLatin1String(entry.summary);
    }
    return QString();
}
