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
// Without rs274 it reports our time alone. BM_NcReadGrowth/0 reads the small
// and the large program in turn:
//   growth = time(1,000,000) / time(250,000)   (target ≤ 4.4).
// BM_NcReadGrowth/1 and /2 read the programs whose calls would walk without
// end: 100 call lines with a repeat count of 10^9 over a body of 81 KB, and
// 20 subprograms each calling the next on ten lines (1.6 KB, no move). Each
// load stops at the bound of lines walked. /3 and /4 are the same 20
// subprograms with long lines: a comment of 200 KB on every call line
// (38 MB), and a line of 300 KB after every call line, longer than any line
// is read and so passed over (60 MB); each stops at the bound of text
// walked (512 MiB). /5 to /10 are files that once took minutes to reach a
// bound, each with the worst found of its kind: /5 a line of 200 KB of
// unclosed brackets after a setting ("#1=1 [ [ [ ...") on every call line of
// the same 20 subprograms; /6 a cycle call of 66,000 values ("R1,R1,...") on
// every call line; /7 the 20 subprograms with 300 KB of text after each
// subprogram, which no call walks, so that every call and return jumps
// 300 KB; /8 200 KB of settings ("R1=R1 R1=R1 ...") on every call line; /9
// a cycle call of eleven expressions of 6,000 parameters each on every call
// line; /10 calls that go round 100 subprograms 300 KB apart, more places
// than the file keeps windows for. Each load's time is walk_s (target
// ≤ 10 s), with walk_wall_s beside it, the lines and bytes it walked, and
// text_bound 1 when the text bound stopped it (0: the lines bound).
// Times are processor times (of this thread, or of the process), each side's
// the fastest of its iterations.
//
// BM_NcReadProcessOverRs274 runs both readers as processes on equal work,
// one after the other in each iteration: nc_read_process (ReadNcProgram in a
// process of its own) and rs274, on the same file, and takes each process's
// processor time and peak memory as /usr/bin/time reports them:
//   time_ratio = nc_read_process / rs274     (target ≤ 0.5)
//   memory_ratio = nc_read_process / rs274   (target ≤ 1.5)
// Argument 0 is the program with one move in ten lines, 1,000,000 lines;
// argument 1 a program that moves on every line. A million such lines would
// fill the program list (100,000 elements) long before the file's end, so
// that program has 99,990 lines, which fit: the benchmark says so in its
// label. Each run checks that the reader made every move of the file.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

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
int WriteProgram(const std::string& path, int lines) {
  int moves = 0;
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
      ++moves;
    } else {
      ++moves;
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
  return moves;
}

// A program of Lines lines that moves on every line after its header: lines,
// arcs by centre and by radius and incremental lines along a field of
// 1000 × 1000, row by row. Returns the number of moves.
int WriteEveryLineProgram(const std::string& path, int lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "N1 G21 G17 G90 G94\nN2 G0 X0 Y0 Z-1\nN3 G1 F300 S1000\n";
  int x = 0, y = 0, moves = 0;
  for (int n = 4; n < lines; ++n) {
    out << 'N' << n << ' ';
    if (x >= 1000) {
      x = 0;
      y = (y + 10) % 1000;
      out << "G90 G1 X0 Y" << y << "\n";
    } else {
      x += 10;
      switch (n % 4) {
        case 0: out << "G90 G1 X" << x << " Y" << y << "\n"; break;
        case 1: out << "G90 G2 X" << x << " Y" << y << " I5 J0\n"; break;
        case 2: out << "G90 G3 X" << x << " Y" << y << " R6\n"; break;
        default: out << "G91 G1 X10 Y0\n"; break;
      }
    }
    ++moves;
  }
  out << 'N' << lines << " M2\n";
  return moves;
}

// The file of the process benchmark's argument and the moves it holds.
struct ProcessProgram {
  std::string path;
  int moves = 0;
};
ProcessProgram ProcessProgramOf(int kind) {
  const std::string folder = ZARNO_NC_BENCH_DATA;
  std::filesystem::create_directories(folder);
  ProcessProgram p;
  p.path = folder + (kind == 0 ? "/process_tenth.ngc" : "/process_every.ngc");
  p.moves = kind == 0 ? WriteProgram(p.path, 1'000'000) : WriteEveryLineProgram(p.path, 99'990);
  return p;
}

// A process's processor time and peak memory.
struct ProcessCost {
  bool ok = false;
  double seconds = 0;
  double peakKb = 0;
  std::string out;
};

// Runs Argv under /usr/bin/time with its standard output into a file, and
// takes the processor time and peak memory that time reports of it. The
// child's own ru_maxrss from wait4 would not do: exec keeps the high-water
// mark of the spawning process's memory, here the benchmark's own.
ProcessCost RunProcess(const std::vector<std::string>& command) {
  ProcessCost cost;
  const std::string outPath = std::string(ZARNO_NC_BENCH_DATA) + "/process.out";
  const std::string timePath = std::string(ZARNO_NC_BENCH_DATA) + "/process.time";
  std::vector<std::string> argv = {"/usr/bin/time", "-f", "%U %S %M", "-o", timePath};
  argv.insert(argv.end(), command.begin(), command.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return cost;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return cost;
  double user = 0, system = 0, peak = 0;
  std::ifstream times(timePath);
  if (!(times >> user >> system >> peak)) return cost;
  cost.seconds = user + system;
  cost.peakKb = peak;
  cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(outPath);
  std::getline(in, cost.out);
  return cost;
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

// Twenty subprograms each calling the next on ten lines, with Suffix on
// every call line and After after every subprogram's end.
std::string NestedCalls(const std::string& suffix, const std::string& after = "") {
  std::string text = "#1=1 R1=1\nM98 P1" + suffix + "\nM30\n";
  for (int n = 1; n <= 20; ++n) {
    text += "O" + std::to_string(n) + "\n";
    if (n < 20)
      for (int k = 0; k < 10; ++k) text += "M98 P" + std::to_string(n + 1) + suffix + "\n";
    text += "M99\n" + after;
  }
  return text;
}

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

// The programs that once took minutes to reach a bound (kinds 5 to 10).
std::string SlowBoundProgram(int kind) {
  switch (kind) {
    case 5: return NestedCalls(" #1=1 " + Repeated("[ ", 200'000));
    case 6: {
      std::string values = "R1";
      for (int k = 1; k < 66'000; ++k) values += ",R1";
      return NestedCalls(" CYCLE81(" + values + ")");
    }
    case 7: return NestedCalls("", Repeated("(" + std::string(998, 'c') + ")\n", 300'000));
    case 8: return NestedCalls(" " + Repeated("R1=R1 ", 200'000));
    case 9: {
      std::string value = "[R1";
      for (int k = 1; k < 6'000; ++k) value += "+R1";
      value += "]";
      std::string values = value;
      for (int k = 1; k < 11; ++k) values += "," + value;
      return NestedCalls(" CYCLE81(" + values + ")");
    }
    default: {
      std::string text;
      for (int round = 0; round < 2000; ++round)
        for (int k = 1; k <= 100; ++k) text += "M98 P" + std::to_string(k) + "\n";
      text += "M30\n";
      for (int k = 1; k <= 100; ++k) text += "O" + std::to_string(k) + "\nM99\n(" + std::string(300'000, 'c') + ")\n";
      return text;
    }
  }
}

// The program of a walk without end (kinds 1 to 10), written first when it
// is missing.
std::string EndlessProgram(int kind) {
  const std::string folder = ZARNO_NC_BENCH_DATA;
  static const char* const names[] = {"",
                                       "/repeated_calls.nc",
                                       "/nested_calls.nc",
                                       "/nested_calls_long_comments.nc",
                                       "/nested_calls_long_lines.nc",
                                       "/nested_calls_open_brackets.nc",
                                       "/nested_calls_cycle_values.nc",
                                       "/nested_calls_far_apart.nc",
                                       "/nested_calls_settings.nc",
                                       "/nested_calls_cycle_expressions.nc",
                                       "/calls_round_far_places.nc"};
  const std::string path = folder + names[kind];
  if (std::filesystem::exists(path)) return path;
  std::filesystem::create_directories(folder);
  std::string text;
  if (kind >= 5) {
    text = SlowBoundProgram(kind);
  } else if (kind >= 3) {
    const std::string comment = " (" + std::string(200'000, 'c') + ")";
    const std::string line = "\n(" + std::string(300'000, 'c') + ")";
    text = "M98 P1" + (kind == 3 ? comment : line) + "\nM30\n";
    for (int n = 1; n <= 20; ++n) {
      text += "O" + std::to_string(n) + "\n";
      if (n < 20)
        for (int k = 0; k < 10; ++k) text += "M98 P" + std::to_string(n + 1) + (kind == 3 ? comment : line) + "\n";
      text += "M99\n";
    }
  } else if (kind == 1) {
    text = "G0 X0 Y0 Z0\n";
    for (int k = 0; k < 100; ++k) text += "M98 P1 L1000000000\n";
    text += "M30\nO1\nG91 G1 X0.001 F1\n";
    for (int k = 0; k < 5400; ++k) text += "(comment line)\n";
    text += "G90\nM99\n";
  } else {
    text = "M98 P1\nM30\n";
    for (int n = 1; n <= 20; ++n) {
      text += "O" + std::to_string(n) + "\n";
      if (n < 20)
        for (int k = 0; k < 10; ++k) text += "M98 P" + std::to_string(n + 1) + "\n";
      text += "M99\n";
    }
  }
  std::ofstream(path + ".part", std::ios::binary | std::ios::trunc) << text;
  std::filesystem::rename(path + ".part", path);
  return path;
}

void BM_NcReadGrowth(benchmark::State& state) {
  if (state.range(0) != 0) {
    static const char* const labels[] = {"",
                                         "100 repeated call lines over an 81 KB body",
                                         "20 subprograms each calling the next ten times",
                                         "the same with a 200 KB comment on every call line",
                                         "the same with a 300 KB line after every call line",
                                         "the same with 200 KB of open brackets on every call line",
                                         "the same with a cycle call of 66,000 values on every call line",
                                         "the same with 300 KB of text after every subprogram",
                                         "the same with 200 KB of settings on every call line",
                                         "the same with a cycle call of eleven long expressions",
                                         "calls going round 100 subprograms 300 KB apart"};
    state.SetLabel(labels[state.range(0)]);
    const std::string path = EndlessProgram(static_cast<int>(state.range(0)));
    ProgramForms forms;
    Clock::duration time = Clock::duration::max();
    auto wall = std::chrono::steady_clock::duration::max();
    std::int32_t elements = 0;
    for (auto _ : state) {
      const auto w0 = std::chrono::steady_clock::now();
      time = std::min(time, ReadWithZarno(forms, path, elements));
      wall = std::min(wall, std::chrono::steady_clock::now() - w0);
    }
    state.counters["walk_s"] = Seconds(time);
    state.counters["walk_wall_s"] = std::chrono::duration<double>(wall).count();
    state.counters["lines_walked"] = static_cast<double>(forms.program.NcLinesWalked);
    state.counters["bytes_walked"] = static_cast<double>(forms.program.NcTextWalked);
    state.counters["elements"] = elements;
    state.counters["text_bound"] = forms.program.NcLinesWalked < 10'000'000 ? 1 : 0;
    // Every load stops at one of its bounds (the message it then gives is
    // the tests' to check): a load that ended otherwise timed less.
    constexpr double lines = 10'000'000, text = 512 << 20, longest = 300'002;
    if (static_cast<double>(forms.program.NcLinesWalked) < lines &&
        static_cast<double>(forms.program.NcTextWalked) <= text - longest)
      state.SkipWithError("the load ended before its bound");
    return;
  }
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

void BM_NcReadProcessOverRs274(benchmark::State& state) {
  const ProcessProgram program = ProcessProgramOf(static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "1,000,000 lines, one move in ten"
                                     : "99,990 lines, a move on every line (1,000,000 would fill the list)");
  const std::string canon = std::string(ZARNO_NC_BENCH_DATA) + "/rs274.canon";
  ProcessCost ours{true, 1e300, 1e300, ""}, theirs{true, 1e300, 1e300, ""};
  bool compared = std::filesystem::exists(kRs274);
  std::string read;
  for (auto _ : state) {
    const ProcessCost z = RunProcess({ZARNO_NC_READ_PROCESS, program.path});
    if (!z.ok) {
      state.SkipWithError("nc_read_process failed");
      return;
    }
    read = z.out;
    ours.seconds = std::min(ours.seconds, z.seconds);
    ours.peakKb = std::min(ours.peakKb, z.peakKb);
    if (compared) {
      const ProcessCost r = RunProcess({kRs274, "-g", program.path, canon});
      if (!r.ok) compared = false;
      theirs.seconds = std::min(theirs.seconds, r.seconds);
      theirs.peakKb = std::min(theirs.peakKb, r.peakKb);
    }
  }
  std::filesystem::remove(canon);
  // Every move of the file read, and the list never full.
  if (read != std::to_string(program.moves) + " 0")
    state.SkipWithError(("the reader read \"" + read + "\", the file holds " + std::to_string(program.moves) + " moves").c_str());
  state.counters["moves"] = program.moves;
  state.counters["zarno_s"] = ours.seconds;
  state.counters["zarno_kb"] = ours.peakKb;
  if (compared) {
    state.counters["rs274_s"] = theirs.seconds;
    state.counters["rs274_kb"] = theirs.peakKb;
    state.counters["time_ratio"] = ours.seconds / theirs.seconds;
    state.counters["memory_ratio"] = ours.peakKb / theirs.peakKb;
  }
}

BENCHMARK(BM_NcReadProcessOverRs274)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NcReadOverRs274)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NcReadGrowth)->Arg(0)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NcReadGrowth)->DenseRange(1, 10)->Iterations(2)->Unit(benchmark::kMillisecond);
