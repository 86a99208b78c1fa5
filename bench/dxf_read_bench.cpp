// A plan of about a million entities should open in a moment. The plans
// (bench/make_dxf.py, written into the build folder the first time this
// benchmark runs) hold 650,000 lines, 150,000 arcs, 150,000 circles, 10,000
// closed polylines with bulges and 40,000 texts, as R2000 and as R12.
//
// BM_DxfReadOverDxflib/V reads plan V, in every iteration and in turn, with
// ReadDxfFile (every entity stored) and with dxflib counting its entities
// (the library streams and stores nothing):
//   dxflib_ratio = ReadDxfFile / dxflib           (target ≤ 1).
// BM_DxfReadOverDxflib/2 does the same on a drawing of 1,000,001 LINE
// entities alone (one more than the store takes). Each BM_DxfReadOverDxflib
// also reads with dxflib keeping every entity it reports in vectors:
//   dxflib_store_ratio = ReadDxfFile / dxflib keeping  (target ≤ 1).
// BM_DxfReadPeakMemory/V loads plan V in a process of its own, once with
// ReadDxfFile and once with dxflib keeping its entities
// (bench/dxf_load_peak.cpp), each under /usr/bin/time -v, whose "Maximum
// resident set size" is the peak memory of the whole process:
//   zarno_MB, dxflib_MB and memory_ratio = zarno_MB / dxflib_MB
// (target for the 1,000,001 lines: zarno_MB ≤ 120). By hand:
//   /usr/bin/time -v build/bench/zarno_dxf_load_peak zarno build/bench/dxf/lines_1m.dxf
// BM_DxfReadOverEzdxf/V reads it once each with ReadDxfFile and with
// ezdxf.readfile in a python3 process:
//   ezdxf_ratio = ezdxf / ReadDxfFile             (target ≥ 10).
// BM_DxfReadGrowth/V reads the quarter plan and the plan in turn:
//   growth = time(plan) / time(quarter)           (target ≤ 4.5).
// BM_DxfBlocksOverEzdxf reads a drawing of 5,000 references to a block of
// 100 lines, arcs and texts (some mirrored, turned, scaled; it holds a
// nested block) and 40,000 texts with formatting codes, once each with
// ReadDxfFile (copies placed, definitions freed, texts decoded) and with
// ezdxf reading it and exploding every reference down to its last level:
//   ezdxf_ratio = ezdxf / ReadDxfFile             (target ≥ 10).
// BM_DxfBlocksGrowth reads its quarter (1,250 references, 10,000 texts) and
// the drawing in turn:
//   growth = time(drawing) / time(quarter)        (target ≤ 4.5).
// V is 0 for R2000, 1 for R12. Times are processor times (of this thread, or
// of the python3 process), each side's the fastest of its iterations: a
// machine busy with other work disturbs them least.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "dxflib_keeper.h"

#include "dxf/dxf_form.h"
#include "dxf_plans.h"
#include "thread_clock.h"

namespace {

using Clock = ThreadClock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Read {
  Clock::duration time{};
  std::int32_t elements = 0, texts = 0;
};

Read ReadWithZarno(TFormaDxf& dxf, const std::string& path) {
  dxf.ClearDrawing();
  const auto t0 = Clock::now();
  dxf.ReadDxfFile(path);
  return {Clock::now() - t0, dxf.ElementCount, dxf.TextCount};
}

// Counts what dxflib reports; it keeps nothing.
class Counter : public DL_CreationAdapter {
public:
  long entities = 0;
  void addLine(const DL_LineData&) override { ++entities; }
  void addArc(const DL_ArcData&) override { ++entities; }
  void addCircle(const DL_CircleData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addVertex(const DL_VertexData&) override { ++entities; }
  void addText(const DL_TextData&) override { ++entities; }
  void addMText(const DL_MTextData&) override { ++entities; }
};

Clock::duration ReadWithDxflibKeeping(const std::string& path) {
  const auto t0 = Clock::now();
  DxflibKeeper keeper;
  DL_Dxf().in(path, &keeper);
  return Clock::now() - t0;
}

// The peak memory of a process that loads the drawing with one reader, in
// megabytes; 0 when it cannot be measured.
double PeakMegabytes(const std::string& reader, const std::string& path) {
  const std::string command =
      "/usr/bin/time -v " ZARNO_DXF_LOAD_PEAK " " + reader + " '" + path + "' 2>&1 >/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return 0;
  char line[512];
  double kilobytes = 0;
  while (std::fgets(line, sizeof line, out))
    if (const char* at = std::strstr(line, "Maximum resident set size (kbytes):")) kilobytes = std::atof(at + 35);
  pclose(out);
  return kilobytes / 1024;
}

Clock::duration ReadWithDxflib(const std::string& path, long& entities) {
  const auto t0 = Clock::now();
  Counter counter;
  DL_Dxf().in(path, &counter);
  entities = counter.entities;
  return Clock::now() - t0;
}

// ezdxf.readfile in Debian's python3, which sees python3-ezdxf, timed in the
// process's processor time; the import is timed apart and taken off.
bool ReadWithEzdxf(const std::string& path, Clock::duration& time, const std::string& after = "") {
  const auto run = [](const std::string& script) {
    const std::string command =
        "/usr/bin/python3 -c \"import ezdxf; from ezdxf.disassemble import recursive_decompose; " + script +
        "\" > /dev/null 2>&1";
    const auto t0 = ChildrenTime();
    const int status = std::system(command.c_str());
    return std::pair{status == 0, ChildrenTime() - t0};
  };
  const auto [imported, importTime] = run("pass");
  const auto [read, readTime] = run("doc = ezdxf.readfile('" + path + "'); " + after);
  time = readTime - importTime;
  return imported && read;
}

void BM_DxfReadOverDxflib(benchmark::State& state) {
  const std::string path = Plan(static_cast<int>(state.range(0)), false);
  if (path.empty()) return state.SkipWithError("no plan: bench/make_dxf.py needs python3-ezdxf");
  TFormaDxf dxf;
  Clock::duration ours = Clock::duration::max(), theirs = Clock::duration::max(), keeping = Clock::duration::max();
  Read read;
  long entities = 0;
  for (auto _ : state) {
    read = ReadWithZarno(dxf, path);
    ours = std::min(ours, read.time);
    theirs = std::min(theirs, ReadWithDxflib(path, entities));
    keeping = std::min(keeping, ReadWithDxflibKeeping(path));
  }
  state.counters["dxflib_ratio"] = Seconds(ours) / Seconds(theirs);
  state.counters["dxflib_store_ratio"] = Seconds(ours) / Seconds(keeping);
  state.counters["dxflib_store_s"] = Seconds(keeping);
  state.counters["zarno_s"] = Seconds(ours);
  state.counters["dxflib_s"] = Seconds(theirs);
  state.counters["elements"] = read.elements;
  state.counters["texts"] = read.texts;
  state.counters["dxflib_entities"] = static_cast<double>(entities);
}

void BM_DxfReadPeakMemory(benchmark::State& state) {
  const std::string path = Plan(static_cast<int>(state.range(0)), false);
  if (path.empty()) return state.SkipWithError("no plan: bench/make_dxf.py needs python3-ezdxf");
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    ours = PeakMegabytes("zarno", path);
    theirs = PeakMegabytes("dxflib", path);
  }
  if (ours <= 0 || theirs <= 0) return state.SkipWithError("/usr/bin/time -v measured nothing");
  state.counters["zarno_MB"] = ours;
  state.counters["dxflib_MB"] = theirs;
  state.counters["memory_ratio"] = ours / theirs;
}

void BM_DxfReadOverEzdxf(benchmark::State& state) {
  const std::string path = Plan(static_cast<int>(state.range(0)), false);
  if (path.empty()) return state.SkipWithError("no plan: bench/make_dxf.py needs python3-ezdxf");
  TFormaDxf dxf;
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    ours += ReadWithZarno(dxf, path).time;
    Clock::duration t;
    if (!ReadWithEzdxf(path, t)) return state.SkipWithError("ezdxf could not read the plan");
    theirs += t;
  }
  state.counters["ezdxf_ratio"] = Seconds(theirs) / Seconds(ours);
  state.counters["zarno_s"] = Seconds(ours);
  state.counters["ezdxf_s"] = Seconds(theirs);
}

// Reads the smaller and the larger drawing in turn; the growth of the time.
void Growth(benchmark::State& state, const std::string& small, const std::string& large, const char* largeName) {
  TFormaDxf dxf;
  Clock::duration smallTime = Clock::duration::max(), largeTime = Clock::duration::max();
  for (auto _ : state) {
    smallTime = std::min(smallTime, ReadWithZarno(dxf, small).time);
    largeTime = std::min(largeTime, ReadWithZarno(dxf, large).time);
  }
  state.counters["growth"] = Seconds(largeTime) / Seconds(smallTime);
  state.counters["quarter_s"] = Seconds(smallTime);
  state.counters[largeName] = Seconds(largeTime);
}

void BM_DxfReadGrowth(benchmark::State& state) {
  const std::string quarter = Plan(static_cast<int>(state.range(0)), true);
  const std::string whole = Plan(static_cast<int>(state.range(0)), false);
  if (whole.empty()) return state.SkipWithError("no plan: bench/make_dxf.py needs python3-ezdxf");
  Growth(state, quarter, whole, "plan_s");
}

void BM_DxfBlocksOverEzdxf(benchmark::State& state) {
  const std::string path = BlockDrawing(false);
  if (path.empty()) return state.SkipWithError("no drawing: bench/make_dxf.py needs python3-ezdxf");
  TFormaDxf dxf;
  Clock::duration ours{}, theirs{};
  Read read;
  for (auto _ : state) {
    read = ReadWithZarno(dxf, path);
    ours += read.time;
    Clock::duration t;
    if (!ReadWithEzdxf(path, t, "n = sum(1 for e in recursive_decompose(doc.modelspace()))"))
      return state.SkipWithError("ezdxf could not read the drawing");
    theirs += t;
  }
  state.counters["ezdxf_ratio"] = Seconds(theirs) / Seconds(ours);
  state.counters["zarno_s"] = Seconds(ours);
  state.counters["ezdxf_s"] = Seconds(theirs);
  state.counters["elements"] = read.elements;
  state.counters["texts"] = read.texts;
}

void BM_DxfBlocksGrowth(benchmark::State& state) {
  const std::string quarter = BlockDrawing(true), whole = BlockDrawing(false);
  if (whole.empty()) return state.SkipWithError("no drawing: bench/make_dxf.py needs python3-ezdxf");
  Growth(state, quarter, whole, "drawing_s");
}

}  // namespace

BENCHMARK(BM_DxfReadOverDxflib)->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfReadPeakMemory)->Arg(2)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfReadOverEzdxf)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfReadGrowth)->Arg(0)->Arg(1)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfBlocksOverEzdxf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfBlocksGrowth)->Iterations(7)->Unit(benchmark::kMillisecond);
