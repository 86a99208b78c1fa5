// Compensated contours on a few hundred generated parts for each of two
// seeds, judged on the program a machine runs: each closed contour (an
// outline or a pocket, either way round, some with inside corners and square
// notches, some with elements shorter than 0.1 between nearly tangent
// neighbours, started mid-side, at a corner, on an arc or just after one,
// with no approach word, FL, FRL or FR) is cut by a row of a tool of radius
// 2, 5 or 8 at one depth (CN 92) or in depth passes (CN 93) through the
// interpreter and the Fanuc generator. The program text is read back by a
// reader of its own and the tool centre is moved as a control moves it: the
// move that switches the compensation on ends square to itself at its end and
// turns onto the next move, neighbouring moves meet where their offsets cross
// or go round a corner on an arc about it, and before the move that switches
// it off the tool stands square to the end of the move before. Along every
// move below the top no point of the part comes within the tool's radius of
// the centre, the whole wall is reached, the tool goes down clear of the
// contour, and compensation is
// switched on and off only on straight moves off the contour; a row left out
// says so, and most rows without approach words are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "machining/refusal_checks.h"
#include "ncoutput/centre_path_reading.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/travel_reading.h"
#include "support/world.h"

namespace milling_safety_property_test {

using namespace centretest;

constexpr double pi = std::numbers::pi;
// The program writes coordinates to three decimals.
constexpr double kTolerance = 0.01;
// A kink between two moves smaller than this (radians) a control takes for
// none: LinuxCNC neither joins the offsets at their crossing nor turns
// about the corner there.
constexpr double kSlightKink = 0.05;

// A finished contour: its elements, the part's side and its outline.
struct Part {
  std::vector<Curve> contour;
  std::vector<Pt> outline;  // the contour sampled, for inside tests
  std::vector<Measured> measured;  // the contour, for distances
  bool partInside = true;   // the part is what the contour encloses (an outline), else its outside (a pocket)

  void Sample() {
    outline.clear();
    measured.clear();
    for (const Curve& e : contour) {
      const int n = e.arc ? std::max(8, static_cast<int>(e.Length() / 0.05)) : 1;
      for (int k = 0; k < n; ++k) outline.push_back(e.At(double(k) / n));
      measured.push_back(Measure(e));
    }
  }
  double Distance(Pt p) const {
    double d = 1e300;
    // A contour not sampled yet is measured curve by curve.
    if (measured.size() != contour.size())
      for (const Curve& e : contour) d = std::min(d, DistanceTo(p, e));
    else
      for (const Measured& e : measured) d = std::min(d, DistanceTo(p, e));
    return d;
  }
  bool Encloses(Pt p) const {
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
      const Pt a = outline[i], b = outline[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  }
  // How far the tool centre p keeps from the part: negative inside it.
  double Clearance(Pt p) const {
    const double d = Distance(p);
    return Encloses(p) == partInside ? -d : d;
  }
};

// One move of the program as the control reads it.
struct Move {
  Curve path;
  double z1 = 0, z2 = 0;
  bool rapid = false;
  int compensation = 0;  // in force during the move: 0 G40, 1 G41, 2 G42
  bool switchedOn = false, switchedOff = false;
  std::string line;
};

// A small reader of the Fanuc programs the generator writes: the main program
// O100, its subprograms, their parameters #n and the words G0 to G3, G40 to
// G42, X, Y, Z, I and J.
class Reader {
public:
  explicit Reader(const std::vector<std::string>& lines) {
    std::string name;
    for (const std::string& raw : lines) {
      const std::string line(text::Trim(raw));
      if (line.empty() || line == "%") continue;
      if (line[0] == 'O') {
        name = line.substr(1);
        continue;
      }
      programs_[name].push_back(line);
    }
  }
  std::vector<Move> Run() {
    Run("100", 0);
    return moves_;
  }

private:
  double Value(const std::string& word) {
    if (!word.empty() && word[0] == '#') return parameters_[word.substr(1)];
    return std::stod(word);
  }
  void Run(const std::string& name, int depth) {
    if (depth > 5) return;
    for (const std::string& line : programs_[name]) {
      if (line == "M30" || line == "M99") return;
      std::istringstream words(line);
      std::string w;
      std::map<char, std::string> found;
      bool on = false, off = false;
      std::string call;
      while (words >> w) {
        if (w[0] == '#') {
          const auto eq = w.find('=');
          parameters_[w.substr(1, eq - 1)] = std::stod(w.substr(eq + 1));
          continue;
        }
        if (w == "G0" || w == "G1" || w == "G2" || w == "G3") motion_ = w[1] - '0';
        if (w == "G40") off = true;
        if (w == "G41" || w == "G42") {
          on = true;
          nextCompensation_ = w[2] - '0';
        }
        if (w == "M98") call = "next";
        if (w[0] == 'P' && call == "next") call = w.substr(1);
        if (std::string("XYZIJ").find(w[0]) != std::string::npos) found[w[0]] = w.substr(1);
      }
      if (!call.empty() && call != "next") {
        Run(call, depth + 1);
        continue;
      }
      if (off && !found.count('X') && !found.count('Y') && !found.count('Z')) {
        compensation_ = 0;
        continue;
      }
      Pt to = at_;
      double z = z_;
      if (found.count('X')) to.x = Value(found['X']);
      if (found.count('Y')) to.y = Value(found['Y']);
      if (found.count('Z')) z = Value(found['Z']);
      if (!found.count('X') && !found.count('Y') && !found.count('Z')) continue;
      Move m;
      m.line = line;
      m.z1 = z_;
      m.z2 = z;
      m.rapid = motion_ == 0;
      m.path.a = at_;
      m.path.b = to;
      if (motion_ >= 2) {
        m.path.arc = true;
        m.path.ccw = motion_ == 3;
        m.path.c = at_ + Pt{Value(found['I']), Value(found['J'])};
      }
      if (on) {
        m.switchedOn = compensation_ == 0;
        compensation_ = nextCompensation_;
      }
      m.compensation = compensation_;
      if (off && compensation_ != 0) m.switchedOff = true;
      moves_.push_back(m);
      if (off) compensation_ = 0;
      at_ = to;
      z_ = z;
    }
  }

  std::map<std::string, std::vector<std::string>> programs_;
  std::map<std::string, double> parameters_;
  std::vector<Move> moves_;
  Pt at_;
  double z_ = 0;
  int motion_ = 0;
  int compensation_ = 0, nextCompensation_ = 0;
};

// The offset of a move by r to the side s (1 left, -1 right): a line moved
// square to itself, an arc about the same centre.
Curve Offset(const Curve& e, double r, int side) {
  Curve o = e;
  if (!e.arc) {
    const Pt n = (r * side) * Left(Unit(e.b - e.a));
    o.a = e.a + n;
    o.b = e.b + n;
    return o;
  }
  // Left of a counter-clockwise arc is its centre.
  const double inward = (e.ccw ? 1 : -1) * side * r;
  const double R = e.Radius() - inward;
  o.a = e.c + R * Unit(e.a - e.c);
  o.b = e.c + R * Unit(e.b - e.c);
  if (R < 0) o.ccw = !e.ccw;
  return o;
}

// The crossings of the carriers of two curves (a line's whole line, an
// arc's whole circle).
std::vector<Pt> Crossings(const Curve& p, const Curve& q) {
  std::vector<Pt> out;
  auto lineCircle = [&out](const Curve& line, Pt c, double R) {
    const Pt d = Unit(line.b - line.a);
    const Pt f = line.a - c;
    const double b = Dot(f, d), q2 = Dot(f, f) - R * R;
    double disc = b * b - q2;
    if (disc < -1e-9) return;
    disc = std::max(disc, 0.0);
    for (double s : {-b - std::sqrt(disc), -b + std::sqrt(disc)}) out.push_back(line.a + s * d);
  };
  if (!p.arc && !q.arc) {
    const Pt d1 = p.b - p.a, d2 = q.b - q.a;
    const double den = Cross(d1, d2);
    if (std::fabs(den) < 1e-12) return out;
    out.push_back(p.a + (Cross(q.a - p.a, d2) / den) * d1);
  } else if (!p.arc) {
    lineCircle(p, q.c, q.Radius());
  } else if (!q.arc) {
    lineCircle(q, p.c, p.Radius());
  } else {
    const double d = Norm(q.c - p.c), r1 = p.Radius(), r2 = q.Radius();
    if (d < 1e-12 || d > r1 + r2 + 1e-9 || d < std::fabs(r1 - r2) - 1e-9) return out;
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const Pt u = Unit(q.c - p.c), m = p.c + a * u;
    out.push_back(m + h * Left(u));
    out.push_back(m - h * Left(u));
  }
  return out;
}

// Sets the end of a curve (an arc keeps its centre and direction).
void EndAt(Curve& e, Pt p) {
  if (e.arc) p = e.c + e.Radius() * Unit(p - e.c);
  e.b = p;
}
void StartAt(Curve& e, Pt p) {
  if (e.arc) p = e.c + Norm(e.b - e.c) * Unit(p - e.c);
  e.a = p;
}

// The tool centre along one compensated stretch: the move switching the
// compensation on, the compensated moves and the move switching it off.
// Empty when the offsets of an inside corner do not meet.
std::optional<std::vector<Curve>> CentrePath(const std::vector<Move>& stretch, double r) {
  const int side = stretch.front().compensation == 1 ? 1 : -1;
  std::vector<Curve> centre;
  // On: from where the tool stands to square of the move's end.
  Curve in = stretch.front().path;
  const Pt square = (r * side) * Left(Unit(in.b - in.a));
  Curve inOffset = Line(in.a + square, in.b + square);
  centre.push_back(Line(in.a, in.b + square));
  Curve previous = inOffset;
  std::size_t last = stretch.size() - 1;
  for (std::size_t k = 1; k < last; ++k) {
    const Curve& e = stretch[k].path;
    if (!e.arc && Norm(e.b - e.a) < 1e-9) continue;
    Curve next = Offset(e, r, side);
    const Pt corner = e.a;
    const Pt from = centre.back().b, to = next.a;
    const Pt before = TangentAt(k == 1 ? in : stretch[k - 1].path, 1), after = TangentAt(e, 0);
    const double turn = Cross(before, after);
    const bool outside = side * turn < -1e-9;
    if (Dot(before, after) > 0 && std::fabs(turn) < std::sin(kSlightKink)) {
      // A kink this slight is no corner to the control: it carries on from
      // where the move before ended, the next move's offset starting there.
      next.a = from;
    } else if (outside) {
      // About the corner on an arc of the tool's radius.
      centre.push_back({true, from, to, corner, side < 0});
    } else {
      // Where the offsets cross, the crossing nearest to the corner's
      // offsets.
      const Curve& carrier = k == 1 ? inOffset : previous;
      std::vector<Pt> x = Crossings(carrier, next);
      if (x.empty()) {
        // Offsets that miss each other by less than the rounding of the
        // program's numbers, at a slight kink: the tool goes straight across.
        if (Norm(from - to) >= kTolerance) return std::nullopt;
        centre.push_back(Line(from, to));
        centre.push_back(next);
        previous = next;
        continue;
      }
      const Pt mid = 0.5 * (from + to);
      const Pt p = *std::min_element(x.begin(), x.end(), [&](Pt a, Pt b) { return Norm(a - mid) < Norm(b - mid); });
      EndAt(centre.back(), p);
      StartAt(next, p);
    }
    centre.push_back(next);
    previous = next;
  }
  // Off: from square of the last compensated move's end to the programmed
  // end.
  centre.push_back(Line(centre.back().b, stretch[last].path.b));
  return centre;
}

// A generated contour and how it is cut.
struct Sample {
  std::string name;
  std::string text;   // contour 1 in the contour language
  std::string row;    // the process row
  Part part;
  double radius = 0, clearance = 0;
  std::string word;   // "", "fl", "frl", "fr"
  std::string label = "1";
  // Whether the tool must reach the whole wall. A control may turn onto the
  // wall as much as its radius beyond where the lead meets it: a closed piece
  // runs on over its start, but the user's own lines (FL, FRL, departure
  // arcs) and an open piece leave what the control leaves.
  bool wholeWall = true;
  // Whether the contour holds elements shorter than 0.1, and whether the
  // row cuts it in depth passes (CN 93).
  bool tiny = false;
  bool passes = false;
};

// A sample of Contour (closed unless Open) cut with Compensation by a tool of
// Radius; Row when given replaces the process row.
Sample Made(const std::string& name, const std::vector<Curve>& contour, int compensation, double radius,
            double clearance, const std::string& word = "", const std::string& row = "");

// Points of a closed star-shaped polygon about the origin, counter-
// clockwise, with some corners rounded; the contour as curves. A corner the
// tool stands inside (Inside: the turns to the left) is rounded no tighter
// than the tool: a part the tool cannot cut is no test of the leads.
std::vector<Curve> Shape(std::mt19937& random, double radius, bool inside) {
  std::uniform_real_distribution<double> u(0, 1);
  const int corners = 3 + static_cast<int>(u(random) * 6);
  std::vector<Pt> p;
  const double size = std::max(20 + 50 * u(random), 8 * radius);
  const bool star = u(random) < 0.4;
  for (int k = 0; k < corners; ++k) {
    const double a = 2 * pi * (k + 0.3 * u(random)) / corners;
    const double r = size * (star && k % 2 ? 0.6 + 0.2 * u(random) : 0.8 + 0.4 * u(random));
    p.push_back(r * Polar(a));
  }
  // Some sides bitten into by a square notch: two corners turning one way
  // and two the other. Most leave the tool room; one in five is narrower or
  // shallower than the tool.
  const std::size_t side = static_cast<std::size_t>(u(random) * p.size());
  const bool room = true;
  const double width = radius * (room ? 2.2 + 2 * u(random) : 0.8 + 1.2 * u(random));
  const double depth = radius * (room ? 1.3 + 1.2 * u(random) : 0.5 + 0.7 * u(random));
  const double length = Norm(p[(side + 1) % p.size()] - p[side]);
  // Walls beside the notch as long as the tool is wide, and room inside.
  if (u(random) < 0.3 && length > width + 8 * radius + 2 && depth < 0.25 * size) {
    const Pt a = p[side], b = p[(side + 1) % p.size()];
    const double at = (4 * radius + 1) + (length - width - 8 * radius - 2) * u(random);
    // Left of a counter-clockwise side is the polygon's inside.
    const Pt along = Unit(b - a), in = depth * Left(along);
    const Pt n1 = a + at * along, n2 = n1 + width * along;
    const std::vector<Pt> notch = {n1, n1 + in, n2 + in, n2};
    p.insert(p.begin() + static_cast<std::ptrdiff_t>(side + 1), notch.begin(), notch.end());
  }
  for (Pt& q : p) q = {std::round(q.x * 100) / 100, std::round(q.y * 100) / 100};
  std::vector<Curve> curves;
  // Each corner rounded or not; a rounding touches both sides well inside
  // them.
  const std::size_t n = p.size();
  std::vector<Pt> enter(n), leave(n), centre(n);
  std::vector<bool> round(n, false);
  std::vector<bool> ccw(n, true);
  for (std::size_t k = 0; k < n; ++k) {
    const Pt a = p[(k + n - 1) % n], c = p[k], b = p[(k + 1) % n];
    const Pt in = Unit(c - a), out = Unit(b - c);
    const double turn = Cross(in, out);
    const double half = std::acos(std::clamp(Dot(-1 * in, out), -1.0, 1.0)) / 2;
    const double room = 0.4 * std::min(Norm(c - a), Norm(b - c));
    const bool tight = (turn > 0) == inside;
    double rho = tight ? radius + 0.5 + 10 * u(random) : 1 + 14 * u(random);
    if (u(random) < 0.5 && std::fabs(turn) > 1e-3 && (!tight || rho / std::tan(half) <= room)) {
      if (rho / std::tan(half) > room) rho = room * std::tan(half);
      enter[k] = c - (rho / std::tan(half)) * in;
      leave[k] = c + (rho / std::tan(half)) * out;
      const Pt n1 = turn > 0 ? Left(in) : -1 * Left(in);
      centre[k] = enter[k] + rho * n1;
      round[k] = rho > 0.5;
      ccw[k] = turn > 0;
    }
    if (!round[k]) enter[k] = leave[k] = c;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t next = (k + 1) % n;
    curves.push_back(Line(leave[k], enter[next]));
    if (round[next]) curves.push_back({true, enter[next], leave[next], centre[next], ccw[next]});
  }
  return curves;
}

std::string Number(double v) { return DataTextServices::FormatNumber(6, v); }

// The contour text of curves from the start of the first.
std::string ContourText(const std::vector<Curve>& curves, int compensation, const std::string& word) {
  std::string text = "%1\n" + std::string(compensation == 1 ? "g41" : "g42") + "\n";
  text += "x" + Number(curves.front().a.x) + " y" + Number(curves.front().a.y) + "\n";
  for (const Curve& e : curves) {
    text += "x" + Number(e.b.x) + " y" + Number(e.b.y);
    if (e.arc) text += " b" + Number(e.ccw ? e.Radius() : -e.Radius());
    text += "\n";
  }
  return text + word;
}

Sample Made(const std::string& name, const std::vector<Curve>& contour, int compensation, double radius,
            double clearance, const std::string& word, const std::string& row) {
  Sample s;
  s.name = name;
  s.radius = radius;
  s.clearance = clearance;
  s.word = word;
  s.part.contour = contour;
  // Left of a counter-clockwise contour is its inside.
  double area = 0;
  for (const Curve& e : contour) area += Cross(e.a, e.b);
  // Nothing enclosed: the part is what lies across the contour.
  s.part.partInside = std::fabs(area) < 1e-9 || (compensation == 1) == (area < 0);
  s.part.Sample();
  s.text = ContourText(contour, compensation, word);
  s.row = !row.empty() ? row
                       : "Object=Part\nName=Row\nTool=Mill " + std::to_string(int(2 * radius)) + "\nT=1\n" +
                             (radius > 0 ? "Q=" + std::to_string(int(2 * radius)) + "\n" : "") +
                             "S=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=" + std::to_string(int(clearance)) +
                             "\nCZ2=5\nLabel=1\n";
  return s;
}

// An element shorter than 0.1, as drawings from other programs have them:
// Line (long enough) is cut at a point and a line or arc of 0.002 to 0.1
// put in, a degree or two off its direction, the rest of the line meeting
// it at a slight kink.
std::vector<Curve> WithTinyElement(const Curve& line, std::mt19937& random) {
  std::uniform_real_distribution<double> u(0, 1);
  const Pt d = Unit(line.b - line.a);
  const Pt m = line.a + ((0.3 + 0.4 * u(random)) * Norm(line.b - line.a)) * d;
  const double length = 0.002 + 0.098 * u(random);
  const double kink = (u(random) < 0.5 ? -1 : 1) * (0.2 + 1.8 * u(random)) * pi / 180;
  const Pt m2 = m + length * Polar(Angle(d) + kink);
  Curve tiny = Line(m, m2);
  if (u(random) < 0.6) {
    // A minor arc through both points, its centre left of the chord when
    // it turns counter-clockwise.
    const double rho = 2 + 18 * u(random);
    const bool ccw = u(random) < 0.5;
    const Pt chord = m2 - m;
    const double h = std::sqrt(rho * rho - Dot(chord, chord) / 4);
    tiny = {true, m, m2, 0.5 * (m + m2) + ((ccw ? 1 : -1) * h) * Left(Unit(chord)), ccw};
  }
  return {Line(line.a, m), tiny, Line(m2, line.b)};
}

// The tool radii the rows are cut with.
constexpr double kRadii[] = {2, 5, 8};

// A contour turned round: its elements in the other order, each from its
// end to its start.
void Reverse(std::vector<Curve>& curves) {
  std::reverse(curves.begin(), curves.end());
  for (Curve& e : curves) {
    std::swap(e.a, e.b);
    e.ccw = !e.ccw;
  }
}

std::vector<Sample> Samples(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Sample> samples;
  for (int index = 0; samples.size() < 200 && index < 2000; ++index) {
    const bool clockwise = u(random) < 0.5;
    const int compensation = u(random) < 0.5 ? 1 : 2;
    // Left of a counter-clockwise contour is its inside: a pocket there.
    const bool pocket = (compensation == 1) != clockwise;
    const double radius = kRadii[static_cast<std::size_t>(u(random) * 3)];
    std::vector<Curve> curves = Shape(random, radius, pocket);
    // Where it starts: mid-side, at a corner, on an arc or just after one.
    const int start = index % 4;
    std::size_t at = 0;
    std::vector<std::size_t> lines, arcs, corners;
    for (std::size_t k = 0; k < curves.size(); ++k) {
      (curves[k].arc ? arcs : lines).push_back(k);
      const Curve& prev = curves[(k + curves.size() - 1) % curves.size()];
      if (!curves[k].arc && !prev.arc) corners.push_back(k);
    }
    std::vector<Curve> turned;
    if (start == 0 || (start == 2 && arcs.empty())) {
      at = lines[static_cast<std::size_t>(u(random) * lines.size())];
      const Curve e = curves[at];
      const Pt m = e.At(0.2 + 0.6 * u(random));
      turned.push_back(Line(m, e.b));
      for (std::size_t k = 1; k < curves.size(); ++k) turned.push_back(curves[(at + k) % curves.size()]);
      turned.push_back(Line(e.a, m));
    } else if (start == 2) {
      at = arcs[static_cast<std::size_t>(u(random) * arcs.size())];
      const Curve e = curves[at];
      const Pt m = e.At(0.5);
      turned.push_back({true, m, e.b, e.c, e.ccw});
      for (std::size_t k = 1; k < curves.size(); ++k) turned.push_back(curves[(at + k) % curves.size()]);
      turned.push_back({true, e.a, m, e.c, e.ccw});
    } else {
      const std::vector<std::size_t>& from = start == 1 && !corners.empty() ? corners : arcs.empty() ? lines : arcs;
      at = from[static_cast<std::size_t>(u(random) * from.size())];
      // After an arc: the arc is the last element.
      if (start == 3 && !arcs.empty()) at = (at + 1) % curves.size();
      for (std::size_t k = 0; k < curves.size(); ++k) turned.push_back(curves[(at + k) % curves.size()]);
    }
    // Elements shorter than 0.1 between nearly tangent neighbours, away
    // from where the contour starts and ends.
    bool tiny = false;
    if (u(random) < 0.35)
      for (int n = 1 + static_cast<int>(u(random) * 3); n > 0; --n) {
        std::vector<std::size_t> long_lines;
        for (std::size_t k = 1; k + 1 < turned.size(); ++k)
          if (!turned[k].arc && turned[k].Length() > 2) long_lines.push_back(k);
        if (long_lines.empty()) break;
        const std::size_t k = long_lines[static_cast<std::size_t>(u(random) * long_lines.size())];
        const std::vector<Curve> three = WithTinyElement(turned[k], random);
        turned.erase(turned.begin() + static_cast<std::ptrdiff_t>(k));
        turned.insert(turned.begin() + static_cast<std::ptrdiff_t>(k), three.begin(), three.end());
        tiny = true;
      }
    if (clockwise) Reverse(turned);
    Sample s;
    s.radius = radius;
    s.clearance = std::round(1 + 3 * u(random));
    s.part.contour = turned;
    s.part.partInside = !pocket;
    s.part.Sample();
    const Pt t0 = TangentAt(turned.front(), 0), t1 = TangentAt(turned.back(), 1);
    const double side = compensation == 1 ? 90 : -90;
    auto degrees = [](Pt v) { return Angle(v) * 180 / pi; };
    const int kind = index / 4 % 5;
    std::ostringstream word;
    if (kind == 2) {
      // FL: lines onto and off the contour toward the tool's side, some
      // shorter than the tool's radius.
      const double l1 = s.radius * (0.5 + 2 * u(random)) + s.clearance, l2 = s.radius * (0.5 + 2 * u(random)) + 1;
      word << "fl " << Number(l1) << " " << Number(degrees(t0) + side + 40 * (u(random) - 0.5)) << " " << Number(l2)
           << " " << Number(degrees(t1) + side + 40 * (u(random) - 0.5)) << "\n";
      s.word = "fl";
      s.wholeWall = false;
    } else if (kind == 3) {
      word << "frl " << Number(s.radius + s.clearance + 3 * u(random)) << " " << Number(30 + 60 * u(random)) << "\n";
      s.word = "frl";
      s.wholeWall = false;
    } else if (kind == 4 && !turned.front().arc && !turned.back().arc) {
      // FR: quarter arcs on the tool's side, met along their tangents.
      const double r1 = (compensation == 1 ? 1 : -1) * (s.radius + s.clearance + 5 * u(random));
      const Pt c1 = turned.front().a + r1 * Left(t0);
      const double end1 = degrees(turned.front().a - c1);
      const Pt c2 = turned.back().b + r1 * Left(t1);
      const double start2 = degrees(turned.back().b - c2);
      word << "fr " << Number(r1) << " " << Number(end1 - (r1 > 0 ? 90 : -90)) << " " << Number(r1) << " "
           << Number(start2 + (r1 > 0 ? 90 : -90)) << "\n";
      s.word = "fr";
    }
    s.text = ContourText(turned, compensation, word.str());
    s.name = "contour " + std::to_string(index) + (pocket ? " pocket" : " outline") +
             (clockwise ? " clockwise" : " counter-clockwise") + (compensation == 1 ? " G41" : " G42") +
             (start == 0   ? " from mid-side"
              : start == 1 ? " from a corner"
              : start == 2 ? " from an arc"
                           : " ending on an arc") +
             (s.word.empty() ? "" : " " + s.word) + (tiny ? " with elements shorter than 0.1" : "") +
             " tool radius " + std::to_string(int(s.radius));
    // CN 92 cuts the contour at one depth; CN 93 in depth passes of 3 down
    // to 6.
    const bool passes = u(random) < 0.5;
    s.name += passes ? " CN 93" : " CN 92";
    s.row = "Object=Part\nName=Row\nTool=Mill " + std::to_string(int(2 * s.radius)) + "\nT=1\nQ=" +
            std::to_string(int(2 * s.radius)) + "\nS=3000\nFV=100\nFH=400\n" +
            (passes ? "CN=93\nCZ0=0\nCZ1=" + std::to_string(int(s.clearance)) + "\nCZ2=6\nCI=3\n"
                    : "CN=92\nCZ0=0\nCZ1=" + std::to_string(int(s.clearance)) + "\nCZ2=5\n") +
            "Label=1\n";
    s.tiny = tiny;
    s.passes = passes;
    samples.push_back(s);
  }
  return samples;
}

using Mill = generatortest::GeneratorFixture<nc::GenerateMillingProgram>;

// What one sample gave: written or refused, and the first fault the reading
// found.
struct Outcome {
  bool compiled = true;
  bool written = false;
  std::string fault;
};

Outcome Judge(const Sample& s) {
  Outcome out;
  Mill m(3, nc::PostProcessor::Fanuc);
  m.f.world.create<TFormaSettings>();
  if (m.Run(s.text, s.row) != "") {
    out.compiled = false;
    return out;
  }
  m.in.Options.Depart = false;
  const nc::GeneratorResult program = m.Generate();
  if (!program.Refusal.empty()) {
    out.fault = "program refused: " + program.Refusal;
    return out;
  }
  // The simulation's check of the same run gives the same verdict: it takes
  // a row the program writes without a word, and names a refused row.
  m.f.world.Platform.answerMessage(ui::idOk);
  const bool checked = m.f.program.BuildToolCentrePath();
  const auto& asked = m.f.world.Platform.AskedLog;
  const std::string told = asked.empty() ? "" : asked.front().text;
  if (program.RefusedRows.empty() ? !checked || !told.empty()
                                  : told.find(program.RefusedRows.front().substr(m.in.RowNotMachinedText.size() + 1)) ==
                                        std::string::npos) {
    out.fault = "the simulation's check and the program differ: the check says \"" + told + "\", the program " +
                (program.RefusedRows.empty() ? "writes the row" : "says \"" + program.RefusedRows.front() + "\"");
    return out;
  }
  const bool called = std::any_of(program.Lines.begin(), program.Lines.end(), [](const std::string& line) {
    return line.starts_with("M98 P") && line != "M98 P250";
  });
  if (!program.RefusedRows.empty()) {
    // A row left out says which row, contour, value and tool, the value
    // against its limit true as written.
    const std::string& told = program.RefusedRows.front();
    const std::string named = "Row not machined: Label=" + s.label + " / Row: " + s.label + ": ";
    if (program.RefusedRows.size() != 1 || told.rfind(named, 0) != 0 || told.size() <= named.size() ||
        !refusalcheck::NamesRadius(told, s.radius) ||
        (refusalcheck::Read(told).compared && !refusalcheck::Holds(told)))
      out.fault = "refusal told as: " + told;
    else if (called)
      out.fault = "a refused row is called";
    return out;
  }
  if (!called) {
    out.fault = "the row is neither written nor refused";
    return out;
  }
  out.written = true;

  const std::vector<Move> moves = Reader(program.Lines).Run();
  const double r = s.radius;
  std::ostringstream fault;
  // Compensation goes on and off on straight moves off the contour.
  for (const Move& m : moves) {
    if (!m.switchedOn && !m.switchedOff) continue;
    const double off = s.part.Distance(m.path.At(0.5));
    if (m.path.arc || m.rapid || off < 1e-3) {
      fault << "compensation switched on a move along or not off the contour: " << m.line;
      out.fault = fault.str();
      return out;
    }
  }
  // Every move below the top, the tool centre moved as the control moves it.
  std::vector<Curve> centre;
  for (std::size_t k = 0; k < moves.size();) {
    const Move& m = moves[k];
    if (m.compensation == 0 || !m.switchedOn) {
      if (std::min(m.z1, m.z2) < 0) {
        if (m.z2 < m.z1 && m.path.a.x == m.path.b.x && m.path.a.y == m.path.b.y) {
          // Going down: its whole disc clear of the contour.
          if (const double d = s.part.Clearance(m.path.a); d < r + s.clearance - kTolerance) {
            fault << "down at (" << m.path.a.x << ", " << m.path.a.y << ") " << d << " off the contour: " << m.line;
            out.fault = fault.str();
            return out;
          }
        }
        centre.push_back(m.path);
      }
      ++k;
      continue;
    }
    std::vector<Move> stretch = {m};
    for (++k; k < moves.size() && !stretch.back().switchedOff; ++k) stretch.push_back(moves[k]);
    if (!stretch.back().switchedOff || stretch.size() < 3) {
      out.fault = "a compensated stretch not switched off on a move of its own after " + m.line;
      return out;
    }
    const auto path = CentrePath(stretch, r);
    if (!path) {
      out.fault = "offsets that do not meet after " + m.line;
      return out;
    }
    centre.insert(centre.end(), path->begin(), path->end());
  }
  for (const Curve& e : centre) {
    const int n = std::max(2, static_cast<int>(e.Length() / 0.05));
    for (int k = 0; k <= n; ++k) {
      const Pt p = e.At(double(k) / n);
      if (const double d = s.part.Clearance(p); d < r - kTolerance) {
        fault << "the tool centre at (" << p.x << ", " << p.y << ") comes " << d << " near the part on " << (e.arc ? "arc " : "line ") << e.a.x << "," << e.a.y << " -> " << e.b.x << "," << e.b.y << " c " << e.c.x << "," << e.c.y << " ccw " << e.ccw << " sweep " << (e.arc ? e.Sweep() : 0);
        out.fault = fault.str();
        return out;
      }
    }
  }
  // The whole wall is cut: wherever the tool can touch the contour, its
  // centre passes there.
  if (!s.wholeWall) return out;
  for (const Curve& e : s.part.contour) {
    const int n = std::max(2, static_cast<int>(e.Length() / 0.1));
    for (int k = 0; k <= n; ++k) {
      const Pt p = e.At(double(k) / n);
      Pt side = Left(TangentAt(e, double(k) / n));
      if (s.part.Clearance(p + 1e-3 * side) < 0) side = -1 * side;
      const Pt touching = p + r * side;
      if (s.part.Clearance(touching) < r - 1e-6) continue;  // in the shadow of an inside corner
      double nearest = 1e300;
      for (const Curve& c : centre) nearest = std::min(nearest, DistanceTo(touching, c));
      if (nearest > kTolerance) {
        fault << "the wall at (" << p.x << ", " << p.y << ") is left " << nearest << " uncut";
        out.fault = fault.str();
        return out;
      }
    }
  }
  return out;
}

// Two seeds, each its own few hundred contours and a test of its own.
class MillingSafetyOfSeed : public ::testing::TestWithParam<unsigned> {};

TEST_P(MillingSafetyOfSeed, GeneratedContoursAreCutWithoutTouchingThePart) {
  const unsigned seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::vector<Sample> samples = Samples(seed);
  int compiled = 0, plain = 0, plainWritten = 0, written = 0;
  int tiny = 0, tinyWritten = 0, passes = 0, passesWritten = 0;
  for (const Sample& s : samples) {
    const Outcome out = Judge(s);
    if (!out.compiled) continue;
    ++compiled;
    written += out.written;
    // Rows whose contour holds elements shorter than 0.1 are refused
    // where the offsets of their neighbours meet beyond them; they are
    // counted apart.
    if ((s.word.empty() || s.word == "fr") && !s.tiny) {
      ++plain;
      plainWritten += out.written;
    }
    tiny += s.tiny;
    tinyWritten += s.tiny && out.written;
    passes += s.passes;
    passesWritten += s.passes && out.written;
    EXPECT_EQ(out.fault, "") << s.name << "\n" << s.text << "\n" << s.row;
  }
  EXPECT_GE(compiled, 150);
  // A generator that refuses everything is no mend.
  EXPECT_GE(plainWritten * 100, plain * 85) << plainWritten << " of " << plain;
  std::cout << "milling safety, seed " << seed << ": " << compiled << " contours, " << written << " written, "
            << plainWritten << " of " << plain << " without approach word or with FR (and no element shorter than 0.1), " << tinyWritten << " of "
            << tiny << " with elements shorter than 0.1, " << passesWritten << " of " << passes
            << " in depth passes\n";
}

INSTANTIATE_TEST_SUITE_P(Seed, MillingSafetyOfSeed, ::testing::Values(104u, 112u),
                         [](const ::testing::TestParamInfo<unsigned>& info) { return std::to_string(info.param); });

// Contours and rows at the edges of what can be cut: each is written without
// the tool touching the part, or its row is left out with one message.
TEST(MillingSafetyProperty, BadInputIsCutCleanOrToldOnce) {
  auto polygon = [](std::vector<Pt> p) {
    std::vector<Curve> c;
    for (std::size_t k = 0; k < p.size(); ++k) c.push_back(Line(p[k], p[(k + 1) % p.size()]));
    return c;
  };
  const double a10 = 10 * pi / 180;
  const std::vector<Curve> rectangle = polygon({{0, 0}, {60, 0}, {60, 40}, {0, 40}});
  const std::vector<Curve> fromMidSide = polygon({{30, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}});
  const std::string depth500 =
      "Object=Part\nName=Row\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\nCN=93\nCZ0=0\nCZ1=2\n"
      "CZ2=500\nCI=1\nLabel=1\n";
  struct Case {
    Sample sample;
    bool written;
    bool wholeWall = true;
  };
  Case cases[] = {
      {Made("a contour of one element", {Line({0, 0}, {50, 0})}, 1, 5, 2), true, false},
      {Made("a closed contour of zero area", {Line({0, 0}, {40, 0}), Line({40, 0}, {0, 0})}, 1, 5, 2), false},
      {Made("a start in an inside corner of 10 degrees", polygon({{0, 0}, {80, 0}, {80 * std::cos(a10), 80 * std::sin(a10)}}),
            1, 1, 1),
       true},
      {Made("a pocket exactly the tool's diameter wide", polygon({{0, 0}, {40, 0}, {40, 10}, {0, 10}}), 1, 5, 2),
       false},
      {Made("a tool of radius 0: leads of the safety distance alone", rectangle, 1, 0, 2), true},
      {Made("a tool larger than every element", polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 2, 10, 2), false},
      {Made("an FL of length 0", fromMidSide, 1, 5, 2, "fl 0 90 10 90\n"), true, false},
      {Made("an FR of radius 0", rectangle, 2, 5, 2, "fr 0 0 -10 270\n"), true, false},
      {Made("a depth-pass row of 500 passes", rectangle, 1, 5, 2, "", depth500), true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.sample.name + "\n" + c.sample.text);
    c.sample.wholeWall = c.wholeWall;
    const Outcome out = Judge(c.sample);
    ASSERT_TRUE(out.compiled);
    EXPECT_EQ(out.fault, "");
    EXPECT_EQ(out.written, c.written);
  }
}

// Tables of two and three rows of one tool on a plate, a boss 20 high on it
// and a step 35 high on the boss: holes, taps, pockets and outlines on each
// (a pocket on the boss also in depth passes), each row with its retract
// plane at its safety plane or 10 above it, with the zone and without. Read
// by rs274, no Fanuc program passes a rapid below the top of a surface under
// the tool, and every program travels where the interpreter's path does: the
// same passages between its cuts, at the same heights.
// The tables of two rows (every pair of kinds) and of three (random) are
// each a test of their own: a few seconds each.
class RowsOnSurfaces : public ::testing::TestWithParam<int> {};

TEST_P(RowsOnSurfaces, RowsOnSurfacesAtDifferentHeightsTravelAboveEachOther) {
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  const int rowsOfATable = GetParam();
  const std::vector<traveltest::Surface> part = {
      {"plate", -100, -100, 300, 300, 0}, {"boss", 100, 60, 240, 200, 20}, {"step", 180, 140, 240, 200, 35}};
  // Each surface's rows keep to a corner of their own, so that the rows of
  // one surface travel between each other above no higher surface.
  const std::string contours =
      "%1\ng81\nx10 y10\nx30 y10\nx10 y30\n%2\ng81\nx50 y10\nx70 y10\nx70 y30\n"
      "%3\ng41\nx10 y60\nx40 y60\nx40 y80\nx10 y80\nx10 y60\n%4\ng42\nx55 y55\nx80 y55\nx80 y75\nx55 y75\nx55 y55\n"
      "%5\ng81\nx110 y70\nx130 y70\nx110 y90\n%6\ng81\nx150 y70\nx160 y70\nx160 y90\n"
      "%7\ng41\nx115 y100\nx145 y100\nx145 y125\nx115 y125\nx115 y100\n"
      "%8\ng42\nx180 y70\nx200 y70\nx200 y90\nx180 y90\nx180 y70\n"
      "%9\ng81\nx188 y148\nx198 y148\nx188 y158\n%10\ng81\nx210 y148\nx220 y148\nx220 y158\n"
      "%11\ng41\nx186 y168\nx208 y168\nx208 y194\nx186 y194\nx186 y168\n"
      "%12\ng42\nx214 y170\nx232 y170\nx232 y190\nx214 y190\nx214 y170\n";
  struct RowKind {
    std::string name;
    int cn;
    double top;
    int label;
    std::string more;
  };
  std::vector<RowKind> kinds;
  const char* surfaceNames[] = {"plate", "boss", "step"};
  for (int s = 0; s < 3; ++s) {
    const double top = part[static_cast<std::size_t>(s)].top;
    const std::string on = std::string(" on the ") + surfaceNames[s];
    kinds.push_back({"holes" + on, 81, top, 4 * s + 1, ""});
    kinds.push_back({"taps" + on, 84, top, 4 * s + 2, "CM=1.5\n"});
    kinds.push_back({"a pocket" + on, 92, top, 4 * s + 3, ""});
    kinds.push_back({"an outline" + on, 92, top, 4 * s + 4, ""});
  }
  kinds.push_back({"a pocket in depth passes on the boss", 93, 20, 7, "CI=2\n"});

  struct Table {
    std::string name;
    std::string rows;
    bool zone;
  };
  std::vector<Table> tables;
  // Row r of table t has its retract plane 10 above its safety plane where
  // bit r of t says so.
  auto table = [&](const std::vector<std::size_t>& chosen) {
    for (const bool zone : {false, true}) {
      const std::size_t t = tables.size();
      Table made{zone ? "with the zone:" : "without the zone:", "", zone};
      for (std::size_t r = 0; r < chosen.size(); ++r) {
        const RowKind& k = kinds[chosen[r]];
        const bool high = (t >> r) & 1;
        made.name += " " + k.name + (high ? " (retract 10 higher)" : "") + (r + 1 < chosen.size() ? "," : "");
        made.rows += traveltest::MillRow(k.name, k.cn, k.top, k.top + 2 + (high ? 10 : 0), k.label, k.more);
      }
      tables.push_back(made);
    }
  };
  if (rowsOfATable == 2)
    for (std::size_t a = 0; a < kinds.size(); ++a)
      for (std::size_t b = 0; b < kinds.size(); ++b)
        if (a != b) table({a, b});
  std::mt19937 random(119);
  for (int n = 0; n < 80 && rowsOfATable == 3; ++n) {
    std::vector<std::size_t> chosen;
    while (chosen.size() < 3) {
      const std::size_t k = random() % kinds.size();
      if (std::find(chosen.begin(), chosen.end(), k) == chosen.end()) chosen.push_back(k);
    }
    table(chosen);
  }

  using Mill = generatortest::GeneratorFixture<nc::GenerateMillingProgram>;
  std::vector<std::vector<std::string>> programs;
  std::vector<std::vector<traveltest::Passage>> drawn;
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    Mill m(3, nc::PostProcessor::Fanuc);
    m.f.program.HoleReturnToRetract = t.zone;
    ASSERT_EQ(m.Run(contours, t.rows), "") << t.rows;
    m.in.Options.Plan = t.zone;
    m.in.Options.Depart = false;
    m.in.Options.M0 = false;
    const nc::GeneratorResult program = m.Generate();
    ASSERT_EQ(program.Refusal, "");
    ASSERT_TRUE(program.RefusedRows.empty()) << program.RefusedRows.front();
    programs.push_back(program.Lines);
    drawn.push_back(traveltest::PassagesOf(traveltest::MovesOf(m.f.program)));
  }
  const traveltest::Rs274Run run = traveltest::RunRs274(programs, {{1, 2 * traveltest::kMillRadius}});
  EXPECT_EQ(run.told, "");
  for (std::size_t k = 0; k < tables.size(); ++k) {
    SCOPED_TRACE(tables[k].name);
    const std::vector<traveltest::Move>& moves = run.moves[k];
    ASSERT_FALSE(moves.empty()) << "rs274 stopped before:\n" << generatortest::Join(programs[k]);
    EXPECT_EQ(traveltest::RapidBelowATop(moves, part, traveltest::kMillRadius), "")
        << generatortest::Join(programs[k]);
    EXPECT_TRUE(traveltest::SamePassages(drawn[k], traveltest::PassagesOf(moves))) << generatortest::Join(programs[k]);
  }
  std::cout << "rows at several heights: " << tables.size() << " tables of " << rowsOfATable
            << " rows read by rs274\n";
}

INSTANTIATE_TEST_SUITE_P(MillingSafetyProperty, RowsOnSurfaces, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 2 ? std::string("TwoRows") : std::string("ThreeRows");
                         });

// Random tables of rows over two to four regions in a line, a row or two in
// each, each region with a top of its own (0 to 30) and each row's retract plane
// 5 to 15 over its own region's top, as a user sets it: a region between
// two rows, or the next row's own, often stands higher than the retract
// planes of the rows the tool leaves. Holes, taps, pockets, outlines and
// depth passes, one tool or two, with the zone and without. Read back (Fanuc
// by rs274, 840C and 840D by the project's reader, TNC by the test's), no
// program of any dialect makes a rapid below a region's top over it, and
// each travels from one region to another where the interpreter draws it.
TEST(MillingSafetyProperty, RowsInALineTravelAboveEveryRegionInEveryDialect) {
  std::mt19937 random(126);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<traveltest::Dialect> dialects(std::begin(traveltest::kIsoDialects), std::end(traveltest::kIsoDialects));
  dialects.insert(dialects.end(), std::begin(traveltest::kTncDialects), std::end(traveltest::kTncDialects));
  const std::vector<traveltest::RowKind>& kinds = traveltest::RowKinds();
  traveltest::TravelJudge judge;
  constexpr int kTables = 120;
  for (int t = 0; t < kTables; ++t) {
    const std::size_t regionCount = 2 + static_cast<std::size_t>(u(random) * 3);
    std::vector<traveltest::Surface> regions;
    std::string contours, table, name = "table " + std::to_string(t) + ":";
    for (std::size_t r = 0; r < regionCount; ++r) {
      regions.push_back(traveltest::RegionAt(r, std::round(60 * u(random)) / 2));
      contours += traveltest::RegionContours(r);
    }
    // Every region holds a row, in a random order, and some a second.
    std::vector<std::size_t> order(regionCount);
    for (std::size_t r = 0; r < regionCount; ++r) order[r] = r;
    std::shuffle(order.begin(), order.end(), random);
    if (u(random) < 0.5) order.push_back(static_cast<std::size_t>(u(random) * static_cast<double>(regionCount)));
    const int rows = static_cast<int>(order.size());
    const bool twoTools = u(random) < 0.3, zone = u(random) < 0.5;
    std::vector<int> contourOf(regionCount, 0);
    for (int i = 0; i < rows; ++i) {
      const std::size_t r = order[static_cast<std::size_t>(i)];
      // A second row in a region works on another of its contours: two
      // rows of depth passes on one contour at two heights are refused.
      const traveltest::RowKind* pick = nullptr;
      do pick = &kinds[static_cast<std::size_t>(u(random) * static_cast<double>(kinds.size()))];
      while (pick->contour == contourOf[r]);
      const traveltest::RowKind& kind = *pick;
      contourOf[r] = kind.contour;
      const double top = regions[r].top, cz3 = top + std::round(50 + 100 * u(random)) / 10;
      const bool second = twoTools && i >= rows / 2;
      table += traveltest::RegionRow(kind, r, top, cz3, second ? "Mill 8 B" : "Mill 8", second ? 2 : 1);
      std::ostringstream row;
      row << " " << kind.name << " on region " << r + 1 << " (top " << top << ", CZ3 " << cz3 << ")"
          << (second ? " with tool 2" : "") << ";";
      name += row.str();
    }
    name += zone ? " with the zone" : " without the zone";
    SCOPED_TRACE(name);
    traveltest::TableRun run(contours, table, zone);
    EXPECT_EQ(traveltest::RapidBelowATop(run.path, regions, traveltest::kMillRadius), "") << "the interpreter's path";
    for (const traveltest::Dialect& dialect : dialects) {
      SCOPED_TRACE(dialect.name);
      const nc::GeneratorResult program = run.Program(dialect.control);
      ASSERT_EQ(program.Refusal, "");
      judge.Judge(name + " " + dialect.name, dialect.control, program.Lines, regions, run.path);
    }
  }
  if (!judge.JudgeFanuc()) GTEST_SKIP() << "rs274 is not installed: the Fanuc programs were not run";
  std::cout << "rows in a line at their own heights: " << kTables << " tables in six dialects\n";
}

// The closed contour started in the middle of one of its lines longer than
// four tool radii, picked at random; empty where it has none.
std::vector<Curve> StartedMidSide(const std::vector<Curve>& curves, double radius, std::mt19937& random) {
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<std::size_t> lines;
  for (std::size_t k = 0; k < curves.size(); ++k)
    if (!curves[k].arc && curves[k].Length() > 4 * radius) lines.push_back(k);
  if (lines.empty()) return {};
  const std::size_t at = lines[static_cast<std::size_t>(u(random) * lines.size())];
  const Pt m = curves[at].At(0.4 + 0.2 * u(random));
  std::vector<Curve> turned = {Line(m, curves[at].b)};
  for (std::size_t k = 1; k < curves.size(); ++k) turned.push_back(curves[(at + k) % curves.size()]);
  turned.push_back(Line(curves[at].a, m));
  return turned;
}

// Contours entered and left along FR arcs the tool stands inside, half of
// them of the tool's radius give or take 0.002, half from 0.02 to 3 wider,
// cut by Mill 4, 10 and 16. Written to three decimals an arc's radius may
// come out 0.002 off at either end, and a control stops at an arc no wider
// than the tool: a row whose FR arc lies within that of the tool's radius
// is left out, named with its radius against the tool's and that doubt.
// Every written program runs to its end in rs274 (Mill 4, 10 and 16), its
// tool centre below the top never nearer the part than the tool's radius
// less 0.01 (or Tolerance, by the Tools of rs274's table); written[j] is
// the sample programs[j] was written for.
void ExpectEachCutClean(const std::vector<Sample>& samples, const std::vector<std::size_t>& written,
                        const std::vector<std::vector<std::string>>& programs, double tolerance = kTolerance,
                        const std::map<int, double>& tools = {{4, 4}, {10, 10}, {16, 16}}) {
  const std::vector<Rs274Job> jobs = ReadEach(programs, ToolTable(tools, 8));
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const Sample& s = samples[written[j]];
    SCOPED_TRACE(s.name + "\n" + s.text + "\n" + generatortest::Join(programs[j]));
    EXPECT_EQ(jobs[j].told, "");
    ASSERT_FALSE(jobs[j].moves.empty());
    double nearest = 1e300;
    Pt where;
    for (const CentreMove& move : jobs[j].moves) {
      if (std::min(move.z1, move.z2) >= 0) continue;
      // An arc whose ends its four decimals do not tell apart turns by no
      // more than they show.
      const Curve path = move.path.arc && Norm(move.path.b - move.path.a) <= 1e-3 ? Line(move.path.a, move.path.b)
                                                                                  : move.path;
      const int n = std::max(2, static_cast<int>(path.Length() / 0.05));
      for (int k = 0; k <= n; ++k) {
        const Pt p = path.At(double(k) / n);
        if (const double d = s.part.Clearance(p); d < nearest) {
          nearest = d;
          where = p;
        }
      }
    }
    EXPECT_GE(nearest, s.radius - tolerance)
        << "the tool centre comes " << nearest << " near the part at (" << where.x << ", " << where.y << ")";
  }
}

// A CN 92 row over contour 1 with a mill of Radius, Clearance above the top.
std::string ContourRow(double radius, double clearance) {
  const std::string tool = std::to_string(int(2 * radius));
  return "Object=Part\nName=Row\nTool=Mill " + tool + "\nT=" + tool + "\nQ=" + tool +
         "\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=" + std::to_string(int(clearance)) + "\nCZ2=5\nLabel=1\n";
}

// The Fanuc programs written for samples, led off without a departure, and
// the samples they were written for.
struct WrittenT {
  std::vector<std::vector<std::string>> programs;
  std::vector<std::size_t> samples;
};

// Writes each sample's Fanuc program without a departure. A row left out
// names the tool's radius and a comparison that holds; Refused(k, text)
// may ask more of it.
WrittenT WriteEach(const std::vector<Sample>& samples,
                   const std::function<void(std::size_t, const std::string&)>& refused = {}) {
  WrittenT w;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const Sample& s = samples[k];
    SCOPED_TRACE(s.name + "\n" + s.text);
    Mill m(3, nc::PostProcessor::Fanuc);
    m.f.world.create<TFormaSettings>();
    EXPECT_EQ(m.Run(s.text, s.row), "");
    m.in.Options.Depart = false;
    const nc::GeneratorResult program = m.Generate();
    EXPECT_EQ(program.Refusal, "");
    if (!program.Refusal.empty()) continue;
    if (!program.RefusedRows.empty()) {
      const std::string& told = program.RefusedRows.front();
      EXPECT_TRUE(refusalcheck::NamesRadius(told, s.radius)) << told;
      EXPECT_TRUE(refusalcheck::Read(told).compared && refusalcheck::Holds(told)) << told;
      if (refused) refused(k, told);
      continue;
    }
    w.programs.push_back(program.Lines);
    w.samples.push_back(k);
  }
  return w;
}

// Every row written runs in rs274 without its refusing it, the tool centre
// never nearer the part than the tool's radius less 0.01.
TEST(MillingSafetyProperty, FrArcsOfTheToolsRadiusAreJudgedAsWritten) {
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  std::mt19937 random(119);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Sample> samples;
  // How much wider than the tool each sample's FR arc is.
  std::vector<double> wider;
  for (int index = 0; samples.size() < 90; ++index) {
    const bool clockwise = u(random) < 0.5;
    const int compensation = u(random) < 0.5 ? 1 : 2;
    const bool pocket = (compensation == 1) != clockwise;
    const double radius = kRadii[static_cast<std::size_t>(index % 3)];
    const std::vector<Curve> curves = Shape(random, radius, pocket);
    // Started mid-side, where the FR arcs meet a long line.
    std::vector<Curve> turned = StartedMidSide(curves, radius, random);
    if (turned.empty()) continue;
    if (clockwise) Reverse(turned);
    const double clearance = std::round(1 + 3 * u(random));
    // Steps of 0.001 from 0.002 narrower to 0.002 wider and between them,
    // or wide enough for any control.
    const double pick = u(random);
    const double by = pick < 0.25   ? 0.001 * (std::floor(5 * u(random)) - 2)
                      : pick < 0.5 ? -0.002 + 0.004 * u(random)
                                   : 0.02 + 3 * u(random);
    const double r = (compensation == 1 ? 1 : -1) * (radius + by);
    auto degrees = [](Pt v) { return Angle(v) * 180 / pi; };
    const Pt t0 = TangentAt(turned.front(), 0), t1 = TangentAt(turned.back(), 1);
    const Pt c1 = turned.front().a + r * Left(t0), c2 = turned.back().b + r * Left(t1);
    const std::string word = "fr " + Number(r) + " " + Number(degrees(turned.front().a - c1) - (r > 0 ? 90 : -90)) +
                             " " + Number(r) + " " + Number(degrees(turned.back().b - c2) + (r > 0 ? 90 : -90)) +
                             "\n";
    Sample s = Made("contour " + std::to_string(index) + (pocket ? " pocket" : " outline") +
                        (compensation == 1 ? " G41" : " G42") + " fr " + Number(std::fabs(r)) + " tool radius " +
                        std::to_string(int(radius)),
                    turned, compensation, radius, clearance, word,
                    ContourRow(radius, clearance));
    s.part.partInside = !pocket;
    s.part.Sample();
    samples.push_back(s);
    wider.push_back(std::fabs(r) - radius);
  }

  // Within the doubt (and a touch) the arc is refused for its radius.
  auto tight = [&](std::size_t k) { return wider[k] <= 0.002 + 1e-6; };
  const WrittenT w = WriteEach(samples, [&](std::size_t k, const std::string& told) {
    if (!tight(k)) return;
    EXPECT_NE(told.find(": FR arc at "), std::string::npos) << told;
    EXPECT_NE(told.find("+0.002"), std::string::npos) << told;
  });
  for (std::size_t k : w.samples) EXPECT_FALSE(tight(k)) << "an FR arc " << wider[k] << " wider than the tool is written";
  // A generator that refuses every FR row is no mend.
  EXPECT_GE(w.programs.size(), samples.size() / 3);
  ExpectEachCutClean(samples, w.samples, w.programs);
  std::cout << "FR arcs of the tool's radius: " << w.programs.size() << " of " << samples.size() << " written\n";
}

// A short line or arc put into Line after a slight kink, as drawings from
// other programs have them, more than the tool's diameter from either end
// of the line (at an inside corner a control takes the tool's radius off
// the line, and a piece shorter than that it stops at): its chord of Length
// turns by
// 0.3 to 1.4 degrees towards or away from the tool's side, and the rest of
// the line meets it at another slight kink. Arcs are of any radius, or
// turn towards the tool's side (the tool inside them) just wider than the
// tool of Radius. ToolLeft: the tool stands left of Line.
std::vector<Curve> AfterSlightKink(const Curve& line, double length, double radius, bool toolLeft,
                                   std::mt19937& random) {
  std::uniform_real_distribution<double> u(0, 1);
  const Pt d = Unit(line.b - line.a);
  const double room = Norm(line.b - line.a) - length - 2 * (2 * radius + 1);
  const Pt m = line.a + (2 * radius + 1 + room * u(random)) * d;
  const double kink = (u(random) < 0.5 ? -1 : 1) * (0.3 + 1.1 * u(random)) * pi / 180;
  const Pt m2 = m + length * Polar(Angle(d) + kink);
  Curve shortOne = Line(m, m2);
  const double pick = u(random);
  if (pick < 0.55) {
    const bool concave = pick < 0.2;
    const double rho = concave ? radius + 0.005 + 0.3 * u(random) : 2 + 18 * u(random);
    // Counter-clockwise turns left: towards the tool where it stands left.
    const bool ccw = concave ? toolLeft : u(random) < 0.5;
    const Pt chord = m2 - m;
    if (rho > Norm(chord) / 2) {
      const double h = std::sqrt(rho * rho - Dot(chord, chord) / 4);
      shortOne = {true, m, m2, 0.5 * (m + m2) + ((ccw ? 1 : -1) * h) * Left(Unit(chord)), ccw};
    }
  }
  return {Line(line.a, m), shortOne, Line(m2, line.b)};
}

// Contours with elements of 0.002 to 0.6 after slight kinks (0.3 to 1.4
// degrees, towards the tool and away from it), among them concave arcs just
// wider than the tool, some entered and left along FR arcs of the tool's
// radius give or take 0.002, cut by Mill 4, 10 and 16 and read by rs274
// with its own cutter compensation: a row is judged on the coordinates it
// is written with, where a control meets the offsets of its elements. No
// row written is stopped by rs274 or brings the tool centre nearer the part
// than its radius less 0.01; a row left out is named with its value against
// its limit and the tool; and of the rows whose contour holds an element
// shorter than 0.1 (and no FR arc within the rounding of the tool's
// radius) at least half are written: a short element a control follows is
// no refusal.
TEST(MillingSafetyProperty, ShortElementsAfterSlightKinksAreJudgedAsWritten) {
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  std::mt19937 random(121);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Sample> samples;
  std::vector<bool> tightFr;
  for (int index = 0; samples.size() < 180 && index < 2000; ++index) {
    const bool clockwise = u(random) < 0.5;
    const int compensation = u(random) < 0.5 ? 1 : 2;
    const bool pocket = (compensation == 1) != clockwise;
    const double radius = kRadii[static_cast<std::size_t>(index % 3)];
    const std::vector<Curve> curves = Shape(random, radius, pocket);
    std::vector<Curve> turned = StartedMidSide(curves, radius, random);
    if (turned.empty()) continue;
    // The tool's side before the contour is turned round: turning it
    // round swaps left and right.
    const bool toolLeft = (compensation == 1) != clockwise;
    bool tiny = false;
    for (int n = 1 + static_cast<int>(u(random) * 2); n > 0; --n) {
      std::vector<std::size_t> long_lines;
      for (std::size_t k = 1; k + 1 < turned.size(); ++k)
        if (!turned[k].arc && turned[k].Length() > 4 * radius + 3) long_lines.push_back(k);
      if (long_lines.empty()) break;
      const std::size_t k = long_lines[static_cast<std::size_t>(u(random) * long_lines.size())];
      const double length = u(random) < 0.6 ? 0.002 + 0.098 * u(random) : 0.1 + 0.5 * u(random);
      const std::vector<Curve> three = AfterSlightKink(turned[k], length, radius, toolLeft, random);
      tiny = tiny || three[1].Length() < 0.1;
      turned.erase(turned.begin() + static_cast<std::ptrdiff_t>(k));
      turned.insert(turned.begin() + static_cast<std::ptrdiff_t>(k), three.begin(), three.end());
    }
    if (clockwise) Reverse(turned);
    const double clearance = std::round(1 + 3 * u(random));
    // One in five is led along FR arcs of the tool's radius, 0.002 narrower
    // to 0.002 wider, the tool inside them.
    std::string word;
    const bool fr = u(random) < 0.2;
    if (fr) {
      const double r = (compensation == 1 ? 1 : -1) * (radius + 0.001 * (std::floor(5 * u(random)) - 2));
      auto degrees = [](Pt v) { return Angle(v) * 180 / pi; };
      const Pt t0 = TangentAt(turned.front(), 0), t1 = TangentAt(turned.back(), 1);
      const Pt c1 = turned.front().a + r * Left(t0), c2 = turned.back().b + r * Left(t1);
      word = "fr " + Number(r) + " " + Number(degrees(turned.front().a - c1) - (r > 0 ? 90 : -90)) + " " +
             Number(r) + " " + Number(degrees(turned.back().b - c2) + (r > 0 ? 90 : -90)) + "\n";
    }
    Sample s = Made("contour " + std::to_string(index) + (pocket ? " pocket" : " outline") +
                        (compensation == 1 ? " G41" : " G42") + (fr ? " fr" : "") +
                        (tiny ? " with elements shorter than 0.1" : "") + " tool radius " +
                        std::to_string(int(radius)),
                    turned, compensation, radius, clearance, word,
                    ContourRow(radius, clearance));
    s.part.partInside = !pocket;
    s.part.Sample();
    s.tiny = tiny;
    samples.push_back(s);
    tightFr.push_back(fr);
  }

  const WrittenT w = WriteEach(samples);
  auto counted = [&](std::size_t k) { return samples[k].tiny && !tightFr[k]; };
  int tiny = 0, tinyWritten = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) tiny += counted(k);
  for (std::size_t k : w.samples) tinyWritten += counted(k);
  ExpectEachCutClean(samples, w.samples, w.programs);
  EXPECT_GE(2 * tinyWritten, tiny) << tinyWritten << " of " << tiny;
  std::cout << "short elements after slight kinks: " << w.programs.size() << " of " << samples.size()
            << " written, " << tinyWritten << " of " << tiny << " with elements shorter than 0.1\n";
}

}  // namespace milling_safety_property_test

namespace milling_safety_property_test {

// The largest tools the rows are cut with, by radius.
constexpr double kLargeRadii[] = {16, 25};
// How much nearer than its radius a written row may bring the tool centre
// where a control carries on over a slight kink, and the four decimals
// rs274 tells its moves with.
constexpr double kKinkMargin = 0.006 + 1e-4;

// Side k of a closed contour of lines (longer than Room) broken at a
// point between 0.3 and 0.7 of its length, moved off it so that the two
// lines meet at a kink of 0.01 to 0.05 rad, either way: as drawings
// approximating curves by lines have them.
void KinkSide(std::vector<Curve>& curves, std::size_t k, std::mt19937& random) {
  std::uniform_real_distribution<double> u(0, 1);
  const Curve side = curves[k];
  const double along = (0.3 + 0.4 * u(random)) * side.Length();
  const double p = along, q = side.Length() - along;
  const double kink = (u(random) < 0.5 ? -1 : 1) * (0.01 + 0.04 * u(random));
  // A point moved by h off the side turns it by about h/p + h/q there.
  const Pt m = side.a + along * Unit(side.b - side.a) + (kink / (1 / p + 1 / q)) * Left(Unit(side.b - side.a));
  curves[k] = Line(side.a, m);
  curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(k) + 1, Line(m, side.b));
}

// Outlines and pockets cut by Mill 32 and Mill 50 whose long sides meet
// other long lines at kinks of 0.01 to 0.05 rad, too slight for rs274 to
// take as corners: it carries on over each from where the offset before
// ended. Every row written runs to its end in rs274 with the tool centre
// nowhere nearer the part than the tool's radius less 0.006; a row left out
// is named with its value against its limit and the tool.
TEST(MillingSafetyProperty, LongLinesAtSlightKinksCutNoDeeperThanTheMargin) {
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  std::mt19937 random(126);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Sample> samples;
  for (int index = 0; samples.size() < 60 && index < 600; ++index) {
    const bool clockwise = u(random) < 0.5;
    const int compensation = u(random) < 0.5 ? 1 : 2;
    const bool pocket = (compensation == 1) != clockwise;
    const double radius = kLargeRadii[static_cast<std::size_t>(index % 2)];
    std::vector<Curve> turned = StartedMidSide(Shape(random, radius, pocket), radius, random);
    if (turned.empty()) continue;
    // One or two of the long sides away from the start kinked.
    for (int n = 1 + static_cast<int>(u(random) * 2); n > 0; --n) {
      std::vector<std::size_t> longLines;
      for (std::size_t k = 1; k + 1 < turned.size(); ++k)
        if (!turned[k].arc && turned[k].Length() > 4 * radius) longLines.push_back(k);
      if (longLines.empty()) break;
      KinkSide(turned, longLines[static_cast<std::size_t>(u(random) * longLines.size())], random);
    }
    if (clockwise) Reverse(turned);
    const double clearance = std::round(1 + 3 * u(random));
    Sample s = Made("contour " + std::to_string(index) + (pocket ? " pocket" : " outline") +
                        (compensation == 1 ? " G41" : " G42") + " tool radius " + std::to_string(int(radius)),
                    turned, compensation, radius, clearance, "",
                    ContourRow(radius, clearance));
    s.part.partInside = !pocket;
    s.part.Sample();
    samples.push_back(s);
  }

  const WrittenT w = WriteEach(samples);
  ExpectEachCutClean(samples, w.samples, w.programs, kKinkMargin, {{32, 32}, {50, 50}});
  // A generator that refuses every kinked row is no mend: most kinks of
  // 0.01 to 0.05 rad take these tools deeper than the margin, the rest
  // are written.
  EXPECT_GE(5 * w.programs.size(), samples.size());
  std::cout << "long lines at slight kinks under Mill 32 and 50: " << w.programs.size() << " of " << samples.size()
            << " written\n";
}

}  // namespace milling_safety_property_test
