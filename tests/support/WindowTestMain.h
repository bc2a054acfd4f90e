#pragma once

// The body of the window tests' mains: runs every test of the process offscreen on one 1920 x 1080
// screen, large enough for the window at 1000 x 500 and for remembered positions away from the
// centre, with the program's application object, and message boxes recorded, not shown. Gives
// the process's exit status.
int RunWindowTests(int argc, char **argv);
