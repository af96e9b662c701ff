/*
 * Picks a dialog face by passing candidates, best first, through one check and returning the first
 * that passes. Nothing is cached, so each call asks Windows and Qt again, and a QGuiApplication
 * must exist for the font queries.
 */
#include "ui/WindowsDialogFont.h"

#include <QFontDatabase>
#include <QStringList>

#include <windows.h>

namespace {

bool Installed(const QString& family)
{
    // The logical names are refused even if the font database reports them, since the result has
    // to be a real face.
    return !family.isEmpty() && !IsShellDialogFontName(family) && QFontDatabase::hasFamily(family);
}

QString MessageFontFamily()
{
    NONCLIENTMETRICSW metrics = {};
    // Windows reads the structure's size from this field, so it must be set before the call.
    metrics.cbSize = sizeof(metrics);
    // On failure the empty name fails Installed, and the search moves on to Qt's font.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return QString();
    return QString::fromWCharArray(metrics.lfMessageFont.lfFaceName);
}

}  // namespace

bool IsShellDialogFontName(const QString& family)
{
    return family.compare(QLatin1String("MS Shell Dlg"), Qt::CaseInsensitive) == 0
           || family.compare(QLatin1String("MS Shell Dlg 2"), Qt::CaseInsensitive) == 0;
}

QString WindowsDialogFontFamily()
{
    const QString message = MessageFontFamily();
    if (Installed(message))
        return message;
    // With "MS Shell Dlg 2" here, Installed refuses it and Tahoma is tried next.
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (Installed(general))
        return general;
    // What "MS Shell Dlg" stands for on the Windows versions since 2000, then
    // the sans faces a system without them (a bare Wine prefix) may hold.
    const QStringList sans = {
        QStringLiteral("Tahoma"),   QStringLiteral("Segoe UI"),    QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("Arial"),    QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Noto Sans")};
    for (const QString& family : sans) {
        if (Installed(family))
            return family;
    }
    return QString();
}
