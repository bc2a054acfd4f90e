#include "FolderItem.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString ToQString(const fs::path &path) {
    return QString::fromStdString(path.string());
}

std::optional<struct stat> LinkStatus(const fs::path &path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

void CopyTimes(const fs::path &target, const struct stat &source) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    ::utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Copies one regular file byte for byte to a path that must not exist yet.
void CopyRegularFile(const fs::path &source, const fs::path &target, const struct stat &info) {
    std::error_code error;
    fs::copy_file(source, target, fs::copy_options::none, error);
    if (error)
        throw MakeIOException("Could not copy", source, error.value());
    CopyTimes(target, info);
}

void CopySymbolicLink(const fs::path &source, const fs::path &target) {
    std::error_code error;
    const fs::path linkTarget = fs::read_symlink(source, error);
    if (!error)
        fs::create_symlink(linkTarget, target, error);
    if (error)
        throw MakeIOException("Could not copy link", source, error.value());
}

// Copies a tree without following links. Entries that fail are skipped so that as much as
// possible is copied; the first failure is thrown at the end.
void CopyTree(const fs::path &source, const fs::path &target, std::optional<IOException> &firstFailure) {
    auto remember = [&firstFailure](const IOException &failure) {
        if (!firstFailure)
            firstFailure = failure;
    };
    const auto info = LinkStatus(source);
    if (!info) {
        remember(MakeIOException("Could not read", source, errno));
        return;
    }
    try {
        if (S_ISLNK(info->st_mode)) {
            CopySymbolicLink(source, target);
        } else if (S_ISDIR(info->st_mode)) {
            if (::mkdir(target.c_str(), S_IRWXU) != 0)
                throw MakeIOException("Could not create folder", target, errno);
            std::error_code error;
            fs::directory_iterator entries(source, error);
            if (error)
                remember(MakeIOException("Could not list", source, error.value()));
            for (; !error && entries != fs::directory_iterator(); entries.increment(error))
                CopyTree(entries->path(), target / entries->path().filename(), firstFailure);
            if (error)
                remember(MakeIOException("Could not list", source, error.value()));
            ::chmod(target.c_str(), info->st_mode & 07777);
            CopyTimes(target, *info);
        } else if (S_ISREG(info->st_mode)) {
            CopyRegularFile(source, target, *info);
        } else {
            throw MakeIOException("Not a file or folder", source, EINVAL);
        }
    } catch (const IOException &failure) {
        remember(failure);
    }
}

bool IsInside(const fs::path &candidate, const fs::path &folder) {
    const fs::path a = fs::weakly_canonical(candidate);
    const fs::path b = fs::weakly_canonical(folder);
    auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    (void)unused;
    return end == b.end();
}

} // namespace

IOException MakeIOException(const QString &what, const fs::path &path, int errorNumber) {
    const QString reason = errorNumber > 0 ? QString::fromLocal8Bit(std::strerror(errorNumber)) : QString();
    QString message = what + " \"" + ToQString(path) + "\"";
    if (!reason.isEmpty())
        message += ": " + reason;
    return IOException(message, errorNumber);
}

FolderItem::FolderItem(fs::path path) : path_(std::move(path)) {}

FolderItem::FolderItem(const QString &nativePath) : path_(nativePath.toStdString()) {}

QString FolderItem::NativePath() const {
    return ToQString(path_);
}

QString FolderItem::Name() const {
    fs::path trimmed = path_;
    if (!trimmed.has_filename() && trimmed.has_parent_path() && trimmed != trimmed.root_path())
        trimmed = trimmed.parent_path();
    return ToQString(trimmed.filename());
}

FolderItem FolderItem::Child(const QString &name) const {
    return FolderItem(path_ / name.toStdString());
}

FolderItem FolderItem::Parent() const {
    fs::path trimmed = path_;
    if (!trimmed.has_filename())
        trimmed = trimmed.parent_path();
    return FolderItem(trimmed.parent_path());
}

bool FolderItem::Exists() const {
    return !path_.empty() && LinkStatus(path_).has_value();
}

bool FolderItem::IsFolder() const {
    const auto info = LinkStatus(path_);
    return info && S_ISDIR(info->st_mode);
}

bool FolderItem::IsSymbolicLink() const {
    const auto info = LinkStatus(path_);
    return info && S_ISLNK(info->st_mode);
}

bool FolderItem::ResolvesToFolder() const {
    std::error_code error;
    return fs::is_directory(path_, error);
}

bool FolderItem::IsReadable() const {
    if (IsSymbolicLink())
        return true; // a link itself is always readable; copying it never reads its target
    return Exists() && ::access(path_.c_str(), R_OK) == 0;
}

bool FolderItem::IsWriteable() const {
    if (Exists())
        return IsFolder() ? ::access(path_.c_str(), W_OK | X_OK) == 0 : ::access(path_.c_str(), W_OK) == 0;
    const FolderItem parent = Parent();
    return parent.IsFolder() && ::access(parent.path_.c_str(), W_OK | X_OK) == 0;
}

QDateTime FolderItem::ModificationDate() const {
    const auto info = LinkStatus(path_);
    if (!info)
        return {};
    return QDateTime::fromSecsSinceEpoch(info->st_mtim.tv_sec);
}

std::vector<FolderItem> FolderItem::Children() const {
    std::vector<FolderItem> children;
    std::error_code error;
    fs::directory_iterator entries(path_, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        children.emplace_back(entries->path());
    if (error)
        throw MakeIOException("Could not list", path_, error.value());
    std::sort(children.begin(), children.end(),
              [](const FolderItem &a, const FolderItem &b) { return a.path_ < b.path_; });
    return children;
}

void FolderItem::CreateFolder() const {
    if (::mkdir(path_.c_str(), 0777) != 0)
        throw MakeIOException("Could not create folder", path_, errno);
}

void FolderItem::CopyTo(const FolderItem &destination) const {
    const auto info = LinkStatus(path_);
    if (!info)
        throw MakeIOException("Could not copy", path_, errno);
    const fs::path target = destination.IsFolder() ? destination.path_ / path_.filename() : destination.path_;
    if (LinkStatus(target))
        throw MakeIOException("Could not copy onto an existing item", target, EEXIST);
    if (S_ISDIR(info->st_mode) && IsInside(target, path_))
        throw MakeIOException("Could not copy a folder into itself", path_, EINVAL);
    std::optional<IOException> firstFailure;
    CopyTree(path_, target, firstFailure);
    if (firstFailure)
        throw *firstFailure;
}

void FolderItem::CopyFileOver(const FolderItem &target) const {
    const auto info = LinkStatus(path_);
    if (!info)
        throw MakeIOException("Could not copy", path_, errno);
    const fs::path temporary =
        target.path_.parent_path() / ("." + target.path_.filename().string() + ".corvane-partial");
    std::error_code ignored;
    fs::remove(temporary, ignored);
    try {
        if (S_ISLNK(info->st_mode))
            CopySymbolicLink(path_, temporary);
        else if (S_ISREG(info->st_mode))
            CopyRegularFile(path_, temporary, *info);
        else
            throw MakeIOException("Not a file", path_, EINVAL);
    } catch (const IOException &) {
        fs::remove(temporary, ignored);
        throw;
    }
    if (::rename(temporary.c_str(), target.path_.c_str()) != 0) {
        const int error = errno;
        fs::remove(temporary, ignored);
        throw MakeIOException("Could not replace", target.path_, error);
    }
}

void FolderItem::Remove() const {
    if (::remove(path_.c_str()) != 0)
        throw MakeIOException("Could not remove", path_, errno);
}
