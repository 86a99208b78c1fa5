// FR lead arcs the tool stands inside, from exactly the tool's radius to
// 0.05 wider, as the Fanuc program writes them (every number to three
// decimals), read by LinuxCNC's rs274 with the tool's radius in its table.
// The tool centre runs inside such an arc on a circle as wide as the arc is
// wider than the tool, a few hundredths at most: the written numbers leave
// the direction the tool meets that circle in open, and a control that
// cannot tell which way the corner before it turns stops the program. Each
// row is a contour (straight sides, or a convex outline that starts or ends
// on an arc) led in or out along such an arc by Mill 4, 10 or 16, turned to
// a few directions so that its numbers round differently. The same doubt
// stops a control after any last arc the tool stands inside: a second
// table ends contours on such an arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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
#include "support/world.h"

namespace fr_lead_arcs_test {

using namespace centretest;

constexpr double pi = std::numbers::pi;
// How near the part the tool centre may come: the program's numbers are
// written to three decimals.
constexpr double kTolerance = 0.01;
// How much nearer than its radius a written row may bring the tool centre
// where a control carries on over a slight kink, and the four decimals
// rs274 tells its moves with.
constexpr double kWrittenMargin = 0.006 + 1e-4;

// An outline of straight sides, counter-clockwise, from the middle of its
// first side round to it: the tool outside it under G42.
std::vector<Curve> Straight() {
  const Pt p[] = {{20, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}, {20, 0}};
  std::vector<Curve> curves;
  for (std::size_t k = 0; k + 1 < std::size(p); ++k) curves.push_back({false, p[k], p[k + 1], {}});
  return curves;
}

// A convex outline with rounded corners, counter-clockwise: starting on a
// corner arc (AtStart), or ending on one.
std::vector<Curve> Convex(bool atStart) {
  std::vector<Curve> c = {{true, {40, 0}, {50, 10}, {40, 10}},   {false, {50, 10}, {50, 30}, {}},
                          {true, {50, 30}, {40, 40}, {40, 30}},  {false, {40, 40}, {10, 40}, {}},
                          {true, {10, 40}, {0, 30}, {10, 30}},   {false, {0, 30}, {0, 10}, {}},
                          {true, {0, 10}, {10, 0}, {10, 10}},    {false, {10, 0}, {40, 0}, {}}};
  if (!atStart) std::rotate(c.begin(), c.begin() + 1, c.end());
  return c;
}

std::string Number(double v) { return DataTextServices::FormatNumber(9, v); }

// One row of the table: the contour in the contour language with its FR
// word, the finished contour's points, and the process row.
struct Row {
  std::string name;
  double radius = 0, wider = 0;
  bool in = true;
  std::string text;
  std::vector<Curve> part;
};

// Contour turned by Turn about the origin, cut under G42 by a tool of
// Radius, led in (In) or out along a clockwise FR arc Wider wider than the
// tool, of a quarter turn.
Row Made(const std::string& kind, std::vector<Curve> contour, double radius, double wider, bool in, double turn) {
  for (Curve& e : contour) e.a = Turned(e.a, turn), e.b = Turned(e.b, turn), e.c = Turned(e.c, turn);
  Row row;
  row.radius = radius;
  row.wider = wider;
  row.in = in;
  std::ostringstream name;
  name << kind << (in ? ", led in" : ", led out") << " by an arc " << wider << " wider than the tool of radius "
       << radius << ", turned by " << turn * 180 / pi << " degrees";
  row.name = name.str();
  row.text = "%1\ng42\nx" + Number(contour.front().a.x) + " y" + Number(contour.front().a.y) + "\n";
  for (const Curve& e : contour) {
    row.text += "x" + Number(e.b.x) + " y" + Number(e.b.y);
    if (e.arc) row.text += " b" + Number(Norm(e.a - e.c));
    row.text += "\n";
  }
  row.part = contour;
  // Clockwise, its centre right of the contour where it meets it, a quarter
  // turn long.
  const double r = -(radius + wider);
  auto degrees = [](Pt v) { return Angle(v) * 180 / pi; };
  if (in) {
    const Pt c = contour.front().a + r * Left(TangentAt(contour.front(), 0));
    row.text += "fr " + Number(r) + " " + Number(degrees(contour.front().a - c) + 90) + "\n";
  } else {
    const Pt c = contour.back().b + r * Left(TangentAt(contour.back(), 1));
    row.text += "fr 0 0 " + Number(r) + " " + Number(degrees(contour.back().b - c) - 90) + "\n";
  }
  return row;
}

// The process row of a tool of Diameter, T as many as its millimetres.
std::string ProcessRow(double radius, double diameter) {
  const int tool = static_cast<int>(2 * radius);
  return "Object=Part\nName=Row\nTool=Mill " + std::to_string(tool) + "\nT=" + std::to_string(tool) +
         "\nQ=" + DataTextServices::FormatNumber(3, diameter) + "\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\n" +
         "CZ2=5\nLabel=1\n";
}

// What rs274 made of one program: what it told besides its moves (its
// refusal), and how near the finished contour the tool centre came below the
// top.
struct Verdict {
  std::string told;
  double nearest = 1e300;
};

// Each program read by rs274 in runs of RunOf, with the tool centre
// judged every 0.02 along its feed moves.
std::vector<Verdict> Read(const std::vector<std::vector<std::string>>& programs, const std::vector<Row>& rows,
                          std::size_t runOf) {
  const std::vector<Rs274Job> jobs = ReadEach(programs, ToolTable({{4, 4}, {10, 10}, {16, 16}}, 6), runOf);
  std::vector<Verdict> verdicts(programs.size());
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    verdicts[j].told = jobs[j].told;
    verdicts[j].nearest = std::min(verdicts[j].nearest, NearestBelowTop(jobs[j].moves, rows[j].part));
  }
  return verdicts;
}

// Every row written runs in rs274 to its end with the tool centre no nearer
// the contour than the tool's radius (less the rounding); a row refused is
// named with its FR arc's radius against the tool's and the doubt the
// written numbers leave. A refused row's program, written for a tool of a
// radius 0.2 smaller (its text differs only in where the straight leads
// start and end), is read with the row's own tool: most refused rows are
// ones rs274 stops at, and the refusals end where its stops end, not far
// beyond.
class FrLeadArcsOfTool : public ::testing::TestWithParam<double> {};

TEST_P(FrLeadArcsOfTool, ArcsJustWiderThanTheToolAreWrittenOnlyWhereRs274RunsThem) {
  const double radius = GetParam();
  // From the tool's radius to 0.05 wider in steps of 0.0025, and on to
  // where every row is written.
  std::vector<double> kWider;
  for (int step = 0; step <= 20; ++step) kWider.push_back(0.0025 * step);
  for (const double wider : {0.06, 0.08}) kWider.push_back(wider);
  // Led out at more directions: there the written numbers decide.
  const std::vector<double> kTurns = {0.0, 0.4163, 1.2721, 2.3057, 2.9};
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  std::vector<Row> rows;
  for (const bool in : {true, false})
    for (const int kind : {0, 1})
      for (const double wider : kWider)
        for (const double turn : in ? std::vector<double>{0.0, 0.4163, 2.3057} : kTurns)
          rows.push_back(Made(kind == 0 ? "straight sides" : "a convex outline", kind == 0 ? Straight() : Convex(in),
                              radius, wider, in, turn));

  std::vector<std::vector<std::string>> written, narrower;
  std::vector<std::size_t> writtenRows, refusedRows;
  std::map<double, double> widestRefused;  // by the tool's radius
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[k];
    SCOPED_TRACE(row.name + "\n" + row.text);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> fanuc(3, nc::PostProcessor::Fanuc);
    ASSERT_EQ(fanuc.Run(row.text, ProcessRow(row.radius, 2 * row.radius)), "");
    fanuc.in.Options.Depart = false;
    const nc::GeneratorResult program = fanuc.Generate();
    ASSERT_EQ(program.Refusal, "");
    if (program.RefusedRows.empty()) {
      written.push_back(program.Lines);
      writtenRows.push_back(k);
      continue;
    }
    ASSERT_EQ(program.RefusedRows.size(), 1u);
    const std::string& told = program.RefusedRows.front();
    EXPECT_NE(told.find(": FR arc at "), std::string::npos) << told;
    EXPECT_TRUE(refusalcheck::Holds(told)) << told;
    EXPECT_TRUE(refusalcheck::NamesRadius(told, row.radius)) << told;
    widestRefused[row.radius] = std::max(widestRefused[row.radius], row.wider);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> narrow(3, nc::PostProcessor::Fanuc);
    ASSERT_EQ(narrow.Run(row.text, ProcessRow(row.radius, 2 * row.radius - 0.4)), "");
    narrow.in.Options.Depart = false;
    const nc::GeneratorResult unrefused = narrow.Generate();
    ASSERT_TRUE(unrefused.RefusedRows.empty()) << unrefused.RefusedRows.front();
    narrower.push_back(unrefused.Lines);
    refusedRows.push_back(k);
  }

  const std::vector<Verdict> verdicts = Read(written, [&] {
    std::vector<Row> of;
    for (const std::size_t k : writtenRows) of.push_back(rows[k]);
    return of;
  }(), 64);
  for (std::size_t j = 0; j < verdicts.size(); ++j) {
    const Row& row = rows[writtenRows[j]];
    SCOPED_TRACE(row.name + "\n" + row.text + "\n" + generatortest::Join(written[j]));
    EXPECT_EQ(verdicts[j].told, "");
    EXPECT_GE(verdicts[j].nearest, row.radius - kTolerance);
  }

  // What rs274 makes of the refused rows with their own tool: the widest
  // arc of each tool it stops at or cuts into the part with.
  const std::vector<Verdict> wouldBe = Read(narrower, [&] {
    std::vector<Row> of;
    for (const std::size_t k : refusedRows) of.push_back(rows[k]);
    return of;
  }(), 4);
  std::map<double, double> widestStopped;
  std::size_t stops = 0, beyondTheRadius = 0;
  for (std::size_t j = 0; j < wouldBe.size(); ++j) {
    const Row& row = rows[refusedRows[j]];
    const bool fails = !wouldBe[j].told.empty() || wouldBe[j].nearest < row.radius - kTolerance;
    if (fails) widestStopped[row.radius] = std::max(widestStopped[row.radius], row.wider);
    if (row.wider <= 0.002 + 1e-9) continue;
    // Beyond the written radius's own doubt only a departure arc is in
    // doubt: rs274 runs every approach.
    EXPECT_FALSE(row.in) << row.name << " is refused";
    ++beyondTheRadius;
    stops += fails;
  }
  // Where it refuses, the doubt is real: rs274 stops at most of those rows,
  // and the widest refused arc of a tool is less than twice as wide as the
  // widest rs274 stops at.
  EXPECT_GE(2 * stops, beyondTheRadius) << stops << " of " << beyondTheRadius;
  for (const auto& [radius, wider] : widestRefused) {
    EXPECT_LE(wider, 2 * widestStopped[radius]) << "tool radius " << radius << ": refused up to " << wider
                                                << " wider, rs274 stops up to " << widestStopped[radius];
    std::cout << "tool radius " << radius << ": FR arcs refused up to " << wider << " wider, rs274 stops up to "
              << widestStopped[radius] << "\n";
  }
  std::cout << "FR arcs just wider than the tool: " << written.size() << " of " << rows.size() << " rows written; "
            << stops << " of " << beyondTheRadius << " refused beyond the radius's doubt stop rs274\n";
}

// Each tool's rows a test of their own: a few seconds each.
INSTANTIATE_TEST_SUITE_P(ToolRadius, FrLeadArcsOfTool, ::testing::Values(2.0, 5.0, 8.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "R" + std::to_string(static_cast<int>(info.param));
                         });

// A contour whose last element, cut under compensation, is an arc the tool
// stands inside, after a line that meets it at a corner too slight for a
// control to round. A control that does not round the corner goes on from
// where the tool stood at the end of the line, a step of about the tool's
// radius times the corner's angle off the circle the tool centre runs on
// inside the arc, which is as wide as the arc is wider than the tool; it
// stops where it switches the compensation off after the arc when that
// step is too large a share of that circle. Each row is the line and a
// clockwise quarter arc under G42, Rho wider than the tool (no less than
// the lead's clearance, so that the tool comes up clear inside it), the
// corner turning away from the tool or towards it by so much that the step
// is Share times rs274's limit (beyond 0.05 rad rs274 rounds the corner
// and takes no step), left by a lead-out square to it, by a departure line
// of the contour's own along it (FL) or square to it, or by a line after
// it (the arc not the last element), turned to a few directions.
struct LastArcRow {
  Row row;
  double share = 0, corner = 0;
  std::string departure;
  bool away = true;
  // The program rs274 reads for the contour as the programs write it
  // (every number to three decimals, an arc's centre from its start),
  // without any judgement of the generator's.
  std::vector<std::string> plain;
};

LastArcRow LastArcMade(double radius, double wider, double share, bool away, const std::string& departure,
                       double turn) {
  // rs274 stops once the step exceeds 0.0254 of the centre's circle.
  const double corner = share * 0.0254 * wider / radius;
  const double R = radius + wider;
  const Pt a{40, 0};
  const Pt start = a - 40 * Polar(away ? -corner : corner);
  const Pt centre{40, -R};
  const Pt b{40 + R, -R};
  const Pt tail = b + Pt{0, -12};
  auto turned = [turn](Pt p) { return Turned(p, turn); };
  LastArcRow made;
  made.share = share;
  made.corner = corner;
  made.departure = departure;
  made.away = away;
  Row& row = made.row;
  row.radius = radius;
  row.wider = wider;
  row.in = false;
  std::ostringstream name;
  name << "a line meeting at a corner of " << corner << " turning " << (away ? "away from" : "towards")
       << " the tool an arc " << wider << " wider than the tool of radius " << radius << " (share " << share
       << " of rs274's limit), " << departure << ", turned by " << turn * 180 / pi << " degrees";
  row.name = name.str();
  row.part = {{false, turned(start), turned(a), {}}, {true, turned(centre + R * Polar(0)), turned(a), turned(centre)}};
  auto xy = [](Pt p) { return "x" + Number(p.x) + " y" + Number(p.y); };
  row.text = "%1\ng42\n" + xy(turned(start)) + "\n" + xy(turned(a)) + "\n" + xy(turned(b)) + " b" + Number(-R) + "\n";
  // The lead's length: the tool's radius and its clearance; a departure
  // along the arc goes on until the tool is clear of it.
  const double lead = radius + 2, beyond = 3 * lead;
  const double along = (-pi / 2 + turn) * 180 / pi;
  if (departure == "then a line") {
    row.text += xy(turned(tail)) + "\n";
    row.part.push_back({false, turned(b), turned(tail), {}});
  } else if (departure == "FL along it") {
    row.text += "fl 0 0 " + Number(beyond) + " " + Number(along) + "\n";
  } else if (departure == "FL square to it") {
    row.text += "fl 0 0 " + Number(lead) + " " + Number(along - 90) + "\n";
  }

  auto fixed = [](double v) { return DataTextServices::FormatNumber(3, v); };
  auto to = [&](Pt p) { return "X" + fixed(p.x) + " Y" + fixed(p.y); };
  const Pt d = Unit(a - start), right{d.y, -d.x};
  const int tool = static_cast<int>(2 * radius);
  made.plain = {"O1", "T" + std::to_string(tool) + " M6", "G0 " + to(turned(start + lead * right)), "G1 Z-1 F100",
                "G42 G1 " + to(turned(start)), "G1 " + to(turned(a)),
                "G2 " + to(turned(b)) + " I" + fixed(turned(centre).x - turned(a).x) + " J" +
                    fixed(turned(centre).y - turned(a).y)};
  if (departure == "then a line") {
    made.plain.push_back("G1 " + to(turned(tail)));
    made.plain.push_back("G40 G1 " + to(turned(tail + Pt{-lead, 0})));
  } else if (departure == "FL along it") {
    made.plain.push_back("G40 G1 " + to(turned(b + Pt{0, -beyond})));
  } else {
    made.plain.push_back("G40 G1 " + to(turned(b + Pt{-lead, 0})));
  }
  made.plain.push_back("G0 Z5");
  made.plain.push_back("M30");
  return made;
}

// A row is refused where rs274 stops at the contour as written or brings
// the tool centre nearer it than the tool's radius by more than the written
// numbers' margin, and written where rs274 runs it: the written program
// then runs to its end with the tool centre no nearer the contour than the
// tool's radius less that margin. A row refused for the last arc names it
// with its radius against the tool's and the room the step onto the tool
// centre's circle needs; one refused for the kink, the kink's place and how
// near the tool comes.
class FrLastArcOfTool : public ::testing::TestWithParam<double> {};

TEST_P(FrLastArcOfTool, LastArcAfterASlightCornerIsWrittenOnlyWhereRs274RunsIt) {
  if (!traveltest::Rs274Installed()) GTEST_SKIP() << "rs274 is not installed";
  const double radius = GetParam();
  std::vector<LastArcRow> rows;
  for (const double wider : {2.2, 4.0})
    for (const double share : {2.5, 1.18, 0.85, 0.4})
      for (const bool away : {true, false})
        for (const char* departure : {"a lead-out", "FL square to it", "then a line"})
          for (const double turn : {0.0, 0.4163, 2.3057})
            rows.push_back(LastArcMade(radius, wider, share, away, departure, turn));

  std::vector<std::vector<std::string>> written, plain;
  std::vector<Row> writtenRows, plainRows;
  std::vector<std::string> refused;
  for (const LastArcRow& made : rows) {
    const Row& row = made.row;
    SCOPED_TRACE(row.name + "\n" + row.text);
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> fanuc(3, nc::PostProcessor::Fanuc);
    ASSERT_EQ(fanuc.Run(row.text, ProcessRow(row.radius, 2 * row.radius)), "");
    fanuc.in.Options.Depart = false;
    const nc::GeneratorResult program = fanuc.Generate();
    ASSERT_EQ(program.Refusal, "");
    plain.push_back(made.plain);
    plainRows.push_back(row);
    if (program.RefusedRows.empty()) {
      written.push_back(program.Lines);
      writtenRows.push_back(row);
      refused.emplace_back();
      continue;
    }
    ASSERT_EQ(program.RefusedRows.size(), 1u);
    const std::string& told = program.RefusedRows.front();
    EXPECT_TRUE(told.find(": arc at ") != std::string::npos || told.find(": kink at ") != std::string::npos) << told;
    EXPECT_TRUE(refusalcheck::Holds(told)) << told;
    EXPECT_TRUE(refusalcheck::NamesRadius(told, row.radius)) << told;
    refused.push_back(told);
  }

  const std::vector<Verdict> verdicts = Read(written, writtenRows, 64);
  for (std::size_t j = 0; j < verdicts.size(); ++j) {
    SCOPED_TRACE(writtenRows[j].name + "\n" + writtenRows[j].text + "\n" + generatortest::Join(written[j]));
    EXPECT_EQ(verdicts[j].told, "");
    EXPECT_GE(verdicts[j].nearest, writtenRows[j].radius - kWrittenMargin);
  }
  const std::vector<Verdict> stops = Read(plain, plainRows, 16);
  // This refusal, not another rule's: the arc's radius against the tool's
  // and the room the step needs.
  const std::regex lastArc(": arc at [^:]*: R[0-9.]+ < R[0-9.]+\\+[0-9.]+$");
  std::size_t refusedRows = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const LastArcRow& made = rows[k];
    SCOPED_TRACE(made.row.name + "\n" + made.row.text + "\n" + generatortest::Join(made.plain));
    // Only the last arc after a corner away from the tool too slight to
    // round, and only beyond rs274's limit.
    const bool expected =
        made.away && made.departure != "then a line" && made.share > 1 && made.corner < 0.05;
    EXPECT_EQ(std::regex_search(refused[k], lastArc), expected) << refused[k];
    // Towards the tool the tool centre's own check judges the corner: it
    // refuses where the control, carrying on over it, brings the tool
    // nearer the arc's wall than its radius by more than the written
    // numbers' margin. Away from it, the step onto an arc that is not the
    // last is judged by that check too, to a closer touch than this
    // table's rounding.
    if (!made.away || made.departure != "then a line") {
      const bool fails = !stops[k].told.empty() || stops[k].nearest < made.row.radius - kWrittenMargin;
      EXPECT_EQ(!refused[k].empty(), fails)
          << "refused: " << refused[k] << "\nrs274: " << stops[k].told << "nearest " << stops[k].nearest;
    }
    refusedRows += expected;
  }
  std::cout << "last arcs after a slight corner, tool radius " << radius << ": " << refusedRows << " of "
            << rows.size() << " rows refused\n";
}

// Each tool's rows a test of their own: a few seconds each.
INSTANTIATE_TEST_SUITE_P(ToolRadius, FrLastArcOfTool, ::testing::Values(2.0, 5.0, 8.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "R" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace fr_lead_arcs_test
