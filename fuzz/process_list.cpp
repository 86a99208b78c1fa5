/*
 * Fuzz entry that runs each input through ProcessList on one program store reused across inputs.
 */
#include "process_list.h"
#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  static TFormaProgram program;
  return fuzz::ProcessList(data, size, program);
}
