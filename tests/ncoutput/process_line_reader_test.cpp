#include "ncoutput/process_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machining/interpreter_helpers.h"

namespace process_line_reader_test {

using interpretertest::Lines;

// The feeds of a process as the milling generators read them: a value up to 1
// is per revolution while a speed is known, and the spindle limit slows the
// feeds with the speed.
TEST(MillingProcessReader, FeedsPerRevolutionAndTheSpindleLimit) {
  struct Case {
    const char* name;
    const char* lines;
    double limit;
    double fv, fh;
  };
  const Case cases[] = {
      {"per minute", "S=1000\nFV=100\nFH=250", 0, 100, 250},
      {"per revolution", "S=1000\nFV=0.1\nFH=0.25", 0, 100, 250},
      {"exactly 1 is per revolution", "S=1000\nFV=1\nFH=1", 0, 1000, 1000},
      {"just above 1 is per minute", "S=1000\nFV=1.001\nFH=2", 0, 1.001, 2},
      {"no speed keeps the value", "FV=0.5\nFH=1", 0, 0.5, 1},
      {"a limit below the speed slows the feeds", "S=2000\nFV=100\nFH=1", 1000, 50, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataTextServices values;
    nc::MillingProcessReader reader(values, c.limit, true);
    for (const std::string& line : Lines(c.lines)) ASSERT_EQ(reader.Read(line), nc::MillingProcessReader::LineT::Read);
    EXPECT_EQ(reader.Process.FV, c.fv);
    EXPECT_EQ(reader.Process.FH, c.fh);
  }
}

// Feeds read before the speed stay as typed; the cycle converts those up
// to 1 per revolution once the row's speed is known.
TEST(MillingProcessReader, FeedsBeforeTheSpeedConvertInTheCycle) {
  struct Case {
    const char* name;
    const char* lines;
    double fv, fh;
  };
  const Case cases[] = {
      {"per revolution", "FV=0.1\nFH=0.25\nS=1000", 100, 250},
      {"exactly 1 is per revolution", "FV=1\nFH=1\nS=1000", 1000, 1000},
      {"just above 1 is per minute", "FV=1.001\nFH=2\nS=1000", 1.001, 2},
      {"the smallest feed", "FV=0.0001\nFH=0.001\nS=1000", 0.1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataTextServices values;
    nc::MillingProcessReader reader(values, 0, true);
    for (const std::string& line : Lines(c.lines)) ASSERT_EQ(reader.Read(line), nc::MillingProcessReader::LineT::Read);
    nc::MillingProcessT p = reader.Process;
    p.CZ0 = 0;
    p.CZ1 = 2;
    nc::MillingCycleT cycle;
    ASSERT_EQ(nc::MillingCycleValues(p, 0, 85, cycle), "");
    EXPECT_DOUBLE_EQ(cycle.FV, c.fv);
    EXPECT_DOUBLE_EQ(cycle.FH, c.fh);
  }
}

// The passes of a contour cycle come from the one function the interpreter
// uses too; a row of more than a program holds is refused with its step,
// its count and the most it may make, as the interpreter refuses it.
TEST(MillingProcessReader, PassDepthsOfTheContourCycles) {
  struct Case {
    const char* name;
    int cn;
    double cz0, cz1, cz2, infeed;
    std::vector<double> depths;
    std::string refusal;
  };
  const Case cases[] = {
      {"CN 91 from a surface at 0", 91, 0, 2, 6, 2, {-2, -4, -6}, ""},
      {"CN 92 from a raised surface", 92, 10, 2, 6, 4, {6, 4}, ""},
      {"CN 91 of too many passes", 91, 0, 2, 140000, 0.5, {},
       "CI=0.5: 280000 > 100000: more passes than a row may make: a larger CI or a smaller depth"},
      {"CN 93 is only counted", 93, 0, 2, 6, 2, {}, ""},
      {"CN 93 of too many depths", 93, 0, 2, 140000, 0.5, {},
       "CI=0.5: 280004 > 100000: more passes than a row may make: a larger CI or a smaller depth"},
      {"a hole cycle makes none", 81, 0, 2, 140000, 0.5, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nc::MillingProcessT p;
    p.CZ0 = c.cz0;
    p.CZ1 = c.cz1;
    p.CZ2 = c.cz2;
    p.S = 1000;
    p.FV = p.FH = 100;
    nc::MillingCycleT cycle;
    ASSERT_EQ(nc::MillingCycleValues(p, c.infeed, c.cn, cycle), "");
    std::vector<double> depths = {99};
    EXPECT_EQ(nc::MillingPassDepths(p, c.infeed, cycle, c.cn, depths), c.refusal);
    EXPECT_EQ(depths, c.depths);
  }
}

}  // namespace process_line_reader_test
