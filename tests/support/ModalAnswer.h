#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the next modal window of class `Window`: once one is shown, `answer` runs on it (and is
// expected to close it). It waits for the window to be shown, so code that runs event loops of its
// own before opening it (a network request) is answered too. A watchdog closes whatever modal
// window is still open after `watchdogMs`, so that a window nobody answers fails the test instead
// of waiting for a person. Both timers stop when the object goes.
template <class Window> class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(Window *)> answer, int watchdogMs = 5000)
        : answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (window == nullptr || !window->isVisible())
                return;
            poll_.stop();
            answered_ = true;
            answer_(window);
        });
        poll_.start(10);
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            watchdogFired_ = true;
            poll_.stop();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        watchdog_.start(watchdogMs);
    }

    // Whether a window of the class was shown and answered.
    bool Answered() const { return answered_; }
    // Whether a modal window was still open when time ran out.
    bool WatchdogFired() const { return watchdogFired_; }

  private:
    std::function<void(Window *)> answer_;
    QTimer poll_;
    QTimer watchdog_;
    bool answered_ = false;
    bool watchdogFired_ = false;
};
