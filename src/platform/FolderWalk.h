#pragma once

#include "FolderItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a tree walk needs beyond FolderItem: following links to what they name, and telling
// whether two paths lead to the same folder.

// The item a link finally names, by its real path; the item itself when it is no link or the
// link leads nowhere.
FolderItem ResolveLinks(const FolderItem &item);

// Identifies a folder whatever path reaches it, so a walk can tell it has been there.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderIdentity &) const = default;
};

// One item of a folder as the folder's listing reports it. The kind is what the listing itself
// knows, so a walk need not ask the file system about each item; it is Unknown where the file
// system does not say.
struct FolderEntry {
    enum class Kind { Folder, Link, Other, Unknown };
    std::string name;
    Kind kind = Kind::Unknown;
};

// A folder held open while a walk goes through it. Items inside are reached by name from its
// handle, so the file system does not look the whole path up again for each of them.
class OpenFolder {
  public:
    // Opens and lists the folder (a link to a folder is followed). Throws IOException when it
    // cannot be opened or listed.
    explicit OpenFolder(const FolderItem &folder);
    ~OpenFolder();
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    // The entries in name order, as FolderItem::Children gives them.
    const std::vector<FolderEntry> &Entries() const { return entries_; }
    const FolderIdentity &Identity() const { return identity_; }
    // A descriptor for the *at() calls, valid while this object lives; AT_FDCWD once released.
    int Handle() const { return handle_; }
    // Gives the descriptor back early, so that a very deep walk does not hold one per level; items
    // must then be reached by their full paths.
    void ReleaseHandle();

  private:
    int handle_ = -1;
    FolderIdentity identity_;
    std::vector<FolderEntry> entries_;
};
