// The sketch's element lists, the filters, deleting, restoring, deleting
// everything, and the resets of a command.
#include <gtest/gtest.h>

#include <functional>

#include "sketch_forms.h"
#include "ui/keys.h"

namespace sketch_store_test {

using namespace sketchtest;

// A fresh form starts with empty lists, no file, no command and no cursor, and its controls
// already hold the values the rest of the sketch code works with.
TEST(SketchState, CreationValues) {
  SketchForms f;
  const TFormaSketch& s = f.sketch;
  // All five lists are checked the same way: no records and no current record.
  for (const SlotList<ElementT>* list :
       {&s.Elements, &s.RestoreElements, &s.NewContourElements, &s.WorkElements, &s.TraceElements}) {
    EXPECT_EQ(list->Count, 0);
    EXPECT_EQ(list->Current, nullptr);
  }
  EXPECT_FALSE(s.Modified);
  EXPECT_EQ(s.SketchFileName, "");
  EXPECT_EQ(s.FileDecimals, 9);
  EXPECT_FALSE(s.Restoring);
  EXPECT_TRUE(s.FileLines.empty());
  // Creation ends with a fit to the field's window, before the window has a
  // bitmap: no scale until the first resize, and the paint waits for one.
  EXPECT_EQ(s.Scale, 0);
  EXPECT_EQ(s.FitWindow.X1, -100);
  EXPECT_EQ(s.FitWindow.Y2, 50);
  EXPECT_EQ(s.MinScale, 0.01);
  EXPECT_EQ(s.MaxScale, 1000);
  // Both coordinates equal NoValue, so no cursor position is known yet.
  EXPECT_EQ(s.CursorPoint, (TFormaSketch::PointT{NoValue, NoValue}));
  EXPECT_EQ(s.CommandCode, 0);
  EXPECT_EQ(s.CrossPoints.X1, NoValue);
  EXPECT_EQ(s.CrossPoints.Y2, NoValue);
  EXPECT_EQ(s.BestCandidateDistance, NoValue);
  EXPECT_EQ(s.ComboBoxIndex.ItemIndex, -1);
  // The first and last of the edit's four numbers, -100 and 50, match the FitWindow X1 and Y2
  // checked above.
  EXPECT_EQ(s.Edit.Text, "-100 -50 100 50");
  EXPECT_EQ(s.EditScan.Text, "12345");
  EXPECT_EQ(s.StringGrid.ColCount, 6);
  EXPECT_EQ(s.StringGrid.RowCount, 2);
  EXPECT_EQ(s.StringGrid.FixedCols, 0);
  EXPECT_EQ(s.StringGrid.FixedRows, 1);
  EXPECT_EQ(s.StringGrid.DefaultColWidth, 80);
  // Every one of the six columns takes the default width of 80.
  EXPECT_EQ(s.StringGrid.ColWidths, std::vector<int>(6, 80));
  EXPECT_TRUE(s.SpeedButtonParent.Checked);
  EXPECT_FALSE(s.SpeedButtonParent.Visible);
  EXPECT_FALSE(s.SpeedButtonAbort.Enabled);
  EXPECT_FALSE(s.SpeedButtonPolus.Enabled);
  EXPECT_FALSE(s.SpeedButtonCursor.Enabled);
  EXPECT_FALSE(s.GroupBoxScan.Visible);
  EXPECT_EQ(s.OpenDialog.Filter, "*.ske|*.ske|*.geo|*.geo");
  EXPECT_EQ(s.OpenDialog.DefaultExt, "ske");
  EXPECT_EQ(s.SaveDialog.Filter, "*.ske|*.ske");
  EXPECT_EQ(s.SaveDialog.DefaultExt, "ske");
  // The language switch started both dialogs in the project folder.
  EXPECT_EQ(s.OpenDialog.InitialDir, f.settings.PathProject);
  EXPECT_EQ(s.SaveDialog.InitialDir, f.settings.PathProject);
  EXPECT_EQ(s.ComboBoxLanguage.ItemIndex, 1);
}

// Each list takes its 100,000th record and refuses the next, changing
// nothing; only the store, the restore list and the new contour mark the
// sketch modified, and no add touches another list.
TEST(SketchLists, AddsUpToTheLimitAndMarkOnlyTheirOwnLists) {
  // Each case names a list twice, by its add method and by a member pointer to the list, so one
  // loop body covers all five; marks says whether an add to that list sets Modified.
  struct Case {
    const char* list;
    bool (TFormaSketch::*add)();
    SlotList<ElementT> TFormaSketch::*records;
    bool marks;
  } cases[] = {
      {"store", &TFormaSketch::AddSketchElement, &TFormaSketch::Elements, true},
      {"restore", &TFormaSketch::AddRestoreElement, &TFormaSketch::RestoreElements, true},
      {"new contour", &TFormaSketch::AddNewContourElement, &TFormaSketch::NewContourElements, true},
      {"work", &TFormaSketch::AddWorkElement, &TFormaSketch::WorkElements, false},
      {"trace", &TFormaSketch::AddTraceElement, &TFormaSketch::TraceElements, false},
  };
  SketchForms f;
  TFormaSketch& s = f.sketch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    SlotList<ElementT>& list = s.*c.records;
    // Modified is cleared before each list, so the check after the adds sees only this list's
    // effect.
    s.Modified = false;
    // The loop runs from 1 to MaxElements - 1, so 99,999 adds, and each must succeed; the add
    // below is the 100,000th.
    for (int i = 1; i < TFormaSketch::MaxElements; ++i) ASSERT_TRUE((s.*c.add)());
    EXPECT_EQ(s.Modified, c.marks);
    s.Modified = false;
    ASSERT_TRUE((s.*c.add)());
    EXPECT_EQ(list.Count, TFormaSketch::MaxElements);
    // Slots count from 1, so after 100,000 adds the current record sits at slot MaxElements,
    // enabled and of type 0.
    EXPECT_EQ(list.Current, list.at(TFormaSketch::MaxElements));
    EXPECT_EQ(list.Current->Enabled, 1);
    EXPECT_EQ(list.Current->ElementType, 0);
    EXPECT_EQ(s.Modified, c.marks);

    s.Modified = false;
    ElementT* current = list.Current;
    // The generation is kept to show that the refused add counts as no change at all.
    const auto generation = list.Generation;
    EXPECT_FALSE((s.*c.add)());
    EXPECT_EQ(list.Count, TFormaSketch::MaxElements);
    EXPECT_EQ(list.Current, current);
    EXPECT_EQ(list.Generation, generation);
    EXPECT_FALSE(s.Modified);
    // Every list before this one still holds its records: no add touched
    // another list (the store's adds would have emptied the restore list).
    for (const Case& other : cases) {
      EXPECT_EQ((s.*other.records).Count, TFormaSketch::MaxElements) << other.list;
      // The loop stops after the current case, so lists later in the table, still empty, are not
      // checked.
      if (&other == &c) break;
    }
  }
}

// With Restoring true the restore list survives an addition to the store; with it false the
// addition empties the list.
TEST(SketchLists, AnAdditionToTheStoreEmptiesTheRestoreListExceptWhileRestoring) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  s.AddRestoreElement();
  s.Restoring = true;
  // Add takes the contour, the element type and the five geometry numbers; contour 0 and type 1
  // make a free line.
  f.Add(0, 1, {1, 1, 2, 2, 0});
  EXPECT_EQ(s.RestoreCount, 1);
  s.Restoring = false;
  f.Add(0, 1, {1, 1, 3, 3, 0});
  EXPECT_EQ(s.RestoreCount, 0);
}

// The store hands out again the records that a clear, a deletion or a
// compaction took out: each comes back as a new element, whatever it held.
TEST(SketchLists, AnAddedElementIsNewAfterEveryWayOfEmptyingTheStore) {
  struct Case {
    const char* way;
    void (*empty)(TFormaSketch&);
  } cases[] = {
      {"clear", [](TFormaSketch& s) { s.ClearSketchElements(); }},
      {"delete", [](TFormaSketch& s) { s.SnapElementIndex = 1, s.SnapContour = 5, s.ActionClearExecute(); }},
      {"remove and compact",
       [](TFormaSketch& s) { s.Elements.Remove(1), s.Elements.Remove(2), s.CompactSketchElements(); }},
      {"delete all", [](TFormaSketch& s) { s.ActionClearAll.Tag = 1, s.ActionClearAllExecute(); }},
  };
  for (const Case& c : cases) {
    SketchForms f;
    TFormaSketch& s = f.sketch;
    for (int i = 0; i < 2; ++i) {
      // The fourth argument 0 adds the element disabled; with contour 5, type 2 and non-zero
      // Highlight and ParentMark, any field left over in a handed-out record would show in the
      // checks below.
      ElementT& e = f.Add(5, 2, {1, 2, 3, 4, 5}, 0);
      e.Highlight = 1;
      e.ParentMark = 2;
    }
    c.empty(s);
    ASSERT_EQ(s.ElementCount, 0) << c.way;
    // Three adds, one more than the records taken out, each checked field by field against a new
    // element's defaults.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(s.AddSketchElement()) << c.way;
      const ElementT& e = *s.CurrentElement;
      EXPECT_EQ(e.Contour, 0) << c.way;
      EXPECT_EQ(e.ElementType, 0) << c.way;
      EXPECT_EQ(e.Geometry, Geometry{}) << c.way;
      EXPECT_EQ(e.Enabled, 1) << c.way;
      EXPECT_EQ(e.Highlight, 0) << c.way;
      EXPECT_EQ(e.ParentMark, 0) << c.way;
    }
  }
}

TEST(SketchLists, ClearingTheStoreEmptiesTheRestoreListResetsTheSnapAndThePole) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  // One record goes into the store and one into each of the restore, new contour and work lists,
  // and every snap, base point, status and pole field gets a non-default value.
  f.Add(0, 1, {0, 0, 1, 1, 0});
  s.AddRestoreElement();
  s.AddNewContourElement();
  s.AddWorkElement();
  s.SnapElementIndex = 1;
  s.SnapContour = 4;
  s.SnapGrip = 2;
  s.SnapPoint = {3, 4};
  s.BasePoint = {5, 6};
  s.BasePointSet = true;
  s.StatusBar = {"x1", "y1", "l1", "a1", "l [ 1 / 0 ]"};
  s.Pole = {7, 8};
  s.GripPoints[1] = {9, 9};
  s.CursorPoint = {2, 2};
  const auto generation = s.Generation();
  s.ClearSketchElements();
  EXPECT_EQ(s.ElementCount, 0);
  EXPECT_EQ(s.CurrentElement, nullptr);
  // The clear counts as a change of the store: the generation grows.
  EXPECT_GT(s.Generation(), generation);
  EXPECT_EQ(s.RestoreCount, 0);
  // The new contour and work lists are not the store's and keep their one record each.
  EXPECT_EQ(s.NewContourCount, 1);
  EXPECT_EQ(s.WorkCount, 1);
  EXPECT_EQ(s.SnapElementIndex, 0);
  EXPECT_EQ(s.SnapContour, 0);
  EXPECT_EQ(s.SnapGrip, 0);
  EXPECT_EQ(s.SnapPoint, (TFormaSketch::PointT{0, 0}));
  EXPECT_EQ(s.BasePoint, (TFormaSketch::PointT{0, 0}));
  EXPECT_FALSE(s.BasePointSet);
  // All five status bar texts become empty strings.
  EXPECT_EQ(s.StatusBar, (std::array<std::string, 5>{}));
  EXPECT_EQ(s.Pole, (TFormaSketch::PointT{0, 0}));
  // The snap reset leaves the grip points and the cursor point.
  EXPECT_EQ(s.GripPoints[1], (TFormaSketch::PointT{9, 9}));
  EXPECT_EQ(s.CursorPoint, (TFormaSketch::PointT{2, 2}));
}

// The pick slots and the grip edit point into the store: they go when the
// store changes under them, and stay when nothing moved.
TEST(SketchLists, CompactionKeepsTheOrderAndDropsReferencesOnlyWhenRecordsMove) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  // Four free lines, line i running from (i, 0) to (i, 1); Show prints each as contour, type and
  // the five geometry numbers, joined by " | ".
  for (int i = 1; i <= 4; ++i) f.Add(0, 1, {double(i), 0, double(i), 1, 0});
  // pick drops any stale references first, then points pick slot 1 at slot 2's record and the grip
  // edit at slot 3 with grip 1.
  auto pick = [&s] {
    s.DropStaleReferences();
    s.Picks[1].Element = s.Elements.at(2);
    s.Picks[1].ElementType = 1;
    s.EditElementIndex = 3;
    s.EditGrip = 1;
  };
  pick();
  const auto generation = s.Generation();
  // No slot is empty, so compaction moves nothing: the generation stays and both references
  // survive.
  s.CompactSketchElements();
  EXPECT_EQ(s.Generation(), generation);
  EXPECT_EQ(s.Picks[1].Element, s.Elements.at(2));
  EXPECT_EQ(s.EditElementIndex, 3);

  // With slot 2 emptied, the lines at x = 3 and x = 4 move down to slots 2 and 3; the picked
  // record is gone and edit slot 3 now holds another line, so both references drop.
  s.Elements.Remove(2);
  s.CompactSketchElements();
  EXPECT_GT(s.Generation(), generation);
  EXPECT_EQ(Show(s.Elements), "0 1 1 0 1 1 0 | 0 1 3 0 3 1 0 | 0 1 4 0 4 1 0");
  EXPECT_EQ(s.ElementCount, 3);
  EXPECT_EQ(s.Picks[1].Element, nullptr);
  EXPECT_EQ(s.Picks[1].ElementType, 0);
  EXPECT_EQ(s.EditElementIndex, 0);
  EXPECT_EQ(s.EditGrip, 0);

  // A clear of the store drops them too; a command stays with its values.
  pick();
  s.CommandCode = 204;
  s.StringGrid.Cells[0][1] = "5";
  s.ClearSketchElements();
  EXPECT_EQ(s.Picks[1].Element, nullptr);
  EXPECT_EQ(s.EditElementIndex, 0);
  EXPECT_EQ(s.CommandCode, 204);
  EXPECT_EQ(s.StringGrid.Cells[0][1], "5");

  // Emptying the last slots leaves an empty store.
  f.Add(0, 1, {0, 0, 1, 1, 0});
  s.Elements.Remove(1);
  s.CompactSketchElements();
  EXPECT_EQ(s.ElementCount, 0);
}

// Contour numbers run from 1 to 254, and the search writes the smallest one no record uses.
TEST(SketchLists, FindFreeContourNumberTakesTheSmallestUnusedInOnePass) {
  // The cases: an empty store gives 1; contour 0 takes no number, so two free elements also give
  // 1; {1, 2, 4} leaves 3 free; order and duplicates do not matter, so {2, 1, 1} gives 3; 254
  // alone leaves 1.
  struct Case {
    std::vector<std::int32_t> contours;
    int removed;  // slot emptied before the search, 0 none
    bool found;
    int number;
  } cases[] = {
      {{}, 0, true, 1},
      {{0, 0}, 0, true, 1},
      {{1, 2, 4, 0}, 0, true, 3},
      {{2, 1, 1}, 0, true, 3},
      {{1, 2, 3}, 2, true, 2},  // an empty slot carries no number
      {{254}, 0, true, 1},
  };
  for (const Case& c : cases) {
    SketchForms f;
    for (std::int32_t contour : c.contours) f.Add(contour, 1, {0, 0, 1, 1, 0});
    if (c.removed) f.sketch.Elements.Remove(c.removed);
    // number starts at -1 so the check sees what the search writes, both on success and on
    // failure.
    int number = -1;
    EXPECT_EQ(f.sketch.FindFreeContourNumber(number), c.found);
    EXPECT_EQ(number, c.number) << ::testing::PrintToString(c.contours);
  }
  SketchForms f;
  // Slots 1 to 254 take contours 254 down to 1, so slot k holds contour 255 - k and every number
  // is used; the search then fails and writes 0.
  for (int n = 254; n >= 1; --n) f.Add(n, 1, {0, 0, 1, 1, 0});
  int number = -1;
  EXPECT_FALSE(f.sketch.FindFreeContourNumber(number));
  EXPECT_EQ(number, 0);
  f.sketch.Elements.Remove(200);  // the element of contour 55
  EXPECT_TRUE(f.sketch.FindFreeContourNumber(number));
  EXPECT_EQ(number, 55);
}

// The View switches show only their kind and the Enabled switches hide only theirs; a contour
// member of any shape counts as a block, even a zero-length line that, when free, is a point.
TEST(SketchFilters, EachSwitchAcceptsOrRejectsItsKindOnly) {
  // The kinds: a free point, a free line, a free arc, a contour line, a
  // zero-length contour line (a member, not a point), a contour arc.
  const std::vector<std::pair<std::int32_t, std::pair<double, Geometry>>> elements = {
      {0, {1, {2, 3, 2, 3, 0}}}, {0, {1, {0, 0, 4, 0, 0}}}, {0, {2, {0, 0, 5, 0, 1}}},
      {7, {1, {0, 0, 4, 0, 0}}}, {7, {1, {2, 3, 2, 3, 0}}}, {7, {2, {0, 0, 5, 0, 1}}},
  };
  struct Case {
    ui::Action TFormaSketch::*item;
    const char* visible;  // per kind, in the order above
  } cases[] = {
      {nullptr, "111111"},
      {&TFormaSketch::ViewPoint, "100000"},
      {&TFormaSketch::ViewLine, "010000"},
      {&TFormaSketch::ViewCircle, "001000"},
      {&TFormaSketch::ViewBlock, "000111"},
      {&TFormaSketch::EnabledPoint, "011111"},
      {&TFormaSketch::EnabledLine, "101111"},
      {&TFormaSketch::EnabledCircle, "110111"},
      {&TFormaSketch::EnabledBlock, "111000"},
  };
  SketchForms f;
  TFormaSketch& s = f.sketch;
  // Each entry gives the contour, then the element type (1 line, 2 arc) and the geometry.
  for (const auto& [contour, geometry] : elements) f.Add(contour, geometry.first, geometry.second);
  for (const Case& c : cases) {
    // Each switch is turned on alone and off again after its case, so no case's switch carries
    // into the next.
    if (c.item) (s.*c.item).Checked = true;
    std::string visible;
    for (std::int32_t i = 1; i <= s.ElementCount; ++i) {
      s.CurrentElement = s.Elements.at(i);
      visible += s.IsSketchElementVisible() ? '1' : '0';
    }
    EXPECT_EQ(visible, c.visible) << (c.item ? "" : "no switch");
    if (c.item) (s.*c.item).Checked = false;
  }
  // A show and a hide item together: both rules apply.
  s.ViewBlock.Checked = s.EnabledPoint.Checked = true;
  // Slot 5, the zero-length contour line, is shown by ViewBlock and, not being a point, is not
  // hidden by EnabledPoint.
  s.CurrentElement = s.Elements.at(5);
  EXPECT_TRUE(s.IsSketchElementVisible());
  s.CurrentElement = nullptr;
  // With no current element nothing is visible.
  EXPECT_FALSE(s.IsSketchElementVisible());
}

TEST(SketchFilters, ClearingTheMarksLeavesTheLastElementCurrent) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  // Four lines with ParentMark 0, 1, 2 and 0.
  for (int i = 0; i < 4; ++i) f.Add(0, 1, {0, 0, 1, double(i), 0}).ParentMark = static_cast<std::uint8_t>(i % 3);
  ElementT* third = s.Elements.at(3);
  // With slot 4 emptied, slot 3 holds the last record, and the clear leaves that one current,
  // though slot 1 was current before.
  s.Elements.Remove(4);
  s.CurrentElement = s.Elements.at(1);
  s.ClearSketchElementMarks();
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(s.Elements.at(i)->ParentMark, 0) << i;
  EXPECT_EQ(s.CurrentElement, third);
}

// ---- Delete and restore -------------------------------------------------

struct Sketch : SketchForms {
  // Slots: 1 free line, 2 and 4 of contour 5, 3 a free arc, 5 of contour 6.
  Sketch() {
    // Slot 4 is added disabled by the fourth argument 0, so Show prints it with "off".
    Add(0, 1, {0, 0, 10, 0, 0});
    Add(5, 1, {0, 0, 0, 10, 0});
    Add(0, 2, {1, 1, 2, 0, 1});
    Add(5, 2, {0, 10, -3, 0, 3}, 0);
    Add(6, 1, {4, 4, 4, 4, 0});
    // Modified starts false, so each test sees only what its own steps change.
    sketch.Modified = false;
  }
  // Hover sets the snap as a cursor over that slot would: the index and that record's contour, or
  // contour 0 for an empty or missing slot.
  void Hover(std::int32_t index) {
    sketch.SnapElementIndex = index;
    const ElementT* e = sketch.Elements.at(index);
    sketch.SnapContour = e ? e->Contour : 0;
  }
};

TEST(SketchDelete, AFreeElementGoesAloneAContourMemberTakesItsContour) {
  Sketch f;
  TFormaSketch& s = f.sketch;
  f.Hover(3);
  // Slot 3 is a free arc, so only it goes into the restore list, and the snap index is reset
  // afterwards.
  s.ActionClearExecute();
  EXPECT_EQ(Show(s.Elements), "0 1 0 0 10 0 0 | 5 1 0 0 0 10 0 | 5 2 0 10 -3 0 3 off | 6 1 4 4 4 4 0");
  EXPECT_EQ(Show(s.RestoreElements), "0 2 1 1 2 0 1");
  EXPECT_TRUE(s.Modified);
  EXPECT_EQ(s.SnapElementIndex, 0);

  // Slot 2 belongs to contour 5, so slots 2 and 4 both go, and the store closes up around the two
  // records left.
  f.Hover(2);
  s.ActionClearExecute();
  EXPECT_EQ(Show(s.Elements), "0 1 0 0 10 0 0 | 6 1 4 4 4 4 0");
  // The copies hold contour, type and geometry: the disabled member comes
  // back enabled.
  EXPECT_EQ(Show(s.RestoreElements), "0 2 1 1 2 0 1 | 5 1 0 0 0 10 0 | 5 2 0 10 -3 0 3");

  s.Modified = false;
  // The restore appends the copies after the remaining records in deletion order, empties the
  // restore list, ends Restoring and marks the sketch modified, with every ParentMark at 0.
  s.ActionAbortExecute();
  EXPECT_EQ(Show(s.Elements),
            "0 1 0 0 10 0 0 | 6 1 4 4 4 4 0 | 0 2 1 1 2 0 1 | 5 1 0 0 0 10 0 | 5 2 0 10 -3 0 3");
  EXPECT_EQ(s.RestoreCount, 0);
  EXPECT_FALSE(s.Restoring);
  EXPECT_TRUE(s.Modified);
  for (std::int32_t i = 1; i <= s.ElementCount; ++i) EXPECT_EQ(s.Elements.at(i)->ParentMark, 0);
}

TEST(SketchDelete, NothingUnderTheCursorDeletesNothing) {
  // 0, 6 (past the five records) and -1 point at no record, and slot 2 is emptied first; the
  // contour 5 given with each does not cause a deletion by itself.
  for (std::int32_t index : {0, 6, -1, 2}) {
    Sketch f;
    TFormaSketch& s = f.sketch;
    if (index == 2) s.Elements.Remove(2);  // an empty slot
    const std::string before = Show(s.Elements);
    s.SnapElementIndex = index;
    s.SnapContour = 5;
    s.ActionClearExecute();
    EXPECT_EQ(Show(s.Elements), before) << index;
    EXPECT_EQ(s.RestoreCount, 0);
    EXPECT_FALSE(s.Modified);
  }
}

// Deleting slot 1 and then adding a line empties the restore list, so the restore brings nothing
// back and the count stays at 4 + 1.
TEST(SketchDelete, RestoreBringsBackWhatWasDeletedSinceTheLastAddition) {
  Sketch f;
  TFormaSketch& s = f.sketch;
  f.Hover(1);
  s.ActionClearExecute();
  f.Add(0, 1, {9, 9, 8, 8, 0});
  EXPECT_EQ(s.RestoreCount, 0);
  s.ActionAbortExecute();
  EXPECT_EQ(s.ElementCount, 5);

  // Two deletions after the addition come back in deletion order.
  f.Hover(5);  // the added line
  s.ActionClearExecute();
  f.Hover(4);  // contour 6
  s.ActionClearExecute();
  s.ActionAbortExecute();
  EXPECT_EQ(Show(s.Elements),
            "5 1 0 0 0 10 0 | 0 2 1 1 2 0 1 | 5 2 0 10 -3 0 3 off | 0 1 9 9 8 8 0 | 6 1 4 4 4 4 0");
}

// Pick slot 1 and the grip edit refer to slot 5; deleting slot 1 moves the records, so both are
// dropped, while the command and its values stay.
TEST(SketchDelete, ThePicksAndTheGripEditGoWithADeletion) {
  Sketch f;
  TFormaSketch& s = f.sketch;
  s.CommandCode = 204;
  s.StringGrid.Cells[0][1] = "3";
  s.Picks[1] = {s.Elements.at(5), 1, {4, 4, 4, 4, 0}, 6, 1, {4, 4}};
  s.EditElementIndex = 5;
  s.EditGrip = 2;
  f.Hover(1);
  s.ActionClearExecute();
  EXPECT_EQ(s.Picks[1].Element, nullptr);
  EXPECT_EQ(s.Picks[1].ElementType, 0);
  EXPECT_EQ(s.EditElementIndex, 0);
  EXPECT_EQ(s.CommandCode, 204);
  EXPECT_EQ(s.StringGrid.Cells[0][1], "3");
}

TEST(SketchDelete, AFullRestoreListTakesNoCopyAndAFullStoreStopsTheRestore) {
  Sketch f;
  TFormaSketch& s = f.sketch;
  // MaxElements copies fill the restore list before the deletion.
  for (int i = 0; i < TFormaSketch::MaxElements; ++i) s.AddRestoreElement();
  s.Modified = false;
  f.Hover(1);
  // The deletion still removes slot 1 and marks the sketch modified; only its copy is lost.
  s.ActionClearExecute();
  EXPECT_EQ(s.ElementCount, 4);
  EXPECT_EQ(s.RestoreCount, TFormaSketch::MaxElements);
  EXPECT_TRUE(s.Modified);

  // Two deleted elements and a store with room for one: the first comes
  // back, the list stays whole.
  SketchForms g;
  TFormaSketch& t = g.sketch;
  // 99,999 records leave room in the store for exactly one more.
  for (int i = 1; i < TFormaSketch::MaxElements; ++i) g.Add(0, 1, {double(i), 0, 0, 0, 0});
  for (double x : {100, 200}) {
    t.AddRestoreElement();
    t.CurrentRestoreElement->ElementType = 1;
    t.CurrentRestoreElement->Geometry = {x, 0, 0, 0, 0};
  }
  // The first copy (x = 100) fills the store to MaxElements; the second cannot be added, and both
  // copies stay in the restore list.
  t.ActionAbortExecute();
  EXPECT_EQ(t.ElementCount, TFormaSketch::MaxElements);
  EXPECT_EQ(t.Elements.at(t.ElementCount)->Geometry[0], 100);
  EXPECT_EQ(Show(t.RestoreElements), "0 1 100 0 0 0 0 | 0 1 200 0 0 0 0");
  EXPECT_FALSE(t.Restoring);
}

// ---- "Удалить все" ("Delete all") ----------------------------------------------------------

TEST(SketchClearAll, AsksOnlyForAModifiedSketchWithoutCtrlAndTag) {
  // Per case: Modified beforehand, the last key pressed, the action's tag, the answer the expected
  // question gets (0 when none is asked), whether the store ends empty, and Modified afterwards.
  struct Case {
    bool modified;
    std::uint16_t lastKey;
    int tag;
    int answer;  // 0 none expected
    bool cleared;
    bool modifiedAfter;
  } cases[] = {
      {false, 0, 0, 0, true, false},
      {true, 0, 0, ui::idYes, true, false},
      {true, 0, 0, ui::idNo, false, true},
      {true, ui::VK_CONTROL, 0, 0, true, true},
      {true, 0, 1, 0, true, true},
      {true, ui::VK_SHIFT, 0, ui::idYes, true, false},
  };
  // An unmodified sketch clears without a question; a modified one asks, and clears and unmarks on
  // Yes but keeps everything on No; Ctrl as the last key or tag 1 clears without asking and leaves
  // Modified set, while Shift still asks.
  for (const Case& c : cases) {
    Sketch f;
    TFormaSketch& s = f.sketch;
    s.Modified = c.modified;
    s.LastKey = c.lastKey;
    s.ActionClearAll.Tag = c.tag;
    // The platform gets an answer only when a question is expected.
    if (c.answer) f.world.Platform.answerMessage(static_cast<ui::Answer>(c.answer));
    s.ActionClearAllExecute();
    const std::string trace = std::to_string(c.modified) + " " + std::to_string(c.lastKey) + " " +
                              std::to_string(c.tag) + " " + std::to_string(c.answer);
    EXPECT_EQ(f.world.Platform.AskedLog.size(), c.answer ? 1u : 0u) << trace;
    if (c.answer) {
      EXPECT_EQ(f.Asked(), "Are you sure you want to delete ?");
    }
    EXPECT_EQ(s.ElementCount == 0, c.cleared) << trace;
    EXPECT_EQ(s.Modified, c.modifiedAfter) << trace;
    // Every answer given to the platform must have been used.
    f.world.Platform.expectAllUsed();
  }
}

TEST(SketchClearAll, ClearsTheListsTheCommandAndTheSwitches) {
  Sketch f;
  TFormaSketch& s = f.sketch;
  s.AddRestoreElement();
  s.AddWorkElement();
  s.AddNewContourElement();
  // The box's result and last arc, a command with its combo index, captions and values, a pick, a
  // snap, the copy and parallel items and a set of switches all get non-default values.
  s.Box.ResultType = 1;
  s.Box.LastArc = {2, {1, 2, 3, 4, 5}};
  s.CommandCode = 102;
  s.ComboBoxIndex.ItemIndex = 1;
  s.StringGrid.Cells[0][0] = "X1";
  s.StringGrid.Cells[0][1] = "5";
  s.Picks[2].ElementType = 1;
  s.SnapElementIndex = 2;
  s.PCopy.Enabled = s.PParall_X.Enabled = s.SpeedButtonAbort.Enabled = true;
  // Two filter switches and the two edit items are made both checked and enabled.
  for (ui::Action* item : {&s.ViewPoint, &s.EnabledLine, &s.PEdit, &s.PEditCopy}) item->Checked = item->Enabled = true;
  s.Modified = false;
  s.ActionClearAllExecute();
  EXPECT_EQ(s.ElementCount, 0);
  EXPECT_EQ(s.RestoreCount, 0);
  EXPECT_EQ(s.WorkCount, 0);
  EXPECT_EQ(s.NewContourCount, 1);  // the new contour is not the sketch's
  EXPECT_EQ(s.Box.ResultType, 0);
  // The box's last arc survives delete all.
  EXPECT_EQ(s.Box.LastArc.Geometry[4], 5);
  EXPECT_EQ(s.CommandCode, 0);
  EXPECT_EQ(s.ComboBoxIndex.ItemIndex, -1);
  EXPECT_EQ(s.StringGrid.Cells[0][0], "");
  EXPECT_EQ(s.StringGrid.Cells[0][1], "");
  EXPECT_EQ(s.Picks[2].ElementType, 0);
  EXPECT_EQ(s.SnapElementIndex, 0);
  EXPECT_FALSE(s.PCopy.Enabled);
  EXPECT_FALSE(s.PParall_X.Enabled);
  // The new contour in progress keeps its cancel button.
  EXPECT_TRUE(s.SpeedButtonAbort.Enabled);
  // All eight filter switches and PEdit end unchecked and disabled; for PEditCopy only Enabled is
  // checked.
  for (const ui::Action* item : {&s.ViewPoint, &s.ViewLine, &s.ViewCircle, &s.ViewBlock, &s.EnabledPoint,
                                 &s.EnabledLine, &s.EnabledCircle, &s.EnabledBlock, &s.PEdit}) {
    EXPECT_FALSE(item->Checked);
    EXPECT_FALSE(item->Enabled);
  }
  EXPECT_FALSE(s.PEditCopy.Enabled);

  // With the store and the work list empty, nothing happens at all.
  s.CommandCode = 102;
  s.SpeedButtonAbort.Enabled = true;
  // The new contour record is still there, yet the call leaves the command and the cancel button
  // as they were.
  s.ActionClearAllExecute();
  EXPECT_EQ(s.CommandCode, 102);
  EXPECT_TRUE(s.SpeedButtonAbort.Enabled);
}

// ---- Resets -------------------------------------------------------------

TEST(SketchResets, ParameterValuesCommandPicksAndBox) {
  // ClearParameterValues empties the value row (row 1) and returns whether any value cell held
  // text; the caption row 0 stays.
  SketchForms f;
  TFormaSketch& s = f.sketch;
  s.StringGrid.Cells[0][0] = "X";
  s.StringGrid.Cells[1][0] = "Y";
  s.StringGrid.Cells[1][1] = "  ";
  s.StringGrid.Col = 1;
  // The only filled value cell holds blanks, so the call returns false, yet it still moves the
  // grid to column 0 of row 1.
  EXPECT_FALSE(s.ClearParameterValues());  // blanks are no value
  EXPECT_EQ(s.StringGrid.Col, 0);
  EXPECT_EQ(s.StringGrid.Row, 1);
  s.StringGrid.Cells[1][1] = "4";
  // Cell [1][1] now holds "4", so the call returns true and empties it, leaving the caption "Y".
  EXPECT_TRUE(s.ClearParameterValues());
  EXPECT_EQ(s.StringGrid.Cells[1][1], "");
  EXPECT_EQ(s.StringGrid.Cells[1][0], "Y");

  s.CommandCode = 101;
  // Ending the command resets the code and clears the captions as well.
  s.ClearCommand();
  EXPECT_EQ(s.CommandCode, 0);
  EXPECT_EQ(s.StringGrid.Cells[0][0], "");

  // Pick slot 3 gets an element pointer, type 2, geometry, contour 7, grip 3 and pick point (1,
  // 1), in the same field order as in SketchDelete.
  s.Picks[3] = {s.CurrentElement, 2, {1, 2, 3, 4, 5}, 7, 3, {1, 1}};
  s.EditElementIndex = 2;
  s.EditGrip = -1;
  s.EditGripPoint = {3, 3};
  // The cross points go back to NoValue, not to zero.
  s.CrossPoints = {1, 2, 3, 4};
  s.ClearPicks();
  EXPECT_EQ(s.Picks[3].ElementType, 0);
  EXPECT_EQ(s.Picks[3].Grip, 0);
  EXPECT_EQ(s.Picks[3].PickPoint, (TFormaSketch::PointT{0, 0}));
  EXPECT_EQ(s.EditElementIndex, 0);
  EXPECT_EQ(s.EditGrip, 0);
  EXPECT_EQ(s.EditGripPoint, (TFormaSketch::PointT{0, 0}));
  EXPECT_EQ(s.CrossPoints.X1, NoValue);
  EXPECT_EQ(s.CrossPoints.Y2, NoValue);

  s.Box = {1, 2, 3, 2, {1, 2, 3, 4, 5}, "t", {6, 7}, {2, {8, 8, 8, 8, 8}}};
  // The box's result, angle, text and work point are reset, while LastArc keeps type 2 and its
  // geometry.
  s.ClearConstructionBox();
  EXPECT_EQ(s.Box.ResultType, 0);
  EXPECT_EQ(s.Box.Angle, 0);
  EXPECT_EQ(s.Box.Text, "");
  EXPECT_EQ(s.Box.WorkPoint, (TFormaSketch::PointT{0, 0}));
  EXPECT_EQ(s.Box.LastArc.ElementType, 2);
  EXPECT_EQ(s.Box.LastArc.Geometry[0], 8);

  s.PParall_X.Checked = s.PParall_Y.Checked = true;
  s.ClearParallelFlags();
  EXPECT_FALSE(s.PParall_X.Checked);
  EXPECT_FALSE(s.PParall_Y.Checked);
}

TEST(SketchResets, CancelCommandStepClearsTheValuesFirstThenEndsTheCommand) {
  SketchForms f;
  TFormaSketch& s = f.sketch;
  s.CancelCommandStep();  // no command: nothing
  s.CommandCode = 302;
  s.ComboBoxIndex.ItemIndex = 14;
  s.StringGrid.Cells[0][0] = "X";
  s.StringGrid.Cells[0][1] = "7";
  s.PCopy.Enabled = s.PCopy.Checked = s.PParall_X.Enabled = s.PParall_Y.Enabled = true;
  s.PParall_X.Checked = true;
  s.SpeedButtonAbort.Enabled = true;
  s.BasePointSet = true;
  s.Picks[1].ElementType = 1;
  s.Box.ResultType = 1;
  // A value is present, so the first call empties only the values; the command, the pick, the base
  // point and the switches stay.
  s.CancelCommandStep();
  EXPECT_EQ(s.CommandCode, 302);
  EXPECT_EQ(s.StringGrid.Cells[0][1], "");
  EXPECT_EQ(s.Picks[1].ElementType, 1);
  EXPECT_TRUE(s.BasePointSet);
  // No value is left, so the second call ends the command: captions, combo index, picks, box, base
  // point, copy and parallel items and the cancel button are all reset.
  s.CancelCommandStep();
  EXPECT_EQ(s.CommandCode, 0);
  EXPECT_EQ(s.StringGrid.Cells[0][0], "");
  EXPECT_EQ(s.ComboBoxIndex.ItemIndex, -1);
  EXPECT_EQ(s.Picks[1].ElementType, 0);
  EXPECT_EQ(s.Box.ResultType, 0);
  EXPECT_FALSE(s.BasePointSet);
  EXPECT_FALSE(s.PCopy.Enabled || s.PCopy.Checked || s.PParall_X.Enabled || s.PParall_Y.Enabled);
  EXPECT_FALSE(s.PParall_X.Checked);
  EXPECT_FALSE(s.SpeedButtonAbort.Enabled);
}

TEST(SketchResets, TheCancelButtonStepsBackOneLevel) {
  struct Case {
    const char* name;
    std::int32_t command;
    // newContour adds one new contour record, picked sets pick slot 1's type to 1, and values puts
    // "1" in the first value cell.
    bool newContour, picked, values;
    // After the click: new contour records, command, pick slot 1, a value.
    std::int32_t contourAfter, commandAfter;
    bool pickedAfter, valuesAfter;
  } cases[] = {
      {"new contour", 102, true, true, true, 0, 102, true, true},
      {"picks of a construction", 204, false, true, true, 0, 204, false, true},
      {"picks of a move", 301, false, true, true, 0, 301, false, false},
      {"picks of a move, no values", 304, false, true, false, 0, 0, false, false},
      {"values only", 102, false, false, true, 0, 102, false, false},
      {"the command", 102, false, false, false, 0, 0, false, false},
      {"picks without a command", 0, false, true, true, 0, 0, true, true},
  };
  // A new contour in progress is dropped alone; otherwise the picks go first, with the values too
  // for 301 but not for 204, and 304, with no values, loses its command with the picks; values
  // alone are cleared next; with neither the command ends; without a command the picks and values
  // stay.
  for (const Case& c : cases) {
    SketchForms f;
    TFormaSketch& s = f.sketch;
    if (c.newContour) s.AddNewContourElement();
    s.CommandCode = c.command;
    s.Picks[1].ElementType = c.picked ? 1 : 0;
    s.StringGrid.Cells[0][1] = c.values ? "1" : "";
    s.SpeedButtonAbortClick();
    EXPECT_EQ(s.NewContourCount, c.contourAfter) << c.name;
    EXPECT_EQ(s.CommandCode, c.commandAfter) << c.name;
    EXPECT_EQ(s.Picks[1].ElementType != 0, c.pickedAfter) << c.name;
    EXPECT_EQ(!s.StringGrid.Cells[0][1].empty(), c.valuesAfter) << c.name;
  }
}

}  // namespace sketch_store_test
