// What a control makes of the numbers the milling programs write, rule by
// rule, against LinuxCNC's rs274: a compensated contour is written to three
// decimals, and rs274 carries on over a kink under 0.05 rad from where the
// offset before ended, runs a line back where the offsets take more than it
// is long, stops at an arc it must reach from behind its start, keeps a
// coordinate the program leaves out, and turns onto an FR or last arc as
// its written numbers turn. Each row is a contour the generator either
// writes (rs274 then runs the program with the tool centre nowhere nearer
// the part than the tool's radius less the written numbers' margin) or
// refuses with the place and the value against its limit (rs274 then stops
// at the contour as a program writes it without that refusal, or cuts
// deeper than the margin).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "machining/refusal_checks.h"
#include "ncoutput/centre_path_reading.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/travel_reading.h"

namespace written_reading_test {

using namespace centretest;

constexpr double pi = std::numbers::pi;
// How much nearer than its radius a written row may bring the tool centre,
// and the four decimals rs274 tells its moves with.
constexpr double kMargin = 0.006;
constexpr double kPrinted = 1e-4;
// The tools the rows are cut with, by diameter; T as many as millimetres.
const std::map<int, double> kTools = {{10, 10}, {16, 16}, {32, 32}, {50, 50}};

std::string Number(double v) { return DataTextServices::FormatNumber(9, v); }
std::string Written(double v) { return DataTextServices::FormatNumber(3, v); }

// A compensated contour as the compiler made it: its lines and arcs other
// than the approach and departure elements of its words, the side the tool
// cuts on and the tool's diameter.
struct Contour {
  std::vector<Curve> part{};
  bool left = true;
  int diameter = 10;
};

// Contour 1 of the store.
Contour Compiled(const TFormaGeom& geom, int diameter) {
  Contour c;
  c.diameter = diameter;
  for (const auto& e : geom.Elements) {
    if (!e || e->Contour != 1 || e->Marked || (e->ElementType != 1 && e->ElementType != 2)) continue;
    const auto& g = e->Geometry;
    c.left = e->Kind == 1;
    if (e->ElementType == 1) {
      c.part.push_back(Line({g[0], g[1]}, {g[2], g[3]}));
    } else {
      const Pt centre{g[0], g[1]};
      const double r = std::fabs(g[2]);
      c.part.push_back({true, centre + r * Polar(g[3]), centre + r * Polar(g[4]), centre, g[2] > 0});
    }
  }
  return c;
}

std::string ProcessRow(int diameter) {
  const std::string d = std::to_string(diameter);
  return "Object=Part\nName=Row\nTool=Mill " + d + "\nT=" + d + "\nQ=" + d +
         "\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=1\n";
}

// The contour as the programs write it, without any judgement of the
// generator's: led on and off along the normals of its ends, the radius and
// the clearance long, each coordinate to three decimals and left out where
// it changes by no more than 0.001, an arc's centre written from its start.
std::vector<std::string> PlainProgram(const Contour& c) {
  const double r = c.diameter / 2.0, lead = r + 2;
  auto side = [&](Pt tangent) { return c.left ? Left(tangent) : -1 * Left(tangent); };
  auto to = [](Pt p) { return "X" + Written(p.x) + " Y" + Written(p.y); };
  auto changed = [](Pt p, Pt from) {
    std::string words;
    if (std::fabs(p.x - from.x) > 0.001) words += " X" + Written(p.x);
    if (std::fabs(p.y - from.y) > 0.001) words += " Y" + Written(p.y);
    return words;
  };
  const Curve& first = c.part.front();
  const Curve& last = c.part.back();
  const Pt in = first.a + lead * side(TangentAt(first, 0)), out = last.b + lead * side(TangentAt(last, 1));
  const std::string t = std::to_string(c.diameter);
  std::vector<std::string> lines = {"O1", "T" + t + " M6", "G0 " + to(in), "G1 Z-1 F100",
                                    std::string(c.left ? "G41" : "G42") + " G1 " + to(first.a)};
  for (const Curve& e : c.part) {
    if (!e.arc) {
      lines.push_back("G1" + changed(e.b, e.a));
      continue;
    }
    lines.push_back(std::string(e.ccw ? "G3" : "G2") + changed(e.b, e.a) + " I" + Written(e.c.x - e.a.x) + " J" +
                    Written(e.c.y - e.a.y));
  }
  lines.push_back("G40 G1 " + to(out));
  lines.push_back("G0 Z5");
  lines.push_back("M30");
  return lines;
}

// What rs274 made of a program: what it told instead of running on, and
// how near the part the tool centre came below the top, judged every 0.01
// along its feed moves.
struct Verdict {
  std::string told;
  double nearest = 1e300;
};

std::vector<Verdict> Read(const std::vector<std::vector<std::string>>& programs, const std::vector<Contour>& of) {
  const std::vector<Rs274Job> jobs = ReadEach(programs, ToolTable(kTools, 8));
  std::vector<Verdict> verdicts(programs.size());
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    verdicts[j].told = jobs[j].told;
    for (const CentreMove& move : jobs[j].moves) {
      if (std::min(move.z1, move.z2) >= 0 || move.rapid) continue;
      const int n = std::max(2, static_cast<int>(move.path.Length() / 0.01));
      for (int k = 0; k <= n; ++k) {
        const Pt p = move.path.At(double(k) / n);
        for (const Curve& e : of[j].part) verdicts[j].nearest = std::min(verdicts[j].nearest, DistanceTo(p, e));
      }
    }
  }
  return verdicts;
}

// Whether rs274 stops at a program or brings the tool centre nearer the
// part than the tool's radius by more than the margin.
bool Fails(const Verdict& v, const Contour& c) {
  return !v.told.empty() || v.nearest < c.diameter / 2.0 - kMargin - kPrinted;
}

// One row: a contour in the contour language cut by a tool of Diameter,
// and what the generator says of it ("" where it writes it; a refusal
// follows "Row not machined: Label=1 / Row: 1: "). Plain: a refused row's
// contour is read by rs274 as a program writes it without the refusal (an
// FR arc's is read by the FR arc tables, which lead along it as the
// generator does).
struct Row {
  std::string name;
  std::string text;
  int diameter = 10;
  std::string told{};
  bool plain = true;
  // Where not empty, what the program panel says (the refusal, or nothing)
  // matches this instead.
  std::string pattern{};
};

// Writes each row with the Fanuc generator and checks its verdict against
// rs274: a written program runs clean within the margin, a refused row's
// plain program does not. Refused counts the rows refused.
void ExpectEachAsRs274ReadsIt(const std::vector<Row>& rows, std::size_t& refused) {
  std::vector<std::vector<std::string>> written, plain;
  std::vector<Contour> writtenOf, plainOf;
  std::vector<const Row*> writtenRows, plainRows;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name + "\n" + row.text);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> fanuc(3, nc::PostProcessor::Fanuc);
    ASSERT_EQ(fanuc.Run(row.text, ProcessRow(row.diameter)), "");
    fanuc.in.Options.Depart = false;
    const nc::GeneratorResult program = fanuc.Generate();
    ASSERT_EQ(program.Refusal, "");
    const std::string told = program.RefusedRows.empty() ? "" : program.RefusedRows.front();
    if (row.pattern.empty())
      EXPECT_EQ(told, row.told.empty() ? "" : "Row not machined: Label=1 / Row: 1: " + row.told);
    else
      EXPECT_TRUE(std::regex_match(told, std::regex(row.pattern))) << told;
    const Contour contour = Compiled(fanuc.f.geom, row.diameter);
    if (told.empty()) {
      written.push_back(program.Lines);
      writtenOf.push_back(contour);
      writtenRows.push_back(&row);
      continue;
    }
    EXPECT_TRUE(refusalcheck::Holds(told)) << told;
    EXPECT_TRUE(refusalcheck::NamesRadius(told, row.diameter / 2.0)) << told;
    if (!row.plain) continue;
    plain.push_back(PlainProgram(contour));
    plainOf.push_back(contour);
    plainRows.push_back(&row);
  }
  const std::vector<Verdict> runs = Read(written, writtenOf);
  for (std::size_t j = 0; j < runs.size(); ++j)
    EXPECT_FALSE(Fails(runs[j], writtenOf[j]))
        << writtenRows[j]->name << ": rs274 says \"" << runs[j].told << "\", the tool centre comes "
        << runs[j].nearest << " near the part\n"
        << generatortest::Join(written[j]);
  const std::vector<Verdict> stops = Read(plain, plainOf);
  for (std::size_t j = 0; j < stops.size(); ++j)
    EXPECT_TRUE(Fails(stops[j], plainOf[j]))
        << plainRows[j]->name << " is refused, but rs274 runs it with the tool centre " << stops[j].nearest
        << " near the part\n"
        << generatortest::Join(plain[j]);
  refused = rows.size() - written.size();
}

// The contour Points as lines.
std::vector<Curve> Lines(const std::vector<Pt>& points) {
  std::vector<Curve> lines;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) lines.push_back(Line(points[k], points[k + 1]));
  return lines;
}

// The contour Points as contour text.
std::string Polyline(bool left, const std::vector<Pt>& points) {
  std::string text = std::string("%1\n") + (left ? "g41" : "g42") + "\n";
  for (const Pt p : points) text += "x" + Number(p.x) + " y" + Number(p.y) + "\n";
  return text;
}

TEST(WrittenReading, EachRuleOfTheControlsReadingDecidesItsRow) {
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  std::vector<Row> rows;
  // rs274 carries on over the kink of 0.049 rad from where the first
  // line's offset ended: R(1 - cos 0.049) = 0.0095 into the second line.
  rows.push_back({"carry-on under 0.05 rad: long lines at a kink of 0.049 under Mill 16",
                  Polyline(true, {{0, 0}, {100, 0}, {200, -4.9}, {200, 150}, {0, 150}}), 16,
                  "kink at X100 Y0, tool on the left: A7.99 < R8"});
  // A line of 1 after a kink of 2 degrees towards the tool, then a corner
  // of 40 degrees towards it onto a line of 0.02 that turns away again:
  // carried on from the first line's offset end, the control meets the
  // corner's crossing 0.8 behind where it stands, and stops ("Straight feed
  // in concave corner cannot be reached by the tool without gouging").
  {
    const Pt s = Pt{40, 0} + Polar(2 * pi / 180);
    const Pt n = s + 0.02 * Polar(42 * pi / 180);
    rows.push_back({"a line run back: a short line after a slight kink before an inside corner",
                    Polyline(true, {{0, 0}, {40, 0}, s, n, {70, n.y}}), 10,
                    "line at X40 Y0, tool on the left: L1 < L1.941 (R5)"});
  }
  // A quarter arc of radius 10 the tool stands inside, its tangent turned
  // 0.03 rad away from the tool off the line before it, then a corner away
  // from the tool: carried on from the line's offset end, the control
  // starts the arc 0.03 rad behind its offset circle's start, and the
  // corner at its end stops it ("Arc move in concave corner cannot be
  // reached by the tool without gouging").
  {
    const double turn = 0.03;
    const Pt centre = Pt{40, 0} + 10 * Polar(pi / 2 - turn);
    const Pt end = centre + 10 * Polar(-turn);
    rows.push_back({"an arc carried on from behind: 0.03 rad behind the start of its offset circle",
                    std::string("%1\ng41\nx0 y0\nx40 y0\n") + "x" + Number(end.x) + " y" + Number(end.y) + " b10\n" +
                        "x" + Number(end.x + 30) + " y" + Number(end.y) + "\n",
                    10, "arc at X40 Y0, tool on the left: A1.717 > A1.146 (R5)"});
  }
  // Written as X40.05 (its Y changes by 0.0009 and is left out) the second
  // line runs along X: the third then turns 0.055 rad off it, a corner the
  // control joins the offsets at, 0.138 back from the second line's end,
  // behind its start; written with its Y the kink would be slight.
  rows.push_back({"the left-out coordinate: a Y left out makes the next kink a corner",
                  Polyline(true, {{0, 0}, {40, 0}, {40.05, 0.0009}, {50, 0.55}, {50, 30}, {0, 30}, {0, 0}}), 10,
                  "line at X40 Y0, tool on the left: L0.05 < L0.138 (R5)"});
  // Its centre written to three decimals, the line turns 0.0057 degrees
  // away from the tool onto the departure arc: the tool steps 0.0005 across
  // that turn onto the tool centre's circle of 0.01.
  rows.push_back({"the FR arc's turn: a departure arc the written numbers turn away from the tool",
                  "%1\ng42\nx0 y0\nx30 y3\nfr 0 0 -5.01 5.710593137\n", 10,
                  "FR arc at X30 Y3, tool on the right: R5.01 < R5+0.021", false});
  // The line meets the last arc at a corner of 0.028 rad away from the
  // tool: the control takes no corner there and steps 0.14 across it onto
  // the tool centre's circle of 2.2, more than rs274 takes.
  {
    const double corner = 2.5 * 0.0254 * 2.2 / 5;
    const Pt start = Pt{40, 0} - 40 * Polar(-corner);
    rows.push_back({"the last arc's turn: a last arc the contour turns away from the tool onto",
                    "%1\ng42\nx" + Number(start.x) + " y" + Number(start.y) + "\nx40 y0\nx47.2 y-7.2 b-7.2\n", 10,
                    "arc at X40 Y0, tool on the right: R7.2 < R5+5.587"});
  }
  // The tool centre passes 0.0004 inside the tool's radius of the first
  // line where the lead-out leaves it: far within what the written numbers
  // show.
  rows.push_back({"a move within the margin of the tool's radius is no refusal",
                  "%1\ng41\nx-13.079 y20.011\nx26.454 y9.339\nx-10.745 y-13.514\n"
                  "x-16.707 y-9.686 b-3.93254954464\nx-13.079 y20.011\nfl 11.7 119.893 11.2 128.035\n",
                  16});
  std::size_t refused = 0;
  ExpectEachAsRs274ReadsIt(rows, refused);
}

// A kink too slight for rs274 to take as a corner between two lines, the
// second running on into a square corner away from the tool: rs274 carries
// on from where the first line's offset ended, so that the tool comes R(1 -
// cos a) nearer the second line than its radius R, towards the tool or away
// from it alike. Every angle from 0.01 to 0.045 rad, Mill 10 to Mill 50,
// and a second line of 100, 5 and 0.5: where that depth passes the margin
// the row is refused at the kink with how near the tool comes, else it is
// written, and rs274 agrees either way. A second line of 0.5 is shorter than
// where the tool meets it (R sin a along it) under the larger tools; its
// row is judged by rs274 alone.
TEST(WrittenReading, SlightKinksAreJudgedForEveryToolAndLength) {
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  std::vector<Row> rows;
  for (const double angle : {0.01, 0.02, 0.03, 0.035, 0.045})
    for (const int diameter : {10, 16, 32, 50})
      for (const bool towards : {true, false})
        for (const double length : {100.0, 5.0, 0.5}) {
          const double r = diameter / 2.0, depth = r * (1 - std::cos(angle));
          const double heading = towards ? angle : -angle;
          const Pt kink{0, 0}, bend = length * Polar(heading), end = bend + 40 * Polar(heading - pi / 2);
          std::ostringstream name;
          name << "Mill " << diameter << ", a kink of " << angle << " rad " << (towards ? "towards" : "away from")
               << " the tool onto a line of " << length << ": rs274 carries on into it by " << depth;
          Row row{name.str(), Polyline(true, {{-60, 0}, kink, bend, end}), diameter};
          // Refused at the kink with how near the tool comes, against its
          // radius.
          const std::string refused =
              "Row not machined: Label=1 / Row: 1: kink at X0 Y0, tool on the left: A[0-9.]+ < R" + Written(r);
          row.pattern = length < 1 ? "(Row not machined: .*)?" : depth > kMargin ? refused : "()";
          rows.push_back(row);
        }
  std::size_t refused = 0;
  ExpectEachAsRs274ReadsIt(rows, refused);
  std::cout << "slight kinks: " << refused << " of " << rows.size() << " rows refused\n";
}

}  // namespace written_reading_test
