/*
 * Fuzz entry that starts the program, creates the sketch window once, then runs SketchFile.
 */
#include "program.h"
#include "sketch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  static TFormaSketch* sketch = CreateForm<TFormaSketch>();
  (void)sketch;
  return fuzz::SketchFile(data, size);
}
