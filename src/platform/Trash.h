#pragma once

#include "FolderItem.h"

#include <optional>

// The user's Trash. Items are moved there, never copied and never deleted, so that each one can
// be put back from the desktop's Trash.
namespace Trash {

// Moves the item at `item`'s path into the user's Trash and returns its place there. The item
// itself is moved: a symbolic link goes as the link, its target stays where it is. Returns
// nothing, and touches nothing, when no item stands at the path.
// Throws IOException, with a message that names the path and the system's error number (-1
// when none is known), when the path is not absolute, when the system cannot tell whether the
// item is there, or when the move is refused; nothing has moved then.
std::optional<FolderItem> MoveToTrash(const FolderItem &item);

} // namespace Trash
