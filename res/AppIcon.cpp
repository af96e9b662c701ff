#include "res/AppIcon.h"

#include "res/resource.h"

#include <QFileInfo>
#include <QString>

QIcon LoadIconResource(int resourceId)
{
    QIcon icon;
    if (resourceId != IDR_MAINFRAME)
        return icon;
    for (const char* name : {":/res/icon/veltrin-16.png", ":/res/icon/veltrin-32.png", ":/res/icon/veltrin-48.png",
                             ":/res/icon/veltrin.svg"}) {
        const QString path = QString::fromLatin1(name);
        if (QFileInfo::exists(path))
            icon.addFile(path);
    }
    return icon;
}
