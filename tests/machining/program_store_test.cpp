#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/novalue.h"
#include "machining/program_form.h"

namespace program_store_test {

using GeomT = TFormaProgram::GeomT;

// The tool-path form with its window hooks recorded.
class Program : public TFormaProgram {
public:
  int PoleAndGearCleared = 0;
  void ClearPoleAndGearModule() override { ++PoleAndGearCleared; }
};

struct StoreCase {
  const char* name;
  std::function<bool(TFormaProgram&)> add;
  std::function<std::int32_t(const TFormaProgram&)> count;
  std::function<const void*(const TFormaProgram&)> current;
  std::int32_t accepted;  // the last record that still fits
};

const StoreCase kStores[] = {
    {"program elements", [](TFormaProgram& p) { return p.AddProgramElement(); },
     [](const TFormaProgram& p) { return p.ProgramElementCount; },
     [](const TFormaProgram& p) -> const void* { return p.CurrentProgramElement; }, 100000},
    {"hole cycles", [](TFormaProgram& p) { return p.AddHoleCycleRecord(); },
     [](const TFormaProgram& p) { return p.HoleCycleCount; },
     [](const TFormaProgram& p) -> const void* { return p.CurrentHoleCycle; }, 1001},
    {"equidistant", [](TFormaProgram& p) { return p.AddEquidistantElement(); },
     [](const TFormaProgram& p) { return p.EquidistantCount; },
     [](const TFormaProgram& p) -> const void* { return p.CurrentEquidistantElement; }, 100000},
};

TEST(ProgramStore, EachStoreTakesItsLimitAndRefusesTheNextWithoutChange) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.name);
    Program p;
    for (std::int32_t i = 1; i < c.accepted; ++i) ASSERT_TRUE(c.add(p)) << "record " << i;
    const void* before = c.current(p);
    ASSERT_TRUE(c.add(p)) << "the last record that fits";
    EXPECT_EQ(c.count(p), c.accepted);
    EXPECT_NE(c.current(p), before);
    const void* last = c.current(p);
    EXPECT_FALSE(c.add(p));
    EXPECT_EQ(c.count(p), c.accepted);
    EXPECT_EQ(c.current(p), last);
  }
}

TEST(ProgramStore, NewRecordsHaveTheirCreationValuesAndBecomeCurrent) {
  Program p;
  ASSERT_TRUE(p.AddProgramElement());
  ASSERT_TRUE(p.AddProgramElement());
  const GeomT* e = p.ProgramElement(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, p.CurrentProgramElement);
  EXPECT_EQ(e->HoleCycle, 0);
  EXPECT_EQ(e->CycleIndex, -1);
  EXPECT_EQ(e->SpindleCode, 255);
  EXPECT_EQ(e->CoolantCode, 255);
  EXPECT_TRUE(e->ProcessName.empty());
  EXPECT_TRUE(e->ToolName.empty());
  for (double v : {e->Feed, e->ElementType, e->X1, e->Y1, e->X2, e->Y2, e->Z1, e->Z2, e->ToolShape, e->ToolRadius,
                   e->ToolValue2, e->ToolValue3, e->HelixDepth})
    EXPECT_EQ(v, 0);
  for (std::int32_t v : {std::int32_t{e->Reversed}, e->ElementCode, e->Label, e->SpindleSpeed, e->ToolNumber, e->ToolIndex})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(e->Compensation, 0);

  ASSERT_TRUE(p.AddHoleCycleRecord());
  const TFormaProgram::HoleCycleT* h = p.HoleCycleRecord(1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, p.CurrentHoleCycle);
  for (double v : {h->CircleDiameter, h->Feed, h->FeedHorizontal, h->ThreadPitch, h->CycleNumber, h->SurfaceZ,
                   h->SafetyDistance, h->BottomZ, h->RetractZ, h->PlungeStep})
    EXPECT_EQ(v, 0);

  ASSERT_TRUE(p.AddEquidistantElement());
  const TFormaProgram::EquidistantElementT* q = p.EquidistantElement(1);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q, p.CurrentEquidistantElement);
  EXPECT_EQ(q->Flag, 1);
  EXPECT_EQ(q->Contour, 0);
  EXPECT_EQ(q->ElementType, 0);
  for (double v : q->Geometry) EXPECT_EQ(v, 0);
  EXPECT_EQ(q->Compensation, 0);
}

TEST(ProgramStore, IndexesOutsideTheStoreAndEmptySlotsGiveNoRecord) {
  Program p;
  ASSERT_TRUE(p.AddProgramElement());
  ASSERT_TRUE(p.AddProgramElement());
  p.ProgramElements[1].reset();
  struct Case {
    std::int32_t index;
    bool found;
  };
  for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(p.ProgramElement(c.index) != nullptr, c.found);
  }
  EXPECT_EQ(p.HoleCycleRecord(1), nullptr);
  EXPECT_EQ(p.EquidistantElement(0), nullptr);
}

TEST(ProgramStore, ClearProgramEmptiesBothListsAndResetsWhatDependsOnThem) {
  Program p;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(p.AddProgramElement());
  ASSERT_TRUE(p.AddHoleCycleRecord());
  ASSERT_TRUE(p.AddEquidistantElement());
  p.ActiveTool.HoleCycle = 1;
  p.NcProgramKind = 3;
  p.BlankMin = {-10, -10, -5};
  p.BlankMax = {10, 10, 0};
  p.BlankValid = true;
  const auto programGeneration = p.ProgramGeneration;
  const auto holeGeneration = p.HoleCycleGeneration;

  p.ClearProgram();

  EXPECT_EQ(p.ProgramElementCount, 0);
  EXPECT_EQ(p.CurrentProgramElement, nullptr);
  EXPECT_EQ(p.ProgramElement(1), nullptr);
  EXPECT_EQ(p.HoleCycleCount, 0);
  EXPECT_EQ(p.CurrentHoleCycle, nullptr);
  EXPECT_GT(p.ProgramGeneration, programGeneration);
  EXPECT_GT(p.HoleCycleGeneration, holeGeneration);
  EXPECT_EQ(p.ActiveTool.HoleCycle, 0) << "an index into the emptied list must not survive";
  EXPECT_EQ(p.NcProgramKind, 0);
  EXPECT_EQ(p.PoleAndGearCleared, 1);
  EXPECT_EQ(p.BlankMin.X, NoValue);
  EXPECT_EQ(p.BlankMax.Z, -NoValue);
  EXPECT_FALSE(p.BlankValid);
  EXPECT_EQ(p.EquidistantCount, 1) << "the equidistant list is not part of the program";

  // A cleared store appends from index 1 again.
  ASSERT_TRUE(p.AddProgramElement());
  EXPECT_EQ(p.ProgramElement(1), p.CurrentProgramElement);
  EXPECT_EQ(p.ProgramElementCount, 1);
}

TEST(ProgramStore, ClearEquidistantElementsSaysWhetherThereWasAny) {
  Program p;
  const auto g0 = p.EquidistantGeneration;
  EXPECT_FALSE(p.ClearEquidistantElements());
  ASSERT_TRUE(p.AddEquidistantElement());
  ASSERT_TRUE(p.AddEquidistantElement());
  EXPECT_TRUE(p.ClearEquidistantElements());
  EXPECT_EQ(p.EquidistantCount, 0);
  EXPECT_EQ(p.CurrentEquidistantElement, nullptr);
  EXPECT_FALSE(p.ClearEquidistantElements());
  EXPECT_EQ(p.EquidistantGeneration, g0 + 3) << "every clear raises the generation";
}

TEST(ProgramStore, ResetBlankSetsTheEmptyBox) {
  Program p;
  p.BlankMin = {1, 2, 3};
  p.BlankMax = {4, 5, 6};
  p.BlankValid = true;
  p.ResetBlank();
  for (double v : {p.BlankMin.X, p.BlankMin.Y, p.BlankMin.Z}) EXPECT_EQ(v, 65535);
  for (double v : {p.BlankMax.X, p.BlankMax.Y, p.BlankMax.Z}) EXPECT_EQ(v, -65535);
  EXPECT_FALSE(p.BlankValid);
}

TEST(ProgramStore, ResetModalStateKeepsToolIndexAndNames) {
  Program p;
  TFormaProgram::ToolActivT& t = p.ActiveTool;
  t = {7, 2, 120, 80, 4, 4, 8, 2, 5, 3, 1, 2000, 12, "Bohren", "Drill 5", 2, 10, 20, 30};
  p.ResetModalState();
  EXPECT_EQ(t.HoleCycle, 0);
  EXPECT_EQ(t.Reversed, 0);
  EXPECT_EQ(t.Feed, 0);
  EXPECT_EQ(t.FeedHorizontal, 0);
  EXPECT_EQ(t.ToolIndex, 4);
  EXPECT_EQ(t.SpindleCode, 3);
  EXPECT_EQ(t.CoolantCode, 255);
  for (double v : {t.ToolShape, t.ToolRadius, t.ToolValue2, t.ToolValue3}) EXPECT_EQ(v, 0);
  EXPECT_EQ(t.SpindleSpeed, 0);
  EXPECT_EQ(t.ToolNumber, 0);
  EXPECT_EQ(t.ProcessName, "Bohren");
  EXPECT_EQ(t.ToolName, "Drill 5");
  EXPECT_EQ(t.Compensation, 0);
  for (double v : {t.LastX, t.LastY, t.LastZ}) EXPECT_EQ(v, 65535);
}

TEST(ProgramStore, StartStateOfTheToolPathControlsAndValues) {
  Program p;
  EXPECT_FALSE(p.ActionRadius.Enabled);
  EXPECT_EQ(p.ActionRadius.Tag, 0);
  EXPECT_FALSE(p.ScrollBarTool.Enabled);
  EXPECT_EQ(p.ScrollBarTool.Min, -1);
  EXPECT_EQ(p.ScrollBarTool.Max, 0);
  EXPECT_EQ(p.ScrollBarTool.Position, -1);
  EXPECT_FALSE(p.ComboBoxTool.Enabled);
  EXPECT_TRUE(p.ComboBoxTool.Items.empty());
  EXPECT_FALSE(p.SpeedButtonRefer.Checked);
  for (const ui::Action* filter : {&p.SpeedButtonF, &p.SpeedButtonG40, &p.SpeedButtonG41, &p.SpeedButtonG42,
                                   &p.SpeedButtong81, &p.SpeedButtonMax})
    EXPECT_TRUE(filter->Checked) << "all program elements are shown at start";
  EXPECT_FALSE(p.ButtonMillStart.Enabled);
  EXPECT_FALSE(p.PanelOption.Visible);
  EXPECT_EQ(p.ReferenceX, 65535);
  EXPECT_EQ(p.ReferenceY, 65535);
  EXPECT_EQ(p.ProjectType, 0);
  EXPECT_EQ(p.SpindleLimit, 0);
  EXPECT_EQ(p.NcProgramKind, 0);
  EXPECT_EQ(p.BlankMin.X, 65535);
  EXPECT_FALSE(p.BlankValid);
  for (const TFormaProgram::ChainT& c : p.ChainTable) {
    EXPECT_EQ(c.First, 0);
    EXPECT_EQ(c.Last, 0);
  }
}

}  // namespace program_store_test
