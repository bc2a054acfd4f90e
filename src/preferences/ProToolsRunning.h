#pragma once

#include <QStringList>

namespace Corvane {
// True when an application named "Pro Tools" runs (the whole name, in any letter case).
bool IsProToolsRunning();
// The same test over a given list of application names.
bool IsProToolsRunning(const QStringList &applicationNames);
} // namespace Corvane
