#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include <unistd.h>
#include "interpreter_helpers.h"
#include "nc_reader_fixture.h"
#include "machining/program_form.h"
#include "support/world.h"

namespace nc_reader_test {

using ncreadertest::Data;
using ncreadertest::Reader;
using ncreadertest::NoMove;
using ncreadertest::Said;
using interpretertest::A;
using interpretertest::L;
using interpretertest::Move;
using interpretertest::Program;
using interpretertest::rapid;
using interpretertest::SameMoves;
using interpretertest::V;
constexpr double pi = std::numbers::pi;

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
  EXPECT_EQ(r.program.ElementLine(arc), "N40 G3 X20 Y10 I0 J10");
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
// a modal Siemens call (its expected output in the generator's tests): every
// hole where the generator put it, from the call's top to its bottom.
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
  // The call is set over the second hole; the block to the first runs it
  // first. The bottom is the call's absolute depth, drilled at the call
  // line's feed. After each hole the tool goes back to the call's return
  // plane.
  EXPECT_TRUE(SameMoves(r.program, {
                                       L(30, 10, 7.5, 10, 10, 7.5, rapid),
                                       L(10, 10, 7.5, 10, 10, 1, rapid),
                                       L(10, 10, 1, 10, 10, -11, 100),
                                       V(10, 10, -11, 7.5, rapid),
                                       L(10, 10, 7.5, 30, 10, 7.5, rapid),
                                       L(30, 10, 7.5, 30, 10, 1, rapid),
                                       L(30, 10, 1, 30, 10, -11, 100),
                                       V(30, 10, -11, 7.5, rapid),
                                       L(30, 10, 7.5, 30, 40, 7.5, rapid),
                                       L(30, 40, 7.5, 30, 40, 1, rapid),
                                       L(30, 40, 1, 30, 40, -11, 100),
                                       V(30, 40, -11, 7.5, rapid),
                                       // the departure subprogram after the main program's end
                                       L(30, 40, 7.5, 30, 40, 200, rapid),
                                   }));
  EXPECT_EQ(r.Element(2).ToolNumber, 5);
  EXPECT_EQ(r.Element(2).SpindleSpeed, 1000);
  EXPECT_EQ(r.program.ElementLine(r.Element(2)), "X10 Y10");
}

// Where a control reads a line otherwise than its first comment suggests:
// an end word in a second comment ends nothing, the move of an end line is
// made before the end, and 840D cycle values given as R parameters drill
// the holes their numbers drill.
TEST(NcReader, EndWordsAndCycleValuesAsAControlReadsThem) {
  struct Case {
    const char* file;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      {"end_word_in_second_comment.nc",
       {L(0, 0, 0, 1, 0, 0, 100), L(1, 0, 0, 1, 1, 0, 100), L(1, 1, 0, 5, 1, 0, 100), L(5, 1, 0, 5, 5, 0, 100)}},
      {"move_on_end_line.nc", {L(0, 0, 0, 1, 0, 0, 100), L(1, 0, 0, 1, 7, 0, 100), L(1, 7, 0, 10, 20, 0, 100)}},
      {"cycle_values_in_parameters.mpf",
       {L(0, 0, 20, 10, 5, 20, rapid), V(10, 5, 20, 2, rapid), V(10, 5, 2, -11, 100), V(10, 5, -11, 20, rapid),
        L(10, 5, 20, 20, 5, 20, rapid), V(20, 5, 20, 2, rapid), V(20, 5, 2, -11, 100), V(20, 5, -11, 20, rapid)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Reader r;
    ASSERT_TRUE(r.program.ReadNcProgram(Data(c.file)));
    EXPECT_TRUE(SameMoves(r.program, c.moves));
    EXPECT_TRUE(r.program.NcLoadErrors.empty());
  }
  // The values in parameters drill as the same values written as numbers.
  Reader numbers;
  ASSERT_TRUE(numbers.program.ReadNcProgram(Data("cycle_values_as_numbers.mpf")));
  EXPECT_TRUE(SameMoves(numbers.program, cases[2].moves));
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
      // G92 sets the position: the tool stays.
      {"G92 X10 Y20", 0, 0},
      {"G92X10 Y20", 0, 0},
      {"G4 X10 Y20", 0, 0},
      {"G04X10 Y20", 0, 0},
      {"G54 X10 Y20", 10, 20},
      {"G76 X10 Y20", 0, 0},
      {"/G1 X10 Y20", 10, 20},
      {"&G1 X10 Y20", 0, 0},
      {"M0 X10 Y20", 0, 0},
      {"M01 X10 Y20", 0, 0},
      {"M3 X10 Y20", 10, 20},
      {"MAIN.MPF X10 Y20", 10, 20},
      {"X10 Y20 MPF", 0, 0},
      // The move of the line that ends the program is made before the end,
      // as a control makes it.
      {"M30 X10 Y20", 10, 20},
      {"X10 Y20 M02", 10, 20},
      {"G1 X10 (M30) Y20", 10, 20},
      {"G1 X10 Y20 (first) (M30 here)", 10, 20},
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
  ASSERT_TRUE(SameMoves(r.program, {L(0, 0, 5, 0, 0, 0, 100), L(0, 0, 0, 10, 10, 5, rapid),
                                    L(10, 10, 5, 10, 10, -1, 100), L(10, 10, -1, 10, 10, -2, 100)}));
  EXPECT_EQ(r.Element(1).ToolName, "DRILL 5");
  EXPECT_EQ(r.Element(1).ToolNumber, 0);
  EXPECT_EQ(r.Element(1).SpindleSpeed, 1002);
  // The new tool starts where the last one stopped, with no spindle speed;
  // the same name again changes nothing.
  EXPECT_EQ(r.Element(2).ToolName, "2");
  EXPECT_EQ(r.Element(2).ToolNumber, 2);
  EXPECT_EQ(r.Element(2).SpindleSpeed, 0);
  EXPECT_EQ(r.Element(4).ToolName, "2");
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
  // Each of the three reads without a move said so; busy and missing said
  // nothing.
  ASSERT_EQ(r.Messages(), 3);
  EXPECT_EQ(r.world.Platform.AskedLog[0].text, NoMove(r.settings.Messages, &TFormaSettings::MessageInfoT::NcNoMoveNoKind));

  // A file that is there but cannot be read is told with its path; the
  // program shown stays whole, as after a missing file.
  const std::string unreadable = UnreadableFile(r.folder);
  ASSERT_TRUE(textfile::FileExists(unreadable));
  EXPECT_TRUE(r.program.ReadNcProgram(unreadable));
  ASSERT_EQ(r.Messages(), 4);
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

TEST(NcReader, AWorkListEmptiedDuringAPumpLeavesTheReadWhole) {
  Reader r;
  // Another command that uses the work list (a contour recompilation)
  // empties it while the read waits in a pump, the busy flag still set: the
  // read takes its lines from the file itself and goes on.
  r.world.Platform.onPump(3, [&r] { r.program.ScratchTextList().clear(); });
  EXPECT_TRUE(r.Read("G0 X0 Y0 Z0\nG1 X1 F1\nG1 X2\nG1 X3\n"));
  EXPECT_TRUE(SameMoves(r.program, {L(0, 0, 0, 1, 0, 0, 1), L(1, 0, 0, 2, 0, 0, 1), L(2, 0, 0, 3, 0, 0, 1)}));
  EXPECT_EQ(r.program.ElementLine(r.Element(2)), "G1 X2");
  EXPECT_EQ(Application.BusyFlag, 0);
}

TEST(NcReader, AMoveOfACrLfFileKeepsItsLineWithoutTheCr) {
  Reader r;
  EXPECT_TRUE(r.Read("G0 X0 Y0 Z0\r\nG1 X1 F1\r\nG1 X2\r\n"));
  ASSERT_EQ(r.program.ProgramElementCount, 2);
  EXPECT_EQ(r.program.ElementLine(r.Element(1)), "G1 X1 F1");
  EXPECT_EQ(r.program.ElementLine(r.Element(2)), "G1 X2");
}

// A move's line is read from the file when it is shown, as long as the file
// is the one read: a file changed since shows no line rather than another.
TEST(NcReader, AMoveShowsItsLineWhileTheFileIsTheOneRead) {
  Reader r;
  ASSERT_TRUE(r.Read("G0 X0 Y0 Z0\nG1 X1 F1 (first)\nM98 P5\nM98 P5\nM30\nO5\nG91 G1 Y1\nM99\n"));
  ASSERT_EQ(r.program.ProgramElementCount, 3);
  EXPECT_EQ(r.program.ElementLine(r.Element(1)), "G1 X1 F1 (first)");
  EXPECT_EQ(r.program.ElementLine(r.Element(2)), "G91 G1 Y1");
  EXPECT_EQ(r.program.ElementLine(r.Element(3)), "G91 G1 Y1");
  WriteFile(r.folder.path("program.nc"), "G0 X0 Y0 Z0\nG1 X2 F1 (other)\nM30\n");
  EXPECT_EQ(r.program.ElementLine(r.Element(1)), "");
  std::remove(r.folder.path("program.nc").c_str());
  EXPECT_EQ(r.program.ElementLine(r.Element(2)), "");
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


}  // namespace nc_reader_test

namespace nc_reader_test {

// Positions as a control reads them.
TEST(NcReader, CirclesOffsetsAndToolChangesAsAControlReadsThem) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      // 10.1 + 0.2 is not 10.3 in binary: still a whole circle.
      {"whole circle after increments", "G0 X0 Y0 Z0\nG91 G1 X10.1 F10\nX0.2\nG90 G2 X10.3 Y0 I-5 J0\n",
       {L(0, 0, 0, 10.1, 0, 0, 10), L(10.1, 0, 0, 10.3, 0, 0, 10), A(5.3, 0, -5, 0, -2 * pi, 0, 10)}},
      {"a start missed by more than the rounding is an arc", "G0 X0 Y0 Z0\nG2 X0 Y0.01 I5 J0 F10\n",
       {A(5, 0, -5, pi, std::atan2(0.01, -5), 0, 10)}},
      {"work offset and G92", "G0 X0 Y0 Z0\nG54 G1 X10 F5\nG92 X0\nG1 X5\nG92 X0 Y0 Z0\nG1 Y1\n",
       {L(0, 0, 0, 10, 0, 0, 5), L(10, 0, 0, 15, 0, 0, 5), L(15, 0, 0, 15, 1, 0, 5)}},
      {"increments go on after a tool change", "G0 X0 Y0 Z0\nG91\nT2 M6\nG1 X5 F10\nT3\nX5\n",
       {L(0, 0, 0, 5, 0, 0, 10), L(5, 0, 0, 10, 0, 0, 10)}},
      {"block delete is off", "G0 X0 Y0 Z0\n/G1 X3 F1\n", {L(0, 0, 0, 3, 0, 0, 1)}},
  };
  for (const Case& c : cases) {
    Reader r;
    EXPECT_TRUE(r.Read(c.program)) << c.name;
    EXPECT_TRUE(SameMoves(r.program, c.moves)) << c.name;
  }
}

// A file of Lines lines, each Line.
void WriteRepeated(const std::string& path, const std::string& line, std::int64_t lines) {
  std::string block;
  for (int i = 0; i < 10000; ++i) block += line;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  for (std::int64_t n = 0; n < lines; n += 10000) std::fwrite(block.data(), 1, block.size(), out);
  std::fclose(out);
}

std::string Calls(int depth) {
  std::string text = "G0 X0 Y0 Z0\nM98 P1\nM30\n";
  for (int n = 1; n <= depth; ++n)
    text += "O" + std::to_string(n) + "\nG91 G1 X1 F1\nM98 P" + std::to_string(n + 1) + "\nM99\n";
  return text;
}

// The files of a hundred megabytes and more take seconds each to write and
// read: each is a test of its own (1 to 3), the other rows one more (0).
struct LargeFile {
  const char* row;
  const char* test;
};
constexpr LargeFile kLargeFiles[] = {{"1e7 lines of moves", "MovesOf1e7Lines"},
                                     {"1e7 comment lines", "CommentsOf1e7Lines"},
                                     {"one line of 2 GB", "OneLineOf2GB"}};
int ShareOf(const char* name) {
  for (int k = 0; k < 3; ++k)
    if (std::string_view(name) == kLargeFiles[k].row) return k + 1;
  return 0;
}

class NcReaderBadInput : public ::testing::TestWithParam<int> {};

TEST_P(NcReaderBadInput, BadInput) {
  using Messages = TFormaSettings::MessageInfoT;
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> write;
    int moves;  // -1: the list's limit
    std::function<std::vector<std::string>(const Messages&)> said;
  };
  auto text = [](std::string program) {
    return [program](const std::string& path) { WriteFile(path, program); };
  };
  const int full = TFormaProgram::MaxProgramElements;
  const Case cases[] = {
      {"a call to a subprogram not in the file", text("G0 X0 Y0 Z0\nM98 P7\nM98 P7\nG1 X5 F1\nL8\nM30\n"), 1,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcSubprogramMissing + " P7, 2\r\n" + m.NcSubprogramMissing + " L8, 5"};
       }},
      {"a subprogram that calls itself",
       text("G0 X0 Y0 Z0\nM98 P1\nG1 Y1 F1\nM30\nO1\nG91 G1 X1 F1\nM98 P1\nG90\nM99\n"), 2,
       [](const Messages& m) { return std::vector<std::string>{m.NcSubprogramCallsItself + " P1, 7"}; }},
      {"calls nested deeper than 20", text(Calls(25)), 20,
       [](const Messages& m) { return std::vector<std::string>{m.NcSubprogramTooDeep + " P21, 82"}; }},
      {"a repeat count of 1e9 fills the list",
       text("G0 X0 Y0 Z0\nM98 P1 L1000000000\nM30\nO1\nG91 G1 X1 F1\nX-1\nM99\n"), full - 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcProgramCutShort + " 6"}; }},
      {"a repeat count of 1e9 of a subprogram without a move",
       text("G0 X0 Y0 Z0\nM98 P1 L1000000000\nG1 X1 F1\nM30\nO1\n(nothing)\nM99\n"), 1,
       [](const Messages&) { return std::vector<std::string>{}; }},
      {"parameters used before they are set", text("G0 X0 Y0 Z0\nG1 Z#105 X1 F1\nZ=R9\nR9=-1\nZ=R9\n"), 2,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcParameterUnset + " #105, 2\r\n" + m.NcParameterUnset + " R9, 3"};
       }},
      {"cycle calls without a following position", text("G0 X0 Y0 Z10\nCYCLE81(10,0,2,-5)\n"), 3,
       [](const Messages&) { return std::vector<std::string>{}; }},
      {"a Fanuc cycle on the last line", text("G0 X0 Y0 Z10\nG81 R2 Z-5 F3\n"), 3,
       [](const Messages&) { return std::vector<std::string>{}; }},
      {"a program without M30 or M2", text("G0 X0 Y0 Z0\nG1 X5 F1\nG1 X6\n"), 2,
       [](const Messages&) { return std::vector<std::string>{}; }},
      {"1e7 lines of moves", [](const std::string& path) { WriteRepeated(path, "G1X1Y0Z0\nG1X0Y1Z0\n", 5'000'000); },
       full - 1, [](const Messages& m) { return std::vector<std::string>{m.NcProgramCutShort + " 100001"}; }},
      {"1e7 comment lines", [](const std::string& path) { WriteRepeated(path, "(no move here)\n", 10'000'000); }, 0,
       [](const Messages& m) { return std::vector<std::string>{NoMove(m, &Messages::NcNoMoveNoKind)}; }},
      // Passed over whole, its 2 GB are more text than one load reads.
      {"one line of 2 GB",
       [](const std::string& path) {
         std::FILE* out = std::fopen(path.c_str(), "wb");
         ASSERT_NE(out, nullptr);
         // Sparse: the zeros take no room on the disk.
         ASSERT_EQ(ftruncate(fileno(out), (std::int64_t{2} << 30) + 1), 0);
         std::fclose(out);
       },
       0,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcReadingStoppedByTextAtLine + " 1", NoMove(m, &Messages::NcNoMoveNoKind)};
       }},
      {"a Fanuc tap without a feed", text("G0 X0 Y0 Z20\nG84 X10 R2 Z-10\nG80\n"), 4,
       [](const Messages& m) { return std::vector<std::string>{m.NcTapWithoutFeed + " G84, 2"}; }},
      {"an 840C tap without its pitch", text("G0 X0 Y0 Z20 S500\nG84 R2=2 R3=-10 R10=20\nG80\n"), 4,
       [](const Messages& m) { return std::vector<std::string>{m.NcTapWithoutFeed + " G84, 2"}; }},
      {"an 840D tap without pitch or speed", text("G0 X0 Y0 Z20\nCYCLE84(20,0,2,-11)\nG0 X10\n"), 5,
       [](const Messages& m) { return std::vector<std::string>{m.NcTapWithoutFeed + " CYCLE84, 2"}; }},
      // The lead 1.5 in the place of the thread size MPIT names no thread.
      {"an 840D tap whose MPIT names no thread",
       text("G0 X0 Y0 Z20 S500\nCYCLE84(20,0,2,-11,,0,3,1.5,0,500,500)\nG0 X10\n"), 5,
       [](const Messages& m) { return std::vector<std::string>{m.NcTapWithoutFeed + " CYCLE84, 2"}; }},
      {"an 840D tap of M10 with a lead of 1.25",
       text("G0 X0 Y0 Z20\nCYCLE84(20,0,2,-11,,0,3,10,1.25,0,400)\nG0 X10\n"), 5,
       [](const Messages& m) { return std::vector<std::string>{m.NcTapWithoutFeed + " CYCLE84, 2"}; }},
      {"an RTP below the bottom", text("G0 X0 Y0 Z20 F100\nCYCLE81(-20,0,2,-11)\nG0 X10\n"), 4,
       [](const Messages& m) { return std::vector<std::string>{m.NcReturnBelowBottom + " RTP -20, 2"}; }},
      {"an R10 below the bottom", text("G0 X0 Y0 Z20 F100\nG81 R2=2 R3=-11 R10=-20\nG80\n"), 3,
       [](const Messages& m) { return std::vector<std::string>{m.NcReturnBelowBottom + " R10=-20, 2"}; }},
      // The word is told with its line, and so is the move left out because
      // it starts where the word left the tool.
      {"a coordinate of exactly 65535", text("G0 X0 Y0 Z0\nG1 X65535 F1\nG1 Y5\nG1 X10\nG1 Y10\n"), 1,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcValueOutOfRange + " X65535, 2\r\n" + m.NcMoveFromUnknownPoint +
                                         " X65535, 3"};
       }},
      {"a coordinate of 1e16", text("G0 X0 Y0 Z0\nG1 X1e16 F1\nG1 Y5\nG1 X10\nG1 Y10\n"), 1,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcValueOutOfRange + " X1E16, 2\r\n" + m.NcMoveFromUnknownPoint +
                                         " X1E16, 3"};
       }},
      {"a coordinate of -70000 in a turning program", text("G0 X20 Z0\nG1 Z-70000 F1\nX30\nZ-5\nX40\n"), 1,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcValueOutOfRange + " Z-70000, 2\r\n" + m.NcMoveFromUnknownPoint +
                                         " Z-70000, 3"};
       }},
      // No move is drawn from a point made up: the moves until the position
      // is known again are left out, the first told.
      {"each word beyond the range and the first move after it",
       text("G0 X0 Y0 Z0\nG1 Y70000 F1\nG91 X1\nX1\nG90 X0 Y0\nX5\nG1 Z80000\nG0 Z1\nG1 X6\n"), 2,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcValueOutOfRange + " Y70000, 2\r\n" + m.NcMoveFromUnknownPoint +
                                         " Y70000, 3\r\n" + m.NcValueOutOfRange + " Z80000, 7\r\n" +
                                         m.NcMoveFromUnknownPoint + " Z80000, 8"};
       }},
      {"a Fanuc hole to -70000", text("G0 X0 Y0 Z10\nG81 X5 R2 Z-70000 F1\nG80\nG1 X0\n"), 2,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueOutOfRange + " Z-70000, 2"}; }},
      {"an 840C hole to -70000", text("G0 X0 Y0 Z10\nG81 R2=2 R3=-70000 R10=10\nG80\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueOutOfRange + " R3=-70000, 2"}; }},
      {"a Siemens hole to -70000", text("G0 X0 Y0 Z10\nCYCLE81(10,0,2,-70000)\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueOutOfRange + " CYCLE81 -70000, 2"}; }},
      {"an 840D return plane of 1,000,000", text("G0 X0 Y0 Z10 F100\nCYCLE81(1000000,0,2,-5)\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueOutOfRange + " CYCLE81 1000000, 2"}; }},
      {"an 840D return plane of 999,999", text("G0 X0 Y0 Z10 F100\nCYCLE81(999999,0,2,-5)\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueOutOfRange + " CYCLE81 999999, 2"}; }},
      {"an 840D cycle value that is no number", text("G0 X0 Y0 Z10 F100\nCYCLE81(RTP,0,2,-5)\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueUnreadable + " CYCLE81 RTP, 2"}; }},
      {"an 840D cycle value of a parameter not set", text("G0 X0 Y0 Z10 F100\nCYCLE81(R1,0,2,-5)\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcParameterUnset + " R1, 2"}; }},
      {"an 840D cycle value of 1EX6", text("G0 X0 Y0 Z10 F100\nCYCLE81(1EX6,0,2,-5)\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueOutOfRange + " CYCLE81 1EX6, 2"}; }},
      // Read as the words are, and told where it is used, beyond the range.
      {"an 840C plane with an exponent", text("G0 X0 Y0 Z10 F100\nG81 R2=2 R3=-1e5 R10=10\nG80\nG0 X5\n"), 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcValueOutOfRange + " R3=-100000, 2"}; }},
      {"R parameters and words whose value cannot be had",
       text("G0 X0 Y0 Z0\nR1=0 R2=3/R1 R3=2EX400\nG1 X1 Z=5/R1 F1\nR4=2*/3\n"), 1,
       [](const Messages& m) {
         return std::vector<std::string>{m.NcValueUnreadable + " R2=3/R1, 2\r\n" + m.NcValueUnreadable +
                                         " R3=2EX400, 2\r\n" + m.NcValueUnreadable + " Z=5/R1, 3\r\n" +
                                         m.NcValueUnreadable + " R4=2*/3, 4"};
       }},
      {"binary bytes",
       [](const std::string& path) {
         std::string bytes;
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 256);
         WriteFile(path, bytes);
       },
       0, [](const Messages& m) { return std::vector<std::string>{NoMove(m, &Messages::NcNoMoveNoKind)}; }},
  };
  int run = 0;
  for (const Case& c : cases) {
    if (ShareOf(c.name) != GetParam()) continue;
    ++run;
    SCOPED_TRACE(c.name);
    Reader r;
    const std::string path = r.folder.path("bad.nc");
    c.write(path);
    EXPECT_EQ(r.program.ReadNcProgram(path), c.moves != 0);
    EXPECT_EQ(r.program.ProgramElementCount, c.moves);
    EXPECT_EQ(Said(r), c.said(r.settings.Messages));
    EXPECT_EQ(Application.BusyFlag, 0);
    std::remove(path.c_str());
  }
  EXPECT_GT(run, 0) << "no row of share " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(NcReader, NcReaderBadInput, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "OrdinaryFiles" : kLargeFiles[info.param - 1].test);
                         });

}  // namespace nc_reader_test
