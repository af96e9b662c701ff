#include "font/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#include <QCollator>

#include <algorithm>
#include <map>

std::vector<FontFamilies::Family> FontFamilies::List()
{
    std::vector<Family> families;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    // One entry a family: its Regular (or Book, Medium) style where it has
    // one, else the first style listed.
    std::map<QString, std::pair<int, Family>> chosen;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        FcChar8* style = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch
            || FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        const QString styleName = FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch
                                      ? QString::fromUtf8(reinterpret_cast<const char*>(style))
                                      : QString();
        const int rank = styleName == QLatin1String("Regular") ? 0
                         : (styleName == QLatin1String("Book") || styleName == QLatin1String("Medium")) ? 1
                                                                                                         : 2;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        Family entry{name, QString::fromUtf8(reinterpret_cast<const char*>(file)), index};
        auto it = chosen.find(name);
        if (it == chosen.end() || rank < it->second.first)
            chosen[name] = {rank, entry};
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    for (auto& [name, entry] : chosen)
        families.push_back(entry.second);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(families.begin(), families.end(),
              [&](const Family& a, const Family& b) { return collator.compare(a.name, b.name) < 0; });
    return families;
}
