/*
 * Runs the contour compiler through the Fixture and CheckTexts helpers and compares the elements
 * it builds with L/A expectations using SameElements. An error is written as the contour number,
 * then the failing line in brackets, for example "7   :   ( x20 b0 )". Compilation runs as long as
 * the table keeps pumping between lines. Scripts registered with onPump at PumpCount offsets fire
 * during those pumps, which lets tests make a call while the compiler is busy or cancel it by
 * clearing Busy. Other tests rebuild from the ContourTexts slots, load a file, or call
 * MarkCycleKeywords and CompactContourElements directly.
 */
#include <string>
#include <vector>

#include "compile_helpers.h"
#include "core/textfile.h"

namespace compiler_test {

using namespace compiletest;

// Appends text times times, so a count of zero or less returns an empty string; used to fill the
// element store with many short moves.
std::string Repeat(const std::string& text, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += text;
  return s;
}

TEST(ContourCompiler, HeadersAndContourNumbers) {
  // The %5 row shows that a single point after a header still makes a zero-length element in that
  // contour. The %4 row shows that the words on the header line itself are not read. An error
  // stops compilation at that line, so no contour after it is built. The %-3 row ends up as
  // contour 3, and its bad %2.6 header is reported under that contour.
  CheckTexts({
      // Without a header the first element makes contour 1; a point alone
      // makes nothing.
      {.text = "x0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 1)}},
      {.text = "x0 y0", .want = {}},
      {.text = "%5\nx3 y4", .want = {L(3, 4, 3, 4, 5)}},
      {.text = "%2\nx0 y0\nx5 y0\n%7\nx0 y0\nx10 y0\nx20 b0\n%8\nx0 y0\nx1 y1",
       .want = {L(0, 0, 5, 0, 2), L(0, 0, 10, 0, 7)},
       .error = "7   :   ( x20 b0 )"},
      {.text = "%3\nx0 y0\nx1 y0\n%3\nx0 y0", .want = {L(0, 0, 1, 0, 3)}, .error = "3   :   ( %3 )"},
      {.text = "%1\nx0 y0\nx1 y0\n%2\nx0 y0\nx2 y0\n%\nx0 y0\nx3 y0",
       .want = {L(0, 0, 1, 0, 1), L(0, 0, 2, 0, 2), L(0, 0, 3, 0, 3)}},
      {.text = "%1\nx0 y0\nx1 y0\n%\nx0 y0\nx3 y0\n%2",
       .want = {L(0, 0, 1, 0, 1), L(0, 0, 3, 0, 2)},
       .error = "2   :   ( %2 )"},
      {.text = "x0 y0\nx1 y0\n%1", .want = {L(0, 0, 1, 0, 1)}, .error = "1   :   ( %1 )"},
      {.text = "%300\nx0 y0", .want = {}, .error = "300   :   ( %300 )"},
      {.text = "%-3\nx0 y0\nx1 y0\n%2.6", .want = {L(0, 0, 1, 0, 3)}, .error = "3   :   ( %2.6 )"},
      {.text = "  %0\nx0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 1)}},
      {.text = "%4 x0 y0\nx1 y0", .want = {L(1, 0, 1, 0, 4)}},
  });
}

TEST(ContourCompiler, NoFreeNumberForAHeaderWithoutNumber) {
  Fixture f;
  std::string text;
  // Each block is a header with a single point, so this makes contours 1..253 and 253 point
  // elements.
  for (int n = 1; n <= 253; ++n) text += "%" + std::to_string(n) + "\nx0 y0\n";
  EXPECT_EQ(f.Compile(text + "%\nx1 y1\n"), CompileStatus::Done);
  // Contour number 0 in the error means no number could be given to the bare "%".
  EXPECT_EQ(f.error, "0   :   ( % )");
  EXPECT_EQ(f.geom.ElementCount, 253);
  // The preview slot is compiled like any contour, but never chosen by "%".
  EXPECT_EQ(f.Compile(text + "%254\nx1 y1\n"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(f.geom.ContourExists(254));
}

TEST(ContourCompiler, NamesCommentsAndSkippedLines) {
  Fixture f;
  // Contour 1 holds three bracketed names. "First", "Third" and "Flange" are read in that order,
  // so the last one wins. A name after ";" still counts, as "(Three)" shows.
  ASSERT_EQ(f.Compile("%1\n(First)\nx0 y0\nx1 y0 ; old (Third)\nx10 ; (Flange) here\n"
                      "%2 (Two)\nx0 y0\nx2 y0\n%3\nx0 y0 ; (Three)\nx0 y3\n%4\n(  spaced  ) ;\nx0 y0\nx4 y0\n"),
            CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 1, 0, 1), L(1, 0, 10, 0, 1), L(0, 0, 2, 0, 2), L(0, 0, 0, 3, 3),
                                    L(0, 0, 4, 0, 4)}));
  EXPECT_EQ(f.geom.ContourNames[1], "Flange");
  EXPECT_EQ(f.geom.Element(1)->ContourName, "Flange");
  EXPECT_EQ(f.geom.ContourNames[2], "Two");
  EXPECT_EQ(f.geom.ContourNames[3], "Three");
  // The spaces inside the brackets are trimmed from the stored name.
  EXPECT_EQ(f.geom.ContourNames[4], "spaced");

  // In the third row, neither "%" nor "  %0" ends the skip, but "  %2 " does, even with blanks
  // around it. In the fourth row, "//" after words skips its own line as well, leaving only a
  // start point and so no element.
  CheckTexts({
      {.text = "x0 y0\n; only a comment\n  \nx5 / 2\nx1 y0", .want = {L(0, 0, 1, 0)}},
      {.text = "x0 y0\nx1 y0 ;\tx9", .want = {L(0, 0, 1, 0)}},
      // "//" leaves out everything up to a line beginning with "%1".."%9".
      {.text = "%1\nx0 y0\nx1 y0\n// skip\nx9 y9\n%\n  %0\nx8 y8\n  %2 \nx0 y0\nx2 y0",
       .want = {L(0, 0, 1, 0, 1), L(0, 0, 2, 0, 2)}},
      {.text = "x0 y0\nx1 y0 //\nx9 y9", .want = {}},
      // A division makes the whole line a skipped line.
      {.text = "x0 y0\nx10 / 2 y5\nx1 y0", .want = {L(0, 0, 1, 0)}},
  });
  // The last name read is stored even after the line holding it is skipped.
  Fixture g;
  ASSERT_EQ(g.Compile("x0 y0\nx1 y0\n(Late) x9 / 2"), CompileStatus::Done);
  EXPECT_EQ(g.geom.ContourNames[1], "Late");
}

TEST(ContourCompiler, ContourKinds) {
  // The last value of L is the kind: 0 for g40, 1 for g41, 2 for g42, 3 for g81 or g83. A G-code
  // on the same line as a move sets the kind of that move's element, as "g40 x2" shows. A g40
  // written before the first element does not undo an earlier g41.
  CheckTexts({
      {.text = "g41\nx0 y0\nx1 y0\ny1", .want = {L(0, 0, 1, 0, 1, 1), L(1, 0, 1, 1, 1, 1)}},
      {.text = "G42 x0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 1, 2)}},
      {.text = "g41\ng40\nx0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 1, 1)}},
      {.text = "x0 y0\nx1 y0\ng41\ny1\ng40 x2",
       .want = {L(0, 0, 1, 0, 1, 0), L(1, 0, 1, 1, 1, 1), L(1, 1, 2, 1, 1, 0)}},
      {.text = "g81\nx0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 1, 3)}},
      {.text = "%2\ng83 x0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 2, 3)}},
      // A G-code needs a blank on both sides.
      {.text = "g41x\nx0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 1, 0)}},
      // The kind is reset at every contour.
      {.text = "%1\ng42\nx0 y0\nx1 y0\n%2\nx0 y0\nx1 y0", .want = {L(0, 0, 1, 0, 1, 2), L(0, 0, 1, 0, 2, 0)}},
  });
}

TEST(ContourCompiler, VariablesAndHoleDiameters) {
  // In the second row #1 is set to 1 first, then #2 = 1 + 5 = 6, and only then is x#2 read. So the
  // start point is (6, 0) and the line goes to (0, 0).
  CheckTexts({
      {.text = "#1=10 #2=#1 * 2\nx#1 y0\nx#2 y#1\nx-#1", .want = {L(10, 0, 20, 10), L(20, 10, -10, 10)}},
      // Assignments are done in increasing number before the other words.
      {.text = "x#2 y0 #2=#1 + 5 #1=1\nx0", .want = {L(6, 0, 0, 0)}},
      {.text = "#3=\nx0 y0", .want = {}, .error = "0   :   ( #3= )"},
      {.text = "#300=5 x0 y0\nx1", .want = {L(0, 0, 1, 0)}},
  });
  Fixture f;
  ASSERT_EQ(f.Compile("#1=5\nx0 y0\nx#1 y0"), CompileStatus::Done);
  // Every compilation starts with all variables 0.
  ASSERT_EQ(f.Compile("x0 y0\nx#1 y0\nx5 y0"), CompileStatus::Done);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 5, 0)}));

  Fixture g;
  // "8,5" is read with a comma as the decimal mark and gives 8.5. A second d line in contour 6
  // replaces the first one entirely, so [6][0] is 8, not 7.
  ASSERT_EQ(g.Compile("%4\nd 5 8,5 3\nx0 y0\n%5\nD 6\nx0 y0\n%6\nd 7\nd 8 9\nx0 y0"), CompileStatus::Done);
  EXPECT_EQ(g.error, "");
  EXPECT_EQ(g.geom.HoleDiameters[4][0], 5);
  EXPECT_EQ(g.geom.HoleDiameters[4][1], 8.5);
  EXPECT_EQ(g.geom.HoleDiameters[4][2], 3);
  EXPECT_EQ(g.geom.HoleDiameters[4][3], 0);
  EXPECT_EQ(g.geom.HoleDiameters[5][0], 6);
  EXPECT_EQ(g.geom.HoleDiameters[6][0], 8);
  EXPECT_EQ(g.geom.HoleDiameters[6][1], 9);
  // A d without a value inside a contour is an error. This recompilation also clears contour 4's
  // diameters from the previous run.
  ASSERT_EQ(g.Compile("%5\nx0 y0\nd\nx1 y0"), CompileStatus::Done);
  EXPECT_EQ(g.error, "5   :   ( d )");
  EXPECT_EQ(g.geom.HoleDiameters[4][0], 0);
  // Outside any contour the word is left out, value or not.
  ASSERT_EQ(g.Compile("d\nx0 y0\nx1 y0"), CompileStatus::Done);
  EXPECT_EQ(g.error, "");
}

TEST(ContourCompiler, ChainBreaks) {
  CheckTexts({
      {.text = "x0 y0\nx10 y0\n|\nx20 y0\nx30 y0", .want = {L(0, 0, 10, 0), L(20, 0, 30, 0)}},
      {.text = "x0 y0\nx10 y0\n |  ; gap\nix5\nix5", .want = {L(0, 0, 10, 0), L(15, 0, 20, 0)}},
      {.text = "|\nx0 y0\nx10 y0", .want = {L(0, 0, 10, 0)}},
      // The break forgets the base radius and the G-mode.
      {.text = "g1 x0 y0\nx10 y0 r5\n|\nx20 y0\nx30 y0",
       .want = {L(0, 0, 7.5, -2.5 * std::sqrt(3.0)), L(20, 0, 30, 0)}},
      {.text = "x0 y0\nx10 y0\n| x5", .want = {L(0, 0, 10, 0), L(10, 0, 5, 0)}},
  });
}

TEST(ContourCompiler, WordsAreFoundAtTheirFirstOccurrence) {
  // " R" finds the RD of "rd5 r5" first, which has no value: the base
  // radius after it is lost. Written before RD it counts.
  CheckTexts({
      {.text = "x0 y0\nx10 y0 rd5 r5\nx10 y10", .want = {L(0, 0, 5, 0), A(5, 5, 5, 3 * pi / 2, 0), L(10, 5, 10, 10)}},
      {.text = "x0 y0\nx10 y0 x20 y5", .want = {L(0, 0, 10, 0)}},
      {.text = "x0 y0\nx10 y0 max\nx20 y0 maximum",
       .want = {L(0, 0, 10, 0, 1, 0, NoValue), L(10, 0, 20, 0, 1, 0, NoValue)}},
  });
  // Written after the base radius, RD is found, and a corner word on a point
  // with a base radius is an error.
  CheckTexts({{.text = "x0 y0\nx10 y0 r5 rd10\nx10 y10", .want = {}, .error = "0   :   ( x10 y0 r5 rd10 )"}});
}

TEST(ContourCompiler, StartInContourOne) {
  Fixture f;
  // With the flag set, text without a header starts in contour 1. This is why the d line counts
  // and the error reads contour 1. The compilation then clears the flag, so the next plain "x0 y0"
  // makes nothing.
  f.geom.StartInContourOne = 1;
  ASSERT_EQ(f.Compile("d 5\nx"), CompileStatus::Done);
  EXPECT_EQ(f.error, "1   :   ( x )");
  EXPECT_EQ(f.geom.HoleDiameters[1][0], 5);
  EXPECT_EQ(f.geom.StartInContourOne, 0);
  ASSERT_EQ(f.Compile("x0 y0"), CompileStatus::Done);
  EXPECT_EQ(f.geom.ElementCount, 0);
  f.geom.StartInContourOne = 1;
  ASSERT_EQ(f.Compile("x0 y0"), CompileStatus::Done);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 0, 0, 1)}));
}

TEST(ContourCompiler, EveryCompilationStartsAfresh) {
  Fixture f;
  f.geom.ApproachEnabled = 0;
  // Approach is disabled and a cycle record is added beforehand, to show that compiling restores
  // both (ApproachEnabled 1, CycleTop -1).
  f.daten.AppendCycleRecord(233);
  ASSERT_EQ(f.Compile("%3 (Old)\nd 4\nx0 y0\nx1 y0"), CompileStatus::Done);
  EXPECT_EQ(f.geom.ApproachEnabled, 1);
  EXPECT_EQ(f.daten.CycleTop, -1);
  ASSERT_EQ(f.Compile("%2\nx0 y0\nx1 y0"), CompileStatus::Done);
  // Contour 3 is absent from the second text, so the name and diameters it had from the first
  // compilation are gone.
  EXPECT_EQ(f.geom.ContourNames[3], "");
  EXPECT_EQ(f.geom.HoleDiameters[3][0], 0);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 1, 0, 2)}));
}

TEST(ContourCompiler, AFullStoreMakesTheLineAnError) {
  Fixture f;
  // After the start point, each "x1\nx0" pair adds two line elements. MaxElements/2 pairs
  // therefore fill the store, and the following "x1" is the first line that cannot be stored.
  std::string text = "x0 y0\n" + Repeat("x1\nx0\n", TFormaGeom::MaxElements / 2) + "x1\nx2\n";
  ASSERT_EQ(f.Compile(text), CompileStatus::Done);
  EXPECT_EQ(f.error, "1   :   ( x1 )");
  EXPECT_EQ(f.geom.ElementCount, TFormaGeom::MaxElements);
  // The point element that closes a contour is checked as well.
  std::string full = "%1\nx0 y0\n" + Repeat("x1\nx0\n", TFormaGeom::MaxElements / 2) + "%2\nx5 y5\n\n";
  ASSERT_EQ(f.Compile(full), CompileStatus::Done);
  EXPECT_EQ(f.error, "2   :   ( x5 y5 )");
}

TEST(ContourCompiler, BusyRefusesAndClearingBusyCancels) {
  Fixture f;
  ASSERT_EQ(f.Compile("x0 y0\nx1 y0"), CompileStatus::Done);
  f.geom.Busy = 1;
  f.geom.Caption = "before";
  // While Busy is set, the call is refused before anything is written: error keeps the Fixture's
  // "unset", and the elements and caption stay as they were.
  EXPECT_EQ(f.Compile("x0 y0\nx5 y0\nx6 y0"), CompileStatus::Busy);
  EXPECT_EQ(f.error, "unset");
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 1, 0)}));
  EXPECT_EQ(f.geom.Caption, "before");
  f.geom.Busy = 0;

  // A pump script cancels before the third line; a call made meanwhile is refused.
  CompileStatus nested = CompileStatus::Done;
  std::string nestedError = "untouched";
  // The second pump runs a nested CompileContours while the outer one is still busy; the third
  // pump clears Busy, which makes the outer compilation stop and return Cancelled.
  f.world.Platform.onPump(f.world.Platform.PumpCount + 2, [&] {
    EXPECT_EQ(f.geom.Busy, 1);
    nested = f.geom.CompileContours({"x9 y9", "x8 y8"}, nestedError);
  });
  f.world.Platform.onPump(f.world.Platform.PumpCount + 3, [&] { f.geom.Busy = 0; });
  EXPECT_EQ(f.Compile("x0 y0\nx1 y0\nx2 y0\nx3 y0"), CompileStatus::Cancelled);
  EXPECT_EQ(nested, CompileStatus::Busy);
  EXPECT_EQ(nestedError, "untouched");
  // A cancelled compilation leaves error empty and Busy cleared.
  EXPECT_EQ(f.error, "");
  EXPECT_EQ(f.geom.Busy, 0);
  EXPECT_EQ(f.geom.Caption, "before");
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 1, 0)}));
}

TEST(ContourCompiler, CancelWhileSkippingLines) {
  Fixture f;
  // Pumping goes on while lines are being skipped after "//", so clearing Busy at the fourth pump
  // cancels the run before "%2" is reached.
  f.world.Platform.onPump(f.world.Platform.PumpCount + 4, [&] { f.geom.Busy = 0; });
  EXPECT_EQ(f.Compile("x0 y0\nx1 y0\n//\na\nb\nc\n%2\nx0 y0\nx1 y0"), CompileStatus::Cancelled);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 1, 0)}));
}

TEST(ContourCompiler, RebuildingCancelsACompilationInProgress) {
  Fixture f;
  f.geom.ContourTexts[2] = {"x0 y0", "x2 y0"};
  // RebuildAndCompile runs during a pump of the outer compilation. It compiles only slot 2 and
  // empties WholeText, and the outer call ends as Cancelled.
  f.world.Platform.onPump(f.world.Platform.PumpCount + 2, [&] { f.geom.RebuildAndCompile(); });
  f.geom.WholeText = {"%1", "x0 y0", "x1 y0", "x5 y5", ""};
  std::string error;
  EXPECT_EQ(f.geom.CompileContours(f.geom.WholeText, error), CompileStatus::Cancelled);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 2, 0, 2)}));
  EXPECT_TRUE(f.geom.WholeText.empty());
  EXPECT_EQ(f.geom.Busy, 0);
}

TEST(ContourCompiler, RebuildAndCompileJoinsTheSlots) {
  Fixture f;
  f.geom.ContourTexts[3] = {"(Three)", "x0 y0", "x3 y0"};
  f.geom.ContourTexts[1] = {"x0 y0", "x1 y0"};
  f.geom.ContourTexts[254] = {"x0 y0", "x4 y0"};
  // Slots are joined in increasing contour number, whatever order they were filled in, and slot
  // 254 is included.
  f.geom.RebuildAndCompile();
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 1, 0, 1), L(0, 0, 3, 0, 3), L(0, 0, 4, 0, 254)}));
  EXPECT_EQ(f.geom.Caption, "");
  EXPECT_TRUE(f.geom.WholeText.empty());
  EXPECT_EQ(f.geom.ContourNames[3], "Three");

  f.geom.ContourTexts[2] = {"x0 y0", "x b"};
  f.geom.RebuildAndCompile();
  // An error from the joined slots goes to Caption, and an error-free run leaves Caption empty.
  EXPECT_EQ(f.geom.Caption, "2   :   ( x b )");

  f.geom.ListBox.Items = {"%5", "x1"};
  f.geom.ClearAllContours();
  EXPECT_TRUE(f.geom.ListBox.Items.empty());
  EXPECT_EQ(f.geom.ElementCount, 0);
  EXPECT_EQ(f.geom.Caption, "");
  for (int n = 1; n <= 254; ++n) EXPECT_TRUE(f.geom.ContourTexts[n].empty()) << n;
}

TEST(ContourCompiler, LoadingAGeometryFileCompilesIt) {
  Fixture f;
  const std::string file = f.world.path("Project/g.txt");
  WriteFile(file, "%2 (Two)\nx0 y0\nx2 y0\n%5\nx0 y0\nx b\n");
  // The file still counts as loaded when one of its contours has an error: contour 2 is built, and
  // contour 5's error ends up in Caption.
  EXPECT_EQ(f.geom.LoadGeometryFile(file), TFormaGeom::GeometryLoad::Loaded);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 2, 0, 2)}));
  EXPECT_EQ(f.geom.Caption, "5   :   ( x b )");
  EXPECT_EQ(f.geom.ContourNames[2], "Two");
}

TEST(ContourCompiler, TransformationLinesRegroupTheElements) {
  Fixture f;
  f.geom.TransformLines = {"ft 0 0 ; moves nothing yet"};
  ASSERT_EQ(f.Compile("%3\nx0 y0\nx3 y0\n%1\nx0 y0\nx1 y0"), CompileStatus::Done);
  // With any transformation line present, the elements come out in increasing contour number;
  // without one, they keep their order in the text, as the second compilation shows.
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 1, 0, 1), L(0, 0, 3, 0, 3)}));
  f.geom.TransformLines.clear();
  ASSERT_EQ(f.Compile("%3\nx0 y0\nx3 y0\n%1\nx0 y0\nx1 y0"), CompileStatus::Done);
  EXPECT_TRUE(SameElements(f.geom, {L(0, 0, 3, 0, 3), L(0, 0, 1, 0, 1)}));
}

TEST(ContourCompiler, ShapeWordsAreMarked) {
  struct Case {
    std::string line, want;
  } cases[] = {
      {" RECTANGULAR X0 ", " &RECTANGULAR X0 "},
      {" CIRCULAR THREAD SLOT ", " &CIRCULAR &THREAD &SLOT "},
      {" ENGRAVINGDRILLING TAPPING", " &ENGRAVING&DRILLING &TAPPING"},
      {" THREADRILLING ", " THREA&DRILLING "},
      {" X10 R5 ", " X10 R5 "},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    TFormaGeom::MarkCycleKeywords(line);
    EXPECT_EQ(line, c.want) << c.line;
  }
}

// A compilation of point, move and corner words alone leaves its elements
// compact (no empty slot, no negative contour number) without compacting
// them: compacting again must change nothing.
TEST(ContourCompiler, WordElementsAreLeftCompact) {
  const std::vector<std::string> texts = {
      "x0 y0\nx10 y0\nx10 y10 b5\nx0 y10 b-5 2",
      "%3\n(Flange)\ng41\nx0 y0 r2\nx10 y0 r3\nx20 y5\nl10 90\nix5 iy5",
      "x0 y0\nx10 y0 rd2\nx10 y10 cf1\nx0 y10 rdm1\nx0 y0\ny-10",
      "x0 y0\nx10 y0\nx20 y20 ar0 10\nx30 y0 ra10 0\nx40 y0 a90 0\nx50 y10",
      "g90 g1 x0 y0\nx10 y0\ng2 x20 y0 i5 j0\ng3 x30 y0 r5\n|\nx40 y0\nx50 y0",
      "%1\nx0 y0\nx1 y0\n%2\nx0 y0\nx2 y0 c1\nx2 y2\n%5\nx0 y0\nx20 b0",
  };
  for (const auto& text : texts) {
    Fixture f;
    EXPECT_EQ(f.Compile(text), CompileStatus::Done) << text;
    // The description, count, slot count and current element are taken before compacting, so that
    // any change made by CompactContourElements shows up as a difference.
    const std::string before = Describe(f.geom);
    const std::int32_t count = f.geom.ElementCount;
    const std::size_t slots = f.geom.Elements.size();
    const auto* current = f.geom.CurrentElement;
    EXPECT_GT(count, 0) << text;
    f.geom.CompactContourElements();
    EXPECT_EQ(Describe(f.geom), before) << text;
    EXPECT_EQ(f.geom.ElementCount, count) << text;
    EXPECT_EQ(f.geom.Elements.size(), slots) << text;
    EXPECT_EQ(f.geom.CurrentElement, current) << text;
  }
}

}  // namespace compiler_test
