#pragma once
// Arbitrary bytes as an NC program file read for display. Invariants: at
// most the program list's limit of elements, every value finite and below
// 1e15, the busy flag clear after the read, and the read ends. An input may
// be one long line (a line of 80 KB nests its brackets 40,000 deep).
#include <fstream>

#include "checks.h"
#include "core/forms.h"
#include "machining/program_form.h"
#include "process_list.h"

namespace fuzz {

// The longest input: one long line and some.
constexpr std::size_t kNcProgramLongest = std::size_t{256} << 10;

// One input; -1 when the input is out of the target's range.
inline int NcProgram(const std::uint8_t* data, std::size_t size, TFormaProgram& program) {
  if (size > kNcProgramLongest) return -1;
  const std::string file = ScratchFile("program.nc");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Broken("the program file could not be written");
  }
  Application.BusyFlag = 0;
  program.ReadNcProgram(file);
  Check(Application.BusyFlag == 0, "the busy flag stays set after the read");
  Check(program.ProgramElementCount <= TFormaProgram::MaxProgramElements, "more elements than the list holds");
  processlist::CheckProgram(program);
  return 0;
}

}  // namespace fuzz
