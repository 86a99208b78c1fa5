/*
 * Runs the NC generator target on each input, reusing one static program.
 */
#include "nc_generators.h"
#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  static TFormaProgram program;
  return fuzz::NcGenerators(data, size, program);
}
