#pragma once

#include "ThrowAwayEnvironment.h"

#include <QStringList>

// What start-up has done when an engine runs: a settings store, the program's log opened in the
// throw-away home and the master backup folder set (App::InitFolders). The texts engines show in
// message boxes are recorded instead. Everything is undone when it goes.
class EngineSession {
  public:
    explicit EngineSession(const ThrowAwayEnvironment &environment);
    ~EngineSession();
    EngineSession(const EngineSession &) = delete;
    EngineSession &operator=(const EngineSession &) = delete;

    // The messages logged since the session began, after the log's opening lines.
    QStringList RunLog() const;
    // The texts shown in message boxes, oldest first.
    QStringList messages;

  private:
    const ThrowAwayEnvironment &environment_;
    qsizetype openingLines_ = 0;
};
