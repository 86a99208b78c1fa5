// Rows of one tool on a plate and on a boss 20 high: between the rows every
// ISO milling program travels above both rows' retract planes, between the
// holes of a row at the plane its cycle returns to, and the interpreter's
// path (the view's and the simulation's) travels where the programs do. The
// programs are read back by the project's own reader and, the Fanuc ones,
// by LinuxCNC's rs274.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_form.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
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

const struct {
  P control;
  const char* name;
} kControls[] = {{P::Fanuc, "Fanuc"}, {P::Siemens840C, "840C"}, {P::Siemens840D, "840D"}};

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
    for (const auto& control : kControls) {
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

}  // namespace row_travel_test
