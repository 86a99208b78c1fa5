// A project is written on every Save and read on every Open. BM_ProjectFile
// writes a project of 254 contours of about 370 lines each (about 94,000
// elements) and 500 process rows, and reads it back with the settings
// reader, the processing reader and the geometry load (without the
// compilation that Open runs next). In the same iterations it writes and
// reads the same lines plainly through the text-file layer; the counter
// "project/plain" is the ratio of the two (target: at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/textfile.h"
#include "drawn_contour.h"
#include "main_forms.h"
#include "machining/program_form.h"

namespace {

std::string N(int v) { return std::to_string(v); }

// A project of 254 drawn contours and 500 milling process rows.
struct Forms : MainForms {
  Forms() {
    FormaProgram = Forma.get();
    Forma->ProjectType = 3;
    FormaStringGrid->SetupProcessGrid();
    for (int n = 1; n < TFormaGeom::PreviewSlot; ++n)
      FormaGeom->ContourTexts[static_cast<std::size_t>(n)] = DrawnContour(n, 37);
    FormaGeom->ContourTexts[254] = DrawnContour(254, 37);
    ui::StringGrid& g = FormaStringGrid->StringGrid;
    g.SetSize(g.ColCount, 501);
    for (int row = 1; row <= 500; ++row) {
      // Every other column filled, as a typical milling row.
      for (int col = 0; col < g.ColCount; col += 2) FormaStringGrid->SetCell(col, row, N(row * 7 + col));
      FormaStringGrid->SetCell(0, row, N(row));
    }
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ProjectFile(benchmark::State& state) {
  Forms forms;
  const std::string folder = std::filesystem::temp_directory_path() / "zarno_project_bench";
  std::filesystem::create_directories(folder);
  const std::string project = folder + "/project.zo", plain = folder + "/plain.zo";
  std::chrono::steady_clock::duration writing{}, reading{}, settings{}, processing{}, geometry{}, baseline{};
  std::vector<std::string> lines, plainLines, written;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!Forma->WriteProjectFile(project)) state.SkipWithError("project not written");
    const auto t1 = std::chrono::steady_clock::now();
    textfile::ReadLines(project, lines);
    const auto t2 = std::chrono::steady_clock::now();
    Forma->ReadProjectSettingsLines(lines);
    const auto t3 = std::chrono::steady_clock::now();
    Forma->ReadProjectProcessingLines(lines);
    const auto t4 = std::chrono::steady_clock::now();
    FormaGeom->LoadProjectGeometry(lines);
    const auto t5 = std::chrono::steady_clock::now();
    // The same lines, plainly through the text-file layer.
    textfile::WriteLines(plain, lines);
    textfile::ReadLines(plain, plainLines);
    const auto t6 = std::chrono::steady_clock::now();
    writing += t1 - t0;
    reading += t2 - t1;
    settings += t3 - t2;
    processing += t4 - t3;
    geometry += t5 - t4;
    baseline += t6 - t5;
  }
  if (plainLines != lines) state.SkipWithError("plain copy differs");
  if (FormaStringGrid->StringGrid.RowCount != 501) state.SkipWithError("process rows lost");
  std::filesystem::remove_all(folder);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["write_ms"] = Seconds(writing) * 1e3 / iterations;
  state.counters["read_ms"] = Seconds(reading) * 1e3 / iterations;
  state.counters["settings_ms"] = Seconds(settings) * 1e3 / iterations;
  state.counters["processing_ms"] = Seconds(processing) * 1e3 / iterations;
  state.counters["geometry_ms"] = Seconds(geometry) * 1e3 / iterations;
  state.counters["plain_ms"] = Seconds(baseline) * 1e3 / iterations;
  state.counters["project/plain"] = Seconds(writing + reading + settings + processing + geometry) / Seconds(baseline);
}

}  // namespace

BENCHMARK(BM_ProjectFile)->Unit(benchmark::kMillisecond);
