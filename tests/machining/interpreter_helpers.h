/*
 * Tests run the process interpreter on contours that the real geometry compiler builds, then check
 * the program elements it writes. Fixture creates the data and geometry forms in a World and holds
 * a Program whose window hooks only count their calls. Compile must come before Run: Compile turns
 * contour text into geometry, and Run feeds a process list to RunProcessTable and returns its
 * error text. Lines splits the texts for both. SameMoves and Describe walk the program elements
 * from 1 to ProgramElementCount, skipping null entries.
 */
#pragma once
// Running the process interpreter in tests on contours compiled by the real
// compiler, and comparing the program elements with a table.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/novalue.h"
#include "machining/program_form.h"
#include "support/world.h"

namespace interpretertest {

// Feed of a rapid move in a Move table; SameMoves compares it with == against the element's Feed.
constexpr double rapid = NoValue;

// Splits on newlines without keeping them, and keeps empty lines, which separate the rows of a
// process list; a final newline adds no empty line.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The tool-path form with its window hooks recorded.
class Program : public TFormaProgram {
public:
  // Each counter goes up by one per call of its hook; ViewChanged is what ViewDiffersFromSaved
  // reports.
  int PickedCleared = 0;
  int StatusCleared = 0;
  int StatusShown = 0;
  int Drawn = 0;
  bool ViewChanged = false;
  void ClearPickedElement() override { ++PickedCleared; }
  void ClearStatusBar() override { ++StatusCleared; }
  void ShowStatusBar() override { ++StatusShown; }
  void DrawScene() override { ++Drawn; }
  bool ViewDiffersFromSaved() const override { return ViewChanged; }
};

// An expected program element: type, X1..Z2, feed, compensation, label and
// the hole cycle record (index) it points to.
struct Move {
  double type, x1, y1, x2, y2, z1, z2, feed;
  int compensation = 0;
  int label = 0;
  int hole = 0;
};

// A line from (x1, y1, z1) to (x2, y2, z2).
inline Move L(double x1, double y1, double z1, double x2, double y2, double z2, double feed, int compensation = 0,
              int label = 0, int hole = 0) {
  // L takes the z values after each end point, while Move stores x1, y1, x2, y2 and then z1, z2,
  // so they are reordered here.
  return {1, x1, y1, x2, y2, z1, z2, feed, compensation, label, hole};
}
// A vertical move at (x, y).
inline Move V(double x, double y, double z1, double z2, double feed) { return L(x, y, z1, x, y, z2, feed); }
inline Move A(double cx, double cy, double r, double a1, double a2, double z, double feed, int compensation = 0,
              int label = 0) {
  // The arc fills the line slots in order: x1 = cx, y1 = cy, x2 = r, y2 = a1, z1 = a2, z2 = z.
  // SameMoves then checks these against X1, Y1, X2, Y2, Z1, Z2.
  return {2, cx, cy, r, a1, a2, z, feed, compensation, label, 0};
}

inline std::string Describe(const TFormaProgram::GeomT& e) {
  std::ostringstream s;
  s.precision(10);
  s << (e.ElementType == 1 ? "L" : e.ElementType == 2 ? "A" : "?") << "(" << e.X1 << ", " << e.Y1 << ", " << e.X2
    << ", " << e.Y2 << ", " << e.Z1 << ", " << e.Z2 << ") f" << e.Feed << " g" << int(e.Compensation) << " label"
    << e.Label << " hole" << e.HoleCycle;
  return s.str();
}

inline std::string Describe(const TFormaProgram& p) {
  std::string s;
  for (int i = 1; i <= p.ProgramElementCount; ++i)
    if (const auto* e = p.ProgramElement(i)) s += "  " + Describe(*e) + "\n";
  return s;
}

// Checks the count first, then the moves in order: coordinates within 1e-9, everything else
// exactly. Any failure prints the whole program.
inline ::testing::AssertionResult SameMoves(const TFormaProgram& p, const std::vector<Move>& want) {
  std::vector<const TFormaProgram::GeomT*> got;
  for (int i = 1; i <= p.ProgramElementCount; ++i)
    if (const auto* e = p.ProgramElement(i)) got.push_back(e);
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "got " << got.size() << " moves, want " << want.size() << ":\n"
                                         << Describe(p);
  for (std::size_t k = 0; k < want.size(); ++k) {
    const auto& e = *got[k];
    const Move& w = want[k];
    const double g[6] = {e.X1, e.Y1, e.X2, e.Y2, e.Z1, e.Z2};
    const double v[6] = {w.x1, w.y1, w.x2, w.y2, w.z1, w.z2};
    bool same = e.ElementType == w.type && e.Feed == w.feed && e.Compensation == w.compensation &&
                e.Label == w.label && e.HoleCycle == w.hole;
    for (int j = 0; j < 6; ++j) same = same && std::fabs(g[j] - v[j]) <= 1e-9;
    if (!same) return ::testing::AssertionFailure() << "move " << k + 1 << " differs; got:\n" << Describe(p);
  }
  return ::testing::AssertionSuccess();
}

// The forms an interpreter run needs, with contours compiled from a text.
struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  Program program;
  // Run returns whatever RunProcessTable leaves here.
  std::string error = "unset";

  explicit Fixture(int projectType = 3) { program.ProjectType = projectType; }

  void Compile(const std::string& contours) {
    std::string compileError;
    // A failing ASSERT returns from Compile only, so the test carries on.
    ASSERT_EQ(geom.CompileContours(Lines(contours), compileError), CompileStatus::Done) << contours;
    ASSERT_EQ(compileError, "") << contours;
  }
  std::string Run(const std::string& processList, const std::string& settings = "") {
    // Each Run replaces the settings; by default the list is empty.
    program.ProjectSettingsList = Lines(settings);
    program.RunProcessTable(Lines(processList), error);
    return error;
  }
};

}  // namespace interpretertest
