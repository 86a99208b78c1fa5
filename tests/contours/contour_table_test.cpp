/*
 * Drives the geometry form's contour table the way a user would, through grid clicks, keys,
 * actions and modal inputs, and checks the ContourTexts slots, the ListBox bin of deleted blocks,
 * and the grid cells. The Table fixture creates the data, geometry and input forms in one World
 * and logs the commands sent to the main window. Two timers combine bursts of changes into
 * broadcasts. TimerDraw sends only CmdRedraw. TimerModif sends CmdRedraw and CmdProjectModified
 * and sets ContoursModified. Ticks lets both timers run out and returns what they sent. Slots
 * 1..253 belong to the user, and slot 254 is a preview slot that a restore never targets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/input_form.h"
#include "support/command_log.h"
#include "support/input_answer.h"
#include "support/world.h"
#include "ui/keys.h"

namespace contour_table_test {

using Lines = std::vector<std::string>;

// Wraps each line in brackets so that empty and space-padded lines are visible in failure
// messages; for example {"a", ""} gives "[a][]".
std::string Show(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]";
  return s;
}

// world is declared first because the form references are initialized from it, and members are
// built in declaration order. The constructor provides the grid's column texts; the fourth one,
// "Hide", is the marker that hidden contours show in column 3.
struct Table {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  CommandLog log;

  Table() { geom.Texts["StringGrid"].Items = {"Contour", "Comment", "Type", "Hide"}; }

  // Only sets the selected cell. Without a following StringGridClick, ActionDelete stays disabled,
  // as DeleteNeedsARowAndTheEnabledAction relies on.
  void Select(int row, int col = 1) {
    geom.StringGrid.Row = row;
    geom.StringGrid.Col = col;
  }
  // As the user does: a click on the row, then Del.
  void Delete(int row) {
    // The click has to come before the delete, because the click is what enables ActionDelete for
    // a user row.
    Select(row);
    geom.StringGridClick();
    geom.ActionDeleteExecute();
  }
  // The next InputText is answered with a text, or cancelled; the question is
  // kept.
  struct Asked {
    std::string caption, question, start;
  } asked;
  void Answer(std::optional<std::string> text) {
    // Records the input's caption, hint line and starting text when it opens, then answers it. A
    // nullopt answer cancels the input.
    world.Platform.expectModal([this, text](ui::Form&) {
      asked = {input.Caption, input.PanelInfo.Caption, input.Edit.Text};
      AnswerInput(input, text);
    });
  }
  // Lets both timers run out and returns the commands they sent.
  std::vector<int> Ticks() {
    log.Codes.clear();
    // 200 ms is long enough for TimerModif, which fires exactly 200 ms after it is first armed, as
    // TimersSendOneBroadcastPerBurst shows, and TimerDraw fires within that time too.
    world.Platform.advance(200);
    return log.Codes;
  }
  int BinBlocks() const {
    // Every block in the bin begins with its "%n" header line, so counting lines that start with
    // '%' counts blocks.
    int n = 0;
    for (const auto& l : geom.ListBox.Items)
      if (!l.empty() && l[0] == '%') ++n;
    return n;
  }
  // The line of the bin that holds a header.
  int BinLine(const std::string& header) const {
    // Compares whole lines, so "%1" does not match "%11". Returns -1 when the header is not in the
    // bin.
    for (std::size_t i = 0; i < geom.ListBox.Items.size(); ++i)
      if (geom.ListBox.Items[i] == header) return static_cast<int>(i);
    return -1;
  }
};

// The x value makes each block distinct and the name shows which slot it came from; for example
// Contour(3) is {"(C3)", "g41", "x3 y0", "x0 y5"}.
Lines Contour(int n) { return {"(C" + std::to_string(n) + ")", "g41", "x" + std::to_string(n) + " y0", "x0 y5"}; }

TEST(ContourTable, CreationGivesAGridRowForEveryUserContour) {
  Table t;
  EXPECT_EQ(t.geom.StringGrid.ColCount, 4);
  // Row 0 is the header row, so the remaining rows are the contour rows.
  EXPECT_EQ(t.geom.StringGrid.RowCount, 254);
  EXPECT_EQ(t.geom.Width, 360);
  EXPECT_EQ(t.geom.Height, 240);
  EXPECT_FALSE(t.geom.ActionDelete.Enabled);
  EXPECT_FALSE(t.geom.ActionDeleteUndoList.Enabled);
  EXPECT_FALSE(t.geom.PList.Enabled);
  EXPECT_FALSE(t.geom.TimerDraw.armed());
  EXPECT_FALSE(t.geom.TimerModif.armed());
  EXPECT_EQ(t.geom.ContoursModified, 0);
  EXPECT_EQ(t.geom.ContourVisible[1], 1);
  EXPECT_EQ(t.geom.ContourVisible[254], 1);
  EXPECT_FALSE(t.geom.FontLines.empty()) << "the stroke font is loaded at creation";
  EXPECT_EQ(t.geom.OpenDialog.InitialDir, t.world.path("Project"));
  EXPECT_EQ(t.geom.OpenDialog.DefaultExt, "txt");
}

TEST(ContourTable, RefreshShowsNumberNameKindAndHideMarker) {
  Table t;
  t.geom.ContourTexts[2] = {"(Lid)", "g42", "x0 y0", "x10"};
  t.geom.ContourTexts[253] = {"x0 y0"};
  t.geom.ContourVisible[253] = 0;
  t.geom.ContourVisible[5] = 0;  // empty: no marker
  // Slot 5 is hidden but empty, so it shows no marker; the hidden and non-empty slot 253 does.
  t.geom.RebuildAndCompile();
  t.geom.RefreshContourGrid();
  const auto& cells = t.geom.StringGrid.Cells;
  struct Row {
    int row;
    const char *number, *name, *kind, *marker;
  } rows[] = {
      {.row = 1, .number = "1", .name = "", .kind = "g40", .marker = ""},
      {.row = 2, .number = "2...", .name = "Lid", .kind = "g42", .marker = ""},
      {.row = 5, .number = "5", .name = "", .kind = "g40", .marker = ""},
      {.row = 253, .number = "253...", .name = "", .kind = "g40", .marker = "Hide"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(cells[0][r.row], r.number) << r.row;
    EXPECT_EQ(cells[1][r.row], r.name) << r.row;
    EXPECT_EQ(cells[2][r.row], r.kind) << r.row;
    EXPECT_EQ(cells[3][r.row], r.marker) << r.row;
  }
  EXPECT_EQ(cells[3][0], "Hide");
}

TEST(ContourTable, KindSummaryOfContourTexts) {
  Table t;
  struct Case {
    Lines text;
    const char* kind;
  } cases[] = {
      {.text = {}, .kind = "g40"},
      {.text = {"x0 y0"}, .kind = "g40"},
      {.text = {"g41", "x0"}, .kind = "g41"},
      {.text = {"G42"}, .kind = "g42"},
      // The last matching test wins, whatever the order in the text.
      {.text = {"g42", "g41"}, .kind = "g42"},
      {.text = {"g81", "g42"}, .kind = "g81"},
      {.text = {"g41", "pocket max"}, .kind = "g41...max"},
      {.text = {"g40 {3}", "{1}"}, .kind = "g40...{1}...{3}"},
      {.text = {"g42 MAX {2}"}, .kind = "g42...max...{2}"},
      // Drilling: the first D word among the first six lines.
      {.text = {"(holes)", "g81", "d6.5 8", "d3"}, .kind = "g81...6.5 8 "},
      {.text = {"g81", "x0 y0", "d2 #3"}, .kind = "g81...2 #3 "},
      {.text = {"g81", "1", "2", "3", "4", "5", "d9"}, .kind = "g81"},
      {.text = {"g81", "x0 y0"}, .kind = "g81"},
      // Only a drilling contour shows its D values.
      {.text = {"g41", "d6"}, .kind = "g41"},
  };
  // Each text is summarized on its own; the expected kind is the summary's result.
  for (const auto& c : cases) EXPECT_EQ(t.geom.ContourKindSummary(c.text), c.kind) << Show(c.text);
}

TEST(ContourTable, DeletionsFillTheBinWithTheTenNewestBlocks) {
  Table t;
  for (int n = 1; n <= 11; ++n) t.geom.ContourTexts[static_cast<std::size_t>(n)] = Contour(n);
  // Deleting contours 1..11 in order makes contour 11 the newest block and leaves contour 1 as the
  // one that gets pushed out.
  for (int n = 1; n <= 11; ++n) t.Delete(n);

  EXPECT_EQ(t.BinBlocks(), 10);
  const Lines& bin = t.geom.ListBox.Items;
  // Newest first, one empty line between blocks, no empty line at either end.
  ASSERT_GE(bin.size(), 6u);
  EXPECT_EQ((Lines(bin.begin(), bin.begin() + 6)), (Lines{"%11", "(C11)", "g41", "x11 y0", "x0 y5", ""}));
  EXPECT_EQ(bin.back(), "x0 y5");
  EXPECT_EQ(t.BinLine("%1"), -1) << "the oldest block is dropped";
  EXPECT_NE(t.BinLine("%2"), -1);
  // Each block is its header plus four lines plus one separator, which gives 6 lines per block.
  // With no separator after the last block, 10 blocks come to 10 * 6 - 1 = 59 lines.
  EXPECT_EQ(bin.size(), 10u * 6 - 1);
  for (int n = 1; n <= 11; ++n) EXPECT_TRUE(t.geom.ContourTexts[static_cast<std::size_t>(n)].empty()) << n;
  EXPECT_TRUE(t.geom.ActionDeleteUndoList.Enabled);
  EXPECT_TRUE(t.geom.ActionDeleteUndo.Enabled);
  EXPECT_TRUE(t.geom.PList.Enabled);
  // A deleted slot's row shows only its number again, without "...".
  EXPECT_EQ(t.geom.StringGrid.Cells[0][11], "11");
  // A burst of clicks and deletions tells the main window once per timer:
  // the clicks' redraw, then the deletions' redraw and modification.
  EXPECT_EQ(t.Ticks(), (std::vector<int>{CmdRedraw, CmdRedraw, CmdProjectModified}));
  EXPECT_EQ(t.geom.ContoursModified, 1);
}

TEST(ContourTable, DeleteNeedsARowAndTheEnabledAction) {
  Table t;
  t.geom.ContourTexts[4] = Contour(4);
  t.Select(4);
  // Select alone did not click the row, so the action is still disabled and the slot keeps its
  // text.
  t.geom.ActionDeleteExecute();  // never clicked: the action is disabled
  EXPECT_EQ(t.geom.ContourTexts[4], Contour(4));
  t.Select(0);
  t.geom.StringGridClick();
  EXPECT_FALSE(t.geom.ActionDelete.Enabled) << "the header row enables nothing";
  t.geom.ActionDeleteExecute();
  EXPECT_TRUE(t.geom.ListBox.Items.empty());
  // The click on row 0 still arms TimerDraw, but since nothing was deleted, TimerModif sends
  // nothing.
  EXPECT_EQ(t.Ticks(), (std::vector<int>{CmdRedraw})) << "only the click's redraw";
}

TEST(ContourTable, RestoreTakesTheBlockUnderTheSelection) {
  struct Case {
    const char* name;
    bool fillOwnSlot;
    int expectedSlot;
  } cases[] = {
      {.name = "own slot", .fillOwnSlot = false, .expectedSlot = 3},
      {.name = "own slot filled meanwhile", .fillOwnSlot = true, .expectedSlot = 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    t.geom.ContourTexts[3] = Contour(3);
    t.geom.ContourTexts[5] = Contour(5);
    t.Delete(3);
    t.Delete(5);
    if (c.fillOwnSlot) t.geom.ContourTexts[3] = {"x7 y7"};
    t.Ticks();
    // Any line of block "%3" selects it.
    t.geom.ListBox.ItemIndex = t.BinLine("%3") + 2;
    t.geom.ActionDeleteUndoListExecute();
    // The block goes back to its own slot 3 when that slot is empty. Otherwise it goes to the
    // first free slot, which is 1 here.
    EXPECT_EQ(t.geom.ContourTexts[static_cast<std::size_t>(c.expectedSlot)], Contour(3));
    EXPECT_EQ(t.geom.StringGrid.Row, c.expectedSlot);
    // The restored block, together with its separator, leaves the bin; only the "%5" block
    // remains.
    EXPECT_EQ(t.geom.ListBox.Items, (Lines{"%5", "(C5)", "g41", "x5 y0", "x0 y5"}));
    EXPECT_EQ(t.geom.StringGrid.Cells[0][c.expectedSlot], std::to_string(c.expectedSlot) + "...");
    EXPECT_TRUE(t.geom.ActionDeleteUndoList.Enabled);
    EXPECT_EQ(t.Ticks(), (std::vector<int>{CmdRedraw, CmdProjectModified}));
  }
}

TEST(ContourTable, RestoringTheLastBlockEmptiesAndDisablesTheBin) {
  Table t;
  t.geom.ContourTexts[8] = {"  x1 y1 ", "x2"};
  t.Delete(8);
  t.geom.ListBox.Visible = true;
  t.geom.ListBox.ItemIndex = 0;
  t.geom.ActionDeleteUndoListExecute();
  // Lines are trimmed on the way back into the slot, so "  x1 y1 " becomes "x1 y1".
  EXPECT_EQ(t.geom.ContourTexts[8], (Lines{"x1 y1", "x2"}));
  EXPECT_TRUE(t.geom.ListBox.Items.empty());
  EXPECT_FALSE(t.geom.ActionDeleteUndoList.Enabled);
  EXPECT_FALSE(t.geom.ActionDeleteUndo.Enabled);
  EXPECT_FALSE(t.geom.PList.Enabled);
}

TEST(ContourTable, RestoreWithoutAFreeSlotKeepsTheBlockInTheBin) {
  Table t;
  t.geom.ContourTexts[6] = Contour(6);
  t.Delete(6);
  t.Ticks();
  // n < 254 fills every user slot, including slot 6. The preview slot 254 is not used as a free
  // slot, so the restore has nowhere to go.
  for (int n = 1; n < 254; ++n) t.geom.ContourTexts[static_cast<std::size_t>(n)] = {"x" + std::to_string(n)};
  const Lines bin = t.geom.ListBox.Items;
  t.geom.ListBox.ItemIndex = 0;
  t.geom.ActionDeleteUndoListExecute();
  EXPECT_EQ(t.geom.ListBox.Items, bin);
  EXPECT_EQ(t.geom.ContourTexts[6], (Lines{"x6"}));
  EXPECT_TRUE(t.geom.ActionDeleteUndoList.Enabled);
  // A refused restore arms no timer.
  EXPECT_TRUE(t.Ticks().empty());
}

TEST(ContourTable, ABlockOfThePreviewSlotGoesToTheFirstFreeSlot) {
  Table t;
  t.geom.ActionDeleteUndoList.Enabled = true;
  t.geom.ContourTexts[1] = {"x1"};
  t.geom.ListBox.Items = {"%254", "x9 y9"};
  t.geom.ListBox.ItemIndex = 1;
  // The block's header names the preview slot, but the block goes to the first free user slot,
  // which is 2 because slot 1 is taken.
  t.geom.ActionDeleteUndoListExecute();
  EXPECT_EQ(t.geom.ContourTexts[2], (Lines{"x9 y9"}));
  EXPECT_TRUE(t.geom.ContourTexts[254].empty());
}

TEST(ContourTable, RenameFollowsTheSplitAtBrackets) {
  struct Case {
    const char* name;
    Lines text;
    std::optional<std::string> answer;
    const char* question;  // the hint line the input shows
    const char* start;     // the input's start text
    Lines result;
  } cases[] = {
      {.name = "bracketed name",
       .text = {"(Lid)", "g41", "x0 y0"},
       .answer = " Cover ",
       .question = "   Lid   ?",
       .start = "Lid",
       .result = {"(Cover)", "g41", "x0 y0"}},
      {.name = "name after words",
       .text = {"x0 y0 (Old) ", "x5"},
       .answer = "New",
       .question = "   Old   ?",
       .start = "Old",
       .result = {"x0 y0 (New) ", "x5"}},
      {.name = "empty brackets",
       .text = {"()", "g40"},
       .answer = "Ring",
       .question = "",
       .start = "",
       .result = {"(Ring)", "g40"}},
      {.name = "no name",
       .text = {"g42", "x1 y1"},
       .answer = " Plate ",
       .question = "",
       .start = "",
       .result = {"(Plate)", "g42", "x1 y1"}},
      {.name = "comment offered",
       .text = {"x0 y0 ; left side", "x1"},
       .answer = "Side",
       .question = "",
       .start = "left side",
       .result = {"(Side)", "x0 y0 ; left side", "x1"}},
      {.name = "comment of its line only",
       .text = {"x0 ; a", "x1 y1"},
       .answer = "b",
       .question = "",
       .start = "a",
       .result = {"(b)", "x0 ; a", "x1 y1"}},
      {.name = "cancelled",
       .text = {"(Lid)", "x0"},
       .answer = std::nullopt,
       .question = "   Lid   ?",
       .start = "Lid",
       .result = {"(Lid)", "x0"}},
      {.name = "empty answer without a name",
       .text = {"x0"},
       .answer = "  ",
       .question = "",
       .start = "",
       .result = {"x0"}},
      {.name = "same name",
       .text = {"(Lid)", "x0"},
       .answer = "Lid",
       .question = "   Lid   ?",
       .start = "Lid",
       .result = {"(Lid)", "x0"}},
  };
  // Each case starts from a fresh Table with its text in slot 9. The hint shows the bracketed name
  // between blanks when there is one. Without a bracketed name, the start text is the comment
  // after ";". The trimmed answer either replaces the bracketed name or becomes a new "(name)"
  // first line. A cancelled, blank or unchanged answer leaves the text as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    t.geom.ContourTexts[9] = c.text;
    t.Select(9);
    t.Answer(c.answer);
    t.geom.ReplaceNameClick();
    EXPECT_EQ(t.asked.caption, "Имя контура");
    EXPECT_EQ(t.asked.question, c.question);
    EXPECT_EQ(t.asked.start, c.start);
    EXPECT_EQ(t.geom.ContourTexts[9], c.result) << Show(t.geom.ContourTexts[9]);
    // A change is decided by comparing the texts, so timers and ContoursModified are expected only
    // when the text really changed.
    const bool changed = c.result != c.text;
    EXPECT_EQ(t.Ticks(), changed ? (std::vector<int>{CmdRedraw, CmdProjectModified}) : std::vector<int>{});
    EXPECT_EQ(t.geom.ContoursModified, changed ? 1 : 0);
  }
}

TEST(ContourTable, RetypeReplacesOnlyTheDigitsOfTheKindWord) {
  struct Case {
    Lines text;
    std::optional<std::string> answer;
    const char* start;
    Lines result;
  } cases[] = {
      {.text = {"(a)", "g41", "x0 y0"}, .answer = "42", .start = "41", .result = {"(a)", "g42", "x0 y0"}},
      {.text = {"G40 x0 y0", "x5"}, .answer = " 81 ", .start = "40", .result = {"G81 x0 y0", "x5"}},
      // G81 is looked for first, then G42, G41, G40.
      {.text = {"g40", "g42", "g81"}, .answer = "41", .start = "81", .result = {"g40", "g42", "g41"}},
      {.text = {"g41", "g42"}, .answer = "40", .start = "42", .result = {"g41", "g40"}},
      {.text = {"g41"}, .answer = "43", .start = "41", .result = {"g41"}},
      {.text = {"g41"}, .answer = "4", .start = "41", .result = {"g41"}},
      {.text = {"g41"}, .answer = "041", .start = "41", .result = {"g41"}},
      {.text = {"g41"}, .answer = std::nullopt, .start = "41", .result = {"g41"}},
  };
  // The start text is the number of the kind word that is found. An answer is accepted only when,
  // after trimming, it is exactly 40, 41, 42 or 81; "43", "4" and "041" change nothing. Only the
  // digits are replaced, so a capital G stays capital, as in "G40" becoming "G81".
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.text) + " answer " + c.answer.value_or("<cancel>"));
    Table t;
    t.geom.ContourTexts[4] = c.text;
    t.Select(4);
    t.Answer(c.answer);
    t.geom.ReplaceTypClick();
    EXPECT_EQ(t.asked.caption, "Тип контура");
    EXPECT_EQ(t.asked.question, "   40..41..42..81   ?");
    EXPECT_EQ(t.asked.start, c.start);
    EXPECT_EQ(t.geom.ContourTexts[4], c.result) << Show(t.geom.ContourTexts[4]);
    const bool changed = c.result != c.text;
    EXPECT_EQ(t.Ticks(), changed ? (std::vector<int>{CmdRedraw, CmdProjectModified}) : std::vector<int>{});
  }
}

TEST(ContourTable, RetypeWithoutAKindWordAsksNothing) {
  Table t;
  t.geom.ContourTexts[4] = {"(a)", "x0 y0"};
  t.Select(4);
  t.geom.ReplaceTypClick();  // an InputText would fail: none is expected
  // ModalRuns stays 0 because no input was opened at all.
  EXPECT_EQ(t.world.Platform.ModalRuns, 0);
  EXPECT_EQ(t.geom.ContourTexts[4], (Lines{"(a)", "x0 y0"}));
}

TEST(ContourTable, RenameAndRetypeActOnlyOnTheTable) {
  Table t;
  t.geom.ContourTexts[4] = {"(a)", "g41"};
  t.Select(4);
  // While the bin is visible, and again with the header row selected, both clicks return without
  // asking anything.
  t.geom.ListBox.Visible = true;  // the bin covers the grid
  t.geom.ReplaceNameClick();
  t.geom.ReplaceTypClick();
  EXPECT_EQ(t.world.Platform.ModalRuns, 0);
  t.geom.ListBox.Visible = false;
  t.Select(0);
  t.geom.ReplaceNameClick();
  t.geom.ReplaceTypClick();
  EXPECT_EQ(t.world.Platform.ModalRuns, 0);
  EXPECT_EQ(t.geom.ContourTexts[4], (Lines{"(a)", "g41"}));
}

TEST(ContourTable, RenameAndRetypeCancelARunningCompilation) {
  Table t;
  t.geom.ContourTexts[4] = {"g41"};
  t.Select(4);
  t.Answer("42");
  t.geom.Busy = 1;
  t.geom.ReplaceTypClick();
  // Clicking clears Busy, which is how a running compilation gets cancelled.
  EXPECT_EQ(t.geom.Busy, 0);
}

TEST(ContourTable, MovingARowExchangesTheTwoTextsOnly) {
  Table t;
  for (int n = 1; n <= 8; ++n) t.geom.ContourTexts[static_cast<std::size_t>(n)] = Contour(n);
  t.geom.ContourVisible[3] = 0;
  // Swapping the texts of rows 3 and 7 does not swap their visibility, so contour 3 stays hidden.
  t.geom.StringGridRowMoved(3, 7);
  for (int n = 1; n <= 8; ++n) {
    const int from = n == 3 ? 7 : n == 7 ? 3 : n;
    EXPECT_EQ(t.geom.ContourTexts[static_cast<std::size_t>(n)], Contour(from)) << n;
  }
  EXPECT_EQ(t.geom.ContourVisible[3], 0);
  // Contour names come from compilation, so reading C7 in slot 3 shows that the texts were
  // compiled again after the move.
  EXPECT_EQ(t.geom.ContourNames[3], "C7") << "the contours were compiled again";
  EXPECT_EQ(t.geom.StringGrid.Cells[1][7], "C3");
  EXPECT_EQ(t.Ticks(), (std::vector<int>{CmdRedraw, CmdProjectModified}));
}

TEST(ContourTable, TimersSendOneBroadcastPerBurst) {
  Table t;
  t.geom.TimerDraw.armOnce();
  t.world.Platform.advance(50);
  // Arming again while the timer is armed keeps the first start time, so one redraw arrives within
  // the 100 ms.
  t.geom.TimerDraw.armOnce();  // armed: not restarted
  t.world.Platform.advance(50);
  EXPECT_EQ(t.log.Codes, (std::vector<int>{CmdRedraw}));
  EXPECT_EQ(t.geom.ContoursModified, 0);

  t.log.Codes.clear();
  t.geom.TimerModif.armOnce();
  t.world.Platform.advance(199);
  EXPECT_TRUE(t.log.Codes.empty());
  // Armed again at 199 ms; if this restarted the timer, nothing would arrive at 200 ms.
  t.geom.TimerModif.armOnce();
  t.world.Platform.advance(1);
  EXPECT_EQ(t.log.Codes, (std::vector<int>{CmdRedraw, CmdProjectModified}));
  EXPECT_EQ(t.geom.ContoursModified, 1);
  t.world.Platform.advance(1000);
  // The timer fires once per arming and does not repeat.
  EXPECT_EQ(t.log.Codes.size(), 2u);
}

TEST(ContourTable, EditBroadcastsOrTogglesTheHideMarker) {
  struct Case {
    int col;
    bool hasText;
    std::vector<int> codes;
    int visible;
    const char* marker;
  } cases[] = {
      {.col = 1, .hasText = true, .codes = {CmdEditContour}, .visible = 1, .marker = ""},
      {.col = 2, .hasText = false, .codes = {CmdEditContour}, .visible = 1, .marker = ""},
      {.col = 3, .hasText = true, .codes = {CmdRedraw}, .visible = 0, .marker = "Hide"},
      {.col = 3, .hasText = false, .codes = {}, .visible = 1, .marker = ""},
  };
  // Enter on column 1 or 2 asks the main window to edit the contour, whether or not the slot has
  // text. Enter on column 3 toggles the hide marker only when the slot has text, and then sends a
  // redraw.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    Table t;
    if (c.hasText) t.geom.ContourTexts[6] = {"x0"};
    t.geom.RefreshContourGrid();
    t.Select(6, c.col);
    int key = ui::VK_RETURN;
    t.geom.StringGridKeyDown(key);
    t.world.Platform.advance(200);
    EXPECT_EQ(t.log.Codes, c.codes);
    EXPECT_EQ(t.geom.ContourVisible[6], c.visible);
    EXPECT_EQ(t.geom.StringGrid.Cells[3][6], c.marker);
  }
  Table t;
  t.geom.ContourTexts[6] = {"x0"};
  t.geom.ContourVisible[6] = 0;
  t.geom.RefreshContourGrid();
  t.Select(6, 3);
  t.geom.ActionEditExecute();
  EXPECT_EQ(t.geom.ContourVisible[6], 1) << "a second toggle shows the contour again";
  EXPECT_EQ(t.geom.StringGrid.Cells[3][6], "");
}

TEST(ContourTable, ClickInTheHideColumnTogglesVisibility) {
  Table t;
  t.Select(12, 3);
  t.geom.StringGridClick();
  // Unlike Enter, a click in column 3 toggles the hide marker even for the empty slot 12, and it
  // also enables Delete.
  EXPECT_EQ(t.geom.ContourVisible[12], 0);
  EXPECT_TRUE(t.geom.ActionDelete.Enabled);
  t.geom.StringGridClick();
  EXPECT_EQ(t.geom.ContourVisible[12], 1);
  t.Select(12, 1);
  t.geom.StringGridClick();
  EXPECT_EQ(t.geom.ContourVisible[12], 1);
  // The three clicks arm TimerDraw, which stays armed, so only one redraw is sent.
  EXPECT_EQ(t.Ticks(), (std::vector<int>{CmdRedraw}));
}

TEST(ContourTable, NewContourItemsBroadcastTheirKinds) {
  Table t;
  for (const ui::Action* item : {&t.geom.PCreate_G40, &t.geom.PCreate_G41, &t.geom.PCreate_G42, &t.geom.PCreate_G81})
    t.geom.PCreate_G40Click(*item);
  EXPECT_EQ(t.log.Codes, (std::vector<int>{CmdNewContourG40, CmdNewContourG41, CmdNewContourG42, CmdNewContourG81}));
  t.log.Codes.clear();
  t.geom.FormDeactivate();
  EXPECT_EQ(t.log.Codes, (std::vector<int>{CmdGeometryDeactivated}));
}

TEST(ContourTable, DeleteAllAsksWhenThereAreContours) {
  Table t;
  t.geom.Texts["PDeleteAll"].Hint = "Delete the geometry ?";
  t.geom.ContourTexts[3] = Contour(3);
  t.Delete(3);
  t.geom.ContourTexts[4] = Contour(4);
  t.Ticks();

  t.world.Platform.answerMessage(ui::idNo);
  t.geom.PDeleteAllClick();
  // There are contours, so the PDeleteAll hint is asked. No keeps both the slots and the bin and
  // sends nothing.
  ASSERT_EQ(t.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(t.world.Platform.AskedLog[0].text, "Delete the geometry ?");
  EXPECT_EQ(t.geom.ContourTexts[4], Contour(4));
  EXPECT_FALSE(t.geom.ListBox.Items.empty());
  EXPECT_TRUE(t.Ticks().empty());

  t.world.Platform.answerMessage(ui::idYes);
  t.geom.PDeleteAllClick();
  // Yes empties the slots and the bin and disables the bin actions.
  EXPECT_TRUE(t.geom.ContourTexts[4].empty());
  EXPECT_TRUE(t.geom.ListBox.Items.empty());
  EXPECT_FALSE(t.geom.ActionDelete.Enabled);
  EXPECT_FALSE(t.geom.PList.Enabled);
  EXPECT_EQ(t.geom.StringGrid.Cells[0][4], "4");
  EXPECT_EQ(t.Ticks(), (std::vector<int>{CmdRedraw, CmdProjectModified}));

  // Nothing left: no question.
  t.geom.PDeleteAllClick();
  // With no slots and an empty bin, no question is asked, so the log still has two entries.
  EXPECT_EQ(t.world.Platform.AskedLog.size(), 2u);
}

TEST(ContourTable, LoadFromFile) {
  Table t;
  const std::string file = t.world.path("Project/Two.txt");
  // The file uses CRLF line ends; the stored lines hold no carriage return.
  WriteFile(file, "%2\r\n(Two)\r\nx0 y0\r\nx5\r\n");
  t.geom.ContourTexts[7] = Contour(7);

  // A No keeps everything; no file is asked for.
  t.world.Platform.answerMessage(ui::idNo);
  t.geom.PLoadClick();
  EXPECT_EQ(t.geom.ContourTexts[7], Contour(7));

  // A missing file changes nothing.
  t.world.Platform.answerMessage(ui::idYes);
  t.world.Platform.answerFile(t.world.path("Project/None.txt"));
  t.geom.PLoadClick();
  EXPECT_EQ(t.geom.ContourTexts[7], Contour(7));
  EXPECT_TRUE(t.Ticks().empty());

  // A cancelled dialog changes nothing.
  t.world.Platform.answerMessage(ui::idYes);
  t.world.Platform.answerFile("");
  t.geom.PLoadClick();
  EXPECT_EQ(t.geom.ContourTexts[7], Contour(7));

  t.world.Platform.answerMessage(ui::idYes);
  t.world.Platform.answerFile(file);
  t.geom.PLoadClick();
  // Loading replaces every slot, so slot 7, which is not in the file, becomes empty.
  EXPECT_TRUE(t.geom.ContourTexts[7].empty());
  EXPECT_EQ(t.geom.ContourTexts[2], (Lines{"(Two)", "x0 y0", "x5"}));
  EXPECT_EQ(t.geom.StringGrid.Cells[0][2], "2...") << "loading refreshes the grid";
  EXPECT_EQ(t.geom.StringGrid.Cells[1][2], "Two");
  EXPECT_EQ(t.Ticks(), (std::vector<int>{CmdRedraw, CmdProjectModified}));
  const auto& asked = t.world.Platform.AskedLog;
  ASSERT_FALSE(asked.empty());
  // Seven entries: the first load asks one question and gets No. Each of the other three loads
  // asks a question and then opens a file dialog, adding two entries each. That gives 1 + 3 * 2 =
  // 7, and asked[2] is the dialog of the second load.
  ASSERT_EQ(asked.size(), 7u);
  EXPECT_EQ(asked[0].text, "Вы хотите изменить геометрию ?");
  EXPECT_EQ(asked[2].kind, "open");
}

TEST(ContourTable, EscAndClosingHideTheBinFirst) {
  Table t;
  t.geom.Show();
  t.geom.ListBox.Visible = true;
  int key = ui::VK_ESCAPE;
  // The first Esc only hides the bin; the second one hides the form.
  t.geom.FormKeyDown(key);
  EXPECT_FALSE(t.geom.ListBox.Visible);
  EXPECT_TRUE(t.geom.Visible());
  key = ui::VK_ESCAPE;
  t.geom.FormKeyDown(key);
  EXPECT_FALSE(t.geom.Visible());

  t.geom.ListBox.Visible = true;
  bool canClose = true;
  // Closing is refused while the bin is shown, and the refused close hides the bin, so the next
  // query allows the close.
  t.geom.FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_FALSE(t.geom.ListBox.Visible);
  t.geom.FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);

  t.geom.PListClick();
  EXPECT_TRUE(t.geom.ListBox.Visible);
  // Showing the form hides the bin that PListClick made visible.
  t.geom.FormShow();
  EXPECT_FALSE(t.geom.ListBox.Visible);
}

TEST(ContourTable, ColumnWidthsFollowTheWindowWidth) {
  struct Case {
    int window, grid;
    std::vector<int> widths;
  } cases[] = {
      {.window = 360, .grid = 350, .widths = {56, 107, 75, 75}},
      // 112.5 rounds to even.
      {.window = 720, .grid = 710, .widths = {112, 223, 150, 150}},
      {.window = 500, .grid = 490, .widths = {78, 152, 104, 104}},
      {.window = 361, .grid = 351, .widths = {56, 108, 75, 75}},
  };
  // Each case sets both the window width and the grid width before FormResize. The 361 row shows
  // that a one-pixel change alters only the second column.
  for (const auto& c : cases) {
    Table t;
    t.geom.Width = c.window;
    t.geom.StringGrid.Width = c.grid;
    t.geom.FormResize();
    EXPECT_EQ(t.geom.StringGrid.ColWidths, c.widths) << c.window;
  }
}

TEST(ContourTable, HideMarkersFollowTheLanguage) {
  Table t;
  t.geom.ContourTexts[5] = {"x0"};
  t.geom.ContourVisible[5] = 0;
  t.geom.RefreshContourGrid();
  EXPECT_EQ(t.geom.StringGrid.Cells[3][5], "Hide");
  t.geom.Texts["StringGrid"].Items = {"Kontur", "Kommentar", "Typ", "Ausblenden"};
  ui::LanguageChange change;
  change.Step = ui::LanguageStep::Texts;
  // Only the Texts step of a language change is sent. It re-reads the column texts, and existing
  // hide markers switch to the new column-3 text.
  t.geom.LanguageChanged(change);
  EXPECT_EQ(t.geom.StringGrid.Cells[0][0], "Kontur");
  EXPECT_EQ(t.geom.StringGrid.Cells[3][5], "Ausblenden");
}

}  // namespace contour_table_test
