// Drilling cycles and the control's own programs as the NC reader draws
// them, in each dialect.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/novalue.h"
#include "interpreter_helpers.h"
#include "machining/program_form.h"
#include "nc_reader_fixture.h"

namespace nc_cycles_test {

using interpretertest::A;
using interpretertest::L;
using interpretertest::Move;
using interpretertest::rapid;
using interpretertest::SameMoves;
using interpretertest::V;
using ncreadertest::Reader;
constexpr double pi = std::numbers::pi;

// A program and the moves it draws.
struct ProgramCase {
  const char* name;
  std::string program;
  std::vector<Move> moves;
};

// Reads each program: its moves, and no load error.
void ExpectMovesWithoutErrors(const std::vector<ProgramCase>& cases) {
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    EXPECT_TRUE(r.Read(c.program));
    EXPECT_TRUE(SameMoves(r.program, c.moves));
    EXPECT_TRUE(r.program.NcLoadErrors.empty());
  }
}

// A plain cycle call runs once where the tool stands; a modal call after
// each following line that moves the tool, never in the line that sets it,
// nor after a line that moves nothing.
TEST(NcReader, CycleCallsAreDrawnWhereTheyRun) {
  ExpectMovesWithoutErrors({
      {"a plain call where the tool stands, at the feed of its own line",
       "G0 X0 Y0 Z10 F200\nCYCLE81(10, 0, 2, -5) F50\nG0 X20\n",
       {V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 50), V(0, 0, -5, 10, rapid), L(0, 0, 10, 20, 0, 10, rapid)}},
      {"a modal call after each line that moves, until MCALL alone",
       "G0 X30 Y0 Z10\nMCALL CYCLE90(10,0,2,0,,4)\n(no move)\nF100\nX40\nZ15\nMCALL\nX50\n",
       {L(30, 0, 10, 40, 0, 10, rapid), V(40, 0, 10, 2, rapid), V(40, 0, 2, 0, 0), A(40, 0, 4, 0, 2 * pi, 0, 0),
        V(40, 0, 0, 10, rapid), V(40, 0, 10, 15, rapid), V(40, 0, 15, 2, rapid), V(40, 0, 2, 0, 0),
        A(40, 0, 4, 0, 2 * pi, 0, 0), V(40, 0, 0, 10, rapid), L(40, 0, 10, 50, 0, 10, rapid)}},
      // The tool stood on the first hole when the call was set: only the
      // holes moved to after it are drilled.
      {"the first hole of a call set over it is not drilled",
       "G0 X10 Y10 Z7.5 F100\nMCALL CYCLE81(7.5,-1,2,-11,,)\nX30\nY40\nMCALL\n",
       {L(10, 10, 7.5, 30, 10, 7.5, rapid), V(30, 10, 7.5, 1, rapid), V(30, 10, 1, -11, 100),
        V(30, 10, -11, 7.5, rapid), L(30, 10, 7.5, 30, 40, 7.5, rapid), V(30, 40, 7.5, 1, rapid),
        V(30, 40, 1, -11, 100), V(30, 40, -11, 7.5, rapid)}},
      {"every hole of a call set elsewhere is drilled",
       "G0 X30 Y10 Z7.5 F100\nMCALL CYCLE81(7.5,-1,2,-11,,)\nX10 Y10\nX30\nY40\nMCALL\n",
       {L(30, 10, 7.5, 10, 10, 7.5, rapid), V(10, 10, 7.5, 1, rapid), V(10, 10, 1, -11, 100),
        V(10, 10, -11, 7.5, rapid), L(10, 10, 7.5, 30, 10, 7.5, rapid), V(30, 10, 7.5, 1, rapid),
        V(30, 10, 1, -11, 100), V(30, 10, -11, 7.5, rapid), L(30, 10, 7.5, 30, 40, 7.5, rapid),
        V(30, 40, 7.5, 1, rapid), V(30, 40, 1, -11, 100), V(30, 40, -11, 7.5, rapid)}},
  });
}

TEST(NcReader, ParseCycleCallReadsPlanesDepthsAndKind) {
  struct Case {
    std::string line;
    int active;
    double top, bottom, radius, feed;
  };
  const Case cases[] = {
      {" CYCLE81(10,0,2,-5) ", 1, 2, -5, 0, 7},
      {" CYCLE83(10, 1, -3, 6, 2) ", 1, 4, -1, 0, 7},
      {" CYCLE82(10,0,2,,,9999) ", 1, 2, 0 - 65535, 0, 7},
      {" CYCLE840(10,0,2,5) ", 1, 2, -5, 0, 0},
      {" CYCLE90(10,0,2,5,,9998) ", 1, 2, -5, 9998, 0},
      {" CYCLE90(10,0,2,5,,9999) ", 1, 2, -5, 0, 0},
      {" CYCLE81 ", 0, 0, 0, 0, 0},
      {" CYCLE81)(1,2) ", 0, 0, 0, 0, 0},
      {" CYCLE800(1,2,3,4) ", 0, 0, 0, 0, 0},
      {" CYCLE81() ", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Reader r;
    r.program.ParseCycleCall(c.line, 7);
    EXPECT_EQ(r.program.NcCycleActive, c.active) << c.line;
    EXPECT_EQ(r.program.NcCycleTopZ, c.top) << c.line;
    EXPECT_EQ(r.program.NcCycleBottomZ, c.bottom) << c.line;
    EXPECT_EQ(r.program.NcCycleRadius, c.radius) << c.line;
    EXPECT_EQ(r.program.NcCycleFeed, c.feed) << c.line;
    EXPECT_EQ(r.program.NcCycleModal, 0) << c.line;
  }
}

// Drilling cycles as the controls run them.
TEST(NcReader, DrillingCyclesOfEachForm) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      {"fanuc G99 then G98, cancelled by G80",
       "G0 X0 Y0 Z10 F200\nG99 G81 X10 Y10 R2 Z-5 F50\nX20\nG98 X30\nG80\nG0 X40\n",
       {L(0, 0, 10, 10, 10, 10, rapid), V(10, 10, 10, 2, rapid), V(10, 10, 2, -5, 50), V(10, 10, -5, 2, rapid),
        L(10, 10, 2, 20, 10, 2, rapid), V(20, 10, 2, -5, 50), V(20, 10, -5, 2, rapid),
        L(20, 10, 2, 30, 10, 2, rapid), V(30, 10, 2, -5, 50), V(30, 10, -5, 10, rapid),
        L(30, 10, 10, 40, 10, 10, rapid)}},
      // A G8x block within the series keeps the plane where it began.
      {"fanuc G99 then G98 in a block of its own",
       "G0 X0 Y0 Z10 F200\nG99 G81 X10 Y10 R2 Z-5 F50\nG98 G81 X30\nG80\nG1 X40\n",
       {L(0, 0, 10, 10, 10, 10, rapid), V(10, 10, 10, 2, rapid), V(10, 10, 2, -5, 50), V(10, 10, -5, 2, rapid),
        L(10, 10, 2, 30, 10, 2, rapid), V(30, 10, 2, -5, 50), V(30, 10, -5, 10, rapid),
        L(30, 10, 10, 40, 10, 10, 50)}},
      {"fanuc series across kinds, incremental planes from where it began",
       "G0 X0 Y0 Z10\nG91 G99 G81 X10 Y10 R-8 Z-7 F50\nG98 G82 X20 R-8 Z-7 P1\nG90 G80\n",
       {L(0, 0, 10, 10, 10, 10, rapid), V(10, 10, 10, 2, rapid), V(10, 10, 2, -5, 50), V(10, 10, -5, 2, rapid),
        L(10, 10, 2, 30, 10, 2, rapid), V(30, 10, 2, -5, 50), V(30, 10, -5, 10, rapid)}},
      {"fanuc at the position reached, ended by a motion word",
       "G0 X0 Y0 Z10\nG98 G85 R1 Z-3 F20\nG1 X5 F9\n",
       {V(0, 0, 10, 1, rapid), V(0, 0, 1, -3, 20), V(0, 0, -3, 10, 20), L(0, 0, 10, 5, 0, 10, 9)}},
      {"fanuc incremental planes", "G0 X0 Y0 Z10\nG91 G99 G81 R-8 Z-7 F20\n",
       {V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 20), V(0, 0, -5, 2, rapid)}},
      {"840C", "G0 X0 Y0 Z10 F200\nG81 R2=2 R3=-5 R10=7 F50\nX20\nG80\n",
       {V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 50), V(0, 0, -5, 7, rapid), L(0, 0, 7, 20, 0, 7, rapid),
        V(20, 0, 7, 2, rapid), V(20, 0, 2, -5, 50), V(20, 0, -5, 7, rapid)}},
      // Siemens writes an R parameter's exponent after EX.
      {"840C planes in exponent notation", "G0 X0 Y0 Z10 F200\nG81 R2=0.2EX1 R3=-500EX-2 R10=7 F50\nG80\n",
       {V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 50), V(0, 0, -5, 7, rapid)}},
      // The depth is the absolute bottom; the feed on the call line drills.
      {"840D", "G0 X20 Y0 Z10 F200\nMCALL CYCLE82(10,-1,2,-11,,1) F80\nX0\nX20\nMCALL\n",
       {L(20, 0, 10, 0, 0, 10, rapid), V(0, 0, 10, 1, rapid), V(0, 0, 1, -11, 80), V(0, 0, -11, 10, rapid),
        L(0, 0, 10, 20, 0, 10, rapid), V(20, 0, 10, 1, rapid), V(20, 0, 1, -11, 80), V(20, 0, -11, 10, rapid)}},
      // The cycle's block takes the tool to the first hole.
      {"840C with the first hole in the cycle's block",
       "G0 X20 Y0 Z10 F200\nG81 X0 Y0 R2=2 R3=-5 R10=7 F50\nX20\nG80\n",
       {L(20, 0, 10, 0, 0, 10, rapid), V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 50), V(0, 0, -5, 7, rapid),
        L(0, 0, 7, 20, 0, 7, rapid), V(20, 0, 7, 2, rapid), V(20, 0, 2, -5, 50), V(20, 0, -5, 7, rapid)}},
  };
  for (const Case& c : cases) {
    Reader r;
    EXPECT_TRUE(r.Read(c.program)) << c.name;
    EXPECT_TRUE(SameMoves(r.program, c.moves)) << c.name;
  }
}

// Programs of the control that a file calls without holding them are no
// load errors; a program of that number that the file holds is its own.
TEST(NcReader, CallsOfTheControlsOwnProgramsAreNoLoadErrors) {
  struct Case {
    const char* name;
    const char* text;
    int moves;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"the 840C turning tapping cycle",
       "G0 X40 Z5\nG1 X0 F1\nR2=5 R3=-20 R4=0 R6=0 R7=3 R8=1 R9=1.5 R10=5 L84\nG1 X40\nM30\n", 2, {}},
      {"the departure of a turning program", "M98 P100\nL100\nG0 X40 Z5\nG1 X0 F1\nM30\n", 1, {}},
      {"a pocket cycle without its parameters draws nothing",
       "G0 X0 Y0 Z10\nM98 P701\nG1 X5 F1\nM30\n", 1, {}},
      {"a program 701 the file holds is followed",
       "G0 X0 Y0 Z10\nM98 P701\nM30\nO701\nG91 G1 X5 F1\nM99\n", 1, {}},
      {"any other missing program is still named", "G0 X0 Y0 Z10\nM98 P704\nG1 X5 F1\nM30\n", 1, {" P704, 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    r.Read(c.text);
    EXPECT_EQ(r.program.ProgramElementCount, c.moves);
    std::vector<std::string> errors = c.errors;
    for (std::string& e : errors) e = r.settings.Messages.NcSubprogramMissing + e;
    EXPECT_EQ(r.program.NcLoadErrors, errors);
  }
}

// The programs of the control that milling programs call with their values
// in parameters (701 pocket, 702 bore milling, 703 thread milling): a hole
// at each position the call serves, from the safety plane down to the
// bottom, and the circle of the diameter there; the turning programs of
// the control draw nothing.
TEST(NcCycles, ControlProgramsDrawTheirHolesInEachDialect) {
  ExpectMovesWithoutErrors({
      {"fanuc pocket 701 at its own feed",
       "G0 X0 Y0 Z10 F500\n#101=10\n#102=2\n#103=-5\n#104=40\n#105=300\n#107=8\nM98 P701\nG0 X20\nM30\n",
       {V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 40), A(0, 0, 4, 0, 2 * pi, -5, 0), L(0, 0, 10, 20, 0, 10, rapid)}},
      {"fanuc bore milling 702 at the circle's feed, without a diameter no circle",
       "G0 X0 Y0 Z10 F500\n#102=2\n#103=-5\n#105=300\nM98 P702\nG0 X20\nM30\n",
       {V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 300), L(0, 0, 10, 20, 0, 10, rapid)}},
      {"840C thread milling 703 at the feed in force",
       "G0 X0 Y0 Z10 F500\nR2=2 R3=-5 R7=10\nL703\nG0 X20\nM30\n",
       {V(0, 0, 10, 2, rapid), V(0, 0, 2, -5, 500), A(0, 0, 5, 0, 2 * pi, -5, 0), L(0, 0, 10, 20, 0, 10, rapid)}},
      // A modal call is drawn after each following line that moves, where
      // that line left the tool.
      {"840D modal call after every following line that moves",
       "G0 X0 Y0 Z10\nR2=2 R3=-5 R4=40 R7=0\nMCALL L701\nX20\nX30\nMCALL\nX40\nM30\n",
       {L(0, 0, 10, 20, 0, 10, rapid), V(20, 0, 10, 2, rapid), V(20, 0, 2, -5, 40), L(20, 0, 10, 30, 0, 10, rapid),
        V(30, 0, 10, 2, rapid), V(30, 0, 2, -5, 40), L(30, 0, 10, 40, 0, 10, rapid)}},
      {"without its planes a pocket draws nothing", "G0 X0 Y0 Z10\n#103=-5\nM98 P701\nG1 X5 F1\nM30\n",
       {L(0, 0, 10, 5, 0, 10, 1)}},
      {"the turning programs of the control draw nothing",
       "G0 X40 Z5\nG1 X0 F1\nR2=5 R3=-20 R9=1.5 L84\nL97\nM98 P100\nG1 X40\nM30\n",
       {L(5, 20, 0, 5, 0, 0, 1), L(5, 0, 0, 5, 20, 0, 1)}},
  });
}

// Tapping as it cuts in every dialect: the feed down to the bottom and the
// feed out at the cycle's feed (Fanuc's F; 840C's pitch R9 and 840D's pitch
// times the speed), at each position; then the return plane. The Fanuc
// rows are as LinuxCNC's rs274 runs them: G98 feeds out to the starting
// plane, G99 to the R plane.
TEST(NcCycles, TappingFeedsInAndOutAtTheCycleFeed) {
  ExpectMovesWithoutErrors({
      {"fanuc G98 then G99",
       "G0 X0 Y0 Z20 S500 M3\nG98 G84 X10 Y10 R7.5 Z-11 F750\nX30\nG99 X30 Y40\nG80\n",
       {L(0, 0, 20, 10, 10, 20, rapid), V(10, 10, 20, 7.5, rapid), V(10, 10, 7.5, -11, 750),
        V(10, 10, -11, 20, 750), L(10, 10, 20, 30, 10, 20, rapid), V(30, 10, 20, 7.5, rapid),
        V(30, 10, 7.5, -11, 750), V(30, 10, -11, 20, 750), L(30, 10, 20, 30, 40, 20, rapid),
        V(30, 40, 20, 7.5, rapid), V(30, 40, 7.5, -11, 750), V(30, 40, -11, 7.5, 750)}},
      {"840C: out to the R plane, then to R10",
       "G0 X0 Y0 Z20 S500 M3\nG84 R2=2 R3=-11 R6=0 R8=1 R9=1.5 R10=20\nX10\nG80\n",
       {V(0, 0, 20, 2, rapid), V(0, 0, 2, -11, 750), V(0, 0, -11, 2, 750), V(0, 0, 2, 20, rapid),
        L(0, 0, 20, 10, 0, 20, rapid), V(10, 0, 20, 2, rapid), V(10, 0, 2, -11, 750), V(10, 0, -11, 2, 750),
        V(10, 0, 2, 20, rapid)}},
      {"840D: the lead PIT times the speed SST, out to the safety plane, then to RTP",
       "G0 X10 Y0 Z20 S100 M3\nMCALL CYCLE84(20,0,2,-11,,0,3,,1.5,0,500,500)\nX0\nX10\nMCALL\n",
       {L(10, 0, 20, 0, 0, 20, rapid), V(0, 0, 20, 2, rapid), V(0, 0, 2, -11, 750), V(0, 0, -11, 2, 750),
        V(0, 0, 2, 20, rapid), L(0, 0, 20, 10, 0, 20, rapid), V(10, 0, 20, 2, rapid), V(10, 0, 2, -11, 750),
        V(10, 0, -11, 2, 750), V(10, 0, 2, 20, rapid)}},
      {"840D: the thread size MPIT 10 taps at the M10 coarse lead 1.5",
       "G0 X0 Y0 Z20\nCYCLE84(20,0,2,-11,,0,3,10,,0,400)\nG0 X10\n",
       {V(0, 0, 20, 2, rapid), V(0, 0, 2, -11, 600), V(0, 0, -11, 2, 600), V(0, 0, 2, 20, rapid),
        L(0, 0, 20, 10, 0, 20, rapid)}},
      {"840D: a left-hand M24 and its own lead given as PIT too",
       "G0 X0 Y0 Z20\nCYCLE84(20,0,2,-11,,0,4,-24,-3,0,100)\nG0 X10\n",
       {V(0, 0, 20, 2, rapid), V(0, 0, 2, -11, 300), V(0, 0, -11, 2, 300), V(0, 0, 2, 20, rapid),
        L(0, 0, 20, 10, 0, 20, rapid)}},
      {"840D with a compensating chuck: at the spindle speed in force",
       "G0 X0 Y0 Z20 S400 M3\nCYCLE840(20,0,2,-11,,0,3,0,0,0,1.25)\nG0 X10\n",
       {V(0, 0, 20, 2, rapid), V(0, 0, 2, -11, 500), V(0, 0, -11, 2, 500), V(0, 0, 2, 20, rapid),
        L(0, 0, 20, 10, 0, 20, rapid)}},
      {"840D with a compensating chuck: MPIT 8",
       "G0 X0 Y0 Z20 S400 M3\nCYCLE840(20,0,2,-11,,0,3,0,0,8)\nG0 X10\n",
       {V(0, 0, 20, 2, rapid), V(0, 0, 2, -11, 500), V(0, 0, -11, 2, 500), V(0, 0, 2, 20, rapid),
        L(0, 0, 20, 10, 0, 20, rapid)}},
  });
}

// The return plane of a Siemens drilling call (840D RTP, 840C R10) is the
// plane the tool travels at between the holes.
TEST(NcCycles, SiemensHolesTravelAtTheirReturnPlane) {
  ExpectMovesWithoutErrors({
      {"840D RTP above the start", "G0 X30 Y0 Z7.5 F100\nMCALL CYCLE81(20,-1,2,-11,,)\nX0\nX30\nMCALL\n",
       {L(30, 0, 7.5, 0, 0, 7.5, rapid), V(0, 0, 7.5, 1, rapid), V(0, 0, 1, -11, 100), V(0, 0, -11, 20, rapid),
        L(0, 0, 20, 30, 0, 20, rapid), V(30, 0, 20, 1, rapid), V(30, 0, 1, -11, 100), V(30, 0, -11, 20, rapid)}},
      {"840C R10 above the start", "G0 X0 Y0 Z7.5 F100\nG81 R2=1 R3=-11 R10=20\nX30\nG80\n",
       {V(0, 0, 7.5, 1, rapid), V(0, 0, 1, -11, 100), V(0, 0, -11, 20, rapid), L(0, 0, 20, 30, 0, 20, rapid),
        V(30, 0, 20, 1, rapid), V(30, 0, 1, -11, 100), V(30, 0, -11, 20, rapid)}},
  });
  // Without a return plane the reader knows no plane the cycle ends at: the
  // next move starts where the line before the cycle left the tool, and the
  // call is told.
  Reader r;
  EXPECT_TRUE(r.Read("G0 X0 Y0 Z10\nMCALL CYCLE90(9999,0,2,-5,,4)\nZ20\nZ30\nMCALL\n"));
  EXPECT_TRUE(SameMoves(r.program, {V(0, 0, 10, 20, rapid), V(0, 0, 20, 2, rapid), V(0, 0, 2, -5, 0),
                                    A(0, 0, 4, 0, 2 * pi, -5, 0), V(0, 0, 20, 30, rapid), V(0, 0, 30, 2, rapid),
                                    V(0, 0, 2, -5, 0), A(0, 0, 4, 0, 2 * pi, -5, 0)}));
  EXPECT_EQ(r.program.NcLoadErrors, std::vector<std::string>{r.settings.Messages.NcCycleValueMissing + " CYCLE90 RTP, 2"});
}

}  // namespace nc_cycles_test
