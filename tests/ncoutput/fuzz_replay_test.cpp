// The inputs kept from the interpreter's and the generators' fuzz targets,
// replayed on the forms a run needs.
#include <gtest/gtest.h>

#include "../../fuzz/nc_generators.h"
#include "../../fuzz/process_list.h"
#include "support/fuzz_replay.h"

namespace fuzz_replay_test {

using Target = int (*)(const std::uint8_t*, std::size_t, TFormaProgram&);

TEST(FuzzReplay, KeptProcessListAndGeneratorInputs) {
  const std::pair<const char*, Target> targets[] = {{"process_list", fuzz::ProcessList},
                                                    {"nc_generators", fuzz::NcGenerators}};
  for (const auto& [name, target] : targets) {
    SCOPED_TRACE(name);
    const int replayed = fuzzreplay::Replay(name, [target](const std::uint8_t* data, std::size_t size) {
      World world;
      world.create<TFormaDaten>();
      world.create<TFormaGeom>();
      TFormaProgram program;
      target(data, size, program);
    });
    EXPECT_GT(replayed, 0);
  }
}

}  // namespace fuzz_replay_test
