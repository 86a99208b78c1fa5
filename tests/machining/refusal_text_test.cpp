// How a refusal is worded: where, on which side, and the value against its
// limit, the comparison true for the numbers as written.
#include "machining/refusal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tolerances.h"
#include "machining/refusal_checks.h"

namespace refusal_text_test {

using refusal::RefusalT;
using refusal::Side;

TEST(RefusalText, APlaceASideAndAValueAgainstItsLimit) {
  struct Case {
    const char* name;
    RefusalT refusal;
    std::string text;
  } cases[] = {
      {"a length under the length the corners take, the tool's radius behind it in brackets",
       {.what = "line", .where = refusal::InPlane({40, 0}), .side = refusal::ToolSide(1), .name = "L", .value = 8,
        .limit = "L", .parts = {10}, .notes = {"R5"}},
       "line at X40 Y0, tool on the left: L8 < L10 (R5)"},
      {"under G42 the tool stands on the right",
       {.what = "arc", .where = refusal::InPlane({60, 36}), .side = refusal::ToolSide(2), .name = "R", .value = 4,
        .limit = "R", .parts = {5}},
       "arc at X60 Y36, tool on the right: R4 < R5"},
      {"the operator from the values: a gap over its limit, to three decimals",
       {.what = "corner", .where = refusal::InPlane({10, 0}), .side = Side::ToolLeft, .name = "G",
        .value = 7.0710678, .limit = "G", .parts = {0.01}},
       "corner at X10 Y0, tool on the left: G7.071 > G0.01"},
      {"a point on the part's side, against a limit of two parts",
       {.what = "plunge", .where = refusal::InPlane({20, 5}), .side = Side::PartsSide, .name = "A", .value = 3.5,
        .limit = "R", .parts = {5, 1}},
       "plunge at X20 Y5, on the part's side: A3.5 < R5+1"},
      {"a point on the tool's side",
       {.what = "retract", .where = refusal::InPlane({0, -7}), .side = Side::ToolsSide, .name = "A", .value = 5,
        .limit = "R", .parts = {5, 2}},
       "retract at X0 Y-7, on the tool's side: A5 < R5+2"},
      {"a point on the contour",
       {.what = "plunge", .where = refusal::InPlane({0, 0}), .side = Side::OnContour, .name = "A", .value = 0,
        .limit = "R", .parts = {5, 2}},
       "plunge at X0 Y0, on the contour: A0 < R5+2"},
      {"values a touch apart are the same",
       {.name = "R", .value = 10.0000005, .limit = "D", .parts = {10}}, "R10 = D10"},
      {"... and the value is written as its limit, not rounded up past it",
       {.name = "R", .value = 1.0005004, .limit = "D", .parts = {1.0005}}, "R1 = D1"},
      {"a value a hair under its limit: as many decimals as tell the two apart",
       {.name = "A", .value = 6.999996, .limit = "R", .parts = {5, 2}}, "A6.999996 < R5+2"},
      {"a limit of two parts that round down: decimals until the comparison holds as written",
       {.name = "L", .value = 7.0014, .limit = "R", .parts = {3.5004, 3.5012}}, "L7.0014 < R3.5004+3.5012"},
      {"a turning touch: an arc a thousandth larger than the nose is as small as the nose",
       {.what = "arc", .where = refusal::OnShaft({-30, 10.3}), .side = Side::ToolRight, .name = "R", .value = 0.8009,
        .limit = "R", .parts = {0.8}, .touch = tolerance::kTurningTouch},
       "arc at v-30 w20.6, tool on the right: R0.8 = R0.8"},
      {"... the milling touch tells them apart",
       {.name = "R", .value = 0.8009, .limit = "R", .parts = {0.8}}, "R0.801 > R0.8"},
      {"no place: the comparison alone", {.name = "N", .value = 12, .limit = "N", .parts = {10}}, "N12 > N10"},
      {"two brackets, each its own",
       {.what = "arc", .where = refusal::InPlane({10, 0}), .side = Side::ToolLeft, .name = "A", .value = 189.0761,
        .limit = "A", .parts = {180}, .notes = {"A171.887 drawn", "R2"}},
       "arc at X10 Y0, tool on the left: A189.076 > A180 (A171.887 drawn) (R2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = refusal::Text(c.refusal);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(refusalcheck::Holds(text));
  }
}

// Without a value against a limit a refusal says where, and what it is
// about in brackets.
TEST(RefusalText, WithoutALimit) {
  struct Case {
    const char* name;
    RefusalT refusal;
    std::string text;
  } cases[] = {
      {"a place on a turned profile, along the axis and on the diameter, and the nose",
       {.what = "step or recess", .where = refusal::OnShaft({0, 9.9}), .side = Side::ToolRight, .notes = {"R0.4"}},
       "step or recess at v0 w19.8, tool on the right (R0.4)"},
      {"a value alone", {.name = "L", .value = 0, .notes = {"R5"}}, "L0 (R5)"},
      // Without compensation (0) the tool's centre runs on the contour: it
      // stands on neither side of it.
      {"a move without compensation is on the contour",
       {.what = "turn back", .where = refusal::OnShaft({-10, 5}), .side = refusal::ToolSide(0), .notes = {"R0.4"}},
       "turn back at v-10 w10, on the contour (R0.4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = refusal::Text(c.refusal);
    EXPECT_EQ(text, c.text);
    EXPECT_FALSE(refusalcheck::Read(text).compared);
  }
}

}  // namespace refusal_text_test
