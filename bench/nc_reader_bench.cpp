// Reading an NC program for display should take no longer than a control's
// own interpreter needs for it. The programs (written into the build folder
// the first time this benchmark runs) are ISO milling programs of 1,000,000
// and 250,000 lines in the words both readers take: G0..G3 with X, Y, Z, I,
// J, R, F and S, G90 and G91, N numbers, comments and M2 at the end. One
// line in ten makes a move; the others repeat the position, set F or S, or
// comment, so that the read ends at the file's end and not at the program
// list's limit.
//
// BM_NcReadOverRs274 reads the large program with ReadNcProgram (file read
// and FinalizeProgram included) and runs LinuxCNC's standalone interpreter
// on it as a process (rs274 -g, canonical calls to a temporary file), where
// bench.sh installed it (ZARNO_BENCH_PACKAGES); a run counts only when rs274
// exits with 0:
//   rs274_ratio = ReadNcProgram / rs274        (target ≤ 0.5).
// Without rs274 it reports our time alone. BM_NcReadGrowth reads the small
// and the large program in turn:
//   growth = time(1,000,000) / time(250,000)   (target ≤ 4.4).
// Times are processor times (of this thread, or of the process), each side's
// the fastest of its iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_forms.h"
#include "thread_clock.h"

namespace {

using Clock = ThreadClock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr const char* kRs274 = "/usr/bin/rs274";

// Writes the program of Lines lines: a header without moves, then blocks of
// ten lines with one move each (lines, arcs by centre and by radius, an
// incremental line), walking a field of 1000 × 1000 row by row.
void WriteProgram(const std::string& path, int lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  int n = 0;
  auto line = [&out, &n](const std::string& text) { out << 'N' << ++n << ' ' << text << '\n'; };
  line("G21 G17 G90 G94");
  for (int i = 0; i < 17; ++i) line("(header line " + std::to_string(i) + ")");
  line("G0 X0 Y0 Z-1");
  line("G1 F300 S1000");
  int x = 0, y = 0;
  const auto xy = [&x, &y] { return "X" + std::to_string(x) + " Y" + std::to_string(y); };
  for (int block = 0; n + 11 <= lines; ++block) {
    if (x >= 1000) {
      x = 0;
      y = (y + 10) % 1000;
      line("G90 G1 " + xy() + " Z-1");
    } else {
      switch (block % 4) {
        case 0: x += 10; line("G90 G1 " + xy() + " Z-1"); break;
        case 1: x += 10; line("G90 G2 " + xy() + " I5 J0"); break;
        case 2: x += 10; line("G90 G3 " + xy() + " R6"); break;
        default: x += 10; line("G91 G1 X10 Y0"); break;
      }
    }
    // The words G1 again: rs274 refuses an arc's modal G2 or G3 on a line
    // without its centre, even when the line does not move.
    line("G90 G1 " + xy());
    line("F" + std::to_string(200 + block % 7 * 50));
    line("S" + std::to_string(1000 + block % 5 * 100));
    line("(block " + std::to_string(block) + ")");
    line("G1 " + xy() + " Z-1");
    line("G91 X0 Y0");
    line("G90");
    line("(the same position)");
    line("G0 " + xy());
  }
  line("M2");
}

// The path of the program of Lines lines, written first when it is missing.
std::string Program(int lines) {
  const std::string folder = ZARNO_NC_BENCH_DATA;
  const std::string path = folder + "/program_" + std::to_string(lines) + ".ngc";
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(folder);
    WriteProgram(path + ".part", lines);
    std::filesystem::rename(path + ".part", path);
  }
  return path;
}

// Each read starts from an empty program list and an empty work list: the
// read would otherwise clear the program and the lines of the read before,
// and a small read would be timed with freeing a large one, or reuse its
// room.
Clock::duration ReadWithZarno(ProgramForms& forms, const std::string& path, std::int32_t& elements) {
  forms.program.ClearProgram();
  std::vector<std::string>().swap(forms.program.ScratchTextList());
  const auto t0 = Clock::now();
  forms.program.ReadNcProgram(path);
  const auto time = Clock::now() - t0;
  elements = forms.program.ProgramElementCount;
  return time;
}

// rs274 as a process: false when it is missing or does not exit with 0.
bool ReadWithRs274(const std::string& path, Clock::duration& time) {
  if (!std::filesystem::exists(kRs274)) return false;
  const std::string out = std::string(ZARNO_NC_BENCH_DATA) + "/rs274.out";
  const std::string command = std::string(kRs274) + " -g '" + path + "' '" + out + "' > /dev/null 2>&1 < /dev/null";
  const auto t0 = ChildrenTime();
  const int status = std::system(command.c_str());
  time = ChildrenTime() - t0;
  std::filesystem::remove(out);
  return status == 0;
}

void BM_NcReadOverRs274(benchmark::State& state) {
  const std::string path = Program(1'000'000);
  ProgramForms forms;
  Clock::duration ours = Clock::duration::max(), theirs = Clock::duration::max();
  std::int32_t elements = 0;
  bool compared = true;
  for (auto _ : state) {
    ours = std::min(ours, ReadWithZarno(forms, path, elements));
    Clock::duration t{};
    if (compared && ReadWithRs274(path, t)) theirs = std::min(theirs, t);
    else compared = false;
  }
  // A read cut short at the list's limit would time less than the file.
  if (forms.program.NcProgramCutLine != 0) state.SkipWithError("the program list filled before the file's end");
  state.counters["zarno_s"] = Seconds(ours);
  state.counters["elements"] = elements;
  if (compared) {
    state.counters["rs274_s"] = Seconds(theirs);
    state.counters["rs274_ratio"] = Seconds(ours) / Seconds(theirs);
  }
}

void BM_NcReadGrowth(benchmark::State& state) {
  const std::string small = Program(250'000);
  const std::string large = Program(1'000'000);
  ProgramForms forms;
  Clock::duration smallTime = Clock::duration::max(), largeTime = Clock::duration::max();
  std::int32_t elements = 0;
  for (auto _ : state) {
    smallTime = std::min(smallTime, ReadWithZarno(forms, small, elements));
    largeTime = std::min(largeTime, ReadWithZarno(forms, large, elements));
  }
  if (forms.program.NcProgramCutLine != 0) state.SkipWithError("the program list filled before the file's end");
  state.counters["growth"] = Seconds(largeTime) / Seconds(smallTime);
  state.counters["quarter_s"] = Seconds(smallTime);
  state.counters["program_s"] = Seconds(largeTime);
}

}  // namespace

BENCHMARK(BM_NcReadOverRs274)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NcReadGrowth)->Iterations(8)->Unit(benchmark::kMillisecond);
