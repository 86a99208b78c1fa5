// Commands on whole contours from the main view, each against the real
// contour store, contour table, editor and input dialog.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "contour_world.h"
#include "support/input_answer.h"

namespace contour_commands_test {

using namespace contourtest;

// ---- Choosing contours ----

TEST(ContourSelection, PicksBuildTheSelectionInOrderAndAPickAgainFlipsIt) {
  struct Case {
    const char* name;
    std::vector<Spot> picks;
    std::vector<std::int32_t> selection;
  };
  const Case cases[] = {
      {"a pick chooses", {kOn1}, {1}},
      {"a second pick reverses", {kOn1, kOn1}, {-1}},
      {"a third pick runs it forward again", {kOn1, kOn1, kOn1}, {1}},
      {"picking order", {kOn2, kOn1, kOn4}, {2, 1, 4}},
      {"only the picked one flips", {kOn1, kOn2, kOn2}, {1, -2}},
      {"a derived contour stays derived", {kOn1, kOn1002}, {1, 1002}},
      {"a drilling contour is a contour", {kOn3}, {3}},
      {"a scratch contour is no slot", {kOnScratch}, {}},
      {"a scratch contour after a choice", {kOn4, kOnScratch}, {4}},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    for (const Spot& s : c.picks) {
      w.MouseAt(s);
      w.main.ActionKonturGroupSelectExecute();
      EXPECT_FALSE(w.main.ActionKonturGroupSelect.Checked) << c.name;
    }
    EXPECT_EQ(w.Selected(), c.selection) << c.name;
  }
}

TEST(ContourSelection, TheFirstChoiceClearsTheBufferAndAFullSelectionTakesNoMore) {
  ContourWorld w;
  const auto addToBuffer = [&w] {
    ASSERT_TRUE(w.main.AddBufferElement());
    w.main.CurrentBufferElement->ElementType = 1;
    w.main.CurrentBufferElement->Geometry = {0, 300, 20, 300, 0};
  };
  addToBuffer();
  w.MouseAt(kOn2);
  w.main.ActionKonturGroupSelectExecute();
  EXPECT_EQ(w.main.Buffer.Count, 0);
  addToBuffer();
  w.MouseAt(kOn1);
  w.main.ActionKonturGroupSelectExecute();
  EXPECT_EQ(w.main.Buffer.Count, 1) << "only the first choice clears";
  EXPECT_EQ(w.Selected(), (std::vector<std::int32_t>{2, 1}));

  // With the tag 1 the command takes the pick as it is.
  w.main.Picked.Kind = TForma::kContourPick;
  w.main.Picked.Contour = 4;
  w.main.ActionKonturGroupSelect.Tag = 1;
  w.MouseAt(kOn1);
  w.main.ActionKonturGroupSelectExecute();
  EXPECT_EQ(w.Selected(), (std::vector<std::int32_t>{2, 1, 4}));
  w.main.ActionKonturGroupSelect.Tag = 0;

  std::vector<std::int32_t> full;
  for (std::int32_t n = 1; n <= 254; ++n) full.push_back(500 + n);
  w.Select(full);
  w.main.ActionKonturGroupSelectExecute();
  EXPECT_EQ(w.Selected(), full);
}

// ---- The contour editor ----

TEST(ContourEditing, NewAndPickedContoursOpenInTheEditor) {
  ContourWorld w;
  // A new contour starts as "()" and "g40" and is stored in the first free slot.
  Lines shown;
  w.world.Platform.expectModal([&](ui::Form&) {
    shown = w.editor.Memo.Lines;
    w.editor.Memo.Lines = {"(New)", "g40", "x0 y200", "x30"};
    w.editor.Memo.Modified = true;
    w.editor.ActionAutoExecute();
    w.editor.SpeedButtonSaveClick();
  });
  w.main.ActionKonturCreateExecute();
  EXPECT_EQ(Show(shown), "()|g40");
  EXPECT_EQ(Show(w.geom.ContourTexts[5]), "(New)|g40|x0 y200|x30");
  EXPECT_EQ(w.geom.StringGrid.Cells[0][5], "5...");
  EXPECT_TRUE(w.main.ProjectModified);

  // Alt+E needs the view's focus; it opens the picked contour, a derived
  // contour's base.
  w.Compile();
  w.main.EditFocusFocused = false;
  w.MouseAt(kOn2);
  w.main.ActionKonturEditExecute();
  EXPECT_EQ(w.world.Platform.ModalRuns, 1);
  w.main.EditFocusFocused = true;
  for (const Spot& s : {kOn2, kOn1002}) {
    // The editor leaves its own text compiled; the repaint tick compiles all.
    w.Compile();
    shown.clear();
    w.world.Platform.expectModal([&](ui::Form&) {
      shown = w.editor.Memo.Lines;
      w.editor.Close();
    });
    w.MouseAt(s);
    w.main.ActionKonturEditExecute();
    EXPECT_EQ(shown, kLine);
    EXPECT_FALSE(w.main.ActionKonturEdit.Checked);
  }
  // A scratch contour is no slot: nothing opens.
  w.Compile();
  w.MouseAt(kOnScratch);
  w.main.ActionKonturEditExecute();
  EXPECT_EQ(w.world.Platform.ModalRuns, 3);
}

// What the reduced editor of Alt+G was shown with.
struct GeomView {
  bool opened = false;
  Lines memo;
  bool reduced = false;
  std::vector<std::string> items;
  int insel = 0, timerInsel = 0, itemIndex = -1;
};

// Runs the command; the editor may open only when expected.
GeomView RunGeomView(ContourWorld& w, bool expected, const std::function<void()>& command) {
  GeomView v;
  const int before = w.world.Platform.ModalRuns;
  if (expected)
    w.world.Platform.expectModal([&](ui::Form&) {
    v.opened = true;
    v.memo = w.editor.Memo.Lines;
    const TFormaEditor& e = w.editor;
    v.reduced = !e.ActionEditor.Enabled && !e.PanelMemo.Visible && !e.PanelSave.Visible && !e.PFile.Visible &&
                !e.PTools.Visible && !e.SpeedButtonAlign.Enabled && !e.SpeedButtonText.Enabled;
    v.items = e.CheckListBoxInsel.Items;
    v.insel = e.GroupBoxInsel.Tag;
    v.timerInsel = e.TimerInsel.Tag;
    v.itemIndex = e.CheckListBoxInsel.ItemIndex;
    w.editor.Close();
  });
  command();
  EXPECT_EQ(w.world.Platform.ModalRuns, before + (expected ? 1 : 0));
  return v;
}

TEST(GeometryView, TheSelectedContoursOfKinds0To2AfterPercentLines) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> selection;
    std::optional<Lines> memo;  // none: the editor does not open
  };
  const auto join = [](std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) {
      all.emplace_back("%");
      all.insert(all.end(), p.begin(), p.end());
    }
    return all;
  };
  const Case cases[] = {
      {"two contours in selection order", {4, 1}, join({kAngle, kSquare})},
      {"a drilling contour is left out", {1, 3}, join({kSquare})},
      {"a reversed entry counts", {-2}, join({kLine})},
      {"a derived contour shows its base", {1002}, join({kLine})},
      {"a contour and its derived one show nothing", {2, 1002}, std::nullopt},
      {"only a drilling contour", {3}, std::nullopt},
      {"nothing selected", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    w.Select(c.selection);
    const GeomView v = RunGeomView(w, c.memo.has_value(), [&w] { w.main.ActionGeomViewExecute(); });
    EXPECT_EQ(v.opened, c.memo.has_value()) << c.name;
    if (!c.memo) continue;
    EXPECT_EQ(Show(v.memo), Show(*c.memo)) << c.name;
    EXPECT_TRUE(v.reduced) << c.name;
    EXPECT_EQ(v.insel, 0) << c.name;
    // Closing gives the editor back its full form; no new contour was made.
    EXPECT_TRUE(w.editor.PanelSave.Visible && w.editor.PFile.Visible && w.editor.ActionEditor.Enabled) << c.name;
    EXPECT_TRUE(w.geom.ContourTexts[5].empty()) << c.name;
  }
}

TEST(GeometryView, TheBufferComesBeforeTheSelectionAndAHolePointShowsNothing) {
  ContourWorld w;
  w.Select({1});
  for (const auto& g : {std::array<double, 5>{0, 300, 20, 300, 0}, {20, 300, 20, 330, 0}}) {
    ASSERT_TRUE(w.main.AddBufferElement());
    w.main.CurrentBufferElement->ElementType = 1;
    w.main.CurrentBufferElement->Geometry = g;
  }
  w.main.BufferCompensation = 1;
  w.main.UpdateBufferCaption();
  ASSERT_TRUE(w.main.BufferToContourText());
  const Lines buffer = w.main.ScratchText;
  const GeomView v = RunGeomView(w, true, [&w] { w.main.ActionGeomViewExecute(); });
  EXPECT_EQ(Show(v.memo), Show(buffer));
  EXPECT_TRUE(v.reduced);
  EXPECT_EQ(v.items, (std::vector<std::string>{""}));

  // In island mode the buffer is one piece.
  const GeomView island = RunGeomView(w, true, [&w] { w.main.SpeedButtonKonturInselClick(); });
  EXPECT_EQ(island.items, (std::vector<std::string>{"1 : 1"}));

  w.main.BufferCompensation = 3;
  w.main.UpdateBufferCaption();
  RunGeomView(w, false, [&w] { w.main.ActionGeomViewExecute(); });
}

TEST(GeometryView, AnErrorInTheTextOpensNothing) {
  ContourWorld w;
  w.geom.ContourTexts[5] = {"(Bad)", "g41", "x10 y300", "x50", "fl"};
  w.Compile();
  std::string error;
  ASSERT_EQ(w.geom.CompileContours(w.geom.ContourTexts[5], error), CompileStatus::Done);
  ASSERT_FALSE(error.empty());
  w.Compile();
  w.Select({1, 5});
  RunGeomView(w, false, [&w] { w.main.ActionGeomViewExecute(); });
}

TEST(GeometryView, IslandModeSplitsTheTextIntoPiecesAtTheirGaps) {
  ContourWorld w;
  w.Select({1, 4});
  const GeomView v = RunGeomView(w, true, [&w] { w.main.SpeedButtonKonturInselClick(); });
  ASSERT_TRUE(v.opened);
  EXPECT_TRUE(v.reduced);
  EXPECT_EQ(v.insel, 1);
  EXPECT_EQ(v.timerInsel, 1);
  EXPECT_EQ(v.itemIndex, 0);
  // Two pieces: the square (G41) and the angle (G42), each written anew.
  EXPECT_EQ(v.items, (std::vector<std::string>{"1 : 1", "2 : 2"}));
  ASSERT_GE(v.memo.size(), 4u);
  EXPECT_EQ(v.memo.front(), "%");
  EXPECT_EQ(v.memo.back(), "");
  int pieces = 0, g41 = 0, g42 = 0;
  for (const std::string& line : v.memo) {
    pieces += line == "%";
    g41 += line.find("g41") != std::string::npos;
    g42 += line.find("g42") != std::string::npos;
  }
  EXPECT_EQ(pieces, 2) << Show(v.memo);
  EXPECT_EQ(g41, 1) << Show(v.memo);
  EXPECT_EQ(g42, 1) << Show(v.memo);
  EXPECT_EQ(w.main.ActionGeomView.Tag, 0);
}

TEST(GeometryView, IslandModeIsForOneRunEvenWhenNothingOpens) {
  ContourWorld w;
  w.Select({2, 1002});
  RunGeomView(w, false, [&w] { w.main.SpeedButtonKonturInselClick(); });
  EXPECT_EQ(w.main.ActionGeomView.Tag, 0);
  w.Select({1});
  const GeomView v = RunGeomView(w, true, [&w] { w.main.ActionGeomViewExecute(); });
  ASSERT_TRUE(v.opened);
  EXPECT_EQ(v.insel, 0) << "a plain run after a failed island run";
  EXPECT_EQ(Show(v.memo), "%|" + Show(kSquare));
}

// ---- Deleting and restoring ----

TEST(ContourDelete, ThePickedContourGoesIntoTheRecycleBinAndComesBack) {
  struct Case {
    const char* name;
    Spot pick;
    int deleted;  // 0: nothing
  };
  const Case cases[] = {
      {"a contour", kOn2, 2},
      {"a derived contour deletes its base", kOn1002, 2},
      {"a drilling contour", kOn3, 3},
      {"a scratch contour is no slot", kOnScratch, 0},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    const auto texts = w.geom.ContourTexts;
    w.MouseAt(c.pick);
    w.main.SnapToNearestElement();
    w.main.ActionClearBlockExecute();
    if (c.deleted == 0) {
      EXPECT_EQ(w.geom.ContourTexts, texts) << c.name;
      EXPECT_TRUE(w.geom.ListBox.Items.empty()) << c.name;
      continue;
    }
    const auto slot = static_cast<std::size_t>(c.deleted);
    EXPECT_TRUE(w.geom.ContourTexts[slot].empty()) << c.name;
    ASSERT_FALSE(w.geom.ListBox.Items.empty()) << c.name;
    EXPECT_EQ(w.geom.ListBox.Items.front(), "%" + std::to_string(c.deleted)) << c.name;
    EXPECT_TRUE(w.main.ProjectModified) << c.name;
    w.main.ActionClearBlockUndoExecute();
    EXPECT_EQ(w.geom.ContourTexts[slot], texts[slot]) << c.name;
    EXPECT_TRUE(w.geom.ListBox.Items.empty()) << c.name;
  }
}

TEST(ContourDelete, ThePreviewSlotIsEmptiedDirectlyAndAnEmptyBinRestoresNothing) {
  ContourWorld w;
  w.geom.PreviewText = {"()", "g40", "x300 y10", "x340"};
  w.Compile();
  w.MouseAt({320, 10});
  w.main.SnapToNearestElement();
  ASSERT_EQ(w.main.Picked.Contour, 254);
  w.main.ActionClearBlockExecute();
  EXPECT_TRUE(w.geom.PreviewText.empty());
  EXPECT_TRUE(w.geom.ListBox.Items.empty());
  const auto texts = w.geom.ContourTexts;
  w.main.ActionClearBlockUndoExecute();
  EXPECT_EQ(w.geom.ContourTexts, texts);
}

// ---- Taking a contour back, hiding ----

TEST(ContourTakeBack, ThePickedContourBecomesTheBuffer) {
  struct Case {
    const char* name;
    Spot pick;
    std::int32_t contour;  // 0: the buffer stays empty
    std::uint8_t compensation;
  };
  const Case cases[] = {
      {"a G41 contour", kOn1, 1, 1},
      {"a G42 contour", kOn4, 4, 2},
      {"a derived contour as stored", kOn1002, 1002, 0},
      {"a scratch contour as it is", kOnScratch, TFormaGeom::ShapeScratchContour, 0},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    w.Select({1, 2});
    ASSERT_TRUE(w.main.AddBufferElement());
    w.main.CurrentBufferElement->ElementType = 1;
    w.MouseAt(c.pick);
    w.main.ActionKonturSelectExecute();
    EXPECT_TRUE(w.Selected().empty()) << c.name;
    EXPECT_FALSE(w.main.ActionKonturSelect.Checked) << c.name;
    std::vector<const TFormaGeom::GeomT*> want;
    for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
      if (const auto* e = w.geom.Element(i); e && c.contour != 0 && e->Contour == c.contour) want.push_back(e);
    ASSERT_EQ(w.main.Buffer.Count, static_cast<std::int32_t>(want.size())) << c.name;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const auto* b = w.main.Buffer.at(static_cast<std::int32_t>(k + 1));
      EXPECT_EQ(b->ElementType, want[k]->ElementType) << c.name << " " << k;
      EXPECT_EQ(b->Geometry, want[k]->Geometry) << c.name << " " << k;
      EXPECT_EQ(b->Group, c.contour) << c.name << " " << k;
      EXPECT_EQ(b->Compensation, c.compensation) << c.name << " " << k;
    }
    if (c.contour != 0) {
      EXPECT_EQ(w.main.BufferCompensation, c.compensation) << c.name;
    }
  }
}

TEST(ContourHide, APickHidesOrShowsAContourAndWithNoneShownAllAreShown) {
  ContourWorld w;
  w.MouseAt(kOn2);
  w.main.ActionKonturVisibleExecute();
  EXPECT_EQ(w.geom.ContourVisible[2], 0);
  EXPECT_EQ(w.geom.StringGrid.Cells[3][2], w.geom.StringGrid.Cells[3][0]);
  // A hidden contour can be picked to be shown again, also through its
  // derived contour.
  w.main.ActionKonturVisibleExecute();
  EXPECT_EQ(w.geom.ContourVisible[2], 1);
  EXPECT_EQ(w.main.ActionKonturVisible.Tag, 0);
  w.MouseAt(kOn1002);
  w.main.ActionKonturVisibleExecute();
  EXPECT_EQ(w.geom.ContourVisible[2], 0);
  w.MouseAt(kOnScratch);
  w.main.ActionKonturVisibleExecute();
  EXPECT_EQ(w.geom.ContourVisible[2], 0);

  // Every contour with text hidden: all come back; empty slots count as none.
  for (int n = 1; n <= 4; ++n) w.geom.ContourVisible[static_cast<std::size_t>(n)] = 0;
  w.geom.ContourVisible[9] = 0;
  w.main.ActionKonturVisibleExecute();
  for (int n = 1; n <= 254; ++n) EXPECT_EQ(w.geom.ContourVisible[static_cast<std::size_t>(n)], 1) << n;

  for (int n : {1, 3, 200}) w.geom.ContourVisible[static_cast<std::size_t>(n)] = 0;
  w.main.PKonturVisibleAllClick();
  for (int n = 1; n <= 254; ++n) EXPECT_EQ(w.geom.ContourVisible[static_cast<std::size_t>(n)], 1) << n;
}

}  // namespace contour_commands_test

namespace contour_commands_test {

// ---- Approach and offset words ----

TEST(ContourApproach, TheAnswerWritesFrlAndFeLinesIntoTheTargets) {
  // The words stand after the path, where the header dialog appends them.
  const Lines body = {"x10 y10", "x50", "y50", "x10", "y10"};
  const auto text = [&body](Lines head, Lines tail = {}) {
    head.insert(head.end(), body.begin(), body.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const Lines withWords = text({"(W)", "g41"}, {"frl1", "fe0.2"});
  struct Case {
    const char* name;
    Lines before;
    std::string answer;
    Lines after;
  };
  const Case cases[] = {
      {"both replaced", withWords, "2 45 0.5", text({"(W)", "g41"}, {"frl2 45", "fe0.5"})},
      {"no approach removes the FRL lines", withWords, "0 0 0.5", text({"(W)", "g41"}, {"fe0.5"})},
      {"no offset removes the FE lines", withWords, "2", text({"(W)", "g41"}, {"frl2"})},
      {"both missing are appended", text({"(W)", "g41"}), "2 45 0.5", text({"(W)", "g41"}, {"frl2 45", "fe0.5"})},
      {"a comma reads as the point", withWords, "1,5", text({"(W)", "g41"}, {"frl1.5"})},
      {"blank lines go, lines are trimmed", text({"(W)", " g41 ", ""}), "3", text({"(W)", "g41"}, {"frl3"})},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    w.geom.ContourTexts[1] = c.before;
    w.Compile();
    w.MouseAt(kOn1);
    w.main.SnapToNearestElement();
    w.world.Platform.expectModal([&](ui::Form&) {
      EXPECT_EQ(w.input.PanelInfo.Caption, "   r..a..e   ?") << c.name;
      AnswerInput(w.input, c.answer);
    });
    w.main.PKonturAppartClick();
    EXPECT_EQ(Show(w.geom.ContourTexts[1]), Show(c.after)) << c.name;
    EXPECT_TRUE(w.main.ProjectModified) << c.name;
  }
}

TEST(ContourApproach, TargetsMustAllBeG41OrG42AndAChangeThatFailsIsNotKept) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> selection;  // empty: the pick
    Spot pick;
    bool asked;
    std::vector<int> changed;
  };
  const Case cases[] = {
      {"the picked contour", {}, kOn4, true, {4}},
      {"every selected contour", {1, 4}, kOn2, true, {1, 4}},
      {"a G40 contour among them", {1, 2}, kOn1, false, {}},
      {"a reversed entry has no elements", {1, -4}, kOn1, false, {}},
      {"a picked G40 contour", {}, kOn2, false, {}},
      {"a picked derived contour of a G40 contour", {}, kOn1002, false, {}},
      {"a derived entry is no slot", {1, 1002}, kOn1, false, {}},
  };
  for (const Case& c : cases) {
    ContourWorld w;
    w.Select(c.selection);
    w.MouseAt(c.pick);
    w.main.SnapToNearestElement();
    const auto texts = w.geom.ContourTexts;
    if (c.asked) w.world.Platform.expectModal([&](ui::Form&) { AnswerInput(w.input, "4"); });
    w.main.PKonturAppartClick();
    EXPECT_EQ(w.world.Platform.ModalRuns, c.asked ? 1 : 0) << c.name;
    for (int n = 1; n <= 4; ++n) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), n) != c.changed.end();
      const Lines& now = w.geom.ContourTexts[static_cast<std::size_t>(n)];
      EXPECT_EQ(now != texts[static_cast<std::size_t>(n)], changed) << c.name << " contour " << n;
      if (changed) {
        EXPECT_EQ(now.back(), "frl4") << c.name << " contour " << n;
      }
    }
  }

  // A picked derived contour of a G42 contour means that contour.
  {
    ContourWorld d;
    ASSERT_TRUE(d.geom.NewElement());
    d.geom.CurrentElement->Contour = 1004;
    d.geom.CurrentElement->ElementType = 1;
    d.geom.CurrentElement->Geometry = {300, -50, 340, -50, 0};
    d.MouseAt({320, -50});
    d.main.SnapToNearestElement();
    ASSERT_EQ(d.main.Picked.Contour, 1004);
    d.world.Platform.expectModal([&](ui::Form&) { AnswerInput(d.input, "4"); });
    d.main.PKonturAppartClick();
    ASSERT_FALSE(d.geom.ContourTexts[4].empty());
    EXPECT_EQ(d.geom.ContourTexts[4].back(), "frl4");
  }

  // Cancel changes nothing; a text that no longer compiles keeps its own.
  ContourWorld w;
  w.geom.ContourTexts[5] = {"(Bad)", "g42", "x10 y300", "x50", "fl"};
  w.Compile();
  w.Select({1, 5});
  const auto texts = w.geom.ContourTexts;
  w.world.Platform.expectModal([&](ui::Form&) { AnswerInput(w.input, std::nullopt); });
  w.main.PKonturAppartClick();
  EXPECT_EQ(w.geom.ContourTexts, texts);
  w.world.Platform.expectModal([&](ui::Form&) { AnswerInput(w.input, "0 0 1"); });
  w.main.PKonturAppartClick();
  EXPECT_EQ(w.geom.ContourTexts[5], texts[5]);
  ASSERT_FALSE(w.geom.ContourTexts[1].empty());
  EXPECT_EQ(w.geom.ContourTexts[1].back(), "fe1");
}

// ---- The buffer as short lines ----

struct ApproxWorld : ContourWorld {
  void Buffer(std::initializer_list<std::pair<double, std::array<double, 5>>> elements) {
    for (const auto& [type, g] : elements) {
      ASSERT_TRUE(main.AddBufferElement());
      main.CurrentBufferElement->ElementType = type;
      main.CurrentBufferElement->Geometry = g;
    }
  }
};

TEST(ContourApproximation, PointsAlongLinesAndArcsAtLeastTheToleranceApart) {
  constexpr double kPi = std::numbers::pi;
  struct Case {
    const char* name;
    std::vector<std::pair<double, std::array<double, 5>>> buffer;
    double t;
    Lines lines;
  };
  const Case cases[] = {
      {"a line: its end too near to be written", {{1, {0, 0, 1, 0, 0}}}, 0.3, {"x0 y0", "x0.3 y0", "x0.6 y0", "x0.9 y0"}},
      {"a line's end far enough", {{1, {0, 0, 1, 0, 0}}}, 0.25, {"x0 y0", "x0.25 y0", "x0.5 y0", "x0.75 y0", "x1 y0"}},
      {"a line backwards", {{1, {0, 2, 0, 0, 0}}}, 1, {"x0 y2", "x0 y1", "x0 y0"}},
      {"a counter-clockwise arc", {{2, {0, 0, 1, 0, kPi / 2}}}, 1, {"x1 y0", "x0.5 y0.866"}},
      {"a clockwise arc", {{2, {0, 0, -1, kPi / 2, 0}}}, 1, {"x0 y1", "x0.866 y0.5"}},
      {"a line then an arc go on from the last point",
       {{1, {-1, 0, 0, 0, 0}}, {2, {1, 0, -1, kPi, kPi / 2}}},
       1,
       {"x-1 y0", "x0 y0", "x0.5 y0.866"}},
      {"too short a line and a tiny arc", {{1, {0, 0, 0.0004, 0, 0}}, {2, {0, 0, 0.0004, 0, 1}}}, 0.001, {}},
  };
  for (const Case& c : cases) {
    ApproxWorld w;
    for (const auto& e : c.buffer) w.Buffer({e});
    Lines lines;
    w.main.ApproximateBuffer(c.t, lines);
    EXPECT_EQ(Show(lines), Show(c.lines)) << c.name;
  }
}

TEST(ContourApproximation, AsksUntilTheToleranceFitsAndOpensTheLinesInTheEditor) {
  ApproxWorld w;
  w.Buffer({{1, {0, 0, 1, 0, 0}}});
  std::vector<std::string> asked;
  for (const char* answer : {"", "0.0005", "1.5", "x", "-0.5"})
    w.world.Platform.expectModal([&, answer](ui::Form&) {
      asked.push_back(w.input.Edit.Text);
      EXPECT_EQ(w.input.PanelInfo.Caption, "   0.001..1   ?");
      AnswerInput(w.input, answer);
    });
  Lines shown;
  w.world.Platform.expectModal([&](ui::Form& form) {
    EXPECT_EQ(&form, &w.editor);
    shown = w.editor.Memo.Lines;
    w.editor.Close();
  });
  w.main.PKonturApproxClick();
  // Each question starts from the answer before.
  EXPECT_EQ(asked, (std::vector<std::string>{"", "", "0.0005", "1.5", "x"}));
  EXPECT_EQ(Show(shown), "()|g40|x0 y0|x0.5 y0|x1 y0");
  EXPECT_FALSE(w.main.ProjectModified);

  // Cancel ends it; exactly one line opens nothing; no line at all opens
  // the editor with the start lines only.
  w.world.Platform.expectModal([&](ui::Form&) { AnswerInput(w.input, std::nullopt); });
  w.main.PKonturApproxClick();
  ApproxWorld one;
  one.Buffer({{1, {0, 0, 0.5, 0, 0}}});
  one.world.Platform.expectModal([&](ui::Form&) { AnswerInput(one.input, "1"); });
  one.main.PKonturApproxClick();
  EXPECT_EQ(one.world.Platform.ModalRuns, 1);
  ApproxWorld none;
  none.Buffer({{1, {0, 0, 0.0004, 0, 0}}});
  none.world.Platform.expectModal([&](ui::Form&) { AnswerInput(none.input, "0.001"); });
  none.world.Platform.expectModal([&](ui::Form&) {
    shown = none.editor.Memo.Lines;
    none.editor.Close();
  });
  none.main.PKonturApproxClick();
  EXPECT_EQ(Show(shown), "()|g40");
  // An empty buffer asks nothing.
  ApproxWorld empty;
  empty.main.PKonturApproxClick();
  EXPECT_EQ(empty.world.Platform.ModalRuns, 0);
}

}  // namespace contour_commands_test
