#include "FirstPaint.h"
#include "app/Application.h"
#include "ui/Startup.h"
#include "ui/main/MainWindow.h"

// The program's own start-up, up to the main window's first paint.
int main(int argc, char *argv[]) {
    Application app(argc, argv);
    if (StartProgram() != InstanceRole::First)
        return 1;
    FirstPaint probe(MainWindow::openInstance());
    return app.exec();
}
