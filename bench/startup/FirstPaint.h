#pragma once

#include <QApplication>
#include <QEvent>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

// Prints "shown <width>x<height>" and ends the process once the window's first frame is painted
// and handed to the screen. The driver times from starting the process to reading that line.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget *window) : window_(window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painting_) {
            painting_ = true;
            // Runs once the paint that began here, children included, has been flushed.
            QTimer::singleShot(0, [size = window_->size()] {
                std::printf("shown %dx%d\n", size.width(), size.height());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    QWidget *window_;
    bool painting_ = false;
};

// The size a baseline window is shown at: "--size WxH" among the arguments, else its own.
inline QSize RequestedSize(const QStringList &arguments) {
    const int at = int(arguments.indexOf("--size"));
    if (at < 0 || at + 1 >= arguments.size())
        return {};
    const QStringList parts = arguments[at + 1].split('x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// Shows `window`, at the size "--size WxH" asks when it does, and runs the application until the
// window's first frame ends the process.
inline int ShowUntilFirstPaint(QApplication &app, QWidget &window) {
    if (const QSize size = RequestedSize(app.arguments()); size.isValid())
        window.resize(size);
    FirstPaint probe(&window);
    window.show();
    return app.exec();
}
