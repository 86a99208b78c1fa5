// The file manager's scan of a customer tree: 200,000 files in 2,000
// folders, one file in ten a project, scanned for "zo" with a pump every 500
// entries, against findutils' `find DIR -iname '*.zo'` on the same tree, both
// in turn in every iteration (wall clock: find is another process). Reports
// scan/find (target: at most 2) and the pumps per run.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/folders.h"
#include "ui/platform.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFolders = 2000;
constexpr int kFilesPerFolder = 100;

// The tree, made once per run in the temporary folder and removed at exit.
struct Tree {
  std::string root;
  Tree() {
    root = (fs::temp_directory_path() / ("zarno-manager-bench-" + std::to_string(::getpid()))).string();
    const char* kinds[] = {".zo", ".dxf", ".txt", ".pdf", ".stp", "", ".DXF", ".step", ".stl", ".ZO"};
    for (int f = 0; f < kFolders; ++f) {
      const fs::path folder = fs::path(root) / ("customer" + std::to_string(f / 100)) / ("job" + std::to_string(f));
      fs::create_directories(folder);
      for (int i = 0; i < kFilesPerFolder; ++i) {
        const std::string name = "part" + std::to_string(i) + kinds[i % 10];
        if (FILE* file = std::fopen((folder / name).c_str(), "w")) std::fclose(file);
      }
    }
  }
  ~Tree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Tree& TheTree() {
  static const Tree tree;
  return tree;
}

// Runs find on the folder and reads its whole output; the number of lines.
std::size_t RunFind(const std::string& root) {
  int out[2];
  if (::pipe(out) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* argv[] = {"find", root.c_str(), "-iname", "*.zo", nullptr};
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::size_t lines = 0;
  char buffer[65536];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
  ::close(out[0]);
  if (spawned == 0) ::waitpid(pid, nullptr, 0);
  return lines;
}

void BM_ManagerScan(benchmark::State& state) {
  const Tree& tree = TheTree();
  ui::setPlatform(nullptr);  // the pump processes nothing here
  Clock::duration scan{}, find{};
  long pumps = 0;
  std::size_t found = 0, foundByFind = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::vector<std::string> list;
    FolderServices::FindFilesRecursive(tree.root, "zo", list, 500, [&pumps] {
      ui::pumpEvents();
      ++pumps;
      return true;
    });
    auto t1 = Clock::now();
    foundByFind = RunFind(tree.root);
    auto t2 = Clock::now();
    found = list.size();
    scan += t1 - t0;
    find += t2 - t1;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["scan_ms"] = std::chrono::duration<double, std::milli>(scan).count() / iterations;
  state.counters["find_ms"] = std::chrono::duration<double, std::milli>(find).count() / iterations;
  state.counters["scan/find"] = std::chrono::duration<double>(scan) / std::chrono::duration<double>(find);
  state.counters["pumps"] = static_cast<double>(pumps) / iterations;
  state.counters["files"] = static_cast<double>(found);
  if (found != foundByFind) state.SkipWithError("the scan and find found different counts");
}
BENCHMARK(BM_ManagerScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
