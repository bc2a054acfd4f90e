#pragma once

#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <sys/types.h>

// A D-Bus session bus of the test's own: a dbus-daemon started for this process, with no services
// to start on demand, so nothing on it answers unless a test puts it there. Stopped when the
// object goes. When dbus-daemon is missing, Started() is false and Problem() says why.
class PrivateSessionBus {
  public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool Started() const { return !address_.isEmpty(); }
    QString Address() const { return address_; }
    QString Problem() const { return problem_; }

    // The bus the test main started for this process, or nullptr.
    static const PrivateSessionBus *Current();

  private:
    QString address_;
    QString problem_;
    QString folder_;
    pid_t daemon_ = -1;
};

// Stands in for the desktop's file manager on a bus: owns org.freedesktop.FileManager1 and
// records each ShowItems call, answering after `answerDelayMs`. It answers from a thread of its
// own, so a caller that blocks while it waits for the answer still gets one.
class StandInFileManager : public QThread {
    Q_OBJECT
  public:
    explicit StandInFileManager(const QString &busAddress, int answerDelayMs = 0);
    ~StandInFileManager() override;

    // True once the name is owned on the bus.
    bool Registered() const { return registered_; }
    // The item addresses of each call, oldest first.
    QList<QStringList> Calls() const;
    void Record(const QStringList &addresses);
    int AnswerDelay() const { return answerDelayMs_; }

  protected:
    void run() override;

  private:
    QString address_;
    int answerDelayMs_;
    bool registered_ = false;
    mutable QMutex mutex_;
    QList<QStringList> calls_;
    QSemaphore ready_;
};
