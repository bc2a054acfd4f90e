#pragma once

#include <QMenuBar>

// The program's one menu bar: an Edit menu with the standard editing commands and a Help menu
// with the About command. Its menus and items are found by their object names.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
  public:
    // The shared menu bar, made at the first call.
    static MainMenuBar *instance();

    void EditMenu();
    void HelpMenu();

  private:
    MainMenuBar();
    QAction *AddItem(const QString &menuName, const QString &name, const QString &caption,
                     const char *shortcut);
};
