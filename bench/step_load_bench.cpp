// Opening a machined plate: LoadStepFile (the instance lines and entity
// passes, the face assembly with its cylinder and cone faces) followed by the
// finishing step's box and centring, against OpenCascade reading the same
// file into shapes (ReadFile, TransferRoots) and meshing them
// (BRepMesh_IncrementalMesh, linear deflection 0.1, angular 0.5). The plates
// hold holes of three diameters, every third countersunk, written by
// bench/step_writer: N, 2N and 4N holes, each load of N, 2N and 4N in every
// iteration. Counters: our time(4N)/time(N) (target at most 4.5) and
// ours/OpenCascade at each size (target at most 0.5), our time by stage
// (passes, face assembly, the cylinder and cone builder within it, box and
// centring) and the facets of both. The builder's time is the assembly's
// less that of the same assembly with the cylinder and cone surfaces taken
// from the faces, which then build nothing. Every time is the thread's
// processor time and the fastest of its runs. Without OpenCascade there is
// no writer and so no plate; a plate written by hand into the build folder
// is still timed, ours alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "model3d/model_form.h"
#include "step/step_form.h"
#include "step_loads.h"
#include "step_plates.h"
#include "thread_clock.h"
#include "ui/platform.h"

#ifdef ZARNO_STEP_WRITER
#include "step_occt_mesh.h"
#endif

namespace {

// The largest plate is the largest whose model fits the model's arrays
// (1,000,000 elements each): a hole and its countersink come to some 480
// facets, so about 2,000 holes fill them. 1,936 holes make about 96,000
// instances (largest table DIRECTION, some 17,400); a plate of 1,000,000
// instances would hold some 21,000 holes, ten times what the arrays take,
// and its DIRECTION table would pass the reader's 100,001 at about 11,500.
constexpr int kHoles[] = {484, 961, 1'936};

void StripConesAndCylinders(TFormaStep::Advanced_FaceT& face) {
  face.ConeSurface = nullptr;
  face.CylinderSurface = nullptr;
}

void BM_StepLoad(benchmark::State& state) {
  for (const int holes : kHoles)
    if (const std::string missing = MissingStepPlate("mixed", holes); !missing.empty()) {
      state.SkipWithError(missing.c_str());
      return;
    }
  LoadForms forms;
  constexpr std::size_t kSizes = std::size(kHoles);
  OurLoad ours[kSizes], bare[kSizes];
#ifdef ZARNO_STEP_WRITER
  OcctMeshed theirs[kSizes];
#endif
  // One untimed round first: the first use of so much memory in a process
  // costs far more than any later one.
  LoadOurs(StepPlateFile("mixed", kHoles[kSizes - 1]));
  for (auto _ : state) {
    for (std::size_t k = 0; k < kSizes; ++k) {
      const std::string file = StepPlateFile("mixed", kHoles[k]);
      Fastest(ours[k], LoadOurs(file));
      Fastest(bare[k], LoadOurs(file, StripConesAndCylinders));
#ifdef ZARNO_STEP_WRITER
      const OcctMeshed run = ReadAndMeshOpenCascade(file);
      if (!run.Read) {
        state.SkipWithError("OpenCascade could not read a plate");
        return;
      }
      if (theirs[k].Triangles == 0 || run.ReadTime + run.MeshTime < theirs[k].ReadTime + theirs[k].MeshTime)
        theirs[k] = run;
#endif
    }
  }
  const char* names[] = {"N", "2N", "4N"};
  for (std::size_t k = 0; k < kSizes; ++k) {
    const std::string n = names[k];
    state.counters["ours_" + n + "_s"] = Seconds(ours[k].Total);
    state.counters["passes_" + n + "_s"] = Seconds(ours[k].Passes);
    state.counters["assembly_" + n + "_s"] = Seconds(ours[k].Assembly);
    state.counters["builder_" + n + "_s"] = Seconds(ours[k].Assembly - bare[k].Assembly);
    state.counters["box_centre_" + n + "_s"] = Seconds(ours[k].Placing);
    state.counters["facets_" + n] = ours[k].Facets;
    state.counters["faces_" + n] = ours[k].Faces;
    state.counters["load_errors_" + n] = static_cast<double>(ours[k].LoadErrors);
    state.counters["store_full_" + n] = ours[k].StoreFull;
#ifdef ZARNO_STEP_WRITER
    state.counters["occt_read_" + n + "_s"] = Seconds(theirs[k].ReadTime);
    state.counters["occt_mesh_" + n + "_s"] = Seconds(theirs[k].MeshTime);
    state.counters["occt_facets_" + n] = static_cast<double>(theirs[k].Triangles);
    state.counters["ours_over_occt_" + n] = Seconds(ours[k].Total) / Seconds(theirs[k].ReadTime + theirs[k].MeshTime);
#endif
  }
  state.counters["time4N_over_timeN"] = Seconds(ours[kSizes - 1].Total) / Seconds(ours[0].Total);
}
BENCHMARK(BM_StepLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
