// The subprogram walk of the NC reader: calls followed where they stand,
// with their parameters, repeats and modal state, and each subprogram ended
// where its end word stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter_helpers.h"
#include "machining/program_form.h"
#include "nc_reader_fixture.h"

namespace nc_program_walk_test {

using interpretertest::L;
using interpretertest::Move;
using interpretertest::rapid;
using interpretertest::SameMoves;
using interpretertest::V;
using ncreadertest::Reader;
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
// not swallow the main program.
TEST(NcProgramWalk, TheEndWordEndsASubprogramWhereverItStands) {
  struct Case {
    const char* name;
    std::string program;
  };
  const Case cases[] = {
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
    EXPECT_TRUE(SameMoves(r.program, {L(0, 0, 0, 5, 0, 0, 1), L(5, 0, 0, 5, 5, 0, 1)}));
    EXPECT_TRUE(r.program.NcLoadErrors.empty());
  }
}

}  // namespace nc_program_walk_test
