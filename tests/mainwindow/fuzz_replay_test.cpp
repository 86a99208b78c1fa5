// The inputs kept from the fuzz targets of the project file, the process
// interpreter and the NC generators, replayed on the windows each touches.
#include <gtest/gtest.h>

#include "../../fuzz/nc_generators.h"
#include "../../fuzz/nc_program.h"
#include "../../fuzz/process_list.h"
#include "../../fuzz/project_file.h"
#include "core/settings_form.h"
#include "mainwindow/project_settings_form.h"
#include "support/fuzz_replay.h"

namespace fuzz_replay_test {

using ProgramTarget = int (*)(const std::uint8_t*, std::size_t, TFormaProgram&);

TEST(FuzzReplay, KeptProjectProcessAndGeneratorInputs) {
  int replayed = fuzzreplay::Replay("project_file", [](const std::uint8_t* data, std::size_t size) {
    World world;
    // The windows below the main window reach its tool path through it.
    struct ProgramGlobal {
      explicit ProgramGlobal(TForma& main) { FormaProgram = &main; }
      ~ProgramGlobal() { FormaProgram = nullptr; }
    } program(world.create<TForma>());
    world.create<TFormaDaten>();
    world.create<TFormaGeom>();
    world.create<TFormaStringGrid>();
    world.create<TFormaProjectSettings>();
    world.create<TFormaSettings>().SetLanguage(1);
    fuzz::ProjectFile(data, size);
  });
  const std::pair<const char*, ProgramTarget> targets[] = {{"process_list", fuzz::ProcessList},
                                                           {"nc_generators", fuzz::NcGenerators},
                                                           {"nc_program", fuzz::NcProgram}};
  for (const auto& [name, target] : targets)
    replayed += fuzzreplay::Replay(name, [target](const std::uint8_t* data, std::size_t size) {
      World world;
      world.create<TFormaDaten>();
      world.create<TFormaGeom>();
      TFormaProgram program;
      target(data, size, program);
    });
  EXPECT_GT(replayed, 0);
}

}  // namespace fuzz_replay_test
