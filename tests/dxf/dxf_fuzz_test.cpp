// The DXF fuzz target's checks on every input it kept
// (tests/data/fuzz/dxf_file/, when it kept any) and on the reader's fixtures.
#include <gtest/gtest.h>

#include "../../fuzz/dxf_file.h"
#include "support/fuzz_replay.h"

namespace dxf_fuzz_test {

TEST(DxfFuzz, KeptInputsAndFixturesReplay) {
  const int replayed = fuzzreplay::ReplayFolders({"fuzz/dxf_file", "dxf"}, [](const std::string& bytes) {
    EXPECT_EQ(fuzz::DxfFile(fuzzreplay::Data(bytes), bytes.size()), 0);
  });
  EXPECT_GT(replayed, 0);
}

}  // namespace dxf_fuzz_test
