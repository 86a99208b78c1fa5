// The turning cycles on a few hundred generated profiles, judged on the
// program a machine runs: every cycle's path is written as contour text,
// compiled, and turned into a Fanuc program, which is read back move by move.
// On that program no move enters the finished part or comes closer to its
// profile than the allowance, no rapid move enters blank material that no
// cut before it has taken away, and every feed move has a feed in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/novalue.h"
#include "machining/refusal_checks.h"
#include "machining/turn_form.h"
#include "machining/turn_leftover.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_turn.h"

namespace turning_cycles_property_test {

constexpr double pi = std::numbers::pi;
// The program writes coordinates with 3 decimals, diameters halved double
// that; an arc's centre is given from where the control stands.
constexpr double kTolerance = 2e-3;

struct Pt {
  double x = 0, y = 0;
};

// An input element in the turning plane: a line, or an arc (centre, signed
// radius, start and end angle) as the turning lists hold it.
struct Element {
  int type = 1;
  double g[5] = {};
};

Element Line(Pt a, Pt b) { return {1, {a.x, a.y, b.x, b.y, 0}}; }
Element Arc(Pt c, double r, double a1, double a2) { return {2, {c.x, c.y, r, a1, a2}}; }

double Sweep(double r, double a1, double a2) {
  double s = a2 - a1;
  if (r > 0) {
    while (s <= 0) s += 2 * pi;
    while (s > 2 * pi) s -= 2 * pi;
  } else {
    while (s >= 0) s -= 2 * pi;
    while (s < -2 * pi) s += 2 * pi;
  }
  return s;
}

// Points along an element, fine enough that a chord stays within 1e-4.
void Sample(const Element& e, std::vector<Pt>& out) {
  if (e.type == 1) {
    out.push_back({e.g[0], e.g[1]});
    out.push_back({e.g[2], e.g[3]});
    return;
  }
  const double r = std::fabs(e.g[2]);
  const double s = Sweep(e.g[2], e.g[3], e.g[4]);
  const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(s) * r / 0.02)));
  for (int k = 0; k <= n; ++k) {
    const double a = e.g[3] + s * k / n;
    out.push_back({e.g[0] + r * std::cos(a), e.g[1] + r * std::sin(a)});
  }
}

double SegmentDistance2(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - a.x - t * dx, ey = p.y - a.y - t * dy;
  return ex * ex + ey * ey;
}

// A finished profile: the elements the operator selects, the part's outline
// (the profile closed along the axis) and the blank it is turned from.
struct Profile {
  std::string name;
  std::vector<Element> elements;
  std::vector<Pt> line;     // the profile sampled, in order
  std::vector<Pt> outline;  // the part: the profile closed down to the axis
  double blankLeft = 0, blankRight = 0, blankRadius = 0;
  bool groove = false;  // the profile is a groove alone, its mouth at blankRadius
  // Stock of the blank beyond the profile's start (in front of its face) and
  // above its largest radius; the radius of its bore.
  double faceStock = 0, radialStock = 0, blankBore = 0;
  // The width of each groove and undercut at its mouth.
  std::vector<double> recessMouths;

  TurnBlank Blank() const { return {true, blankLeft, blankRight, blankBore, blankRadius}; }
  // The blank grown by the stock given.
  void AddStock(double face, double radial) {
    faceStock = face;
    radialStock = radial;
    blankRight += face;
    blankRadius += radial;
  }

  std::string Describe() const {
    std::ostringstream s;
    s << name << ":";
    for (const Element& e : elements) {
      s << (e.type == 1 ? " L(" : " A(");
      for (int k = 0; k < (e.type == 1 ? 4 : 5); ++k) s << (k ? ", " : "") << e.g[k];
      s << ")";
    }
    return s.str();
  }

  void Close() {
    line.clear();
    for (const Element& e : elements) Sample(e, line);
    outline = line;
    outline.push_back({line.back().x, 0});
    outline.push_back({line.front().x, 0});
    blankRight = std::max(line.front().x, line.back().x);
    blankLeft = std::min(line.front().x, line.back().x);
    blankRadius = 0;
    for (const Pt& p : line) blankRadius = std::max(blankRadius, p.y);
  }
  double Distance(Pt p) const {
    double d = 1e300;
    for (std::size_t i = 1; i < line.size(); ++i) d = std::min(d, SegmentDistance2(p, line[i - 1], line[i]));
    return std::sqrt(d);
  }
  bool InPart(Pt p) const {
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
      const Pt a = outline[i], b = outline[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  }
  // Inside the blank and not part of the finished part.
  bool InBlankMaterial(Pt p) const {
    if (p.x > blankRight - kTolerance || p.x < blankLeft + kTolerance) return false;
    if (p.y > blankRadius - kTolerance || p.y < 0) return false;
    return !InPart(p) && Distance(p) > kTolerance;
  }
};

// A shaft turned from the front (x = 0) toward the chuck: steps, grooves,
// undercuts, chamfers, fillets and half-turn bumps, ending on its largest
// radius.
Profile Shaft(std::mt19937& random, int index) {
  std::uniform_real_distribution<double> u(0, 1);
  auto between = [&](double a, double b) { return a + (b - a) * u(random); };
  Profile p;
  p.name = "shaft " + std::to_string(index);
  std::vector<Element>& e = p.elements;
  Pt at{0, std::round(between(3, 8) * 2) / 2};
  if (u(random) < 0.4) e.push_back(Line({0, 0}, at));
  auto to = [&](Pt next) {
    e.push_back(Line(at, next));
    at = next;
  };
  auto along = [&](double length) { to({at.x - length, at.y}); };
  along(between(2, 6));
  const int features = 2 + static_cast<int>(u(random) * 4);
  for (int k = 0; k < features; ++k) {
    const int kind = static_cast<int>(u(random) * 7);
    switch (kind) {
      case 0:  // a shoulder
        to({at.x, at.y + std::round(between(1, 4) * 2) / 2});
        break;
      case 1: {  // a chamfer
        const double c = between(0.5, 1.5);
        to({at.x - c, at.y + c});
        break;
      }
      case 2: {  // a groove with straight walls
        const double d = std::min(between(1, 3), at.y - 1);
        if (d < 0.5) break;
        const double w = between(2, 4);
        to({at.x, at.y - d});
        along(w);
        to({at.x, at.y + d});
        p.recessMouths.push_back(w);
        break;
      }
      case 3: {  // an undercut: the wall leans back under the shoulder
        const double d = std::min(between(1, 2), at.y - 1);
        if (d < 0.5) break;
        const double mouthStart = at.x;
        to({at.x + 0.8, at.y - d});
        along(between(2, 4));
        to({at.x, at.y + d});
        p.recessMouths.push_back(mouthStart - at.x);
        break;
      }
      case 4: {  // a fillet into a shoulder
        const double r = between(0.5, 2);
        e.push_back(Arc({at.x, at.y + r}, -r, 3 * pi / 2, pi));
        at = {at.x - r, at.y + r};
        break;
      }
      case 5: {  // a bump of half a turn
        const double r = between(0.5, 1.5);
        e.push_back(Arc({at.x - r, at.y}, r, 0, pi));
        at = {at.x - 2 * r, at.y};
        break;
      }
      default: break;
    }
    along(between(2, 6));
  }
  double top = 0;
  for (const Element& x : e) top = std::max({top, x.g[1], x.type == 1 ? x.g[3] : x.g[1] + std::fabs(x.g[2])});
  to({at.x, top + between(1, 3)});
  along(between(3, 6));
  p.Close();
  return p;
}

// A groove alone, as an operator selects it for the groove cycles: its mouth
// on the part's diameter, walls straight, chamfered or leaning, the bottom
// flat, round or of half a turn.
Profile Groove(std::mt19937& random, int index) {
  std::uniform_real_distribution<double> u(0, 1);
  auto between = [&](double a, double b) { return a + (b - a) * u(random); };
  Profile p;
  p.name = "groove " + std::to_string(index);
  p.groove = true;
  const double radius = std::round(between(8, 20));
  const double depth = between(1, 5), width = between(3, 8);
  const double x0 = -between(5, 20);
  const double chamfer = u(random) < 0.4 ? between(0.3, 0.8) : 0;
  std::vector<Element>& e = p.elements;
  Pt at{x0, radius};
  auto to = [&](Pt next) {
    e.push_back(Line(at, next));
    at = next;
  };
  if (chamfer > 0) to({at.x - chamfer, at.y - chamfer});
  const double inner = width - 2 * chamfer;
  const double bottomY = radius - depth;
  int bottom = static_cast<int>(u(random) * 3);
  if (bottom == 2 && inner / 2 > depth - chamfer - 0.2) bottom = 0;
  if (bottom == 2) {
    // A bottom of half a turn: clockwise from the right wall's foot through
    // the deepest point to the left wall's.
    to({at.x, bottomY + inner / 2});
    e.push_back(Arc({at.x - inner / 2, at.y}, -inner / 2, 0, pi));
    at = {at.x - inner, at.y};
    to({at.x, radius - chamfer});
  } else if (bottom == 1) {
    // Walls leaning outward.
    const double lean = std::min(0.5, inner / 4);
    to({at.x - lean, bottomY});
    to({at.x - (inner - 2 * lean), bottomY});
    to({at.x - lean, radius - chamfer});
  } else {
    to({at.x, bottomY});
    to({at.x - inner, bottomY});
    to({at.x, radius - chamfer});
  }
  if (chamfer > 0) to({at.x - chamfer, radius});
  p.Close();
  p.blankRadius = radius;
  return p;
}

// One move of the program read back, in the turning plane.
struct Move {
  int g = 0;  // 0, 1, 2, 3
  Pt from, to;
  Pt centre;
  bool feedInForce = false;
  // Read back from a lathe: the move ends where a compensating control puts
  // the nose's centre, not at the programmed point.
  bool compensated = false;
  std::string text;
};

double Word(const std::string& line, char letter, bool& found) {
  std::istringstream in(line);
  std::string word;
  while (in >> word)
    if (word.size() > 1 && word[0] == letter) {
      found = true;
      return std::stod(word.substr(1));
    }
  found = false;
  return 0;
}

// The moves of a label's block: every line with G0..G3; Z is the axis, X the
// diameter, K and I the centre seen from the start.
std::vector<Move> ReadMoves(const std::vector<std::string>& program) {
  std::vector<Move> moves;
  Pt at{1e9, 1e9};
  bool feed = false;
  for (const std::string& l : program) {
    std::istringstream in(l);
    std::string first;
    in >> first;
    if (first != "G0" && first != "G1" && first != "G2" && first != "G3") continue;
    Move m;
    m.g = first[1] - '0';
    m.text = l;
    bool has = false;
    m.from = at;
    m.to = at;
    const double z = Word(l, 'Z', has);
    if (has) m.to.x = z;
    const double x = Word(l, 'X', has);
    if (has) m.to.y = x / 2;
    Word(l, 'F', has);
    feed = feed || has;
    m.feedInForce = feed;
    bool hasK = false, hasI = false;
    const double k = Word(l, 'K', hasK), i = Word(l, 'I', hasI);
    m.centre = {at.x + k, at.y + i};
    at = m.to;
    moves.push_back(m);
  }
  return moves;
}

// Where a move can meet the part, the allowance round it or the blank: the
// box of the profile and the blank, grown by the allowance and a margin.
struct Near {
  double x1 = -1e300, y1 = -1e300, x2 = 1e300, y2 = 1e300;
  Near() = default;
  Near(const std::vector<Pt>& profile, double left, double right, double radius, double allowance) {
    x1 = left, x2 = right, y1 = 0, y2 = radius;
    for (const Pt& q : profile) {
      x1 = std::min(x1, q.x), x2 = std::max(x2, q.x);
      y1 = std::min(y1, q.y), y2 = std::max(y2, q.y);
    }
    const double margin = std::fabs(allowance) + 1;
    x1 -= margin, y1 -= margin, x2 += margin, y2 += margin;
  }
  // The stretch t0..t1 of the move from a to b that lies in the box; false
  // when none does.
  bool Clip(Pt a, Pt b, double& t0, double& t1) const {
    t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y}, from[2] = {a.x, a.y}, low[2] = {x1, y1}, high[2] = {x2, y2};
    for (int k = 0; k < 2; ++k) {
      if (d[k] == 0) {
        if (from[k] < low[k] || from[k] > high[k]) return false;
        continue;
      }
      double u = (low[k] - from[k]) / d[k], v = (high[k] - from[k]) / d[k];
      if (u > v) std::swap(u, v);
      t0 = std::max(t0, u), t1 = std::min(t1, v);
    }
    return t0 <= t1;
  }
};

// Points along a move, a twentieth of a millimetre apart; of a line only
// those within the box, so that a departure of a kilometre costs no more
// than the part it leaves.
void SampleMove(const Move& m, std::vector<Pt>& out, const Near& near = {}) {
  if (m.g == 2 || m.g == 3) {
    const double r = std::hypot(m.from.x - m.centre.x, m.from.y - m.centre.y);
    const double a1 = std::atan2(m.from.y - m.centre.y, m.from.x - m.centre.x);
    const double a2 = std::atan2(m.to.y - m.centre.y, m.to.x - m.centre.x);
    const double s = Sweep(m.g == 3 ? 1 : -1, a1, a2);
    const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(s) * r / 0.05)));
    for (int k = 0; k <= n; ++k)
      out.push_back({m.centre.x + r * std::cos(a1 + s * k / n), m.centre.y + r * std::sin(a1 + s * k / n)});
    return;
  }
  double t0 = 0, t1 = 1;
  if (!near.Clip(m.from, m.to, t0, t1)) return;
  const double length = std::hypot(m.to.x - m.from.x, m.to.y - m.from.y) * (t1 - t0);
  const int n = std::max(1, static_cast<int>(std::ceil(length / 0.05)));
  for (int k = 0; k <= n; ++k) {
    const double t = t0 + (t1 - t0) * k / n;
    out.push_back({m.from.x + (m.to.x - m.from.x) * t, m.from.y + (m.to.y - m.from.y) * t});
  }
}

// What a cycle is run with.
struct Cycle {
  int kind = 0;  // 0 finishing, 1 and 2 roughing, 3 and 4 groove roughing
  double m = 1, f = 0.25, l = 0, k = 2, e3 = 0;
  int typ = 2;
  double l1 = 0, a1 = NoValue, l2 = 0, a2 = NoValue;
  std::string allowances = "0.5 1";
  std::string Describe() const {
    std::ostringstream s;
    s << "cycle " << kind << " m" << m << " f" << f << " l" << l << " k" << k << " e3=" << e3 << " g4" << typ
      << " l1=" << l1 << " l2=" << l2;
    return s.str();
  }
};

// The path elements as moves: rapid, line at feed, or arc.
std::vector<Move> PathMoves(const TFormaTurn& turn) {
  std::vector<Move> moves;
  for (std::int32_t i = 1; i <= turn.PathElements.Count; ++i) {
    const TFormaTurn::ElementT* e = turn.PathElements.Element(i);
    if (!e) continue;
    Move m;
    const turn::Point a = turn::StartOf(*e), b = turn::EndOf(*e);
    m.from = {a.x, a.y};
    m.to = {b.x, b.y};
    m.g = e->Feed == NoValue ? 0 : e->ElementType == 2 ? (e->Geometry[2] > 0 ? 3 : 2) : 1;
    m.centre = {e->Geometry[0], e->Geometry[1]};
    m.text = "path element " + std::to_string(i);
    moves.push_back(m);
  }
  return moves;
}

// Runs the cycle as the turning dialog does, its path check included, on
// the profile's blank; the path text, or nothing. The path's elements in
// path when given; why no path was made in fault when given; whether the
// contour could be prepared (the allowance kept) in transformed when given.
std::optional<std::vector<std::string>> RunCycle(TFormaTurn& turn, const Profile& p, const Cycle& c,
                                                 std::vector<Move>* path = nullptr, TurnFault* fault = nullptr,
                                                 bool* transformed = nullptr) {
  turn.ClearTurnLists();
  for (const Element& e : p.elements) {
    if (!turn.AddInputElement()) return std::nullopt;
    turn.InputElements.Current->ElementType = e.type;
    for (int k = 0; k < 5; ++k) turn.InputElements.Current->Geometry[static_cast<std::size_t>(k)] = e.g[k];
  }
  if (transformed) {
    double sx = 0, sy = 0, ex = 0, ey = 0;
    *transformed = turn.TransformTurnContour(sx, sy, 0, 0, c.e3, c.l1, c.a1, c.l2, c.a2, c.typ, ex, ey);
  }
  TurnCycleValues v;
  v.Cycle = c.kind;
  v.E3 = c.e3;
  v.L1 = c.l1;
  v.A1 = c.a1;
  v.L2 = c.l2;
  v.A2 = c.a2;
  v.Typ = c.typ;
  v.F = c.f;
  v.M = c.m;
  v.K = c.k;
  v.L = c.l;
  v.Allowances = c.allowances;
  const TurnVerdict verdict = turn.RunTurnCycle(v, p.Blank());
  if (fault) *fault = verdict.Fault;
  if (verdict.Fault != TurnFault::None) return std::nullopt;
  // Every element that moves at feed carries the cycle's feed (the second
  // groove cycle's passes carry none: they take the row's).
  for (std::int32_t i = 1; i <= turn.PathElements.Count; ++i) {
    const TFormaTurn::ElementT* e = turn.PathElements.Element(i);
    if (!e || e->Feed == NoValue) continue;
    EXPECT_EQ(e->Feed, c.kind == 4 ? 0 : c.f) << c.Describe() << " element " << i;
  }
  if (path) *path = PathMoves(turn);
  std::vector<std::string> text;
  if (!turn.WriteTurnPathText(text)) return std::nullopt;
  // What the roughing leaves is named in front of the text, as the turning
  // box writes it.
  leftover::AddNotes(text, turn.RoughingLeaves);
  return text;
}

using Turn = generatortest::GeneratorFixture<nc::GenerateTurningProgram>;

const char* kRow = "Name=Cycle\nTool=T\nT=1\nS=200\nF=0.3\nM=4\nLabel=1\n";
const char* kRowWithoutFeed = "Name=Cycle\nTool=T\nT=1\nS=200\nM=4\nLabel=1\n";

// One world for the cycles and the generator.
struct Bench {
  Turn t{2, nc::PostProcessor::Fanuc};
  TFormaTurn& turn = t.f.world.create<TFormaTurn>();
};

// The Fanuc program of the path text as contour 1; its refusal in refusal.
std::vector<std::string> Program(Turn& t, const std::vector<std::string>& text, const char* row,
                                 std::string& refusal) {
  std::string contours = "%1\n";
  for (const std::string& l : text) contours += l + "\n";
  t.f.Compile(contours);
  t.Take(row);
  t.in.Options = {};
  t.in.Options.Depart = t.in.Options.M0 = false;
  const nc::GeneratorResult r = t.Generate();
  refusal = r.Refusal;
  return r.Lines;
}

// What one run judged; failures are reported with the profile, the cycle,
// the move and the program.
struct Judged {
  int moves = 0;
};

// No point of the moves lies in the part or nearer to the profile than the
// allowance, within the tolerance of each move.
void ExpectAllowanceKept(const Profile& p, const Cycle& c, const std::vector<Move>& moves, bool fromText,
                         const std::string& shown) {
  const Near near(p.line, p.blankLeft, p.blankRight, p.blankRadius, c.e3);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    std::vector<Pt> pts;
    if (i == 0 && fromText)
      pts.push_back(m.to);
    else
      SampleMove(m, pts, near);
    for (const Pt& q : pts) {
      const double d = p.Distance(q);
      const bool inPart = p.InPart(q) && d > kTolerance;
      if (inPart || d < c.e3 - kTolerance) {
        ADD_FAILURE() << p.Describe() << "\n"
                      << c.Describe() << ": " << m.text << " passes (" << q.x << ", " << q.y << ") "
                      << (inPart ? "inside the part" : "within the allowance") << ", " << d << " from the profile\n"
                      << shown;
        return;
      }
    }
  }
}

void Judge(Turn& t, const Profile& p, const Cycle& c, const std::vector<std::string>& text, Judged& judged,
           const std::vector<Move>& path = {}) {
  std::string refusal;
  const std::vector<std::string> program = Program(t, text, kRow, refusal);
  ASSERT_EQ(refusal, "") << p.name << " " << c.Describe();
  std::string shown;
  for (const std::string& l : program) shown += l + "\n";
  const std::vector<Move> moves = ReadMoves(program);
  ASSERT_FALSE(moves.empty()) << shown;
  // Bands of material that the cuts so far have taken: within a step of a
  // feed move (the depth a pass cuts), the allowance left aside.
  std::vector<std::pair<Pt, Pt>> cuts;
  const double band = std::max(c.m, 0.5) + kTolerance;
  const Near near(p.line, p.blankLeft, p.blankRight, p.blankRadius, c.e3);
  auto cleared = [&](Pt q) {
    for (const auto& [a, b] : cuts)
      if (SegmentDistance2(q, a, b) <= band * band) return true;
    return false;
  };
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    ++judged.moves;
    std::vector<Pt> pts;
    // The first move comes from the tool change: only where it ends counts.
    if (i == 0)
      pts.push_back(m.to);
    else
      SampleMove(m, pts, near);
    if (m.g != 0) {
      EXPECT_TRUE(m.feedInForce) << p.name << " " << c.Describe() << "\n" << m.text << "\n" << shown;
    }
    for (const Pt& q : pts) {
      if (m.g == 0 && p.InBlankMaterial(q) && !cleared(q)) {
        ADD_FAILURE() << p.Describe() << "\n" << c.Describe() << ": the rapid " << m.text << " enters uncut material at ("
                      << q.x << ", " << q.y << ")\n"
                      << shown;
        return;
      }
    }
    if (m.g == 1)
      cuts.emplace_back(m.from, m.to);
    else if (m.g != 0)
      for (std::size_t k = 1; k < pts.size(); ++k) cuts.emplace_back(pts[k - 1], pts[k]);
  }
  ExpectAllowanceKept(p, c, path, false, shown);
  ExpectAllowanceKept(p, c, moves, true, shown);
}

// Runs, runs whose contour could be prepared (the allowance kept round
// the profile), paths made and moves judged; the runs without a path by
// reason, with the first of each.
struct Counts {
  int runs = 0, prepared = 0, paths = 0, moves = 0;
  std::map<std::string, int> refused;
  std::map<std::string, std::string> example;
  void Refused(const std::string& reason, const Profile& p, const Cycle& c) {
    if (refused[reason]++ == 0) example[reason] = p.Describe() + " / " + c.Describe();
  }
  void Record(const std::string& runs) const {
    for (const auto& [reason, n] : refused) {
      ::testing::Test::RecordProperty(runs + "refused " + reason, n);
      ::testing::Test::RecordProperty(runs + "refused " + reason + ", e.g.", example.at(reason));
    }
  }
};

// Why a run made no path: the contour could not be prepared, or the check's
// fault.
std::string Reason(const Profile& p, const Cycle& c, bool transformed, TurnFault fault) {
  if (!transformed) {
    // The offsets of a recess's walls overlap where it is narrower than
    // twice the allowance: the contour would have to bridge it, and the
    // cycles would cut into the allowance inside it.
    for (const double mouth : p.recessMouths)
      if (c.typ != 0 && mouth < 2 * c.e3) return "allowance wider than half a recess";
    return "contour not prepared";
  }
  switch (fault) {
    case TurnFault::EndsOnAxis: return "ends on the axis";
    case TurnFault::BlankSmaller: return "blank smaller";
    case TurnFault::NoMaterial: return "no material";
    case TurnFault::StartInBlank: return "start in the blank";
    case TurnFault::NotReached: return "stock not reached";
    case TurnFault::NoCut: return "nothing to cut";
    case TurnFault::NoGroove: return "no groove";
    case TurnFault::CutIntoPart: return "cut into the part";
    case TurnFault::RapidThroughPart: return "rapid through the part";
    case TurnFault::RapidThroughStock: return "rapid through stock";
    case TurnFault::RecessTooNarrow: return "recess too narrow";
    case TurnFault::OffsetsNotJoined: return "offsets not joined";
    case TurnFault::FromChuck: return "from the chuck";
    case TurnFault::LeadTooNear: return "lead too near";
    default: return "other";
  }
}

// Whether a roughing cycle must find material to remove: between the
// profile's start and end, which lie apart in X and in radius, on the tool's
// side. A profile closed down to the axis encloses the part, not material,
// as does one whose part lies on the tool's side.
enum class Material { Unknown, ToRemove, None };

// Whether the tool reaches the cycle's start from outside the blank: no
// stock in front of the face, or an approach along the axis from in front
// of it; a profile run from the chuck starts at the blank's end.
bool StartsOutside(const Profile& p, const Cycle& c) {
  if (p.line.front().x < p.line.back().x) return true;
  return p.faceStock == 0 || (c.a1 == 0 && c.l1 >= p.faceStock);
}
// Whether the contour reaches the blank's diameter: a departure straight up
// over the radial stock, or none needed.
bool ReachesBlank(const Profile& p, const Cycle& c) {
  return p.radialStock == 0 || (c.a2 == pi / 2 && c.l2 >= p.radialStock);
}

void RunAll(const Profile& p, const std::vector<Cycle>& cycles, Counts& counts,
            Material material = Material::Unknown) {
  Bench b;
  for (const Cycle& c : cycles) {
    SCOPED_TRACE(p.name + " " + c.Describe());
    ++counts.runs;
    std::vector<Move> path;
    TurnFault fault = TurnFault::None;
    bool transformed = false;
    const auto text = RunCycle(b.turn, p, c, &path, &fault, &transformed);
    const bool roughing = c.kind == 1 || c.kind == 2;
    const bool posed = transformed && StartsOutside(p, c) && (!roughing || ReachesBlank(p, c));
    if (roughing && posed && material == Material::ToRemove) {
      EXPECT_TRUE(text.has_value()) << p.Describe() << "\n" << c.Describe() << ": no roughing path, fault "
                                    << static_cast<int>(fault);
    }
    if (roughing && material == Material::None) {
      EXPECT_FALSE(text.has_value()) << p.Describe() << "\n" << c.Describe() << ": a roughing path through the part";
    }
    // A finishing pass or a roughing along the axis whose contour starts in
    // the face stock is refused: the tool would start there, or rapid past
    // its end through the stock.
    if (!StartsOutside(p, c) && (c.kind == 0 || c.kind == 1) && material != Material::None) {
      EXPECT_FALSE(text.has_value()) << p.Describe() << "\n" << c.Describe() << ": a start inside the blank";
      EXPECT_TRUE(fault == TurnFault::StartInBlank || (c.kind == 1 && fault == TurnFault::NotReached))
          << p.Describe() << "\n" << c.Describe() << ": fault " << static_cast<int>(fault);
    }
    if (transformed) ++counts.prepared;
    if (!text) {
      const std::string reason = Reason(p, c, transformed, fault);
      counts.Refused(reason, p, c);
      // The shafts' contours are prepared wherever the allowance fits, run
      // either way, with the tool outside.
      if (!p.groove && material != Material::None) {
        EXPECT_NE(reason, "contour not prepared") << p.Describe() << "\n" << c.Describe();
      }
      continue;
    }
    ++counts.paths;
    Judged judged;
    Judge(b.t, p, c, *text, judged, path);
    counts.moves += judged.moves;
    if (::testing::Test::HasFailure()) return;
  }
}

// The cycles of a shaft: finishing and both roughing modes, with random
// steps, allowances and lift-offs; mostly an approach along the axis from
// in front of the blank and a departure straight up past it.
std::vector<Cycle> ShaftCycles(std::mt19937& random, const Profile& p, int typ) {
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_real_distribution<double> u(0, 1);
  const double steps[] = {0.5, 1, 2.5};
  const double allowances[] = {0, 0.3, 1};
  std::vector<Cycle> cycles;
  for (int kind : {0, 1, 2}) {
    Cycle c;
    c.kind = kind;
    c.typ = typ;
    c.m = steps[pick(random)];
    c.e3 = allowances[pick(random)];
    c.l = pick(random) == 0 ? 1 : 0;
    if (u(random) < (p.faceStock > 0 ? 0.9 : 0.6)) {
      c.l1 = p.faceStock + 1 + pick(random);
      c.a1 = typ == 2 ? 0 : pi;
    }
    if (u(random) < (p.radialStock > 0 ? 0.95 : 0.6)) {
      c.l2 = p.radialStock + 1 + pick(random);
      c.a2 = pi / 2;
    }
    cycles.push_back(c);
  }
  return cycles;
}

// The shaft run the other way, from the chuck to its face.
Profile Reversed(const Profile& p) {
  Profile r = p;
  r.name += " reversed";
  r.elements.clear();
  for (auto e = p.elements.rbegin(); e != p.elements.rend(); ++e) {
    Element x = *e;
    if (x.type == 1) {
      std::swap(x.g[0], x.g[2]);
      std::swap(x.g[1], x.g[3]);
    } else {
      x.g[2] = -x.g[2];
      std::swap(x.g[3], x.g[4]);
    }
    r.elements.push_back(x);
  }
  const double face = p.faceStock, radial = p.radialStock;
  r.Close();
  r.AddStock(face, radial);
  return r;
}

TEST(TurningCyclesProperty, GeneratedShaftsAreRoughedAndFinishedWithoutTouchingThePart) {
  std::mt19937 random(99);
  std::uniform_real_distribution<double> u(0, 1);
  Counts counts, reversed, closedCounts, onToolSide;
  for (int i = 0; i < 200 && !::testing::Test::HasFailure(); ++i) {
    Profile p = Shaft(random, i);
    // Blanks with stock in front of the face and round the largest
    // diameter, or none.
    const double faceStocks[] = {0, 0, 0, 1, 2}, radialStocks[] = {0, 0, 0, 1};
    p.AddStock(faceStocks[static_cast<int>(u(random) * 5)], radialStocks[static_cast<int>(u(random) * 4)]);
    RunAll(p, ShaftCycles(random, p, 2), counts, Material::ToRemove);
    // Run from the chuck with g41 the tool is on the same side: what the
    // cycles make of it keeps the part (they rough from the face, so most
    // of these runs end without a path, each with its reason).
    if (i % 2 == 0) {
      const Profile r = Reversed(p);
      RunAll(r, ShaftCycles(random, r, 1), reversed);
    }
    // With g41 the other way the tool would stand in the part: roughing
    // makes no path.
    if (i % 3 == 0) {
      std::vector<Cycle> cycles = ShaftCycles(random, p, 1);
      cycles.erase(cycles.begin());
      RunAll(p, cycles, onToolSide, Material::None);
    }
    // Every fourth shaft also closed down to the axis at its end, as the
    // whole outline of a part is drawn: it is finished (approached along the
    // axis, left without a departure back up its end face), never roughed.
    if (i % 4 == 0) {
      Profile closed = p;
      closed.name += " closed to the axis";
      const Pt end = p.line.back();
      closed.elements.push_back(Line(end, {end.x, 0}));
      closed.Close();
      closed.AddStock(p.faceStock, 0);
      std::vector<Cycle> cycles = ShaftCycles(random, closed, 2);
      cycles[0].l1 = closed.faceStock + 1;
      cycles[0].a1 = 0;
      cycles[0].l2 = 0;
      RunAll(closed, cycles, closedCounts, Material::None);
    }
    // The groove cycles, given the whole shaft, find no groove.
    if (i % 5 == 0) {
      for (int kind : {3, 4}) {
        Cycle c;
        c.kind = kind;
        Bench b;
        TurnFault fault = TurnFault::None;
        EXPECT_FALSE(RunCycle(b.turn, p, c, nullptr, &fault).has_value()) << p.Describe() << "\n" << c.Describe();
        EXPECT_EQ(fault, TurnFault::NoGroove) << p.Describe() << "\n" << c.Describe();
      }
    }
  }
  // Most runs make a path: the check refuses what is wrong, not everything.
  EXPECT_GE(counts.paths * 100, counts.runs * 85) << counts.paths << " of " << counts.runs;
  EXPECT_EQ(onToolSide.paths, 0);
  // The closed outlines are finished: a third of their runs.
  EXPECT_GE(closedCounts.paths * 4, closedCounts.runs) << closedCounts.paths << " of " << closedCounts.runs;
  RecordProperty("runs", counts.runs);
  RecordProperty("prepared", counts.prepared);
  RecordProperty("paths", counts.paths);
  RecordProperty("moves", counts.moves);
  RecordProperty("reversedRuns", reversed.runs);
  RecordProperty("reversedPaths", reversed.paths);
  counts.Record("");
  reversed.Record("reversed ");
}

TEST(TurningCyclesProperty, GeneratedGroovesAreClearedWithoutTouchingThePart) {
  std::mt19937 random(97);
  std::uniform_int_distribution<int> pick(0, 2);
  const double steps[] = {0.5, 1, 2.5};
  const double allowances[] = {0, 0.2, 0.5};
  Counts counts;
  for (int i = 0; i < 150 && !::testing::Test::HasFailure(); ++i) {
    const Profile p = Groove(random, i);
    std::vector<Cycle> cycles;
    for (int kind : {3, 4, 0}) {
      Cycle c;
      c.kind = kind;
      c.m = steps[pick(random)];
      c.e3 = allowances[pick(random)];
      c.k = 1 + pick(random);
      cycles.push_back(c);
    }
    RunAll(p, cycles, counts);
  }
  EXPECT_GT(counts.paths, counts.runs / 2) << counts.paths << " of " << counts.runs;
}

// A profile through the points given, each joined to the next by a line.
Profile Polyline(const char* name, std::initializer_list<Pt> points) {
  Profile p;
  p.name = name;
  const std::vector<Pt> pts(points);
  for (std::size_t i = 1; i < pts.size(); ++i) p.elements.push_back(Line(pts[i - 1], pts[i]));
  p.Close();
  return p;
}

// A shaft with a groove behind a thread collar: roughing stops at the collar
// instead of cutting through it to the groove, and the groove cycles, given
// the whole shaft, find no groove on the tool's side and make no path.
TEST(TurningCyclesProperty, TheShaftWithAGrooveBehindACollar) {
  const Profile shaft = Polyline("shaft", {{0, 0}, {0, 14}, {-1, 15}, {-16, 15}, {-16, 12}, {-20, 12}, {-20, 15},
                                           {-50, 15}, {-50, 20}, {-80, 20}});
  Bench b;
  TFormaTurn& turn = b.turn;
  for (int kind : {0, 1, 2})
    for (double m : {1.0, 2.0})
      for (double e3 : {0.0, 0.5}) {
        Cycle c;
        c.kind = kind;
        c.m = m;
        c.e3 = e3;
        SCOPED_TRACE(c.Describe());
        std::vector<Move> path;
        const auto text = RunCycle(turn, shaft, c, &path);
        ASSERT_TRUE(text.has_value());
        Judged judged;
        Judge(b.t, shaft, c, *text, judged, path);
      }
  for (int kind : {3, 4}) {
    Cycle c;
    c.kind = kind;
    EXPECT_FALSE(RunCycle(turn, shaft, c).has_value()) << kind;
  }
  // The same groove selected alone is cleared, in a blank turned to the
  // collar's diameter; judged against the whole shaft, its cuts and rapids
  // keep off the collar in front and the shaft behind.
  const Profile groove = Polyline("groove", {{-16, 15}, {-16, 12}, {-20, 12}, {-20, 15}});
  Profile turned = shaft;
  turned.blankRadius = 15;
  for (int kind : {3, 4})
    for (double k : {1.0, 3.0}) {
      Cycle c;
      c.kind = kind;
      c.m = 1;
      c.k = k;
      SCOPED_TRACE(c.Describe());
      std::vector<Move> path;
      const auto text = RunCycle(turn, groove, c, &path);
      ASSERT_TRUE(text.has_value());
      Judged judged;
      Judge(b.t, groove, c, *text, judged, path);
      Judge(b.t, turned, c, *text, judged, path);
    }
}

// The cuts of a roughing program: a rapid to a level followed by a feed move
// along it, as (the level the rapid sets, where the feed move ends), X a
// diameter; in mode 1 the level is X and the end Z, in mode 2 the reverse.
std::vector<std::pair<double, double>> Cuts(const std::vector<std::string>& program, bool alongZ) {
  std::vector<std::pair<double, double>> cuts;
  for (std::size_t i = 1; i < program.size(); ++i) {
    bool rapidSets = false, cutEnds = false, cutOther = false;
    const char level = alongZ ? 'X' : 'Z', end = alongZ ? 'Z' : 'X';
    if (program[i - 1].rfind("G0", 0) != 0 || program[i].rfind("G1", 0) != 0) continue;
    const double at = Word(program[i - 1], level, rapidSets);
    const double to = Word(program[i], end, cutEnds);
    Word(program[i], level, cutOther);
    if (rapidSets && cutEnds && !cutOther) cuts.emplace_back(at, to);
  }
  return cuts;
}

// A plain stepped shaft: Ø20 over 30 mm in front of Ø40 to Z-80. Drawn as
// its whole outline, from the axis round to the axis, the start and the end
// lie on one radius and enclose no material: roughing makes no path, in
// either direction, on either side, with or without an allowance (an offset
// leaves the ends apart by rounding only), and says that the contour runs to
// the axis; finishing follows it when the tool works outside it, and is
// refused when the compensation puts the tool inside the part. The profile
// alone (the face and the axis left out) is roughed from Z0 and Ø40 down to
// the finished diameter, each pass at feed.
TEST(TurningCyclesProperty, TheSteppedShaft) {
  const Profile outline = Polyline("stepped shaft", {{0, 0}, {0, 10}, {-30, 10}, {-30, 20}, {-80, 20}, {-80, 0}});
  const Profile reversed = Polyline("stepped shaft reversed", {{-80, 0}, {-80, 20}, {-30, 20}, {-30, 10}, {0, 10}, {0, 0}});
  Bench b;
  for (const Profile* p : {&outline, &reversed})
    for (int typ : {0, 1, 2})
      for (double e3 : {0.0, 0.4, 1.0}) {
        Cycle c;
        c.typ = typ;
        c.e3 = e3;
        c.f = 0;  // the turning dialog's default: the row's feed
        SCOPED_TRACE(p->name + " " + c.Describe());
        c.kind = 0;
        const bool outside = typ == 0 || typ == (p == &outline ? 2 : 1);
        TurnFault fault = TurnFault::None;
        EXPECT_EQ(RunCycle(b.turn, *p, c, nullptr, &fault).has_value(), outside);
        if (!outside) {
          EXPECT_EQ(fault, TurnFault::CutIntoPart);
        }
        for (int kind : {1, 2}) {
          c.kind = kind;
          EXPECT_FALSE(RunCycle(b.turn, *p, c, nullptr, &fault).has_value()) << kind;
          EXPECT_EQ(fault, TurnFault::EndsOnAxis) << kind;
        }
      }
  // Closed down to the axis at one end only, the contour with the start line
  // and the end level encloses the part: with the tool's side given, no path.
  const Profile tail = Polyline("closed at its end", {{0, 10}, {-30, 10}, {-30, 20}, {-80, 20}, {-80, 0}});
  for (int kind : {1, 2})
    for (double e3 : {0.0, 0.4}) {
      Cycle c;
      c.kind = kind;
      c.e3 = e3;
      EXPECT_FALSE(RunCycle(b.turn, tail, c).has_value()) << c.Describe();
    }

  const Profile profile = Polyline("stepped profile", {{0, 10}, {-30, 10}, {-30, 20}, {-80, 20}});
  for (int kind : {1, 2}) {
    Cycle c;
    c.kind = kind;
    c.m = 1;
    c.f = 0.2;
    SCOPED_TRACE(c.Describe());
    std::vector<Move> path;
    const auto text = RunCycle(b.turn, profile, c, &path);
    ASSERT_TRUE(text.has_value());
    Judged judged;
    Judge(b.t, profile, c, *text, judged, path);
    std::string refusal;
    const std::vector<std::string> program = Program(b.t, *text, kRow, refusal);
    std::vector<std::pair<double, double>> want;
    if (kind == 1)  // along Z at Ø38, Ø36 ... Ø20, each ending at the shoulder
      for (double x = 38; x >= 20; x -= 2) want.emplace_back(x, -30);
    else  // across at Z-1 ... Z-30, each down to Ø20
      for (double z = -1; z >= -30; z -= 1) want.emplace_back(z, 20);
    EXPECT_EQ(Cuts(program, kind == 1), want);
    // The feed is written once, on the first cut; no rapid takes material.
    std::vector<std::string> feeds;
    for (const std::string& l : program)
      if (l.find(" F") != std::string::npos) feeds.push_back(l);
    EXPECT_EQ(feeds, (std::vector<std::string>{kind == 1 ? "G1 Z-30 F0.2" : "G1 X20 F0.2"}));
  }
}

// The roughing path of a G40 contour, as the turning dialog writes it: its
// start line's rapid word stays there, the first cut is a feed move.
TEST(TurningCyclesProperty, TheFirstCutOfAWrittenPathIsAFeedMove) {
  const Profile part = Polyline("part", {{0, 17}, {-50, 17}, {-50, 19}, {-80, 19}, {-80, 20.5}});
  const std::vector<std::string> text = {"g40", "v0 w38 max", "v-50", "w40", "v-80", "w41 max",
                                         "v0 max", "w36 max", "v-50"};
  Cycle c;
  c.kind = 1;
  c.m = 1;
  Bench b;
  Judged judged;
  Judge(b.t, part, c, text, judged);
  EXPECT_EQ(judged.moves, 8);
  // A row without a feed is refused, its label line and process named.
  std::string refusal;
  EXPECT_TRUE(Program(b.t, text, kRowWithoutFeed, refusal).empty());
  EXPECT_EQ(refusal, "Label=1 / Cycle: F: a cut needs a feed: F in the row or on the contour");
}

// Profiles an operator should not give, and rows without a feed: a path, if
// any, keeps every property; a cut is never written without a feed.
TEST(TurningCyclesProperty, BadInput) {
  struct Case {
    Profile profile;
    std::vector<Cycle> cycles;
    // The refusal every cycle gives, when one is certain.
    TurnFault fault = TurnFault::None;
  };
  auto cycle = [](int kind, double m, double e3) {
    Cycle c;
    c.kind = kind;
    c.m = m;
    c.e3 = e3;
    return c;
  };
  std::vector<Case> cases;
  {
    // A zero-length line in the middle of the profile.
    Profile p = Polyline("zero-length line", {{0, 5}, {-10, 5}, {-10, 5}, {-10, 8}, {-20, 8}});
    cases.push_back({p, {cycle(0, 1, 0.3), cycle(1, 1, 0.3), cycle(2, 1, 0.3)}});
  }
  {
    // Half-turn arcs: a bump on the shaft and a round groove bottom.
    Profile p;
    p.name = "half turns";
    p.elements = {Line({0, 5}, {-5, 5}), Arc({-6, 5}, 1, 0, pi), Line({-7, 5}, {-10, 5}), Line({-10, 5}, {-10, 3}),
                  Arc({-11, 3}, -1, 0, pi), Line({-12, 3}, {-12, 5}), Line({-12, 5}, {-20, 5}),
                  Line({-20, 5}, {-20, 9}), Line({-20, 9}, {-25, 9})};
    p.Close();
    cases.push_back({p, {cycle(0, 1, 0.2), cycle(1, 1, 0.2), cycle(2, 0.5, 0.2)}});
  }
  {
    // An allowance larger than the step of a shoulder.
    Profile p = Polyline("allowance over the step", {{0, 5}, {-10, 5}, {-10, 5.5}, {-20, 5.5}, {-20, 9}, {-30, 9}});
    cases.push_back({p, {cycle(0, 1, 2), cycle(1, 1, 2), cycle(2, 1, 2)}});
  }
  {
    // A groove deeper than the part's radius.
    Profile p = Polyline("groove through the axis", {{-10, 4}, {-10, -3}, {-14, -3}, {-14, 4}});
    cases.push_back({p, {cycle(3, 1, 0), cycle(4, 1, 0), cycle(1, 1, 0), cycle(2, 1, 0)}});
  }
  const std::vector<Cycle> all = {cycle(0, 1, 0), cycle(1, 1, 0.3), cycle(2, 1, 0.3), cycle(3, 1, 0),
                                  cycle(4, 1, 0.3)};
  // A profile of one element.
  cases.push_back({Polyline("one line", {{0, 10}, {-30, 10}}), all});
  cases.push_back({Polyline("one face", {{0, 0}, {0, 10}}), all});
  {
    // A profile inside the bore of a tube: nothing of the blank to turn.
    Profile p = Polyline("inside the bore", {{0, 5}, {-20, 5}, {-20, 8}, {-30, 8}});
    p.blankBore = 9;
    p.blankRadius = 20;
    cases.push_back({p, all, TurnFault::NoMaterial});
  }
  {
    // A blank smaller than the part, in diameter and in length.
    Profile p = Polyline("blank too thin", {{0, 10}, {-30, 10}, {-30, 20}, {-50, 20}});
    p.blankRadius = 15;
    cases.push_back({p, all, TurnFault::BlankSmaller});
    Profile q = Polyline("blank too short", {{0, 10}, {-30, 10}, {-30, 20}, {-50, 20}});
    q.blankLeft = -40;
    cases.push_back({q, all, TurnFault::BlankSmaller});
  }
  {
    // An allowance larger than the material round the part.
    Profile p = Polyline("allowance over the material", {{0, 10}, {-30, 10}, {-30, 12}, {-50, 12}});
    cases.push_back({p, {cycle(0, 1, 5), cycle(1, 1, 5), cycle(2, 1, 5), cycle(3, 1, 5), cycle(4, 1, 5)}});
  }
  {
    // Steps of 0 and of a million.
    Profile p = Polyline("steps", {{0, 10}, {-30, 10}, {-30, 20}, {-50, 20}});
    cases.push_back({p, {cycle(1, 0, 0), cycle(2, 0, 0), cycle(3, 0, 0)}, TurnFault::NoCut});
    cases.push_back({p, {cycle(1, 1e6, 0), cycle(2, 1e6, 0.3), cycle(3, 1e6, 0)}});
  }
  {
    // Grooves wider at the bottom than at the mouth, and one wider than the
    // profile it was drawn in.
    cases.push_back({Polyline("dovetail groove", {{-10, 10}, {-8, 6}, {-18, 6}, {-16, 10}}), all});
    cases.push_back({Polyline("groove over the whole profile", {{0, 10}, {0, 6}, {-40, 6}, {-40, 10}}), all});
  }
  {
    // A groove whose mouth is 0.001 wide, at its walls and at its bottom.
    cases.push_back({Polyline("mouth of 0.001", {{-10, 10}, {-10, 7}, {-10.001, 7}, {-10.001, 10}}), all});
    cases.push_back({Polyline("mouth of 0.001 over a wide bottom",
                              {{-10, 10}, {-10, 9}, {-9, 7}, {-11.001, 7}, {-10.001, 9}, {-10.001, 10}}),
                     all});
  }
  {
    // A departure of 999,999 at every angle, on a shaft and on a groove: a
    // path that holds or one reason, and no groove cycle keeps a sample of
    // the line.
    const Profile shaft = Polyline("departure of 999,999", {{0, 10}, {-30, 10}, {-30, 20}, {-50, 20}});
    const Profile groove = Polyline("departure of 999,999 from a groove", {{-10, 10}, {-10, 7}, {-14, 7}, {-14, 10}});
    for (const Profile* p : {&shaft, &groove}) {
      std::vector<Cycle> cycles;
      for (int degrees = 0; degrees < 360; degrees += 45)
        for (Cycle c : all) {
          c.l2 = 999999;
          c.a2 = degrees * pi / 180;
          cycles.push_back(c);
        }
      cases.push_back({*p, cycles});
    }
  }
  {
    // A start at the axis: an approach from the axis, and a profile from it.
    Profile p = Polyline("start at the axis", {{0, 0}, {0, 10}, {-30, 10}, {-30, 20}, {-50, 20}});
    std::vector<Cycle> cycles = all;
    for (Cycle& c : cycles) {
      c.l1 = 10;
      c.a1 = -pi / 2;
    }
    cases.push_back({p, all});
    cases.push_back({Polyline("approach from the axis", {{0, 10}, {-30, 10}, {-30, 20}, {-50, 20}}), cycles});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.name);
    Bench b;
    TFormaTurn& turn = b.turn;
    for (const Cycle& cy : c.cycles) {
      SCOPED_TRACE(cy.Describe());
      std::vector<Move> path;
      TurnFault fault = TurnFault::None;
      const auto text = RunCycle(turn, c.profile, cy, &path, &fault);
      // No path comes with its reason.
      EXPECT_EQ(text.has_value(), fault == TurnFault::None) << static_cast<int>(fault);
      if (c.fault != TurnFault::None) {
        EXPECT_EQ(fault, c.fault);
      }
      // A profile below the axis is no turning profile: no path.
      bool belowAxis = false;
      for (const Pt& q : c.profile.line) belowAxis = belowAxis || q.y < 0;
      if (belowAxis) {
        EXPECT_FALSE(text.has_value());
        continue;
      }
      if (!text) continue;
      // The dialog shows only a path its contour text can hold; one that
      // runs beyond the language's numbers (a departure of 999,999 up from
      // the axis) is refused there as invalid input.
      std::vector<std::string> trial = {"%254"};
      trial.insert(trial.end(), text->begin(), text->end());
      std::string error;
      ASSERT_EQ(b.t.f.geom.CompileContours(trial, error), CompileStatus::Done);
      if (!error.empty()) continue;
      Judged judged;
      Judge(b.t, c.profile, cy, *text, judged, path);
      // Without a feed in the row, only the feed the path writes carries a cut.
      std::string refusal;
      const std::vector<std::string> program = Program(b.t, *text, kRowWithoutFeed, refusal);
      if (refusal.empty())
        for (const Move& m : ReadMoves(program)) EXPECT_TRUE(m.g == 0 || m.feedInForce) << m.text;
      else
        EXPECT_EQ(refusal, "Label=1 / Cycle: F: a cut needs a feed: F in the row or on the contour");
    }
  }
}


// Each line of want found in the program in this order, whole.
bool InOrder(const std::vector<std::string>& program, const std::vector<std::string>& want) {
  std::size_t at = 0;
  for (const std::string& line : want) {
    while (at < program.size() && program[at] != line) ++at;
    if (at == program.size()) return false;
    ++at;
  }
  return true;
}

// The faults that made new users' programs scrap the part, each with the
// program that is written now, or the reason why none is.
TEST(TurningCyclesProperty, TheFixedCases) {
  struct Case {
    const char* name;
    Profile profile;
    Cycle cycle;
    TurnFault fault;                // None: a program with these lines
    std::vector<std::string> lines;
  };
  auto cycle = [](int kind, double m, double e3) {
    Cycle c;
    c.kind = kind;
    c.m = m;
    c.e3 = e3;
    c.f = 0.25;
    return c;
  };
  auto approached = [](Cycle c, double l1, double a1, double l2, double a2) {
    c.l1 = l1;
    c.a1 = a1;
    c.l2 = l2;
    c.a2 = a2;
    return c;
  };
  auto withBlank = [](Profile p, double left, double right, double radius) {
    p.blankLeft = left;
    p.blankRight = right;
    p.blankRadius = radius;
    p.faceStock = right - p.line.front().x;
    return p;
  };
  // The shaft the first groove cycle took as one groove, cutting through its
  // Ø10 land; its groove alone is cleared from k 2 outside its mouth.
  const Profile grooveShaft =
      Polyline("groove shaft", {{0, 5}, {-5, 5}, {-5, 3.5}, {-10, 3.5}, {-10, 5}, {-15, 5}, {-15, 8}, {-20, 8}});
  const Profile grooveAlone = Polyline("its groove alone", {{-5, 5}, {-5, 3.5}, {-10, 3.5}, {-10, 5}});
  Cycle groove = cycle(3, 1, 0);
  groove.k = 2;
  // A groove with a bottom of half a turn between the text's decimals: the
  // finishing pass follows it, its centre given from where the control
  // stands (it was 0.011 off).
  Profile halfTurn;
  halfTurn.name = "half-turn groove";
  const double r = 1.31234, right = -5.49512, left = right - 2 * r;
  halfTurn.elements = {Line({0, 5}, {right, 5}), Line({right, 5}, {right, 3.5}),
                       Arc({right - r, 3.5}, -r, 0, pi), Line({left, 3.5}, {left, 5}), Line({left, 5}, {-15, 5})};
  halfTurn.Close();
  // A stepped shaft in a blank with 2 of stock in front of its face.
  const Profile stepped = Polyline("stepped shaft", {{0, 10}, {-30, 10}, {-30, 20}, {-80, 20}});
  const Profile faceStock = withBlank(stepped, -80, 2, 20);
  // The whole outline a model gives, from the axis round to the axis.
  const Profile outline = Polyline("outline of a model", {{0, 0}, {0, 10}, {-30, 10}, {-30, 20}, {-80, 20}, {-80, 0}});
  // Finishing from the axis without approach or departure lines.
  const Profile shaft = Polyline("shaft", {{0, 0}, {0, 14}, {-1, 15}, {-50, 15}, {-50, 20}, {-80, 20}});

  const std::vector<Case> cases = {
      {"groove roughing on a whole shaft", grooveShaft, groove, TurnFault::NoGroove, {}},
      {"groove roughing on its groove alone", grooveAlone, groove, TurnFault::None,
       {"G0 Z-7.5 X14", "G0 Z-6.25 X12", "G1 Z-5 X10 F0.25", "G1 X8.01", "G1 Z-10", "G1 X10", "G0 Z-7.5 X14",
        "G0 Z-5.781 X11.249", "G1 Z-5 X10", "G1 X7", "G1 Z-10", "G1 X10", "G0 Z-7.5 X14"}},
      {"finishing a half-turn groove bottom", halfTurn, cycle(0, 1, 0), TurnFault::None,
       {"G0 Z0 X12", "G1 X10 G42 F0.25", "G1 Z-5.495", "G1 X7", "G2 Z-8.12 K-1.312", "G1 X10", "G1 Z-15",
        "G1 X12 G40"}},
      {"roughing from inside the face stock", faceStock, cycle(1, 1, 0), TurnFault::StartInBlank, {}},
      {"roughing from in front of the face stock", faceStock, approached(cycle(1, 1, 0), 3, 0, 0, NoValue),
       TurnFault::None,
       {"G0 Z3 X38", "G1 Z-30 F0.25", "G1 X40", "G1 Z-80", "G0 Z-79.5 X41", "G0 Z3", "G0 X36", "G1 Z-30", "G1 X38",
        "G0 Z-29.5 X39", "G0 Z3", "G0 X20", "G1 Z0", "G1 Z-30", "G1 X22", "G0 Z-29.5 X23", "G0 Z3", "G0 X38"}},
      {"finishing from inside the face stock", faceStock, cycle(0, 1, 0), TurnFault::StartInBlank, {}},
      {"roughing the outline of a model", outline, cycle(1, 1, 0), TurnFault::EndsOnAxis, {}},
      {"roughing along the outline of a model", outline, cycle(2, 1, 0), TurnFault::EndsOnAxis, {}},
      {"finishing without approach and departure lines", shaft, cycle(0, 1, 0), TurnFault::None,
       {"G0 Z1 X0", "G1 Z0 G42 F0.25", "G1 X28", "G1 Z-1 X30", "G1 Z-50", "G1 X40", "G1 Z-80", "G1 X42 G40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    TurnFault fault = TurnFault::None;
    std::vector<Move> path;
    Cycle cy = c.cycle;
    const auto text = RunCycle(b.turn, c.profile, cy, &path, &fault);
    EXPECT_EQ(fault, c.fault) << static_cast<int>(fault);
    if (c.fault != TurnFault::None) {
      EXPECT_FALSE(text.has_value());
      continue;
    }
    ASSERT_TRUE(text.has_value());
    Judged judged;
    Judge(b.t, c.profile, cy, *text, judged, path);
    std::string refusal;
    const std::string row = "Name=Cycle\nTool=T\nT=1\nS=200\nF=0.25\nM=4\nLabel=1\n";
    const std::vector<std::string> program = Program(b.t, *text, row.c_str(), refusal);
    std::string shown;
    for (const std::string& l : program) shown += l + "\n";
    EXPECT_TRUE(InOrder(program, c.lines)) << shown;
  }
}

// A thread on the Ø30 collar of a typed shaft, whose shoulder rises to Ø40 at
// Z-50: the passes stay on the collar's line, run-out included; the thread
// the dialog wrote when the typed values were lost (Z0 to Z-80 on Ø40)
// runs off its line, and a run-out into the shoulder is refused.
TEST(TurningCyclesProperty, AThreadOnlyOverItsElement) {
  const Profile typed = Polyline("typed shaft", {{0, 15}, {-50, 15}, {-50, 20}, {-80, 20}});
  struct Case {
    const char* name;
    double x1, r1, x2, r2, h, l1, l2;
    TurnFault fault;
    std::vector<std::string> lines;
  } cases[] = {
      {"on the collar, running out at the shoulder", 0, 15, -45, 15, -2.15, 0, 5, TurnFault::None,
       {"G0 Z0 X34.3", "G76 P020060 Q100 R0.05", "G76 Z-50 X25.7 P2150 Q538 F3.5"}},
      {"on the collar, running out into the shoulder", 0, 15, -45, 15, -2.15, 0, 10, TurnFault::ThreadIntoPart, {}},
      {"over the whole shaft on Ø40", 0, 20, -80, 20, -2.15, 0, 0, TurnFault::ThreadBeyondElement, {}},
      {"towards the face, running in from the shoulder", -45, 15, 0, 15, -2.15, 10, 0, TurnFault::ThreadIntoPart,
       {}},
      // Run in over the collar from the shoulder's side: air above the collar.
      {"on Ø40 running in over the collar", -55, 20, -80, 20, -2.15, 8, 0, TurnFault::None,
       {"G0 Z-47 X44.3", "G76 Z-80 X35.7 P2150 Q538 F3.5"}},
      {"a pitch longer than the line", -55, 20, -57, 20, -2.15, 0, 0, TurnFault::None,
       {"G0 Z-55 X44.3", "G76 Z-57 X35.7 P2150 Q538 F3.5"}},
      // A run-in of 999,999: through air in front of the face, or through
      // the shoulder and the rest of the shaft behind it.
      {"on the collar, running in 999,999 from in front of the face", 0, 15, -45, 15, -2.15, 999999, 0,
       TurnFault::None, {"G0 Z999999 X34.3", "G76 Z-45 X25.7 P2150 Q538 F3.5"}},
      {"towards the face, running in 999,999 through the shoulder", -45, 15, 0, 15, -2.15, 999999, 0,
       TurnFault::ThreadIntoPart, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    b.turn.ClearTurnLists();
    for (const Element& e : typed.elements) {
      ASSERT_TRUE(b.turn.AddInputElement());
      b.turn.InputElements.Current->ElementType = e.type;
      for (int k = 0; k < 5; ++k) b.turn.InputElements.Current->Geometry[static_cast<std::size_t>(k)] = e.g[k];
    }
    EXPECT_EQ(b.turn.CheckTurnThread(c.x1, c.r1, c.x2, c.r2, c.h, c.l1, c.l2, 0, 0), c.fault);
    if (c.fault != TurnFault::None) continue;
    // The lines the thread box writes for M30 x 3.5 x 2.15.
    auto n = [](double v) { return DataTextServices::FormatNumber(3, v); };
    const std::vector<std::string> text = {
        "v" + n(c.x1) + " w" + n(2 * c.r1) + " max",
        "v" + n(c.x2) + " w" + n(2 * c.r2) + " thread m3.5 h" + n(c.h) + " p4 l1=" + n(c.l1) + " l2=" + n(c.l2)};
    std::string refusal;
    const std::vector<std::string> program =
        Program(b.t, text, "Name=Thread\nTool=T\nT=1\nS=200\nM=3\nLabel=1\n", refusal);
    std::string shown;
    for (const std::string& l : program) shown += l + "\n";
    EXPECT_EQ(refusal, "");
    EXPECT_TRUE(InOrder(program, c.lines)) << shown;
  }
}


// The part's highest point over Z = x, of its outline sampled.
double PartTop(const Profile& p, double x) {
  double top = -1;
  for (std::size_t i = 1; i < p.outline.size(); ++i) {
    const Pt a = p.outline[i - 1], b = p.outline[i];
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    top = std::max(top, a.x == b.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
  }
  return top;
}

// Threads on random lines of the generated shafts, whole or in part, with
// random run-in and run-out: where the check lets one be written, its G76
// passes run over no other part of the profile (beyond the line the part
// stays below the thread's crest); where it refuses one, they would.
TEST(TurningCyclesProperty, ThreadsOnRandomElements) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> u(0, 1);
  int runs = 0, written = 0, refused = 0;
  for (int i = 0; i < 120 && !::testing::Test::HasFailure(); ++i) {
    const Profile p = Shaft(random, i);
    for (const Element& e : p.elements) {
      if (e.type != 1 || e.g[1] != e.g[3] || std::fabs(e.g[2] - e.g[0]) < 2 || e.g[1] < 3 || u(random) < 0.5) continue;
      // Along the line, towards the chuck: a part of it or the whole.
      const double x1 = e.g[0] - (u(random) < 0.5 ? 0 : 0.5), x2 = e.g[2] + (u(random) < 0.5 ? 0 : 0.5);
      const double r = e.g[1];
      const double runIns[] = {0, 1, 3}, depths[] = {0.61, 1.23, 2.15};
      const double l1 = runIns[static_cast<int>(u(random) * 3)], l2 = runIns[static_cast<int>(u(random) * 3)];
      const double h = -std::min(depths[static_cast<int>(u(random) * 3)], r - 1);
      SCOPED_TRACE(p.Describe() + "\nthread from " + std::to_string(x1) + " to " + std::to_string(x2) + " on r " +
                   std::to_string(r) + " h" + std::to_string(h) + " l1=" + std::to_string(l1) +
                   " l2=" + std::to_string(l2));
      ++runs;
      Bench b;
      for (const Element& x : p.elements) {
        ASSERT_TRUE(b.turn.AddInputElement());
        b.turn.InputElements.Current->ElementType = x.type;
        for (int k = 0; k < 5; ++k) b.turn.InputElements.Current->Geometry[static_cast<std::size_t>(k)] = x.g[k];
      }
      const TurnFault fault = b.turn.CheckTurnThread(x1, r, x2, r, h, l1, l2, 0, 0);
      ASSERT_TRUE(fault == TurnFault::None || fault == TurnFault::ThreadIntoPart) << static_cast<int>(fault);
      // Over the run-in and the run-out, the part's top against the crest.
      bool reaches = false;
      for (const auto& [from, to] : {std::pair{x1 + l1, x1}, {x2, x2 - l2}})
        for (double x = from - 0.01; x > to + 0.01; x -= 0.01) reaches = reaches || PartTop(p, x) > r + kTolerance;
      if (fault != TurnFault::None) {
        ++refused;
        EXPECT_TRUE(reaches) << "refused, yet the passes stay over the part";
        continue;
      }
      EXPECT_FALSE(reaches) << "the passes run into the part";
      auto n = [](double v) { return DataTextServices::FormatNumber(3, v); };
      const std::vector<std::string> text = {
          "v" + n(x1) + " w" + n(2 * r) + " max",
          "v" + n(x2) + " w" + n(2 * r) + " thread m1.5 h" + n(h) + " p4 l1=" + n(l1) + " l2=" + n(l2)};
      std::string refusal;
      const std::vector<std::string> program =
          Program(b.t, text, "Name=Thread\nTool=T\nT=1\nS=200\nM=3\nLabel=1\n", refusal);
      ASSERT_EQ(refusal, "");
      // The cycle's own reading: from the line before G76 to its Z, down to
      // its X.
      std::string shown;
      for (const std::string& l : program) shown += l + "\n";
      bool found = false;
      for (std::size_t k = 1; k < program.size(); ++k) {
        if (program[k].rfind("G76 Z", 0) != 0) continue;
        bool has = false;
        const double z = Word(program[k], 'Z', has), root = Word(program[k], 'X', has) / 2;
        EXPECT_NEAR(z, x2 - l2, kTolerance) << shown;
        EXPECT_NEAR(root, r + h, kTolerance) << shown;
        found = true;
      }
      EXPECT_TRUE(found) << shown;
      ++written;
    }
  }
  EXPECT_GT(written, runs / 2) << written << " of " << runs;
  EXPECT_GT(refused, 0);
  RecordProperty("threads", runs);
  RecordProperty("written", written);
}


// --- The programs as a lathe reads them -----------------------------------

// LinuxCNC's interpreter on the PATH, or "".
std::string Rs274() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / "rs274";
    if (end > at && std::filesystem::exists(candidate)) return candidate.string();
    at = end + 1;
  }
  return {};
}

std::string Decimal(double v) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 7);
  return std::string(text, r.ptr);
}

// The Fanuc program as LinuxCNC reads a lathe program, one of several in a
// run: a message naming it, diameter mode in the ZX plane, the tool change
// to `tool` with M6 (the tool table gives the nose), the spindle at a fixed
// speed; the program number, the spindle limit, the return call and the
// program's end left out.
std::string ForLathe(const std::vector<std::string>& program, std::size_t job, int tool) {
  std::string out = "(MSG,job " + std::to_string(job) + ")\nG7 G18 G21 G40 G80 G90 G95\n";
  for (const std::string& line : program) {
    if (line.empty() || line == "%" || line.starts_with("O") || line.starts_with("G50") || line.starts_with("M98") ||
        line == "M30")
      continue;
    std::string l = " " + line + " ";
    if (line.size() == 5 && line[0] == 'T') l = " T" + std::to_string(tool) + " M6 ";
    for (const auto& [word, by] : {std::pair<std::string, std::string>{" G96 ", " G97 "}, {" G99 ", " "}})
      if (const std::size_t at = l.find(word); at != std::string::npos) l.replace(at, word.size(), by);
    out += l.substr(1) + "\n";
  }
  return out;
}

// What rs274 made of a program: whether it read it to its end, and the
// controlled point's moves (Z along the axis, the radius across).
struct LatheRun {
  bool ended = false;
  std::string output;
  std::vector<Move> moves;
};

// The numbers of a canonical call's argument list.
std::vector<double> Arguments(const std::string& line) {
  std::vector<double> values;
  const char* p = line.data() + line.find('(') + 1;
  const char* end = line.data() + line.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == ',')) ++p;
    double v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) break;
    values.push_back(v);
    p = r.ptr;
  }
  return values;
}

// The runs of the programs of one rs274 run, by the job each names; those
// after one rs274 stopped at are missing.
std::map<std::size_t, LatheRun> ReadLathe(const std::string& output) {
  std::map<std::size_t, LatheRun> runs;
  LatheRun* run = nullptr;
  std::istringstream in(output);
  std::string line;
  Pt at{0, 0};
  bool compensated = false;
  while (std::getline(in, line)) {
    if (line.find("cutter radius compensation on") != std::string::npos) compensated = true;
    if (line.find("cutter radius compensation off") != std::string::npos) compensated = false;
    if (const std::size_t named = line.find("MESSAGE(\"job "); named != std::string::npos) {
      std::size_t job = 0;
      std::from_chars(line.data() + named + 13, line.data() + line.size(), job);
      run = &runs[job];
      run->output = output;
      continue;
    }
    if (line.find("PROGRAM_END") != std::string::npos)
      for (auto& [job, each] : runs) each.ended = true;
    if (!run) continue;
    const bool straight = line.find("STRAIGHT_FEED(") != std::string::npos;
    const bool rapid = line.find("STRAIGHT_TRAVERSE(") != std::string::npos;
    const bool arc = line.find("ARC_FEED(") != std::string::npos;
    if (!straight && !rapid && !arc) continue;
    const std::vector<double> v = Arguments(line);
    Move m;
    m.from = at;
    m.text = line;
    if (arc && v.size() >= 5) {
      // In the ZX plane: the end's Z and X, the centre's Z and X, the turn
      // (positive from Z towards X).
      m.to = {v[0], v[1]};
      m.centre = {v[2], v[3]};
      m.g = v[4] > 0 ? 3 : 2;
    } else if (v.size() >= 3) {
      m.to = {v[2], v[0]};
      m.g = rapid ? 0 : 1;
    } else {
      continue;
    }
    m.compensated = compensated;
    at = m.to;
    run->moves.push_back(m);
  }
  return runs;
}

// Runs rs274 on the program with T1 of a 0.4 nose and T2 of a 0.8 nose,
// the controlled point the nose's centre (orientation 9), in a folder and
// HOME of its own; its output.
std::string RunLathe(const std::string& rs274, const std::string& program) {
  std::string folder = (std::filesystem::temp_directory_path() / "zarno-lathe-XXXXXX").string();
  if (!mkdtemp(folder.data())) return {};
  {
    std::ofstream(folder + "/part.ngc") << program << "M30\n";
    // Without an INI the tool table is in inches.
    std::ofstream(folder + "/tool.tbl") << "T1 P1 D" << Decimal(0.8 / 25.4) << " Q9 ;\nT2 P2 D" << Decimal(1.6 / 25.4)
                                        << " Q9 ;\n";
  }
  const std::string command = "cd '" + folder + "' && HOME='" + folder + "' '" + rs274 +
                              "' -g -t tool.tbl part.ngc 2>&1 </dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  std::filesystem::remove_all(folder);
  return output;
}

// The profile's chords by where they lie along the axis, 1 wide: how far
// a point is from the profile, up to reach.
struct NearProfile {
  explicit NearProfile(const Profile& p, double within = 1) : profile(p), reach(within) {
    for (const Pt& q : p.line) left = std::min(left, q.x);
    const double pad = std::ceil(reach);
    left -= pad;
    cells.resize(static_cast<std::size_t>(std::ceil(p.blankRight - left + pad)) + 4);
    for (std::size_t i = 1; i < p.line.size(); ++i) {
      const double lo = std::min(p.line[i - 1].x, p.line[i].x) - reach;
      const double hi = std::max(p.line[i - 1].x, p.line[i].x) + reach;
      for (int c = Cell(lo); c <= Cell(hi); ++c) cells[static_cast<std::size_t>(c)].push_back(i);
    }
  }
  int Cell(double x) const {
    return static_cast<int>(std::clamp(std::floor(x - left) + 1, 0.0, static_cast<double>(cells.size() - 1)));
  }
  double Distance(Pt q) const {
    double d = reach;
    for (std::size_t i : cells[static_cast<std::size_t>(Cell(q.x))])
      d = std::min(d, std::sqrt(SegmentDistance2(q, profile.line[i - 1], profile.line[i])));
    return d;
  }
  const Profile& profile;
  double reach = 1;
  double left = 0;
  std::vector<std::vector<std::size_t>> cells;
};

// One program for rs274 and what it is judged by.
struct LatheJob {
  std::size_t profile = 0;
  Cycle cycle;
  double nose = 0;
  std::string program, shown;
  LatheRun run;
};

// The controlled point, the nose's centre, along every move after the first
// (which comes from the machine's zero): never in the part, and a finishing
// pass keeps the nose radius off the profile (less 0.01 for the control's
// rounding); a roughing keeps the allowance, its levels written as the
// tip's path.
void ExpectNoseKept(const Profile& p, const LatheJob& job) {
  const NearProfile near(p);
  const bool finishing = job.cycle.kind == 0;
  const double keep = finishing ? job.nose - 0.01 : job.cycle.e3 - 0.01;
  for (std::size_t i = 1; i < job.run.moves.size(); ++i) {
    std::vector<Pt> points;
    SampleMove(job.run.moves[i], points);
    for (const Pt& q : points) {
      const double d = near.Distance(q);
      if ((p.InPart(q) && d > 0.01) || d < keep) {
        ADD_FAILURE() << p.Describe() << "\n" << job.cycle.Describe() << " nose " << job.nose << ": "
                      << job.run.moves[i].text << " passes (" << q.x << ", " << q.y << "), " << d
                      << " from the profile\n" << job.shown;
        return;
      }
    }
  }
}

// Random shafts finished (allowance 0, g42 from the face and g41 from the
// chuck) and roughed with a 0.4 and a 0.8 nose: every program written is
// read by rs274 as a lathe to its end with the nose's centre kept off the
// part; a row the nose cannot follow is refused with its message, and most
// shafts still get a finishing program with the larger nose.
TEST(TurningCyclesProperty, TheProgramsRunOnALatheWithTheirNose) {
  const std::string rs274 = Rs274();
  if (rs274.empty()) GTEST_SKIP() << "rs274 is not installed";
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> u(0, 1);
  const double faceStocks[] = {0, 0, 1, 2}, radialStocks[] = {0, 0, 1};
  std::vector<Profile> profiles;
  std::vector<LatheJob> jobs;
  int refused = 0;
  std::vector<bool> finishedWithLargeNose;
  Bench b;
  for (int i = 0; i < 160 && !::testing::Test::HasFailure(); ++i) {
    Profile p = Shaft(random, i);
    p.AddStock(faceStocks[static_cast<int>(u(random) * 4)], radialStocks[static_cast<int>(u(random) * 3)]);
    const Profile reversed = Reversed(p);
    std::vector<Cycle> forward = ShaftCycles(random, p, 2), backward = ShaftCycles(random, reversed, 1);
    // Finishing on the profile, from in front of the face or the chuck, and
    // up past the blank at the end.
    for (std::vector<Cycle>* cycles : {&forward, &backward}) {
      Cycle& finish = (*cycles)[0];
      finish.e3 = 0;
      finish.l1 = p.faceStock + 2;
      finish.a1 = finish.typ == 2 ? 0 : pi;
      finish.l2 = p.radialStock + 2;
      finish.a2 = pi / 2;
    }
    forward[1].e3 = std::max(forward[1].e3, 0.3);
    profiles.push_back(p);
    profiles.push_back(reversed);
    finishedWithLargeNose.push_back(false);
    const std::pair<std::size_t, Cycle> runs[] = {
        {profiles.size() - 2, forward[0]}, {profiles.size() - 1, backward[0]}, {profiles.size() - 2, forward[1]}};
    for (const auto& [index, c] : runs) {
      const auto text = RunCycle(b.turn, profiles[index], c);
      if (!text) continue;
      std::string contours = "%1\n";
      for (const std::string& l : *text) contours += l + "\n";
      for (const double nose : {0.4, 0.8}) {
        const std::string row = "Name=Cycle\nTool=T\nT=1\nQ=" + Decimal(2 * nose) + "\nS=200\nF=0.3\nM=4\nLabel=1\n";
        ASSERT_EQ(b.t.Run(contours, row), "") << profiles[index].Describe();
        b.t.in.Options = {};
        b.t.in.Options.Depart = b.t.in.Options.M0 = false;
        const nc::GeneratorResult r = b.t.Generate();
        ASSERT_EQ(r.Refusal, "") << profiles[index].Describe();
        if (!r.RefusedRows.empty()) {
          ++refused;
          ASSERT_EQ(r.RefusedRows.size(), 1u);
          EXPECT_TRUE(r.RefusedRows[0].starts_with("Row not machined: Label=1 / Cycle: 1: ")) << r.RefusedRows[0];
          EXPECT_TRUE(refusalcheck::NamesRadius(r.RefusedRows[0], nose));
          if (refusalcheck::Read(r.RefusedRows[0]).compared) {
            EXPECT_TRUE(refusalcheck::Holds(r.RefusedRows[0]));
          }
          continue;
        }
        if (c.kind == 0 && c.typ == 2 && nose == 0.8) finishedWithLargeNose.back() = true;
        LatheJob job{index, c, nose, ForLathe(r.Lines, jobs.size(), nose == 0.4 ? 1 : 2), {}, {}};
        for (const std::string& l : r.Lines) job.shown += l + "\n";
        jobs.push_back(std::move(job));
      }
    }
  }
  // The programs of a few shafts in one rs274 run, a few runs at a time.
  const std::size_t width = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4), batch = 24;
  for (std::size_t first = 0; first < jobs.size(); first += width * batch) {
    std::vector<std::future<std::string>> running;
    for (std::size_t k = first; k < std::min(first + width * batch, jobs.size()); k += batch) {
      std::string program;
      for (std::size_t j = k; j < std::min(k + batch, jobs.size()); ++j) program += jobs[j].program;
      running.push_back(std::async(std::launch::async, RunLathe, rs274, program));
    }
    for (auto& output : running)
      for (auto& [job, run] : ReadLathe(output.get()))
        if (job < jobs.size()) jobs[job].run = std::move(run);
  }
  int judged = 0;
  for (const LatheJob& job : jobs) {
    if (::testing::Test::HasFailure()) break;
    const Profile& p = profiles[job.profile];
    ASSERT_TRUE(job.run.ended) << p.Describe() << "\n" << job.cycle.Describe() << " nose " << job.nose
                               << ": rs274 stopped\n" << job.run.output.substr(job.run.output.size() > 3000 ? job.run.output.size() - 3000 : 0) << "\n" << job.shown;
    ExpectNoseKept(p, job);
    ++judged;
  }
  const auto large = std::count(finishedWithLargeNose.begin(), finishedWithLargeNose.end(), true);
  EXPECT_GE(large * 100, static_cast<long>(finishedWithLargeNose.size()) * 70)
      << large << " of " << finishedWithLargeNose.size() << " shafts finished with the 0.8 nose";
  RecordProperty("programs", judged);
  RecordProperty("refused", refused);
  RecordProperty("shaftsFinishedWithTheLargeNose", static_cast<int>(large));
}


// --- Roughing as a lathe runs it, the nose where it cuts -------------------

// The centre of an external tool's nose along a move read back from a
// lathe. A compensated end is where the control puts the centre already; an
// uncompensated one is the imaginary tip, the centre lying the nose radius
// outward and the nose radius towards the side the row is cut from
// (towards +1: the face, -1: the chuck). A move between the two slides from
// one to the other. Lines are taken only within the box.
std::vector<Pt> NoseCentres(const Move& m, bool startCompensated, double r, double towards, const Near& near) {
  const Pt off{towards * r, r};
  const Pt o0 = startCompensated ? Pt{} : off, o1 = m.compensated ? Pt{} : off;
  auto at = [&](Pt q, double t) { return Pt{q.x + o0.x + (o1.x - o0.x) * t, q.y + o0.y + (o1.y - o0.y) * t}; };
  std::vector<Pt> out;
  if (m.g == 2 || m.g == 3) {
    const double rr = std::hypot(m.from.x - m.centre.x, m.from.y - m.centre.y);
    const double a1 = std::atan2(m.from.y - m.centre.y, m.from.x - m.centre.x);
    const double a2 = std::atan2(m.to.y - m.centre.y, m.to.x - m.centre.x);
    const double s = Sweep(m.g == 3 ? 1 : -1, a1, a2);
    const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(s) * rr / 0.05)));
    for (int k = 0; k <= n; ++k) {
      const double a = a1 + s * k / n;
      out.push_back(at({m.centre.x + rr * std::cos(a), m.centre.y + rr * std::sin(a)}, double(k) / n));
    }
    return out;
  }
  double t0 = 0, t1 = 1;
  if (!near.Clip(m.from, m.to, t0, t1)) return out;
  const double length = std::hypot(m.to.x - m.from.x, m.to.y - m.from.y) * (t1 - t0);
  const int n = std::max(1, static_cast<int>(std::ceil(length / 0.05)));
  for (int k = 0; k <= n; ++k) {
    const double t = t0 + (t1 - t0) * k / n;
    out.push_back(at({m.from.x + (m.to.x - m.from.x) * t, m.from.y + (m.to.y - m.from.y) * t}, t));
  }
  return out;
}

// Whether a point lies in the part, read from the part's stretches on
// lines across the axis 0.05 apart: quick, and exact but within 0.025 of an
// edge, where the outline itself answers.
class PartColumns {
public:
  explicit PartColumns(const Profile& p) : profile_(p) {
    double lo = 1e300, hi = -1e300;
    for (const Pt& q : p.outline) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
    first_ = lo;
    columns_.resize(static_cast<std::size_t>(std::ceil((hi - lo) / kStep)) + 1);
    const std::vector<Pt>& o = p.outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
      const Pt a = o[i], b = o[(i + 1) % o.size()];
      if (a.x == b.x) continue;
      const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
      for (std::size_t k = Index(x1); k < columns_.size() && At(k) < x2; ++k)
        if (At(k) >= x1) columns_[k].push_back(a.y + (b.y - a.y) * (At(k) - a.x) / (b.x - a.x));
    }
    for (std::vector<double>& c : columns_) std::sort(c.begin(), c.end());
  }
  bool Contains(Pt q, double distance) const {
    if (distance < 2 * kStep) return profile_.InPart(q);
    const double u = std::round((q.x - first_) / kStep);
    if (u < 0 || u >= static_cast<double>(columns_.size())) return false;
    const std::vector<double>& c = columns_[static_cast<std::size_t>(u)];
    const auto below = std::upper_bound(c.begin(), c.end(), q.y) - c.begin();
    return below % 2 == 1;
  }

private:
  static constexpr double kStep = 0.05;
  double At(std::size_t k) const { return first_ + kStep * static_cast<double>(k); }
  std::size_t Index(double x) const {
    return static_cast<std::size_t>(std::max(0.0, std::ceil((x - first_) / kStep - 1e-9)));
  }
  const Profile& profile_;
  double first_ = 0;
  std::vector<std::vector<double>> columns_;
};

// One roughing row for the lathe: the profile, the cycle, the nose and the
// side the row is cut from.
struct RoughJob {
  std::size_t profile = 0;
  Cycle cycle;
  double nose = 0;
  double towards = 1;
  std::string program, shown;
  LatheRun run;
  // The row was refused for the nose: its program is the one written for a
  // tool without one.
  bool refused = false;
  // What the refusal said.
  std::string refusal;
  // What the program panel said of the row besides.
  std::vector<std::string> notes = {};
};

// What the lathe made of one roughing row: how far the nose came into the
// allowance or the part (the allowance less the nearest it came to the
// profile; positive where it came nearer than the allowance), where; the
// deepest level, where.
struct RoughMeasure {
  double gouge = -1e300, deepest = 0;
  // How far the nose came into the part itself.
  double intoPart = -1e300;
  Pt gougeAt, deepAt;
  std::string gougeMove, deepMove;
};

RoughMeasure MeasureRough(const Profile& p, const RoughJob& job) {
  RoughMeasure out;
  const double r = job.nose, allowance = job.cycle.typ == 0 ? 0 : job.cycle.e3;
  const NearProfile near(p, r + allowance + 0.5);
  const PartColumns part(p);
  const Near box(p.line, p.blankLeft, p.blankRight, p.blankRadius, allowance + 2 * r + 1);
  const bool across = job.cycle.kind == 2;
  // The stock the levels so far left: the blank's radius, or its end on the
  // side the row is cut from; each level takes it to the nose's lowest
  // point, or its point furthest along the axis.
  double stock = across ? job.towards * (job.towards > 0 ? p.blankRight : p.blankLeft) : p.blankRadius;
  const std::vector<Move>& moves = job.run.moves;
  // A level: the feed moves straight after a rapid that run along it (the
  // first move, from the tool change, is a rapid).
  bool level = !moves.empty() && moves[0].g == 0;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    const Move& m = moves[i];
    const std::vector<Pt> centres = NoseCentres(m, moves[i - 1].compensated, r, job.towards, box);
    for (const Pt& c : centres) {
      const double d = near.Distance(c);
      const double gouge = allowance + r - (part.Contains(c, d) ? -d : d);
      out.intoPart = std::max(out.intoPart, gouge - allowance);
      if (gouge > out.gouge) {
        out.gouge = gouge;
        out.gougeAt = c;
        out.gougeMove = m.text;
      }
    }
    if (m.g == 0) {
      level = true;
      continue;
    }
    level = level && m.g == 1 &&
            (across ? std::fabs(m.to.x - m.from.x) < 1e-3 : std::fabs(m.to.y - m.from.y) < 1e-3);
    if (!level || centres.empty()) continue;
    // Only a level through the blank takes stock: along it (across the
    // radius for levels along the axis) it must lie within the blank.
    // How far the nose reaches: its lowest point, or along the axis its
    // point furthest from the side the row is cut from (as towards * x).
    double reach = 1e300, lo = 1e300, hi = -1e300;
    for (const Pt& c : centres) {
      reach = std::min(reach, (across ? job.towards * c.x : c.y) - r);
      lo = std::min(lo, across ? c.y : c.x);
      hi = std::max(hi, across ? c.y : c.x);
    }
    lo -= r;
    hi += r;
    const bool through = across ? hi > p.blankBore && lo < p.blankRadius : hi > p.blankLeft && lo < p.blankRight;
    if (!through) continue;
    const double depth = stock - reach;
    if (depth > out.deepest) {
      out.deepest = depth;
      out.deepAt = centres.front();
      out.deepMove = m.text;
    }
    stock = std::min(stock, reach);
  }
  return out;
}

// Reads every job's program with rs274: a few programs in one run, a few
// runs at a time; a run that stops is read again one program at a time, so
// that the program it stopped at is known.
void ReadOnALathe(const std::string& rs274, std::vector<RoughJob>& jobs) {
  auto read = [&](const std::vector<std::size_t>& which, std::size_t batch) {
    const std::size_t width = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    for (std::size_t first = 0; first < which.size(); first += width * batch) {
      std::vector<std::future<std::string>> running;
      for (std::size_t k = first; k < std::min(first + width * batch, which.size()); k += batch) {
        std::string program;
        for (std::size_t j = k; j < std::min(k + batch, which.size()); ++j) program += jobs[which[j]].program;
        running.push_back(std::async(std::launch::async, RunLathe, rs274, program));
      }
      for (auto& output : running)
        for (auto& [job, run] : ReadLathe(output.get()))
          if (job < jobs.size()) jobs[job].run = std::move(run);
    }
  };
  std::vector<std::size_t> all(jobs.size());
  for (std::size_t k = 0; k < jobs.size(); ++k) all[k] = k;
  read(all, 24);
  std::vector<std::size_t> again;
  for (std::size_t k = 0; k < jobs.size(); ++k)
    if (!jobs[k].run.ended) again.push_back(k);
  read(again, 1);
}

// The reading itself, on programs written by hand for a shaft with a groove
// (Ø20 to Z-10, a groove to Ø16 to Z-14, Ø20 to Z-30, Ø40 to Z-50; a Ø40
// blank): a level over the land at the allowance keeps it to the nose; the
// imaginary tip run down the groove's wall that faces the chuck puts the
// nose twice its radius into the allowance (once with it placed at the
// point programmed would hide it); a compensated pass on the profile keeps
// the radius; a level takes what lies above it, counted from the blank's
// surface: 9.5 over the land of a Ø40 blank, 2 and then 3 for levels 2 and
// 5 below it.
TEST(TurningCyclesProperty, TheLatheReadingPlacesTheNoseAtItsTip) {
  const std::string rs274 = Rs274();
  if (rs274.empty()) GTEST_SKIP() << "rs274 is not installed";
  Profile p = Polyline("grooved shaft",
                       {{0, 10}, {-10, 10}, {-10, 8}, {-14, 8}, {-14, 10}, {-30, 10}, {-30, 20}, {-50, 20}});
  const struct {
    const char* name;
    int typ;
    double e3;
    std::vector<std::string> lines;
    double gouge, deepest;
  } cases[] = {
      {"a level over the land", 2, 0.5, {"G0 Z2 X21", "G1 Z-9.5 F0.2", "G0 X30", "G0 Z2"}, 0, 9.5},
      {"the tip down the wall facing the chuck", 2, 0.5, {"G0 Z-10.5 X24", "G1 X17 F0.2", "G0 X24"}, 1.6, 0},
      {"a compensated pass on the profile", 2, 0,
       {"G0 Z2 X16", "G1 X20 G42 F0.2", "G1 Z-10", "G1 X16", "G1 Z-14", "G1 X20", "G1 Z-30", "G1 X40", "G1 Z-50",
        "G1 X44 G40"},
       0, 0},
      {"levels 2 and 3 below the blank", 2, 0.5, {"G0 Z2 X36", "G1 Z-29.5 F0.2", "G0 X37", "G0 Z2", "G0 X30",
                                                   "G1 Z-29.5", "G0 X37"},
       -1, 3},
  };
  std::vector<RoughJob> jobs;
  for (const auto& c : cases) {
    RoughJob job;
    job.cycle.kind = 1;
    job.cycle.typ = c.typ;
    job.cycle.e3 = c.e3;
    job.nose = 0.8;
    std::vector<std::string> lines = {"T0202", "S200", "M4"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    job.program = ForLathe(lines, jobs.size(), 2);
    jobs.push_back(job);
  }
  ReadOnALathe(rs274, jobs);
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    ASSERT_TRUE(jobs[k].run.ended) << jobs[k].run.output;
    const RoughMeasure m = MeasureRough(p, jobs[k]);
    if (cases[k].gouge >= 0) {
      EXPECT_NEAR(m.gouge, cases[k].gouge, 0.01) << m.gougeMove;
    }
    EXPECT_NEAR(m.deepest, cases[k].deepest, 0.01) << m.deepMove;
  }
}

// The cycles of a roughing row: mode 1 or 2 under the compensation given,
// a random step, allowance and lift-off, approached along the axis from
// beyond the blank and left straight up past it, mostly.
Cycle RoughCycle(std::mt19937& random, const Profile& p, int kind, int typ, double towards) {
  std::uniform_int_distribution<int> pick(0, 2);
  const double steps[] = {0.5, 1, 2};
  const double allowances[] = {0.3, 0.5, 1};
  Cycle c;
  c.kind = kind;
  c.typ = typ;
  c.m = steps[pick(random)];
  c.e3 = allowances[pick(random)];
  c.l = pick(random) == 0 ? 1 : 0;
  // Now and then no approach or no departure: the contour then starts or
  // ends inside the blank, and its levels still count from the blank.
  std::uniform_real_distribution<double> u(0, 1);
  if (u(random) < 0.8) {
    c.l1 = p.faceStock + 1 + pick(random);
    c.a1 = towards > 0 ? 0 : pi;
  }
  if (u(random) < 0.7) {
    c.l2 = p.radialStock + 1 + pick(random);
    c.a2 = pi / 2;
  }
  return c;
}

// --- What a roughing row leaves ---------------------------------------------

// A place a row's program or its panel names as left by the roughing: Z
// from and to, the diameter and the depth.
struct NamedPlace {
  double z1 = 0, z2 = 0, x = 0, depth = 0;
};

double Number(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// The places a text names in the form given (Z from, Z to, diameter, depth).
std::vector<NamedPlace> NamedIn(const std::string& text, const std::regex& form) {
  std::vector<NamedPlace> places;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), form); m != std::sregex_iterator(); ++m)
    places.push_back({Number((*m)[1]), Number((*m)[2]), Number((*m)[3]), Number((*m)[4])});
  return places;
}

// The comments of a program one after another: a long one is broken over
// lines, a place perhaps with it.
std::string CommentsOf(const std::string& program) {
  std::string comments;
  std::istringstream in(program);
  for (std::string line; std::getline(in, line);)
    if (line.size() > 1 && line.front() == '(' && line.back() == ')') comments += line.substr(1, line.size() - 2) + " ";
  return comments;
}

// Where a row's program and panel name what it leaves: the comment at the
// row, in the characters a control reads, and the panel's note.
std::vector<NamedPlace> ProgramPlaces(const RoughJob& job) {
  static const std::regex form(R"(Z(-?[0-9.]+)\.\.(-?[0-9.]+) X([0-9.]+): ([0-9.]+) mm)");
  return NamedIn(CommentsOf(job.shown), form);
}
std::vector<NamedPlace> PanelPlaces(const RoughJob& job) {
  static const std::regex form("Z(-?[0-9.]+)…(-?[0-9.]+) Ø([0-9.]+): ([0-9.]+) mm");
  std::string notes;
  for (const std::string& n : job.notes) notes += n + " ";
  return NamedIn(notes, form);
}

// What the lathe left of the stock, on a grid a tenth of a millimetre apart
// over the blank: the points that no nose of the row's feed moves passed,
// nor the insert's edge behind the nose (towards the side the row is cut
// from and outward: everything there above the nose's lowest point), and
// that lie off the part; their distance from the exact profile.
struct LeftMeasure {
  double deepest = 0;
  // Places deeper than the allowance, a step and the grid that no named
  // place covers; the first of them.
  int uncovered = 0;
  Pt firstUncovered;
  double firstDepth = 0;
  // The deepest stock left within each named place.
  std::vector<double> inNamed;
};

// Where the row's feed moves cleared each column down to: the nose of
// radius r about each centre, and the insert's edge from its lowest point
// towards the side the row is cut from.
std::vector<double> ClearedDownTo(const Profile& p, const RoughJob& job, double grid, std::size_t columns) {
  const double r = job.nose, far = 1e300;
  std::vector<double> floor(columns, far), behind(columns, far);
  const Near box(p.line, p.blankLeft, p.blankRight, p.blankRadius, job.cycle.e3 + 2 * r + 1);
  const std::vector<Move>& moves = job.run.moves;
  const auto column = [&](double x) { return (x - p.blankLeft) / grid - 0.5; };
  for (std::size_t i = 1; i < moves.size(); ++i) {
    if (moves[i].g == 0) continue;
    for (const Pt& c : NoseCentres(moves[i], moves[i - 1].compensated, r, job.towards, box)) {
      // The first column on the edge's side of the centre, then those under
      // the nose on the other.
      const double at = column(c.x);
      const double last = static_cast<double>(columns) - 1;
      const double first = job.towards > 0 ? std::max(0.0, std::ceil(at)) : std::min(last, std::floor(at));
      if (first >= 0 && first <= last)
        behind[static_cast<std::size_t>(first)] = std::min(behind[static_cast<std::size_t>(first)], c.y - r);
      const double lo = std::max(0.0, std::ceil(column(c.x - r))), hi = std::min<double>(columns - 1, column(c.x + r));
      for (double k = lo; k <= hi; ++k) {
        const double dx = job.towards * (p.blankLeft + grid * (k + 0.5) - c.x);
        if (dx < 0 && dx >= -r) {
          double& f = floor[static_cast<std::size_t>(k)];
          f = std::min(f, c.y - std::sqrt(r * r - dx * dx));
        }
      }
    }
  }
  double edge = far;
  for (std::size_t n = 0; n < columns; ++n) {
    const std::size_t k = job.towards > 0 ? n : columns - 1 - n;
    edge = std::min(edge, behind[k]);
    floor[k] = std::min(floor[k], edge);
  }
  return floor;
}

LeftMeasure MeasureLeft(const Profile& p, const RoughJob& job, const std::vector<NamedPlace>& named) {
  constexpr double grid = 0.1;
  LeftMeasure out;
  out.inNamed.assign(named.size(), 0);
  const double allowance = job.cycle.typ == 0 ? 0 : job.cycle.e3, deep = allowance + job.cycle.m + grid;
  const NearProfile near(p, p.blankRadius + 1);
  const auto columns = static_cast<std::size_t>(std::ceil((p.blankRight - p.blankLeft) / grid));
  const std::vector<double> floor = ClearedDownTo(p, job, grid, columns);
  // The stock a roughing takes lies over the profile: what stands in front
  // of its face is a facing's.
  double lo = 1e300, hi = -1e300;
  for (const Pt& q : p.line) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
  for (std::size_t k = 0; k < columns; ++k) {
    const double x = p.blankLeft + grid * (static_cast<double>(k) + 0.5);
    if (x < lo || x > hi) continue;
    // Where the outline crosses the column: a point lies in the part below
    // an odd number of crossings.
    std::vector<double> crossings;
    for (std::size_t i = 0; i < p.outline.size(); ++i) {
      const Pt a = p.outline[i], b = p.outline[(i + 1) % p.outline.size()];
      if (a.x != b.x && x >= std::min(a.x, b.x) && x < std::max(a.x, b.x))
        crossings.push_back(a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    std::size_t below = 0;
    for (double y = grid / 2; y < std::min(floor[k], p.blankRadius); y += grid) {
      while (below < crossings.size() && crossings[below] <= y) ++below;
      if (below % 2 == 1) continue;
      const double d = near.Distance({x, y});
      out.deepest = std::max(out.deepest, d);
      bool covered = false;
      for (std::size_t n = 0; n < named.size(); ++n) {
        const NamedPlace& place = named[n];
        // The nose rounds the corner where the row's surface meets a wall
        // or its end: up to its radius above the surface named.
        if (x < std::min(place.z1, place.z2) - grid || x > std::max(place.z1, place.z2) + grid ||
            y > place.x / 2 + job.nose + grid)
          continue;
        covered = true;
        out.inNamed[n] = std::max(out.inNamed[n], d);
      }
      if (d > deep && !covered && out.uncovered++ == 0) {
        out.firstUncovered = {x, y};
        out.firstDepth = d;
      }
    }
  }
  return out;
}

// What the rows leave: rows measured, those leaving stock deeper than the
// allowance, a step and the grid, those naming a place; rows whose program
// and panel name different places, that leave such stock unnamed, that name
// a place with no more than the allowance left.
struct LeftCount {
  int rows = 0, leaving = 0, named = 0, differ = 0, unnamed = 0, phantom = 0;
  double deepest = 0;
  std::string firstDiffer, firstUnnamed, firstPhantom;
};

void CountLeft(LeftCount& left, const Profile& p, const RoughJob& job) {
  const std::vector<NamedPlace> named = ProgramPlaces(job), told = PanelPlaces(job);
  const double allowance = job.cycle.typ == 0 ? 0 : job.cycle.e3;
  const std::string what = p.Describe() + "\n" + job.cycle.Describe() + " nose " + Decimal(job.nose) + "\n";
  ++left.rows;
  bool same = named.size() == told.size();
  for (std::size_t k = 0; same && k < named.size(); ++k)
    same = std::fabs(named[k].z1 - told[k].z1) < 1e-3 && std::fabs(named[k].z2 - told[k].z2) < 1e-3 &&
           std::fabs(named[k].x - told[k].x) < 1e-3 && std::fabs(named[k].depth - told[k].depth) < 1e-3;
  if (!same && left.differ++ == 0) left.firstDiffer = what + job.shown;
  const LeftMeasure measured = MeasureLeft(p, job, named);
  left.deepest = std::max(left.deepest, measured.deepest);
  left.leaving += measured.deepest > allowance + job.cycle.m + 0.1;
  left.named += !named.empty();
  if (measured.uncovered > 0 && left.unnamed++ == 0) {
    std::ostringstream s;
    s << what << measured.uncovered << " places unnamed, the first (" << measured.firstUncovered.x << ", "
      << measured.firstUncovered.y << ") " << measured.firstDepth << " from the profile\n" << job.shown;
    left.firstUnnamed = s.str();
  }
  for (std::size_t k = 0; k < named.size(); ++k)
    if (measured.inNamed[k] <= allowance && left.phantom++ == 0)
      left.firstPhantom = what + "named Z" + Decimal(named[k].z1) + ".." + Decimal(named[k].z2) + ", left " +
                          std::to_string(measured.inNamed[k]) + "\n" + job.shown;
}

// Roughing (1) and (2) of random shafts with grooves, undercuts and fillets,
// under g42 from the face, g41 from the chuck and g40, with a 0.4 and a 0.8
// nose, read back from a lathe: the nose at the imaginary tip wherever the
// program moves without compensation, at its centre where it compensates.
// No point of the nose comes nearer the profile than the allowance (none
// under g40); every row not written says why; nearly every row is written
// with the larger nose; and no level cuts more than its step of the stock the
// levels before it left, counted from the blank.
TEST(TurningCyclesProperty, RoughingKeepsTheNoseOffThePartOnALathe) {
  const std::string rs274 = Rs274();
  if (rs274.empty()) GTEST_SKIP() << "rs274 is not installed";
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> u(0, 1);
  const double faceStocks[] = {0, 1, 2}, radialStocks[] = {0, 1, 3};
  std::vector<Profile> profiles;
  std::vector<RoughJob> jobs;
  // Rows given to the program by the nose: all, and those refused.
  std::map<double, int> rows, refusedRows;
  int dialogRuns = 0, dialogRefused = 0;
  std::map<std::string, int> dialogReasons, refusals;
  std::map<std::string, std::size_t> refusalSize;
  std::map<std::string, std::string> refusalExample;
  Bench b;
  const int shafts = 100;
  for (int i = 0; i < shafts && !::testing::Test::HasFailure(); ++i) {
    Profile p = Shaft(random, i);
    p.AddStock(faceStocks[static_cast<int>(u(random) * 3)], radialStocks[static_cast<int>(u(random) * 3)]);
    const Profile reversed = Reversed(p);
    profiles.push_back(p);
    profiles.push_back(reversed);
    const std::size_t forward = profiles.size() - 2, backward = profiles.size() - 1;
    const struct {
      std::size_t profile;
      int typ;
      double towards;
    } sides[] = {{forward, 2, 1}, {backward, 1, -1}, {forward, 0, 1}};
    for (const auto& side : sides)
      for (int kind_ : {1, 2}) {
        const Profile& profile = profiles[side.profile];
        const Cycle c = RoughCycle(random, profile, kind_, side.typ, side.towards);
        ++dialogRuns;
        TurnFault fault = TurnFault::None;
        const auto text = RunCycle(b.turn, profile, c, nullptr, &fault);
        if (!text) {
          ++dialogRefused;
          // A row the dialog does not make says why.
          EXPECT_NE(fault, TurnFault::None) << profile.Describe() << "\n" << c.Describe();
          const std::string reason = Reason(profile, c, true, fault);
          if (dialogReasons[reason]++ == 0 || profile.elements.size() < refusalSize[reason]) {
            refusalSize[reason] = profile.elements.size();
            refusalExample[reason] = profile.Describe() + "\n" + c.Describe();
          }
          continue;
        }
        std::string contours = "%1\n";
        for (const std::string& l : *text) contours += l + "\n";
        for (const double nose : {0.4, 0.8}) {
          const std::string row =
              "Name=Cycle\nTool=T\nT=1\nQ=" + Decimal(2 * nose) + "\nS=200\nF=0.3\nM=4\nLabel=1\n";
          ASSERT_EQ(b.t.Run(contours, row), "") << profile.Describe();
          // The contour's slot holds the text, notes and all, as the box
          // stores it.
          b.t.f.geom.ContourTexts[1] = *text;
          b.t.in.Options = {};
          b.t.in.Options.Depart = b.t.in.Options.M0 = false;
          const nc::GeneratorResult r = b.t.Generate();
          ASSERT_EQ(r.Refusal, "") << profile.Describe();
          ++rows[nose];
          if (!r.RefusedRows.empty()) {
            ++refusedRows[nose];
            // By what the refusal names, numbers left out; the row with the
            // fewest elements for each.
            const std::string kind = std::regex_replace(r.RefusedRows[0], std::regex("-?[0-9][0-9.]*"), "#");
            const std::string what = "mode " + std::to_string(kind_) + " g4" + std::to_string(side.typ) + ": " + kind;
            if (refusals[what]++ == 0 || profile.elements.size() < refusalSize[what]) {
              refusalSize[what] = profile.elements.size();
              refusalExample[what] = profile.Describe() + "\n" + c.Describe() + " nose " + Decimal(nose) + ": " +
                                     r.RefusedRows[0];
            }
            // A row refused for the nose names the row, the place and the
            // nose radius.
            ASSERT_EQ(r.RefusedRows.size(), 1u);
            EXPECT_TRUE(r.RefusedRows[0].starts_with("Row not machined: Label=1 / Cycle: 1: ")) << r.RefusedRows[0];
            EXPECT_TRUE(refusalcheck::NamesRadius(r.RefusedRows[0], nose));
            EXPECT_TRUE(std::regex_search(r.RefusedRows[0], std::regex(" at v-?[0-9.]+ w[0-9.]+"))) << r.RefusedRows[0];
            if (refusalcheck::Read(r.RefusedRows[0]).compared) {
              EXPECT_TRUE(refusalcheck::Holds(r.RefusedRows[0]));
            }
            // The row's program for a tool without a nose, run with the nose
            // all the same: whether the refusal kept the part from harm.
            const std::string bare = "Name=Cycle\nTool=T\nT=1\nS=200\nF=0.3\nM=4\nLabel=1\n";
            ASSERT_EQ(b.t.Run(contours, bare), "") << profile.Describe();
            b.t.in.Options = {};
            b.t.in.Options.Depart = b.t.in.Options.M0 = false;
            const nc::GeneratorResult plain = b.t.Generate();
            if (plain.Refusal.empty() && plain.RefusedRows.empty()) {
              RoughJob job{side.profile, c, nose, side.towards, ForLathe(plain.Lines, jobs.size(), nose == 0.4 ? 1 : 2),
                           {}, {}, true, r.RefusedRows[0]};
              for (const std::string& l : plain.Lines) job.shown += l + "\n";
              jobs.push_back(std::move(job));
            }
            continue;
          }
          RoughJob job{side.profile, c, nose, side.towards, ForLathe(r.Lines, jobs.size(), nose == 0.4 ? 1 : 2), {}, {},
                       false, {}};
          for (const std::string& l : r.Lines) job.shown += l + "\n";
          job.notes = r.Notes;
          jobs.push_back(std::move(job));
        }
      }
  }
  ReadOnALathe(rs274, jobs);

  // The measures, by what the row was run with.
  struct Tally {
    int programs = 0, gouging = 0, tooDeep = 0;
    std::vector<double> gouges, intoPart;
    double deepest = 0;
  };
  std::map<std::string, Tally> tallies;
  int notRead = 0;
  std::string firstGouge, firstDeep, firstNotRead;
  double smallestGouging = 1e300, smallestDeep = 1e300;
  LeftCount left;
  // Refused rows whose program would have kept the nose off the allowance
  // all the same, and those it would not, by the nose.
  std::map<double, int> refusedClean, refusedHarmful;
  // The refused rows the lathe finds clean: what each refusal said, and the
  // shaft and cycle it was said for.
  std::string cleanRefusals;
  for (const RoughJob& job : jobs) {
    const Profile& p = profiles[job.profile];
    if (job.refused) {
      if (!job.run.ended) continue;
      const RoughMeasure m = MeasureRough(p, job);
      ++(m.gouge > 0.01 ? refusedHarmful : refusedClean)[job.nose];
      if (m.gouge <= 0.01)
        cleanRefusals += "  " + job.refusal + " (the lathe: " + std::to_string(m.gouge) + " into the allowance)\n  " +
                         p.Describe() + "\n  " + job.cycle.Describe() + " nose " + Decimal(job.nose) + "\n";
      continue;
    }
    const std::string what = "mode " + std::to_string(job.cycle.kind) + " g4" + std::to_string(job.cycle.typ) +
                             " nose " + (job.nose == 0.4 ? "0.4" : "0.8");
    Tally& t = tallies[what];
    ++t.programs;
    if (!job.run.ended) {
      ++notRead;
      if (firstNotRead.empty())
        firstNotRead = p.Describe() + "\n" + job.cycle.Describe() + " nose " + Decimal(job.nose) + "\n" +
                       job.run.output.substr(job.run.output.size() > 2000 ? job.run.output.size() - 2000 : 0) +
                       "\n" + job.shown;
      continue;
    }
    const RoughMeasure m = MeasureRough(p, job);
    const double size = static_cast<double>(p.elements.size());
    CountLeft(left, p, job);
    if (m.gouge > 0.01) {
      ++t.gouging;
      t.gouges.push_back(m.gouge);
      if (m.intoPart > 0.01) t.intoPart.push_back(m.intoPart);
      if (size < smallestGouging) {
        smallestGouging = size;
        std::ostringstream s;
        s << p.Describe() << "\n" << job.cycle.Describe() << " nose " << job.nose << ": " << m.gougeMove
          << " brings the nose's centre to (" << m.gougeAt.x << ", " << m.gougeAt.y << "), " << m.gouge
          << " into the allowance\n" << job.shown;
        firstGouge = s.str();
      }
    }
    t.deepest = std::max(t.deepest, m.deepest);
    if (m.deepest > job.cycle.m + 0.01) {
      ++t.tooDeep;
      if (size < smallestDeep) {
        smallestDeep = size;
        std::ostringstream s;
        s << p.Describe() << "\n" << job.cycle.Describe() << " nose " << job.nose << ": " << m.deepMove
          << " cuts " << m.deepest << " with the nose's centre at (" << m.deepAt.x << ", " << m.deepAt.y << ")\n"
          << job.shown;
        firstDeep = s.str();
      }
    }
  }
  std::ostringstream summary;
  int gouging = 0, tooDeep = 0;
  for (auto& [what, t] : tallies) {
    std::sort(t.gouges.begin(), t.gouges.end());
    summary << what << ": " << t.programs << " programs, " << t.gouging << " into the allowance";
    if (!t.gouges.empty())
      summary << " (median " << t.gouges[t.gouges.size() / 2] << ", up to " << t.gouges.back() << ")";
    std::sort(t.intoPart.begin(), t.intoPart.end());
    if (!t.intoPart.empty())
      summary << ", " << t.intoPart.size() << " into the part (median " << t.intoPart[t.intoPart.size() / 2]
              << ", up to " << t.intoPart.back() << ")";
    summary << ", " << t.tooDeep << " with a level deeper than its step (deepest " << t.deepest << ")\n";
    gouging += t.gouging;
    tooDeep += t.tooDeep;
  }
  summary << "dialog: " << dialogRefused << " of " << dialogRuns << " rows refused;";
  for (const auto& [reason, n] : dialogReasons) summary << " " << reason << " " << n << ";";
  for (const auto& [reason, n] : dialogReasons)
    summary << "\n  " << reason << ", the smallest shaft: " << refusalExample[reason];
  summary << "\nprogram: 0.4 nose " << refusedRows[0.4] << " of " << rows[0.4] << " refused, 0.8 nose "
          << refusedRows[0.8] << " of " << rows[0.8] << " refused; of these the lathe finds the nose kept off the "
          << "allowance in " << refusedClean[0.4] << " and " << refusedClean[0.8] << ", brought nearer in "
          << refusedHarmful[0.4] << " and " << refusedHarmful[0.8] << "\n";
  for (const auto& [what, n] : refusals)
    summary << n << " refused as " << what << "; the smallest shaft:\n  " << refusalExample[what] << "\n";
  if (!cleanRefusals.empty()) summary << "refused, though the lathe finds the nose clean:\n" << cleanRefusals;
  summary << "left: " << left.leaving << " of " << left.rows
          << " rows leave more than the allowance, a step and 0.1 (deepest " << left.deepest << "), " << left.named
          << " name a place\n";
  // Every place a row leaves deeper than its allowance and a step is named
  // alike in its program and its panel, and no place is named where no more
  // than the allowance is left.
  EXPECT_EQ(left.differ, 0) << summary.str() << left.firstDiffer;
  EXPECT_EQ(left.unnamed, 0) << summary.str() << left.firstUnnamed;
  EXPECT_EQ(left.phantom, 0) << summary.str() << left.firstPhantom;
  RecordProperty("rowsLeavingMoreThanAStep", left.leaving);
  RecordProperty("rowsNamingWhatTheyLeave", left.named);
  EXPECT_EQ(notRead, 0) << summary.str() << firstNotRead;
  EXPECT_EQ(gouging, 0) << summary.str() << "the smallest shaft:\n" << firstGouge;
  EXPECT_EQ(tooDeep, 0) << summary.str() << "the smallest shaft:\n" << firstDeep;
  // Nearly every row is written with the larger nose: the roughing leaves to
  // the finishing what the nose cannot reach, so few rows are left to refuse,
  // and a refusal where the lathe finds the nose clean is the check's fault.
  const int written = rows[0.8] - refusedRows[0.8];
  EXPECT_GE(written * 100, rows[0.8] * 95) << summary.str();
  RecordProperty("summary", summary.str());
  RecordProperty("programs", static_cast<int>(jobs.size()));
  RecordProperty("intoTheAllowance", gouging);
  RecordProperty("deeperThanTheStep", tooDeep);
}

}  // namespace turning_cycles_property_test
