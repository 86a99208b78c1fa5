#pragma once
// Reading small NC programs from files of their own in tests.
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "interpreter_helpers.h"
#include "machining/program_form.h"
#include "support/world.h"

namespace ncreadertest {

inline std::string Data(const std::string& name) { return std::string(ZARNO_TEST_DATA) + "/ncreader/" + name; }

struct Reader {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  // In a language, so that each message has a text of its own.
  TFormaSettings& settings = [](TFormaSettings& s) -> TFormaSettings& {
    s.SetLanguage(1);
    return s;
  }(world.create<TFormaSettings>());
  TempFolder folder;
  interpretertest::Program program;

  // Reads Text from a file of its own.
  bool Read(const std::string& text, const std::string& name = "program.nc") {
    WriteFile(folder.path(name), text);
    return program.ReadNcProgram(folder.path(name));
  }
  const TFormaProgram::GeomT& Element(int i) const { return *program.ProgramElement(i); }
  int Messages() const {
    int n = 0;
    for (const auto& asked : world.Platform.AskedLog) n += asked.kind == "message";
    return n;
  }
};

// The message of a read that drew nothing, with why.
inline std::string NoMove(const TFormaSettings::MessageInfoT& m, std::string TFormaSettings::MessageInfoT::*why) {
  return m.NcProgramNoMove + "\r\n" + m.*why;
}

// The texts of the messages a read showed, in order.
inline std::vector<std::string> Said(const Reader& r) {
  std::vector<std::string> said;
  for (const auto& asked : r.world.Platform.AskedLog)
    if (asked.kind == "message") said.push_back(asked.text);
  return said;
}

}  // namespace ncreadertest
