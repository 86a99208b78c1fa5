#pragma once
// The tool centre as LinuxCNC's rs274 moves it through compensated Fanuc
// programs, and the plane geometry to judge it by: points, the lines and
// arcs of a contour or of the centre's path, their directions and how far a
// point lies from them. The programs are read as traveltest::RunPrograms
// reads them: many in one file, each told apart by a message before it,
// files side by side; where rs274 stops at one, it reads again from the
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

// A curve with what the distance to it takes from it every time, worked
// out once: for an arc its sweep, the direction of its start from its
// centre and its radius.
struct Measured {
  Curve e;
  double sweep = 0, from = 0, radius = 0;
};
inline Measured Measure(const Curve& e) {
  return e.arc ? Measured{e, e.Sweep(), Angle(e.a - e.c), e.Radius()} : Measured{e};
}

// How far the point p lies from a curve.
inline double DistanceTo(Pt p, const Measured& m) {
  const Curve& e = m.e;
  if (!e.arc) {
    const Pt d = e.b - e.a;
    const double l2 = Dot(d, d);
    const double t = l2 > 0 ? std::clamp(Dot(p - e.a, d) / l2, 0.0, 1.0) : 0.0;
    return Norm(p - (e.a + t * d));
  }
  // Within the arc's sweep the nearest point lies on the radius through p.
  double along = Angle(p - e.c) - m.from;
  if (m.sweep < 0) along = -along;
  along = std::fmod(along, 2 * std::numbers::pi);
  if (along < 0) along += 2 * std::numbers::pi;
  if (along <= std::fabs(m.sweep)) return std::fabs(Norm(p - e.c) - m.radius);
  return std::min(Norm(p - e.a), Norm(p - e.b));
}
inline double DistanceTo(Pt p, const Curve& e) { return DistanceTo(p, Measure(e)); }

// One move of the tool centre as rs274 reports it: an arc about the centre
// it names, in the direction it names.
struct CentreMove {
  Curve path;
  double z1 = 0, z2 = 0;
  bool rapid = false;
};

// What rs274 made of one program: the tool centre's moves, what it told
// instead of running on (empty when it ran to the end), and whether it ran
// past the program's end.
struct Rs274Job {
  std::vector<CentreMove> moves;
  std::string told;
  bool ended = false;
};

using traveltest::ToolTable;

// Reads each program with rs274 and the tool table Table, at most RunOf
// programs in one file (traveltest::RunPrograms: a run also ends at the
// program rs274 stops at, and the next starts after it; runs go side by
// side).
inline std::vector<Rs274Job> ReadEach(const std::vector<std::vector<std::string>>& programs,
                                      const std::string& table, std::size_t runOf = 16) {
  std::vector<std::string> texts;
  for (const auto& lines : programs) texts.push_back(traveltest::ProgramText(lines));
  const std::vector<traveltest::Rs274Output> outputs = traveltest::RunPrograms(texts, table, runOf);
  std::vector<Rs274Job> jobs(programs.size());
  const std::regex motion("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)");
  Pt at;
  double z = 0;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    jobs[k].told = outputs[k].told;
    jobs[k].ended = outputs[k].ended;
    if (outputs[k].first) at = {}, z = 0;
    for (const std::string& call : outputs[k].calls) {
      std::smatch m;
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
      jobs[k].moves.push_back(move);
      at = to;
      z = move.z2;
    }
  }
  return jobs;
}

// How near Part comes the tool centre below the top (z 0) of Moves, looked
// at every 0.02 along its feed moves (and its rapids where Rapids).
inline double NearestBelowTop(const std::vector<CentreMove>& moves, const std::vector<Curve>& part,
                              bool rapids = false) {
  std::vector<Measured> measured;
  for (const Curve& c : part) measured.push_back(Measure(c));
  double nearest = std::numeric_limits<double>::max();
  for (const CentreMove& move : moves) {
    if (std::min(move.z1, move.z2) >= 0 || (move.rapid && !rapids)) continue;
    const Curve& e = move.path;
    std::vector<Pt> path;
    if (e.arc) {
      const double r = e.Radius(), a0 = Angle(e.a - e.c), sweep = e.Sweep();
      const int n = std::max(1, static_cast<int>(std::fabs(sweep) * r / 0.02));
      for (int k = 0; k <= n; ++k) path.push_back(e.c + r * Polar(a0 + sweep * k / n));
    } else {
      const int n = std::max(1, static_cast<int>(std::hypot(e.b.x - e.a.x, e.b.y - e.a.y) / 0.02));
      for (int k = 0; k <= n; ++k) path.push_back({e.a.x + (e.b.x - e.a.x) * k / n, e.a.y + (e.b.y - e.a.y) * k / n});
    }
    for (const Pt p : path)
      for (const Measured& c : measured) nearest = std::min(nearest, DistanceTo(p, c));
  }
  return nearest;
}

}  // namespace centretest
