/*
 * Fuzzer entry that passes each input to the DXF read target.
 */
#include "dxf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::DxfFile(data, size);
}
