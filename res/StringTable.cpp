/*
 * Maps a string id to its text through one switch.
 */
#include "res/StringTable.h"

#include "res/resource.h"

QString LoadResourceString(int id)
{
    switch (id) {
    case IDS_ABOUTBOX: return QStringLiteral("&About Veltrin...");
    default: return QString();
    }
}
