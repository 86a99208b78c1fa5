// The DXF fuzz target's checks on every input it kept
// (tests/data/fuzz/dxf_file/, when it kept any) and on the reader's fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "../../fuzz/dxf_file.h"
#include "dxf_test_helpers.h"

namespace dxf_fuzz_test {

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(DxfFuzz, KeptInputsAndFixturesReplay) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  int replayed = 0;
  for (const char* folder : {"fuzz/dxf_file", "dxf"}) {
    const fs::path path = fs::path(ZARNO_TEST_DATA) / folder;
    if (!fs::is_directory(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      if (entry.path().extension() == ".py") continue;
      const std::string bytes = FileBytes(entry.path().string());
      try {
        EXPECT_EQ(fuzz::DxfFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path();
      } catch (const Broken& broken) {
        ADD_FAILURE() << entry.path() << ": " << broken.what();
      }
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace dxf_fuzz_test
