/*
 * Chooses an embedded translation from the locale's ordered language list and installs it, along
 * with Qt's own texts where available. The two installed translators live in function-local
 * statics, because the application only keeps pointers to them. Installing first removes the
 * previous pair, so a language change never stacks translators. The QCoreApplication must exist
 * before anything is installed.
 */
#include "res/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

const QString kTranslationFolder = QStringLiteral(":/translations");

std::unique_ptr<QTranslator>& OwnTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& QtTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The embedded translation for a language name of uiLanguages() ("de-DE",
// "de"), trying the name and then its language alone; empty for none.
QString EmbeddedLanguage(const QString& uiLanguage)
{
    // File names use underscores: "de-DE" is tried as "de_DE", then as "de".
    QString name = uiLanguage;
    name.replace(u'-', u'_');
    const QStringList available = TranslationLanguages();
    if (available.contains(name))
        return name;
    const QString language = name.section(u'_', 0, 0);
    if (available.contains(language))
        return language;
    return QString();
}

}  // namespace

QStringList TranslationLanguages()
{
    QStringList languages;
    const QStringList files = QDir(kTranslationFolder).entryList({QStringLiteral("veltrin_*.qm")}, QDir::Files);
    // Strips the 8 characters of "veltrin_" and the 3 of ".qm": "veltrin_de.qm" has 13, leaving
    // the 2 of "de".
    for (const QString& file : files)
        languages << file.mid(8, file.size() - 8 - 3);
    languages.sort();
    return languages;
}

QString InstallTranslations(const QLocale& locale)
{
    RemoveTranslations();
    QString chosen;
    for (const QString& uiLanguage : locale.uiLanguages()) {
        const QLocale::Language language = QLocale(uiLanguage).language();
        // The built-in texts are English, so the search ends here: for "en-US" followed by "de-DE"
        // nothing is installed, rather than German.
        if (language == QLocale::English || language == QLocale::C)
            break;
        chosen = EmbeddedLanguage(uiLanguage);
        if (!chosen.isEmpty())
            break;
    }
    if (chosen.isEmpty())
        return QString();
    auto own = std::make_unique<QTranslator>();
    if (!own->load(QStringLiteral("veltrin_%1.qm").arg(chosen), kTranslationFolder))
        return QString();
    QCoreApplication::installTranslator(own.get());
    // Moving the owner leaves the translator's address unchanged, so the pointer just installed
    // stays valid.
    OwnTranslator() = std::move(own);
    // Qt's own texts in the same language, where Qt's translations are
    // installed (Debian's qt6-translations-l10n); without them those stay
    // English.
    auto qt = std::make_unique<QTranslator>();
    // A failed load here is not an error; the program's own translation stays installed and its
    // name is still returned.
    if (qt->load(QLocale(chosen), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        QtTranslator() = std::move(qt);
    }
    return chosen;
}

void RemoveTranslations()
{
    // Each translator is taken out of the application before it is deleted; empty slots are
    // skipped, so a repeated call does nothing.
    for (std::unique_ptr<QTranslator>* translator : {&OwnTranslator(), &QtTranslator()}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
}
