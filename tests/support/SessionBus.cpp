#include "SessionBus.h"

#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set only by a constructor that got an address, and cleared by that bus's destructor only while
// it is still the current one.
const PrivateSessionBus *currentBus = nullptr;

// The object that answers for the file manager, living on the stand-in's thread.
class FileManagerObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
  public:
    explicit FileManagerObject(StandInFileManager *owner) : owner_(owner) {}
  public slots:
    void ShowItems(const QStringList &uris, const QString &) {
        QThread::msleep(owner_->AnswerDelay());
        owner_->Record(uris);
    }

  private:
    // Not owned: run() creates and destroys this object inside its own lifetime.
    StandInFileManager *owner_;
};

// A session bus that starts no services: only what a test registers answers on it.
const char *const kConfiguration =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    // mkdtemp replaces the six X's in place, so folderTemplate then holds the name of the folder
    // it made.
    char folderTemplate[] = "/tmp/corvane-bus.XXXXXX";
    if (::mkdtemp(folderTemplate) == nullptr) {
        problem_ = QStringLiteral("no folder for the bus's configuration");
        return;
    }
    folder_ = QString::fromLocal8Bit(folderTemplate);
    const std::string configuration = std::string(folderTemplate) + "/session.conf";
    // The temporary stream flushes and closes at the end of this statement, before the daemon is
    // forked and reads the file.
    std::ofstream(configuration) << kConfiguration;

    int out[2];
    if (::pipe(out) != 0) {
        problem_ = QStringLiteral("no pipe");
        return;
    }
    // In the child, the pipe becomes standard output, so --print-address=1 writes the address into
    // the pipe. --nofork keeps the daemon as this child, so its pid can be signalled and reaped
    // later. _exit(127) runs only when execlp fails, and the parent then reads end of file.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const std::string configArgument = "--config-file=" + configuration;
        ::execlp("dbus-daemon", "dbus-daemon", configArgument.c_str(), "--nofork", "--print-address=1",
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent closes its write end first, so that a child that exits gives end of file at once
    // instead of waiting out the poll.
    if (child < 0) {
        ::close(out[0]);
        problem_ = QStringLiteral("cannot start a process");
        return;
    }
    daemon_ = child;
    // The daemon prints its address once it listens.
    std::string line;
    pollfd waiting{.fd = out[0], .events = POLLIN, .revents = 0};
    // Reads until a newline arrives, 10 seconds pass with nothing to read, or the read reaches end
    // of file or fails. An address can arrive split over several reads, hence the appending.
    while (line.find('\n') == std::string::npos && ::poll(&waiting, 1, 10000) > 0) {
        char buffer[512];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, std::size_t(got));
    }
    ::close(out[0]);
    const std::size_t end = line.find('\n');
    // An empty first line counts as a failure too. daemon_ stays set, so the destructor still
    // stops the child.
    if (end == std::string::npos || end == 0) {
        problem_ = QStringLiteral("dbus-daemon is not installed or did not start");
        return;
    }
    address_ = QString::fromStdString(line.substr(0, end));
    currentBus = this;
}

PrivateSessionBus::~PrivateSessionBus() {
    if (currentBus == this)
        currentBus = nullptr;
    // waitpid after SIGTERM reaps the daemon, so no zombie is left behind.
    if (daemon_ > 0) {
        ::kill(daemon_, SIGTERM);
        int status = 0;
        ::waitpid(daemon_, &status, 0);
    }
    // Empty only when mkdtemp failed.
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
}

const PrivateSessionBus *PrivateSessionBus::Current() {
    return currentBus;
}

StandInFileManager::StandInFileManager(const QString &busAddress, int answerDelayMs)
    : address_(busAddress), answerDelayMs_(answerDelayMs) {
    // The acquire blocks until run() releases. Registered() therefore holds its final value once
    // the constructor returns.
    start();
    // run() tells once the name is owned, or that it could not be.
    ready_.acquire();
}

StandInFileManager::~StandInFileManager() {
    // quit() ends the exec() in run(). When registration failed, run() has already returned and
    // wait() does not block.
    quit();
    wait();
}

void StandInFileManager::run() {
    const QString connectionName = QStringLiteral("stand-in file manager");
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, connectionName);
        // The object is created on this thread, so calls to its slots run in this thread's exec()
        // loop and not on the test's thread.
        FileManagerObject object(this);
        // Short-circuits: nothing is registered without a connection, and the name is claimed only
        // after the object is in place.
        registered_ =
            bus.isConnected() &&
            bus.registerObject("/org/freedesktop/FileManager1", &object, QDBusConnection::ExportAllSlots) &&
            bus.registerService("org.freedesktop.FileManager1");
        // Released on failure as well, so the constructor never waits forever.
        ready_.release();
        if (registered_)
            exec();
        // Undone before the object is destroyed at the closing brace.
        bus.unregisterService("org.freedesktop.FileManager1");
        bus.unregisterObject("/org/freedesktop/FileManager1");
    }
    // Called after the scope, so the local connection object is already gone.
    QDBusConnection::disconnectFromBus(connectionName);
}

QList<QStringList> StandInFileManager::Calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
}

void StandInFileManager::Record(const QStringList &addresses) {
    QMutexLocker lock(&mutex_);
    calls_ << addresses;
}

#include "SessionBus.moc"
