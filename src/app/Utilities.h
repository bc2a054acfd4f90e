#pragma once

#include "platform/FolderItem.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Utilities {

// Merges `source` (a file or a folder) into `destination`: a file replaces the file of the same
// name, a folder is merged level by level, and live items the source lacks are kept. A file is
// written beside its target and renamed over it, so a failure never leaves a half-copied file.
// Links are copied as links. A missing source does nothing. Every other failure is collected and
// the walk goes on; at the end the first one is thrown as an IOException.
void DeepCopy(const FolderItem &source, const std::optional<FolderItem> &destination);

// The heading and a line end, then for each entry two line ends and the entry.
QString StringArrayToString(const QString &heading, const QStringList &entries);

} // namespace Utilities
