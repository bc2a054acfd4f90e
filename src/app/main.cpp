#include "app/Application.h"
#include "ui/Startup.h"

int main(int argc, char *argv[]) {
    // Qt 6 scales for high-resolution screens and follows the system's dark appearance by itself.
    Application app(argc, argv);
    if (const InstanceRole role = StartProgram(); role != InstanceRole::First)
        return role == InstanceRole::RunningCopyCameForward ? 0 : 1;
    return app.exec();
}
