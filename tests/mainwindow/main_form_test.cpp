// The main window's form without its widget: the repaint chain, the form
// commands, the construction buffer's store, the small resets, resizing,
// closing and the commands that open other windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/info_form.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "model3d/model_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/project_settings_form.h"
#include "ncoutput/stringgrid_form.h"
#include "sketch/sketch_form.h"
#include "support/command_log.h"
#include "support/panel_at.h"
#include "support/world.h"

namespace main_form_test {

// The forms the main window reaches, created in the program's order, with a
// recording view on the main window and the process table.
struct MainWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInfo& info = world.create<TFormaInfo>();
  TFormaDxf& dxf = world.create<TFormaDxf>();
  TFormaSketch& sketch = world.create<TFormaSketch>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaProjectSettings& projectSettings = world.create<TFormaProjectSettings>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  ui::testing::RecordingView mainView{main};
  ui::testing::RecordingView gridView{grid};

  MainWorld() {
    // Past the start-up ticks: the first repaint tick and the language switch.
    world.Platform.advance(1000);
    grid.ActionAutoRuns = 0;
    mainView.Repaints = 0;
  }

  void SetContour(int n, std::vector<std::string> lines) { geom.ContourTexts[static_cast<std::size_t>(n)] = lines; }
};

const std::vector<std::string> kSquare = {"g40", "x0 y0", "x10 y0", "x10 y10", "x0 y10", "x0 y0"};

TEST(RepaintChain, TheFirstTickAfterCreationRunsTheChainOnce) {
  World world;
  TForma& main = world.create<TForma>();
  world.create<TFormaDaten>();
  world.create<TFormaGeom>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  EXPECT_TRUE(world.Platform.timerArmed(main.TimerRepaint));
  world.Platform.advance(299);
  EXPECT_EQ(grid.ActionAutoRuns, 0);
  world.Platform.advance(1);
  EXPECT_EQ(grid.ActionAutoRuns, 1);
  EXPECT_FALSE(world.Platform.timerArmed(main.TimerRepaint));
}

TEST(RepaintChain, ABurstOfChangesGivesOneCompilationAndOneInterpreterRun) {
  // The pumps of one compilation of the text, as the reference.
  int pumpsOfOne = 0;
  {
    MainWorld w;
    w.SetContour(1, kSquare);
    const int before = w.world.Platform.PumpCount;
    w.main.RefreshView(0);
    w.world.Platform.advance(300);
    pumpsOfOne = w.world.Platform.PumpCount - before;
    ASSERT_GT(pumpsOfOne, 0);
    EXPECT_EQ(w.grid.ActionAutoRuns, 1);
  }
  MainWorld w;
  w.SetContour(1, kSquare);
  const int before = w.world.Platform.PumpCount;
  for (int i = 0; i < 10; ++i) {
    w.main.RefreshView(0);
    w.world.Platform.advance(29);
  }
  EXPECT_EQ(w.grid.ActionAutoRuns, 0);
  w.world.Platform.advance(10);
  EXPECT_EQ(w.grid.ActionAutoRuns, 1);
  EXPECT_EQ(w.world.Platform.PumpCount - before, pumpsOfOne);
  EXPECT_FALSE(w.main.ProjectModified);
  // Each call repaints at once.
  EXPECT_GE(w.mainView.Repaints, 10);
  w.world.Platform.advance(1000);
  EXPECT_EQ(w.grid.ActionAutoRuns, 1);
}

TEST(RepaintChain, RefreshViewMarksTheProjectOnlyWhenAsked) {
  for (int modified : {0, 1, 2}) {
    MainWorld w;
    w.main.RefreshView(modified);
    EXPECT_EQ(w.main.ProjectModified, modified == 1) << modified;
    EXPECT_TRUE(w.world.Platform.timerArmed(w.main.TimerRepaint));
  }
}

TEST(RepaintChain, ATickFindingTheCompilerBusyCancelsAndTheNextCompiles) {
  MainWorld w;
  w.SetContour(1, kSquare);
  w.geom.Busy = 1;
  w.main.RefreshView(0);
  w.world.Platform.advance(300);
  EXPECT_EQ(w.geom.Busy, 0);
  EXPECT_EQ(w.grid.ActionAutoRuns, 0);
  EXPECT_TRUE(w.world.Platform.timerArmed(w.main.TimerRepaint));
  w.world.Platform.advance(300);
  EXPECT_EQ(w.grid.ActionAutoRuns, 1);
  EXPECT_GT(w.geom.ElementCount, 0);
}

TEST(RepaintChain, AChangeDuringACompilationCancelsItAndOnlyTheRetryRunsTheInterpreter) {
  MainWorld w;
  w.SetContour(1, kSquare);
  w.main.RefreshView(0);
  // While the first compilation pumps, another change arrives and its tick
  // falls due: it finds the compiler busy and cancels it.
  w.world.Platform.onPump(w.world.Platform.PumpCount + 2, [&] {
    w.main.RefreshView(0);
    w.main.TimerRepaint.fire();
  });
  w.world.Platform.advance(300);
  EXPECT_EQ(w.grid.ActionAutoRuns, 0);
  EXPECT_TRUE(w.world.Platform.timerArmed(w.main.TimerRepaint));
  w.world.Platform.advance(300);
  EXPECT_EQ(w.grid.ActionAutoRuns, 1);
  EXPECT_EQ(w.geom.Busy, 0);
}

TEST(RepaintChain, ACompilationCancelledByAnotherTickIsCompiledAgain) {
  // A dialog's tick cancels the compilation and arms nothing of the chain:
  // the store it left half full is compiled again at the next tick.
  MainWorld w;
  w.SetContour(1, kSquare);
  w.main.RefreshView(0);
  w.world.Platform.onPump(w.world.Platform.PumpCount + 2, [&] { w.geom.Busy = 0; });
  w.world.Platform.advance(300);
  EXPECT_EQ(w.grid.ActionAutoRuns, 0);
  EXPECT_FALSE(w.main.ContoursCompiled());
  EXPECT_TRUE(w.world.Platform.timerArmed(w.main.TimerRepaint));
  w.world.Platform.advance(300);
  EXPECT_EQ(w.grid.ActionAutoRuns, 1);
  EXPECT_TRUE(w.main.ContoursCompiled());
}

TEST(RepaintChain, AnErrorStopsTheChainAndAFixedTextClearsTheCaption) {
  MainWorld w;
  w.SetContour(1, kSquare);
  w.main.RefreshView(0);
  w.world.Platform.advance(300);
  ASSERT_EQ(w.grid.ActionAutoRuns, 1);
  EXPECT_EQ(w.grid.Caption, "");

  w.SetContour(2, {"g40", "x0 y0", "x"});
  // The previous program stays when the chain stops.
  ASSERT_TRUE(w.main.AddProgramElement());
  const std::int32_t programElements = w.main.ProgramElementCount;
  w.mainView.Repaints = 0;
  w.main.RefreshView(0);
  const int repaintsBeforeTick = w.mainView.Repaints;
  w.world.Platform.advance(300);
  EXPECT_NE(w.grid.Caption, "");
  EXPECT_EQ(w.grid.ActionAutoRuns, 1);
  EXPECT_EQ(w.main.ProgramElementCount, programElements);

  w.SetContour(2, {"g40", "x0 y0", "x10 y0"});
  w.main.RefreshView(0);
  w.world.Platform.advance(300);
  EXPECT_EQ(w.grid.Caption, "");
  EXPECT_EQ(w.grid.ActionAutoRuns, 2);
  EXPECT_GT(w.mainView.Repaints, repaintsBeforeTick);
}

TEST(RepaintChain, WhileTheGearDialogShowsAPairTheTickOnlyRepaints) {
  MainWorld w;
  w.SetContour(1, kSquare);
  w.main.GroupBoxEvol.Visible = true;
  w.main.GearPair.Module = 1;
  const std::uint64_t generation = w.geom.Generation;
  w.main.RefreshView(0);
  w.mainView.Repaints = 0;
  w.world.Platform.advance(300);
  EXPECT_EQ(w.geom.Generation, generation);
  EXPECT_EQ(w.grid.ActionAutoRuns, 0);
  EXPECT_EQ(w.mainView.Repaints, 1);
  // Closing the dialog leaves the pair's module; the dialog hidden, a tick compiles.
  w.main.GroupBoxEvol.Visible = false;
  w.main.RefreshView(0);
  w.world.Platform.advance(300);
  EXPECT_EQ(w.grid.ActionAutoRuns, 1);
}

TEST(RepaintChain, TransformationLinesAreCollectedFromTheProjectSettings) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    std::vector<std::string> want;
  } cases[] = {
      {"each prefix", {"fn [1]", "ft 1 2", "fa 0 0 90", "fmx", "fmy", "fs 2", "frep 3", "frepl 1 1", "frepa 4"},
       {"fn [1]", "ft 1 2", "fa 0 0 90", "fmx", "fmy", "fs 2", "frep 3", "frepl 1 1", "frepa 4"}},
      {"capitals and blanks", {"  FT 10 0 [ 1 ]  ", "\tFMX"}, {"ft 10 0 [ 1 ]", "fmx"}},
      {"two slashes end the walk", {"ft 1 0", "// rest", "fa 0 0 90"}, {"ft 1 0"}},
      {"one slash skips the line", {"/fa 0 0 90", "ft 1 0"}, {"ft 1 0"}},
      {"other settings lines", {"x1=0 x2=100", "smax 3000", "trans w5", "f 100", "rotate 5"}, {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TForma::CollectTransformLines(c.settings), c.want) << c.what;
}

TEST(RepaintChain, TransformationLinesApplyOnlyWhileSpeedButtonActivIsDown) {
  struct Case {
    bool activ;
    double firstX;
  } cases[] = {{false, 0}, {true, 10}};
  for (const Case& c : cases) {
    MainWorld w;
    w.SetContour(1, {"g40", "x0 y0", "x5 y0"});
    w.main.ProjectSettingsList = {"x1=0", "FT 10 0"};
    w.projectSettings.SpeedButtonActiv.Checked = c.activ;
    std::string error;
    ASSERT_EQ(w.main.RebuildGeometryFromContourTexts(error), CompileStatus::Done);
    EXPECT_EQ(error, "");
    ASSERT_NE(w.geom.Element(1), nullptr);
    EXPECT_DOUBLE_EQ(w.geom.Element(1)->Geometry[0], c.firstX) << c.activ;
    // Both lists are left empty.
    EXPECT_TRUE(w.geom.TransformLines.empty());
    EXPECT_TRUE(w.main.ScratchText.empty());
  }
}

TEST(RepaintChain, TheRebuildJoinsOnlyNonEmptySlotsWithTheirNumbers) {
  MainWorld w;
  w.SetContour(3, {"g40", "x0 y0", "x3 y0"});
  w.SetContour(254, {"g40", "x0 y0", "x7 y0"});
  std::string error;
  ASSERT_EQ(w.main.RebuildGeometryFromContourTexts(error), CompileStatus::Done);
  EXPECT_TRUE(w.geom.ContourExists(3));
  EXPECT_TRUE(w.geom.ContourExists(254));
  EXPECT_FALSE(w.geom.ContourExists(1));
  // Nothing to do while a compilation runs.
  w.geom.Busy = 1;
  EXPECT_EQ(w.main.RebuildGeometryFromContourTexts(error), CompileStatus::Busy);
  EXPECT_EQ(w.geom.Busy, 1);
}

TEST(FormCommands, EachCodeActsAndEveryCodeRewritesTheCaptionAndRepaints) {
  struct Case {
    int code;
    const char* fileName;
    const char* caption;
  } cases[] = {
      {CmdRefresh, "", "Zarno"},
      {CmdProjectModified, "/p/a.zo", "Zarno | /p/a.zo"},
      {CmdRedraw, "", "Zarno"},
      {CmdLanguageChanged, "b.zo", "Zarno | b.zo"},
      {777, "", "Zarno"},
      {CmdGeometryDeactivated, "", "Zarno"},
  };
  for (const Case& c : cases) {
    MainWorld w;
    w.settings.ColorBrush = 0x123456;
    w.main.Color = ui::clWhite;
    w.main.ProjectFileName = c.fileName;
    w.main.HandleFormCommand(c.code);
    EXPECT_EQ(w.main.Caption, c.caption) << c.code;
    EXPECT_EQ(w.mainView.Repaints, 1) << c.code;
    EXPECT_EQ(w.main.Color, c.code == CmdRefresh ? 0x123456 : ui::clWhite) << c.code;
    EXPECT_EQ(w.main.ProjectModified, c.code == CmdProjectModified) << c.code;
    EXPECT_EQ(w.world.Platform.timerArmed(w.main.TimerRepaint), c.code == CmdRedraw) << c.code;
  }
}

TEST(FormCommands, OpenProjectOpensTheFileTheHintTextNames) {
  MainWorld w;
  TempFolder folder;
  const std::string file = folder.path("sent.zo");
  w.main.ProjectType = 3;
  w.SetContour(1, kSquare);
  ASSERT_TRUE(w.main.WriteProjectFile(file));
  w.main.ResetProject();
  Application.HintText = file;
  w.main.HandleFormCommand(CmdOpenProject);
  Application.HintText.clear();
  EXPECT_EQ(w.main.ProjectFileName, file);
  EXPECT_EQ(w.main.Caption, "Zarno | " + file);
  EXPECT_EQ(w.main.ProjectType, 3);
  EXPECT_EQ(w.geom.ContourTexts[1], kSquare);
  // The tag is taken: the next File, Open shows the file dialog.
  EXPECT_EQ(w.main.ActionOpen.Tag, 0);
  EXPECT_EQ(w.world.Platform.AskedLog.size(), 0u);
}

TEST(FormCommands, LanguageChangedShowsTheCurrentLanguage) {
  MainWorld w;
  for (int language : {0, 2, 1}) {
    w.settings.SetLanguage(language);
    w.main.ComboBoxLanguage.ItemIndex = -1;
    w.main.HandleFormCommand(CmdLanguageChanged);
    EXPECT_EQ(w.main.ComboBoxLanguage.ItemIndex, language);
  }
}

TEST(BufferStore, TheLimitIsTheLastAcceptedElement) {
  struct Case {
    const char* list;
    bool (TForma::*add)();
    TForma::ElementList<TForma::BufferElementT> TForma::*store;
  } cases[] = {
      {"Buffer", &TForma::AddBufferElement, &TForma::Buffer},
      {"OffsetBuffer", &TForma::AddOffsetBufferElement, &TForma::OffsetBuffer},
  };
  for (const Case& c : cases) {
    World world;
    TForma& main = world.create<TForma>();
    auto& store = main.*c.store;
    for (int i = 1; i < TForma::BufferLimit; ++i) ASSERT_TRUE((main.*c.add)()) << c.list << " " << i;
    ASSERT_TRUE((main.*c.add)()) << c.list;
    EXPECT_EQ(store.Count, 100000) << c.list;
    TForma::BufferElementT* last = store.at(100000);
    const std::uint64_t generation = store.Generation;
    EXPECT_FALSE((main.*c.add)()) << c.list;
    EXPECT_EQ(store.Count, 100000) << c.list;
    EXPECT_EQ(store.Slots.size(), 100001u) << c.list;
    EXPECT_EQ(store.Generation, generation) << c.list;
    EXPECT_EQ(store.at(100000), last) << c.list;
  }
}

TEST(BufferStore, NewElementsAndClearing) {
  World world;
  TForma& main = world.create<TForma>();
  ASSERT_TRUE(main.AddBufferElement());
  const TForma::BufferElementT& e = *main.CurrentBufferElement;
  EXPECT_EQ(e.Enabled, 1);
  EXPECT_EQ(e.Group, 0);
  EXPECT_EQ(e.ElementType, 0);
  EXPECT_EQ(e.Compensation, 0);
  EXPECT_TRUE(main.PanelGeomBuf.Visible);
  main.ScanFirstElement.ElementType = 1;
  ASSERT_TRUE(main.AddBufferElement());
  EXPECT_EQ(main.ScanFirstElement.ElementType, 0);
  EXPECT_EQ(main.Buffer.at(2), main.CurrentBufferElement);
  EXPECT_EQ(main.Buffer.at(3), nullptr);
  EXPECT_EQ(main.Buffer.at(0), nullptr);

  main.ActionKonturDirect.Enabled = false;
  main.ActionKonturSave.Enabled = false;
  main.SpeedButtonTyp2.Enabled = false;
  main.Picked.Kind = 110;
  main.Picked.Source = {2, main.Buffer.Generation};
  main.RadiusDrag.Kind = 110;
  const std::uint64_t generation = main.Buffer.Generation;
  main.ClearContourBuffer();
  EXPECT_EQ(main.Buffer.Count, 0);
  EXPECT_EQ(main.CurrentBufferElement, nullptr);
  EXPECT_GT(main.Buffer.Generation, generation);
  EXPECT_TRUE(main.ActionKonturDirect.Enabled && main.ActionKonturSave.Enabled && main.SpeedButtonTyp2.Enabled);
  EXPECT_FALSE(main.PanelGeomBuf.Visible);
  EXPECT_EQ(main.Picked.Source.Index, 0);
  EXPECT_EQ(main.RadiusDrag.Kind, 0);
}

TEST(Resets, SmallStateGetsItsResetValues) {
  World world;
  TForma& main = world.create<TForma>();
  main.Grid = {true, 1, -5, 5, -6, 6};
  main.ResetGrid();
  EXPECT_EQ(main.Grid.Spacing, 5);
  EXPECT_EQ(main.Grid.X1, -100);
  EXPECT_EQ(main.Grid.X2, 100);
  EXPECT_EQ(main.Grid.Y1, -100);
  EXPECT_EQ(main.Grid.Y2, 100);
  EXPECT_TRUE(main.Grid.Shown);
  main.HideGrid();
  EXPECT_FALSE(main.Grid.Shown);

  main.RotationX = main.RotationZ = 1;
  main.ViewOriginX = main.ViewOriginY = main.ViewOriginZ = 2;
  main.ViewScale = 3;
  main.ViewScaleMin = main.ViewScaleMax = 4;
  main.ViewAnchorX = main.ViewAnchorY = 5;
  main.ResetViewTransform();
  for (double zero : {main.RotationX, main.RotationZ, main.ViewOriginX, main.ViewOriginY, main.ViewOriginZ,
                      main.ViewAnchorX, main.ViewAnchorY})
    EXPECT_EQ(zero, 0);
  EXPECT_EQ(main.ViewScale, 1);
  EXPECT_EQ(main.ViewScaleMin, 0.01);
  EXPECT_EQ(main.ViewScaleMax, 10000);

  main.Picked.Source = {7, 3};
  main.Picked.Name = "n";
  main.Picked.Kind = 100;
  main.Picked.Geometry[5] = 1;
  main.Picked.PointX = 4;
  main.Picked.PoleX = 8;
  main.Picked.PoleZ = 9;
  main.Picked.TypedX = main.Picked.TypedY = 1;
  main.ClearPickedElement();
  EXPECT_EQ(main.Picked.Source.Index, 0);
  EXPECT_EQ(main.Picked.Name, "");
  EXPECT_EQ(main.Picked.Kind, 0);
  EXPECT_EQ(main.Picked.Geometry[5], 0);
  EXPECT_EQ(main.Picked.PointX, 0);
  EXPECT_EQ(main.Picked.PoleX, 8);
  EXPECT_EQ(main.Picked.PoleZ, 9);
  EXPECT_EQ(main.Picked.TypedX, NoValue);
  EXPECT_EQ(main.Picked.TypedY, NoValue);

  main.CirclePreviewRadius = {3, 4};
  main.KeptElement.ElementType = 2;
  main.ClearCircleAid();
  EXPECT_EQ(main.CirclePreviewRadius[0], 0);
  EXPECT_EQ(main.KeptElement.ElementType, 0);

  main.Selection[1] = 5;
  main.Selection[254] = -3;
  main.ClearContourSelection();
  EXPECT_EQ(main.Selection[1], 0);
  EXPECT_EQ(main.Selection[254], 0);

  main.ZoomWindow = {1, 2, 3, 4};
  main.ClearZoomWindow();
  EXPECT_EQ(main.ZoomWindow, (std::array<double, 4>{}));

  main.GearPair.Module = 2;
  main.GearPair.Teeth1 = 20;
  main.ResetGearPreview();
  EXPECT_EQ(main.GearPair.Module, 0);
  EXPECT_EQ(main.GearPair.Teeth1, 0);

  main.RadiusDrag.Kind = 120;
  main.RadiusDrag.Element = {4, 1};
  main.ResetRadiusDrag();
  EXPECT_EQ(main.RadiusDrag.Kind, 0);
  EXPECT_EQ(main.RadiusDrag.Element.Index, 0);

  main.StatusBar.Panels[7].Text = "x";
  main.ClearStatusBar();
  EXPECT_EQ(main.StatusBar.Panels[7].Text, "");

  main.DragAnchorX = main.DragAnchorY = 1;
  main.MouseMoved = true;
  main.ResetMouseTracking();
  EXPECT_EQ(main.DragAnchorX, 0);
  EXPECT_FALSE(main.MouseMoved);
}

TEST(Resets, ClearExternalSelectionDisablesTheGroupActionsAndEndsTheHoleGroup) {
  MainWorld w;
  w.main.HoleRadius = 3;
  w.main.ClearExternalSelection();
  EXPECT_FALSE(w.main.ActionGroupBlockEdge.Enabled);
  EXPECT_FALSE(w.main.ActionGroupHoleDelete.Enabled);
  EXPECT_FALSE(w.main.ActionGroupHolePath.Enabled);
  EXPECT_FALSE(w.main.ActionGroupKontPath.Enabled);
  EXPECT_TRUE(w.main.ActionGroupBlock.Enabled);
  EXPECT_EQ(w.main.HoleRadius, 0);
}

TEST(MainWindowLife, CreatedInvisibleAndEmpty) {
  MainWorld w;
  EXPECT_FALSE(w.main.Visible());
  EXPECT_EQ(w.main.Width, 0);
  EXPECT_EQ(w.main.Height, 0);
  EXPECT_FALSE(w.main.Panel0.Visible);
  EXPECT_TRUE(w.main.ViewProgram.Visible && w.main.ViewProgram.Enabled);
  EXPECT_TRUE(w.main.SpeedButtonDxf.Visible && w.main.SpeedButtonModel.Visible && w.main.SpeedButtonSketch.Visible &&
              w.main.SpeedButtonEnabledGeom.Visible);
  EXPECT_FALSE(w.main.PanelRight.Visible);
  EXPECT_EQ(w.main.Grid.Spacing, 5);
  EXPECT_EQ(w.main.ViewScaleMax, 10000);
}

TEST(MainWindowLife, ResizingKeepsTheLeastSizeAndSizesThePictures) {
  struct Case {
    int width, height;
    int wantWidth, wantHeight, wantLeft, wantTop;
  } cases[] = {
      {799, 900, 800, 600, 200, 150},
      {1000, 599, 800, 600, 200, 150},
      {300, 200, 800, 600, 200, 150},
      {800, 600, 800, 600, 7, 9},
      {1920, 1080, 1920, 1080, 7, 9},
  };
  for (const Case& c : cases) {
    MainWorld w;
    Application.BusyFlag = 1;
    w.main.Left = 7;
    w.main.Top = 9;
    w.main.Width = c.width;
    w.main.Height = c.height;
    w.main.ClientWidth = c.width - 4;
    w.main.ClientHeight = c.height - 30;
    w.main.ViewScale = 3;
    w.main.FormResize();
    EXPECT_EQ(w.main.Width, c.wantWidth) << c.width << "x" << c.height;
    EXPECT_EQ(w.main.Height, c.wantHeight) << c.width << "x" << c.height;
    EXPECT_EQ(w.main.Left, c.wantLeft) << c.width << "x" << c.height;
    EXPECT_EQ(w.main.Top, c.wantTop) << c.width << "x" << c.height;
    EXPECT_EQ(Application.BusyFlag, 0);
    EXPECT_EQ(w.main.BitmapWidth, c.width - 4);
    EXPECT_EQ(w.main.BitmapHeight, c.height - 30);
    EXPECT_EQ(w.main.ViewAnchorX, (c.width - 4) / 2);
    // The resize fits the (empty) view: anchor Y lies 10 pixels below the middle.
    EXPECT_EQ(w.main.ViewAnchorY, (c.height - 30) / 2.0 + 10);
    EXPECT_EQ(w.main.ViewScale, 1);
  }
}

TEST(MainWindowLife, ResizingPlacesTheFloatingPanels) {
  MainWorld w;
  w.main.ClientWidth = w.main.Width = 1000;
  w.main.ClientHeight = w.main.Height = 700;
  w.main.ToolBarWindow = PanelAt(0, 0, 1000, 60);
  w.main.PanelLeft = PanelAt(0, 60, 40, 618);
  w.main.PanelRight = PanelAt(960, 60, 40, 618);
  w.main.StatusBar = {PanelAt(0, 678, 1000, 22), {}};
  w.main.PanelSelect = PanelAt(45, 65, 300, 20);
  w.main.PanelOption.Height = 40;
  w.main.PanelGeomBuf.Height = 30;
  w.main.GroupBoxColor.Width = 200;
  w.main.GroupBoxColor.Height = 101;
  w.main.FormResize();
  EXPECT_EQ(w.main.PanelGeom.Left, 45);
  EXPECT_EQ(w.main.PanelGeom.Top, 70);
  EXPECT_EQ(w.main.PanelOption.Top, 678 - 40 - 10);
  EXPECT_EQ(w.main.GroupBoxColor.Left, 400);
  EXPECT_EQ(w.main.GroupBoxColor.Top, 299);
  EXPECT_EQ(w.main.GroupBoxEvol.Left, 50);
  EXPECT_EQ(w.main.GroupBoxEvol.Top, 95);
  EXPECT_EQ(w.main.GroupBoxTurn.Left, 45);
  // Below the refusal caption (which ends at 85), never over it.
  EXPECT_EQ(w.main.GroupBoxTurn.Top, 90);
  EXPECT_EQ(w.main.ProgressBar.Top, 668);
  EXPECT_EQ(w.main.ProgressBar.Width, 1000);
  EXPECT_EQ(w.main.PanelGeomBuf.Left, 45);
  EXPECT_EQ(w.main.PanelGeomBuf.Top, 678 - 30 - 5);
  EXPECT_EQ(w.main.PanelGeomBuf.Width, 1000 - 40 - 40 - 10);
}

TEST(MainWindowLife, ShowingAndCodeZeroTakeTheBackgroundColour) {
  MainWorld w;
  w.settings.ColorBrush = 0x00AA11;
  w.main.FormShow();
  EXPECT_EQ(w.main.Color, 0x00AA11);
}

TEST(MainWindowLife, ClosingAsksOnlyWhenSomethingIsModified) {
  struct Case {
    bool projectModified;
    bool contoursModified;
    bool sketchModified;
    ui::Answer answer;  // idOk: no question expected
    bool closes;
  } cases[] = {
      {false, false, false, ui::idOk, true}, {true, false, false, ui::idNo, false},
      {false, true, false, ui::idNo, false}, {true, true, false, ui::idYes, true},
      {false, false, true, ui::idNo, false}, {true, true, true, ui::idYes, true},
  };
  for (const Case& c : cases) {
    MainWorld w;
    w.settings.SetLanguage(1);
    w.SetContour(1, kSquare);
    w.main.ProjectModified = c.projectModified;
    w.geom.ContoursModified = c.contoursModified;
    w.sketch.Modified = c.sketchModified;
    w.settings.Show();
    w.main.Show();
    w.main.RefreshView(0);
    Application.BusyFlag = 1;
    if (c.answer != ui::idOk) w.world.Platform.answerMessage(c.answer);
    w.main.FilesExitClick();
    ASSERT_EQ(w.world.Platform.AskedLog.size(), c.answer == ui::idOk ? 0u : 1u);
    if (c.answer != ui::idOk) {
      EXPECT_EQ(w.world.Platform.AskedLog[0].text, "The project have been changed. Do you really want to quit ?");
    }
    EXPECT_EQ(w.main.Visible(), !c.closes);
    EXPECT_EQ(w.settings.Visible(), !c.closes);
    EXPECT_EQ(Application.BusyFlag, 0);
    EXPECT_FALSE(w.world.Platform.timerArmed(w.main.TimerRepaint));
    // Answered No: the project is intact.
    EXPECT_EQ(w.main.ProjectModified, c.projectModified);
    EXPECT_EQ(w.geom.ContourTexts[1], kSquare);
  }
}

TEST(Commands, HelpAboutShowsTheAboutBoxModally) {
  MainWorld w;
  bool shown = false;
  w.world.Platform.expectModal([&](ui::Form& form) {
    shown = &form == &w.info;
    EXPECT_EQ(form.Caption, "Zarno");
  });
  w.main.HelpAboutClick();
  EXPECT_TRUE(shown);
}

TEST(Commands, HelpPdfOpensTheInfoFolderWhenItExists) {
  MainWorld w;
  std::filesystem::remove_all(w.world.path("Info"));
  w.main.HelpPdfClick();
  EXPECT_TRUE(w.world.Platform.ShellOpened.empty());
  WriteFile(w.world.path("Info/Zarno.pdf"), "%PDF");
  w.main.HelpPdfClick();
  ASSERT_EQ(w.world.Platform.ShellOpened.size(), 1u);
  EXPECT_EQ(w.world.Platform.ShellOpened[0], w.daten.GetInfoFolder());
}

TEST(Commands, CalcStartsTheFirstCalculatorOnThePath) {
  TempFolder bin;
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  auto executable = [&](const std::string& name) {
    WriteFile(bin.path(name), "#!/bin/sh\n");
    std::filesystem::permissions(bin.path(name), std::filesystem::perms::all);
  };
  struct Case {
    std::vector<std::string> present;
    const char* want;
  } cases[] = {
      {{}, ""},
      {{"galculator"}, "galculator"},
      {{"galculator", "kcalc"}, "kcalc"},
      {{"galculator", "kcalc", "gnome-calculator"}, "gnome-calculator"},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.present) executable(name);
    setenv("PATH", ("/nonexistent:" + bin.path()).c_str(), 1);
    {
      MainWorld w;
      EXPECT_EQ(w.main.Calc.Enabled, *c.want != 0) << c.want;
      w.main.CalcClick();
      if (*c.want) {
        ASSERT_EQ(w.world.Platform.ProgramsStarted.size(), 1u);
        EXPECT_EQ(w.world.Platform.ProgramsStarted[0][0], bin.path(c.want));
      } else {
        EXPECT_TRUE(w.world.Platform.ProgramsStarted.empty());
      }
    }
    setenv("PATH", oldPath.c_str(), 1);
  }
}

TEST(Commands, SketchAndDxfButtonsHideTheSettingsAndRunTheWindowModally) {
  struct Case {
    void (TForma::*click)();
    const char* form;
  } cases[] = {{&TForma::SpeedButtonSketchClick, "TFormaSketch"}, {&TForma::SpeedButtonDxfClick, "TFormaDxf"}};
  for (const Case& c : cases) {
    MainWorld w;
    w.settings.Show();
    std::string shown;
    w.world.Platform.expectModal([&](ui::Form& form) { shown = form.ClassName(); });
    (w.main.*c.click)();
    EXPECT_EQ(shown, c.form);
    EXPECT_FALSE(w.settings.Visible());
  }
}

TEST(Commands, TheModelButtonRunsTheModelWindowOnFreshElements) {
  MainWorld w;
  TFormaModel& model = w.world.create<TFormaModel>();
  w.settings.Show();
  w.SetContour(1, kSquare);
  w.main.RefreshView(1);
  w.world.Platform.advance(500);
  ASSERT_GT(w.geom.ElementCount, 0);
  model.AppendExtractedElement();
  int infoTag = -1;
  std::int32_t elements = -1, extracted = -1;
  w.world.Platform.expectModal([&](ui::Form& form) {
    ASSERT_EQ(&form, &model);
    infoTag = model.Info.Tag;
    elements = w.geom.ElementCount;
    extracted = model.ExtractedElementCount;
  });
  w.mainView.Repaints = 0;
  w.main.SpeedButtonModelClick();
  EXPECT_FALSE(w.settings.Visible());
  EXPECT_EQ(infoTag, 1) << "the window is told that the main window shows it";
  EXPECT_EQ(elements, 0);
  EXPECT_EQ(extracted, 0);
  EXPECT_GT(w.mainView.Repaints, 0) << "the view is refreshed afterwards";
  w.world.Platform.advance(500);
  EXPECT_GT(w.geom.ElementCount, 0) << "and compiles its contours again";
}

TEST(Commands, ALanguageChangeEmbedsTheModelWindowOnce) {
  MainWorld w;
  TFormaModel& model = w.world.create<TFormaModel>();
  w.main.HandleFormCommand(CmdLanguageChanged);
  EXPECT_TRUE(model.StayOnTop);
  EXPECT_FALSE(model.Info.Visible);
  EXPECT_TRUE(model.SpeedButtonParent.Visible);
}

TEST(Commands, TableAndProcessButtonsToggleTheirWindows) {
  MainWorld w;
  ui::testing::RecordingView geomView{w.geom};
  w.main.SpeedButtonTableClick();
  EXPECT_TRUE(w.geom.Visible());
  w.main.SpeedButtonTableClick();
  EXPECT_FALSE(w.geom.Visible());
  w.main.SpeedButtonProcessClick();
  EXPECT_TRUE(w.grid.Visible());
  w.main.SpeedButtonProcessClick();
  EXPECT_FALSE(w.grid.Visible());
}

// A table that the other one lies over comes to the front by its button
// instead of going; the button hides only the table in front.
TEST(Commands, ATableButtonBringsItsCoveredWindowToTheFront) {
  MainWorld w;
  ui::testing::RecordingView geomView{w.geom};
  w.main.SpeedButtonTableClick();
  w.main.SpeedButtonProcessClick();
  ASSERT_EQ(w.main.List->front(&w.main), &w.grid);
  w.main.SpeedButtonTableClick();
  EXPECT_TRUE(w.geom.Visible());
  EXPECT_TRUE(w.grid.Visible());
  EXPECT_EQ(w.main.List->front(&w.main), &w.geom);
  w.main.SpeedButtonProcessClick();
  EXPECT_TRUE(w.grid.Visible());
  EXPECT_EQ(w.main.List->front(&w.main), &w.grid);
  // The main window's own click does not count as covering.
  w.main.SetFocus();
  w.main.SpeedButtonProcessClick();
  EXPECT_FALSE(w.grid.Visible());
  EXPECT_TRUE(w.geom.Visible());
  w.main.SpeedButtonTableClick();
  EXPECT_FALSE(w.geom.Visible());
}

TEST(Commands, TheLanguageBoxSwitchesTheLanguage) {
  MainWorld w;
  for (int language : {2, 0, 1}) {
    w.main.ComboBoxLanguage.ItemIndex = language;
    w.main.ComboBoxLanguageChange();
    EXPECT_EQ(w.settings.GetLanguage(), language);
  }
}

TEST(Commands, TheZoomTimerRepeatsUntilStopped) {
  MainWorld w;
  w.main.Timer.armOnce();
  w.mainView.Repaints = 0;
  w.world.Platform.advance(350);
  EXPECT_EQ(w.mainView.Repaints, 3);
  EXPECT_TRUE(w.world.Platform.timerArmed(w.main.Timer));
  w.main.Timer.stop();
  w.world.Platform.advance(300);
  EXPECT_EQ(w.mainView.Repaints, 3);
}

TEST(Commands, ClosingTheSelectionPanelReturnsToTheProcessTable) {
  MainWorld w;
  w.main.PanelGeom.Visible = true;
  w.main.Selection[1] = 4;
  w.main.ButtonStringGridAbortClick();
  EXPECT_FALSE(w.main.PanelGeom.Visible);
  EXPECT_EQ(w.main.Selection[1], 0);
  EXPECT_TRUE(w.grid.Visible());
}

TEST(Resets, ClearProgramAlsoClearsThePoleTheGearPairAndTheNcProgramKind) {
  MainWorld w;
  ASSERT_TRUE(w.main.AddProgramElement());
  w.main.Picked.PoleX = 1;
  w.main.Picked.PoleY = 2;
  w.main.Picked.PoleZ = 3;
  w.main.GearPair.Module = 2;
  w.main.NcProgramKind = 3;
  w.main.ClearProgram();
  EXPECT_EQ(w.main.ProgramElementCount, 0);
  EXPECT_EQ(w.main.Picked.PoleX, 0);
  EXPECT_EQ(w.main.Picked.PoleY, 0);
  EXPECT_EQ(w.main.Picked.PoleZ, 0);
  EXPECT_EQ(w.main.GearPair.Module, 0);
  EXPECT_EQ(w.main.NcProgramKind, 0);
  EXPECT_FALSE(w.main.BlankValid);
}

TEST(Resets, TheReferencePointBecomesUnset) {
  World world;
  TForma& main = world.create<TForma>();
  main.ReferenceX = 4;
  main.ReferenceY = 5;
  main.ResetReferencePoint();
  EXPECT_EQ(main.ReferenceX, 65535);
  EXPECT_EQ(main.ReferenceY, 65535);
}

TEST(MainWindowLife, CreationResetsTheModalStateAndDestructionEmptiesTheStores) {
  World world;
  auto* main = new TForma;
  main->ActiveTool.SpindleCode = 4;
  main->ActiveTool.ToolName = "kept";
  FormGlobal<TForma>() = main;
  main->FormCreate();
  EXPECT_EQ(main->ActiveTool.SpindleCode, 3);
  EXPECT_EQ(main->ActiveTool.ToolName, "kept");
  ASSERT_TRUE(main->AddProgramElement());
  ASSERT_TRUE(main->AddBufferElement());
  ASSERT_TRUE(main->AddEquidistantElement());
  main->FormDestroy();
  EXPECT_EQ(main->ProgramElementCount, 0);
  EXPECT_EQ(main->Buffer.Count, 0);
  EXPECT_EQ(main->EquidistantCount, 0);
  FormGlobal<TForma>() = nullptr;
  delete main;
}

TEST(RepaintChain, TheTickKeepsTheToolListForTheSimulation) {
  MainWorld w;
  w.SetContour(1, kSquare);
  w.main.ComboBoxTool.Items = {"T1 Mill", "T2 Drill"};
  w.main.RefreshView(0);
  w.world.Platform.advance(300);
  // One tool a line, as the tool list stood after the process table ran.
  EXPECT_EQ(w.main.LastToolListText, "T1 Mill\nT2 Drill\n");
}

}  // namespace main_form_test

namespace sketch_in_main_window {

using main_form_test::MainWorld;

TEST(SketchInMainWindow, TheLanguageChangeEmbedsTheSketchOnce) {
  MainWorld w;
  EXPECT_FALSE(w.sketch.PHelp.Visible);
  EXPECT_TRUE(w.sketch.SpeedButtonParent.Visible);
  w.sketch.SpeedButtonParent.Checked = false;
  w.main.HandleFormCommand(CmdLanguageChanged);
  EXPECT_FALSE(w.sketch.SpeedButtonParent.Checked);
}

TEST(SketchInMainWindow, TheSketchObjectReadsFiltersAndMarksTheStoreInPlace) {
  MainWorld w;
  ExternalGeometry& g = *w.main.SketchGeometry;
  EXPECT_FALSE(g.Shown());
  w.sketch.AddSketchElement();
  *w.sketch.CurrentElement = {1, 0, 1, {0, 0, 10, 0, 0}};
  w.sketch.AddSketchElement();
  *w.sketch.CurrentElement = {1, 4, 2, {0, 0, 5, 0, 1}};
  w.sketch.Modified = false;
  EXPECT_TRUE(g.Shown());
  w.sketch.SpeedButtonParent.Checked = false;
  EXPECT_FALSE(g.Shown());
  w.sketch.SpeedButtonParent.Checked = true;
  EXPECT_EQ(g.Count(), 2);
  ExternalGeometry::ElementT e;
  ASSERT_TRUE(g.Element(2, e));
  EXPECT_EQ(e.Contour, 4);
  EXPECT_EQ(e.ElementType, 2);
  EXPECT_EQ(e.Geometry[2], 5);
  EXPECT_FALSE(g.Element(3, e));
  // The filters of the sketch window decide, each element made current first.
  w.sketch.EnabledBlock.Checked = true;
  EXPECT_TRUE(g.Visible(1));
  EXPECT_FALSE(g.Visible(2));
  EXPECT_EQ(w.sketch.CurrentElement, w.sketch.Elements.at(2));
  // Ignoring is saved with the sketch; marks are not.
  g.SetIgnoreFlag(1, true);
  EXPECT_EQ(w.sketch.Elements.at(1)->Enabled, 0);
  EXPECT_TRUE(w.sketch.Modified);
  ASSERT_TRUE(g.Element(1, e));
  EXPECT_TRUE(e.Ignored);
  w.sketch.Modified = false;
  g.SetGroupMark(2, 1);
  EXPECT_EQ(w.sketch.Elements.at(2)->ParentMark, 1);
  EXPECT_FALSE(w.sketch.Modified);
  g.ClearGroupMarks();
  EXPECT_EQ(w.sketch.Elements.at(2)->ParentMark, 0);
  const std::uint64_t before = g.Generation();
  w.sketch.ClearSketchElements();
  EXPECT_NE(g.Generation(), before);
  EXPECT_EQ(g.Count(), 0);
}

TEST(SketchInMainWindow, WhileTheSketchTracesATextTheMainWindowLeavesItAlone) {
  MainWorld w;
  ExternalGeometry& g = *w.main.SketchGeometry;
  w.SetContour(1, {"g40", "x0 y0", "x10 y0"});
  std::string error;
  ASSERT_EQ(w.main.RebuildGeometryFromContourTexts(error), CompileStatus::Done);
  w.sketch.AddSketchElement();
  *w.sketch.CurrentElement = {1, 0, 1, {-5, -5, 5, 5, 0}};
  w.sketch.RenderTraceText = [](const std::string&, const ui::Font&, sketch::TraceBitmap& b) {
    b.Resize(60, 40);
    for (int y = 5; y < 30; ++y)
      for (int x = 5; x < 30; ++x) b.Pixels[static_cast<std::size_t>(y * 60 + x)] = 1;
    return true;
  };
  bool checked = false;
  w.world.Platform.onPump(10, [&] {
    checked = true;
    EXPECT_FALSE(g.Shown());
    g.SetIgnoreFlag(1, true);
    g.SetGroupMark(1, 1);
    w.main.ActionKonturSketchExecute();
  });
  w.sketch.SpeedButtonTextScanClick();
  ASSERT_TRUE(checked);
  // The traced square, then the sketch as it was.
  ASSERT_GT(w.sketch.ElementCount, 1);
  const TFormaSketch::ElementT& kept = *w.sketch.Elements.at(w.sketch.ElementCount);
  EXPECT_EQ(kept.Geometry, (std::array<double, 5>{-5, -5, 5, 5, 0}));
  EXPECT_EQ(kept.Enabled, 1);
  for (std::int32_t i = 1; i <= w.sketch.ElementCount; ++i) EXPECT_EQ(w.sketch.Elements.at(i)->ParentMark, 0);
  EXPECT_TRUE(g.Shown());
}

TEST(SketchInMainWindow, APickFindsASketchElementOnlyWhileTheSketchIsShown) {
  for (bool shown : {true, false}) {
    MainWorld w;
    w.main.BitmapWidth = 800;
    w.main.BitmapHeight = 600;
    w.main.ViewAnchorX = 400;
    w.main.ViewAnchorY = 300;
    w.main.ViewScale = 1;
    w.main.ViewReady = 1;
    w.sketch.AddSketchElement();
    *w.sketch.CurrentElement = {1, 0, 1, {100, 0, 100, 40, 0}};
    w.sketch.SpeedButtonParent.Checked = shown;
    w.main.MouseX = 500;
    w.main.MouseY = 290;
    w.main.SnapToNearestElement();
    EXPECT_EQ(w.main.Picked.Kind == TForma::kSketchPick, shown) << shown;
    if (shown) { EXPECT_EQ(w.main.Picked.Source.Index, 1); }
  }
}

TEST(SketchInMainWindow, SketchesReplaceTheSketchByTheCompiledContours) {
  struct Case {
    const char* name;
    bool modified;
    ui::Answer answer;  // idOk: no question expected
    bool copied;
  } cases[] = {
      {"unmodified", false, ui::idOk, true},
      {"modified, Yes", true, ui::idYes, true},
      {"modified, No", true, ui::idNo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWorld w;
    ui::testing::RecordingView sketchView(w.sketch);
    w.SetContour(1, {"g40", "x0 y0", "x10 y0", "x10 y10"});
    w.SetContour(2, {"g40", "x20 y0", "x30 y0"});
    std::string error;
    ASSERT_EQ(w.main.RebuildGeometryFromContourTexts(error), CompileStatus::Done);
    w.sketch.AddSketchElement();
    *w.sketch.CurrentElement = {1, 0, 1, {-5, -5, -5, -5, 0}};
    w.sketch.Modified = c.modified;
    w.sketch.SketchFileName = "/p/old.ske";
    if (c.answer != ui::idOk) w.world.Platform.answerMessage(c.answer);
    w.main.ActionKonturSketchExecute();
    EXPECT_EQ(w.world.Platform.AskedLog.size(), c.answer == ui::idOk ? 0u : 1u);
    EXPECT_EQ(sketchView.Shown, c.copied);
    if (!c.copied) {
      EXPECT_EQ(w.sketch.ElementCount, 1);
      EXPECT_EQ(w.sketch.SketchFileName, "/p/old.ske");
      continue;
    }
    EXPECT_EQ(w.sketch.SketchFileName, "");
    ASSERT_EQ(w.sketch.ElementCount, w.geom.ElementCount);
    EXPECT_EQ(w.sketch.ElementCount, 3);
    for (std::int32_t i = 1; i <= w.sketch.ElementCount; ++i) {
      EXPECT_EQ(w.sketch.Elements.at(i)->ElementType, w.geom.Element(i)->ElementType) << i;
      EXPECT_EQ(w.sketch.Elements.at(i)->Geometry, w.geom.Element(i)->Geometry) << i;
      EXPECT_EQ(w.sketch.Elements.at(i)->Contour, 0) << i;
    }
  }
}

TEST(SketchInMainWindow, SketchesDoNothingWithoutACompiledElement) {
  MainWorld w;
  ui::testing::RecordingView sketchView(w.sketch);
  w.sketch.AddSketchElement();
  w.sketch.Modified = true;
  w.main.ActionKonturSketchExecute();
  EXPECT_TRUE(w.world.Platform.AskedLog.empty());
  EXPECT_EQ(w.sketch.ElementCount, 1);
  EXPECT_FALSE(sketchView.Shown);
}

}  // namespace sketch_in_main_window
