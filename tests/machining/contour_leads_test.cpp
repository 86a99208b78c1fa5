// Where the tool is led onto and off a compensated piece, which rows a tool
// cannot cut so, and the sizes the rows of a process list ask for; through
// the interpreter, the moves a refused row and a led depth pass make.
#include "machining/contour_leads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "machining/interpreter_helpers.h"
#include "machining/refusal_checks.h"

namespace contour_leads_test {

using namespace interpretertest;
using leads::PieceT;
using leads::Point;
using Source = TFormaGeom::GeomT;
constexpr double pi = std::numbers::pi;

Source Line(double x1, double y1, double x2, double y2, int kind = 1, bool marked = false) {
  Source e;
  e.ElementType = 1;
  e.Geometry = {x1, y1, x2, y2, 0};
  e.Kind = static_cast<std::uint8_t>(kind);
  e.Marked = marked;
  return e;
}
Source Arc(double cx, double cy, double r, double a1, double a2, int kind = 1, bool marked = false) {
  Source e;
  e.ElementType = 2;
  e.Geometry = {cx, cy, r, a1, a2};
  e.Kind = static_cast<std::uint8_t>(kind);
  e.Marked = marked;
  return e;
}
std::vector<const Source*> Pointers(const std::vector<Source>& elements) {
  std::vector<const Source*> p;
  for (const Source& e : elements) p.push_back(&e);
  return p;
}

bool Near(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; }
bool Near(std::optional<Point> a, std::optional<Point> b) { return a && b ? Near(*a, *b) : !a && !b; }
std::string Text(std::optional<Point> p) {
  return p ? "(" + std::to_string(p->x) + ", " + std::to_string(p->y) + ")" : "none";
}

// A rectangle 60 by 40 from (0, 0) counter-clockwise, its sides in Kind.
std::vector<Source> Rectangle(int kind, double x0 = 0) {
  return {Line(x0, 0, 60, 0, kind), Line(60, 0, 60, 40, kind), Line(60, 40, 0, 40, kind), Line(0, 40, 0, 0, kind),
          Line(0, 0, x0, 0, kind)};
}

TEST(ContourLeads, PiecesAreLedOnAndOffOnTheToolsSide) {
  const std::vector<Source> fromMidSide = Rectangle(1, 30);
  const std::vector<Source> fromCorner = {Line(0, 0, 60, 0, 2), Line(60, 0, 60, 40, 2), Line(60, 40, 0, 40, 2),
                                          Line(0, 40, 0, 0, 2)};
  const std::vector<Source> open = {Line(0, 0, 20, 0, 2), Arc(20, 10, 10, -pi / 2, 0, 2)};
  const std::vector<Source> circle = {Arc(0, 0, 15, 0, 2 * pi, 1)};
  const std::vector<Source> fromShortSide = Rectangle(1, 54);
  const std::vector<Source> fl = {Line(30, 10, 30, 0, 1, true), Line(30, 0, 60, 0, 1), Line(60, 0, 60, 40, 1),
                                  Line(60, 40, 0, 40, 1), Line(0, 40, 0, 0, 1), Line(0, 0, 30, 0, 1),
                                  Line(30, 0, 30, 10, 1, true)};
  const std::vector<Source> fr = {Arc(0, -10, -10, pi, pi / 2, 2, true), Line(0, 0, 60, 0, 2),
                                  Line(60, 0, 60, 40, 2), Line(60, 40, 0, 40, 2), Line(0, 40, 0, 0, 2),
                                  Arc(-10, 0, -10, 0, -pi / 2, 2, true)};
  struct Case {
    const char* name;
    const std::vector<Source>& chain;
    leads::SizeT size;
    std::optional<Point> in, out;
    Point start;  // where the piece's first element starts
    std::size_t elements;
  };
  const Case cases[] = {
      {"a closed piece from mid-side: down square to its start, up square to the end of its run-on of the "
       "tool's radius",
       fromMidSide, {5, 7}, Point{30, 7}, Point{35, 7}, {30, 0}, 6},
      {"from a corner: in the middle of its longest side", fromCorner, {5, 7}, Point{30, -7}, Point{35, -7},
       {30, 0}, 6},
      {"an open piece: square to each end, along an arc's radius at its end", open, {5, 7}, Point{0, -7},
       Point{37, 10}, {0, 0}, 2},
      {"a full circle in two halves, from inside far enough back to meet its offset, running on 30 degrees "
       "to where the offset of the lead meets that of the circle",
       circle, {5, 6}, Point{15 - (15 - std::sqrt(75.0) + 0.001), 0},
       Point{9 * std::cos(pi / 6), 9 * std::sin(pi / 6)}, {15, 0}, 3},
      {"its own FL lines: no lead added", fl, {5, 7}, std::nullopt, std::nullopt, {30, 10}, 7},
      {"FR arcs: met along their tangents", fr, {5, 7}, Point{-10, -17}, Point{-17, -10}, {-10, -10}, 6},
      {"a smooth start on a side too short for the radius and the inside corner at its end: in the middle of "
       "its longest side",
       fromShortSide, {5, 7}, Point{30, 33}, Point{25, 33}, {30, 40}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PieceT piece = leads::PlanPiece(Pointers(c.chain), leads::BoundaryT(Pointers(c.chain)), c.size);
    EXPECT_TRUE(Near(piece.in, c.in)) << Text(piece.in);
    EXPECT_TRUE(Near(piece.out, c.out)) << Text(piece.out);
    EXPECT_TRUE(Near(piece.Start(), c.start)) << Text(piece.Start());
    EXPECT_EQ(piece.elements.size(), c.elements);
  }
}

TEST(ContourLeads, ARowIsRefusedWithTheValueThatDoesNotFit) {
  struct Case {
    const char* name;
    std::vector<Source> contour;
    double radius, clearance;
    std::string why;
  };
  const Case cases[] = {
      {"a pocket 60 by 40 takes a tool of 10", Rectangle(1), 5, 2, ""},
      {"a pocket narrower than the tool: its short walls", {Line(0, 0, 40, 0), Line(40, 0, 40, 8),
       Line(40, 8, 0, 8), Line(0, 8, 0, 0)}, 5, 2, "line at X40 Y0, tool on the left: L8 < L10 (R5)"},
      {"a corner arc smaller than the tool", {Line(30, 0, 90, 0), Arc(90, 10, 10, -pi / 2, 0),
       Line(100, 10, 100, 80), Line(100, 80, 0, 80), Line(0, 80, 0, 0), Line(0, 0, 30, 0)}, 12, 2, "arc at X90 Y0, tool on the left: R10 < R12"},
      {"room for the tool, not for going down clear of the walls", {Line(0, 0, 40, 0), Line(40, 0, 40, 12),
       Line(40, 12, 0, 12), Line(0, 12, 0, 0)}, 5, 2, "plunge at X20 Y7, on the tool's side: A5 < R5+2"},
      {"a tool of radius 0: leads of the safety distance alone", Rectangle(1), 0, 2, ""},
      {"around a square smaller than the tool's radius", {Line(0, 0, 4, 0, 2), Line(4, 0, 4, 4, 2),
       Line(4, 4, 0, 4, 2), Line(0, 4, 0, 0, 2)}, 10, 2,
       "line at X2 Y0, tool on the right: L2 < R10 (a lead of the contour's own lets the row be written: FR)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chain = Pointers(c.contour);
    const leads::BoundaryT boundary(chain);
    const PieceT piece = leads::PlanPiece(chain, boundary, {c.radius, c.radius + c.clearance});
    const std::string why = leads::Judge(piece, boundary, c.radius, c.clearance);
    EXPECT_EQ(why, c.why);
    if (!why.empty()) {
      EXPECT_TRUE(refusalcheck::Holds(why));
    }
  }
}

// A rectangle 60 by 40 at (x0, 0), started mid-side, counter-clockwise
// under G41: a pocket.
std::string PocketText(int n, double x0) {
  auto x = [x0](double v) { return std::to_string(x0 + v); };
  return "%" + std::to_string(n) + "\ng41\nx" + x(30) + " y0\nx" + x(60) + " y0\nx" + x(60) + " y40\nx" + x(0) +
         " y40\nx" + x(0) + " y0\nx" + x(30) + " y0\n";
}

// The leads of a contour serve every row that cuts it, the rows read after
// the one being cut included: they are made as long as the longest tool
// radius plus clearance among them. A tool changed to another one starts
// without geometry; a drilling row asks for nothing.
TEST(ContourLeads, RowsAskForTheLongestLeadOfTheirTools) {
  Fixture f;
  f.Compile(PocketText(1, 0) + PocketText(2, 100) + PocketText(3, 200) + PocketText(5, 300) +
            "%4\ng81\nx400 y0\nx410 y0\n");
  const std::string cut = "S=3000\nFV=100\nFH=400\n";
  EXPECT_EQ(f.Run("Name=A\nTool=Mill 10\nT=1\nQ=10\n" + cut + "CN=92\nCZ0=0\nCZ1=2\nCZ2=2\nLabel=1\n\n"
                  "Name=B\nTool=Mill 16\nT=2\nQ=16\n" + cut + "CN=91\nCZ0=0\nCZ1=0.5\nCZ2=2\nLabel=1 3\n\n"
                  "Name=C\nTool=Mill 6\nT=3\nQ=6\n" + cut + "CN=93\nCZ0=0\nCZ1=4\nCZ2=2\nLabel=2\n\n"
                  "Name=D\nTool=Drill\nT=4\nQ=8 118\n" + cut + "CN=81\nCZ0=0\nCZ1=2\nCZ2=2\nLabel=4\n\n"
                  "Name=E\nTool=Other\nT=5\n" + cut + "CN=92\nCZ0=0\nCZ1=3\nCZ2=2\nLabel=5\n"),
            "");
  // The lead-in starts square to the bottom side, its length above it.
  auto leadIn = [&](int n) {
    const std::vector<PieceT>* pieces = f.program.Leads->PiecesOf(n);
    return pieces && pieces->size() == 1 && pieces->front().in ? pieces->front().in->y : -1;
  };
  EXPECT_NEAR(leadIn(1), 9, 1e-9) << "the tool of 16 of the second row with its clearance of 1, for the first too";
  EXPECT_NEAR(leadIn(3), 9, 1e-9) << "the second row alone";
  EXPECT_NEAR(leadIn(5), 3, 1e-9) << "another tool without a Q line: no radius";
  // The depth passes of contour 2 go down and then along their lead-in.
  double depthLead = 0;
  for (int i = 1; i <= f.geom.ElementCount && depthLead == 0; ++i)
    if (const Source* e = f.geom.Element(i); e && e->Contour == 2 + TFormaGeom::DerivedOffset)
      depthLead = std::hypot(e->Geometry[2] - e->Geometry[0], e->Geometry[3] - e->Geometry[1]);
  EXPECT_NEAR(depthLead, 7, 1e-9) << "the depth passes' own row: the tool of 6 with its clearance of 4";
  EXPECT_EQ(f.program.Leads->PiecesOf(4), nullptr) << "drilling";
}

// The sizes a process list asks the leads of each contour for, read from
// the list alone, before any move is made: the largest radius and the
// longest radius plus clearance of the rows over a contour, in any order;
// a row after the line that stops the run and a drilling row ask for
// nothing; a tool line naming the tool of the last row keeps its geometry,
// another tool starts without one; depth passes keep their own size.
TEST(ContourLeads, SizesOfTheLeadsAreAFunctionOfTheProcessList) {
  const std::string cut = "S=3000\nFV=100\nFH=400\n";
  auto row = [&cut](const char* tool, const char* q, int cn, double clearance, const char* labels) {
    return std::string("Name=R\nTool=") + tool + "\nT=1\n" + q + cut + "CN=" + std::to_string(cn) +
           "\nCZ0=0\nCZ1=" + std::to_string(clearance) + "\nCZ2=2\nLabel=" + labels + "\n\n";
  };
  constexpr int depth = TFormaGeom::DerivedOffset;
  struct Size {
    int contour;
    double radius, length;
  };
  struct Case {
    const char* what;
    std::string list;
    std::vector<Size> want;
  } cases[] = {
      {"the longest lead first: a shorter one after it must not shorten it",
       row("Mill 16", "Q=16\n", 92, 1, "1") + row("Mill 10", "Q=10\n", 91, 2, "1"), {{1, 8, 9}}},
      {"the longest lead last", row("Mill 10", "Q=10\n", 92, 2, "1") + row("Mill 16", "Q=16\n", 92, 1, "1"),
       {{1, 8, 9}}},
      {"the largest tool and the longest lead from different rows",
       row("Mill 16", "Q=16\n", 92, 1, "1") + row("Mill 6", "Q=6\n", 92, 8, "1"), {{1, 8, 11}}},
      {"a row over two contours sizes both, depth passes their own",
       row("Mill 10", "Q=10\n", 92, 2, "1 2") + row("Mill 6", "Q=6\n", 93, 4, "2"),
       {{1, 5, 7}, {2, 5, 7}, {2 + depth, 3, 7}}},
      {"the same tool again without a Q line keeps its radius",
       row("Mill 10", "Q=10\n", 92, 2, "1") + row("Mill 10", "", 92, 3, "2"), {{1, 5, 7}, {2, 5, 8}}},
      {"another tool without a Q line has no radius",
       row("Mill 10", "Q=10\n", 92, 2, "1") + row("Other", "", 92, 3, "2"), {{1, 5, 7}, {2, 0, 3}}},
      {"a drilling row asks for nothing", row("Drill", "Q=8 118\n", 81, 2, "1"), {}},
      {"a row after the stopping line asks for nothing",
       row("Mill 10", "Q=10\n", 92, 2, "1") + "Name=X\nTool=Mill 16\nT=2\nQ=16\nS=0\nFV=100\nFH=400\nCN=92\n"
                                               "CZ0=0\nCZ1=1\nCZ2=2\nLabel=1\n\n" +
           row("Mill 20", "Q=20\n", 92, 1, "1"),
       {{1, 5, 7}}},
      {"nothing after the end mark", row("Mill 10", "Q=10\n", 92, 2, "1") + "//\n" + row("Mill 20", "Q=20\n", 92, 1, "1"),
       {{1, 5, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    const leads::SizesT sizes = f.program.LeadSizesOf(Lines(c.list));
    ASSERT_EQ(sizes.size(), c.want.size());
    for (const Size& w : c.want) {
      ASSERT_EQ(sizes.count(w.contour), 1u) << w.contour;
      EXPECT_DOUBLE_EQ(sizes.at(w.contour).radius, w.radius) << w.contour;
      EXPECT_DOUBLE_EQ(sizes.at(w.contour).length, w.length) << w.contour;
    }
    // The pass leaves the run's state as a run starts with it.
    EXPECT_EQ(f.program.ActiveTool.ToolName, "");
    EXPECT_EQ(f.program.ProgramElementCount, 0);
  }
}

// Whichever of the rows over one contour comes first, the leads serve the
// longest of them, in the program elements and for the generators alike.
TEST(ContourLeads, RowsOnOneContourAskForTheLongestLeadInAnyOrder) {
  const std::string cut = "S=3000\nFV=100\nFH=400\n";
  const std::string large = "Name=L\nTool=Mill 16\nT=1\nQ=16\n" + cut + "CN=92\nCZ0=0\nCZ1=1\nCZ2=2\nLabel=1\n\n";
  const std::string small = "Name=S\nTool=Mill 10\nT=2\nQ=10\n" + cut + "CN=92\nCZ0=0\nCZ1=2\nCZ2=2\nLabel=1\n\n";
  struct Case {
    const char* name;
    std::string process;
  } cases[] = {
      {"the longest lead first: the shorter one after it must not shorten it", large + small},
      {"the longest lead last", small + large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Compile(PocketText(1, 0));
    ASSERT_EQ(f.Run(c.process), "");
    const std::vector<PieceT>* pieces = f.program.Leads->PiecesOf(1);
    ASSERT_TRUE(pieces && pieces->size() == 1 && pieces->front().in);
    EXPECT_NEAR(pieces->front().in->y, 9, 1e-9) << "the tool of 16 with its clearance of 1";
    // Both rows plunge at the lead-in's start.
    int plunges = 0;
    for (int i = 1; i <= f.program.ProgramElementCount; ++i)
      if (const auto* e = f.program.ProgramElement(i); e && e->Feed == 100 && e->Z2 < e->Z1) {
        ++plunges;
        EXPECT_NEAR(e->Y1, 9, 1e-9) << Describe(*e);
      }
    EXPECT_EQ(plunges, 2);
  }
}

const char* kPocket = "%1\ng41\nx0 y0\nx40 y0\nx40 y8\nx0 y8\nx0 y0\n%2\nx100 y0\nx110 y0\n";

TEST(ContourLeads, ARefusedRowMakesNoMoveAndTheOthersAreMade) {
  Fixture f;
  f.Compile(kPocket);
  EXPECT_EQ(f.Run("Name=Narrow\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\nCZ2=2\n"
                  "Label=1\n\nName=Slot\nTool=Mill 10\nT=1\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\nCZ2=2\n"
                  "Label=2\n"),
            "");
  ASSERT_EQ(f.program.Leads->Refused.size(), 1u);
  EXPECT_EQ(f.program.Leads->Refused.begin()->first, 11u) << "the first row's label line";
  EXPECT_EQ(f.program.Leads->Refused.begin()->second, "Label=1 / Narrow: 1: line at X40 Y0, tool on the left: L8 < L10 (R5)");
  // The second row's uncompensated slot alone is cut.
  for (int i = 1; i <= f.program.ProgramElementCount; ++i) {
    if (const auto* e = f.program.ProgramElement(i)) {
      EXPECT_GE(std::min(e->X1, e->X2), 100) << Describe(*e);
    }
  }
  EXPECT_GT(f.program.ProgramElementCount, 0);
}

// An open compensated contour in depth passes: each pass goes down at the
// end of a lead and runs along the lead, the contour and the lead off it,
// the way the contour was drawn and compensated as it was; the next pass
// goes back above the part to the lead-in.
TEST(ContourLeads, DepthPassesAreLedOnAndOff) {
  Fixture f;
  f.Compile("%1\ng41\nx0 y0\nx20 y0\n");
  EXPECT_EQ(f.Run("Name=P\nTool=Mill 4\nT=1\nQ=4\nS=3000\nFV=100\nFH=400\nCN=93\nCZ0=0\nCZ1=2\nCZ2=4\nCI=2\n"
                  "Label=1\n"),
            "");
  EXPECT_TRUE(SameMoves(f.program, {L(0, 4, 2, 0, 4, 0, 100), L(0, 4, 0, 0, 0, 0, 400, 1),
                                     L(0, 0, 0, 20, 0, 0, 400, 1), L(20, 0, 0, 20, 4, 0, 400, 1),
                                     L(20, 4, 0, 20, 4, 2, rapid), L(20, 4, 2, 0, 4, 2, rapid),
                                     L(0, 4, 2, 0, 4, -2, 100), L(0, 4, -2, 0, 0, -2, 400, 1),
                                     L(0, 0, -2, 20, 0, -2, 400, 1), L(20, 0, -2, 20, 4, -2, 400, 1),
                                     L(20, 4, -2, 20, 4, 2, rapid), L(20, 4, 2, 0, 4, 2, rapid),
                                     L(0, 4, 2, 0, 4, -4, 100), L(0, 4, -4, 0, 0, -4, 400, 1),
                                     L(0, 0, -4, 20, 0, -4, 400, 1), L(20, 0, -4, 20, 4, -4, 400, 1),
                                     L(20, 4, -4, 20, 4, 2, rapid)}));
}

// A compensated contour with its own FR arcs in depth passes: one pass, and
// 500. Every pass goes down at the start of the lead-in, runs the way the
// contour was drawn with its own compensation, and the next one goes back
// above the part to the lead-in.
TEST(ContourLeads, EveryDepthPassOfAnFrContourRunsTheWayItWasDrawn) {
  const struct {
    const char* name;
    const char* depth;
    int passes;
  } cases[] = {{"one pass", "CZ2=0\nCI=2\n", 1}, {"500 passes", "CZ2=498\nCI=1\n", 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Compile("%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nfr -10 180 -10 270\n");
    EXPECT_EQ(f.Run(std::string("Name=P\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\nCN=93\nCZ0=0\nCZ1=2\n") +
                    c.depth + "Label=1\n"),
              "");
    EXPECT_TRUE(f.program.Leads->Refused.empty());
    int plunges = 0, swapped = 0;
    double x = 0, y = 0;
    for (int i = 1; i <= f.program.ProgramElementCount; ++i) {
      const auto* e = f.program.ProgramElement(i);
      if (!e) continue;
      if (e->Compensation != 0 && e->Compensation != 2) ++swapped;
      if (e->ElementType != 1 || e->Feed != 100 || !(e->Z2 < e->Z1)) continue;
      if (plunges++ == 0) x = e->X1, y = e->Y1;
      EXPECT_NEAR(std::hypot(e->X1 - x, e->Y1 - y), 0, 1e-9) << "plunge " << plunges << " elsewhere";
    }
    EXPECT_EQ(plunges, c.passes);
    EXPECT_EQ(swapped, 0);
  }
}

// What the lead planner says when a row's tool cannot be led onto a
// contour, or does not fit it: each kind of refusal names the place (what,
// where, the tool's side or that of the point) and the value against its
// limit, truthfully; a touch is no refusal.

// A pocket w by h from (0, 0) under G41, started mid-way along its bottom.
std::vector<Source> Pocket(double w, double h) {
  return {Line(w / 2, 0, w, 0), Line(w, 0, w, h), Line(w, h, 0, h), Line(0, h, 0, 0), Line(0, 0, w / 2, 0)};
}

// The pocket 60 by 40 entered at (30, 0) by FRL: a line from the arc's
// centre (30, r1) out to its start, then a quarter of radius r1 onto the
// bottom.
std::vector<Source> FrlPocket(double r1) {
  return {Line(30, r1, 30 - r1, r1, 1, true), Arc(30, r1, r1, -pi, -pi / 2, 1, true), Line(30, 0, 60, 0),
          Line(60, 0, 60, 40), Line(60, 40, 0, 40), Line(0, 40, 0, 0), Line(0, 0, 30, 0)};
}

std::string Judged(const std::vector<Source>& contour, double radius, double clearance) {
  std::vector<const Source*> chain;
  for (const Source& e : contour) chain.push_back(&e);
  const leads::BoundaryT boundary(chain);
  const leads::PieceT piece = leads::PlanPiece(chain, boundary, {radius, radius + clearance});
  return leads::Judge(piece, boundary, radius, clearance);
}

TEST(ContourLeads, EachRefusalNamesItsPlaceAndItsValueAgainstItsLimit) {
  const double touch = 5e-7;
  struct Case {
    const char* name;
    std::vector<Source> contour;
    double radius, clearance;
    std::string why;
  } cases[] = {
      {"the tool goes down too near the far wall of a pocket", Pocket(40, 12), 5, 2,
       "plunge at X20 Y5, on the tool's side: A5 < R5+2"},
      {"... by a hair more than a touch: the value to as many decimals as tell it from the limit", Pocket(40, 14 - 4e-6),
       5, 2, "plunge at X20 Y7, on the tool's side: A6.999996 < R5+2"},
      {"... by a touch: no refusal", Pocket(40, 14 - touch), 5, 2, ""},
      {"its own FL line starts in the part", {Line(30, -3, 30, 0, 1, true), Line(30, 0, 60, 0), Line(60, 0, 60, 40),
       Line(60, 40, 0, 40), Line(0, 40, 0, 0), Line(0, 0, 30, 0)}, 2, 2, "plunge at X30 Y-3, on the part's side: A3 < R2+2"},
      {"an FRL arc narrower than the tool", FrlPocket(9), 5, 2, "FRL arc at X21 Y9, tool on the left: R9 < D10"},
      {"an FRL arc as wide as the tool", FrlPocket(10), 5, 2, "FRL arc at X20 Y10, tool on the left: R10 = D10"},
      {"... a touch narrower", FrlPocket(10 - 1e-9), 5, 2, "FRL arc at X20 Y10, tool on the left: R10 = D10"},
      {"... a touch wider", FrlPocket(10 + 1e-9), 5, 2, "FRL arc at X20 Y10, tool on the left: R10 = D10"},
      {"an FRL arc wider than the tool", FrlPocket(10.01), 5, 2, ""},
      {"a first element shorter than the tool's radius", {Line(0, 0, 4, 0, 2), Line(4, 0, 4, 4, 2),
       Line(4, 4, 0, 4, 2), Line(0, 4, 0, 0, 2)}, 10, 2,
       "line at X2 Y0, tool on the right: L2 < R10 (a lead of the contour's own lets the row be written: FR)"},
      {"a first element shorter than the radius and what the inside corner at its end takes",
       {Line(0, 0, 6, 0), Line(6, 0, 6, 20)}, 5, 2, "line at X0 Y0, tool on the left: L6 < R5+5"},
      {"... as long as both", {Line(0, 0, 10, 0), Line(10, 0, 10, 20)}, 5, 2, ""},
      {"a wall from an outside to an inside corner shorter than the tool's radius: the control turns about the "
       "outside corner",
       {Line(0, 0, 0, 40), Line(0, 40, 20, 40), Line(20, 40, 20, 37), Line(20, 37, 30, 37), Line(30, 37, 30, 40),
        Line(30, 40, 60, 40), Line(60, 40, 60, 0), Line(60, 0, 0, 0)},
       5, 2, "line at X20 Y40, tool on the left: L3 < L5 (R5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = Judged(c.contour, c.radius, c.clearance);
    EXPECT_EQ(why, c.why);
    if (!why.empty()) {
      EXPECT_TRUE(refusalcheck::Holds(why));
      EXPECT_TRUE(refusalcheck::NamesRadius(why, c.radius));
    }
  }
}

// The refused row as every program names it: its label line, the contour,
// the place and value, and the tool's radius once: here as the diameter the
// arc must be wider than, with no bracket to repeat it.
TEST(ContourLeads, ARefusedRowNamesTheToolsRadiusOnce) {
  Fixture f;
  f.Compile("%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfrl 10 90\n");
  EXPECT_EQ(f.Run("Name=Frl\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\nCZ2=2\n"
                  "Label=1\n"),
            "");
  ASSERT_EQ(f.program.Leads->Refused.size(), 1u);
  EXPECT_EQ(f.program.Leads->Refused.begin()->second,
            "Label=1 / Frl: 1: FRL arc at X20 Y10, tool on the left: R10 = D10");
}

// A contour drawn as a polyline of short lines (a circle of 72 or 360) has
// no element long enough for a lead square to it: its refusal names the
// approach words whose own lead gets the row written, and only those: each
// word it names, typed after the contour, gets the row cut; each it leaves
// out does not.
TEST(ContourLeads, APieceWithNoElementLongEnoughForALeadNamesTheLeadsThatServe) {
  const std::string lead = "a lead of the contour's own lets the row be written:";
  struct Case {
    const char* name;
    int sides;
    double radius;  // the polygon's
    int kind;       // counter-clockwise: G41 inside, G42 outside
    double tool;    // the mill's diameter
    std::string why;
  } cases[] = {
      {"outside a circle of 72 lines", 72, 20, 2, 10,
       "line at X16.852 Y-10.736, tool on the right: L0.872 < R5 (" + lead + " FR)"},
      // FL lines square to its sides lead the tool onto a side too short
      // to reach, and a control carries on from there over the next
      // kinks, too slight to round: rs274 runs it.
      {"outside a circle of 360 lines", 360, 30, 2, 10,
       "line at X-14.772 Y-26.11, tool on the right: L0.262 < R5 (" + lead + " FR, FL)"},
      {"around a square smaller than the tool's radius", 4, 2.8284271247461903, 2, 20,
       "line at X2 Y0, tool on the right: L2 < R10 (" + lead + " FR)"},
      {"inside a circle of 72 lines: an FR arc at its start comes too near the wall, an FL line cannot turn onto "
       "the short line",
       72, 40, 1, 10, "line at X33.704 Y-21.472, tool on the left: L1.745 < R5+0.218"},
      {"inside a square smaller than the tool: no lead lets it in", 4, 2.8284271247461903, 1, 20,
       "line at X2 Y0, tool on the left: L2 < R10+10"},
  };
  constexpr double clearance = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Source> polygon;
    auto corner = [&](int k) {
      const double a = 2 * pi * k / c.sides - (c.sides == 4 ? pi / 4 : 0);
      return Point{c.radius * std::cos(a), c.radius * std::sin(a)};
    };
    for (int k = 0; k < c.sides; ++k) {
      const Point a = corner(k), b = corner(k + 1);
      polygon.push_back(Line(a.x, a.y, b.x, b.y, c.kind));
    }
    const std::string why = Judged(polygon, c.tool / 2, clearance);
    EXPECT_EQ(why, c.why);
    EXPECT_TRUE(refusalcheck::Holds(why));

    // The contour as a user types it, each approach word in turn on and off
    // it on the tool's side: as the refusal said, it is cut or not.
    const Point s = corner(0), e = corner(1), before = corner(c.sides - 1);
    const double onto = std::atan2(e.y - s.y, e.x - s.x) * 180 / pi;
    const double off = std::atan2(s.y - before.y, s.x - before.x) * 180 / pi;
    const double turn = c.kind == 1 ? 90 : -90;
    std::string text = "%1\n" + std::string(c.kind == 1 ? "g41" : "g42") + "\n";
    for (int k = 0; k <= c.sides; ++k)
      text += "x" + std::to_string(corner(k).x) + " y" + std::to_string(corner(k).y) + "\n";
    const double arc = std::max(c.tool, c.tool / 2 + clearance);
    const double signedArc = c.kind == 1 ? arc : -arc;
    // FR arcs: each centre on the tool's side, a quarter round from the
    // approach's start angle to the contour, and from the contour on to the
    // departure's end angle.
    const double approachEnd = onto + turn + 180, departureStart = off + turn + 180;
    const std::string words[][2] = {
        {"FR", "fr " + std::to_string(signedArc) + " " + std::to_string(approachEnd - turn) + " " +
                   std::to_string(signedArc) + " " + std::to_string(departureStart + turn)},
        {"FL", "fl " + std::to_string(c.tool / 2 + clearance) + " " + std::to_string(onto + turn) + " " +
                   std::to_string(c.tool / 2 + clearance) + " " + std::to_string(off + turn)}};
    for (const auto& [word, line] : words) {
      SCOPED_TRACE(line);
      Fixture f;
      f.Compile(text + line + "\n");
      EXPECT_EQ(f.Run("Name=Ring\nTool=Mill\nT=1\nQ=" + std::to_string(c.tool) +
                      "\nS=3000\nFV=100\nFH=400\nCN=91\nCZ0=0\nCZ1=2\nCZ2=2\nLabel=1\n"),
                "");
      ASSERT_TRUE(f.program.Leads);
      const bool named = why.find(std::string(word)) != std::string::npos;
      EXPECT_EQ(f.program.Leads->Refused.empty(), named)
          << (f.program.Leads->Refused.empty() ? "" : f.program.Leads->Refused.begin()->second);
    }
  }
}

}  // namespace contour_leads_test
