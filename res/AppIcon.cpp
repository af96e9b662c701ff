#include "res/AppIcon.h"

#include "res/ResourcePicture.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QString>

namespace {

// Whether Qt has a plugin that can draw an SVG file: an icon engine or an
// image reader whose library is named for it. Only the plugin folders are
// listed; nothing is loaded. Without such a plugin, adding an SVG file to an
// icon would make Qt try every installed image reader on it, at start-up,
// for nothing.
bool HasSvgPlugin()
{
    for (const QString& root : QCoreApplication::libraryPaths()) {
        for (const char* folder : {"iconengines", "imageformats"}) {
            const QDir dir(root + u'/' + QLatin1String(folder));
            if (!dir.entryList({QStringLiteral("*svg*")}, QDir::Files).isEmpty())
                return true;
        }
    }
    return false;
}

}  // namespace

QIcon LoadIconResource(int resourceId)
{
    QIcon icon;
    if (resourceId != IDR_MAINFRAME)
        return icon;
    // The PNGs are decoded here, not by Qt's readers (see ResourcePicture).
    for (const char* name : {":/res/icon/veltrin-16.png", ":/res/icon/veltrin-32.png", ":/res/icon/veltrin-48.png"}) {
        const QImage image = ResourcePicture::FromPng(ResourcePicture::Bytes(QString::fromLatin1(name)));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    const QString svg = QStringLiteral(":/res/icon/veltrin.svg");
    static const bool svgDrawable = HasSvgPlugin();
    if (QFileInfo::exists(svg) && svgDrawable)
        icon.addFile(svg);
    return icon;
}
