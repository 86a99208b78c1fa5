// Transformation slots: storing, activating, clearing and returning, the slot
// menu's states, editing a slot's contours and the slot file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "contours/editor_form.h"
#include "contours/insel_form.h"
#include "contours/syntax_form.h"
#include "core/textfile.h"
#include "model3d/slot_file.h"
#include "model_placing.h"
#include "support/world.h"

namespace model_slots_test {

using namespace modeltest;
using Values = slotfile::ValuesT;
constexpr double N = NoValue;

struct Slots : Placing {
  using Placing::Placing;
  void Store(int slot) {
    model.SelectSlot(slot);
    model.TransInsertClick();
  }
  void Activate(int slot) {
    model.SelectSlot(slot);
    model.TransActivClick();
  }
};

// Whatever the placement, storing it, returning and activating the slot put
// every vertex back where the placement left it.
TEST(ModelSlots, AStoredPlacementComesBackByActivation) {
  struct Step {
    enum { Plan, Ang, Line, Point, Poly } kind;
    const char* typed;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{Step::Point, "x10 y-3"}},
      {{Step::Plan, ""}, {Step::Line, "30"}, {Step::Point, "x1 y2 z3"}},
      {{Step::Ang, "a20 b30 c40"}, {Step::Plan, ""}, {Step::Ang, "b-70 c15"}},
      {{Step::Poly, "x5 y6 z7 a33"}, {Step::Line, "-100"}},
      {{Step::Ang, "a100"}, {Step::Poly, "x0 y0 z0 a0"}, {Step::Point, "z-20"}},
  };
  for (std::size_t k = 0; k < sequences.size(); ++k) {
    const std::string name = "sequence " + std::to_string(k);
    Slots s({0.36, 0.48, 0.8});
    for (const Step& step : sequences[k]) {
      s.Pick({5, 5, 0});
      s.model.Faces[1].Normal = {0.36, 0.48, 0.8};
      switch (step.kind) {
        case Step::Plan: s.model.NullPlanClick(); break;
        case Step::Ang: s.Answer(step.typed), s.model.NullAngClick(); break;
        case Step::Line: s.Answer(step.typed), s.model.NullLineClick(); break;
        case Step::Point: s.Answer(step.typed), s.model.NullPointClick(); break;
        case Step::Poly:
          // Three loop vertices of the face, the third answering the prompt.
          for (std::size_t i = 1; i <= 3; ++i) {
            s.model.PickedFace = 1;
            s.model.PickedPoint = s.Vertex(i);
            if (i == 3) s.Answer(step.typed);
            s.model.NullPlanPolyClick();
          }
          break;
      }
    }
    std::vector<P> placed;
    for (std::size_t i = 1; i <= s.vertices.size(); ++i) placed.push_back(s.Vertex(i));
    s.Store(4);
    EXPECT_EQ(s.model.SelectedSlot, -1) << name;
    EXPECT_EQ(s.model.CurrentAngles, TFormaModel::NoAngles) << name;
    for (std::size_t i = 1; i <= s.vertices.size(); ++i)
      ExpectNear(s.Vertex(i), s.vertices[i - 1], 1e-9, name + ": back at the reference");
    s.Activate(4);
    EXPECT_EQ(s.model.ActiveSlot, 4) << name;
    EXPECT_EQ(s.model.SelectedSlot, 4) << name;
    EXPECT_TRUE(s.model.SpeedButtonTransRefer.Enabled) << name;
    for (std::size_t i = 1; i <= s.vertices.size(); ++i)
      ExpectNear(s.Vertex(i), placed[i - 1], 1e-6 * 20, name + ": vertex " + std::to_string(i));
    // The placement commands stay off until the return.
    s.model.NullPlanClick();
    ExpectNear(s.Vertex(1), placed[0], 1e-6 * 20, name + ": no placement on an active slot");
    s.model.SpeedButtonTransReferClick();
    EXPECT_EQ(s.model.ActiveSlot, -1) << name;
    ExpectNear(s.Vertex(1), s.vertices[0], 1e-9, name + ": returned");
  }
}

TEST(ModelSlots, AShiftAloneIsStoredWithZeroAnglesAndMarksItsButton) {
  Slots s;
  s.Pick({3, 4, 5});
  s.Answer("x10");
  s.model.NullPointClick();
  s.Store(2);
  const Values want{0, 0, 0, 1 + 7, 2, 3};
  EXPECT_EQ(s.model.TransformSlots[2], want);
  EXPECT_EQ(s.model.SpeedButton[2].Caption, "2..");
  EXPECT_TRUE(s.model.SpeedButton[2].Bold);
  EXPECT_EQ(s.model.SpeedButton[3].Caption, "3");
  EXPECT_FALSE(s.model.SpeedButton[3].Bold);
  s.model.SelectSlot(2);
  EXPECT_EQ(s.model.SpeedButton[2].FontColor, ui::clRed);
  EXPECT_EQ(s.model.PopupMenuTransform.Tag, 1);
  EXPECT_TRUE(s.model.TransEdit.Enabled);
}

TEST(ModelSlots, ASlotWithoutPositionTurnsOnlyAndOneWithoutAnglesIsNotActivated) {
  Slots s;
  s.model.TransformSlots[1] = {0, 0, std::numbers::pi / 2, N, N, N};
  s.Activate(1);
  ExpectNear(s.Vertex(1), Turned({0, 0, std::numbers::pi / 2}, s.vertices[0]), 1e-12, "turned only");
  s.model.SpeedButtonTransReferClick();
  s.model.TransformSlots[5] = {0, N, 0, 1, 1, 1};
  s.Activate(5);
  EXPECT_EQ(s.model.ActiveSlot, -1);
  ExpectNear(s.Vertex(1), s.vertices[0], 0, "not activated");
}

TEST(ModelSlots, TheSlotMenuEnablesWhatTheSelectedSlotAllows) {
  struct Case {
    const char* name;
    TFormaModel::AnglesT angles;
    int selected;
    bool insert, activate, clearAll;
  } cases[] = {
      {"nothing stored, no turn", TFormaModel::NoAngles, 0, false, false, true},
      {"a turn to store", {0, N, N}, 0, true, false, true},
      {"the stored slot", TFormaModel::NoAngles, 7, false, true, true},
  };
  for (const Case& c : cases) {
    Slots s;
    s.model.TransformSlots[7] = {N, N, N, N, N, 4};
    s.model.CurrentAngles = c.angles;
    s.model.SelectSlot(c.selected);
    EXPECT_EQ(s.model.TransInsert.Enabled, c.insert) << c.name;
    EXPECT_EQ(s.model.TransActiv.Enabled, c.activate) << c.name;
    EXPECT_EQ(s.model.TransClear.Enabled, c.activate) << c.name;
    EXPECT_EQ(s.model.TransClearAll.Enabled, c.clearAll) << c.name;
  }
}

TEST(ModelSlots, ClearingAllAsksFirst) {
  for (bool yes : {false, true}) {
    Slots s;
    s.model.TransformSlots[12] = {1, 2, 3, 4, 5, 6};
    s.model.SlotGeometry[12] = {"G1 X1"};
    s.world.Platform.answerMessage(yes ? ui::idYes : ui::idNo);
    s.model.TransClearAllClick();
    EXPECT_EQ(s.model.TransformSlots[12][0] == N, yes);
    EXPECT_EQ(s.model.SlotGeometry[12].empty(), yes);
  }
}

// The slot file's lines as bytes: CR LF, six decimals, a separator only
// after a text.
TEST(ModelSlots, TheFileHoldsEachSlotWithAValueAndItsText) {
  Slots s;
  TempFolder folder;
  s.model.OpenDialog.FileName = folder.path("part.stp.stp");
  s.model.TransformSlots[0] = {0, 0, 0, 10, 0, 5};
  s.model.TransformSlots[3] = {std::numbers::pi / 2, N, -0.25, N, -40, N};
  s.model.SlotGeometry[3] = {"  G1 X1 ", "G1 Y2"};
  s.model.SlotGeometry[5] = {"not written: the slot holds no value"};
  s.world.Platform.answerFile(folder.path("part.stp.trs"));
  s.model.TransSaveClick();
  ASSERT_FALSE(s.world.Platform.AskedLog.empty());
  EXPECT_EQ(s.model.SaveDialogTrans.FileName, folder.path("part.stp.trs"));
  std::string bytes;
  ASSERT_TRUE(textfile::ReadBytes(folder.path("part.stp.trs"), bytes));
  EXPECT_EQ(bytes,
            "{N0 A0 B0 C0 X10 Y0 Z5 }\r\n"
            "{N3 A1.570796 C-0.25 Y-40 }\r\n"
            "G1 X1\r\nG1 Y2\r\n\r\n");

  // Replacing asks with the file's name; No keeps the old file.
  s.model.TransformSlots[0].fill(N);
  s.world.Platform.answerFile(folder.path("part.stp.trs"));
  s.world.Platform.answerMessage(ui::idNo);
  s.model.TransSaveClick();
  std::string kept;
  ASSERT_TRUE(textfile::ReadBytes(folder.path("part.stp.trs"), kept));
  EXPECT_EQ(kept, bytes);
  EXPECT_EQ(s.world.Platform.AskedLog.back().text.rfind(folder.path("part.stp.trs") + "\r\n", 0), 0u);
}

TEST(ModelSlots, AFileThatCannotBeWrittenIsSaid) {
  Slots s;
  TempFolder folder;
  s.model.TransformSlots[0] = {0, 0, 0, 10, 0, 5};
  const std::string path = folder.path("missing") + "/x.trs";
  s.world.Platform.answerFile(path);
  s.world.Platform.answerMessage(ui::idOk);
  s.model.TransSaveClick();
  EXPECT_FALSE(textfile::FileExists(path));
  ASSERT_FALSE(s.world.Platform.AskedLog.empty());
  EXPECT_NE(s.world.Platform.AskedLog.back().text.find(path), std::string::npos);
}

TEST(ModelSlots, TheReaderTakesHeadersAndTheirLines) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool accepted;
    std::vector<std::pair<int, Values>> values;
    std::vector<std::pair<int, std::vector<std::string>>> texts;
  } cases[] = {
      {"written by the writer",
       {"{N0 A0 B0 C0 X10 Y0 Z5 }", "{N3 A1.570796 C-0.25 Y-40 }", "G1 X1", "G1 Y2", ""},
       true,
       {{0, {0, 0, 0, 10, 0, 5}}, {3, {1.570796, N, -0.25, N, -40, N}}},
       {{3, {"G1 X1", "G1 Y2", ""}}}},
      {"lower case, lines before the first header",
       {"stray", "  {n2 a1 x2}  ", " g1 x1 "},
       true,
       {{2, {1, N, N, 2, N, N}}},
       {{2, {"G1 X1"}}}},
      {"N 25 skipped with its lines",
       {"{N25 A1}", "G1 X1", "{N1 A2}", "G1 Y1"},
       true,
       {{1, {2, N, N, N, N, N}}},
       {{1, {"G1 Y1"}}}},
      {"N rounded half to even", {"{N2.5 A1}"}, true, {{2, {1, N, N, N, N, N}}}, {}},
      {"a repeated N: last values, all lines",
       {"{N4 A1 B1}", "L1", "{N4 A2}", "L2"},
       true,
       {{4, {2, N, N, N, N, N}}},
       {{4, {"L1", "L2"}}}},
      {"a value beyond the bound is not given", {"{N6 A1E400 B1}"}, true, {{6, {N, 1, N, N, N, N}}}, {}},
      {"no header", {"G1 X1", ""}, false, {}, {}},
      {"an empty file", {}, false, {}, {}},
      {"only a header beyond 20", {"{N21 A0}"}, false, {}, {}},
      {"binary bytes", {std::string("\x01\xff{\x00N", 5), "\xfe\xfe"}, false, {}, {}},
  };
  for (const Case& c : cases) {
    ModelForms forms;
    slotfile::SlotsT slots;
    slots.Values[9].fill(1);  // emptied by the reader
    EXPECT_EQ(slotfile::Read(forms.daten, c.lines, slots), c.accepted) << c.name;
    slotfile::SlotsT want;
    for (const auto& [n, v] : c.values) want.Values[static_cast<std::size_t>(n)] = v;
    for (const auto& [n, t] : c.texts) want.Texts[static_cast<std::size_t>(n)] = t;
    for (std::size_t n = 0; n < slotfile::SlotCount; ++n) {
      for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(slots.Values[n][k], want.Values[n][k], 1e-12) << c.name << ": slot " << n << " value " << k;
      EXPECT_EQ(slots.Texts[n], want.Texts[n]) << c.name << ": slot " << n;
    }
  }
}

TEST(ModelSlots, OpeningAFileReplacesTheSlotsAndARefusedOneChangesNothing) {
  Slots s;
  TempFolder folder;
  s.model.TransformSlots[8] = {1, 1, 1, 1, 1, 1};
  s.model.SlotGeometry[8] = {"KEPT"};
  const std::string bad = folder.path("bad.trs"), good = folder.path("good.trs");
  ASSERT_TRUE(textfile::WriteLines(bad, {"{N30 A1}", "G1"}));
  ASSERT_TRUE(textfile::WriteLines(good, {"{n1 a0.5}", "g1 x1"}));
  s.world.Platform.answerFile(bad);
  s.world.Platform.answerMessage(ui::idOk);
  s.model.TransOpenClick();
  EXPECT_EQ(s.model.TransformSlots[8][0], 1);
  EXPECT_EQ(s.model.SlotGeometry[8], std::vector<std::string>{"KEPT"});
  ASSERT_FALSE(s.world.Platform.AskedLog.empty());
  EXPECT_NE(s.world.Platform.AskedLog.back().text.find(bad), std::string::npos);

  s.world.Platform.answerFile(good);
  s.model.TransOpenClick();
  EXPECT_EQ(s.model.TransformSlots[8][0], N);
  EXPECT_TRUE(s.model.SlotGeometry[8].empty());
  EXPECT_EQ(s.model.TransformSlots[1][0], 0.5);
  EXPECT_EQ(s.model.SlotGeometry[1], std::vector<std::string>{"G1 X1"});
  EXPECT_EQ(s.model.SpeedButton[1].Caption, "1..");
  EXPECT_EQ(s.model.SelectedSlot, -1);
  EXPECT_EQ(s.model.ActiveSlot, -1);
}

// The editor gets the selected slot's text; only its save command gives a
// changed text back, and the active slot's text is compiled afterwards.
TEST(ModelSlots, EditingASlotsContoursRecompilesTheActiveSlot) {
  const std::vector<std::string> square = {"(SQUARE)", "G41", "X0 Y0", "X40", "Y20", "X0", "Y0"};
  const std::vector<std::string> line = {"(LINE)", "G40", "X0 Y0", "X10"};
  struct Case {
    const char* name;
    bool save;
    std::vector<std::string> typed;
    std::vector<std::string> slotAfter;
  } cases[] = {
      {"saved", true, line, line},
      {"saved unchanged", true, square, square},
      {"closed without saving", false, line, square},
  };
  for (const Case& c : cases) {
    Slots s;
    s.world.create<TFormaSyntax>();
    TFormaEditor& editor = s.world.create<TFormaEditor>();
    s.world.create<TFormaInsel>();
    s.model.TransformSlots[0] = {0, 0, 0, N, N, N};
    s.model.SlotGeometry[0] = square;  // the active slot
    s.Activate(0);
    const std::int32_t activeElements = s.geom.ElementCount;
    EXPECT_EQ(activeElements, 4) << c.name;
    s.model.TransformSlots[1] = {0, 0, 0, N, N, N};
    s.model.SlotGeometry[1] = square;
    s.model.SelectSlot(1);
    std::vector<std::string> shown;
    s.world.Platform.expectModal([&](ui::Form& form) {
      EXPECT_EQ(&form, &editor);
      shown = editor.Memo.Lines;
      EXPECT_EQ(editor.NewText, 1);
      EXPECT_FALSE(editor.Memo.Modified);
      editor.Memo.Lines = c.typed;
      editor.Memo.Modified = true;
      if (c.save) editor.SpeedButtonSave.Tag = 1;
    });
    s.model.TransEditClick();
    EXPECT_EQ(shown, square) << c.name;
    EXPECT_EQ(s.model.SlotGeometry[1], c.slotAfter) << c.name;
    // The active slot 0, not the edited one, is what the store holds.
    EXPECT_EQ(s.geom.ElementCount, activeElements) << c.name;
  }
}

}  // namespace model_slots_test
