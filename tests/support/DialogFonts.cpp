#include "tests/support/DialogFonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace dialogfonts {

QStringList Families()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans"),
            QStringLiteral("Cantarell")};
}

namespace {

// Qt keeps every font it has matched in a cache keyed by the family asked
// for: a new substitute would not be seen. Adding and removing an
// application font clears that cache.
void ForgetMatchedFonts()
{
    const QStringList candidates{QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")};
    for (const QString& file : candidates) {
        if (QFontDatabase::addApplicationFont(file) >= 0) {
            QFontDatabase::removeAllApplicationFonts();
            return;
        }
    }
}

}  // namespace

bool UseFamily(const QString& family)
{
    const QString dialogFont = QStringLiteral("MS Shell Dlg");
    QFont::removeSubstitutions(dialogFont);
    if (!family.isEmpty()) {
        if (!QFontDatabase::hasFamily(family))
            return false;
        QFont::insertSubstitution(dialogFont, family);
    }
    ForgetMatchedFonts();
    if (family.isEmpty())
        return true;
    QFont probe(dialogFont);
    probe.setPointSize(8);
    return QFontInfo(probe).family() == family;
}

}  // namespace dialogfonts
