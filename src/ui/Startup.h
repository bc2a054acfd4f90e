#pragma once

// The program's start-up after the application object exists: the quit signals, the message
// handler of the engines, the menu bar, the application's Opening, then the main window.
void StartProgram();
