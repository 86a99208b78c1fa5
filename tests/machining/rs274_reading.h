#pragma once
// What LinuxCNC's rs274 makes of an NC program, move by move, and the NC
// reader's program elements held against it. rs274 runs in a home of its own
// with a tool table of tools 1..99 of diameter 0 (compensation then leaves the
// path as written); a lathe program runs after "G18 G7", X a diameter as the
// reader takes it. Its canonical moves are read in millimetres (an inch
// program's numbers times 25.4): traverses, feeds and arcs in any plane.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/novalue.h"
#include "core/textfile.h"
#include "interpreter_helpers.h"
#include "machining/program_form.h"
#include "support/world.h"

namespace rs274test {

constexpr const char* kRs274 = "/usr/bin/rs274";
inline bool Installed() { return std::filesystem::exists(kRs274); }

// Places that rs274 prints to four decimals (of an inch or a millimetre)
// are the same within this.
constexpr double kSamePlace = 0.003;

struct P3 {
  double x = 0, y = 0, z = 0;
};
inline double Apart(P3 a, P3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// One canonical move: a line, or an arc in its plane (0 XY, 1 XZ, 2 YZ: its
// first axis X, Z, Y), about the centre (first, second) turning
// counter-clockwise for a positive rotation.
struct Move {
  bool rapid = false, arc = false;
  P3 from, to;
  int plane = 0;
  double centre1 = 0, centre2 = 0;
  int rotation = 0;
  double feed = 0;  // mm per minute
  std::string text;
};

struct Run {
  std::vector<Move> moves;
  std::string refused;  // what rs274 said where it stopped; empty when it ran to the end
};

// The numbers of a canonical call "NAME(a, b, ...)".
inline std::vector<double> Numbers(const std::string& line, std::size_t open) {
  std::vector<double> v;
  std::size_t at = open + 1;
  while (at < line.size() && line[at] != ')') {
    while (at < line.size() && (line[at] == ' ' || line[at] == ',')) ++at;
    double d = 0;
    const auto [end, ec] = std::from_chars(line.data() + at, line.data() + line.size(), d);
    if (ec != std::errc()) break;
    v.push_back(d);
    at = static_cast<std::size_t>(end - line.data());
  }
  return v;
}

// The plane's first and second axis and the axis across it, of a point.
inline P3 FromPlane(int plane, double first, double second, double across) {
  if (plane == 1) return {second, across, first};
  if (plane == 2) return {across, first, second};
  return {first, second, across};
}

// Runs rs274 on Program (a lathe program after "G18 G7").
inline Run Rs274(const std::string& program, bool lathe = false) {
  TempFolder folder;
  std::string tools;
  for (int t = 1; t <= 99; ++t) tools += "T" + std::to_string(t) + " P" + std::to_string(t) + " D0 Z0 ;\n";
  WriteFile(folder.path("tools.tbl"), tools);
  WriteFile(folder.path("program.ngc"), (lathe ? "G18 G7\n" : "") + program + "\n");
  WriteFile(folder.path("home/.keep"), "");
  const std::string command = "cd '" + folder.path("") + "' && HOME='" + folder.path("home") + "' " + kRs274 +
                              " -t tools.tbl -g program.ngc canon.txt 2>&1 < /dev/null";
  Run run;
  std::string said;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    pclose(pipe);
  }
  for (std::istringstream lines(said); std::getline(lines, said);)
    if (said != "executing" && run.refused.empty()) run.refused = said;
  std::string canon;
  textfile::ReadText(folder.path("canon.txt"), canon);
  double unit = 1, feed = 0;
  int plane = 0;
  P3 at;
  for (std::istringstream lines(canon); std::getline(lines, canon);) {
    if (canon.find("CANON_UNITS_INCHES") != std::string::npos) unit = 25.4;
    if (canon.find("CANON_UNITS_MM") != std::string::npos) unit = 1;
    if (canon.find("SELECT_PLANE(CANON_PLANE_XY)") != std::string::npos) plane = 0;
    if (canon.find("SELECT_PLANE(CANON_PLANE_XZ)") != std::string::npos) plane = 1;
    if (canon.find("SELECT_PLANE(CANON_PLANE_YZ)") != std::string::npos) plane = 2;
    // The feed is in the units of the move it drives, which rs274 may set
    // just after it.
    if (const std::size_t f = canon.find("SET_FEED_RATE("); f != std::string::npos) {
      const std::vector<double> v = Numbers(canon, f + 13);
      if (!v.empty()) feed = v[0];
    }
    Move m;
    m.text = canon;
    m.from = at;
    m.feed = feed * unit;
    const std::size_t traverse = canon.find("STRAIGHT_TRAVERSE("), straight = canon.find("STRAIGHT_FEED("),
                      arc = canon.find("ARC_FEED(");
    if (traverse != std::string::npos || straight != std::string::npos) {
      const std::vector<double> v = Numbers(canon, canon.find('(', traverse != std::string::npos ? traverse : straight));
      if (v.size() < 3) continue;
      m.rapid = traverse != std::string::npos;
      m.to = {v[0] * unit, v[1] * unit, v[2] * unit};
    } else if (arc != std::string::npos) {
      const std::vector<double> v = Numbers(canon, canon.find('(', arc));
      if (v.size() < 6) continue;
      m.arc = true;
      m.plane = plane;
      m.to = FromPlane(plane, v[0] * unit, v[1] * unit, v[5] * unit);
      m.centre1 = v[2] * unit;
      m.centre2 = v[3] * unit;
      m.rotation = static_cast<int>(v[4]);
    } else {
      continue;
    }
    at = m.to;
    run.moves.push_back(m);
  }
  return run;
}

// A drawn piece of the reader's path: a line, or an arc about a centre in X
// and Y (a lathe's: along and across), in the canonical axes.
struct Piece {
  P3 from, to;
  bool arc = false;
  double cx = 0, cy = 0, radius = 0;  // radius signed: positive counter-clockwise
  bool whole = false;
  double feed = 0;
  std::string text;
};

// The reader's elements as pieces in rs274's axes: a lathe's X along is Z,
// its Y across is X.
inline std::vector<Piece> PiecesOf(const TFormaProgram& p, bool lathe) {
  std::vector<Piece> pieces;
  auto axes = [lathe](double x, double y, double z) { return lathe ? P3{y, 0, x} : P3{x, y, z}; };
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const TFormaProgram::GeomT* e = p.ProgramElement(i);
    if (!e || (e->ElementType != 1 && e->ElementType != 2)) continue;
    Piece piece;
    piece.text = "#" + std::to_string(i) + " " + interpretertest::Describe(*e);
    piece.feed = e->Feed;
    if (e->ElementType == 1) {
      piece.from = axes(e->X1, e->Y1, e->Z1);
      piece.to = axes(e->X2, e->Y2, e->Z2);
    } else {
      const double r = std::fabs(e->X2);
      piece.arc = true;
      piece.cx = e->X1;
      piece.cy = e->Y1;
      piece.radius = e->X2;
      piece.whole = std::fabs(std::fabs(e->Z1 - e->Y2) - 2 * 3.141592653589793) < 1e-6;
      const double z2 = lathe ? 0 : e->Z2;
      piece.from = axes(e->X1 + r * std::cos(e->Y2), e->Y1 + r * std::sin(e->Y2), z2 + e->HelixDepth);
      piece.to = axes(e->X1 + r * std::cos(e->Z1), e->Y1 + r * std::sin(e->Z1), z2);
    }
    if (Apart(piece.from, piece.to) > 1e-9 || piece.arc) pieces.push_back(piece);
  }
  return pieces;
}

// How far a point lies off rs274's arc: off its circle in the arc's plane.
inline double OffArc(const Move& m, P3 p) {
  auto inPlane = [&m](P3 q) {
    if (m.plane == 1) return std::pair{q.z, q.x};
    if (m.plane == 2) return std::pair{q.y, q.z};
    return std::pair{q.x, q.y};
  };
  const auto [s1, s2] = inPlane(m.from);
  const auto [p1, p2] = inPlane(p);
  return std::fabs(std::hypot(p1 - m.centre1, p2 - m.centre2) - std::hypot(s1 - m.centre1, s2 - m.centre2));
}

// The reader's path held against rs274's, move by move: each straight move
// one line, each arc in the reader's plane one arc about the same centre in
// the same direction, each arc in another plane a run of chords whose ends
// lie on it. Moves of no length are left out. An arc whose end rs274 reaches by a spiral
// (the end off its circle within a control's tolerance) the reader draws on
// its circle: its end may lie off by that much. With Prefix (rs274 stopped,
// or the reader told why it draws less) the paths are compared as far as
// both go.
inline ::testing::AssertionResult SameMoves(const Run& run, const TFormaProgram& program, bool lathe = false,
                                            bool prefix = false) {
  const std::vector<Piece> pieces = PiecesOf(program, lathe);
  std::vector<Move> moves;
  for (const Move& m : run.moves)
    if (m.arc || Apart(m.from, m.to) > 1e-9) moves.push_back(m);
  // rs274 starts at its home, where the reader draws no move from: the two
  // are compared from the first move of rs274's that starts where the
  // reader's first starts; failing that, where an axis the program had not
  // given yet made the reader start its first move at its target (rs274
  // takes that axis as 0), from the move of rs274's that ends where it ends,
  // the start left out.
  auto firstWhere = [&](auto same) {
    std::size_t n = 0;
    while (n < moves.size() && !same(moves[n])) ++n;
    return n;
  };
  std::size_t first = moves.size();
  bool fromGiven = true;
  if (!pieces.empty()) {
    first = firstWhere([&](const Move& m) { return Apart(m.from, pieces[0].from) <= kSamePlace; });
    if (first == moves.size()) {
      first = firstWhere([&](const Move& m) { return Apart(m.to, pieces[0].to) <= kSamePlace; });
      fromGiven = false;
    }
  }
  if (first == moves.size() && !pieces.empty() && !prefix)
    return ::testing::AssertionFailure() << "the reader draws where rs274 never goes: " << pieces[0].text;
  std::size_t k = 0;
  std::ostringstream fault;
  for (std::size_t n = first; n < moves.size() && fault.str().empty(); ++n) {
    const Move& m = moves[n];
    if (k >= pieces.size()) {
      if (!prefix) fault << "rs274 moves on where the reader stops: " << m.text;
      break;
    }
    const Piece& p = pieces[k];
    const bool samePlaneArc = m.arc && m.plane == (lathe ? 1 : 0);
    if ((k > 0 || fromGiven) && Apart(p.from, m.from) > kSamePlace) fault << "a move starts elsewhere";
    else if (!m.arc && (p.arc || Apart(p.to, m.to) > kSamePlace)) fault << "a line ends elsewhere";
    else if (!m.arc && m.rapid != (p.feed == NoValue)) fault << "a move at another speed";
    else if (!m.rapid && p.feed != NoValue && std::fabs(p.feed - m.feed) > 1e-6 * std::max(1.0, m.feed))
      fault << "a move at another feed";
    else if (samePlaneArc) {
      // A lathe's centre along and across is rs274's (Z, X), a mill's (X, Y).
      const double spiral = std::fabs(std::hypot(m.to.x - m.centre1, (lathe ? m.to.z : m.to.y) - m.centre2) -
                                      std::hypot(m.from.x - m.centre1, (lathe ? m.from.z : m.from.y) - m.centre2));
      if (!p.arc || std::hypot(p.cx - m.centre1, p.cy - m.centre2) > kSamePlace ||
          (p.radius > 0) != (m.rotation > 0) || Apart(p.to, m.to) > kSamePlace + spiral)
        fault << "an arc elsewhere";
    } else if (m.arc) {
      // Chords from here to the arc's end, each end on the arc.
      while (k < pieces.size() && !pieces[k].arc && OffArc(m, pieces[k].to) <= kSamePlace &&
             Apart(pieces[k].to, m.to) > kSamePlace)
        ++k;
      if (k == pieces.size() || pieces[k].arc || Apart(pieces[k].to, m.to) > kSamePlace)
        fault << "chords that leave the arc";
    }
    if (!fault.str().empty()) fault << " at rs274's " << m.text << "\n  reader's " << (k < pieces.size() ? pieces[k].text : "none");
    ++k;
  }
  if (fault.str().empty() && k < pieces.size() && !prefix)
    fault << "the reader draws more than rs274: " << pieces[k].text;
  if (fault.str().empty()) return ::testing::AssertionSuccess();
  std::ostringstream all;
  for (const Move& m : run.moves) all << "  " << m.text << "\n";
  return ::testing::AssertionFailure() << fault.str() << "\nrs274:\n" << all.str() << "reader:\n"
                                       << interpretertest::Describe(program);
}

}  // namespace rs274test
