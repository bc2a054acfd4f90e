#pragma once

#include <functional>

// Calls `quit` on the event loop when the process is asked to end (SIGTERM, SIGINT, SIGHUP),
// so that a session logout closes the program the ordinary way.
void QuitOnTerminationSignals(std::function<void()> quit);
