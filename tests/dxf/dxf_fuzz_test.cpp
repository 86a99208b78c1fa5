// Every input kept from the DXF fuzz target (tests/data/fuzz/dxf_file/)
// replays through the target's own checks, and so do the reader's fixtures.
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

int Replay(const std::string& bytes) {
  return fuzz::DxfFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(DxfFuzz, KeptInputsReplay) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(ZARNO_TEST_DATA) / "fuzz" / "dxf_file")) {
    try {
      EXPECT_EQ(Replay(FileBytes(entry.path().string())), 0) << entry.path();
    } catch (const Broken& broken) {
      ADD_FAILURE() << entry.path() << ": " << broken.what();
    }
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

TEST(DxfFuzz, TheFixturesKeepTheInvariants) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(fs::path(ZARNO_TEST_DATA) / "dxf")) {
    if (entry.path().extension() != ".dxf") continue;
    EXPECT_NO_THROW(Replay(FileBytes(entry.path().string()))) << entry.path();
  }
}

}  // namespace dxf_fuzz_test
