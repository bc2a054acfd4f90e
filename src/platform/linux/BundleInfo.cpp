#include "platform/BundleInfo.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads at most `limit` bytes from the start of a regular file. A FIFO, device or folder is never
// opened for reading, so a stray name cannot hang the scan. Nothing on any failure; `whole` says
// whether the file ended within the limit.
std::optional<QByteArray> ReadStart(int at, const fs::path &path, std::size_t limit, bool &whole) {
    const int fd = ::openat(at, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Size the buffer by what the file says it holds, but never past the limit: a file can still
    // grow while it is read, so the read itself stops at the limit too.
    const std::size_t want = std::min<std::size_t>(std::size_t(std::max<off_t>(info.st_size, 0)), limit) + 1;
    QByteArray bytes;
    bytes.resize(qsizetype(want));
    std::size_t filled = 0;
    while (filled < want) {
        const ssize_t got = ::read(fd, bytes.data() + filled, want - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += std::size_t(got);
        if (filled == std::size_t(info.st_size) && filled < want)
            break; // all the file said it held; no second read just to meet its end
    }
    ::close(fd);
    whole = filled <= limit && filled < want;
    bytes.truncate(qsizetype(std::min(filled, limit)));
    return bytes;
}

// A Contents folder inside can only be there when the item itself is a folder.
bool HoldsContentsFolder(int at, const fs::path &bundle) {
    struct stat info {};
    return !bundle.empty() && ::fstatat(at, (bundle / "Contents").c_str(), &info, 0) == 0 &&
           S_ISDIR(info.st_mode);
}

} // namespace

BundleInfo::BundleInfo(FolderItem bundle) : BundleInfo(std::move(bundle), AT_FDCWD) {}

BundleInfo::BundleInfo(FolderItem bundle, int folderHandle)
    : bundle_(std::move(bundle)), at_(folderHandle),
      reach_(folderHandle == AT_FDCWD ? bundle_.Path() : bundle_.Path().filename()) {}

std::optional<std::int64_t> BundleInfo::ModificationSeconds() const {
    struct stat info {};
    if (reach_.empty() || ::fstatat(at_, reach_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return std::int64_t(info.st_mtim.tv_sec);
}

bool BundleInfo::IsPackage() const {
    return HoldsContentsFolder(at_, reach_);
}

const std::optional<QVariantMap> &BundleInfo::InfoDictionary() const {
    if (!infoRead_) {
        infoRead_ = true;
        bool whole = false;
        const auto bytes =
            reach_.empty() ? std::nullopt
                           : ReadStart(at_, reach_ / "Contents" / "Info.plist", kMaxPropertyListBytes, whole);
        if (bytes && whole)
            info_ = ReadPropertyListValues(bytes->constData(), std::size_t(bytes->size()), kBundleInfoKeys);
    }
    return info_;
}

std::optional<std::vector<std::int64_t>> BundleInfo::ExecutableArchitectures() const {
    std::string name;
    if (const auto &info = InfoDictionary()) {
        const QVariant value = info->value("CFBundleExecutable");
        if (value.typeId() == QMetaType::QString)
            name = value.toString().toStdString();
    }
    if (name.empty()) {
        // The bundle's name by its bytes, so that a name that is not UTF-8 still finds its file.
        const fs::path trimmed = reach_.has_filename() ? reach_ : reach_.parent_path();
        const std::string bundleName = trimmed.filename().native();
        const std::size_t dot = bundleName.rfind('.');
        name = dot != std::string::npos && dot > 0 ? bundleName.substr(0, dot) : bundleName;
    }
    // The name comes from the bundle's own file: it may only name a file inside Contents/MacOS.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." || reach_.empty())
        return std::nullopt;
    bool whole = false;
    const auto bytes = ReadStart(at_, reach_ / "Contents" / "MacOS" / name, kMachOHeaderBytes, whole);
    if (!bytes)
        return std::nullopt;
    return ParseMachOCpuTypes(reinterpret_cast<const unsigned char *>(bytes->constData()),
                              std::size_t(bytes->size()));
}
