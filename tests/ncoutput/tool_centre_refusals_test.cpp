// The rows the tool-centre check refuses, as the program panel names them:
// each kind of fault with its place on the contour, the side the tool
// stands on, and the value that does not fit against its limit; a value
// that only touches its limit is no fault. Every text's inequality holds
// for the numbers it prints, and names the tool's radius once: as the limit
// or, behind a limit that does not name it, in brackets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machining/refusal_checks.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/tnc_program.h"

namespace tool_centre_refusals_test {

// A row of a tool of Diameter (radius Diameter / 2) on contour 1 at one depth.
std::string Row(int diameter) {
  const std::string d = std::to_string(diameter);
  return "Object=Part\nName=Row\nTool=Mill " + d + "\nT=1\nQ=" + d +
         "\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=1\n";
}

TEST(ToolCentreRefusals, EachFaultIsNamedWithItsPlaceValueAndLimit) {
  const struct Case {
    const char* name;
    const char* contour;
    int diameter;
    // After "Row not machined: Label=1 / Row: 1: "; empty: the row is written.
    const char* told;
  } cases[] = {
      {"an approach line shorter than the tool's radius: its length against the radius",
       "%1\ng42\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 3 270 3 270\n", 10,
       "line at X30 Y-3, tool on the right: L3 < R5"},
      {"an approach line as long as the tool's radius to within a touch",
       "%1\ng42\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 6.9999995 270 6.9999995 270\n", 10, ""},
      {"a corner arc the tool does not fit into: its radius against the tool's",
       "%1\ng41\nx0 y0\nx60 y0\nx60 y36\nx56 y40 b4\nx0 y40\nx0 y0\n", 10,
       "arc at X60 Y36, tool on the left: R4 < R5"},
      {"a corner arc of the tool's radius to within a touch",
       "%1\ng41\nx0 y0\nx60 y0\nx60 y35.0000005\nx55.0000005 y40 b4.9999995\nx0 y40\nx0 y0\n", 10, ""},
      // Square corners take the tool's radius off each end of the wall.
      {"a wall between square corners: its length against the diameter the corners take",
       "%1\ng41\nx0 y0\nx40 y0\nx40 y8\nx0 y8\nx0 y0\n", 10,
       "line at X40 Y0, tool on the left: L8 < L10 (R5)"},
      // Corners turning by 36.03 degrees take 8 tan(18.01) = 2.601 each.
      {"a wall between slanted corners: what the corners take, not the diameter",
       "%1\ng41\nx0 y0\nx60 y0\nx60 y20\nx32.5 y40\nx27.5 y40\nx0 y20\nx0 y0\n", 16,
       "line at X32.5 Y40, tool on the left: L5 < L5.203 (R8)"},
      // Written as G2 X40.044 Y0.001 I0.143 J-5.334 the arc's tangent turns
      // 1.5 degrees towards the tool, a kink a control carries on over from where the
      // line's offset ends, which lies beyond the arc's end on its offset
      // circle: the control would turn a whole circle.
      {"an arc of 0.044 after a kink of 1.5 degrees: its length against where the control starts it",
       "%1\ng41\nx0 y0\nx40 y0\nx40.044 y0.001 b-5.336\nx60 y0.2\nx60 y30\nx0 y30\nx0 y0\n", 10,
       "arc at X40 Y0, tool on the left: L0.044 < L0.069 (R5)"},
      // A control carries on over the 1 degree inside kink from where the
      // line's offset ends, 10 above the corner: on the offset arc of radius
      // 110 that lies 10 / 110 degrees beyond its start, 0.159 of the arc's
      // own 0.12.
      {"an arc of 0.12 after an inside kink of 1 degree: its length against where the control starts it",
       "%1\ng41\nx0 y0\nx40 y0\nx40.119983 y0.0020223 b-100\nx60 y0.0020223\nx60 y30\nx0 y30\nx0 y0\n", 20,
       "arc at X40 Y0, tool on the left: L0.12 < L0.159 (R10)"},
      // Written as G2 X40.001 I0.019 J-1 the arc's tangent turns 1.1 degrees
      // towards the tool: carried on from the line's offset end, the
      // control starts it past its end and turns a whole circle.
      {"an arc of 0.0011 between two lines, written turning towards the tool",
       "%1\ng41\nx0 y0\nx40 y0\nx40.0011 y0.00002 b-1\nx60 y0.2\nx60 y30\nx0 y30\nx0 y0\n", 10,
       "arc at X40 Y0, tool on the left: L0.001 < L0.016 (R5)"},
      // Written as G3 X40.001 I0 J1 a control follows it: no refusal for its
      // length alone.
      {"an arc of 0.0011 where the contour turns away from the tool at both its ends",
       "%1\ng42\nx0 y0\nx40 y0\nx40.0011 y0.000001 b1\nx60 y0.2\nx60 y-30\nx0 y-30\nx0 y0\n", 10, ""},
      // Written to three decimals, an arc's radius at either end may come
      // out 0.002 off: one no wider than that a control takes for an arc the
      // tool cannot cut inside (rs274: "Tool radius not less than arc radius
      // with comp").
      {"an FR arc of exactly the tool's radius, the tool inside: its radius against the radius and that doubt",
       "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfr 5 -180 5 0\n", 10,
       "FR arc at X25 Y5, tool on the left: R5 < R5+0.002"},
      {"an FR arc wider than the tool by that doubt alone",
       "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfr 5.002 -180 5.002 0\n", 10,
       "FR arc at X24.998 Y5.002, tool on the left: R5.002 = R5+0.002"},
      {"an FR arc wider than the tool by more than that doubt",
       "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfr 5.003 -180 5.003 0\n", 10, ""},
      // The tool centre runs inside a departure arc on a circle as wide as
      // the arc is wider than the tool. Its centre written to three decimals
      // (J-4.985 for -4.98505), the last line turns 0.0057 degrees away from
      // the tool onto it; the tool steps 0.0005 across that turn, more than
      // that circle of 0.01 takes (rs274: "Arc move in concave corner cannot
      // be reached by the tool without gouging" at the G40 after it).
      {"a departure arc that the written numbers turn the contour away from the tool onto: its radius against the "
       "radius and the step",
       "%1\ng42\nx0 y0\nx30 y3\nfr 0 0 -5.01 5.710593137\n", 10,
       "FR arc at X30 Y3, tool on the right: R5.01 < R5+0.021"},
      {"a departure arc that the written numbers turn the contour towards the tool onto",
       "%1\ng42\nx0 y0\nx30 y3\nfr 0 0 -5.005 5.710593137\n", 10, ""},
      // Led in along the same arc, the tool leaves it along the line
      // whichever way they turn.
      {"the departure arc as an approach", "%1\ng42\nx30 y3\nx60 y0\nfr -5.01 174.289406863\n", 10, ""},
      // Run on almost straight, the lead's offset meets the wall's far
      // beyond its end: the lead's own length against the radius is what
      // does not fit, not where those offsets cross.
      {"a departure line shorter than the tool's radius running on almost straight: its length against the radius",
       "%1\ng42\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 7 270 2.4 0.5\n", 10,
       "line at X30 Y0, tool on the right: L2.4 < R5"},
      {"an arc of 0.08 where the contour turns away from the tool by 5 degrees at both its ends",
       "%1\ng42\nx0 y0\nx40 y0\nx40.079 y0.01 b1\nx60 y5.348\nx60 y-30\nx0 y-30\nx0 y0\n", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> fanuc(3, nc::PostProcessor::Fanuc);
    ASSERT_EQ(fanuc.Run(c.contour, Row(c.diameter)), "");
    const nc::GeneratorResult iso = fanuc.Generate();
    ASSERT_EQ(iso.Refusal, "");
    if (!*c.told) {
      EXPECT_TRUE(iso.RefusedRows.empty()) << iso.RefusedRows.front();
      continue;
    }
    const std::string told = std::string("Row not machined: Label=1 / Row: 1: ") + c.told;
    EXPECT_EQ(iso.RefusedRows, std::vector<std::string>{told});
    EXPECT_TRUE(refusalcheck::Holds(told));
    EXPECT_TRUE(refusalcheck::NamesRadius(told, c.diameter / 2.0));
    // The conversational program leaves the row out with the same words.
    generatortest::GeneratorFixture<nc::GenerateTncProgram> tnc(3, nc::PostProcessor::Tnc530);
    ASSERT_EQ(tnc.Run(c.contour, Row(c.diameter)), "");
    EXPECT_EQ(tnc.Generate().RefusedRows, std::vector<std::string>{told});
  }
}

}  // namespace tool_centre_refusals_test
