// A line of an NC program read into a block as a control reads it: every
// comment gone, the end word found only outside them, a cycle's values as
// the numbers they stand for, the words read.
#include "machining/nc_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/text.h"

namespace nc_block_test {

using ncread::BlockEnd;
using ncread::Motion;
using ncread::NcBlock;
using ncread::NcParameters;
using ncread::NcWord;
using ncread::ParseBlock;
using Messages = TFormaSettings::MessageInfoT;

// Prints "-" for NoValue so that an unset number still shows in a row, as in tool=-'DRILL 8',
// where the quoted tool has a name but no number; any other value goes through ncread::NumberText.
std::string Number(double v) { return v == NoValue ? "-" : ncread::NumberText(v); }

// Joins times copies of piece, and zero or negative times leaves the text empty. The rows use it
// to build lines far longer than a control writes, such as 66,000 ",R1" values or 1,000 open
// brackets.
std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

// What a block holds beyond its defaults, in a line: the fields a row
// expects are those it names.
std::string Describe(const NcBlock& b) {
  // An empty block prints only "empty", so the blank row expects no other field even if the
  // block's defaults were left set.
  if (b.Empty) return "empty";
  // Only the ends are trimmed and blanks inside stay, which is why a removed comment shows as two
  // blanks, as in 'G1  X5' from "G1 (a;b) X5".
  std::string d = "words '" + std::string(text::Trim(b.Words)) + "'";
  if (b.End == BlockEnd::Subprogram) d += " end=subprogram";
  if (b.End == BlockEnd::Program) d += " end=program";
  if (b.PassedOver) d += " passed-over";
  // The call prints its rewritten line, with values replaced by their numbers, and adds " refused"
  // when the block marked the call so; the rows show that a refused call keeps only the values
  // read before the first one that failed.
  if (b.CycleCall) d += " call '" + std::string(text::Trim(b.CycleCall->Line)) + "'" + (b.CycleCall->Refused ? " refused" : "");
  if (b.Mcall) d += " mcall";
  // Problems print in the order the block holds them, each named by the message member its Message
  // points at; a message not in this list prints "?", so the row fails instead of passing over it.
  for (const auto& p : b.Problems) {
    const char* kind = p.Message == &Messages::NcParameterUnset     ? "unset"
                       : p.Message == &Messages::NcValueUnreadable  ? "unreadable"
                       : p.Message == &Messages::NcValueOutOfRange ? "beyond"
                       : p.Message == &Messages::NcWordLeftAside   ? "aside"
                                                                    : "?";
    // Each problem prints its kind and the word it concerns, as unset(R9) or aside(G28).
    d += std::string(" ") + kind + "(" + p.Word + ")";
  }
  if (b.Tool) d += " tool=" + Number(b.Tool->Number) + "'" + b.Tool->Name + "'";
  // Feed is NoValue when the line gives no F, and then nothing is printed.
  if (b.Feed != NoValue) d += " F=" + Number(b.Feed);
  // Indexed by Motion's integer value, so the table's order must stay in step with the enum: None
  // at 0, then rapid, linear, cw, ccw, thread.
  static const char* motions[] = {"", "rapid", "linear", "cw", "ccw", "thread"};
  if (b.Move != Motion::None) d += std::string(" ") + motions[static_cast<int>(b.Move)];
  // Indexed the same way by the plane's value, with G17 at 0.
  static const char* planes[] = {"G17", "G18", "G19"};
  if (b.ArcPlane) d += std::string(" plane=") + planes[static_cast<int>(*b.ArcPlane)];
  // Inch is optional: unset prints nothing, true prints " inch" and false prints " mm"; Absolute
  // below works the same way.
  if (b.Inch) d += *b.Inch ? " inch" : " mm";
  // The compensation number follows "G4", so 1 prints G41 and 2 prints G42.
  if (b.Compensation) d += " G4" + std::to_string(*b.Compensation);
  if (b.Absolute) d += *b.Absolute ? " absolute" : " incremental";
  if (b.SetsPosition) d += " sets-position";
  // The number and the repeat count are joined by "x": "M98 P12 L3" gives 12x3, and "M98 P2"
  // without L gives 2x1.
  if (b.SubprogramCall)
    d += " calls " + b.SubprogramCall->Number + "x" + std::to_string(b.SubprogramCall->Repeats);
  // Only these six words are described, in this fixed order; K is not among them, so the K0 of the
  // G18 row shows nowhere.
  const std::pair<const char*, const NcWord*> words[] = {{"X", &b.X}, {"Y", &b.Y}, {"Z", &b.Z},
                                                         {"I", &b.I}, {"J", &b.J}, {"R", &b.R}};
  for (const auto& [name, w] : words) {
    // A value and a Beyond text are printed separately, so a word can show both: X70000 keeps
    // X=70000 and is also beyond, while Y1e16 keeps no value and shows only its beyond text.
    if (w->Value != NoValue) d += std::string(" ") + name + "=" + Number(w->Value);
    if (!w->Beyond.empty()) d += std::string(" ") + name + " beyond '" + w->Beyond + "'";
  }
  return d;
}

// Each row expects the whole description, so any extra field the block sets makes the row fail.
TEST(NcBlock, ALineReadAsAControlReadsIt) {
  struct Case {
    const char* name;  // the fault the row guards against
    std::string line;
    std::string block;
  };
  const Case cases[] = {
      {"blanks are no block", " \t ", "empty"},
      {"a comment alone is a block without words", "(only a comment)", "words ''"},
      {"words run together are read apart", "G1X10Y20", "words 'G1 X10 Y20' linear X=10 Y=20"},
      // An end word in a second comment, or after a comment, ends nothing:
      // rs274 reads the move and runs on.
      {"an end word in the second comment", "G1 X1 F100 (step) (then M99)",
       "words 'G1 X1 F100' F=100 linear X=1"},
      {"a program end in the second comment", "G1 X5 F100 (first) (M30 here)", "words 'G1 X5 F100' F=100 linear X=5"},
      {"an end word after a semicolon", "G1 X5 ; M99", "words 'G1 X5' linear X=5"},
      {"an unclosed comment runs to the line end", "G1 X5 (M99", "words 'G1 X5' linear X=5"},
      {"a semicolon in a comment starts no comment", "G1 (a;b) X5", "words 'G1  X5' linear X=5"},
      // The move of an end line is read: the reader makes it before the
      // end.
      {"the move on a subprogram's end line", "G1 X1 F100 M99",
       "words 'G1 X1 F100 M99' end=subprogram F=100 linear X=1"},
      {"the move on the program's end line", "M30 X10 Y20", "words 'M30 X10 Y20' end=program X=10 Y=20"},
      {"an end word behind block delete", "/M17", "words 'M17' end=subprogram"},
      {"RET ends a subprogram", "RET", "words 'RET' end=subprogram"},
      {"M2 ends the program, M20 does not", "M20", "words 'M20'"},
      {"a dwell line is passed over but its end word counts", "G4 X2 M30", "words 'G4 X2 M30' end=program passed-over"},
      // A cycle's values are what they stand for; a comment that names a
      // cycle calls none.
      {"cycle values as R parameters", "MCALL CYCLE81(R1,0,2,R2) F50",
       "words 'MCALL CYCLE81 F50' call 'MCALL CYCLE81(20,0,2,-11) F50' mcall F=50"},
      {"cycle values as expressions and in EX notation", "CYCLE81(1EX1, 0, 2, -(R2+1)*2)",
       "words 'CYCLE81' call 'CYCLE81(10,0,2,20)'"},
      {"a '+' on a cycle value is its sign, not an addition", "CYCLE81(10,0,+2,-5)",
       "words 'CYCLE81' call 'CYCLE81(10,0,2,-5)'"},
      {"empty cycle values stay empty", "CYCLE83(10,0,2,,5)", "words 'CYCLE83' call 'CYCLE83(10,0,2,,5)'"},
      {"a comment after a cycle's values", "CYCLE81(10,0,2,-5) (DRILL) F100",
       "words 'CYCLE81  F100' call 'CYCLE81(10,0,2,-5)  F100' F=100"},
      {"a comment that names a cycle", "(CYCLE TIME 5 MIN) G1 X5", "words 'G1 X5' linear X=5"},
      // A value that cannot be had draws no hole; it is told once.
      {"a cycle value of a parameter not set", "CYCLE81(10,0,2,R7)",
       "words 'CYCLE81' call 'CYCLE81(10,0,2)' refused unset(R7)"},
      {"a cycle value that is no number", "CYCLE81(RTP,0,2,-5)",
       "words 'CYCLE81' call 'CYCLE81()' refused unreadable(CYCLE81 RTP)"},
      {"a cycle value beyond the store's range", "CYCLE81(10,0,2,70000)",
       "words 'CYCLE81' call 'CYCLE81(10,0,2)' refused beyond(CYCLE81 70000)"},
      {"a cycle value nested 40,000 deep", "CYCLE81(" + std::string(40000, '[') + "1" + std::string(40000, ']') + ",0,2,-5)",
       "words 'CYCLE81' call 'CYCLE81()' refused unreadable(CYCLE81 [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...)"},
      {"only the values a cycle reads are read", "CYCLE81(10,0,2,-5" + Repeated(",R1", 66000) + ")",
       "words 'CYCLE81' call 'CYCLE81(10,0,2,-5,20,20,20,20,20,20,20)'"},
      {"MCALL alone ends a modal call", "MCALL", "words 'MCALL' call 'MCALL' mcall"},
      {"a setting that takes a cycle's name is no call", "#101=CYCLE90(7.5,0,2,-12)",
       "words '' call '' unreadable(#101=CYCLE90)"},
      {"CYCLE832 is passed over", "CYCLE832(0.01,1,1)", "words 'CYCLE832' passed-over"},
      // Parameters.
      {"a setting is read by the later words of its line", "R5=3 G1 Z=R5", "words 'G1 Z3' linear Z=3"},
      {"a word of a parameter not set", "G1 Z=R9", "words 'G1' unset(R9) linear"},
      {"a Fanuc expression", "G1 Z[#101-4]", "words 'G1 Z-14' linear Z=-14"},
      {"a word beyond the store's range", "G1 X70000", "words 'G1 X70000' linear X=70000 X beyond 'X70000'"},
      {"a word beyond the keyword reader's range", "G1 Y1e16", "words 'G1 Y1E16' linear Y beyond 'Y1E16'"},
      {"a word nested 40,000 deep", "G1 X" + std::string(40000, '[') + "#101" + std::string(40000, ']') + " Y2",
       "words 'G1  Y2' unreadable(X[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...) linear Y=2"},
      {"a parameter written apart from its address", "G1 X5 Y5 Z #101", "words 'G1 X5 Y5 Z-10' linear X=5 Y=5 Z=-10"},
      {"a setting written with blanks", "#101 = [#101 - 2] G1 Z#101", "words 'G1 Z-12' linear Z=-12"},
      {"a bracketed value without a parameter", "G1 X[1 + 2]", "words 'G1 X3' linear X=3"},
      {"a line of open brackets", "#101=1 " + Repeated("[ ", 1000) + "G1 X#101", "words '" + Repeated("[ ", 1000) + "G1 X1' linear X=1"},
      // Other words.
      {"a quoted tool name", "T=\"DRILL 8\" M6", "words 'T=\"DRILL 8\" M6' tool=-'DRILL 8'"},
      {"a Fanuc call with repeats", "M98 P12 L3", "words 'M98 P12 L3' calls 12x3"},
      {"a Siemens call with repeats", "L12 P2", "words 'L12 P2' calls 12x2"},
      {"an arc with a centre", "G2 X10 Y0 I5 J0", "words 'G2 X10 Y0 I5 J0' cw X=10 Y=0 I=5 J=0"},
      // G words read by their number, a fraction making another word.
      {"the arc planes", "G18 G2 X10 Z0 I5 K0", "words 'G18 G2 X10 Z0 I5 K0' cw plane=G18 X=10 Z=0 I=5"},
      {"G19 after G17 on one line: the later", "G17 G19", "words 'G17 G19' plane=G19"},
      {"inches, and G2 is no G20", "G20 G2 X1 Y0 R1", "words 'G20 G2 X1 Y0 R1' cw inch X=1 Y=0 R=1"},
      {"millimetres", "G21 G01 X5", "words 'G21 G01 X5' linear mm X=5"},
      {"G00 and G0 alike, G001 a line", "G001 X5", "words 'G001 X5' linear X=5"},
      {"G92.1 cancels offsets: told, not a G92", "G92.1", "words 'G92.1' aside(G92.1)"},
      {"G90.1 sets arc centres absolute: told, not G90", "G90.1 G2 X1 Y0 I0 J0",
       "words 'G90.1 G2 X1 Y0 I0 J0' aside(G90.1) cw X=1 Y=0 I=0 J=0"},
      {"G41.1 is no G41", "G41.1 D1", "words 'G41.1 D1' aside(G41.1)"},
      {"G91.1 changes nothing the reader draws", "G91.1", "words 'G91.1'"},
      {"a move home told", "G91 G28 Z0", "words 'G91 G28 Z0' aside(G28) incremental Z=0"},
      {"a spline told", "G5.1 X1 Y1 I1 J1", "words 'G5.1 X1 Y1 I1 J1' aside(G5.1) X=1 Y=1 I=1 J=1"},
      {"G71 of a Fanuc lathe cycle told, Siemens millimetres not", "G71 P10 Q20 U1 W1", "words 'G71 P10 Q20 U1 W1' aside(G71) aside(U) aside(W)"},
      {"Siemens millimetres", "G71", "words 'G71'"},
      // Words of other controls and axes.
      {"a LinuxCNC subroutine told", "O100 SUB", "words 'O100 SUB' aside(O100 SUB)"},
      {"a numbered LinuxCNC call told", "N10 O<PECK> CALL [1] [2]", "words 'N10 O<PECK> CALL [1] [2]' aside(O<PECK> CALL)"},
      {"a rotary axis told by its letter, once", "G1 X5 A90 A45", "words 'G1 X5 A90 A45' aside(A) linear X=5"},
      {"C of CYCLE, CR= and CHF= is no axis", "G3 X1 Y1 CR=5 CHF=1", "words 'G3 X1 Y1 CR=5 CHF=1' ccw X=1 Y=1"},
      {"polar words told", "G0 @1.5 ^30", "words 'G0 @1.5 ^30' aside(@1.5) aside(^30) rapid"},
      {"a caret in noise is no polar word", "G0 X1 ^/", "words 'G0 X1 ^/' rapid X=1"},
      // Coordinate words that are no number.
      {"two points", "G1 X1.2.3 Y1", "words 'G1 X1.2.3 Y1' unreadable(X1.2.3) linear Y=1"},
      {"a sign alone", "G1 X- Y1", "words 'G1 X- Y1' unreadable(X-) linear Y=1"},
      {"two signs are read as a control reads them", "G1 X--1", "words 'G1 X--1' linear X=1"},
      {"RET is no R word", "RET", "words 'RET' end=subprogram"},
  };
  // Every row builds its own parameters, keywords and block, so a setting such as R5=3 in one row
  // is never seen by the next.
  for (const Case& c : cases) {
    NcParameters parameters;
    // R1=20, R2=-11 and #101=-10 are the values the rows read: "CYCLE81(R1,0,2,R2)" becomes 20 and
    // -11, and "G1 Z[#101-4]" becomes Z-14.
    parameters.Siemens["1"] = 20;
    parameters.Siemens["2"] = -11;
    parameters.Fanuc["101"] = -10;
    DataTextServices keywords;
    NcBlock block;
    ParseBlock(c.line, parameters, keywords, block);
    // Only the first 200 characters of the line go into the message, because some rows hold lines
    // tens of thousands of characters long.
    EXPECT_EQ(Describe(block), c.block) << c.name << ": " << c.line.substr(0, 200);
  }
}

// The block's room is reused from line to line: nothing of one line stays
// in the next.
TEST(NcBlock, NothingOfALineStaysInTheNext) {
  NcParameters parameters;
  DataTextServices keywords;
  // One block serves all three lines: the first fills in a modal call, an unset R7, a move, a
  // subprogram end and a comment, and the second line must leave none of it.
  NcBlock block;
  ParseBlock("MCALL CYCLE81(R7,0,2,-5) G1 X1 M99 (long comment)", parameters, keywords, block);
  ParseBlock("G0 Y2", parameters, keywords, block);
  EXPECT_EQ(Describe(block), "words 'G0 Y2' rapid Y=2");
  // An empty line turns even a filled block back into "empty".
  ParseBlock("", parameters, keywords, block);
  EXPECT_EQ(Describe(block), "empty");
}

// A comment is passed over, not read: a line of a few words and a very long
// comment holds the few words.
TEST(NcBlock, ALongCommentLeavesItsWords) {
  NcParameters parameters;
  DataTextServices keywords;
  NcBlock block;
  // The 200,000-character comment sits between the words; the M99 after it still ends the
  // subprogram, and the call without L repeats once.
  ParseBlock("M98 P2 (" + std::string(200'000, 'X') + ") M99", parameters, keywords, block);
  EXPECT_EQ(Describe(block), "words 'M98 P2  M99' end=subprogram calls 2x1");
}

}  // namespace nc_block_test
