#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// The lock is flock(2) on a file in the folder: the kernel lets go of it however the process ends,
// a crash or SIGKILL included, so a lock is never stale and no process id is ever guessed at.
// The running copy listens on a Unix-domain socket beside it; a later start connects, and the
// running copy answers with one byte once it has come forward.

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kLockName[] = ".instance.lock";
constexpr char kSocketName[] = ".instance.socket";
constexpr auto kRetryPause = std::chrono::milliseconds(50);

// The socket's address. A folder path too long for an address is reached through the open folder.
std::optional<sockaddr_un> SocketAddress(int folder, const std::string &folderPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = folderPath + '/' + kSocketName;
    if (path.size() >= sizeof address.sun_path)
        path = "/proc/self/fd/" + std::to_string(folder) + '/' + kSocketName;
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool FromSameUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Called holding the lock, so a socket left there belongs to a copy that has ended.
void Listen(int folder, const sockaddr_un &address, std::function<void()> comeForward) {
    struct stat leftOver {};
    if (::fstatat(folder, kSocketName, &leftOver, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(leftOver.st_mode))
        ::unlinkat(folder, kSocketName, 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return;
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0) {
        ::close(listener);
        return;
    }
    // The listener lives as long as the process, like the lock.
    auto *notifier = new QSocketNotifier(listener, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(
        notifier, &QSocketNotifier::activated, notifier, [listener, comeForward = std::move(comeForward)] {
            for (;;) {
                const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (connection < 0)
                    return;
                if (FromSameUser(connection)) {
                    comeForward();
                    const char answer = 1;
                    // The asking start may have given up and gone: no SIGPIPE then.
                    [[maybe_unused]] const auto sent = ::send(connection, &answer, 1, MSG_NOSIGNAL);
                }
                ::close(connection);
            }
        });
}

// True when the running copy answered before `deadline`.
bool AskToComeForward(const sockaddr_un &address, Clock::time_point deadline) {
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return false;
    bool answered = false;
    if (::connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        pollfd wait{.fd = connection, .events = POLLIN, .revents = 0};
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            const int ready = ::poll(&wait, 1, int(std::max<long long>(left.count(), 0)));
            if (ready < 0 && errno == EINTR)
                continue;
            char answer = 0;
            // A copy that ends before answering closes the connection: no byte, and the caller
            // tries the lock again.
            answered = ready == 1 && ::recv(connection, &answer, 1, 0) == 1;
            break;
        }
    }
    ::close(connection);
    return answered;
}

} // namespace

InstanceRole ClaimSingleInstance(const QString &folder, std::chrono::milliseconds wait,
                                 std::function<void()> comeForward) {
    const std::string folderPath = QFile::encodeName(folder).toStdString();
    const int folderHandle = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle < 0)
        return InstanceRole::First;
    const int lock = ::openat(folderHandle, kLockName, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        ::close(folderHandle);
        return InstanceRole::First;
    }
    const std::optional<sockaddr_un> address = SocketAddress(folderHandle, folderPath);
    const Clock::time_point deadline = Clock::now() + wait;
    InstanceRole role = InstanceRole::RunningCopyDidNotAnswer;
    for (;;) {
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            if (address)
                Listen(folderHandle, *address, std::move(comeForward));
            // The lock stays held until the process ends, after its last write to the log and
            // the settings.
            ::close(folderHandle);
            return InstanceRole::First;
        }
        if (errno != EWOULDBLOCK) {
            // A file system without locks: start unguarded rather than not at all.
            role = InstanceRole::First;
            break;
        }
        if (address && AskToComeForward(*address, deadline)) {
            role = InstanceRole::RunningCopyCameForward;
            break;
        }
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::min<Clock::duration>(kRetryPause, deadline - Clock::now()));
    }
    ::close(lock);
    ::close(folderHandle);
    return role;
}
