#pragma once
// The mnemonic a control's or a menu item's text gives, for the tests that
// check every item has one and no two in a menu or a dialog share one.

#include <QChar>
#include <QString>

// The mnemonic of a text ("Fe&tter" gives 't', lower case; "&&" is a plain
// ampersand), or a null character when it has none.
QChar MnemonicOf(const QString& text);
