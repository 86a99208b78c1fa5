#pragma once
// The STEP benchmarks' load of a file as the model window makes it, timed
// whole and by stage on the thread's processor clock.
#include <algorithm>
#include <chrono>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "model3d/model_form.h"
#include "step/step_form.h"
#include "thread_clock.h"
#include "ui/platform.h"

using Duration = ThreadClock::duration;

inline double Seconds(Duration d) { return std::chrono::duration<double>(d).count(); }

struct LoadForms {
  LoadForms() {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaStep>();
    CreateForm<TFormaModel>();
  }
  ~LoadForms() {
    DestroyForm<TFormaModel>();
    DestroyForm<TFormaStep>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

struct OurLoad {
  Duration Total{}, Passes{}, Assembly{}, Placing{};
  std::int32_t Facets = 0, Faces = 0;
  std::size_t LoadErrors = 0;
  bool StoreFull = false;
};

// One load as the window makes it: the model cleared, the file read and
// faceted, box and centring. STRIP, when given, is applied to every face
// before the assembly (to time the assembly without some builder).
inline OurLoad LoadOurs(const std::string& file, void (*strip)(TFormaStep::Advanced_FaceT&) = nullptr) {
  TFormaStep& step = *FormaStep;
  TFormaModel& model = *FormaModel;
  OurLoad made;
  Duration passesEnd{};
  const auto t0 = ThreadClock::now();
  step.AssembleFaces = [&] {
    const auto a0 = ThreadClock::now();
    passesEnd = a0 - t0;
    if (strip)
      for (std::int32_t i = 1; i <= step.AdvancedFaces.Count; ++i)
        if (auto* face = step.AdvancedFaces.at(i)) strip(*face);
    const bool going = step.AssembleStepFaces();
    made.Assembly = ThreadClock::now() - a0;
    return going;
  };
  model.ClearAllArrays();
  model.LoadReport = {};
  model.LoadErrors.clear();
  const auto start = ThreadClock::now();
  step.LoadStepFile(file);
  const auto p0 = ThreadClock::now();
  model.PlaceLoadedModel();
  made.Placing = ThreadClock::now() - p0;
  made.Total = ThreadClock::now() - start;
  made.Passes = passesEnd;
  // Polygons of the curved faces' strips and the facets of the plane ones.
  made.Facets = model.FaceTriangleCount + model.MeshFacetCount;
  made.Faces = model.FaceCount;
  made.LoadErrors = model.LoadErrors.size();
  made.StoreFull = !model.LoadReport.StoreFull.empty();
  step.AssembleFaces = [&step] { return step.AssembleStepFaces(); };
  return made;
}

inline void Fastest(OurLoad& best, const OurLoad& run) {
  const bool first = best.Total == Duration{};
  auto keep = [first](Duration& b, Duration r) { b = first ? r : std::min(b, r); };
  keep(best.Total, run.Total);
  keep(best.Passes, run.Passes);
  keep(best.Assembly, run.Assembly);
  keep(best.Placing, run.Placing);
  best.Facets = run.Facets;
  best.Faces = run.Faces;
  best.LoadErrors = run.LoadErrors;
  best.StoreFull = run.StoreFull;
}
