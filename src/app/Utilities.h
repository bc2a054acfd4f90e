#pragma once

#include "platform/FolderItem.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Utilities {

// Merges `source` (a file or a folder) into `destination`: a file replaces the file of the same
// name, a folder is merged level by level, and live items the source lacks are kept. Every file,
// also inside a folder that is copied whole, is written under a temporary name and renamed into
// place, so a failure (a full disk) never leaves a half-copied file under a real name. Links are
// copied as links; names keep their exact bytes. A missing source does nothing; a source that
// cannot be looked up is a failure. Every failure is collected and the walk goes on; at the end
// the first one is thrown as an IOException with the system's own error number.
void DeepCopy(const FolderItem &source, const std::optional<FolderItem> &destination);

// The heading and a line end, then for each entry two line ends and the entry.
QString StringArrayToString(const QString &heading, const QStringList &entries);

} // namespace Utilities
