/*
 * Fuzz entry: the model form is made on the first call only, and each input goes to StlFile.
 */
#include "stl_file.h"

#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  static const bool model = (CreateForm<TFormaModel>(), true);
  (void)model;
  return fuzz::StlFile(data, size);
}
