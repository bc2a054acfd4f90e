#pragma once

#include "App.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

// The one application object. It refuses a quit while App::Event_CancelClosing says so, runs
// App::Event_Closing when the application quits, and keeps any error that escapes an event
// handler from ending the program.
class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int &argc, char **argv);

    // The application's menu bar (the main window shows the same one).
    void SetMenuBar(QMenuBar *menuBar) { menuBar_ = menuBar; }
    QMenuBar *MenuBar() const { return menuBar_; }

    bool notify(QObject *receiver, QEvent *event) override;

  protected:
    bool event(QEvent *event) override;

  private:
    QPointer<QMenuBar> menuBar_;
};
