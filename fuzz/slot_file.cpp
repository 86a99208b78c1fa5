/*
 * Fuzz entry that makes the shared program state once, then runs SlotFile on each input.
 */
#include "slot_file.h"

#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  return fuzz::SlotFile(data, size);
}
