// The slot file fixtures and every input kept from the slot_file fuzz target
// (tests/data/fuzz/slot_file/) replay through the target's own checks.
#include <gtest/gtest.h>

#include "../../fuzz/slot_file.h"
#include "model_forms.h"
#include "support/fuzz_replay.h"

namespace slot_file_fuzz_test {

TEST(SlotFileFuzz, KeptInputsAndFixturesKeepTheInvariants) {
  const int replayed = fuzzreplay::ReplayFolders({"fuzz/slot_file", "model3d"}, [](const std::string& bytes) {
    modeltest::ModelForms f;
    fuzz::SlotFile(fuzzreplay::Data(bytes), bytes.size());
  });
  EXPECT_GE(replayed, 2);
}

}  // namespace slot_file_fuzz_test
