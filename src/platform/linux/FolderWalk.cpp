/*
 * Turns symbolic links into their targets, opens folders and lists their entries. An OpenFolder
 * holds one descriptor from construction, records the folder's device and inode numbers as its
 * identity, and List reads raw directory records from that descriptor into a name-sorted list;
 * ReleaseHandle closes it early, after which List reopens by path.
 */
#include "platform/FolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderItem ResolveLinks(const FolderItem &item) {
    if (!item.IsSymbolicLink())
        return item;
    std::error_code error;
    // canonical follows every link in the chain; a dangling link or a loop sets the error, and the
    // item is returned unchanged.
    std::filesystem::path target = std::filesystem::canonical(item.Path(), error);
    if (error)
        return item;
    return FolderItem(std::move(target));
}

namespace {

FolderEntry::Kind KindOf(unsigned char type) {
    switch (type) {
    case DT_DIR:
        return FolderEntry::Kind::Folder;
    case DT_LNK:
        return FolderEntry::Kind::Link;
    // File systems that do not fill d_type report DT_UNKNOWN, so the entry's kind must be found
    // some other way.
    case DT_UNKNOWN:
        return FolderEntry::Kind::Unknown;
    default:
        return FolderEntry::Kind::Other;
    }
}

} // namespace

OpenFolder::OpenFolder(const FolderItem &folder) : path_(folder.Path()) {
    // An empty path becomes "", which open rejects, so the constructor throws instead of opening
    // anything.
    handle_ = ::open(path_.empty() ? "" : path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle_ < 0)
        throw MakeIOException("Could not list", path_, errno);
    struct stat info {};
    if (::fstat(handle_, &info) != 0) {
        // errno is saved first because close can overwrite it.
        const int error = errno;
        ::close(handle_);
        throw MakeIOException("Could not list", path_, error);
    }
    identity_ = FolderIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

void OpenFolder::List() {
    // Read from the open descriptor itself: no second descriptor and no stream around it.
    const int fd = handle_ >= 0 ? handle_ : ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw MakeIOException("Could not list", path_, errno);
    alignas(dirent64) char buffer[32 * 1024];
    entries_.clear();
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            if (fd != handle_)
                ::close(fd);
            // A failed read drops the entries gathered so far, so no half list is left behind.
            entries_.clear();
            throw MakeIOException("Could not list", path_, error);
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            // Records vary in length; d_reclen gives the offset of the next one.
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            entries_.push_back(FolderEntry{std::string(name), KindOf(entry->d_type)});
        }
    }
    if (fd != handle_)
        ::close(fd);
    // getdents64 returns file-system order; sorting by name bytes makes the order repeatable.
    std::sort(entries_.begin(), entries_.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
}

OpenFolder::~OpenFolder() {
    ReleaseHandle();
}

void OpenFolder::ReleaseHandle() {
    if (handle_ >= 0)
        ::close(handle_);
    // AT_FDCWD is negative, so a second release closes nothing and List falls back to opening by
    // path.
    handle_ = AT_FDCWD;
}
