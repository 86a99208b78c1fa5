#pragma once
// The STEP benchmarks' plates, written by bench/step_writer into the build
// folder the first time they are needed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// The plate of KIND ("plate" or "mixed") with HOLES holes.
inline std::string StepPlateFile(const std::string& kind, int holes) {
  return std::string(ZARNO_STEP_BENCH_DATA) + "/" + kind + "_" + std::to_string(holes) + ".stp";
}

#ifdef ZARNO_STEP_WRITER
// Writes the plate with the fixture writer when it is missing; false when
// that fails. The writer's report goes nowhere.
inline bool MakeStepPlate(const std::string& kind, int holes) {
  const std::string file = StepPlateFile(kind, holes);
  if (std::filesystem::exists(file)) return true;
  std::filesystem::create_directories(ZARNO_STEP_BENCH_DATA);
  const std::string writer = ZARNO_STEP_WRITER, count = std::to_string(holes), flag = "--" + kind;
  // Written beside and renamed when whole: a writer stopped half way leaves
  // no plate behind that a later run would take for finished.
  const std::string part = file + ".part";
  std::vector<char*> argv = {const_cast<char*>(writer.c_str()), const_cast<char*>(flag.c_str()),
                             const_cast<char*>(count.c_str()), const_cast<char*>(part.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const bool started = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::error_code failed;
  std::filesystem::rename(part, file, failed);
  return !failed;
}
#endif

// Why the plate of KIND with HOLES holes is not there to be read, after
// writing it where the writer is built; empty when it is there.
inline std::string MissingStepPlate(const std::string& kind, int holes) {
#ifdef ZARNO_STEP_WRITER
  if (!MakeStepPlate(kind, holes)) return "bench/step_writer could not write the plates";
#endif
  if (!std::filesystem::exists(StepPlateFile(kind, holes))) return "no plates (bench/step_writer needs OpenCascade)";
  return {};
}
