#pragma once

#include "platform/SingleInstance.h"

// The program's start-up after the application object exists: the quit signals, the claim of the
// single running copy, the message handler of the engines, the menu bar, the application's
// Opening, then the main window. Anything but First means another copy of the program runs for
// this user: this start has then touched neither the log nor the settings and should end.
InstanceRole StartProgram();
