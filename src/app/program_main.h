#pragma once
#include "app/command_line.h"

// The program's entry: reads the command line (--help lists the options; a
// command line that cannot start is one line on standard error and exit code
// 2, before any window), checks for a display, creates the application and
// the Qt platform, then runs RunProgram.
int ProgramMain(int argc, char** argv);

// Everything after the toolkit is up, on the platform in use: completes the
// program folder, creates the twenty windows, runs the start-up steps and the
// message loop until the main window closes or an exit signal arrives (which
// asks nothing and takes the same exit steps), and destroys the windows in
// reverse order. Problems met at start are told once the interface language
// is known. The result is the exit code: 128 + the signal's number after a
// signal. A request for the DXF or the model window alone runs that window
// instead of the main window, until it closes.
int RunProgram(const StartRequest& request = {});
