#include "font/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <QStringList>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// Families that name a kind of font, not a font; fontconfig's own
// configuration decides which font they are.
bool IsGeneric(const QString& family)
{
    static const QStringList generic = {
        QStringLiteral("monospace"), QStringLiteral("mono"),    QStringLiteral("sans-serif"),
        QStringLiteral("sans"),      QStringLiteral("serif"),   QStringLiteral("system-ui"),
        QStringLiteral("cursive"),   QStringLiteral("fantasy"), QStringLiteral("emoji"),
        QStringLiteral("math"),
    };
    return generic.contains(family.trimmed(), Qt::CaseInsensitive);
}

// Family names compare as fontconfig compares them: ignoring case and
// blanks.
QString Folded(const QString& family)
{
    QString folded = family.toCaseFolded();
    folded.remove(u' ');
    return folded;
}

QStringList Families(FcPattern* pattern)
{
    QStringList families;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        families << QString::fromUtf8(reinterpret_cast<const char*>(value));
    return families;
}

} // namespace

FontLocator::Found FontLocator::Find(const QString& family)
{
    Found found;
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        found.reason = QStringLiteral("fontconfig cannot be set up");
        return found;
    }
    const QByteArray name = family.toUtf8();
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.constData())));
    if (!pattern) {
        found.reason = QStringLiteral("not a font name");
        return found;
    }
    // The family asked for, before fontconfig adds its substitutes.
    const QStringList asked = Families(pattern.get());
    if (asked.isEmpty()) {
        found.reason = QStringLiteral("names no font family");
        return found;
    }
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        found.reason = QStringLiteral("no installed font of this family (fontconfig finds no fonts at all)");
        return found;
    }
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(file));
    const QStringList families = Families(match.get());
    found.family = families.value(0);
    bool same = IsGeneric(asked.first());
    for (const QString& f : families)
        same = same || Folded(f) == Folded(asked.first());
    if (!same) {
        found.reason = QStringLiteral("no installed font of this family; fontconfig would use %1 (%2)")
                           .arg(found.family, path);
        return found;
    }
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch)
        index = 0;
    found.path = path;
    found.index = index;
    return found;
}
