#pragma once
// The translations of the windows' texts. The texts are written in English,
// which is the source of every translation: a locale that prefers English,
// or the C locale, shows them as written. The translations are embedded in
// the program (:/translations/veltrin_<language>.qm); Qt's own texts (its
// dialogs' buttons) come from Qt's installed qtbase_<language>.qm where
// there is one.

#include <QLocale>
#include <QString>
#include <QStringList>

// Installs, for the whole application, the translation of the first of the
// locale's user-interface languages that has one, and Qt's own translation
// for that language where it is installed. A language before it that is
// English (the source) or C ends the search with none. Replaces any
// translation installed before. Returns the language installed ("de"), or
// an empty string for none. Needs the application object.
QString InstallTranslations(const QLocale& locale);

// Removes the translations InstallTranslations installed.
void RemoveTranslations();

// The languages with an embedded translation ("de", ...), sorted.
QStringList TranslationLanguages();
