#pragma once

#include "FolderItem.h"

// The user's Trash. Items are moved there, never copied and never deleted, so that each one can
// be put back from the desktop's Trash.
namespace Trash {

// Moves the item at `item`'s path into the user's Trash. The item itself is moved, by a rename
// on its own file system: a symbolic link goes as the link, whether its target exists or not, and
// its target stays where it is. Returns true when the item was moved, false (touching nothing)
// when no item stands at the path. Every call returns.
// Throws IOException, with a message that names the path and says why, and the system's error
// number (-1 when none is known), when the path is not absolute, when the system cannot tell
// whether the item is there, or when the move is refused; nothing has moved then.
bool MoveToTrash(const FolderItem &item);

} // namespace Trash
