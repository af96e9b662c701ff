#pragma once
// Finds the file of an installed font family through fontconfig, as the
// desktop finds it. Fontconfig always answers with some font; when the
// family asked for is not installed that is another family, and the
// locator refuses it rather than import a font the user did not name.
// Generic names ("monospace", "sans-serif", "serif", ...) stand for
// whatever the system configures for them and are taken as resolved.

#include <QString>
#include <QStringList>

class FontLocator {
public:
    struct Found {
        QString path;  // the font file, empty when nothing was found
        int index = 0;  // the face within the file
        QString family;  // the family of the font fontconfig chose
        QString reason;  // why nothing was taken, when path is empty
        bool ok() const { return !path.isEmpty(); }
    };

    // Looks the family up. A fontconfig pattern such as "DejaVu Sans:bold"
    // is accepted too; its family part must match.
    static Found Find(const QString& family);

#ifdef _WIN32
    // Windows has no fontconfig: the installed fonts are the files of the
    // Windows font folder and of the user's own, which this names.
    static QStringList FontFolders();
#endif
};
