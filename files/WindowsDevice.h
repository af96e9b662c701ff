#pragma once
// Windows reserves a few file names for its devices, in every folder and
// with any extension: "NUL", "con.txt" and "C:\work\aux" name a device, not
// a file. Readers refuse them as they refuse a FIFO elsewhere; the atomic
// writer writes into them directly (there is no file to keep whole, and a
// temporary file beside them would be the device again). The same rule
// holds for \\.\ paths, the devices' own name space.
//
// Written without any Windows header so that its rule is tested on every
// system; only the Windows build uses it.

#include <QString>
#include <QStringList>

#include <algorithm>

namespace windowsdevice {

// The device a path names ("NUL", "COM1", "CONOUT$", ...) in capitals;
// empty when it names none.
inline QString DeviceNamedBy(const QString& path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    if (p.startsWith(QStringLiteral("\\\\.\\")))
        return p.mid(4).toUpper();
    // The file name: after the last separator or drive colon.
    const qsizetype cut = std::max(p.lastIndexOf(u'\\'), p.lastIndexOf(u':'));
    QString name = p.mid(cut + 1);
    // Trailing dots and blanks are dropped by Windows, then everything from
    // the first dot on (an extension does not make it a file).
    while (!name.isEmpty() && (name.endsWith(u'.') || name.endsWith(u' ')))
        name.chop(1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    while (!name.isEmpty() && name.endsWith(u' '))
        name.chop(1);
    name = name.toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(name))
        return name;
    if (name.size() == 4 && (name.startsWith(QStringLiteral("COM")) || name.startsWith(QStringLiteral("LPT")))
        && name.at(3) >= u'1' && name.at(3) <= u'9')
        return name;
    return QString();
}

inline bool NamesDevice(const QString& path)
{
    return !DeviceNamedBy(path).isEmpty();
}

// The path to open for writing into that device: the console's output for
// CON, the device name space for the rest.
inline QString DevicePathForWriting(const QString& device)
{
    if (device == u"CON" || device == u"CONOUT$")
        return QStringLiteral("CONOUT$");
    return QStringLiteral("\\\\.\\") + device;
}

}  // namespace windowsdevice
