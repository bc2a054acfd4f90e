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
    case DT_UNKNOWN:
        return FolderEntry::Kind::Unknown;
    default:
        return FolderEntry::Kind::Other;
    }
}

} // namespace

OpenFolder::OpenFolder(const FolderItem &folder) {
    const auto &path = folder.Path();
    handle_ = ::open(path.empty() ? "" : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle_ < 0)
        throw MakeIOException("Could not list", path, errno);
    struct stat info {};
    // The listing gets its own descriptor: closedir() closes it, and ours stays for the *at() calls.
    const int listing = ::fstat(handle_, &info) == 0 ? ::dup(handle_) : -1;
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        const int error = errno;
        if (listing >= 0)
            ::close(listing);
        ::close(handle_);
        throw MakeIOException("Could not list", path, error);
    }
    identity_ = FolderIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        entries_.push_back(FolderEntry{std::string(name), KindOf(entry->d_type)});
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        ::close(handle_);
        throw MakeIOException("Could not list", path, error);
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
}

OpenFolder::~OpenFolder() {
    ReleaseHandle();
}

void OpenFolder::ReleaseHandle() {
    if (handle_ >= 0)
        ::close(handle_);
    handle_ = AT_FDCWD;
}
