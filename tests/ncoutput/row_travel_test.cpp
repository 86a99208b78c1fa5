// Rows of one tool on a plate and on a boss 20 high: between the rows every
// ISO milling program travels above both rows' retract planes, between the
// holes of a row at the plane its cycle returns to, and the interpreter's
// path (the view's and the simulation's) travels where the programs do. The
// programs are read back by the project's own reader and, the Fanuc ones,
// by LinuxCNC's rs274.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "core/settings_form.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/tnc_program.h"
#include "ncoutput/travel_reading.h"
#include "support/world.h"

namespace row_travel_test {

using P = nc::PostProcessor;
using traveltest::MillRow;
using traveltest::PassageHeights;
using traveltest::PassagesOf;
using traveltest::RapidBelowATop;
using traveltest::SamePassages;

const std::vector<traveltest::Surface> kPart = {{"plate", -50, -50, 250, 200, 0}, {"boss", 80, 80, 180, 150, 20}};
constexpr double kRadius = traveltest::kMillRadius;

// Holes on the plate (label 1), holes, one hole, taps, a pocket and an
// outline on the boss (labels 2 to 5).
const char* kContours =
    "%1\ng81\nx30 y40\nx50 y40\n"
    "%2\ng81\nx100 y100\nx120 y100\n"
    "%3\ng81\nx100 y100\n"
    "%4\ng41\nx130 y100\nx150 y100\nx150 y120\nx130 y120\nx130 y100\n"
    "%5\ng42\nx140 y125\nx160 y125\nx160 y135\nx140 y135\nx140 y125\n";

// The plate's holes return to the plane 2 without the zone, 10 with it; the
// boss's rows have the retract plane 50, their holes return to 22 without
// the zone.
const std::string kPlateHoles = MillRow("Plate holes", 81, 0, 10, 1);
struct Kind {
  const char* name;
  std::string row;
};
const Kind kBossRows[] = {
    {"holes", MillRow("Boss holes", 81, 20, 50, 2)},
    {"one hole", MillRow("Boss hole", 81, 20, 50, 3)},
    {"taps", MillRow("Boss taps", 84, 20, 50, 2, "CM=1.5\n")},
    {"a pocket", MillRow("Boss pocket", 92, 20, 50, 4)},
    {"an outline", MillRow("Boss outline", 92, 20, 50, 5)},
};

using traveltest::Dialect;
using traveltest::TableRun;
const auto& kIso = traveltest::kIsoDialects;
const auto& kTnc = traveltest::kTncDialects;

using Mill = generatortest::GeneratorFixture<nc::GenerateMillingProgram>;

// The program of a table, with the zone or without.
nc::GeneratorResult Program(Mill& m, const std::string& table, bool zone) {
  m.f.program.HoleReturnToRetract = zone;
  EXPECT_EQ(m.Run(kContours, table), "");
  m.in.Options.Plan = zone;
  m.in.Options.Depart = false;
  m.in.Options.M0 = false;
  return m.Generate();
}

// Every dialect reads back as the interpreter travels: between the holes at
// the plane the cycle returns to, to the next row at the higher retract
// plane of the two rows; no rapid passes below the boss's top over it.
TEST(RowTravel, EveryDialectTravelsAsThePathBetweenHolesAndRows) {
  struct Case {
    const Kind& boss;
    bool zone;
    bool bossFirst;
    std::vector<double> heights;  // of the passages, each once
  };
  const Kind &holes = kBossRows[0], &hole = kBossRows[1], &taps = kBossRows[2], &pocket = kBossRows[3],
             &outline = kBossRows[4];
  const Case cases[] = {
      // Between the boss's holes above its top, not at the plate's plane.
      {holes, false, false, {2, 50, 22}},
      {holes, true, false, {10, 50}},
      {taps, false, false, {2, 50, 22}},
      {taps, true, false, {10, 50}},
      // A row of one hole is come down to over its hole.
      {hole, false, false, {2, 50}},
      {hole, true, false, {10, 50}},
      {pocket, false, false, {2, 50}},
      {pocket, true, false, {10, 50}},
      {outline, false, false, {2, 50}},
      {outline, true, false, {10, 50}},
      // Down from the boss: over the boss at its retract plane first.
      {holes, false, true, {22, 50, 2}},
      {holes, true, true, {50, 10}},
      {taps, false, true, {22, 50, 2}},
      {hole, false, true, {50, 2}},
      {pocket, false, true, {50, 2}},
      {outline, true, true, {50, 10}},
  };
  for (const Case& c : cases)
    for (const Dialect& control : kIso) {
      SCOPED_TRACE(std::string(c.boss.name) +
                   (c.bossFirst ? " on the boss, then holes on the plate" : " after holes on the plate") +
                   (c.zone ? ", with the zone, " : ", without the zone, ") + control.name);
      Mill m(3, control.control);
      const std::string table = c.bossFirst ? c.boss.row + kPlateHoles : kPlateHoles + c.boss.row;
      const nc::GeneratorResult program = Program(m, table, c.zone);
      ASSERT_EQ(program.Refusal, "");
      ASSERT_TRUE(program.RefusedRows.empty()) << program.RefusedRows.front();
      const std::vector<traveltest::Passage> drawn = PassagesOf(traveltest::MovesOf(m.f.program));
      EXPECT_EQ(PassageHeights(drawn), c.heights) << traveltest::Describe(drawn);

      TempFolder folder;
      WriteFile(folder.path("program.nc"), generatortest::Join(program.Lines));
      interpretertest::Program read;
      ASSERT_TRUE(read.ReadNcProgram(folder.path("program.nc")));
      EXPECT_TRUE(read.NcLoadErrors.empty());
      const std::vector<traveltest::Move> moves = traveltest::MovesOf(read);
      EXPECT_TRUE(SamePassages(drawn, PassagesOf(moves))) << generatortest::Join(program.Lines);
      EXPECT_EQ(RapidBelowATop(moves, kPart, kRadius), "") << generatortest::Join(program.Lines);
    }
}

// The table of two heights: holes on the plate with the retract plane at
// the safety plane, holes on the boss with the retract plane 50, a pocket on
// the boss after them. Read by rs274, the Fanuc program makes no rapid below
// the boss's top over it and travels where the interpreter's path does; the
// 840C and 840D programs, read back by the project's reader, likewise.
TEST(RowTravel, TheTableOfTwoHeightsTravelsAboveTheBoss) {
  const std::string table =
      "Object=Plate\nName=Plate holes\nTool=Mill 8\nT=1\nQ=8\nS=1000\nFV=100\nFH=300\nCN=81\nCZ0=0\nCZ1=2\nCZ2=10\n"
      "Label=1\n\n" +
      MillRow("Boss holes", 81, 20, 50, 2) + MillRow("Boss pocket", 92, 20, 50, 4);
  for (const bool zone : {false, true}) {
    SCOPED_TRACE(zone ? "with the zone" : "without the zone");
    Mill fanuc(3, P::Fanuc);
    const nc::GeneratorResult program = Program(fanuc, table, zone);
    ASSERT_EQ(program.Refusal, "");
    const std::vector<traveltest::Passage> drawn = PassagesOf(traveltest::MovesOf(fanuc.f.program));
    EXPECT_EQ(PassageHeights(drawn), (zone ? std::vector<double>{2, 50} : std::vector<double>{2, 50, 22, 50}))
        << traveltest::Describe(drawn);
    if (traveltest::Rs274Installed()) {
      const traveltest::Rs274Run run = traveltest::RunRs274({program.Lines}, {{1, 8}});
      EXPECT_EQ(run.told, "") << generatortest::Join(program.Lines);
      ASSERT_FALSE(run.moves.front().empty()) << generatortest::Join(program.Lines);
      EXPECT_EQ(RapidBelowATop(run.moves.front(), kPart, kRadius), "") << generatortest::Join(program.Lines);
      EXPECT_TRUE(SamePassages(drawn, PassagesOf(run.moves.front()))) << generatortest::Join(program.Lines);
    }
    for (const P control : {P::Siemens840C, P::Siemens840D}) {
      SCOPED_TRACE(control == P::Siemens840C ? "840C" : "840D");
      Mill m(3, control);
      const nc::GeneratorResult siemens = Program(m, table, zone);
      ASSERT_EQ(siemens.Refusal, "");
      TempFolder folder;
      WriteFile(folder.path("program.nc"), generatortest::Join(siemens.Lines));
      interpretertest::Program read;
      ASSERT_TRUE(read.ReadNcProgram(folder.path("program.nc")));
      EXPECT_TRUE(read.NcLoadErrors.empty());
      const std::vector<traveltest::Move> moves = traveltest::MovesOf(read);
      EXPECT_EQ(RapidBelowATop(moves, kPart, kRadius), "") << generatortest::Join(siemens.Lines);
      EXPECT_TRUE(SamePassages(drawn, PassagesOf(moves))) << generatortest::Join(siemens.Lines);
    }
  }
}

// Rows in regions along a line, each region with a top of its own and each
// row's retract plane 10 over its own top: the region between two rows may
// stand higher than the retract planes of both, and a row's region higher
// than the retract plane of the row before. In each of Dialects, read back
// (Fanuc by rs274, 840C and 840D by the project's reader, TNC by the
// test's), no rapid passes below a region's top over it, and every travel
// from one region to another is made where the interpreter draws it, at the
// highest retract plane of the program's rows; the interpreter's own path
// passes below no top either.
void ExpectTravelsBetweenRowsAboveEveryRow(const std::vector<Dialect>& dialects) {
  struct Row {
    std::size_t region;
    bool otherTool;
  };
  struct Layout {
    const char* name;
    std::vector<double> tops;  // of the regions in the line
    std::vector<Row> rows;
  };
  const Layout layouts[] = {
      // TNC went across at the plate's plane, 15 below the boss.
      {"a boss after the plate", {0, 25}, {{0, false}, {1, false}}},
      {"the plate after a boss", {0, 25}, {{1, false}, {0, false}}},
      // The ISO programs rose to the higher of the two rows only.
      {"a boss between two rows", {0, 28, 0.5}, {{0, false}, {2, false}, {1, false}}},
      {"a boss between two rows, machined first", {0, 28, 0.5}, {{1, false}, {0, false}, {2, false}}},
      {"a boss between two rows, machined between them", {0, 28, 0.5}, {{0, false}, {1, false}, {2, false}}},
      // After a tool change the tool crossed at the height the last row left.
      {"a tool change before the boss", {0, 25}, {{0, false}, {1, true}}},
      {"a tool change between two rows beside a boss", {0, 28, 0.5}, {{0, false}, {2, true}, {1, true}}},
  };
  const std::vector<traveltest::RowKind>& kinds = traveltest::RowKinds();

  traveltest::TravelJudge judge;
  int tables = 0;
  for (const Layout& layout : layouts)
    for (std::size_t k = 0; k < kinds.size(); ++k)
      for (const bool zone : {false, true}) {
        std::string contours, table, name = std::string(layout.name) + ":";
        std::vector<traveltest::Surface> regions;
        for (std::size_t r = 0; r < layout.tops.size(); ++r) {
          regions.push_back(traveltest::RegionAt(r, layout.tops[r]));
          contours += traveltest::RegionContours(r);
        }
        // The rows' kinds turn, so that each kind stands in each place.
        for (std::size_t i = 0; i < layout.rows.size(); ++i) {
          const Row& row = layout.rows[i];
          const traveltest::RowKind& kind = kinds[(k + i) % kinds.size()];
          const double top = layout.tops[row.region];
          table += traveltest::RegionRow(kind, row.region, top, top + 10, row.otherTool ? "Mill 8 B" : "Mill 8",
                                         row.otherTool ? 2 : 1);
          name += std::string(i == 0 ? " " : ", ") + kind.name + " in region " + std::to_string(row.region + 1) +
                  (row.otherTool ? " (tool 2)" : "");
        }
        name += zone ? "; with the zone" : "; without the zone";
        ++tables;
        SCOPED_TRACE(name);
        TableRun run(contours, table, zone);
        EXPECT_EQ(RapidBelowATop(run.path, regions, kRadius), "") << "the interpreter's path";
        for (const Dialect& dialect : dialects) {
          SCOPED_TRACE(dialect.name);
          const nc::GeneratorResult program = run.Program(dialect.control);
          ASSERT_EQ(program.Refusal, "");
          ASSERT_TRUE(program.RefusedRows.empty()) << program.RefusedRows.front();
          judge.Judge(name + ", " + dialect.name, dialect.control, program.Lines, regions, run.path);
        }
      }
  std::cout << "rows in a line: " << tables << " tables in " << dialects.size() << " dialects\n";
  if (!judge.JudgeFanuc()) GTEST_SKIP() << "rs274 is not installed: the Fanuc programs were not run";
}

TEST(RowTravel, EveryIsoDialectTravelsBetweenRowsAboveEveryRow) {
  ExpectTravelsBetweenRowsAboveEveryRow({std::begin(kIso), std::end(kIso)});
}

TEST(RowTravel, EveryTncModelTravelsBetweenRowsAboveEveryRow) {
  ExpectTravelsBetweenRowsAboveEveryRow({std::begin(kTnc), std::end(kTnc)});
}

// The heights at which the tool starts to cut after a rapid, each once, in
// the order met.
std::vector<double> CutStarts(const std::vector<traveltest::Move>& moves) {
  std::vector<double> heights;
  bool rapid = true;
  for (const traveltest::Move& m : moves) {
    if (!m.rapid && rapid &&
        std::none_of(heights.begin(), heights.end(), [&m](double z) { return std::fabs(z - m.from[2]) < 1e-6; }))
      heights.push_back(m.from[2]);
    rapid = m.rapid;
  }
  return heights;
}

// The safety distance a row types is the plane every program comes down to
// at rapid before it cuts, where the view draws the plunge: held to 1..10.
// The programs wrote a typed 0.5 and 15 as they stood while the view drew
// at 1 and 10.
TEST(RowTravel, EveryDialectComesDownToTheSafetyPlaneTheViewDraws) {
  const struct {
    const char* typed;
    double plane;  // over the surface
  } distances[] = {{"0.5", 1}, {"15", 10}, {"3", 3}, {"-4", 4}};
  std::vector<Dialect> dialects(std::begin(kIso), std::end(kIso));
  dialects.insert(dialects.end(), std::begin(kTnc), std::end(kTnc));
  constexpr double top = 5;
  std::vector<std::vector<std::string>> fanuc;
  std::vector<std::string> fanucNames;
  for (const auto& distance : distances)
    for (const traveltest::RowKind& kind : traveltest::RowKinds()) {
      std::string row = traveltest::RegionRow(kind, 0, top, top + 20);
      row.replace(row.find("CZ1=2"), 5, std::string("CZ1=") + distance.typed);
      const std::vector<double> plane = {top + distance.plane};
      TableRun run(traveltest::RegionContours(0), row, false);
      // Down to the safety plane at rapid, whatever the panel's feed into
      // the working area.
      run.g.in.Options.Rapid = "max";
      EXPECT_EQ(CutStarts(run.path), plane) << "the view, " << kind.name << ", CZ1 " << distance.typed;
      for (const Dialect& dialect : dialects) {
        const P control = dialect.control;
        const std::string name = std::string(kind.name) + ", CZ1 " + distance.typed + ", " + dialect.name;
        SCOPED_TRACE(name);
        const nc::GeneratorResult program = run.Program(control);
        ASSERT_EQ(program.Refusal, "");
        if (control == P::Fanuc) {
          fanuc.push_back(program.Lines);
          fanucNames.push_back(name);
          continue;
        }
        std::string told;
        EXPECT_EQ(CutStarts(traveltest::ReadBack(control, program.Lines, told)), plane)
            << generatortest::Join(program.Lines);
        EXPECT_EQ(told, "");
      }
    }
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed: the Fanuc programs were not run";
  const traveltest::Rs274Run run = traveltest::RunRs274(fanuc, {{1, 8}});
  EXPECT_EQ(run.told, "");
  for (std::size_t k = 0; k < fanuc.size(); ++k) {
    SCOPED_TRACE(fanucNames[k] + " in rs274");
    const std::size_t typed = k / traveltest::RowKinds().size();
    EXPECT_EQ(CutStarts(run.moves[k]), std::vector<double>{top + distances[typed].plane})
        << generatortest::Join(fanuc[k]);
  }
}

}  // namespace row_travel_test
