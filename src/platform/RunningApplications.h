#pragma once

#include <QStringList>

// The names of the applications running on this computer, as the system shows them.
namespace RunningApplications {
// One name per running application, in the system's order. An application that ends while
// the list is made is left out.
QStringList Names();
} // namespace RunningApplications
