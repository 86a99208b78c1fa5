// The STEP fixtures and every input kept from the step_file fuzz target
// (tests/data/fuzz/step_file/) replay through the target's own checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "../../fuzz/step_file.h"
#include "step_forms.h"
#include "support/fuzz_replay.h"

namespace step_file_fuzz_test {

TEST(StepFileFuzz, KeptInputsAndFixturesKeepTheInvariants) {
  const int replayed = ReplayFuzzInputs(
      {"fuzz/step_file", "step"}, [](const std::filesystem::path&) { return true; },
      [](const std::string& bytes) {
        steptest::StepForms f;
        fuzz::StepFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      });
  EXPECT_GE(replayed, 22);
}

}  // namespace step_file_fuzz_test
