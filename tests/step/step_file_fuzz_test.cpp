// The STEP fixtures and every input kept from the step_file fuzz target
// (tests/data/fuzz/step_file/) replay through the target's own checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "../../fuzz/step_file.h"
#include "step_forms.h"

namespace step_file_fuzz_test {

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(StepFileFuzz, KeptInputsAndFixturesKeepTheInvariants) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  int replayed = 0;
  for (const char* folder : {"fuzz/step_file", "step"}) {
    const fs::path path = fs::path(ZARNO_TEST_DATA) / folder;
    if (!fs::is_directory(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      steptest::StepForms f;
      const std::string bytes = FileBytes(entry.path().string());
      try {
        fuzz::StepFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      } catch (const Broken& broken) {
        ADD_FAILURE() << entry.path() << ": " << broken.what();
      }
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 22);
}

}  // namespace step_file_fuzz_test
