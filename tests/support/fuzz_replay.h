#pragma once
// Replays files through a fuzz target's own checks: the inputs the target
// kept (tests/data/fuzz/TARGET/) and a reader's fixtures. A broken invariant
// fails the test with the file's path instead of aborting the run.
// Include it in a test binary whose target defines ZARNO_TEST_DATA.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "../../fuzz/checks.h"
#include "support/world.h"

namespace fuzzreplay {

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Calls replay with the bytes of every file in the folders below the test
// data that exist (the scripts that write fixtures passed over); returns how
// many files it replayed.
inline int ReplayFolders(std::initializer_list<const char*> folders,
                         const std::function<void(const std::string& bytes)>& replay) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  int replayed = 0;
  for (const char* folder : folders) {
    const fs::path path = fs::path(ZARNO_TEST_DATA) / folder;
    if (!fs::is_directory(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      if (entry.path().extension() == ".py") continue;
      const std::string bytes = FileBytes(entry.path().string());
      try {
        SCOPED_TRACE(entry.path().string());
        replay(bytes);
      } catch (const Broken& broken) {
        ADD_FAILURE() << entry.path() << ": " << broken.what();
      }
      ++replayed;
    }
  }
  return replayed;
}

// The bytes as a fuzz target takes them.
inline const std::uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

}  // namespace fuzzreplay
