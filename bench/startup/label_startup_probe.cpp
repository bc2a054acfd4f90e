#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// A second baseline: a main window that shows one line of text, so that the font set-up that any
// window with text pays is counted too.
int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel("Create a Backup of all your Pro Tools preferences."));
    return ShowUntilFirstPaint(app, window);
}
