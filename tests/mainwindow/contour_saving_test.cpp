// Saving the construction buffer as a contour: the text written from the
// buffer (and compiled back), storing a text in the first free slot, the
// hole list's name and diameters, the header dialog, the memo window's save
// and contour check, and the showing of the operation dialogs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/memo_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "mainwindow/main_form.h"
#include "support/input_answer.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

namespace contour_saving_test {

// Each test builds a fresh SaveWorld, whose forms all live in one World and see one another, so no
// state carries from one case to the next. A test fills the main form's construction buffer with
// Element values and then drives one of the main form's or the memo form's entry points. It then
// checks the contour store's slots, the buffer's count, the edits and captions, the armed timers
// and the platform's log of messages. Timer-driven work runs only when the test advances the
// platform clock. Modal input dialogs are answered through expectModal before the click that opens
// them.
constexpr double kPi = std::numbers::pi;
using Lines = std::vector<std::string>;

// One buffer element as the test writes it: the fields are copied one for one onto the buffer
// entry by SaveWorld::Buffer.
struct Element {
  double type;
  std::array<double, 5> g;
  // The cases tie the values to the written mode line: 0 gives g40, 1 gives g41, 2 gives g42 and 3
  // gives g81 (hole points).
  std::uint8_t compensation = 0;
  std::uint8_t enabled = 1;
};

// Holds every form the saving paths touch; memoView records what the memo form shows, such as its
// caption.
struct SaveWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaMemo& memo = world.create<TFormaMemo>();
  ui::testing::RecordingView memoView{memo};

  // The no-free-contour tests check that the message they receive is not empty, so a language is
  // set before any test runs.
  SaveWorld() { settings.SetLanguage(1); }
  void Buffer(const std::vector<Element>& elements) {
    for (const Element& e : elements) {
      // ASSERT in a void helper returns only from Buffer; the test then goes on with a partly
      // filled buffer, but the failure is reported.
      ASSERT_TRUE(main.AddBufferElement());
      main.CurrentBufferElement->ElementType = e.type;
      main.CurrentBufferElement->Geometry = e.g;
      main.CurrentBufferElement->Compensation = e.compensation;
      main.CurrentBufferElement->Enabled = e.enabled;
    }
  }
  // Walks the buffer's indexes from 1 to Count and counts only entries that are not null, so an
  // index left without an element is not counted.
  int BufferElements() const {
    int n = 0;
    for (std::int32_t i = 1; i <= main.Buffer.Count; ++i) n += main.Buffer.at(i) != nullptr;
    return n;
  }
  // Every slot 1..253 in use.
  void FillStore() {
    // Gives each user slot a minimal named G40 text so that it counts as taken; the preview slot
    // itself is left untouched.
    for (int n = 1; n < TFormaGeom::PreviewSlot; ++n) geom.ContourTexts[static_cast<std::size_t>(n)] = {"( )", "g40"};
  }
  const Lines& Slot(int n) const { return geom.ContourTexts[static_cast<std::size_t>(n)]; }
};

// The three-element buffer of the saving examples: a line, a quarter arc
// and a line, with the given compensation.
std::vector<Element> LineArcLine(std::uint8_t compensation) {
  // The first element runs from (0,0) to (10,0), and the arc then ends at (15,5), so the text
  // reads "x10" and then "x15 y5 b5", with g[2] written as b.
  return {{1, {0, 0, 10, 0, 0}, compensation},
          {2, {10, 5, 5, -kPi / 2, 0}, compensation},
          {1, {15, 5, 15, 20, 0}, compensation}};
}

// The first point has no length and gives the start "x5 y5". Only the coordinate that changes is
// written next: "x20" for (20,5) and "y15" for (20,15).
std::vector<Element> HolePoints() {
  return {{1, {5, 5, 5, 5, 0}, 3}, {1, {5, 5, 20, 5, 0}, 3}, {1, {20, 5, 20, 15, 0}, 3}};
}

struct Ends {
  double type;
  double sx, sy, ex, ey;
};

// Returns nothing when the kernel cannot give a start or an end point, so such elements drop out
// of both sides of the comparison.
std::optional<Ends> EndsOf(double type, const std::array<double, 5>& g) {
  const ElementGeometry e{type, g[0], g[1], g[2], g[3], g[4]};
  const auto s = kernel::StartPoint(e), t = kernel::EndPoint(e);
  if (!s || !t) return std::nullopt;
  return Ends{type, s->x, s->y, t->x, t->y};
}

TEST(BufferToContourText, WritesTheChangingCoordinatesAndCompilesBackToTheBuffer) {
  struct Case {
    const char* name;
    std::vector<Element> buffer;
    Lines lines;
    // False where the written text is meant to lose detail: a gap below the break is joined, and
    // hole points are rounded to three decimals. Compiled coordinates would then miss the 1e-6
    // check.
    bool compileBack;
  } cases[] = {
      {"line, arc, line", LineArcLine(1), {"g41", "x0 y0", "x10", "x15 y5 b5", "y20"}, true},
      {"hole points", HolePoints(), {"g81", "x5 y5", "x20", "y15"}, true},
      {"only a first point", {{1, {5, 5, 5, 5, 0}, 3}}, {"g81", "x5 y5"}, true},
      {"clockwise arc",
       {{1, {0, 0, 10, 0, 0}}, {2, {10, -5, -5, kPi / 2, 0}}},
       {"g40", "x0 y0", "x10", "x15 y-5 b-5"},
       true},
      {"long arc",
       {{1, {0, 0, 10, 0, 0}, 2}, {2, {10, 5, 5, -kPi / 2, kPi}, 2}},
       {"g42", "x0 y0", "x10", "x5 y5 b5 2"},
       true},
      {"disabled element",
       {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}, 0, 0}, {1, {10, 10, 20, 10, 0}}},
       {"g40", "x0 y0", "x10", "|", "x10 y10", "x20"},
       true},
      {"disabled first element",
       {{1, {0, 0, 10, 0, 0}, 0, 0}, {1, {10, 0, 10, 5, 0}}},
       {"g40", "x0 y0", "|", "x10 y0", "y5"},
       true},
      {"gap", {{1, {0, 0, 10, 0, 0}}, {1, {12, 0, 12, 10, 0}}}, {"g40", "x0 y0", "x10", "|", "x12 y0", "x12 y10"}, true},
      {"gap before an arc",
       {{1, {0, 0, 10, 0, 0}}, {2, {10, 8, 5, -kPi / 2, 0}}},
       {"g40", "x0 y0", "x10", "|", "x10 y3", "x15 y8 b5"},
       true},
      {"gap below the break", {{1, {0, 0, 10, 0, 0}}, {1, {10.0005, 0, 10.0005, 10, 0}}}, {"g40", "x0 y0", "x10", "y10"},
       false},
      {"zero-length element after the first",
       {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 0, 0}}, {1, {10, 0, 10, 5, 0}}},
       {"g40", "x0 y0", "x10", "y5"},
       true},
      {"arc without radius", {{1, {0, 0, 10, 0, 0}}, {2, {10, 0, 5e-8, 0, 1}}}, {"g40", "x0 y0", "x10"}, true},
      {"six decimals", {{1, {0, 0, 1.23456789, -0.5, 0}}}, {"g40", "x0 y0", "x1.234568 y-0.5"}, true},
      {"three decimals for hole points", {{1, {0.0004, 0, 1.23456789, 0, 0}, 3}}, {"g81", "x0 y0", "x1.235"}, false},
  };
  for (const Case& c : cases) {
    SaveWorld w;
    w.Buffer(c.buffer);
    // BufferToContourText leaves its lines in ScratchText, which the next line compares whole.
    ASSERT_TRUE(w.main.BufferToContourText()) << c.name;
    EXPECT_EQ(w.main.ScratchText, c.lines) << c.name;
    if (!c.compileBack) continue;

    // The text read back gives the buffer's enabled elements that have a length.
    std::vector<Ends> expected;
    // Keeps only enabled elements that have a length and are not arcs whose |g[2]| is below 1e-7.
    // In the "arc without radius" case, 5e-8 is dropped, so only the line is expected.
    for (const Element& e : c.buffer) {
      const auto ends = EndsOf(e.type, e.g);
      if (e.enabled && ends && std::hypot(ends->ex - ends->sx, ends->ey - ends->sy) > 0 &&
          !(e.type == 2 && std::fabs(e.g[2]) < 1e-7))
        expected.push_back(*ends);
    }
    // CompileContours is given the written lines after a leading "%1" line.
    Lines text{"%1"};
    text.insert(text.end(), c.lines.begin(), c.lines.end());
    std::string error;
    // Done with an empty error is required before any element is compared.
    ASSERT_EQ(w.geom.CompileContours(text, error), CompileStatus::Done) << c.name;
    EXPECT_EQ(error, "") << c.name;
    std::vector<Ends> compiled;
    // A point that stands alone compiles to a line of no length.
    for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
      if (const TFormaGeom::GeomT* g = w.geom.Element(i))
        if (const auto ends = EndsOf(g->ElementType, g->Geometry); ends && (ends->sx != ends->ex || ends->sy != ends->ey))
          compiled.push_back(*ends);
    // Same count first, so the index loop below cannot read past either vector.
    ASSERT_EQ(compiled.size(), expected.size()) << c.name;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(compiled[k].type, expected[k].type) << c.name << " element " << k;
      // A tolerance of 1e-6 matches the six written decimals. For example, 1.23456789 is written
      // as 1.234568, which is off by about 1.1e-7 and passes.
      for (auto [a, b] : {std::pair{compiled[k].sx, expected[k].sx}, std::pair{compiled[k].sy, expected[k].sy},
                          std::pair{compiled[k].ex, expected[k].ex}, std::pair{compiled[k].ey, expected[k].ey}})
        EXPECT_NEAR(a, b, 1e-6) << c.name << " element " << k;
    }
  }
}

TEST(BufferToContourText, AnEmptyBufferWritesNothing) {
  SaveWorld w;
  w.main.ScratchText = {"kept"};
  // False, and ScratchText keeps "kept": an empty buffer does not overwrite the previous text.
  EXPECT_FALSE(w.main.BufferToContourText());
  EXPECT_EQ(w.main.ScratchText, Lines{"kept"});
  // A buffer whose elements left it is empty too.
  w.Buffer({{1, {0, 0, 10, 0, 0}}});
  // After Remove the buffer holds no element, and the result must equal that of a buffer that was
  // never filled.
  w.main.Buffer.Remove(1);
  EXPECT_FALSE(w.main.BufferToContourText());
  EXPECT_EQ(w.main.ScratchText, Lines{"kept"});
}

TEST(StoreContourText, StoresTrimmedLinesInTheFirstFreeSlotNamedWhenUnnamed) {
  struct Case {
    const char* name;
    std::string text;
    Lines stored;
  } cases[] = {
      {"named", "(Plate)\r\n  x0 y0  \n\n x10\n", {"(Plate)", "x0 y0", "x10"}},
      {"unnamed", "g40\nx0 y0\nx10", {"( )", "g40", "x0 y0", "x10"}},
      {"brackets on two lines", "(a\nb)\nx0 y0", {"( )", "(a", "b)", "x0 y0"}},
  };
  for (const Case& c : cases) {
    SaveWorld w;
    // Slot 1 is taken, so every case must land in slot 2, the first free one.
    w.geom.ContourTexts[1] = {"( )", "g40", "x0 y0", "x5"};
    int slot = -1;
    // The text is split at CR LF and at LF, each line is trimmed and blank lines are dropped. "(
    // )" is put first unless the first line is a whole bracketed name, which is why "(a" on its
    // own still gets "( )".
    ASSERT_TRUE(w.main.StoreContourText(c.text, slot)) << c.name;
    EXPECT_EQ(slot, 2) << c.name;
    EXPECT_EQ(w.Slot(2), c.stored) << c.name;
    // A stored contour is made visible and compiled at once, and the store either marks the
    // project changed or arms a repaint.
    EXPECT_EQ(w.geom.ContourVisible[2], 1) << c.name;
    EXPECT_TRUE(w.geom.ContourExists(2)) << c.name << ": compiled at once";
    EXPECT_TRUE(w.main.ProjectModified || w.main.TimerRepaint.armed()) << c.name;
  }
}

TEST(StoreContourText, WithEveryUserSlotInUseNothingIsStoredAndThePreviewSlotIsNoContour) {
  SaveWorld w;
  w.FillStore();
  // With only slot 7 free, the first store must go there rather than to a later index.
  w.geom.ContourTexts[7].clear();
  int slot = -1;
  ASSERT_TRUE(w.main.StoreContourText("x0 y0", slot));
  EXPECT_EQ(slot, 7);

  slot = -1;
  // Now every user slot is taken: false comes back with slot 0, and the preview slot is not used
  // as a fallback.
  EXPECT_FALSE(w.main.StoreContourText("(Last)\nx0 y0", slot));
  EXPECT_EQ(slot, 0);
  EXPECT_TRUE(w.geom.PreviewText.empty());
  // No user slot may have been overwritten by the refused text.
  for (int n = 1; n < TFormaGeom::PreviewSlot; ++n) ASSERT_NE(w.Slot(n).front(), "(Last)") << n;
}

TEST(ContourSave, TheHoleListGivesNameAndDiametersAndTheBufferIsClearedOnceStored) {
  struct Case {
    const char* name;
    std::string comment, diameters;
    Lines stored;
  } cases[] = {
      {"name and diameters", "  Plate ", " 8.5 10", {"(Plate)", "d8.5 10", "g81", "x5 y5", "x20", "y15"}},
      {"no name", "", "6", {"( )", "d6", "g81", "x5 y5", "x20", "y15"}},
      {"no diameter", "Plate", "", {"(Plate)", "g81", "x5 y5", "x20", "y15"}},
      {"eleven diameters", "P", "1 2 3 4 5 6 7 8 9 10 11", {"(P)", "d1 2 3 4 5 6 7 8 9 10", "g81", "x5 y5", "x20", "y15"}},
  };
  for (const Case& c : cases) {
    SaveWorld w;
    w.Buffer(HolePoints());
    // With the hole list shown, its edits supply the name and the diameters. The comment is
    // trimmed into "(Plate)", and the diameters become a "d" line placed before g81.
    w.main.GroupBoxListBox.Visible = true;
    w.main.LabeledEditComment.Text = c.comment;
    w.main.LabeledEditDiametr.Text = c.diameters;
    // The "eleven diameters" case keeps only the first ten values. After a store the buffer and
    // both edits are emptied, a repaint is armed, and no message is shown.
    w.main.ActionKonturSaveExecute();
    EXPECT_EQ(w.Slot(1), c.stored) << c.name;
    EXPECT_EQ(w.BufferElements(), 0) << c.name;
    EXPECT_EQ(w.main.LabeledEditComment.Text, "") << c.name;
    EXPECT_EQ(w.main.LabeledEditDiametr.Text, "") << c.name;
    EXPECT_TRUE(w.main.TimerRepaint.armed()) << c.name;
    EXPECT_TRUE(w.world.Platform.AskedLog.empty()) << c.name;
  }
}

TEST(ContourSave, WithNoFreeSlotTheBufferAndTheTypedTextsStayAndTheOperatorIsTold) {
  SaveWorld w;
  w.FillStore();
  w.Buffer(HolePoints());
  // The compensation must survive a refused save along with the buffer and the typed texts.
  w.main.BufferCompensation = 3;
  w.main.GroupBoxListBox.Visible = true;
  w.main.LabeledEditComment.Text = "Plate";
  w.main.LabeledEditDiametr.Text = "8.5";
  w.main.ActionKonturSaveExecute();
  EXPECT_EQ(w.BufferElements(), 3);
  EXPECT_EQ(w.main.BufferCompensation, 3);
  EXPECT_EQ(w.main.LabeledEditComment.Text, "Plate");
  EXPECT_EQ(w.main.LabeledEditDiametr.Text, "8.5");
  // Exactly one message is shown, and it is the settings' no-free-contour text.
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(w.world.Platform.AskedLog[0].text, w.settings.Messages.NoFreeContour);
  EXPECT_FALSE(w.settings.Messages.NoFreeContour.empty());
  EXPECT_TRUE(w.geom.PreviewText.empty());
}

TEST(ContourSave, AnEmptyBufferSavesNothing) {
  SaveWorld w;
  w.main.ActionKonturSaveExecute();
  // Nothing is stored and no message is shown.
  EXPECT_TRUE(w.Slot(1).empty());
  EXPECT_TRUE(w.world.Platform.AskedLog.empty());
}

// PanelParamClick opens the input form. Its question follows the buffer's compensation: "(Demo)"
// for G40, an "frl" approach for G41 or G42, and "d" diameters for hole points. The answer is
// rewritten into the stored text, for example "frl 2 45" into a final "frl2 45" and "d 8.5 10"
// into "d8.5 10" after the name.
TEST(ContourHeader, TheDialogAsksByTheCompensationAndTheAnswerHeadsTheContour) {
  struct Case {
    const char* name;
    std::vector<Element> buffer;
    bool holeList;
    std::optional<std::string> answer;
    std::string question, start;
    Lines stored;
  } cases[] = {
      {"name of a G40 contour", LineArcLine(0), false, "(Demo)", "(Demo)", "()",
       {"(Demo)", "g40", "x0 y0", "x10", "x15 y5 b5", "y20"}},
      {"approach of a G41 contour", LineArcLine(1), false, "(Pocket) frl 2 45", "(Demo) frl l10 45", "() frl",
       {"(Pocket)", "g41", "x0 y0", "x10", "x15 y5 b5", "y20", "frl2 45"}},
      {"approach without a name", LineArcLine(2), false, "frl 2 45", "(Demo) frl l10 45", "() frl",
       {"()", "g42", "x0 y0", "x10", "x15 y5 b5", "y20", "frl2 45"}},
      {"diameters of hole points", HolePoints(), false, "(Holes) d 8.5 10", "(Demo) d 8.5 10", "() d",
       {"(Holes)", "d8.5 10", "g81", "x5 y5", "x20", "y15"}},
      {"a D in the name is no diameter", HolePoints(), false, "(D 5)", "(Demo) d 8.5 10", "() d",
       {"(D 5)", "g81", "x5 y5", "x20", "y15"}},
      {"the header's diameters replace the hole list's", HolePoints(), true, "(Holes) d 3", "(Demo) d 8.5 10", "() d",
       {"(Holes)", "d3", "g81", "x5 y5", "x20", "y15"}},
      {"cancelled", HolePoints(), false, std::nullopt, "(Demo) d 8.5 10", "() d", {}},
  };
  for (const Case& c : cases) {
    SaveWorld w;
    w.Buffer(c.buffer);
    // The save action's hint becomes the dialog's caption, as checked below.
    w.main.Texts["ActionKonturSave"].Hint = "Сохранить контур";
    w.main.PanelParam.Visible = true;
    if (c.holeList) {
      w.main.GroupBoxListBox.Visible = true;
      w.main.LabeledEditComment.Text = "List";
      w.main.LabeledEditDiametr.Text = "8.5 10";
    }
    std::string caption, question, start;
    // Captures the dialog's caption, question and starting text as it is shown, and then answers
    // or cancels it.
    w.world.Platform.expectModal([&](ui::Form&) {
      caption = w.input.Caption;
      question = w.input.PanelInfo.Caption;
      start = w.input.Edit.Text;
      AnswerInput(w.input, c.answer);
    });
    w.main.PanelParamClick();
    EXPECT_EQ(caption, "Сохранить контур") << c.name;
    // The question is padded with three spaces on each side and ends with "?".
    EXPECT_EQ(question, "   " + c.question + "   ?") << c.name;
    EXPECT_EQ(start, c.start) << c.name;
    EXPECT_EQ(w.Slot(1), c.stored) << c.name;
    EXPECT_EQ(w.main.PanelParam.Hint, "") << c.name;
    // An answer stores the text and empties the buffer. A cancel stores nothing, keeps every
    // element and leaves the header button visible.
    EXPECT_EQ(w.BufferElements(), c.answer ? 0 : static_cast<int>(c.buffer.size())) << c.name;
    EXPECT_EQ(w.main.PanelParam.Visible, !c.answer) << c.name;

    // No header is left for the next save.
    w.Buffer(c.buffer);
    w.main.ActionKonturSaveExecute();
    const Lines& next = w.Slot(c.answer ? 2 : 1);
    ASSERT_FALSE(next.empty()) << c.name;
    EXPECT_EQ(next.front(), "( )") << c.name;
    EXPECT_NE(next.back().substr(0, 3), "frl") << c.name;
  }
}

TEST(ContourHeader, TheHeaderButtonShowsBesideAnEnabledSaveButton) {
  SaveWorld w;
  w.main.PanelRight.Left = 900;
  w.main.PanelRight.Top = 40;
  w.main.ActionKonturSave.Enabled = false;
  // While the save action is disabled, entering its button does not show the header button.
  w.main.SpeedButtonKonturSaveMouseEnter(300, 32);
  EXPECT_FALSE(w.main.PanelParam.Visible);
  w.main.ActionKonturSave.Enabled = true;
  w.main.SpeedButtonKonturSaveMouseEnter(300, 32);
  EXPECT_TRUE(w.main.PanelParam.Visible);
  // The header button sits left of the right panel and lower by the given offset: 900 - 32 = 868
  // and 40 + 300 = 340, at the given size of 32.
  EXPECT_EQ(w.main.PanelParam.Left, 868);
  EXPECT_EQ(w.main.PanelParam.Top, 340);
  EXPECT_EQ(w.main.PanelParam.Width, 32);
  EXPECT_EQ(w.main.PanelParam.Height, 32);
}

TEST(MemoCheck, TwoHundredMillisecondsAfterAChangeTheMemoTextIsCompiledAndSaveFollowsTheResult) {
  struct Case {
    const char* name;
    Lines text;
    bool compiles;
  } cases[] = {
      {"a contour", {"( )", "g40", "x0 y0", "x10"}, true},
      {"a fault", {"( )", "g40", "x0 y0", "ix5 a0"}, false},
  };
  for (const Case& c : cases) {
    SaveWorld w;
    // Moves the clock forward before the change is reported.
    w.world.Platform.advance(1000);
    w.memo.Memo.Lines = c.text;
    // Each flag starts opposite to the result expected, so the check is seen to set it.
    w.memo.ButtonSave.Enabled = !c.compiles;
    w.main.ScrollBar254.Tag = c.compiles ? 0 : 1;
    w.main.PanelSelect.Caption = "before";
    w.main.HandleFormCommand(CmdMemoChanged);
    // At 199 ms nothing has run yet. One more millisecond reaches 200 and runs the check.
    w.world.Platform.advance(199);
    EXPECT_EQ(w.main.PanelSelect.Caption, "before") << c.name;
    w.world.Platform.advance(1);
    // On success the caption is cleared; on failure it carries the compiler's error text.
    EXPECT_EQ(w.main.PanelSelect.Caption.empty(), c.compiles) << c.name << ": " << w.main.PanelSelect.Caption;
    EXPECT_EQ(w.memo.ButtonSave.Enabled, c.compiles) << c.name;
    EXPECT_EQ(w.main.ScrollBar254.Tag, c.compiles ? 1 : 0) << c.name;
    // The memo's lines go to the preview text whether or not they compile, and a repaint is armed.
    EXPECT_EQ(w.geom.PreviewText, c.text) << c.name;
    EXPECT_TRUE(w.main.TimerRepaint.armed()) << c.name;
  }
}

TEST(MemoCheck, ABusyStoreOnlyLosesItsBusyFlag) {
  SaveWorld w;
  w.memo.Memo.Lines = {"( )", "g40", "x0 y0", "qqq"};
  w.memo.ButtonSave.Enabled = true;
  w.main.PanelSelect.Caption = "before";
  // With the store marked busy, the check only clears Busy. Caption, save button and preview stay
  // as they were, even for "qqq".
  w.geom.Busy = 1;
  w.main.HandleFormCommand(CmdMemoChanged);
  w.world.Platform.advance(200);
  EXPECT_EQ(w.geom.Busy, 0);
  EXPECT_EQ(w.main.PanelSelect.Caption, "before");
  EXPECT_TRUE(w.memo.ButtonSave.Enabled);
  EXPECT_TRUE(w.geom.PreviewText.empty());
}

TEST(MemoSave, TheMemoTextBecomesAContourAndClearsTheBufferUnlessNoSlotIsFree) {
  for (bool full : {false, true}) {
    SaveWorld w;
    if (full) w.FillStore();
    w.Buffer(LineArcLine(1));
    // Edit mode 1 is set before Show, as in the other memo save tests.
    w.memo.GeometryEditMode = 1;
    w.memo.Memo.Lines = {"circular x0 y0 r50 p5 k1..2"};
    w.memo.Show();
    // On success the memo text is stored after "( )", the buffer is emptied and the memo closes.
    // With every slot taken, buffer, memo and text stay, and the no-free-contour message is shown
    // once.
    w.memo.ButtonSaveClick();
    if (!full) {
      EXPECT_EQ(w.Slot(1), (Lines{"( )", "circular x0 y0 r50 p5 k1..2"}));
      EXPECT_EQ(w.BufferElements(), 0);
      EXPECT_FALSE(w.memo.Visible());
      EXPECT_TRUE(w.world.Platform.AskedLog.empty());
    } else {
      EXPECT_EQ(w.BufferElements(), 3);
      EXPECT_TRUE(w.memo.Visible());
      EXPECT_EQ(w.memo.Memo.Lines, Lines{"circular x0 y0 r50 p5 k1..2"});
      ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
      EXPECT_EQ(w.world.Platform.AskedLog[0].text, w.settings.Messages.NoFreeContour);
    }
  }
}

// Save checks the text itself, before the check's timer has come: a text
// that does not compile is never stored; the memo stays open with its error.
TEST(MemoSave, ATextThatDoesNotCompileIsNotStoredEvenBeforeTheCheck) {
  struct Case {
    const char* name;
    Lines text;
    bool stored;
  } cases[] = {
      {"a contour", {"g40", "x0 y0", "x10"}, true},
      {"a fault", {"g40", "x0 y0", "ix5 a0"}, false},
      {"an arc without its radius", {"g40", "x0 y0", "g2 x10 y0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveWorld w;
    w.world.Platform.advance(1000);
    w.memo.GeometryEditMode = 1;
    w.memo.Show();
    w.memo.Memo.Lines = c.text;
    w.memo.Memo.Modified = true;
    // Only reports the change; its 200 ms check never runs, because the clock is not advanced.
    w.memo.MemoClick();  // the change is reported: the check waits 200 ms
    // Save is still enabled here, so the refusal below comes from Save's own compile.
    ASSERT_TRUE(w.memo.ButtonSave.Enabled);
    w.main.PanelSelect.Caption.clear();
    w.memo.ButtonSaveClick();
    // A stored text closes the memo; a refused one keeps it open with the error in the caption.
    EXPECT_EQ(w.memo.Visible(), !c.stored);
    EXPECT_EQ(w.main.PanelSelect.Caption.empty(), c.stored) << w.main.PanelSelect.Caption;
    if (c.stored) {
      Lines want{"( )"};
      want.insert(want.end(), c.text.begin(), c.text.end());
      EXPECT_EQ(w.Slot(1), want);
    } else {
      EXPECT_TRUE(w.Slot(1).empty());
      // A refused save also disables the save button, and no message box is used.
      EXPECT_FALSE(w.memo.ButtonSave.Enabled);
    }
    EXPECT_TRUE(w.world.Platform.AskedLog.empty());
  }
}

TEST(OperationDialog, ShowsTheChosenDialogAloneAndStartsItEmpty) {
  // Kind 0 is the memo, 1 turning, 2 thread and 3 slot; each case starts with the turn and slot
  // boxes shown and the memo open.
  for (int kind = 0; kind <= 3; ++kind) {
    SaveWorld w;
    w.main.GroupBoxTurn.Visible = true;
    w.main.GroupBoxSlot.Visible = true;
    w.memo.Show();
    w.memo.Memo.Lines = {"old"};
    w.main.ScratchText = {"old"};
    w.main.PanelSelect.Caption = "old";
    w.geom.PreviewText = {"old"};
    // Hides every other dialog, gives the chosen one the caption, and empties the memo, the
    // scratch text, the select caption and the preview.
    w.main.ShowOperationDialog(kind, "Caption");
    EXPECT_EQ(w.memo.Visible(), kind == 0) << kind;
    EXPECT_EQ(w.main.GroupBoxTurn.Visible, kind == 1) << kind;
    EXPECT_EQ(w.main.GroupBoxThread.Visible, kind == 2) << kind;
    EXPECT_EQ(w.main.GroupBoxSlot.Visible, kind == 3) << kind;
    // The memo's caption is read through the recording view; the group boxes keep their own.
    const std::string caption = kind == 0   ? w.memoView.Caption
                                : kind == 1 ? w.main.GroupBoxTurn.Caption
                                : kind == 2 ? w.main.GroupBoxThread.Caption
                                            : w.main.GroupBoxSlot.Caption;
    EXPECT_EQ(caption, "Caption") << kind;
    EXPECT_TRUE(w.memo.Memo.Lines.empty()) << kind;
    EXPECT_TRUE(w.main.ScratchText.empty()) << kind;
    EXPECT_EQ(w.main.PanelSelect.Caption, "") << kind;
    EXPECT_TRUE(w.geom.PreviewText.empty()) << kind;
    // Only the chosen box's timer is armed, and none of them is armed for the memo.
    EXPECT_EQ(w.main.TimerTurn.armed(), kind == 1) << kind;
    EXPECT_EQ(w.main.TimerThread.armed(), kind == 2) << kind;
    EXPECT_EQ(w.main.TimerSlot.armed(), kind == 3) << kind;
  }
}

}  // namespace contour_saving_test
