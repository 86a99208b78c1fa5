/*
 * Fuzzer entry calling StartProgram before each run of the engraving-font target.
 */
#include "engraving_font.h"
#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  return fuzz::EngravingFont(data, size);
}
