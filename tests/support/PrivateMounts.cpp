/*
 * Runs a test body in a forked child that has its own mount namespace, so a tmpfs, a bind mount or
 * /dev/null over a file is seen only by that child. The child enters the namespace, mounts, runs
 * the body, and writes the body's text into a pipe. The parent reads the pipe to end of file,
 * waits for the child and returns the text. A leading kUnavailable byte marks failed set-up and
 * becomes nullopt, with the reason placed in why.
 */
#include "PrivateMounts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kUnavailable = '\x01';

// Succeeds only when the whole text goes in one write.
bool WriteProcFile(const char *path, const std::string &text) {
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(file);
    return written;
}

// In the child: a mount namespace where a tmpfs can be mounted. Returns an error text or "".
std::string EnterPrivateMountNamespace() {
    // Root only needs a new mount namespace. Other users also need a user namespace to gain the
    // right to mount.
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare: ") + std::strerror(errno);
        // Keep the mount from spreading back to the machine's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mount --make-rprivate: ") + std::strerror(errno);
        return {};
    }
    // Read before unshare, because the maps written below need the ids from outside.
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare of a user namespace: ") + std::strerror(errno);
    // The same user inside as outside, so that owners and permissions read as before.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1"))
        return std::string("user namespace maps: ") + std::strerror(errno);
    return {};
}

// Runs `mount` (which gives an error text or "") and then `body` in a child with mounts of its own.
std::optional<std::string> RunWithPrivateMount(const std::function<std::string()> &mount,
                                               const std::function<std::string()> &body, std::string &why) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Flushes stdio buffers so that output pending at fork is not written once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        why = std::string("fork: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        // The mount runs only after the namespace exists, and the body runs only if both succeed.
        std::string report = EnterPrivateMountNamespace();
        if (report.empty())
            report = mount();
        if (!report.empty()) {
            report = kUnavailable + report;
        } else {
            try {
                // Exceptions are caught because the child must reach _exit and report through the
                // pipe rather than unwind into the parent's code.
                report = body();
            } catch (const std::exception &failure) {
                report = std::string("uncaught exception: ") + failure.what();
            }
        }
        const char *data = report.data();
        // Loops because a pipe write may be partial. It stops on an error. The child then exits
        // with _exit, skipping the exit handlers and stdio buffers inherited from the parent.
        for (std::size_t left = report.size(); left > 0;) {
            const ssize_t put = ::write(channel[1], data, left);
            if (put <= 0)
                break;
            data += put;
            left -= static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent closes its own write end first, so the read loop sees end of file once the child
    // exits.
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal returns a failure text with whatever it reported, not nullopt.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process ended abnormally: " + report;
    if (!report.empty() && report[0] == kUnavailable) {
        why = report.substr(1);
        return std::nullopt;
    }
    return report;
}

} // namespace

std::optional<std::string> RunWithSmallDisk(const std::filesystem::path &mountPoint, std::size_t bytes,
                                            const std::function<std::string()> &body, std::string &why) {
    const auto mountDisk = [&]() -> std::string {
        // A tmpfs capped at `bytes`, so writes beyond that size fail with a full disk.
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return std::string("mount tmpfs: ") + std::strerror(errno);
        return {};
    };
    return RunWithPrivateMount(mountDisk, body, why);
}

std::optional<std::string> RunWithFolderMountedAt(const std::filesystem::path &source,
                                                  const std::filesystem::path &mountPoint,
                                                  const std::function<std::string()> &body,
                                                  std::string &why) {
    const auto mountFolder = [&]() -> std::string {
        // MS_REC also carries any mounts that lie under source.
        if (::mount(source.c_str(), mountPoint.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            return std::string("mount --bind: ") + std::strerror(errno);
        return {};
    };
    return RunWithPrivateMount(mountFolder, body, why);
}

std::optional<std::string> RunWithFileEmptied(const std::filesystem::path &path,
                                              const std::function<std::string()> &body, std::string &why) {
    const auto mountEmpty = [&]() -> std::string {
        // Binding /dev/null over the path makes it read as empty; the path must already exist.
        if (::mount("/dev/null", path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("mount --bind /dev/null: ") + std::strerror(errno);
        return {};
    };
    return RunWithPrivateMount(mountEmpty, body, why);
}
