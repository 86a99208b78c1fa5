// The 3D view, offscreen on Mesa's llvmpipe (run under xvfb-run: the offscreen
// context needs a display). Every time is wall-clock (llvmpipe rasterises on
// threads of its own) and the fastest of the iterations; the machine's load
// counts against both sides alike, as they run in turn.
// BM_ModelMeshFrame: one visible frame of the 1,000,000-facet STL (the facets
// drawn in chunks with their colours and a pump check per facet) against the
// same triangles drawn with one glDrawArrays in the same context and state.
// Counter: frame/one_draw (target: at most 2).
// BM_ModelFaceLists: the frame that builds the face, polygon and edge lists
// of the STEP load benchmark's largest plates, N = 2,500 and 4N = 10,000
// holes of three diameters, every third countersunk. Counter:
// time(4N)/time(N) (target: at most 4.5).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <chrono>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "gui_application.h"
#include "model3d/model_form.h"
#include "model3d/model_paint.h"
#include "step/step_form.h"
#include "step_plates.h"
#include "stl_files.h"
#include "ui/platform.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr QSize kViewSize{800, 480};

struct ViewForms {
  ViewForms() {
    EnsureApplication();
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaStep>();
    CreateForm<TFormaModel>();
    CreateForm<TFormaSettings>();
    FormaModel->LoadStepFile = [](const std::string& name) { return FormaStep->LoadStepFile(name); };
  }
  ~ViewForms() {
    DestroyForm<TFormaSettings>();
    DestroyForm<TFormaModel>();
    DestroyForm<TFormaStep>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One frame, finished.
Clock::duration Frame(OffscreenModelView& view) {
  view.MakeCurrent();
  const auto t0 = Clock::now();
  view.Renderer().ActionDrawModelExecute(kViewSize.width(), kViewSize.height(), true);
  glFinish();
  return Clock::now() - t0;
}

void BM_ModelMeshFrame(benchmark::State& state) {
  if (!stl_files::MakeFiles()) {
    state.SkipWithError("bench/make_stl.py could not write the STL files (python3-stl missing?)");
    return;
  }
  ViewForms forms;
  TFormaModel& model = *FormaModel;
  model.ReadStlBinary(stl_files::StlFile(4 * stl_files::kFacets, false));
  model.PlaceLoadedModel();
  if (model.MeshFacetCount != 4 * stl_files::kFacets) {
    state.SkipWithError("the STL was not read whole");
    return;
  }
  OffscreenModelView view(model, kViewSize);
  if (!view.Ready()) {
    state.SkipWithError(("no OpenGL context (run under xvfb-run): " + view.Error()).c_str());
    return;
  }
  // The same triangles as one array, in the frame's state: its matrix, its
  // lighting, one colour.
  std::vector<float> vertices, normals;
  vertices.reserve(static_cast<std::size_t>(model.MeshFacetCount) * 9);
  normals.reserve(vertices.capacity());
  for (std::int32_t i = 1; i <= model.MeshFacetCount; ++i) {
    const auto& facet = model.MeshFacets[static_cast<std::size_t>(i)];
    for (int n = 0; n < 3; ++n) {
      const auto& p = facet.Vertices[static_cast<std::size_t>(n)];
      vertices.insert(vertices.end(), {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)});
      normals.insert(normals.end(), {static_cast<float>(facet.Normal.X), static_cast<float>(facet.Normal.Y),
                                     static_cast<float>(facet.Normal.Z)});
    }
  }
  std::array<double, 16> matrix{};
  view.Renderer().Hooks.DrawBlank = [&] { glGetDoublev(GL_MODELVIEW_MATRIX, matrix.data()); };
  Frame(view);
  view.Renderer().Hooks.DrawBlank = nullptr;
  auto oneDraw = [&] {
    view.MakeCurrent();
    const auto t0 = Clock::now();
    glViewport(0, 0, kViewSize.width(), kViewSize.height());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glLoadMatrixd(matrix.data());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    ModelRenderer::SetColor(FormaSettings->ColorModel);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glPopMatrix();
    glFinish();
    return Clock::now() - t0;
  };
  Clock::duration ours = Clock::duration::max(), baseline = Clock::duration::max();
  for (auto _ : state) {
    ours = std::min(ours, Frame(view));
    baseline = std::min(baseline, oneDraw());
  }
  state.counters["frame_over_one_draw"] = Seconds(ours) / Seconds(baseline);
  state.counters["frame_s"] = Seconds(ours);
  state.counters["one_draw_s"] = Seconds(baseline);
}
BENCHMARK(BM_ModelMeshFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

constexpr int kListHoles = 484;

void BM_ModelFaceLists(benchmark::State& state) {
#ifndef ZARNO_STEP_WRITER
  state.SkipWithError("bench/step_writer was not built (OpenCascade missing?): no plates to draw");
#else
  if (!MakeStepPlate("mixed", kListHoles) || !MakeStepPlate("mixed", 4 * kListHoles)) {
    state.SkipWithError("bench/step_writer could not write the plates");
    return;
  }
  ViewForms forms;
  // Each plate in a model of its own, drawn by a view of its own: the STEP
  // reader writes into the model window's form, which each load names.
  TFormaModel* const window = FormaModel.get();
  std::array<std::unique_ptr<TFormaModel>, 2> models;
  std::array<std::unique_ptr<OffscreenModelView>, 2> views;
  std::array<int, 2> faces{};
  for (std::size_t k = 0; k < 2; ++k) {
    models[k] = std::make_unique<TFormaModel>();
    FormaModel = models[k].get();
    FormaStep->LoadStepFile(StepPlateFile("mixed", k == 0 ? kListHoles : 4 * kListHoles));
    models[k]->PlaceLoadedModel();
    faces[k] = models[k]->FaceCount;
    views[k] = std::make_unique<OffscreenModelView>(*models[k], kViewSize);
  }
  FormaModel = window;
  if (!views[0]->Ready()) {
    state.SkipWithError(("no OpenGL context (run under xvfb-run): " + views[0]->Error()).c_str());
    return;
  }
  // A plate cut short by a full array would time a build of part of it.
  for (std::size_t k = 0; k < 2; ++k)
    if (faces[k] == 0 || !models[k]->LoadReport.StoreFull.empty()) {
      state.SkipWithError("a plate was not read whole");
      return;
    }
  // The frame after the lists were dropped builds them.
  auto build = [&](std::size_t k) {
    models[k]->DeleteDisplayLists();
    return Frame(*views[k]);
  };
  Clock::duration small = Clock::duration::max(), large = Clock::duration::max();
  for (auto _ : state) {
    small = std::min(small, build(0));
    large = std::min(large, build(1));
  }
  const int builds = views[0]->Renderer().FaceListBuilds + views[1]->Renderer().FaceListBuilds;
  if (builds != 2 * static_cast<int>(state.iterations())) state.SkipWithError("a frame did not build its lists");
  state.counters["time4N_over_timeN"] = Seconds(large) / Seconds(small);
  state.counters["N_s"] = Seconds(small);
  state.counters["4N_s"] = Seconds(large);
  state.counters["faces_N"] = faces[0];
  state.counters["faces_4N"] = faces[1];
  views = {};
  models = {};
#endif
}
BENCHMARK(BM_ModelFaceLists)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
