// Compiled into a test program, this makes it speak the language named by
// the environment variable VELTRIN_TEST_LANGUAGE ("de"), as Veltrin does
// under a locale of that language: the translation is installed as soon as
// the application object exists, so that the checks of layout and
// keyboard run against the translated texts. Unset, nothing changes.

#include "res/Translations.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

void InstallTestLanguage()
{
    const QString language = qEnvironmentVariable("VELTRIN_TEST_LANGUAGE");
    if (language.isEmpty())
        return;
    if (InstallTranslations(QLocale(language)) != language)
        qFatal("VELTRIN_TEST_LANGUAGE=%s: no translation for that language", qPrintable(language));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallTestLanguage)
