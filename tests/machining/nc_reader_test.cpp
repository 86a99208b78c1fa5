#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "interpreter_helpers.h"
#include "machining/program_form.h"
#include "support/world.h"

namespace {

using interpretertest::A;
using interpretertest::L;
using interpretertest::Move;
using interpretertest::Program;
using interpretertest::rapid;
using interpretertest::SameMoves;
constexpr double pi = std::numbers::pi;

std::string Data(const std::string& name) { return std::string(ZARNO_TEST_DATA) + "/ncreader/" + name; }

struct Reader {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TempFolder folder;
  Program program;

  // Reads Text from a file of its own.
  bool Read(const std::string& text, const std::string& name = "program.nc") {
    WriteFile(folder.path(name), text);
    return program.ReadNcProgram(folder.path(name));
  }
  const TFormaProgram::GeomT& Element(int i) const { return *program.ProgramElement(i); }
  int Messages() const {
    int n = 0;
    for (const auto& asked : world.Platform.AskedLog) n += asked.kind == "message";
    return n;
  }
};

TEST(NcReader, MillingFileGivesItsMovesWithTheirModalState) {
  Reader r;
  ASSERT_TRUE(r.program.ReadNcProgram(Data("milling.nc")));
  EXPECT_EQ(r.program.NcProgramKind, 3);
  EXPECT_TRUE(SameMoves(r.program, {
                                       L(0, 0, 5, 0, 0, -2, 100),
                                       L(0, 0, -2, 10, 0, -2, 100, 1),
                                       A(10, 10, 10, 3 * pi / 2, 0, -2, 100, 1),
                                       A(30, 10, -10, pi, 3 * pi / 2, -2, 100, 1),
                                       A(25, 0, -5, 0, -2 * pi, -2, 100, 1),
                                       L(30, 0, -2, 0, 0, -2, 100, 1),
                                       L(0, 0, -2, 0, 0, 5, rapid),
                                   }));
  const auto& arc = r.Element(3);
  EXPECT_EQ(arc.ProcessName, "N40 G3 X20 Y10 I0 J10");
  EXPECT_EQ(arc.ToolNumber, 1);
  EXPECT_EQ(arc.ToolName, "1");
  EXPECT_EQ(arc.SpindleSpeed, 1000);  // 1000.5 rounds to even
  EXPECT_EQ(arc.HelixDepth, 0);
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_TRUE(r.program.ScrollBarTool.Enabled);
  EXPECT_EQ(r.program.ScrollBarTool.Max, 8);
}

TEST(NcReader, TurningFileTakesXAsDiameterAcrossAndZAlong) {
  Reader r;
  ASSERT_TRUE(r.program.ReadNcProgram(Data("turning.nc")));
  EXPECT_EQ(r.program.NcProgramKind, 2);
  EXPECT_TRUE(SameMoves(r.program, {
                                       L(0, 10, 0, -10, 20, 0, 0.2),
                                       A(-20, 20, 10, 0, pi / 2, 0, 0.2),
                                       L(-20, 30, 0, -25, 30, 0, 0.2),
                                   }));
  EXPECT_EQ(r.Element(1).ToolName, "TURN 1");
  EXPECT_EQ(r.Element(1).ToolNumber, 0);
}

// The program the ISO milling generator writes for three holes drilled by
// a modal Siemens call (its expected output in the generator's tests): the
// holes where the generator put them, from the call's top to its bottom.
TEST(NcReader, ReadsBackTheHolesOfTheIsoMillingGenerator) {
  std::string all;
  ASSERT_TRUE(textfile::ReadText(std::string(ZARNO_TEST_DATA) + "/ncoutput/iso_mill_programs.txt", all));
  const std::string name = "== drilling over the safety plane 840d\n";
  const std::size_t from = all.find(name);
  ASSERT_NE(from, std::string::npos);
  const std::size_t to = all.find("\n==\n", from + name.size());
  ASSERT_NE(to, std::string::npos);
  Reader r;
  ASSERT_TRUE(r.Read(all.substr(from + name.size(), to - from - name.size())));
  EXPECT_TRUE(SameMoves(r.program, {
                                       L(10, 10, 7.5, 10, 10, 1, rapid),
                                       L(10, 10, 1, 10, 10, -12, rapid),  // no F before the call
                                       L(10, 10, 7.5, 30, 10, 7.5, rapid),
                                       L(30, 10, 7.5, 30, 10, 1, rapid),
                                       L(30, 10, 1, 30, 10, -12, rapid),
                                       L(30, 10, 7.5, 30, 40, 7.5, rapid),
                                       L(30, 40, 7.5, 30, 40, 1, rapid),
                                       L(30, 40, 1, 30, 40, -12, rapid),
                                   }));
  EXPECT_EQ(r.Element(2).ToolNumber, 5);
  EXPECT_EQ(r.Element(2).SpindleSpeed, 1000);
  EXPECT_EQ(r.Element(2).ProcessName, "G0 G43 H5 Z7.5 S1000 M3");
}

// Programs after a rapid to (0, 0, 0): the moves they make.
TEST(NcReader, MovesAndArcsOfSmallPrograms) {
  struct Case {
    std::string program;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      {"G2 X10 Y0 I5 J0 F100", {A(5, 0, -5, pi, 0, 0, 100)}},
      {"G3 X10 Y0 R5 F50", {A(5, 0, 5, pi, 0, 0, 50)}},
      {"G2 X10 Y10 R10 F50", {A(10, 0, -10, pi, pi / 2, 0, 50)}},
      {"G2 X10 Y10 R-10 F50", {A(0, 10, -10, 3 * pi / 2, 0, 0, 50)}},
      {"G2 X10 Y10 CR=-10 F50", {A(0, 10, -10, 3 * pi / 2, 0, 0, 50)}},
      // No centre: the move stays straight.
      {"G2 X10 Y0 F20", {L(0, 0, 0, 10, 0, 0, 20)}},
      {"G2 X100 Y0 R1 F20", {L(0, 0, 0, 100, 0, 0, 20)}},
      // A centre move back to its start is a whole circle, helical here.
      {"G3 X0 Y0 Z-2 I5 J0 F30", {A(5, 0, 5, pi, 3 * pi, -2, 30)}},
      {"G91 G1 X5 Y-5 F10\nX5", {L(0, 0, 0, 5, -5, 0, 10), L(5, -5, 0, 10, -5, 0, 10)}},
      // Compensation: a G40 line still carries the old one; a G40 alone
      // does nothing.
      {"G41 G1 X10 F1\nG40\nX20\nG40 G1 X30\nX40",
       {L(0, 0, 0, 10, 0, 0, 1, 1), L(10, 0, 0, 20, 0, 0, 1, 1), L(20, 0, 0, 30, 0, 0, 1, 1),
        L(30, 0, 0, 40, 0, 0, 1, 0)}},
      {"G42 G0 X10\nG1 X20 F7 G0", {L(0, 0, 0, 10, 0, 0, rapid, 2), L(10, 0, 0, 20, 0, 0, 7, 2)}},
  };
  for (const Case& c : cases) {
    Reader r;
    EXPECT_TRUE(r.Read("G0 X0 Y0 Z0\n" + c.program + "\n")) << c.program;
    EXPECT_TRUE(SameMoves(r.program, c.moves)) << c.program;
  }
}

TEST(NcReader, HelixAndIncrementsOnUnsetCoordinates) {
  Reader r;
  // The increments before the first absolute position go nowhere.
  ASSERT_TRUE(r.Read("G91 G1 X-10 Y5 Z1 F10\nG90 G0 X10 Y0 Z0\nG3 X0 Y10 Z-3 I-10 J0 F30\n"));
  ASSERT_TRUE(SameMoves(r.program, {A(0, 0, 10, 0, pi / 2, -3, 30)}));
  EXPECT_EQ(r.Element(1).HelixDepth, 3);
}

// Lines as they may be written, after "G0 X0 Y0 Z0 F5" and "G1": where the
// tool ends up (no move: it stays at the origin).
TEST(NcReader, PreparesEachLineBeforeReadingItsWords) {
  struct Case {
    std::string line;
    double x, y;
  };
  const Case cases[] = {
      {"G1X10Y20", 10, 20},
      {"G01X10.Y20.", 10, 20},
      // Only the first occurrence of each word is separated: "20X30" is no
      // number, so Y is absent.
      {"G1X10Y20X30", 10, 0},
      {"g1 x10 y20", 10, 20},
      {"G1\tX10\tY20", 10, 20},
      {"N10 G1 X10 Y20", 10, 20},
      {"G1 X+10 Y+20", 10, 20},
      {"G1 X10 (Y99) Y20", 10, 20},
      {"G1 X10 Y20 (X99", 10, 20},
      {"G1 X10 Y20 ; X99", 10, 20},
      {"G1 X10 Y20 ) X99 (", 10, 20},
      {"(G1 X10 Y20)", 0, 0},
      {"G1 X10..5 Y20", 0, 20},
      {"G1 X10 Y20 FOO=3 Q7", 10, 20},
      // The skip list with its blanks; without them the line moves.
      {"G92 X10 Y20", 0, 0},
      {"G92X10 Y20", 10, 20},
      {"G4 X10 Y20", 0, 0},
      {"G04X10 Y20", 0, 0},
      {"G54 X10 Y20", 0, 0},
      {"G76 X10 Y20", 0, 0},
      {"/G1 X10 Y20", 0, 0},
      {"&G1 X10 Y20", 0, 0},
      {"M0 X10 Y20", 0, 0},
      {"M01 X10 Y20", 0, 0},
      {"M3 X10 Y20", 10, 20},
      {"MAIN.MPF X10 Y20", 10, 20},
      {"X10 Y20 MPF", 0, 0},
      {"M30 X10 Y20", 0, 0},
      {"X10 Y20 M02", 0, 0},
  };
  for (const Case& c : cases) {
    Reader r;
    r.Read("G0 X0 Y0 Z0 F5\nG1 X0.5\nG1 X0\n" + c.line + "\nG1 Z-1\n");
    std::vector<Move> moves = {L(0, 0, 0, 0.5, 0, 0, 5), L(0.5, 0, 0, 0, 0, 0, 5)};
    if (c.x != 0 || c.y != 0) moves.push_back(L(0, 0, 0, c.x, c.y, 0, 5));
    const bool ended = c.line.starts_with("M30") || c.line.ends_with("M02");
    if (!ended) moves.push_back(L(c.x, c.y, 0, c.x, c.y, -1, 5));
    EXPECT_TRUE(SameMoves(r.program, moves)) << c.line;
  }
}

TEST(NcReader, ToolWordsNameTheToolAndResetItsState) {
  Reader r;
  ASSERT_TRUE(r.Read("T=\"drill 5\"\nG0 X0 Y0 Z5 S1001.5\nG1 Z0 F100\nT2 D1\nG0 X10 Y10 Z5\nG1 Z-1\nT2\nZ-2\n"));
  ASSERT_TRUE(SameMoves(r.program, {L(0, 0, 5, 0, 0, 0, 100), L(10, 10, 5, 10, 10, -1, 100),
                                    L(10, 10, -1, 10, 10, -2, 100)}));
  EXPECT_EQ(r.Element(1).ToolName, "DRILL 5");
  EXPECT_EQ(r.Element(1).ToolNumber, 0);
  EXPECT_EQ(r.Element(1).SpindleSpeed, 1002);
  // The new tool starts from an unknown position with no spindle speed; the
  // same name again changes nothing.
  EXPECT_EQ(r.Element(2).ToolName, "2");
  EXPECT_EQ(r.Element(2).ToolNumber, 2);
  EXPECT_EQ(r.Element(2).SpindleSpeed, 0);
  EXPECT_EQ(r.Element(3).ToolName, "2");
}

TEST(NcReader, CycleCallsAreDrawnWhereTheNextLineStarts) {
  Reader r;
  ASSERT_TRUE(r.Read("G0 X0 Y0 Z10 F200\n"
                     "CYCLE81(10, 0, 2, -5) F50\n"
                     "G0 X20\n"
                     "G0 X30\n"
                     "MCALL CYCLE90(10,0,2,0,,4)\n"
                     "X40\n"
                     "(no move)\n"
                     "MCALL\n"
                     "X50\n"));
  EXPECT_TRUE(SameMoves(r.program, {
                                       L(0, 0, 10, 0, 0, 2, rapid),
                                       L(0, 0, 2, 0, 0, -5, 200),
                                       L(0, 0, 10, 20, 0, 10, rapid),
                                       L(20, 0, 10, 30, 0, 10, rapid),
                                       // modal: at the start of each following line
                                       L(30, 0, 10, 30, 0, 2, rapid),
                                       L(30, 0, 2, 30, 0, 0, 0),
                                       A(30, 0, 4, 0, 2 * pi, 0, 0),
                                       L(30, 0, 10, 40, 0, 10, rapid),
                                       L(40, 0, 10, 40, 0, 2, rapid),
                                       L(40, 0, 2, 40, 0, 0, 0),
                                       A(40, 0, 4, 0, 2 * pi, 0, 0),
                                       // a line without a move, then "MCALL" alone: where the
                                       // circle left the tool, not on the circle
                                       L(40, 0, 0, 40, 0, 2, rapid),
                                       L(40, 0, 2, 40, 0, 0, 0),
                                       A(40, 0, 4, 0, 2 * pi, 0, 0),
                                       L(40, 0, 10, 50, 0, 10, rapid),
                                   }));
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

TEST(NcReader, FilesWithoutMovesAndRefusedReads) {
  Reader r;
  EXPECT_FALSE(r.Read("(only a comment)\n; another\n\n"));
  EXPECT_FALSE(r.Read(std::string(4096, '\0')));
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
  EXPECT_FALSE(r.Read(noise));
  EXPECT_EQ(Application.BusyFlag, 0);

  // Busy, or a missing file: true and the program shown stays.
  ASSERT_TRUE(r.Read("G0 X0 Y0 Z0\nG1 X1\n"));
  ASSERT_EQ(r.program.ProgramElementCount, 1);
  Application.BusyFlag = 1;
  EXPECT_TRUE(r.Read("G0 X0 Y0 Z0\nG1 X1\nG1 X2\n", "other.nc"));
  Application.BusyFlag = 0;
  EXPECT_TRUE(r.program.ReadNcProgram(r.folder.path("missing.nc")));
  EXPECT_EQ(r.program.ProgramElementCount, 1);
  EXPECT_EQ(r.program.NcProgramKind, 3);
  EXPECT_EQ(r.Messages(), 0);

  // A file that is there but cannot be read is told with its path; the
  // program shown stays whole, as after a missing file.
  const std::string unreadable = UnreadableFile(r.folder);
  ASSERT_TRUE(textfile::FileExists(unreadable));
  EXPECT_TRUE(r.program.ReadNcProgram(unreadable));
  ASSERT_EQ(r.Messages(), 1);
  EXPECT_EQ(r.world.Platform.AskedLog.back().text, r.settings.Messages.ReadFailed + "\r\n" + unreadable);
  EXPECT_TRUE(SameMoves(r.program, {L(0, 0, 0, 1, 0, 0, NoValue)}));
  EXPECT_EQ(r.program.NcProgramKind, 3);
  EXPECT_EQ(Application.BusyFlag, 0);
}

TEST(NcReader, EscDuringTheReadKeepsWhatWasRead) {
  Reader r;
  // One pump a line: the fourth line is not read.
  r.world.Platform.onPump(4, [] { Application.BusyFlag = 0; });
  EXPECT_TRUE(r.Read("G0 X0 Y0 Z0\nG1 X1 F1\nG1 X2\nG1 X3\nG1 X4\n"));
  EXPECT_TRUE(SameMoves(r.program, {L(0, 0, 0, 1, 0, 0, 1), L(1, 0, 0, 2, 0, 0, 1)}));
  EXPECT_TRUE(r.program.ScrollBarTool.Enabled);
}

TEST(NcReader, ARepaintTickDuringTheReadEndsItCleanly) {
  Reader r;
  // The tick's interpreter run replaces the program and clears the flag.
  r.world.Platform.onPump(3, [&r] {
    r.program.ClearProgram();
    ASSERT_TRUE(r.program.AddProgramElement());
    r.program.CurrentProgramElement->ElementType = 1;
    r.program.CurrentProgramElement->X2 = 7;
    r.program.FinalizeProgram();
  });
  EXPECT_TRUE(r.Read("G0 X0 Y0 Z0\nG1 X1 F1\nG1 X2\nG1 X3\n"));
  EXPECT_TRUE(SameMoves(r.program, {L(0, 0, 0, 7, 0, 0, 0)}));
  EXPECT_EQ(Application.BusyFlag, 0);
}

TEST(NcReader, AWorkListEmptiedDuringAPumpEndsTheRead) {
  Reader r;
  // Another command that uses the same work list (a contour recompilation)
  // empties it while the read waits in a pump, the busy flag still set.
  r.world.Platform.onPump(3, [&r] { r.program.ScratchTextList().clear(); });
  EXPECT_TRUE(r.Read("G0 X0 Y0 Z0\nG1 X1 F1\nG1 X2\nG1 X3\n"));
  EXPECT_TRUE(SameMoves(r.program, {L(0, 0, 0, 1, 0, 0, 1)}));
  EXPECT_EQ(Application.BusyFlag, 0);
}

TEST(NcReader, AFullListEndsTheReadAndSaysWhere) {
  Reader r;
  std::string text = "G0 X0 Y0 Z0\n";
  for (int i = 1; i <= TFormaProgram::MaxProgramElements + 5; ++i) text += i % 2 ? "G1 X1\n" : "G1 X0\n";
  EXPECT_TRUE(r.Read(text));
  EXPECT_EQ(r.program.ProgramElementCount, TFormaProgram::MaxProgramElements - 1);  // the first move is empty
  EXPECT_EQ(r.program.NcProgramCutLine, TFormaProgram::MaxProgramElements + 1);
  ASSERT_EQ(r.Messages(), 1);
  EXPECT_EQ(r.world.Platform.AskedLog.back().text,
            r.settings.Messages.NcProgramCutShort + " " + std::to_string(TFormaProgram::MaxProgramElements + 1));
}

}  // namespace
