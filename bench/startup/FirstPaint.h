#pragma once

#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

// Prints "shown" and ends the process at the window's first paint: the moment the window is on
// screen. The driver times from starting the process to reading that line.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget *window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};
