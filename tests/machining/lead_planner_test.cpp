// What the lead planner of one run makes the leads of a contour for: the
// largest tool and longest lead its rows noted, whatever their order, else
// the tool that asks; and that it answers nothing once its run has ended.
#include "machining/lead_planner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "machining/contour_index.h"
#include "machining/interpreter_helpers.h"

namespace lead_planner_test {

using interpretertest::Fixture;
using leads::PieceT;
using leads::PlannerT;
using leads::SizesT;

// A row as the sizes pass notes it: its labels, whether depth passes, the
// tool's radius and the clearance.
struct Row {
  std::vector<double> labels;
  bool depth;
  double radius, clearance;
};

TEST(LeadPlanner, TheRowsOfAContourAskForItsLargestToolAndLongestLead) {
  constexpr int depth = TFormaGeom::DerivedOffset;
  struct Case {
    const char* name;
    std::vector<Row> rows;
    int contour;
    double radius, length;
  } cases[] = {
      {"the longest lead first: a shorter one after it must not shorten it",
       {{{1}, false, 8, 1}, {{1}, false, 5, 2}},
       1,
       8,
       9},
      {"the longest lead last", {{{1}, false, 5, 2}, {{1}, false, 8, 1}}, 1, 8, 9},
      {"the largest tool with the shorter lead: the two come from different rows",
       {{{1}, false, 8, 1}, {{1}, false, 5, 6}, {{1}, false, 4, 1}},
       1,
       8,
       11},
      {"a row over two contours sizes both", {{{1, 2}, false, 5, 2}, {{2}, false, 3, 1}}, 2, 5, 7},
      {"depth passes keep their own size", {{{1}, true, 3, 1}, {{1}, false, 8, 1}}, 1 + depth, 3, 4},
      {"a label beyond 254 is no contour", {{{255}, false, 5, 2}}, 255, 0, 0},
  };
  for (const Case& c : cases) {
    SizesT sizes;
    for (const Row& r : c.rows) leads::NoteRow(sizes, r.labels, r.depth, r.radius, r.clearance);
    const leads::SizeT size = sizes.count(c.contour) ? sizes.at(c.contour) : leads::SizeT{};
    EXPECT_EQ(size.radius, c.radius) << c.name;
    EXPECT_EQ(size.length, c.length) << c.name;
  }
}

// A pocket 60 by 40, started mid-way along its bottom under G41: its lead-in
// rises square to the bottom, as long as the lead.
const char* kPocket = "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\n";

double LeadIn(const std::vector<PieceT>& pieces) {
  return pieces.size() == 1 && pieces.front().in ? pieces.front().in->y : -1;
}

// The pieces depend on the contour and on the leads they are made for, so
// two rows that ask for different leads get each their own.
TEST(LeadPlanner, PiecesAreMadeForTheLeadsTheRowAsksFor) {
  struct Case {
    const char* name;
    SizesT noted;
    // Two rows asking in turn: radius and clearance of each, and the
    // length of the lead each gets.
    double radius1, clearance1, lead1;
    double radius2, clearance2, lead2;
  } cases[] = {
      {"no size noted: each row's own tool, not the first row's", {}, 5, 2, 7, 8, 1, 9},
      {"no size noted, the longer lead first", {}, 8, 1, 9, 5, 2, 7},
      {"the size the rows noted serves every row", {{1, {8, 9}}}, 5, 2, 9, 8, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Compile(kPocket);
    ContourIndex contours;
    contours.Sync(f.geom);
    PlannerT planner(contours, f.geom, c.noted);
    EXPECT_NEAR(LeadIn(planner.ChainPiecesOf(1, c.radius1, c.clearance1)), c.lead1, 1e-9);
    EXPECT_NEAR(LeadIn(planner.ChainPiecesOf(1, c.radius2, c.clearance2)), c.lead2, 1e-9);
    const std::int32_t first = planner.ChainsOf(1).front().First;
    const PieceT* second = planner.ChainPiece(first, c.radius2, c.clearance2);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->in);
    EXPECT_NEAR(second->in->y, c.lead2, 1e-9) << "the piece a chain is cut as by the second row";
    // The generators are given the pieces first made for the contour.
    const auto leads = std::move(planner).Finish();
    ASSERT_NE(leads->PiecesOf(1), nullptr);
    EXPECT_NEAR(LeadIn(*leads->PiecesOf(1)), c.lead1, 1e-9);
  }
}

// Once its run has ended the planner has given its pieces away: every
// question fails at once, none reads what is no longer there.
TEST(LeadPlanner, AFinishedPlannerAnswersNothing) {
  Fixture f;
  f.Compile(kPocket);
  ContourIndex contours;
  contours.Sync(f.geom);
  PlannerT planner(contours, f.geom, {});
  const std::int32_t first = planner.ChainsOf(1).front().First;
  EXPECT_NE(planner.ChainPiecesOf(1, 5, 2).size(), 0u);
  const auto leads = std::move(planner).Finish();
  EXPECT_EQ(leads->PiecesOf(1)->size(), 1u);
  // NOLINTBEGIN(bugprone-use-after-move): asking after the run is the fault under test.
  struct Case {
    const char* name;
    void (*ask)(PlannerT&, std::int32_t);
  } cases[] = {
      {"chains", [](PlannerT& p, std::int32_t) { p.ChainsOf(1); }},
      {"chain pieces", [](PlannerT& p, std::int32_t) { p.ChainPiecesOf(1, 5, 2); }},
      {"depth pieces", [](PlannerT& p, std::int32_t) { p.DepthPiecesOf(1, 5, 2); }},
      {"a chain's piece", [](PlannerT& p, std::int32_t k) { p.ChainPiece(k, 5, 2); }},
      {"a verdict", [](PlannerT& p, std::int32_t) { p.Verdict(1, false, 5, 2); }},
      {"a refusal", [](PlannerT& p, std::int32_t) { p.Refuse(3, "no"); }},
      {"finishing again", [](PlannerT& p, std::int32_t) { std::move(p).Finish(); }},
  };
  for (const Case& c : cases) EXPECT_THROW(c.ask(planner, first), std::logic_error) << c.name;
  // NOLINTEND(bugprone-use-after-move)
}

}  // namespace lead_planner_test
