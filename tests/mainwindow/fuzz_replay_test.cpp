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
// The fuzz targets' program folder is copied from the default one.
#ifndef ZARNO_RESOURCE_HOME
#define ZARNO_RESOURCE_HOME ResourceHome()
#endif
#include "../../fuzz/program.h"

namespace fuzz_replay_test {

// A fuzz process's program folder goes when the process exits; one left by a
// process that ended without its exit steps goes with the next start.
TEST(FuzzProgramFolderDeathTest, NoFolderOutlivesItsProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  TempFolder folder;
  const std::string note = folder.path("made");
  auto made = [&] { return FileBytes(note); };
  EXPECT_EXIT(
      {
        WriteFile(note, fuzz::MakeProgramFolder());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  ASSERT_NE(made(), "<missing>");
  EXPECT_FALSE(std::filesystem::exists(made())) << made();
  EXPECT_EXIT(
      {
        WriteFile(note, fuzz::MakeProgramFolder());
        _exit(3);
      },
      testing::ExitedWithCode(3), "");
  ASSERT_TRUE(std::filesystem::exists(made())) << "a crash leaves it";
  fuzz::RemoveStaleProgramFolders();
  EXPECT_FALSE(std::filesystem::exists(made())) << made();
}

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
