#pragma once

#include "FolderItem.h"

// Shows a file or folder selected in the desktop's file manager.
namespace Reveal {

// Asks the file manager to show `item` selected in its folder. When no file manager answers, the
// folder that holds the item is opened instead. False when neither could be done. Waits a few
// seconds at most for the file manager, processing no events meanwhile.
bool ShowItem(const FolderItem &item);

} // namespace Reveal
