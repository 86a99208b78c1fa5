#pragma once
// The STEP plates of the benchmarks: N cylindrical through-holes in a plate,
// written by bench/step_writer (where OpenCascade is found) into the build
// folder the first time a benchmark needs them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace step_plates {

inline std::string PlateFile(int holes) { return std::string(ZARNO_STEP_BENCH_DATA) + "/plate_" + std::to_string(holes) + ".stp"; }

#ifdef ZARNO_STEP_WRITER
// Writes a plate with the fixture writer when it is missing; false when that
// fails. The writer's report goes nowhere.
inline bool MakePlate(int holes) {
  const std::string file = PlateFile(holes);
  if (std::filesystem::exists(file)) return true;
  std::filesystem::create_directories(ZARNO_STEP_BENCH_DATA);
  const std::string writer = ZARNO_STEP_WRITER, count = std::to_string(holes), flag = "--plate";
  std::vector<char*> argv = {const_cast<char*>(writer.c_str()), const_cast<char*>(flag.c_str()),
                             const_cast<char*>(count.c_str()), const_cast<char*>(file.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const bool started = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

}  // namespace step_plates
