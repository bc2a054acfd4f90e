/*
 * Sets the application's names and version, ties App::Event_Closing to the quit signal, refuses
 * quit events while App::Event_CancelClosing returns true, and turns exceptions thrown during
 * event delivery into a log line and a message box.
 */
#include "Application.h"

#include "platform/Dialogs.h"

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationName("Corvane 2");
    setApplicationDisplayName("Corvane 2");
    setOrganizationName("Corvane");
    setApplicationVersion(App::Version());
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Closing);
}

bool Application::event(QEvent *event) {
    // Returning true with the event ignored keeps QApplication from acting on the quit.
    if (event->type() == QEvent::Quit && App::Event_CancelClosing()) {
        event->ignore();
        return true;
    }
    return QApplication::event(event);
}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        const QString text = QString::fromStdString(error.what());
        App::Log("Unexpected error: " + text);
        Dialogs::MessageBox("An unexpected error occurred:\n" + text);
    } catch (...) {
        App::Log("Unexpected error");
        Dialogs::MessageBox("An unexpected error occurred.");
    }
    return false;
}
