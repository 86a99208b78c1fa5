// The STL fixtures and every input kept from the stl_file fuzz target
// (tests/data/fuzz/stl_file/) replay through the target's own checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "../../fuzz/stl_file.h"
#include "model_forms.h"

namespace stl_file_fuzz_test {

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(StlFileFuzz, KeptInputsAndFixturesKeepTheInvariants) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  int replayed = 0;
  for (const char* folder : {"fuzz/stl_file", "model3d"}) {
    const fs::path path = fs::path(ZARNO_TEST_DATA) / folder;
    if (!fs::is_directory(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      if (entry.path().extension() == ".py") continue;
      modeltest::ModelForms f;
      const std::string bytes = FileBytes(entry.path().string());
      try {
        fuzz::StlFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      } catch (const Broken& broken) {
        ADD_FAILURE() << entry.path() << ": " << broken.what();
      }
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 3);
}

}  // namespace stl_file_fuzz_test
