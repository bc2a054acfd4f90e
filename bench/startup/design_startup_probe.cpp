#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

// A third baseline: the least of the program's design that its first frame shows, built from
// plain Qt widgets: a menu bar with two menus, a toolbar of six checkable page buttons with
// captions under one-colour icons (the first checked), and one line of text.
int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenuBar *menus = window.menuBar();
    menus->addMenu("Edit")->addAction("Undo");
    menus->addMenu("Help")->addAction("About Corvane 2");
    QToolBar *toolbar = window.addToolBar("Pages");
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QPixmap picture(32, 32);
    picture.fill(Qt::darkGray);
    for (const char *caption : {"Simple", "Advanced", "Backup", "Restore", "Plugins", "Folders"})
        toolbar->addAction(QIcon(picture), caption)->setCheckable(true);
    toolbar->actions().first()->setChecked(true);
    window.setCentralWidget(new QLabel("Create a Backup of all your Pro Tools preferences."));
    return ShowUntilFirstPaint(app, window);
}
