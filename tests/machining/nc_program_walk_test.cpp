// The subprogram walk of the NC reader: calls followed where they stand,
// with their parameters, repeats and modal state, and each subprogram ended
// where its end word stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interpreter_helpers.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/nc_program_walk.h"
#include "machining/program_form.h"
#include "nc_reader_fixture.h"

namespace nc_program_walk_test {

using interpretertest::L;
using interpretertest::Move;
using interpretertest::rapid;
using interpretertest::SameMoves;
using interpretertest::V;
using ncreadertest::Reader;
using ncreadertest::NoMove;
using ncreadertest::Said;

// Subprograms: followed where they are called, with the parameters set
// before the call, the modal state carried in and out, and repeats.
TEST(NcReader, FollowsSubprogramsWithTheirParameters) {
  struct Case {
    const char* name;
    std::string program;
  };
  const Case cases[] = {
      {"fanuc",
       "%\nO100\nG0 X0 Y0 Z10\n#101=10\n#103=-2\nM98 P1\n#103=[#101-14]\nM98 P1 L2\nM30\n%\n\n%\nO1\n"
       "G1 Z#103 F100\nG91 G1 X10\nG90 G0 Z#101\nM99\n%\n"},
      {"siemens",
       "%_N_MPF_100\nG0 X0 Y0 Z10\nR1=10 R3=-2\nL01\nR3=R1-14\nL01 P2\nM30\n%\n\n%\nSPF01\n"
       "G1 Z=R3 F100\nG91 G1 X10\nG90 G0 Z=R1\nM17\n%\n"},
      {"siemens 840C names", "%MPF100\nG0 X0 Y0 Z10\nR1=10 R3=-2\nL1\nR3=-4\nL1 P2\nM30\n%SPF1\n"
                             "G1 Z=R3 F100\nG91 G1 X10\nG90 G0 Z=R1\nM17\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    ASSERT_TRUE(r.Read(c.program));
    EXPECT_TRUE(SameMoves(r.program, {
                                         V(0, 0, 10, -2, 100),
                                         L(0, 0, -2, 10, 0, -2, 100),
                                         V(10, 0, -2, 10, rapid),
                                         V(10, 0, 10, -4, 100),
                                         L(10, 0, -4, 20, 0, -4, 100),
                                         V(20, 0, -4, 10, rapid),
                                         V(20, 0, 10, -4, 100),
                                         L(20, 0, -4, 30, 0, -4, 100),
                                         V(30, 0, -4, 10, rapid),
                                     }));
    EXPECT_EQ(Said(r).size(), 0u);
    // A move of a subprogram names its own line.
    ASSERT_GE(r.program.ProgramElementCount, 8);
    EXPECT_EQ(r.program.ElementLine(r.Element(8)), "G91 G1 X10");
  }
}

// The incremental mode a subprogram leaves stays in force after it, as on a
// control; the subprogram block met in the main program's way is passed over.
TEST(NcReader, ModalStateLeavesTheSubprogram) {
  Reader r;
  ASSERT_TRUE(r.Read("G0 X0 Y0 Z0\nM98 P5\nG1 X1 F7\nO5\nG91 G1 X2 F3\nM99\nG1 X1\nM30\n"));
  EXPECT_TRUE(SameMoves(r.program, {L(0, 0, 0, 2, 0, 0, 3), L(2, 0, 0, 3, 0, 0, 7), L(3, 0, 0, 4, 0, 0, 7)}));
}

// M17 ends a Siemens subprogram where it stands, whether the
// subprogram comes before or after the main program: the lines after it are
// no part of the subprogram, and a subprogram before the main program does
// not swallow the main program. An end word in a comment ends nothing, in a
// body that is called or in one the main program passes over.
TEST(NcProgramWalk, TheEndWordEndsASubprogramWhereverItStands) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<Move> moves = {L(0, 0, 0, 5, 0, 0, 1), L(5, 0, 0, 5, 5, 0, 1)};
  };
  const std::vector<Move> passedOver = {L(0, 0, 0, 2, 0, 0, 3), L(2, 0, 0, 2, 2, 0, 3), L(2, 2, 0, 1, 2, 0, 7),
                                        L(1, 2, 0, 1, 0, 0, 7)};
  const Case cases[] = {
      {"M99 in a parenthesis comment of a body passed over",
       "G0 X0 Y0 Z0\nM98 P5\nG90 G1 X1 F7\nO5\nG91 G1 X2 F3 ( ENDS WITH M99 )\nG91 G1 Y2\nM99\nG90 G1 X1 Y0\nM30\n",
       passedOver},
      {"M99 in a semicolon comment of a body passed over",
       "G0 X0 Y0 Z0\nM98 P5\nG90 G1 X1 F7\nO5\nG91 G1 X2 F3 ; M99 ends it\nG91 G1 Y2\nM99\nG90 G1 X1 Y0\nM30\n",
       passedOver},
      {"M17 in a comment of a Siemens body before the main program",
       "%_N_L1_SPF\nG91 G1 X5 F1 ; M17\nG91 G1 Y5\nM17\n%_N_MAIN_MPF\nG90 G0 X0 Y0 Z0\nL1\nM30\n"},
      {"a block-delete end word", "G90 G0 X0 Y0 Z0\nL1\nG90 G1 Y5 F1\nM30\n%SPF1\nG91 G1 X5 F1\n/M17\nG91 G1 X100 F1\n"},
      {"840D subprogram before the main program",
       "%_N_L1_SPF\nG91 G1 X5 F1\nM17\n%_N_MAIN_MPF\nG90 G0 X0 Y0 Z0\nL1\nG90 G1 Y5 F1\nM30\n"},
      {"840C subprogram before the main program",
       "%SPF1\nG91 G1 X5 F1\nM17\n%MPF100\nG90 G0 X0 Y0 Z0\nL1\nG90 G1 Y5 F1\nM30\n"},
      {"subprogram after the main program with lines after its end",
       "G90 G0 X0 Y0 Z0\nL1\nG90 G1 Y5 F1\nM30\n%SPF1\nG91 G1 X5 F1\nM17\nG91 G1 X100 F1\n"},
      {"the end word among other words",
       "G90 G0 X0 Y0 Z0\nL1\nG90 G1 Y5 F1\nM30\n%SPF1\nG91 G1 X5 F1\nG90 M17\nG91 G1 X100 F1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    ASSERT_TRUE(r.Read(c.program));
    EXPECT_TRUE(SameMoves(r.program, c.moves));
    EXPECT_TRUE(r.program.NcLoadErrors.empty());
  }
}

// "O1" .. "O<count>", each calling the next one Calls times on lines of
// their own; the last calls nothing.
std::string NestedCalls(int count, int calls) {
  std::string text = "M98 P1\nM30\n";
  for (int n = 1; n <= count; ++n) {
    text += "O" + std::to_string(n) + "\n";
    if (n < count)
      for (int k = 0; k < calls; ++k) text += "M98 P" + std::to_string(n + 1) + "\n";
    text += "M99\n";
  }
  return text;
}

// A main program of a move and CallLines calls of P1, each with Repeat,
// over a body of a move, Comments comment lines, G90 and M99.
std::string RepeatedCalls(int callLines, const std::string& repeat, int comments) {
  std::string text = "G0 X0 Y0 Z0\n";
  for (int k = 0; k < callLines; ++k) text += "M98 P1" + repeat + "\n";
  text += "M30\nO1\nG91 G1 X0.001 F1\n";
  for (int k = 0; k < comments; ++k) text += "(comment line)\n";
  return text + "G90\nM99\n";
}

// A main program of CallLines calls of P1, each with Repeat, over a body
// that holds nothing but its end.
std::string EmptyBodyCalls(int callLines, const std::string& repeat) {
  std::string text;
  for (int k = 0; k < callLines; ++k) text += "M98 P1" + repeat + "\n";
  return text + "M30\nO1\nM99\n";
}

// All the walking one load does counts against one bound of 10,000,000
// lines: the main program, every pass of every call at any depth, the bodies
// passed over. The load stops there, naming the call of the main program
// it stopped in (or the line, outside any call); below the bound every line
// is walked once per pass.
TEST(NcProgramWalk, OneLoadWalksAtMostTenMillionLines) {
  using Messages = TFormaSettings::MessageInfoT;
  struct Case {
    const char* name;
    std::string program;
    std::uint64_t walked;
    int moves;
    std::function<std::vector<std::string>(const Messages&)> said;
  };
  constexpr std::uint64_t bound = 10'000'000;
  // 5,400 comment lines of 15 bytes: a body of 81 KB, 5,403 lines.
  const int longBody = 5403;
  const std::uint64_t longPasses = (bound - 2) / longBody + ((bound - 2) % longBody != 0);
  const std::string lastLineUnread = "G0 X0 Y0 Z0\n" + std::string(bound - 2, '\n') + "G1 X1 F1\nG1 X2\n";
  const Case cases[] = {
      {"100 call lines over an 81 KB body", RepeatedCalls(100, " L1000000000", 5400), bound,
       static_cast<int>(longPasses),
       [](const Messages& m) { return std::vector<std::string>{m.NcReadingStopped + " P1, 2"}; }},
      // Each call walks 1 + 1000 * 200 lines: 49 calls and the line of the
      // 50th leave 199,949 lines, 999 passes and the move of one more.
      {"the bound counts over all call lines", RepeatedCalls(100, " L1000", 197), bound, 50'000,
       [](const Messages& m) { return std::vector<std::string>{m.NcReadingStopped + " P1, 51"}; }},
      {"20 subprograms each calling the next ten times", NestedCalls(20, 10), bound, 0,
       [](const Messages& m) { return std::vector<std::string>{m.NcReadingStopped + " P1, 1", NoMove(m, &Messages::NcNoMoveNoKind)}; }},
      {"a main program longer than the bound: its 10,000,000th line read, the next not", lastLineUnread, bound, 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcReadingStoppedAtLine + " 10000001"}; }},
      {"a subprogram that calls itself", "G0 X0 Y0 Z0\nM98 P1\nM30\nO1\nG91 G1 X1 F1\nM98 P1\nM99\n", 6, 1,
       [](const Messages& m) { return std::vector<std::string>{m.NcSubprogramCallsItself + " P1, 6"}; }},
      {"a subprogram that calls itself with a repeat count",
       "G0 X0 Y0 Z0\nM98 P1 L3\nM30\nO1\nG91 G1 X1 F1\nM98 P1 L1000000000\nM99\n", 12, 3,
       [](const Messages& m) { return std::vector<std::string>{m.NcSubprogramCallsItself + " P1, 6"}; }},
      // Each call walks its line and M99; a pass that makes no move ends
      // the repeats.
      {"1,000 call lines over an empty body", EmptyBodyCalls(1000, ""), 2001, 0,
       [](const Messages& m) { return std::vector<std::string>{NoMove(m, &Messages::NcNoMoveNoKind)}; }},
      {"1,000 repeated call lines over an empty body", EmptyBodyCalls(1000, " L1000000000"), 2001, 0,
       [](const Messages& m) { return std::vector<std::string>{NoMove(m, &Messages::NcNoMoveNoKind)}; }},
      // The main program's eight lines and the body's two, once when called
      // and once more when the main program passes over it.
      {"a body the main program passes over is walked too",
       "G0 X0 Y0 Z0\nM98 P5\nG90 G1 X1 F7\nO5\nG91 G1 X2 F3\nM99\nG90 G1 X2\nM30\n", 10, 3,
       [](const Messages&) { return std::vector<std::string>{}; }},
      {"a comment holding M30 in the main program",
       "G0 X0 Y0 Z0\nG1 X1 F1 (M30 here)\nG1 X2 ; M30\nG1 X3\nM30\nG1 X4\n", 5, 3,
       [](const Messages&) { return std::vector<std::string>{}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    r.Read(c.program);
    EXPECT_EQ(r.program.NcLinesWalked, c.walked);
    EXPECT_EQ(r.program.ProgramElementCount, c.moves);
    EXPECT_EQ(Said(r), c.said(r.settings.Messages));
  }
}

// Long lines bound the load by their text: 512 MiB of it, read or passed
// over, stops the load with the message naming the call of the main program
// it stopped in, long before 10,000,000 lines.
TEST(NcProgramWalk, OneLoadWalksAtMostHalfAGigabyteOfText) {
  using Messages = TFormaSettings::MessageInfoT;
  constexpr std::uint64_t limit = std::uint64_t{512} << 20;
  // A body of one move of 8,192 bytes with its line end (a long comment)
  // and M99, repeated: every pass walks 8,196 bytes after the 31 of the
  // first two lines, and the last move read fits what is left.
  const std::string moveLine = "G91 G1 X0.001 F1 (" + std::string(8192 - 20, 'c') + ")";
  const std::string longMoves = "G0 X0 Y0 Z0\nM98 P1 L1000000000\nM30\nO1\n" + moveLine + "\nM99\n";
  const std::uint64_t passes = (limit - 31) / 8196, lastMove = (limit - 31) % 8196 >= 8192;
  // Each pass passes over a line of 300 KB, longer than any line is read.
  const std::string skipped = "G0 X0 Y0 Z0\nM98 P1 L1000000000\nM30\nO1\nG91 G1 X0.001 F1\n(" +
                              std::string(300'000, 'c') + ")\nM99\n";
  // Twenty subprograms each calling the next ten times, a comment of 200 KB
  // on every call line: no move, and hours of walking to 10,000,000 lines.
  std::string nested = "M98 P1 (" + std::string(200'000, 'c') + ")\nM30\n";
  for (int n = 1; n <= 20; ++n) {
    nested += "O" + std::to_string(n) + "\n";
    for (int k = 0; n < 20 && k < 10; ++k)
      nested += "M98 P" + std::to_string(n + 1) + " (" + std::string(200'000, 'c') + ")\n";
    nested += "M99\n";
  }
  struct Case {
    const char* name;
    std::string program;
    int moves;  // -1: not counted
    std::function<std::vector<std::string>(const Messages&)> said;
  };
  const Case cases[] = {
      {"repeated moves with long comments", longMoves, static_cast<int>(passes + lastMove),
       [](const Messages& m) { return std::vector<std::string>{m.NcReadingStoppedByText + " P1, 2"}; }},
      {"a line longer than any line read, passed over in each pass", skipped, -1,
       [](const Messages& m) {
         std::vector<std::string> errors(9, m.NcLineTooLong + " 6");
         errors.push_back("...");
         errors.push_back(m.NcReadingStoppedByText + " P1, 2");
         return std::vector<std::string>{textfile::JoinLines(errors, "\r\n")};
       }},
      {"twenty nested calls with 200 KB comments", nested, 0,
       [](const Messages& m) { return std::vector<std::string>{m.NcReadingStoppedByText + " P1, 1", NoMove(m, &Messages::NcNoMoveNoKind)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r;
    r.Read(c.program);
    EXPECT_LE(r.program.NcTextWalked, limit);
    EXPECT_GT(r.program.NcTextWalked, limit - 300'002);
    EXPECT_LT(r.program.NcLinesWalked, 1'000'000u);
    if (c.moves >= 0) {
      EXPECT_EQ(r.program.ProgramElementCount, c.moves);
    }
    EXPECT_EQ(Said(r), c.said(r.settings.Messages));
  }
}


// A body the main program passes over is text the load walks: after calls
// that brought the load near its bound, the 4.9 MB of a body passed over
// stop it inside that body, and the move after the body is not made.
TEST(NcProgramWalk, TheTextOfABodyPassedOverCounts) {
  const int passes = 65'000;
  const std::string moveLine = "G91 G1 X0.001 F1 (" + std::string(8192 - 20, 'c') + ")";
  std::string program = "G0 X0 Y0 Z0\nM98 P1 L" + std::to_string(passes) + "\nO2\n";
  const int bodyFirst = 4, bodyLines = 600;
  for (int k = 0; k < bodyLines; ++k) program += "(" + std::string(8190, 'c') + ")\n";
  program += "M99\nG90 G1 X5 F1\nM30\nO1\n" + moveLine + "\nM99\n";
  Reader r;
  r.Read(program);
  EXPECT_EQ(r.program.ProgramElementCount, passes);
  const std::vector<std::string> said = Said(r);
  ASSERT_EQ(said.size(), 1u);
  const std::string& stopped = r.settings.Messages.NcReadingStoppedByTextAtLine;
  ASSERT_TRUE(said[0].starts_with(stopped + " ")) << said[0];
  const int line = std::stoi(said[0].substr(stopped.size() + 1));
  EXPECT_GE(line, bodyFirst);
  EXPECT_LT(line, bodyFirst + bodyLines);
}


// A subprogram starts at a Fanuc number standing alone, or at Siemens'
// names; LinuxCNC's O-words go on with a keyword and start none, so that the
// lines after them are read, the O-words told.
TEST(NcProgramWalk, WhereASubprogramStarts) {
  struct Case {
    const char* line;
    const char* number;  // empty: no subprogram starts
    bool fanuc = false;
  };
  const Case cases[] = {
      {"O12", "12", true},         {"O0012 (PART 7)", "12", true}, {"o12;", "12", true},
      {"%SPF12", "12"},            {"SPF01", "1"},                 {"%_N_L12_SPF", "12"},
      {"%_N_SPF12_SPF", "12"},     {"O100 SUB", ""},               {"o100 endsub", ""},
      {"O100 CALL [1]", ""},       {"O<PECK> SUB", ""},            {"OFFSET", ""},
      {"G0 X1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool fanuc = false;
    EXPECT_EQ(ncread::SubprogramHeader(c.line, fanuc), c.number);
    if (*c.number) {
      EXPECT_EQ(fanuc, c.fanuc);
    }
  }
  Reader r;
  ASSERT_TRUE(r.Read("G0 X0 Y0 Z0\no100 sub\nG1 X5 F100\no100 endsub\no100 call\nG1 Y5\nM2\n"));
  EXPECT_EQ(r.program.ProgramElementCount, 2);
  const auto& m = r.settings.Messages;
  EXPECT_EQ(r.program.NcLoadErrors, (std::vector<std::string>{m.NcWordLeftAside + " O100 SUB, 2",
                                                              m.NcWordLeftAside + " O100 ENDSUB, 4",
                                                              m.NcWordLeftAside + " O100 CALL, 5"}));
}

}  // namespace nc_program_walk_test
