/*
 * Looks up a program string by its number, translating it on each call.
 */
#include "res/StringTable.h"

#include "res/resource.h"

#include <QCoreApplication>

QString LoadResourceString(int id)
{
    switch (id) {
    case IDS_ABOUTBOX: return QCoreApplication::translate("StringTable", "&About Veltrin...");
    default: return QString();
    }
}
