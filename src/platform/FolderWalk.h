#pragma once

#include "FolderItem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

struct FolderIdentityHash {
    std::size_t operator()(const FolderIdentity &identity) const {
        return std::hash<std::uint64_t>()(identity.inode * 0x9E3779B97F4A7C15ull ^ identity.device);
    }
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
    // Opens the folder (a link to a folder is followed) and learns its identity; nothing is listed
    // yet, so a walk can pass over a folder it has seen without reading it. Throws IOException
    // when it cannot be opened.
    explicit OpenFolder(const FolderItem &folder);
    ~OpenFolder();
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    // Reads the entries. Throws IOException when the folder cannot be listed.
    void List();
    // The entries in name order, as FolderItem::Children gives them; empty until listed.
    const std::vector<FolderEntry> &Entries() const { return entries_; }
    const FolderIdentity &Identity() const { return identity_; }
    // A descriptor for the *at() calls, valid while this object lives; AT_FDCWD once released.
    int Handle() const { return handle_; }
    // Gives the descriptor back early, so that a very deep walk does not hold one per level; items
    // must then be reached by their full paths.
    void ReleaseHandle();

  private:
    std::filesystem::path path_;
    int handle_ = -1;
    FolderIdentity identity_;
    std::vector<FolderEntry> entries_;
};
