#pragma once
// Replays files through a fuzz target's own checks: the inputs kept from the
// target (tests/data/fuzz/TARGET/) and the fixtures that seed it. A broken
// invariant fails the test with the file's path.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "../../fuzz/checks.h"
#include "support/world.h"

// Runs Replay(bytes) for every file of the folders under tests/data that
// Take(path) accepts; the number of files replayed.
template <class Take, class Replay>
int ReplayFuzzInputs(std::initializer_list<const char*> Folders, Take&& take, Replay&& replay) {
  struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  int replayed = 0;
  for (const char* folder : Folders) {
    const fs::path path = fs::path(ZARNO_TEST_DATA) / folder;
    if (!fs::is_directory(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      if (!take(entry.path())) continue;
      const std::string bytes = FileBytes(entry.path().string());
      try {
        replay(bytes);
      } catch (const Broken& broken) {
        ADD_FAILURE() << entry.path() << ": " << broken.what();
      }
      ++replayed;
    }
  }
  return replayed;
}

namespace fuzzreplay {

// Runs each kept input of the target (tests/data/fuzz/TARGET/); the number
// of inputs run.
inline int Replay(const char* target, const std::function<void(const std::uint8_t*, std::size_t)>& run) {
  const std::string folder = std::string("fuzz/") + target;
  return ReplayFuzzInputs(
      {folder.c_str()}, [](const std::filesystem::path&) { return true; },
      [&run](const std::string& bytes) { run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); });
}

// Calls replay with the bytes of every file in the folders below the test
// data, the scripts that write fixtures passed over; how many files it
// replayed.
inline int ReplayFolders(std::initializer_list<const char*> folders,
                         const std::function<void(const std::string& bytes)>& replay) {
  return ReplayFuzzInputs(
      folders, [](const std::filesystem::path& path) { return path.extension() != ".py"; }, replay);
}

// The bytes as a fuzz target takes them.
inline const std::uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

}  // namespace fuzzreplay
