// A sketch is written on every Save and read on every Open. BM_SketchFile
// writes a sketch of 95,000 elements (half of them arcs) and opens the file,
// and in the same iterations, in turn, does the same plainly: the same values
// formatted with std::to_chars into one text written with
// textfile::WriteBytes, and the written bytes split into lines and tokens and
// parsed with std::from_chars. It does both for a quarter of the elements
// too. Counters: "write/plain" and "read/plain" (targets: at most 2), and
// "write_linear" and "read_linear", the time for 95,000 elements over the time
// for 23,750 (target: at most 4.5). Both sides are timed in the thread's
// processor time; the files go to /dev/shm when it exists.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/textfile.h"
#include "sketch/sketch_form.h"
#include "thread_clock.h"
#include "ui/platform.h"

namespace {

using Clock = ThreadClock;

struct SketchForms {
  SketchForms() {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaSketch>();
  }
  ~SketchForms() {
    DestroyForm<TFormaSketch>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
  SketchForms(const SketchForms&) = delete;
  SketchForms& operator=(const SketchForms&) = delete;
};

// Lines and arcs in turn, with coordinates of a drawing some metres wide.
void FillSketch(TFormaSketch& sketch, int count) {
  sketch.ClearSketchElements();
  for (int i = 0; i < count; ++i) {
    sketch.AddSketchElement();
    TFormaSketch::ElementT& e = *sketch.CurrentElement;
    const double x = (i % 997) * 3.3333333337 - 1500, y = (i % 991) * 1.4142135624 - 700;
    e.Contour = i % 5 == 0 ? 1 + i % 254 : 0;
    if (i % 2 == 0) {
      e.ElementType = 1;
      e.Geometry = {x, y, x + 12.5, y - 0.123456789, 0};
    } else {
      e.ElementType = 2;
      e.Geometry = {x, y, (i % 3 == 0 ? -1 : 1) * (5 + i % 17 * 0.25), 0.001 * (i % 6283), 6.283185307};
    }
    e.Enabled = i % 50 == 0 ? 0 : 1;
  }
}

void WritePlain(const TFormaSketch& sketch, const std::string& path) {
  std::string text;
  text.reserve(static_cast<std::size_t>(sketch.ElementCount) * 80);
  char buffer[64];
  for (std::int32_t i = 1; i <= sketch.ElementCount; ++i) {
    const TFormaSketch::ElementT& e = *sketch.Elements.at(i);
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, e.Contour).ptr);
    text += ' ';
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(e.ElementType)).ptr);
    for (double v : e.Geometry) {
      text += ' ';
      text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 9).ptr);
    }
    text += e.Enabled ? "  0\r\n" : "  1\r\n";
  }
  textfile::WriteBytes(path, text);
}

std::size_t ReadPlain(const std::string& path) {
  std::string bytes;
  textfile::ReadBytes(path, bytes);
  std::vector<std::array<double, 8>> elements;
  elements.reserve(bytes.size() / 14 + 1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::array<double, 8> values{};
    std::size_t k = 0;
    const char* p = bytes.data() + start;
    const char* last = bytes.data() + end;
    while (p < last && k < values.size()) {
      while (p < last && (*p == ' ' || *p == '\r')) ++p;
      if (p == last) break;
      p = std::from_chars(p, last, values[k++]).ptr;
    }
    if (k > 0) elements.push_back(values);
    start = end + 1;
  }
  return elements.size();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_SketchFile(benchmark::State& state) {
  SketchForms forms;
  TFormaSketch& sketch = *FormaSketch;
  // In memory where the system offers it: the disk's flushes would drown
  // what is measured.
  const std::filesystem::path shm = "/dev/shm";
  const std::string folder =
      (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) / "zarno_sketch_bench";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/sketch.ske", plain = folder + "/plain.ske";
  constexpr int kSizes[] = {95000, 23750};
  Clock::duration writing[2]{}, reading[2]{}, plainWriting[2]{}, plainReading[2]{};
  for (auto _ : state) {
    for (int s = 0; s < 2; ++s) {
      FillSketch(sketch, kSizes[s]);
      const auto t0 = Clock::now();
      if (!sketch.SaveSketchFile(file)) state.SkipWithError("sketch not written");
      const auto t1 = Clock::now();
      WritePlain(sketch, plain);
      const auto t2 = Clock::now();
      if (!sketch.OpenSketchFile(file) || sketch.ElementCount != kSizes[s]) state.SkipWithError("sketch not read");
      const auto t3 = Clock::now();
      if (ReadPlain(file) != static_cast<std::size_t>(kSizes[s])) state.SkipWithError("plain read differs");
      const auto t4 = Clock::now();
      writing[s] += t1 - t0;
      plainWriting[s] += t2 - t1;
      reading[s] += t3 - t2;
      plainReading[s] += t4 - t3;
    }
  }
  std::filesystem::remove_all(folder);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["write_ms"] = Seconds(writing[0]) * 1e3 / iterations;
  state.counters["read_ms"] = Seconds(reading[0]) * 1e3 / iterations;
  state.counters["write/plain"] = Seconds(writing[0]) / Seconds(plainWriting[0]);
  state.counters["read/plain"] = Seconds(reading[0]) / Seconds(plainReading[0]);
  state.counters["write_linear"] = Seconds(writing[0]) / Seconds(writing[1]);
  state.counters["read_linear"] = Seconds(reading[0]) / Seconds(reading[1]);
}

}  // namespace

BENCHMARK(BM_SketchFile)->Unit(benchmark::kMillisecond);
