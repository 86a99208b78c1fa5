/*
 * Hands the whole command line to ProgramMain and returns its exit code.
 */
#include "app/program_main.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv); }
