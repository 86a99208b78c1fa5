#pragma once
// The wavy STL surfaces of the model benchmarks: N = 250,000 and 4N =
// 1,000,000 facets, binary and ASCII, and a binary torus of 4N facets whose
// header begins with "solid", written by bench/make_stl.py into the build
// folder the first time a benchmark needs them.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace stl_files {

constexpr int kFacets = 250'000;

inline std::string StlFile(int facets, bool ascii) {
  return std::string(ZARNO_BENCH_DATA) + "/wave_" + std::to_string(facets) + (ascii ? "_ascii" : "_binary") + ".stl";
}

inline std::string TorusFile() {
  return std::string(ZARNO_BENCH_DATA) + "/torus_" + std::to_string(4 * kFacets) + "_binary.stl";
}

// Writes the files with numpy-stl when one is missing; false when that fails.
inline bool MakeFiles() {
  bool missing = !std::filesystem::exists(TorusFile());
  for (int facets : {kFacets, 4 * kFacets})
    for (bool ascii : {false, true}) missing = missing || !std::filesystem::exists(StlFile(facets, ascii));
  if (!missing) return true;
  const std::string python = "/usr/bin/python3", script = std::string(ZARNO_SOURCE_DIR) + "/bench/make_stl.py",
                    folder = ZARNO_BENCH_DATA;
  std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                             const_cast<char*>(folder.c_str()), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace stl_files
