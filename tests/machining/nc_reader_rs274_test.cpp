// The NC reader held against LinuxCNC's rs274 on the same text, a row for
// each word a control reads otherwise than the reader did: arcs in their
// plane, inches, the words before the program's kind is known, arcs a
// control refuses, parameters written apart, coordinate words that are no
// number, Siemens cycles without their values, and files that show
// nothing. Where rs274 reads the text the two paths are the same move for
// move; where it refuses it, the reader tells, with the line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/settings_form.h"
#include "nc_reader_fixture.h"
#include "rs274_reading.h"

namespace nc_reader_rs274_test {

using Messages = TFormaSettings::MessageInfoT;
using ncreadertest::NoMove;
using ncreadertest::Reader;
using ncreadertest::Said;

struct Case {
  const char* name;  // the fault the row guards against
  std::string program;
  // What the reader tells: its load errors, then why nothing is drawn;
  // none when empty.
  std::function<std::vector<std::string>(const Messages&)> told = {};
  bool lathe = false;
};

// Reads each row both ways. Where rs274 refuses the text the reader must
// have told something; where either stops or tells, the paths are compared
// as far as both go.
void ExpectAsRs274(const std::vector<Case>& cases) {
  if (!rs274test::Installed()) GTEST_SKIP() << "rs274 is not installed";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "\n" + c.program);
    Reader r;
    r.Read(c.program);
    const std::vector<std::string> told = c.told ? c.told(r.settings.Messages) : std::vector<std::string>{};
    std::vector<std::string> said = r.program.NcLoadErrors;
    for (const std::string& s : Said(r))
      if (s.starts_with(r.settings.Messages.NcProgramNoMove)) said.push_back(s);
    EXPECT_EQ(said, told);
    const rs274test::Run run = rs274test::Rs274(c.program, c.lathe);
    if (!run.refused.empty()) {
      EXPECT_FALSE(told.empty()) << "rs274 refused: " << run.refused;
    }
    EXPECT_TRUE(rs274test::SameMoves(run, r.program, c.lathe, !run.refused.empty() || !told.empty()));
  }
}

TEST(NcReaderAgainstRs274, ArcsInTheirPlane) {
  ExpectAsRs274({
      {"an arc in G18 drawn in X and Z, not as an arc in X and Y",
       "G21 G90 G0 X0 Y0 Z0\nF100\nG18 G2 X10 Z0 I5 K0\nG1 X12\nM2"},
      {"an arc in G18 the other way round", "G0 X0 Y0 Z0\nF100\nG18 G3 X10 Z0 I5 K0\nG1 X12\nM2"},
      {"an arc in G19 in Y and Z", "G0 X0 Y0 Z0\nF100\nG19 G3 Y10 Z0 J5 K0\nG1 Y12\nM2"},
      {"an arc in G19 by its radius, the longer way", "G0 X0 Y0 Z0\nF100\nG19 G2 Y10 Z0 R-6\nM2"},
      {"a helix in G18 moves Y along the arc", "G0 X0 Y0 Z0\nF100\nG18 G2 X10 Z0 Y4 I5 K0\nM2"},
      {"a whole circle in G19", "G0 X0 Y0 Z0\nF100\nG19 G2 Y0 Z0 J0 K5\nG1 Y3\nM2"},
      {"back to G17: an arc in X and Y again",
       "G0 X0 Y0 Z0\nF100\nG18 G2 X10 Z0 I5 K0\nG17 G3 X20 Y0 I5 J0\nM2"},
      {"a quarter arc in G18 whose end lies off the centre's axis",
       "G0 X10 Y0 Z0\nF100\nG18 G3 X0 Z10 I-10 K0\nM2"},
      {"a lathe's arc in its own plane", "G0 X20 Z0\nF100\nG1 X40 Z-10\nG2 X40 Z-20 I5 K-5\nM2", {}, true},
  });
}

TEST(NcReaderAgainstRs274, InchesAndMillimetres) {
  ExpectAsRs274({
      {"an inch program drawn 25.4 times too small", "G20 G0 X0 Y0 Z0\nG1 X1 Y0.5 F10\nG2 X2 Y0.5 I0.5 J0\nM2"},
      {"millimetres again after G21", "G20 G0 X0 Y0 Z0.1\nG1 X1 F10\nG21 G1 X30 F100\nM2"},
      {"an inch arc in G18", "G20 G0 X0 Y0 Z0\nF10\nG18 G2 X1 Z0 I0.5 K0\nM2"},
      {"inch drilling planes", "G20 G0 X0 Y0 Z1\nG99 G81 X1 Y1 R0.1 Z-0.5 F10\nX2\nG80\nG0 Z1\nM2"},
  });
}

TEST(NcReaderAgainstRs274, WordsBeforeTheProgramsKindIsKnown) {
  ExpectAsRs274({
      {"the first plunge after a Z alone", "G0 Z1\nG0 X2 Y0\nG1 Z-0.1 F24\nG1 X3\nM2"},
      {"X and Y alone, then Z", "G0 X5\nG0 Y5\nG0 Z2\nG0 X6 Y5\nG1 Z-1 F50\nG1 X8\nM2"},
      {"an increment before the kind", "G0 Z10\nG91 G0 Z-5\nG90 G0 X1 Y1\nG1 Z0 F50\nM2"},
  });
}

TEST(NcReaderAgainstRs274, ArcsAControlRefuses) {
  ExpectAsRs274({
      {"an end 7 from the centre and a start 3: told, drawn straight to the end",
       "G0 X0 Y0 Z0\nF100\nG2 X10 Y0 I3 J0\nG1 X12\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcArcEndOffCircle + " r1=3 r2=7, 3"}; }},
      {"an end off by less than a control's tolerance is an arc",
       "G0 X0 Y0 Z0\nF100\nG2 X10.02 Y0 I5 J0\nG1 X12\nM2"},
      {"an end off by 0.2% of a long radius", "G0 X0 Y0 Z0\nF100\nG2 X200.4 Y0 I100 J0\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcArcEndOffCircle + " r1=100 r2=100.4, 3"}; }},
      {"an inch end within the inch tolerance", "G20 G0 X0 Y0 Z0\nF10\nG2 X2.0025 Y0 I1 J0\nM2"},
      {"an end off in G18", "G0 X0 Y0 Z1\nF100\nG18 G2 X10 Z-1 I5 K0\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcArcEndOffCircle + " r1=5 r2=5.3852, 3"}; }},
      {"a radius too small to reach the end", "G0 X0 Y0 Z0\nF100\nG2 X10 Y0 R4\nG1 X12\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcArcRadiusTooSmall + " R4, 3"}; }},
      {"a radius that just reaches the end: the half circle", "G0 X0 Y0 Z0\nF100\nG2 X10 Y0 R4.999\nM2"},
  });
}

TEST(NcReaderAgainstRs274, ParametersWrittenApart) {
  ExpectAsRs274({
      {"Z #101 read as the parameter", "#101=-2\nG0 X0 Y0 Z0\nG1 X5 Y5 Z #101 F100\nM2"},
      {"a setting with blanks and a bracket after blanks", "#1 = 5\nG0 X0 Y0 Z0\nG1 X [#1 + 1] F100\nM2"},
      {"a sign before a parameter", "#2=3\nG0 X0 Y0 Z0\nG1 X-#2 F100\nM2"},
  });
}

TEST(NcReaderAgainstRs274, CoordinateWordsThatAreNoNumber) {
  ExpectAsRs274({
      {"X1EX3", "G0 X0 Y0 Z0\nG1 X1EX3 F100\nG1 Y1\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcValueUnreadable + " X1EX3, 2"}; }},
      {"X1.2.3", "G0 X0 Y0 Z0\nG1 X1.2.3 F100\nG1 Y1\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcValueUnreadable + " X1.2.3, 2"}; }},
      {"X-", "G0 X0 Y0 Z0\nG1 X- F100\nG1 Y1\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcValueUnreadable + " X-, 2"}; }},
      {"X--1 is X1, as a control reads it", "G0 X0 Y0 Z0\nG1 X--1 F100\nG1 Y1\nM2"},
  });
}

TEST(NcReaderAgainstRs274, SiemensCyclesWithoutTheirValues) {
  ExpectAsRs274({
      {"no reference plane: no hole from Z 65537", "G0 X0 Y0 Z10 F100\nCYCLE81(10,,2,-5)\nG0 X5\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcCycleValueMissing + " CYCLE81 RFP, 2"}; }},
      {"no depth: no hole to Z -65535", "G0 X0 Y0 Z10 F100\nCYCLE81(10,0,2)\nG0 X5\nM2",
       [](const Messages& m) { return std::vector<std::string>{m.NcCycleValueMissing + " CYCLE81 DP, 2"}; }},
  });
}

TEST(NcReaderAgainstRs274, FilesThatShowNothingSayWhy) {
  ExpectAsRs274({
      {"moves in X and Y without a Z", "G0 X0 Y0\nG1 X10 Y10 F100\nG1 X20\nM2",
       [](const Messages& m) { return std::vector<std::string>{NoMove(m, &Messages::NcNoMoveNoDepth)}; }},
      {"one move without length", "G0 X0 Y0 Z0\nG1 X0 Y0 Z0 F100\nM2",
       [](const Messages& m) { return std::vector<std::string>{NoMove(m, &Messages::NcNoMoveNoLength)}; }},
      {"moves of an axis the reader has not", "G0 A0\nG1 A90 F100\nM2",
       [](const Messages& m) {
         return std::vector<std::string>{m.NcWordLeftAside + " A, 1", NoMove(m, &Messages::NcNoMoveWordsLeftAside)};
       }},
      {"no line that tells the kind", "G0 X1\nG1 X5 F100\nM2",
       [](const Messages& m) { return std::vector<std::string>{NoMove(m, &Messages::NcNoMoveNoKind)}; }},
  });
}

}  // namespace nc_reader_rs274_test
