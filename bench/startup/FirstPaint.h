#pragma once

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

// Prints "shown" and ends the process once the window's first frame is painted and handed to the
// screen. The driver times from starting the process to reading that line.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget *window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painting_) {
            painting_ = true;
            // Runs once the paint that began here, children included, has been flushed.
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    bool painting_ = false;
};
