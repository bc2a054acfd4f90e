#include "platform/FolderWalk.h"

#include <sys/stat.h>

FolderItem ResolveLinks(const FolderItem &item) {
    if (!item.IsSymbolicLink())
        return item;
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(item.Path(), error);
    if (error)
        return item;
    return FolderItem(std::move(target));
}

std::optional<FolderIdentity> IdentityOf(const FolderItem &item) {
    struct stat info {};
    if (::stat(item.Path().c_str(), &info) != 0)
        return std::nullopt;
    return FolderIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}
