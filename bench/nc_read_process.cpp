// The NC reader as a process of its own, for the benchmark that runs it side
// by side with LinuxCNC's rs274 on the same file: reads the file named by
// its argument and prints the number of program elements and the line at
// which the list filled (0 when it did not).
#include <cstdio>

#include "program_forms.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nc_read_process FILE\n");
    return 2;
  }
  ProgramForms forms;
  forms.program.ReadNcProgram(argv[1]);
  std::printf("%d %d\n", forms.program.ProgramElementCount, forms.program.NcProgramCutLine);
  return 0;
}
