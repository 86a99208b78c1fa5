#pragma once
// The inputs kept from a fuzz target (tests/data/fuzz/TARGET/) replayed as a
// test: a broken invariant fails the test, naming the input, instead of
// ending the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "../../fuzz/checks.h"
#include "support/world.h"

namespace fuzzreplay {

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs each kept input of the target; the number of inputs run.
inline int Replay(const char* target, const std::function<void(const std::uint8_t*, std::size_t)>& run) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ZARNO_TEST_DATA) / "fuzz" / target;
  int replayed = 0;
  if (!fs::is_directory(folder)) return replayed;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string bytes = FileBytes(entry.path().string());
    try {
      run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const Broken& broken) {
      ADD_FAILURE() << entry.path() << ": " << broken.what();
    }
    ++replayed;
  }
  return replayed;
}

}  // namespace fuzzreplay
