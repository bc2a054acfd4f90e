#pragma once

#include <QPixmap>
#include <QString>
#include <memory>

// Loads a named image of the application's resources; nothing when there is no such image.
std::shared_ptr<const QPixmap> LoadBundleImage(const QString &name);
