/*
 * Runs the NC program read target on each input, reusing one static program.
 */
#include "nc_program.h"
#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  static TFormaProgram program;
  return fuzz::NcProgram(data, size, program);
}
