#pragma once

// The program's entry: creates the twenty windows, runs the message loop until
// the main window closes, and destroys the windows in reverse order.
int ProgramMain(int argc, char** argv);
