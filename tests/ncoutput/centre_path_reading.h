#pragma once
// The tool centre as LinuxCNC's rs274 moves it through compensated Fanuc
// programs, and the plane geometry to judge it by: points, the lines and
// arcs of a contour or of the centre's path, their directions and how far a
// point lies from them. Many programs are read in one file, each told apart
// by a message before it; where rs274 stops at one, it reads again from the
// program after it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "ncoutput/travel_reading.h"
#include "support/world.h"

namespace centretest {

struct Pt {
  double x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }
inline double Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
inline double Norm(Pt a) { return std::hypot(a.x, a.y); }
inline Pt Unit(Pt a) { return (1 / Norm(a)) * a; }
inline Pt Left(Pt a) { return {-a.y, a.x}; }
inline Pt Polar(double a) { return {std::cos(a), std::sin(a)}; }
inline double Angle(Pt a) { return std::atan2(a.y, a.x); }
// The point p turned by a about the origin.
inline Pt Turned(Pt p, double a) {
  return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

// A line from a to b, or an arc about c from a to b, counter-clockwise when
// ccw.
struct Curve {
  bool arc = false;
  Pt a, b, c;
  bool ccw = true;

  double Radius() const { return Norm(a - c); }
  double Sweep() const {
    double s = Angle(b - c) - Angle(a - c);
    if (ccw) {
      while (s <= 1e-12) s += 2 * std::numbers::pi;
    } else {
      while (s >= -1e-12) s -= 2 * std::numbers::pi;
    }
    return s;
  }
  Pt At(double t) const {
    if (!arc) return a + t * (b - a);
    return c + Radius() * Polar(Angle(a - c) + t * Sweep());
  }
  double Length() const { return arc ? Radius() * std::fabs(Sweep()) : Norm(b - a); }
};

// The line from a to b.
inline Curve Line(Pt a, Pt b) { return {false, a, b, {}, true}; }

// The direction of travel at the start (t 0) or the end (t 1).
inline Pt TangentAt(const Curve& e, double t) {
  if (!e.arc) return Unit(e.b - e.a);
  const Pt radial = Unit(e.At(t) - e.c);
  return e.ccw ? Left(radial) : Pt{radial.y, -radial.x};
}

// How far the point p lies from a curve.
inline double DistanceTo(Pt p, const Curve& e) {
  if (!e.arc) {
    const Pt d = e.b - e.a;
    const double l2 = Dot(d, d);
    const double t = l2 > 0 ? std::clamp(Dot(p - e.a, d) / l2, 0.0, 1.0) : 0.0;
    return Norm(p - (e.a + t * d));
  }
  // Within the arc's sweep the nearest point lies on the radius through p.
  const double sweep = e.Sweep();
  double along = Angle(p - e.c) - Angle(e.a - e.c);
  if (sweep < 0) along = -along;
  along = std::fmod(along, 2 * std::numbers::pi);
  if (along < 0) along += 2 * std::numbers::pi;
  if (along <= std::fabs(sweep)) return std::fabs(Norm(p - e.c) - e.Radius());
  return std::min(Norm(p - e.a), Norm(p - e.b));
}

// One move of the tool centre as rs274 reports it: an arc about the centre
// it names, in the direction it names.
struct CentreMove {
  Curve path;
  double z1 = 0, z2 = 0;
  bool rapid = false;
};

// What rs274 made of one program: the tool centre's moves, and what it
// told instead of running on (empty when it ran to the end).
struct Rs274Job {
  std::vector<CentreMove> moves;
  std::string told;
};

// rs274's tool table of the tools by number and diameter in mm, written in
// inches to Decimals.
inline std::string ToolTable(const std::map<int, double>& tools, int decimals) {
  std::string table;
  for (const auto& [number, diameter] : tools)
    table += "T" + std::to_string(number) + " P" + std::to_string(number) + " D" +
             DataTextServices::FormatNumber(decimals, diameter / 25.4) + " Z0 ;\n";
  return table;
}

// Reads each program with rs274 and the tool table Table, at most RunOf
// programs in one file; a run also ends at the program rs274 stops at, and
// the next starts after it. Each run has a home of its own, where rs274
// keeps its state.
inline std::vector<Rs274Job> ReadEach(const std::vector<std::vector<std::string>>& programs,
                                      const std::string& table,
                                      std::size_t runOf = std::numeric_limits<std::size_t>::max()) {
  std::vector<Rs274Job> jobs(programs.size());
  TempFolder folder;
  WriteFile(folder.path("tool.tbl"), table);
  const std::regex canonical("^\\s*\\d+ N\\.\\.\\.\\.\\. (.*)"), job("MESSAGE\\(\"job (\\d+)\"\\)"),
      motion("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)");
  for (std::size_t from = 0, run = 0; from < programs.size(); ++run) {
    std::string text;
    const std::size_t to = from + std::min(runOf, programs.size() - from);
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
      jobs[from].told = "rs274 could not be started";
      return jobs;
    }
    std::string output;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    pclose(pipe);
    std::size_t current = from;
    bool stopped = false;
    Pt at;
    double z = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line == "executing") continue;
      std::smatch m;
      if (!std::regex_match(line, m, canonical)) {
        jobs[current].told += line + "\n";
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
      const bool arc = m[1] == "ARC_FEED";
      if (v.size() < (arc ? 6u : 3u)) continue;
      CentreMove move;
      const Pt to{v[0], v[1]};
      move.path = arc ? Curve{true, at, to, {v[2], v[3]}, v[4] > 0} : Line(at, to);
      move.z1 = z;
      move.z2 = arc ? v[5] : v[2];
      move.rapid = m[1] == "STRAIGHT_TRAVERSE";
      jobs[current].moves.push_back(move);
      at = to;
      z = move.z2;
    }
    from = stopped ? current + 1 : to;
  }
  return jobs;
}

}  // namespace centretest
