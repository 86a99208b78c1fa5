// The construction commands: choosing one in the list, reading and writing
// the parameter grid, and the grid's key filter.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sketch_forms.h"
#include "ui/testing/test_platform.h"

namespace sketch_commands_test {

using namespace sketchtest;
constexpr double kPi = std::numbers::pi;

// The header row as "X1 Y1 X2 ...", empty cells left out.
std::string Headers(const TFormaSketch& s) {
  std::string out;
  for (const auto& column : s.StringGrid.Cells)
    if (!column[0].empty()) out += (out.empty() ? "" : " ") + column[0];
  return out;
}

// Puts headers and values into the grid, column by column.
void Fill(TFormaSketch& s, const std::vector<std::string>& headers, const std::vector<std::string>& values = {}) {
  for (std::size_t c = 0; c < 6; ++c) {
    s.StringGrid.Cells[c][0] = c < headers.size() ? headers[c] : "";
    s.StringGrid.Cells[c][1] = c < values.size() ? values[c] : "";
  }
}

void Choose(TFormaSketch& s, int item) {
  s.ComboBoxIndex.ItemIndex = item;
  s.ComboBoxIndexChange();
}

TEST(SketchCommandList, EachItemSetsUpItsCommand) {
  const struct {
    int item;
    std::int32_t code;
    const char* headers;
    bool axisFlags, duplicate;
  } cases[] = {
      {0, 101, "X Y", false, false},
      {1, 102, "X1 Y1 X2 Y2 A L", true, false},
      {2, 103, "X Y R", true, false},
      {3, 104, "X1 Y1 X2 Y2 X3 Y3", true, false},
      {4, 105, "X Y R A1 A2", false, false},
      {5, 106, "X1 Y1 X2 Y2 R", false, false},
      {7, 201, "X Y L A", false, false},
      {8, 202, "", false, false},
      {9, 203, "", false, false},
      {10, 204, "X Y L A", false, true},
      {11, 205, "R", false, true},
      {12, 206, "R", false, false},
      {13, 207, "L", false, false},
      {15, 301, "X Y", true, true},
      {16, 302, "X Y", true, true},
      {17, 303, "L", false, true},
      {18, 304, "A IA", false, true},
  };
  // The captions of the interface language and those the window was
  // designed with: only the number at the start counts.
  for (bool translated : {true, false}) {
    SketchForms f;
    TFormaSketch& s = f.sketch;
    if (!translated) s.Texts.erase("ComboBoxIndex");
    f.Add(0, 1, {0, 0, 10, 0, 0});
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.item) + (translated ? " translated" : " designed"));
      // What a command in progress leaves behind.
      Fill(s, {"Q", "W"}, {"1", "2"});
      s.StringGrid.Col = 3;
      s.StringGrid.Row = 0;
      s.Picks[1].ElementType = 1;
      s.Box.ResultType = 1;
      s.PCopy.Checked = true;
      s.PParall_X.Checked = true;
      s.SnapElementIndex = 1;
      s.BasePointSet = true;
      s.GroupBoxScan.Visible = true;
      s.EditFocusRequest = false;
      Choose(s, c.item);
      EXPECT_EQ(s.CommandCode, c.code);
      EXPECT_EQ(Headers(s), c.headers);
      for (const auto& column : s.StringGrid.Cells) EXPECT_EQ(column[1], "");
      EXPECT_EQ(s.PParall_X.Enabled, c.axisFlags);
      EXPECT_EQ(s.PParall_Y.Enabled, c.axisFlags);
      EXPECT_EQ(s.PCopy.Enabled, c.duplicate);
      EXPECT_FALSE(s.PCopy.Checked);
      EXPECT_FALSE(s.PParall_X.Checked);
      EXPECT_EQ(s.Picks[1].ElementType, 0);
      EXPECT_EQ(s.Box.ResultType, 0);
      EXPECT_EQ(s.SnapElementIndex, 0);
      EXPECT_FALSE(s.BasePointSet);
      EXPECT_EQ(s.CrossPoints.X1, NoValue);
      EXPECT_FALSE(s.GroupBoxScan.Visible);
      EXPECT_EQ(s.StringGrid.Col, 0);
      EXPECT_EQ(s.StringGrid.Row, 1);
      EXPECT_TRUE(s.EditFocusRequest);
    }
  }
}

TEST(SketchCommandList, ChoosingTheCrossingsTwiceKeepsThemUnsetAndTheSlotsEmpty) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  f.Add(0, 1, {0, 0, 10, 0, 0});
  // A grip edit's lower-case names do not outlive the reset.
  Fill(s, {"x1", "r"});
  Choose(s, 8);
  Choose(s, 8);
  EXPECT_EQ(s.CommandCode, 202);
  EXPECT_EQ(Headers(s), "");
  EXPECT_EQ(s.CrossPoints.X2, NoValue);
  EXPECT_EQ(s.Picks[2].ElementType, 0);
  Choose(s, 4);
  EXPECT_EQ(Headers(s), "X Y R A1 A2");
}

TEST(SketchCommandList, PointOnElementNeedsElementsAndSeparatorsOnlyDropANewContour) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  Choose(s, 1);
  s.StringGrid.Cells[0][1] = "5";
  // "2.1" on an empty sketch: the reset ran, no command is active.
  Choose(s, 7);
  EXPECT_EQ(s.CommandCode, 0);
  EXPECT_EQ(Headers(s), "");
  EXPECT_EQ(s.StringGrid.Cells[0][1], "");
  EXPECT_FALSE(s.PParall_X.Enabled);

  Choose(s, 1);
  s.StringGrid.Cells[0][1] = "5";
  s.PParall_Y.Checked = true;
  s.AddNewContourElement();
  for (int separator : {6, 14}) {
    Choose(s, separator);
    EXPECT_EQ(s.NewContourCount, 0);
    EXPECT_EQ(s.CommandCode, 102);
    EXPECT_EQ(s.StringGrid.Cells[0][1], "5");
    EXPECT_TRUE(s.PParall_Y.Checked);
  }
  // No item chosen is as a separator.
  Choose(s, -1);
  EXPECT_EQ(s.CommandCode, 102);
}

TEST(SketchCommandList, KeysTypedIntoTheListAreDiscarded) {
  SketchForms f;
  for (char32_t key : {U'1', U'x', U'\r', U' ', U'\u0416'}) {
    char32_t k = key;
    f.sketch.ComboBoxIndexKeyPress(k);
    EXPECT_EQ(k, 0u);
  }
}

TEST(SketchGridValues, CellsReadInInternalUnits) {
  const double slope = std::atan(0.05);
  const struct {
    std::vector<std::string> headers, values;
    const char* name;
    bool diameter;
    double expected;
  } cases[] = {
      {{"R"}, {"10 / 4"}, "R", false, 2.5},
      {{"R"}, {"7,5"}, "r", false, 7.5},
      {{"R"}, {"#3"}, "R", false, 2.25},
      {{"X", "A"}, {"", "1 10"}, "A", false, slope},
      {{"X", "A"}, {"1 10", ""}, "X", false, slope},
      {{"X", "Y"}, {"", "1 10"}, "Y", true, slope},
      {{"A"}, {"90"}, "A", false, kPi / 2},
      {{"A", "IA"}, {"", "-45"}, "IA", false, -kPi / 4},
      {{"A1", "A2"}, {"30", "180"}, " a2 ", false, kPi},
      {{"X", "Y"}, {"20", "20"}, "Y", true, 10},
      {{"X", "Y"}, {"20", "20"}, "X", true, 20},
      {{"Y1", "Y2"}, {"8", "-8"}, "y2", true, -4},
      {{"Y"}, {"8"}, "Y", false, 8},
      // The first column of a name wins; headers are read trimmed and in
      // any case.
      {{" l ", "L"}, {"3", "4"}, "L", false, 3},
      // Nothing to read.
      {{"X"}, {""}, "X", false, NoValue},
      {{"X"}, {"abc"}, "X", false, NoValue},
      {{"X"}, {"*"}, "X", false, NoValue},
      {{"X"}, {"5"}, "Y", false, NoValue},
      {{"X"}, {"5"}, "", false, NoValue},
      {{"X"}, {"1000000"}, "X", false, NoValue},
      // Two numbers whose second is 0 give no angle, and no value.
      {{"A"}, {"1 0"}, "A", false, NoValue},
      {{"X"}, {"0 0"}, "X", false, NoValue},
      {{"R"}, {"6 / 0"}, "R", false, NoValue},
  };
  for (const auto& c : cases) {
    SketchForms f;
    TFormaSketch& s = f.sketch;
    f.daten.Variables[3] = 2.25;
    Fill(s, c.headers, c.values);
    s.ActionDiametr.Checked = c.diameter;
    f.daten.Values[1] = -1;
    const double v = s.GetParameterValue(c.name);
    SCOPED_TRACE(std::string(c.name) + " in " + c.values.front() + c.values.back());
    if (c.expected == NoValue) {
      EXPECT_EQ(v, NoValue);
      // Untouched where nothing was read.
      EXPECT_TRUE(f.daten.Values[1] == NoValue || f.daten.Values[1] == -1) << f.daten.Values[1];
    } else {
      EXPECT_NEAR(v, c.expected, 1e-12);
      EXPECT_EQ(f.daten.Values[1], v);
    }
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(s.IsParameterGiven(c.name), c.expected != NoValue) << "given";
  }
}

TEST(SketchGridValues, GivenHoldsNoConversionAndStarsAreExact) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  Fill(s, {"X1", "Y1", "X2", "Y2", "A", "L"}, {"5", " * ", "**", "*5", "1 10", "x"});
  s.ActionDiametr.Checked = true;
  const struct {
    const char* name;
    bool given, starred;
  } cases[] = {{"X1", true, false}, {"y1", false, true},  {"X2", false, false}, {"Y2", false, false},
               {"A", true, false},  {"L", false, false},  {"R", false, false},  {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(s.IsParameterGiven(c.name), c.given) << c.name;
    EXPECT_EQ(s.IsParameterStarred(c.name), c.starred) << c.name;
  }
}

TEST(SketchGridValues, WritingShowsGridUnitsWithNineDecimals) {
  const struct {
    std::vector<std::string> headers;
    const char* name;
    double value;
    bool diameter;
    int column;
    const char* shown;
  } cases[] = {
      {{"X", "A1"}, "A1", kPi / 2, false, 1, "90"},
      {{"A", "IA"}, "IA", kPi / 2, false, 1, "1.570796327"},
      {{"A", "IA"}, " a ", -kPi / 4, false, 0, "-45"},
      {{"X", "Y"}, "Y", 10, true, 1, "20"},
      {{"X", "Y"}, "X", 10, true, 0, "10"},
      {{"X", "Y"}, "Y", 10, false, 1, "10"},
      {{"R"}, "R", 12.5, false, 0, "12.5"},
      {{"R"}, "R", 1e-9, false, 0, "0"},
      {{"L", "L"}, "L", 3, false, 0, "3"},
  };
  for (const auto& c : cases) {
    SketchForms f;
    TFormaSketch& s = f.sketch;
    Fill(s, c.headers, {"old", "old"});
    s.ActionDiametr.Checked = c.diameter;
    s.WriteParameterValue(c.name, c.value);
    EXPECT_EQ(s.StringGrid.Cells[c.column][1], c.shown) << c.name;
    EXPECT_EQ(s.StringGrid.Cells[1 - c.column][1], "old") << c.name;
  }
  // A name the header row lacks writes nothing.
  SketchForms f;
  Fill(f.sketch, {"X", "Y"}, {"1", "2"});
  for (const char* name : {"R", "", "X1"}) f.sketch.WriteParameterValue(name, 5);
  EXPECT_EQ(f.sketch.StringGrid.Cells[0][1], "1");
  EXPECT_EQ(f.sketch.StringGrid.Cells[1][1], "2");
}

// Except IA, which is written in radians and read in degrees.
TEST(SketchGridValues, WrittenValuesReadBack) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  Fill(s, {"X", "Y", "R", "A1", "A2", "A"});
  s.ActionDiametr.Checked = true;
  for (const char* name : {"X", "Y", "R", "A1", "A2", "A"}) {
    s.WriteParameterValue(name, 0.6180339887);
    EXPECT_NEAR(s.GetParameterValue(name), 0.6180339887, 1e-9) << name;
  }
}

TEST(SketchGridKeys, LettersMoveToTheirColumnAndOnlyValueCharactersAreTyped) {
  const std::vector<std::string> line = {"X1", "Y1", "X2", "Y2", "A", "L"};
  const std::vector<std::string> point = {"X", "Y"};
  const std::vector<std::string> grip = {"x", "y", "r", "a1", "a2"};
  const struct {
    const std::vector<std::string>& headers;
    int column;
    char32_t key;
    int newColumn;
    bool typed;
  } cases[] = {
      {line, 0, U'x', 2, false},
      {line, 2, U'x', 0, false},
      {line, 2, U'X', 0, false},
      {line, 0, U'l', 5, false},
      {line, 3, U'L', 5, false},
      {line, 5, U'l', 0, false},
      {line, 0, U'a', 4, false},
      {line, 1, U'y', 3, false},
      {line, 3, U'y', 0, false},
      {line, 4, U'i', 0, false},
      {line, 1, U'j', 0, false},
      {line, 1, U'r', 0, false},
      {point, 0, U'y', 1, false},
      // Column 0 itself is never examined.
      {point, 1, U'x', 0, false},
      {point, 0, U'x', 0, false},
      {grip, 1, U'A', 3, false},
      {grip, 3, U'a', 4, false},
      // Value characters stay where they are and are typed.
      {line, 3, U'7', 3, true},
      {line, 3, U'0', 3, true},
      {line, 3, U'-', 3, true},
      {line, 3, U'+', 3, true},
      {line, 3, U',', 3, true},
      {line, 3, U'.', 3, true},
      {line, 3, U'*', 3, true},
      {line, 3, U'\b', 3, true},
      {line, 3, U'\r', 3, true},
      // Everything else is dropped.
      {line, 3, U' ', 3, false},
      {line, 3, U'/', 3, false},
      {line, 3, U'#', 3, false},
      {line, 3, U'e', 3, false},
      {line, 3, U'z', 3, false},
      {line, 3, U'\u0425', 3, false},
      {point, 5, U'5', 5, true},
      {point, 5, U'q', 5, false},
      {point, 5, U'y', 0, false},
  };
  for (const auto& c : cases) {
    SketchForms f;
    TFormaSketch& s = f.sketch;
    Fill(s, c.headers);
    s.StringGrid.Col = c.column;
    s.StringGrid.Row = 1;
    char32_t key = c.key;
    s.StringGridKeyPress(key);
    EXPECT_EQ(s.StringGrid.Col, c.newColumn) << c.column << " " << static_cast<unsigned>(c.key);
    EXPECT_EQ(s.StringGrid.Row, 1);
    EXPECT_EQ(key, c.typed ? c.key : 0u) << c.column << " " << static_cast<unsigned>(c.key);
  }
}

TEST(SketchGridKeys, TheGridAndTheDiameterModeRepaintAtOnce) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  ui::testing::RecordingView view(s);
  s.StringGridEnter();
  s.StringGridKeyUp();
  s.ActionDiametrExecute();
  EXPECT_EQ(view.Repaints, 3);
}

TEST(SketchCommandState, TransformsAndTheAxisFlags) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  for (std::int32_t code : {0, 101, 207, 300, 305, 20001}) {
    s.CommandCode = code;
    EXPECT_TRUE(s.IsNotTransformCommand()) << code;
  }
  for (std::int32_t code : {301, 302, 303, 304}) {
    s.CommandCode = code;
    EXPECT_FALSE(s.IsNotTransformCommand()) << code;
  }
  // The axis flags are radio toggles: one at most.
  ui::testing::RecordingView view(s);
  s.PParall_X.Checked = true;
  s.PParall_XClick();
  s.PParall_Y.Checked = true;
  s.PParall_YClick();
  EXPECT_FALSE(s.PParall_X.Checked);
  EXPECT_TRUE(s.PParall_Y.Checked);
  s.PParall_Y.Checked = false;
  s.PParall_YClick();
  EXPECT_FALSE(s.PParall_X.Checked || s.PParall_Y.Checked);
  EXPECT_EQ(view.Repaints, 3);
}

}  // namespace sketch_commands_test
