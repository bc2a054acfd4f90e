#pragma once

#include <QMainWindow>
#include <QPushButton>

// The program's main window.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The open main window, made and shown when none is open.
    static MainWindow *instance();
    // The open main window, or nullptr; never makes one.
    static MainWindow *openInstance();

    QPushButton *ButtonTrashPreferences = nullptr;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    MainWindow();
};
