// The leads of compensated contours as the programs write them, for a Ø10
// tool and a safety distance of 2 (leads of 7): the subprogram of contour 1
// in Fanuc and in the text of the TNC 410, 426 and 530, or the row's
// refusal; and the Fanuc programs of led contours run through LinuxCNC's
// rs274 with the tool's radius in its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/textfile.h"
#include "machining/refusal_checks.h"
#include "ncoutput/centre_path_reading.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/travel_reading.h"
#include "ncoutput/tnc_program.h"
#include "support/world.h"

namespace contour_leads_programs_test {

using P = nc::PostProcessor;

const char* kRow = "Object=Part\nName=Row\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\n"
                   "CZ2=5\nLabel=1\n";

// The lines of the program from the first that is First to the first after
// it that is Last, block numbers removed.
std::vector<std::string> Part(const std::vector<std::string>& lines, const std::string& first,
                              const std::string& last) {
  std::vector<std::string> part;
  for (const std::string& raw : lines) {
    std::string line = raw;
    const auto blank = line.find(' ');
    if (blank != std::string::npos && line.find_first_not_of("0123456789") == blank) line = line.substr(blank + 1);
    if (part.empty() && line != first) continue;
    part.push_back(line);
    if (line == last) break;
  }
  return part;
}

struct Case {
  const char* name;
  const char* contour;
  std::vector<std::string> fanuc;  // O1 .. M99
  std::vector<std::string> tnc;    // LBL 1 .. LBL 0
  const char* refusal = "";        // the row's message instead
};

TEST(ContourLeadsPrograms, LeadsOfTheFixedCasesInFanucAndTncText) {
  const Case cases[] = {
      {"a rectangle outline from a corner, entered in the middle of its first side and run on over it by the tool's "
       "radius",
       "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\n",
       {"O1", "G0 X30 Y-7 M3", "G0 Z#101", "G1 Z#102 F2000", "G1 Z#103 F#104", "G1 Y0 G42 F#105", "G1 X60",
        "G1 Y40", "G1 X0", "G1 Y0", "G1 X30", "G1 X35", "G1 Y-7 G40", "G0 Z#101", "M99"},
       {"LBL 1", "L X+30 Y-7 R0 FMAX M3", "L Z+Q1 FMAX", "L Z+Q2 F2000", "L Z+Q3 FQ4", "L Y+0 RR FQ5", "L X+60",
        "L Y+40", "L X+0", "L Y+0", "L X+30", "L X+35", "L Y-7 R0", "L Z+Q1 FMAX", "LBL 0"}},
      {"a rectangle pocket from a corner",
       "%1\ng41\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\n",
       {"O1", "G0 X30 Y7 M3", "G0 Z#101", "G1 Z#102 F2000", "G1 Z#103 F#104", "G1 Y0 G41 F#105", "G1 X60",
        "G1 Y40", "G1 X0", "G1 Y0", "G1 X30", "G1 X35", "G1 Y7 G40", "G0 Z#101", "M99"},
       {"LBL 1", "L X+30 Y+7 R0 FMAX M3", "L Z+Q1 FMAX", "L Z+Q2 F2000", "L Z+Q3 FQ4", "L Y+0 RL FQ5", "L X+60",
        "L Y+40", "L X+0", "L Y+0", "L X+30", "L X+35", "L Y+7 R0", "L Z+Q1 FMAX", "LBL 0"}},
      {"a contour starting with an arc, led along its radius, run on round it to where the lead's offset meets the "
       "arc's",
       "%1\ng42\nx60 y0\nx70 y10 b10\nx70 y40\nx0 y40\nx0 y0\nx60 y0\n",
       {"O1", "G0 X60 Y-7 M3", "G0 Z#101", "G1 Z#102 F2000", "G1 Z#103 F#104", "G1 Y0 G42 F#105",
        "G3 X70 Y10 I0 J10", "G1 Y40", "G1 X0", "G1 Y0", "G1 X60", "G3 X63.333 Y0.572 I0 J10",
        "G1 X65.667 Y-6.028 G40", "G0 Z#101", "M99"},
       {"LBL 1", "L X+60 Y-7 R0 FMAX M3", "L Z+Q1 FMAX", "L Z+Q2 F2000", "L Z+Q3 FQ4", "L Y+0 RR FQ5",
        "CC X+60 Y+10", "C X+70 Y+10 DR+", "L Y+40", "L X+0", "L Y+0", "L X+60", "CC X+60 Y+10",
        "C X+63.333 Y+0.572 DR+", "L X+65.667 Y-6.028 R0", "L Z+Q1 FMAX", "LBL 0"}},
      {"a contour ending with an arc, led off along its radius",
       "%1\ng42\nx70 y10\nx70 y40\nx0 y40\nx0 y0\nx60 y0\nx70 y10 b10\n",
       {"O1", "G0 X77 Y10 M3", "G0 Z#101", "G1 Z#102 F2000", "G1 Z#103 F#104", "G1 X70 G42 F#105", "G1 Y40",
        "G1 X0", "G1 Y0", "G1 X60", "G3 X70 Y10 I0 J10", "G1 Y15", "G1 X77 G40", "G0 Z#101", "M99"},
       {"LBL 1", "L X+77 Y+10 R0 FMAX M3", "L Z+Q1 FMAX", "L Z+Q2 F2000", "L Z+Q3 FQ4", "L X+70 RR FQ5",
        "L Y+40", "L X+0", "L Y+0", "L X+60", "CC X+60 Y+10", "C X+70 Y+10 DR+", "L Y+15", "L X+77 R0",
        "L Z+Q1 FMAX", "LBL 0"}},
      {"FR arcs, met along their tangents",
       "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nfr -10 180 -10 270\n",
       {"O1", "G0 X-10 Y-17 M3", "G0 Z#101", "G1 Z#102 F2000", "G1 Z#103 F#104", "G1 Y-10 G42 F#105",
        "G2 X0 Y0 I10 J0", "G1 X60", "G1 Y40", "G1 X0", "G1 Y0", "G2 X-10 Y-10 I-10 J0", "G1 X-17 G40",
        "G0 Z#101", "M99"},
       {"LBL 1", "L X-10 Y-17 R0 FMAX M3", "L Z+Q1 FMAX", "L Z+Q2 F2000", "L Z+Q3 FQ4", "L Y-10 RR FQ5",
        "CC X+0 Y-10", "C X+0 Y+0 DR-", "L X+60", "L Y+40", "L X+0", "L Y+0", "CC X-10 Y+0", "C X-10 Y-10 DR-",
        "L X-17 R0", "L Z+Q1 FMAX", "LBL 0"}},
      {"an FL shorter than the tool's radius",
       "%1\ng42\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 3 270 3 270\n",
       {},
       {},
       "Row not machined: Label=1 / Row: 1: line at X30 Y-3, tool on the right: L3 < R5"},
      {"a pocket narrower than the tool", "%1\ng41\nx0 y0\nx40 y0\nx40 y8\nx0 y8\nx0 y0\n", {}, {},
       "Row not machined: Label=1 / Row: 1: line at X40 Y0, tool on the left: L8 < L10 (R5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> fanuc(3, P::Fanuc);
    ASSERT_EQ(fanuc.Run(c.contour, kRow), "");
    const nc::GeneratorResult iso = fanuc.Generate();
    ASSERT_EQ(iso.Refusal, "");
    if (*c.refusal) {
      EXPECT_EQ(iso.RefusedRows, std::vector<std::string>{c.refusal});
      EXPECT_TRUE(refusalcheck::Holds(c.refusal));
      EXPECT_TRUE(Part(iso.Lines, "O1", "M99").empty()) << generatortest::Join(iso.Lines);
    } else {
      EXPECT_TRUE(iso.RefusedRows.empty());
      EXPECT_EQ(Part(iso.Lines, "O1", "M99"), c.fanuc) << generatortest::Join(Part(iso.Lines, "O1", "M99"));
    }
    // The TNC models share their contour subprograms.
    for (const P model : {P::Tnc410, P::Tnc426, P::Tnc530}) {
      SCOPED_TRACE(model == P::Tnc410 ? "TNC 410" : model == P::Tnc426 ? "TNC 426" : "TNC 530");
      generatortest::GeneratorFixture<nc::GenerateTncProgram> tnc(3, model);
      ASSERT_EQ(tnc.Run(c.contour, kRow), "");
      const nc::GeneratorResult conversational = tnc.Generate();
      ASSERT_EQ(conversational.Refusal, "");
      if (*c.refusal) {
        EXPECT_EQ(conversational.RefusedRows, std::vector<std::string>{c.refusal});
        EXPECT_TRUE(Part(conversational.Lines, "LBL 1", "LBL 0").empty()) << generatortest::Join(conversational.Lines);
        continue;
      }
      EXPECT_TRUE(conversational.RefusedRows.empty());
      EXPECT_EQ(Part(conversational.Lines, "LBL 1", "LBL 0"), c.tnc)
          << generatortest::Join(Part(conversational.Lines, "LBL 1", "LBL 0"));
    }
  }
}

// Where the contour brings its own approach and departure lines (FL, FRL),
// long enough and starting clear of it, those lines switch the compensation
// on and off and the program is written as it always was, in every dialect.
TEST(ContourLeadsPrograms, OwnApproachAndDepartureLinesKeepTheirText) {
  const auto expected = generatortest::ReadPrograms(
      "ncoutput/own_leads_programs.txt",
      [](std::vector<std::string>& block, const std::string& line) { block.push_back(line); });
  const struct {
    const char* name;
    const char* contour;
  } contours[] = {
      {"fl", "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 10 90 10 90\n"},
      {"frl", "%1\ng42\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfrl 12 90\n"},
  };
  const struct {
    P control;
    const char* name;
  } controls[] = {{P::Fanuc, "fanuc"}, {P::Siemens840C, "840c"}, {P::Siemens840D, "840d"}, {P::Tnc530, "tnc 530"}};
  // The program without the empty lines that end it.
  auto shown = [](std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return generatortest::Join(lines);
  };
  for (const auto& c : contours)
    for (const auto& control : controls) {
      const std::string name = std::string(c.name) + " " + control.name;
      SCOPED_TRACE(name);
      nc::GeneratorResult program;
      if (control.control == P::Tnc530) {
        generatortest::GeneratorFixture<nc::GenerateTncProgram> t(3, control.control);
        ASSERT_EQ(t.Run(c.contour, kRow), "");
        program = t.Generate();
      } else {
        generatortest::GeneratorFixture<nc::GenerateMillingProgram> t(3, control.control);
        ASSERT_EQ(t.Run(c.contour, kRow), "");
        program = t.Generate();
      }
      EXPECT_TRUE(program.RefusedRows.empty());
      ASSERT_TRUE(expected.contains(name));
      EXPECT_EQ(shown(program.Lines), shown(expected.at(name)));
    }
}

using traveltest::Flattened;

// The finished contour 1, its approach and departure lines left out.
std::vector<centretest::Curve> ContourCurves(const TFormaGeom& geom) {
  std::vector<centretest::Curve> curves;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.Element(i);
    if (!e || e->Contour != 1 || e->Marked || (e->ElementType != 1 && e->ElementType != 2)) continue;
    const ElementGeometry g = ElementGeometryOf(*e);
    const kernel::Point a = kernel::StartPoint(g).value_or(kernel::Point{}), b = kernel::EndPoint(g).value_or(a);
    curves.push_back({e->ElementType == 2, {a.x, a.y}, {b.x, b.y}, {g.V1, g.V2}, g.V3 > 0});
  }
  return curves;
}

// LinuxCNC's rs274, which applies the cutter compensation itself, runs the
// led programs with the tool's radius in its table: it takes every one of
// them to its end, and the tool centre it moves below the top never comes
// nearer the contour than the tool's radius.
TEST(ContourLeadsPrograms, Rs274RunsTheLedProgramsWithoutCuttingIntoTheContour) {
  if (std::system("command -v rs274 > /dev/null 2>&1") != 0) GTEST_SKIP() << "rs274 is not installed";
  const std::string row = "Object=Part\nName=Row\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\n";
  const struct {
    const char* name;
    const char* contour;
    const char* cn;
    const char* refusal = "";  // the row's message instead of a program to run
  } cases[] = {
      {"a rectangle outline from a corner", "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\n", "92"},
      {"a rectangle pocket from a corner", "%1\ng41\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\n", "92"},
      {"a contour starting with an arc", "%1\ng42\nx60 y0\nx70 y10 b10\nx70 y40\nx0 y40\nx0 y0\nx60 y0\n", "92"},
      {"a contour ending with an arc", "%1\ng42\nx70 y10\nx70 y40\nx0 y40\nx0 y0\nx60 y0\nx70 y10 b10\n", "92"},
      {"FR arcs", "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nfr -10 180 -10 270\n", "92"},
      {"FL lines", "%1\ng41\nx30 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\nx30 y0\nfl 10 90 10 90\n", "92"},
      {"a round pocket, every depth in turn", "%1\ng41\nx30 y0\nx0 y0 b15\nx30 y0 b15\n", "91"},
      {"a round pocket in depth passes", "%1\ng41\nx30 y0\nx0 y0 b15\nx30 y0 b15\n", "93"},
      {"a rectangle outline in depth passes", "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\n", "93"},
      // Every pass enters by its lead-in: the way back would turn onto an
      // arc too short to reach the wall on.
      {"an FR approach in depth passes, the last arc short",
       "%1\ng41\nx-15.268 y23.024\nx-0.093 y24.722\nx5.196 y22.065 b-5.42479673035\nx28.162 y-17.299\n"
       "x12.212 y-23.745\nx10.295 y-24.06 b-4.42561637977\nx-17.71 y-22.42\nx-32.479 y-12.795\n"
       "x-34.176 y-9.202 b-3.78992096405\nx-32.11 y9.444\nx-26.948 y17.091 b-9.92543244003\n"
       "x-16.828 y22.537\nx-15.268 y23.024 b-4.29985440499\nfr 6.3 186.385\n",
       "93"},
      {"two outlines of one contour", "%1\ng42\nx0 y0\nx30 y0\nx30 y20\nx0 y20\nx0 y0\n|\nx50 y0\nx80 y0\nx80 y20\n"
       "x50 y20\nx50 y0\n", "92"},
      {"two outlines of one contour in depth passes",
       "%1\ng42\nx0 y0\nx30 y0\nx30 y20\nx0 y20\nx0 y0\n|\nx50 y0\nx80 y0\nx80 y20\nx50 y20\nx50 y0\n", "93"},
      {"an open contour of two pieces in depth passes",
       "%1\ng42\nx0 y0\nx20 y0\nx20 y20\n|\nx50 y20\nx60 y20\nx60 y0\n", "93"},
      // Drawings from other programs bring arcs shorter than 0.1 between
      // lines; where the contour turns away from the tool at both its ends
      // the arc is written, and no control may run it as a whole turn.
      {"an arc of 0.08 between two lines",
       "%1\ng42\nx0 y0\nx40 y0\nx40.079 y0.01 b1\nx60 y5.348\nx60 y-30\nx0 y-30\nx0 y0\n", "92"},
      {"an arc of 0.08 between two lines in depth passes",
       "%1\ng42\nx0 y0\nx40 y0\nx40.079 y0.01 b1\nx60 y5.348\nx60 y-30\nx0 y-30\nx0 y0\n", "93"},
      // A notch shallower than the tool's radius: its wall between an
      // outside and an inside corner is shorter than the radius, and a
      // control that turns about the outside corner runs into the wall
      // beyond. The same notch twice as deep is cut.
      {"a notch shallower than the tool's radius in depth passes",
       "%1\ng42\nx-74.842339 y-24.675251\nx-7.420023 y-70.061902\nx13.332173 y-65.840291 b14.859358\nx71.46 y23.48\n"
       "x11.74 y55.29\nx9.73 y51.52\nx-2.45 y58\nx-0.44 y61.78\nx-15.554817 y69.827324\n"
       "x-18.056608 y69.183955 b1.913507\nx-75.899425 y-19.462728\nx-74.842339 y-24.675251 b3.788124\n",
       "93", "Label=1 / Row: 1: line at X11.74 Y55.29, tool on the right: L4.272 < L4.996 (R5)"},
      {"a notch deeper than the tool's radius in depth passes",
       "%1\ng42\nx-74.842339 y-24.675251\nx-7.420023 y-70.061902\nx13.332173 y-65.840291 b14.859358\nx71.46 y23.48\n"
       "x11.74 y55.29\nx7.72 y47.75\nx-4.46 y54.22\nx-0.44 y61.78\nx-15.554817 y69.827324\n"
       "x-18.056608 y69.183955 b1.913507\nx-75.899425 y-19.462728\nx-74.842339 y-24.675251 b3.788124\n",
       "93"},
  };
  std::vector<std::vector<std::string>> programs;
  std::vector<std::vector<centretest::Curve>> contours;
  std::vector<const char*> names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> fanuc(3, P::Fanuc);
    // Down to -6 in steps of 3 (a cycle number resets the step: CI after CN).
    ASSERT_EQ(fanuc.Run(c.contour, row + "CN=" + c.cn + "\nCZ0=0\nCZ1=2\nCZ2=6\nCI=3\nLabel=1\n"), "");
    fanuc.in.Options.Depart = false;
    const nc::GeneratorResult program = fanuc.Generate();
    ASSERT_EQ(program.Refusal, "");
    if (*c.refusal) {
      ASSERT_EQ(program.RefusedRows.size(), 1u);
      EXPECT_EQ(program.RefusedRows.front(), std::string("Row not machined: ") + c.refusal);
      EXPECT_TRUE(refusalcheck::Holds(c.refusal));
      continue;
    }
    ASSERT_TRUE(program.RefusedRows.empty()) << program.RefusedRows.front();
    programs.push_back(program.Lines);
    contours.push_back(ContourCurves(fanuc.f.geom));
    names.push_back(c.name);
  }
  // Its table holds the diameter in inches.
  const std::vector<centretest::Rs274Job> jobs = centretest::ReadEach(programs, "T1 P1 D0.393700787 Z0 ;\n");
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const std::string ngc = Flattened(programs[k]);
    EXPECT_EQ(jobs[k].told, "") << ngc;
    EXPECT_TRUE(jobs[k].ended) << ngc;
    // The tool centre along every move below the top, every 0.02.
    EXPECT_GE(centretest::NearestBelowTop(jobs[k].moves, contours[k], true), 5 - 0.01) << ngc;
  }
}

}  // namespace contour_leads_programs_test
