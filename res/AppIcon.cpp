#include "res/AppIcon.h"

#include "res/ResourcePicture.h"
#include "res/resource.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

namespace {

// The icon's pictures, decoded once: the PNGs are decoded here, not by
// Qt's readers (see ResourcePicture). They are drawn for these three sizes
// (res/icon/make-icons.py); the scalable drawing of the same artwork is
// installed for the desktop only, since reading it into an icon would
// parse it at every start for a 48-pixel picture the icon already has.
const QList<QImage>& IconPictures()
{
    static const QList<QImage> pictures = [] {
        QList<QImage> out;
        for (const char* name :
             {":/res/icon/veltrin-16.png", ":/res/icon/veltrin-32.png", ":/res/icon/veltrin-48.png"}) {
            const QImage image = ResourcePicture::FromPng(ResourcePicture::Bytes(QString::fromLatin1(name)));
            if (!image.isNull())
                out.append(image);
        }
        return out;
    }();
    return pictures;
}

}  // namespace

QIcon LoadIconResource(int resourceId)
{
    QIcon icon;
    if (resourceId != IDR_MAINFRAME)
        return icon;
    for (const QImage& image : IconPictures())
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
