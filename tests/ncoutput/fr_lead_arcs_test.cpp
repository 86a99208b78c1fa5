// FR lead arcs the tool stands inside, from exactly the tool's radius to
// 0.05 wider, as the Fanuc program writes them (every number to three
// decimals), read by LinuxCNC's rs274 with the tool's radius in its table.
// The tool centre runs inside such an arc on a circle as wide as the arc is
// wider than the tool, a few hundredths at most: the written numbers leave
// the direction the tool meets that circle in open, and a control that
// cannot tell which way the corner before it turns stops the program. Each
// row is a contour (straight sides, or a convex outline that starts or ends
// on an arc) led in or out along such an arc by Mill 4, 10 or 16, turned to
// a few directions so that its numbers round differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "machining/refusal_checks.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/travel_reading.h"
#include "support/world.h"

namespace fr_lead_arcs_test {

constexpr double pi = std::numbers::pi;
// How near the part the tool centre may come: the program's numbers are
// written to three decimals.
constexpr double kTolerance = 0.01;

struct Pt {
  double x = 0, y = 0;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }
double Norm(Pt a) { return std::hypot(a.x, a.y); }
Pt Unit(Pt a) { return (1 / Norm(a)) * a; }
Pt Left(Pt a) { return {-a.y, a.x}; }
Pt Polar(double a) { return {std::cos(a), std::sin(a)}; }
double Angle(Pt a) { return std::atan2(a.y, a.x); }
Pt Turned(Pt p, double a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

// A line from a to b, or a counter-clockwise arc about c from a to b.
struct Curve {
  bool arc = false;
  Pt a, b, c;
};

double Sweep(Pt a, Pt b, Pt c, bool ccw) {
  double s = Angle(b - c) - Angle(a - c);
  if (ccw)
    while (s <= 1e-12) s += 2 * pi;
  else
    while (s >= -1e-12) s -= 2 * pi;
  return s;
}

double Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }

// How far the point p lies from a curve.
double DistanceTo(Pt p, const Curve& e) {
  if (!e.arc) {
    const Pt d = e.b - e.a;
    const double t = std::clamp(Dot(p - e.a, d) / Dot(d, d), 0.0, 1.0);
    return Norm(p - (e.a + t * d));
  }
  // Within the arc's sweep the nearest point lies on the radius through p.
  double along = std::fmod(Angle(p - e.c) - Angle(e.a - e.c), 2 * pi);
  if (along < 0) along += 2 * pi;
  if (along <= Sweep(e.a, e.b, e.c, true)) return std::fabs(Norm(p - e.c) - Norm(e.a - e.c));
  return std::min(Norm(p - e.a), Norm(p - e.b));
}

// The direction of travel at the start (end) of a curve.
Pt TangentAt(const Curve& e, bool atEnd) {
  if (!e.arc) return Unit(e.b - e.a);
  return Left(Unit((atEnd ? e.b : e.a) - e.c));
}

// An outline of straight sides, counter-clockwise, from the middle of its
// first side round to it: the tool outside it under G42.
std::vector<Curve> Straight() {
  const Pt p[] = {{20, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}, {20, 0}};
  std::vector<Curve> curves;
  for (std::size_t k = 0; k + 1 < std::size(p); ++k) curves.push_back({false, p[k], p[k + 1], {}});
  return curves;
}

// A convex outline with rounded corners, counter-clockwise: starting on a
// corner arc (AtStart), or ending on one.
std::vector<Curve> Convex(bool atStart) {
  std::vector<Curve> c = {{true, {40, 0}, {50, 10}, {40, 10}},   {false, {50, 10}, {50, 30}, {}},
                          {true, {50, 30}, {40, 40}, {40, 30}},  {false, {40, 40}, {10, 40}, {}},
                          {true, {10, 40}, {0, 30}, {10, 30}},   {false, {0, 30}, {0, 10}, {}},
                          {true, {0, 10}, {10, 0}, {10, 10}},    {false, {10, 0}, {40, 0}, {}}};
  if (!atStart) std::rotate(c.begin(), c.begin() + 1, c.end());
  return c;
}

std::string Number(double v) { return DataTextServices::FormatNumber(9, v); }

// One row of the table: the contour in the contour language with its FR
// word, the finished contour's points, and the process row.
struct Row {
  std::string name;
  double radius = 0, wider = 0;
  bool in = true;
  std::string text;
  std::vector<Curve> part;
};

// Contour turned by Turn about the origin, cut under G42 by a tool of
// Radius, led in (In) or out along a clockwise FR arc Wider wider than the
// tool, of a quarter turn.
Row Made(const std::string& kind, std::vector<Curve> contour, double radius, double wider, bool in, double turn) {
  for (Curve& e : contour) e.a = Turned(e.a, turn), e.b = Turned(e.b, turn), e.c = Turned(e.c, turn);
  Row row;
  row.radius = radius;
  row.wider = wider;
  row.in = in;
  std::ostringstream name;
  name << kind << (in ? ", led in" : ", led out") << " by an arc " << wider << " wider than the tool of radius "
       << radius << ", turned by " << turn * 180 / pi << " degrees";
  row.name = name.str();
  row.text = "%1\ng42\nx" + Number(contour.front().a.x) + " y" + Number(contour.front().a.y) + "\n";
  for (const Curve& e : contour) {
    row.text += "x" + Number(e.b.x) + " y" + Number(e.b.y);
    if (e.arc) row.text += " b" + Number(Norm(e.a - e.c));
    row.text += "\n";
  }
  row.part = contour;
  // Clockwise, its centre right of the contour where it meets it, a quarter
  // turn long.
  const double r = -(radius + wider);
  auto degrees = [](Pt v) { return Angle(v) * 180 / pi; };
  if (in) {
    const Pt c = contour.front().a + r * Left(TangentAt(contour.front(), false));
    row.text += "fr " + Number(r) + " " + Number(degrees(contour.front().a - c) + 90) + "\n";
  } else {
    const Pt c = contour.back().b + r * Left(TangentAt(contour.back(), true));
    row.text += "fr 0 0 " + Number(r) + " " + Number(degrees(contour.back().b - c) - 90) + "\n";
  }
  return row;
}

// The process row of a tool of Diameter, T as many as its millimetres.
std::string ProcessRow(double radius, double diameter) {
  const int tool = static_cast<int>(2 * radius);
  return "Object=Part\nName=Row\nTool=Mill " + std::to_string(tool) + "\nT=" + std::to_string(tool) +
         "\nQ=" + DataTextServices::FormatNumber(3, diameter) + "\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\n" +
         "CZ2=5\nLabel=1\n";
}

// What rs274 made of one program: what it told besides its moves (its
// refusal), and how near the finished contour the tool centre came below the
// top.
struct Verdict {
  std::string told;
  double nearest = 1e300;
};

// Each program read by rs274 in runs of RunOf: a run stops at the program
// it refuses, and the next run starts after it.
std::vector<Verdict> Read(const std::vector<std::vector<std::string>>& programs, const std::vector<Row>& rows,
                          std::size_t runOf) {
  std::vector<Verdict> verdicts(programs.size());
  TempFolder folder;
  WriteFile(folder.path("tool.tbl"), "T4 P4 D" + std::to_string(4 / 25.4) + " Z0 ;\nT10 P10 D" +
                                         std::to_string(10 / 25.4) + " Z0 ;\nT16 P16 D" + std::to_string(16 / 25.4) +
                                         " Z0 ;\n");
  const std::regex canonical("^\\s*\\d+ N\\.\\.\\.\\.\\. (.*)"), job("MESSAGE\\(\"job (\\d+)\"\\)"),
      motion("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)");
  for (std::size_t from = 0, run = 0; from < programs.size(); ++run) {
    std::string text;
    const std::size_t to = std::min(programs.size(), from + runOf);
    for (std::size_t k = from; k < to; ++k) {
      std::istringstream lines(traveltest::Flattened(programs[k]));
      text += "(MSG,job " + std::to_string(k) + ")\n";
      for (std::string line; std::getline(lines, line);)
        if (line != "M30") text += line + "\n";
    }
    WriteFile(folder.path("p.ngc"), text + "M2\n");
    const std::string home = folder.path("home" + std::to_string(run));
    WriteFile(home + "/.keep", "");
    const std::string command = "HOME='" + home + "' rs274 -t '" + folder.path("tool.tbl") + "' -g '" +
                                folder.path("p.ngc") + "' 2>&1 < /dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      verdicts[from].told = "rs274 could not be started";
      return verdicts;
    }
    std::string output;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    pclose(pipe);
    std::size_t current = from;
    bool stopped = false;
    double x = 0, y = 0, z = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line == "executing") continue;
      std::smatch m;
      if (!std::regex_match(line, m, canonical)) {
        verdicts[current].told += line + "\n";
        stopped = true;
        continue;
      }
      const std::string call = m[1];
      if (std::regex_search(call, m, job)) {
        current = std::stoul(m[1]);
        continue;
      }
      if (!std::regex_search(call, m, motion)) continue;
      const std::vector<double> v = traveltest::CallArguments(m[2].str());
      std::vector<Pt> path;
      double below = 0;
      if (m[1] == "ARC_FEED") {
        const Pt c{v[2], v[3]};
        const double r = Norm(Pt{x, y} - c), a0 = Angle(Pt{x, y} - c);
        const double sweep = Sweep({x, y}, {v[0], v[1]}, c, v[4] > 0);
        const int n = std::max(1, static_cast<int>(std::fabs(sweep) * r / 0.02));
        for (int k = 0; k <= n; ++k) path.push_back(c + r * Polar(a0 + sweep * k / n));
        below = std::min(z, v[5]);
        x = v[0], y = v[1], z = v[5];
      } else {
        const int n = std::max(1, static_cast<int>(std::hypot(v[0] - x, v[1] - y) / 0.02));
        for (int k = 0; k <= n; ++k) path.push_back({x + (v[0] - x) * k / n, y + (v[1] - y) * k / n});
        below = std::min(z, v[2]);
        x = v[0], y = v[1], z = v[2];
      }
      if (below >= 0 || m[1] == "STRAIGHT_TRAVERSE") continue;
      double& nearest = verdicts[current].nearest;
      for (const Pt p : path)
        for (const Curve& e : rows[current].part) nearest = std::min(nearest, DistanceTo(p, e));
    }
    from = stopped ? current + 1 : to;
  }
  return verdicts;
}

// Every row written runs in rs274 to its end with the tool centre no nearer
// the contour than the tool's radius (less the rounding); a row refused is
// named with its FR arc's radius against the tool's and the doubt the
// written numbers leave. A refused row's program, written for a tool of a
// radius 0.2 smaller (its text differs only in where the straight leads
// start and end), is read with the row's own tool: most refused rows are
// ones rs274 stops at, and the refusals end where its stops end, not far
// beyond.
TEST(FrLeadArcs, ArcsJustWiderThanTheToolAreWrittenOnlyWhereRs274RunsThem) {
  // From the tool's radius to 0.05 wider in steps of 0.0025, and on to
  // where every row is written.
  std::vector<double> kWider;
  for (int step = 0; step <= 20; ++step) kWider.push_back(0.0025 * step);
  for (const double wider : {0.06, 0.08}) kWider.push_back(wider);
  // Led out at more directions: there the written numbers decide.
  const std::vector<double> kTurns = {0.0, 0.4163, 1.2721, 2.3057, 2.9};
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  std::vector<Row> rows;
  for (const double radius : {2.0, 5.0, 8.0})
    for (const bool in : {true, false})
      for (const int kind : {0, 1})
        for (const double wider : kWider)
          for (const double turn : in ? std::vector<double>{0.0, 0.4163, 2.3057} : kTurns)
            rows.push_back(Made(kind == 0 ? "straight sides" : "a convex outline", kind == 0 ? Straight() : Convex(in),
                                radius, wider, in, turn));

  std::vector<std::vector<std::string>> written, narrower;
  std::vector<std::size_t> writtenRows, refusedRows;
  std::map<double, double> widestRefused;  // by the tool's radius
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[k];
    SCOPED_TRACE(row.name + "\n" + row.text);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> fanuc(3, nc::PostProcessor::Fanuc);
    ASSERT_EQ(fanuc.Run(row.text, ProcessRow(row.radius, 2 * row.radius)), "");
    fanuc.in.Options.Depart = false;
    const nc::GeneratorResult program = fanuc.Generate();
    ASSERT_EQ(program.Refusal, "");
    if (program.RefusedRows.empty()) {
      written.push_back(program.Lines);
      writtenRows.push_back(k);
      continue;
    }
    ASSERT_EQ(program.RefusedRows.size(), 1u);
    const std::string& told = program.RefusedRows.front();
    EXPECT_NE(told.find(": FR arc at "), std::string::npos) << told;
    EXPECT_TRUE(refusalcheck::Holds(told)) << told;
    EXPECT_TRUE(refusalcheck::NamesRadius(told, row.radius)) << told;
    widestRefused[row.radius] = std::max(widestRefused[row.radius], row.wider);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> narrow(3, nc::PostProcessor::Fanuc);
    ASSERT_EQ(narrow.Run(row.text, ProcessRow(row.radius, 2 * row.radius - 0.4)), "");
    narrow.in.Options.Depart = false;
    const nc::GeneratorResult unrefused = narrow.Generate();
    ASSERT_TRUE(unrefused.RefusedRows.empty()) << unrefused.RefusedRows.front();
    narrower.push_back(unrefused.Lines);
    refusedRows.push_back(k);
  }

  const std::vector<Verdict> verdicts = Read(written, [&] {
    std::vector<Row> of;
    for (const std::size_t k : writtenRows) of.push_back(rows[k]);
    return of;
  }(), 64);
  for (std::size_t j = 0; j < verdicts.size(); ++j) {
    const Row& row = rows[writtenRows[j]];
    SCOPED_TRACE(row.name + "\n" + row.text + "\n" + generatortest::Join(written[j]));
    EXPECT_EQ(verdicts[j].told, "");
    EXPECT_GE(verdicts[j].nearest, row.radius - kTolerance);
  }

  // What rs274 makes of the refused rows with their own tool: the widest
  // arc of each tool it stops at or cuts into the part with.
  const std::vector<Verdict> wouldBe = Read(narrower, [&] {
    std::vector<Row> of;
    for (const std::size_t k : refusedRows) of.push_back(rows[k]);
    return of;
  }(), 4);
  std::map<double, double> widestStopped;
  std::size_t stops = 0, beyondTheRadius = 0;
  for (std::size_t j = 0; j < wouldBe.size(); ++j) {
    const Row& row = rows[refusedRows[j]];
    const bool fails = !wouldBe[j].told.empty() || wouldBe[j].nearest < row.radius - kTolerance;
    if (fails) widestStopped[row.radius] = std::max(widestStopped[row.radius], row.wider);
    if (row.wider <= 0.002 + 1e-9) continue;
    // Beyond the written radius's own doubt only a departure arc is in
    // doubt: rs274 runs every approach.
    EXPECT_FALSE(row.in) << row.name << " is refused";
    ++beyondTheRadius;
    stops += fails;
  }
  // Where it refuses, the doubt is real: rs274 stops at most of those rows,
  // and the widest refused arc of a tool is less than twice as wide as the
  // widest rs274 stops at.
  EXPECT_GE(2 * stops, beyondTheRadius) << stops << " of " << beyondTheRadius;
  for (const auto& [radius, wider] : widestRefused) {
    EXPECT_LE(wider, 2 * widestStopped[radius]) << "tool radius " << radius << ": refused up to " << wider
                                                << " wider, rs274 stops up to " << widestStopped[radius];
    std::cout << "tool radius " << radius << ": FR arcs refused up to " << wider << " wider, rs274 stops up to "
              << widestStopped[radius] << "\n";
  }
  std::cout << "FR arcs just wider than the tool: " << written.size() << " of " << rows.size() << " rows written; "
            << stops << " of " << beyondTheRadius << " refused beyond the radius's doubt stop rs274\n";
}

}  // namespace fr_lead_arcs_test
