#include "MainWindow.h"

#include "app/App.h"
#include "ui/MainMenuBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

MainWindow *MainWindow::openInstance() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    }
    return nullptr;
}

MainWindow *MainWindow::instance() {
    if (MainWindow *open = openInstance())
        return open;
    auto *window = new MainWindow();
    window->show();
    return window;
}

MainWindow::MainWindow() {
    setObjectName("MainWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Corvane 2");
    setMenuBar(MainMenuBar::instance());

    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    ButtonTrashPreferences = new QPushButton("Trash Pro Tools Preferences", page);
    ButtonTrashPreferences->setObjectName("ButtonTrashPreferences");
    layout->addWidget(ButtonTrashPreferences);
    setCentralWidget(page);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A simple trash run must finish before the window (and so the program) goes away.
    if (App::Event_CancelClosing()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
