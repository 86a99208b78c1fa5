// The STL fixtures and every input kept from the stl_file fuzz target
// (tests/data/fuzz/stl_file/) replay through the target's own checks.
#include <gtest/gtest.h>

#include "../../fuzz/stl_file.h"
#include "model_forms.h"
#include "support/fuzz_replay.h"

namespace stl_file_fuzz_test {

TEST(StlFileFuzz, KeptInputsAndFixturesKeepTheInvariants) {
  const int replayed = fuzzreplay::ReplayFolders({"fuzz/stl_file", "model3d"}, [](const std::string& bytes) {
    modeltest::ModelForms f;
    fuzz::StlFile(fuzzreplay::Data(bytes), bytes.size());
  });
  EXPECT_GE(replayed, 3);
}

}  // namespace stl_file_fuzz_test
