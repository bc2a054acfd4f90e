// Moves an item to the Trash on a full file system made for this run alone: a small tmpfs,
// mounted in a user and mount namespace of this process, with every inode or every block taken.
// Prints what happened; exits with 77 when the system allows no such namespace.
//
//   small_disk_trash inodes|blocks <empty folder to mount on>
#include "platform/Trash.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kNoNamespace = 77;

bool WriteProcFile(const char *path, const std::string &text) {
    std::ofstream out(path);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

int Unavailable(const char *what) {
    std::printf("%s: %s\n", what, std::strerror(errno));
    return kNoNamespace;
}

std::size_t CountEntries(const fs::path &folder) {
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        ++count;
    return count;
}

// Takes what is left of the file system: inodes by empty files, blocks by one growing file.
void Fill(const fs::path &top, bool inodes) {
    fs::create_directories(top / "fill");
    if (inodes) {
        for (int i = 0;; ++i) {
            const int file =
                ::open((top / "fill" / std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (file < 0)
                return;
            ::close(file);
        }
    }
    const int file = ::open((top / "fill" / "data").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const std::string block(4096, 'f');
    while (::write(file, block.data(), block.size()) > 0) {
    }
    ::close(file);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3)
        return 2;
    const bool inodes = std::string(argv[1]) == "inodes";
    const fs::path top = argv[2];

    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return Unavailable("unshare");
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return Unavailable("id maps");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Unavailable("private mounts");
    const char *options = inodes ? "size=1m,nr_inodes=32,mode=0700" : "size=128k,nr_inodes=256,mode=0700";
    if (::mount("tmpfs", top.c_str(), "tmpfs", 0, options) != 0)
        return Unavailable("tmpfs");

    const fs::path home = top / "home";
    const fs::path trash = home / ".local" / "share" / "Trash";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    const fs::path item = top / "shared" / "Workspace.wksp";
    fs::create_directories(item.parent_path());
    std::ofstream(item) << "workspace";
    Fill(top, inodes);

    try {
        const bool moved = Trash::MoveToTrash(FolderItem(item));
        std::printf("moved %d\n\n", moved ? 1 : 0);
    } catch (const IOException &refusal) {
        std::printf("refused %d\n%s\n", refusal.ErrorNumber(), refusal.Message().toUtf8().constData());
    }
    std::printf("%s\n", fs::exists(item) ? "item stays" : "item gone");
    std::printf("trash holds %zu %zu\n", CountEntries(trash / "files"), CountEntries(trash / "info"));
    return 0;
}
