// Every repaint recompiles every contour, so the contour compiler should cost
// little more than reading the values of its words. Two projects of 253
// contours with about 95,000 elements each: one made by all the point and
// move words in turn (constructed points, base radii and tangent moves ask
// the geometry kernel for much), one as the system writes drawn contours
// (x, y and b lines). For each, BM_Compile... compiles it, BM_Read... calls
// GetKeywordValue once for every word the compiler reads in the same text,
// and BM_...OverRead does both in turn and reports their ratio, the
// compiler's own cost relative to the reading (target: at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/text.h"
#include "ui/platform.h"

namespace {

struct Project {
  std::vector<std::string> lines;
  // For each word read: the line it is read from (upper case) and the word.
  std::vector<std::pair<std::size_t, std::string>> reads;
  std::vector<std::string> upper;
};

std::string N(int v) { return std::to_string(v); }

// A line of the text and the words whose values the compiler reads in it.
void AddLine(Project& p, std::string text, std::vector<std::string> words) {
  for (auto& w : words) p.reads.emplace_back(p.lines.size(), std::move(w));
  p.lines.push_back(std::move(text));
}

// One block of moves from (a, 0) to (a + 170, 0), all point and move words.
void AddBlock(Project& p, int a) {
  auto line = [&p](std::string text, std::vector<std::string> words) { AddLine(p, std::move(text), std::move(words)); };
  line("x" + N(a + 10) + " y0", {"X", "Y"});
  line("y10", {"Y"});
  line("ix#1", {"IX"});
  line("iy-10 f200 ; feed", {"IY", "F"});
  line("x" + N(a + 30) + " y10 b10", {"X", "Y", "B"});
  line("x" + N(a + 40) + " y0 b-10 2", {"X", "Y", "B"});
  line("l10 90", {"L"});
  line("x" + N(a + 50) + " 45", {"X"});
  line("y10 -45", {"Y"});
  line("ll " + N(a + 60) + " 10 0 " + N(a + 70) + " 0 90", {"LL"});
  line("lc " + N(a + 70) + " 10 -90 " + N(a + 70) + " 0 5", {"LC"});
  line("cc " + N(a + 70) + " 5 6 " + N(a + 80) + " 5 6", {"CC"});
  line("x" + N(a + 80) + " y0 r3", {"X", "Y", "R"});
  line("x" + N(a + 90) + " y0", {"X", "Y"});
  line("x" + N(a + 100) + " y20 ar0 10", {"X", "Y", "AR"});
  line("x" + N(a + 110) + " y0 ra10 0", {"X", "Y", "RA"});
  // A reads the point of the next line as well.
  p.reads.emplace_back(p.lines.size() + 1, "X");
  p.reads.emplace_back(p.lines.size() + 1, "Y");
  line("a90 0", {"A"});
  line("x" + N(a + 120) + " y10", {"X", "Y"});
  line("g90 g1 x" + N(a + 130) + " y10", {"X", "Y"});
  line("g2 x" + N(a + 140) + " y10 i5 j0", {"X", "Y", "I", "J"});
  line("g3 x" + N(a + 150) + " y10 r5", {"X", "Y", "R"});
  line("g91 g1 x5 y-10", {"X", "Y"});
  line("|", {});
  line("x" + N(a + 160) + " y0", {"X", "Y"});
  line("iv5 max", {"IV"});
  line("iw4", {"IW"});
  line("w0", {"W"});
  line("v" + N(a + 170), {"V"});
}

// A drawn contour's block from (a, 0) to (a + 60, 0): lines and arcs of both
// directions, short and long.
void AddDrawnBlock(Project& p, int a) {
  auto line = [&p](std::string text, std::vector<std::string> words) { AddLine(p, std::move(text), std::move(words)); };
  line("x" + N(a + 10), {"X"});
  line("y10", {"Y"});
  line("x" + N(a + 20) + " y20", {"X", "Y"});
  line("x" + N(a + 30) + " y10 b10", {"X", "Y", "B"});
  line("y0", {"Y"});
  line("x" + N(a + 40) + " b5", {"X", "B"});
  line("x" + N(a + 50) + " y0 b-5", {"X", "Y", "B"});
  line("x" + N(a + 55) + " y5 b-5 2", {"X", "Y", "B"});
  line("y0", {"Y"});
  line("x" + N(a + 60), {"X"});
}

// Contour n's header, name and kind.
void AddHeader(Project& p, int n) {
  AddLine(p, "%" + N(n), {"%"});
  AddLine(p, "(Contour " + N(n) + ")", {});
  AddLine(p, n % 2 ? "g41" : "g42", {});
}

// The lines as the compiler reads its words: upper case, a blank at both ends.
void AddUpperLines(Project& p) {
  for (const auto& l : p.lines) p.upper.push_back(" " + text::UpperAscii(l) + " ");
}

Project MakeDrawnProject() {
  Project p;
  for (int n = 1; n <= 253; ++n) {
    AddHeader(p, n);
    AddLine(p, "x0 y0", {"X", "Y"});
    for (int block = 0; block < 37; ++block) AddDrawnBlock(p, 60 * block);
    p.lines.emplace_back();
  }
  AddUpperLines(p);
  return p;
}

Project MakeProject() {
  Project p;
  for (int n = 1; n <= 253; ++n) {
    AddHeader(p, n);
    AddLine(p, "#1=10", {"#1="});
    AddLine(p, "x0 y0", {"X", "Y"});
    for (int block = 0; block < 13; ++block) AddBlock(p, 170 * block);
    p.lines.emplace_back();
  }
  AddUpperLines(p);
  return p;
}

const Project& AllWordsProject() {
  static const Project project = MakeProject();
  return project;
}

const Project& DrawnProject() {
  static const Project project = MakeDrawnProject();
  return project;
}

struct Forms {
  Forms() {
    ui::setPlatform(nullptr);  // events are not pumped
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
  }
  ~Forms() {
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

void Compile(benchmark::State& state, const Project& p) {
  Forms forms;
  std::string error;
  std::int64_t elements = 0;
  for (auto _ : state) {
    FormaGeom->CompileContours(p.lines, error);
    elements += FormaGeom->ElementCount;
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.counters["elements"] = FormaGeom->ElementCount;
  state.counters["elements/s"] = benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsRate);
}

double ReadWords(const Project& p) {
  double sum = 0;
  for (const auto& [index, word] : p.reads) sum += FormaDaten->GetKeywordValue(p.upper[index], word);
  return sum;
}

void Read(benchmark::State& state, const Project& p) {
  Forms forms;
  for (auto _ : state) benchmark::DoNotOptimize(ReadWords(p));
  state.counters["reads"] = static_cast<double>(p.reads.size());
}

// Both in turn in every iteration, so that a busy machine slows both alike;
// "ratio" is the compile time over the reading time.
void CompileOverRead(benchmark::State& state, const Project& p) {
  Forms forms;
  std::string error;
  std::chrono::steady_clock::duration compiling{}, reading{};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    FormaGeom->CompileContours(p.lines, error);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadWords(p));
    const auto t2 = std::chrono::steady_clock::now();
    compiling += t1 - t0;
    reading += t2 - t1;
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.counters["ratio"] =
      std::chrono::duration<double>(compiling).count() / std::chrono::duration<double>(reading).count();
}

void BM_CompileAllWords(benchmark::State& state) { Compile(state, AllWordsProject()); }
void BM_ReadAllWords(benchmark::State& state) { Read(state, AllWordsProject()); }
void BM_AllWordsOverRead(benchmark::State& state) { CompileOverRead(state, AllWordsProject()); }
void BM_CompileDrawn(benchmark::State& state) { Compile(state, DrawnProject()); }
void BM_ReadDrawn(benchmark::State& state) { Read(state, DrawnProject()); }
void BM_DrawnOverRead(benchmark::State& state) { CompileOverRead(state, DrawnProject()); }

}  // namespace

BENCHMARK(BM_CompileAllWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllWordsOverRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnOverRead)->Unit(benchmark::kMillisecond);
