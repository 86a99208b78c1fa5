/*
 * Fuzz entry that starts the program, then creates the STEP window and the model window once, in
 * that order.
 */
#include "step_file.h"

#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartProgram();
  static const bool forms = (CreateForm<TFormaStep>(), CreateForm<TFormaModel>(), true);
  (void)forms;
  return fuzz::StepFile(data, size);
}
