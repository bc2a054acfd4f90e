#include "FolderItem.h"

#include "PartialFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Paths keep their bytes; text is only made for display and for names given as text.
QString ToQString(const fs::path &path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

fs::path FromQString(const QString &text) {
    return fs::path(QFile::encodeName(text).toStdString());
}

// The last name of a path, also when it ends with a separator.
fs::path FileNameOf(const fs::path &path) {
    fs::path trimmed = path;
    if (!trimmed.has_filename() && trimmed.has_parent_path() && trimmed != trimmed.root_path())
        trimmed = trimmed.parent_path();
    return trimmed.filename();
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

int CreateTemporaryFile(const fs::path &folder, fs::path &name) {
    const int file = PartialFile::Create(folder, 0600, name);
    if (file < 0)
        throw MakeIOException("Could not write into", folder, errno);
    return file;
}

fs::path CreateTemporaryLink(const fs::path &linkTarget, const fs::path &folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = PartialFile::CandidateIn(folder);
        if (::symlink(linkTarget.c_str(), candidate.c_str()) == 0)
            return candidate;
        if (errno != EEXIST)
            throw MakeIOException("Could not write into", folder, errno);
    }
    throw MakeIOException("Could not find a free temporary name in", folder, EEXIST);
}

// Copies every byte from `in` to `out`. The error number of a failure is the system's own: a
// full disk is ENOSPC, never a generic input/output error.
void CopyBytes(int in, int out, const fs::path &source, const fs::path &target) {
    thread_local std::vector<char> buffer(128 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw MakeIOException("Could not read", source, errno);
        }
        if (got == 0)
            return;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out, buffer.data() + written, static_cast<size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                throw MakeIOException("Could not write", target, errno);
            }
            written += put;
        }
    }
}

// Writes a complete copy of the regular file `source` into the folder of `target` under a
// temporary name and returns that name. On failure nothing of the copy is left behind.
// `durable` flushes the copy to disk first, for a copy that is to replace an existing file.
fs::path WriteTemporaryCopy(const fs::path &source, const struct stat &info, const fs::path &target,
                            bool durable) {
    // The item was a regular file when it was looked at, but in a folder others can write into
    // it may since have been swapped for a pipe, whose opening would wait for a writer for ever:
    // open without waiting, and copy only what is still a regular file.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (in < 0)
        throw MakeIOException("Could not copy", source, errno);
    struct stat opened {};
    if (::fstat(in, &opened) != 0) {
        const int error = errno;
        ::close(in);
        throw MakeIOException("Could not copy", source, error);
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(in);
        throw MakeIOException("Not a file", source, EINVAL);
    }
    fs::path temporary;
    int out = -1;
    try {
        out = CreateTemporaryFile(target.parent_path(), temporary);
        CopyBytes(in, out, source, target);
        ::fchmod(out, info.st_mode & 07777);
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
        if (durable && ::fsync(out) != 0)
            throw MakeIOException("Could not write", target, errno);
        const int closed = ::close(out);
        out = -1;
        // Some file systems report a full disk only when the file is closed.
        if (closed != 0)
            throw MakeIOException("Could not write", target, errno);
    } catch (const IOException &) {
        if (out >= 0)
            ::close(out);
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        ::close(in);
        throw;
    }
    ::close(in);
    return temporary;
}

// Gives the finished temporary item its final name, which must still be free.
void PlaceNew(const fs::path &temporary, const fs::path &target) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without an exclusive rename: a hard link refuses an existing name too.
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return;
        }
        error = errno;
    }
    ::unlink(temporary.c_str());
    throw MakeIOException(error == EEXIST ? "Could not copy onto an existing item" : "Could not copy", target,
                          error);
}

// Copies one regular file to a path that must not exist yet.
void CopyRegularFile(const fs::path &source, const fs::path &target, const struct stat &info) {
    PlaceNew(WriteTemporaryCopy(source, info, target, false), target);
}

fs::path ReadLink(const fs::path &link) {
    std::error_code error;
    fs::path target = fs::read_symlink(link, error);
    if (error)
        throw MakeIOException("Could not read link", link, error.value());
    return target;
}

// A link is made whole in one call, so it needs no temporary name.
void CopySymbolicLink(const fs::path &source, const fs::path &target) {
    const fs::path linkTarget = ReadLink(source);
    if (::symlink(linkTarget.c_str(), target.c_str()) != 0)
        throw MakeIOException("Could not copy link", source, errno);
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

// Where the path leads once the links on its existing part are followed.
fs::path Canonical(const fs::path &path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    if (error)
        throw MakeIOException("Could not look up", path, error.value());
    return canonical;
}

bool PathIsInside(const fs::path &candidate, const fs::path &folder) {
    const fs::path a = Canonical(candidate);
    const fs::path b = Canonical(folder);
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

FolderItem::FolderItem(const QString &nativePath) : path_(FromQString(nativePath)) {}

QString FolderItem::NativePath() const {
    return ToQString(path_);
}

QString FolderItem::Name() const {
    return ToQString(FileNameOf(path_));
}

FolderItem FolderItem::Child(const QString &name) const {
    return FolderItem(path_ / FromQString(name));
}

FolderItem FolderItem::ChildNamedLike(const FolderItem &namesake) const {
    return FolderItem(path_ / FileNameOf(namesake.path_));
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

bool FolderItem::CheckedExists() const {
    if (path_.empty())
        return false;
    if (LinkStatus(path_))
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    throw MakeIOException("Could not look up", path_, errno);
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

bool FolderItem::ResolvesToItem() const {
    struct stat info {};
    return !path_.empty() && ::stat(path_.c_str(), &info) == 0;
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

bool FolderItem::IsInside(const FolderItem &folder) const {
    return PathIsInside(path_, folder.path_);
}

FolderItem FolderItem::FollowLinks(const fs::path &sharedFolder) const {
    // `resolved` never holds a link; the names still to walk are taken one at a time, and a
    // link's own names are put in front of them.
    fs::path resolved = path_.root_path();
    const fs::path relative = path_.relative_path();
    std::deque<fs::path> names(relative.begin(), relative.end());
    int linksLeft = 40; // as the kernel allows
    while (!names.empty()) {
        const fs::path name = names.front();
        names.pop_front();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            resolved = resolved.parent_path();
            continue;
        }
        const fs::path next = resolved / name;
        const auto info = LinkStatus(next);
        if (!info) {
            if (errno != ENOENT && errno != ENOTDIR)
                throw MakeIOException("Could not look up", next, errno);
            resolved = next;
            for (const fs::path &rest : names)
                resolved /= rest;
            return FolderItem(resolved);
        }
        if (!S_ISLNK(info->st_mode)) {
            resolved = next;
            continue;
        }
        const bool belongsToAnother = info->st_uid != ::geteuid() && info->st_uid != 0;
        if (belongsToAnother && !sharedFolder.empty() && PathIsInside(resolved, sharedFolder))
            throw MakeIOException("Refused to follow a link that belongs to another user", next, EACCES);
        if (--linksLeft < 0)
            throw MakeIOException("Could not follow the links of", path_, ELOOP);
        const fs::path target = ReadLink(next);
        if (target.is_absolute())
            resolved = target.root_path();
        const fs::path targetNames = target.relative_path();
        names.insert(names.begin(), targetNames.begin(), targetNames.end());
    }
    return FolderItem(resolved);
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

void FolderItem::CreateFolders() const {
    if (ResolvesToFolder())
        return;
    const FolderItem parent = Parent();
    if (!parent.path_.empty() && parent.path_ != path_)
        parent.CreateFolders();
    if (::mkdir(path_.c_str(), 0777) != 0) {
        const int error = errno;
        if (error != EEXIST || !ResolvesToFolder())
            throw MakeIOException("Could not create folder", path_, error);
    }
}

void FolderItem::CopyTo(const FolderItem &destination) const {
    const auto info = LinkStatus(path_);
    if (!info)
        throw MakeIOException("Could not copy", path_, errno);
    const fs::path target =
        destination.IsFolder() ? destination.path_ / FileNameOf(path_) : destination.path_;
    if (LinkStatus(target))
        throw MakeIOException("Could not copy onto an existing item", target, EEXIST);
    if (S_ISDIR(info->st_mode) && PathIsInside(target, path_))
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
    fs::path temporary;
    if (S_ISLNK(info->st_mode))
        temporary = CreateTemporaryLink(ReadLink(path_), target.path_.parent_path());
    else if (S_ISREG(info->st_mode))
        temporary = WriteTemporaryCopy(path_, *info, target.path_, true);
    else
        throw MakeIOException("Not a file", path_, EINVAL);
    if (::rename(temporary.c_str(), target.path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw MakeIOException("Could not replace", target.path_, error);
    }
}

void FolderItem::Remove() const {
    if (::remove(path_.c_str()) != 0)
        throw MakeIOException("Could not remove", path_, errno);
}
