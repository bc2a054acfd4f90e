#include "BundleImage.h"

#include <QFile>

std::shared_ptr<const QPixmap> LoadBundleImage(const QString &name) {
    const QString path = ":/images/" + name + ".png";
    if (!QFile::exists(path))
        return nullptr;
    auto picture = std::make_shared<QPixmap>(path);
    if (picture->isNull())
        return nullptr;
    return picture;
}
