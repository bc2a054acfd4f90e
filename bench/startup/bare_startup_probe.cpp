#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>

// The baseline: an empty main window, up to its first paint.
int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    FirstPaint probe(&window);
    window.show();
    return app.exec();
}
