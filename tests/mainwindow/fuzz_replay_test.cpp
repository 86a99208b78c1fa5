// The inputs kept from the project file's fuzz target, replayed on the
// windows a project touches.
#include <gtest/gtest.h>

#include "../../fuzz/project_file.h"
#include "core/settings_form.h"
#include "mainwindow/project_settings_form.h"
#include "support/fuzz_replay.h"

namespace fuzz_replay_test {

TEST(FuzzReplay, KeptProjectFiles) {
  const int replayed = fuzzreplay::Replay("project_file", [](const std::uint8_t* data, std::size_t size) {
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
  EXPECT_GT(replayed, 0);
}

}  // namespace fuzz_replay_test
