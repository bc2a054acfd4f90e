#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>

// The baseline: an empty main window, up to its first paint; at its own size, or at the size
// "--size WxH" asks.
int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    return ShowUntilFirstPaint(app, window);
}
