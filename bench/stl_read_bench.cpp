// Reading STL meshes. BM_StlRead reads a wavy surface of N = 250,000 and of
// 4N = 1,000,000 facets, binary (argument 0) or ASCII (argument 1), with the
// model window's reader and, in the same iterations, with admesh's stl_open;
// both must find the same facets and the same box. Counters: ours/admesh at
// 4N (targets: binary at most 1.5, ASCII at most 0.7) and our
// time(4N)/time(N) (target: at most 4.5). Both readers are timed in the
// thread's processor time, so that a busy machine's waits for the disk count
// against neither. A first read in a process of its own, memory included:
//   /usr/bin/time -v build/bench/zarno_stl_load_peak binary|ascii|admesh FILE
// (target: a peak of at most 150 MB for 4N facets).
// BM_StlOpen opens a closed binary torus of 4N facets, its header beginning
// with "solid", as the model window's open code 400 does (HandleFormCommand:
// the file's header and count choose the reader, which reads it once) and,
// in the same iterations, with admesh's stl_open; counter ours/admesh
// (target: at most 1.2). Its instructions, the open's against admesh's, in
// two processes of their own:
//   valgrind --tool=callgrind --toggle-collect='TFormaModel::HandleFormCommand(int)'
//            build/bench/zarno_stl_load_peak open FILE
//   valgrind --tool=callgrind --toggle-collect=stl_open build/bench/zarno_stl_load_peak admesh FILE
// BM_StlPlace turns and shifts the 1,000,000-facet model and computes its box. The files are written by bench/make_stl.py the
// first time the benchmark runs, into the build folder.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

#include "stl_files.h"
#include "thread_clock.h"

#ifdef ZARNO_WITH_ADMESH
#include <admesh/stl.h>
#endif

extern char** environ;

namespace {

using stl_files::kFacets;
using stl_files::MakeFiles;
using stl_files::StlFile;

struct ModelForms {
  ModelForms() {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaModel>();
  }
  ~ModelForms() {
    DestroyForm<TFormaModel>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Read {
  ThreadClock::duration time{};
  int facets = 0;
  double box[6] = {};  // min x, y, z, max x, y, z
};

// The facets and the box of what the model window holds.
void Take(TFormaModel& model, Read& read) {
  read.facets = model.MeshFacetCount;
  model.ComputeModelBox();
  const auto& b = model.ModelBox;
  const double box[6] = {b.MinX, b.MinY, b.MinZ, b.MaxX, b.MaxY, b.MaxZ};
  std::copy(std::begin(box), std::end(box), read.box);
  model.ClearModel();
}

// The window's open code on the file, as the file manager sends it.
Read OpenOurs(TFormaModel& model, const std::string& file) {
  model.ClearModel();
  model.TimerReferens.stop();
  Application.HintText = file;
  Read read;
  const auto t0 = ThreadClock::now();
  model.HandleFormCommand(CmdOpenStl);
  read.time = ThreadClock::now() - t0;
  Take(model, read);
  return read;
}

Read ReadOurs(TFormaModel& model, const std::string& file, bool ascii) {
  model.ClearModel();
  Read read;
  const auto t0 = ThreadClock::now();
  if (ascii)
    model.ReadStlAscii(file);
  else
    model.ReadStlBinary(file);
  read.time = ThreadClock::now() - t0;
  Take(model, read);
  return read;
}

#ifdef ZARNO_WITH_ADMESH
Read ReadAdmesh(const std::string& file) {
  stl_file stl{};
  Read read;
  const auto t0 = ThreadClock::now();
  stl_open(&stl, const_cast<char*>(file.c_str()));
  read.time = ThreadClock::now() - t0;
  if (!stl_get_error(&stl)) {
    read.facets = stl.stats.number_of_facets;
    const double box[6] = {stl.stats.min.x, stl.stats.min.y, stl.stats.min.z,
                           stl.stats.max.x, stl.stats.max.y, stl.stats.max.z};
    std::copy(std::begin(box), std::end(box), read.box);
  }
  stl_close(&stl);
  return read;
}

// The same facets and, within float precision (admesh keeps floats), the
// same box.
bool SameModel(const Read& ours, const Read& admesh) {
  if (ours.facets != admesh.facets) return false;
  for (int k = 0; k < 6; ++k)
    if (std::fabs(ours.box[k] - admesh.box[k]) > 1e-6 * std::max(1.0, std::fabs(ours.box[k]))) return false;
  return true;
}
#endif

void BM_StlRead(benchmark::State& state) {
  const bool ascii = state.range(0) != 0;
  if (!MakeFiles()) {
    state.SkipWithError("bench/make_stl.py could not write the STL files (python3-stl missing?)");
    return;
  }
  ModelForms forms;
  TFormaModel& model = *FormaModel;
  const std::string small = StlFile(kFacets, ascii), large = StlFile(4 * kFacets, ascii);
  ThreadClock::duration ours{}, oursSmall{};
#ifdef ZARNO_WITH_ADMESH
  ThreadClock::duration admesh{};
#endif
  // One untimed round first: the first use of so much memory in a process
  // costs the system far more than any later one, for both readers.
  ReadOurs(model, large, ascii);
#ifdef ZARNO_WITH_ADMESH
  ReadAdmesh(large);
#endif
  for (auto _ : state) {
    const Read s = ReadOurs(model, small, ascii), l = ReadOurs(model, large, ascii);
    if (s.facets != kFacets || l.facets != 4 * kFacets) {
      state.SkipWithError("the model window's reader lost facets");
      return;
    }
    oursSmall += s.time;
    ours += l.time;
#ifdef ZARNO_WITH_ADMESH
    const Read a = ReadAdmesh(large);
    if (!SameModel(l, a)) {
      state.SkipWithError("admesh and the model window's reader disagree");
      return;
    }
    admesh += a.time;
#endif
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_N_ms"] = Seconds(oursSmall) * 1e3 / n;
  state.counters["ours_4N_ms"] = Seconds(ours) * 1e3 / n;
  state.counters["4N/N"] = Seconds(ours) / Seconds(oursSmall);
#ifdef ZARNO_WITH_ADMESH
  state.counters["admesh_4N_ms"] = Seconds(admesh) * 1e3 / n;
  state.counters["ours/admesh"] = Seconds(ours) / Seconds(admesh);
#endif
}

void BM_StlOpen(benchmark::State& state) {
  if (!MakeFiles()) {
    state.SkipWithError("bench/make_stl.py could not write the STL files (python3-stl missing?)");
    return;
  }
  ModelForms forms;
  TFormaModel& model = *FormaModel;
  model.Show();
  const std::string torus = stl_files::TorusFile();
  ThreadClock::duration ours{};
#ifdef ZARNO_WITH_ADMESH
  ThreadClock::duration admesh{};
#endif
  // One untimed round first, as for the reads.
  OpenOurs(model, torus);
#ifdef ZARNO_WITH_ADMESH
  ReadAdmesh(torus);
#endif
  for (auto _ : state) {
    const Read o = OpenOurs(model, torus);
    if (o.facets != 4 * kFacets || model.StlFormat != TFormaModel::StlFormatT::Binary) {
      state.SkipWithError("the model window's open lost facets or took the torus for a text");
      return;
    }
    ours += o.time;
#ifdef ZARNO_WITH_ADMESH
    const Read a = ReadAdmesh(torus);
    if (!SameModel(o, a)) {
      state.SkipWithError("admesh and the model window's open disagree");
      return;
    }
    admesh += a.time;
#endif
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = Seconds(ours) * 1e3 / n;
#ifdef ZARNO_WITH_ADMESH
  state.counters["admesh_ms"] = Seconds(admesh) * 1e3 / n;
  state.counters["ours/admesh"] = Seconds(ours) / Seconds(admesh);
#endif
}

void BM_StlPlace(benchmark::State& state) {
  if (!MakeFiles()) {
    state.SkipWithError("bench/make_stl.py could not write the STL files (python3-stl missing?)");
    return;
  }
  ModelForms forms;
  TFormaModel& model = *FormaModel;
  model.ReadStlBinary(StlFile(4 * kFacets, false));
  for (auto _ : state) {
    model.RotateModel(0.1, 0.2, 0.3, 1, 2, 3);
    benchmark::DoNotOptimize(model.ComputeModelBox());
  }
  state.counters["facets"] = model.MeshFacetCount;
}

}  // namespace

BENCHMARK(BM_StlRead)->ArgName("ascii")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StlOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StlPlace)->Unit(benchmark::kMillisecond)->MinTime(2.0);
