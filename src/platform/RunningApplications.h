#pragma once

#include <QStringList>
#include <functional>

// The names of the applications running on this computer, as the system shows them.
namespace RunningApplications {
// One name per running application, in the system's order. An application that ends while
// the list is made is left out.
QStringList Names();

// Where Names() takes its list from; an empty source means the system's own list. Tests use it
// to play a sequence of running and not running.
using Source = std::function<QStringList()>;
// Installs a source and returns the one it replaces.
Source SetSource(Source source);

// The system's own list (one implementation per operating system).
QStringList SystemNames();
} // namespace RunningApplications
