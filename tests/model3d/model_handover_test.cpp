// Handing the extracted elements to the real capture window, building and
// saving contours there with the real compiler, and taking them into a
// transformation slot.
#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/form_commands.h"
#include "core/input_form.h"
#include "dxf/viewer_form.h"
#include "dxf/viewer_test_helpers.h"
#include "model_forms.h"
#include "support/command_log.h"
#include "support/input_answer.h"
#include "ui/testing/test_platform.h"

namespace model_handover_test {

using Lines = std::vector<std::string>;
constexpr double kPi = std::numbers::pi;

// The contour (0,0) (10,0) (10,5) shifted by dx, as the operator builds it
// point by point, and the text its save writes as contour n.
Lines TriangleText(int n, int dx) {
  return {"%" + std::to_string(n), "()", "g40", "x" + std::to_string(dx) + " y0", "x" + std::to_string(dx + 10),
          "y5", ""};
}

struct HandOver : modeltest::ModelForms {
  TFormaViewer& viewer = world.create<TFormaViewer>();
  TFormaInput& input = world.create<TFormaInput>();
  ui::testing::RecordingView modelView{model};
  CommandLog log;
  InputQuestion prompt{world.Platform, input};

  HandOver() { model.Info.Visible = true; }

  void Element(double type, std::array<double, 5> g) {
    ASSERT_TRUE(model.AppendExtractedElement());
    model.CurrentExtractedElement->ElementType = type;
    model.CurrentExtractedElement->Geometry = g;
  }
  void LoopVertex(double x, double y, double z, std::int32_t face) {
    ASSERT_TRUE(model.AppendLoopVertex());
    auto& v = model.LoopVertices[static_cast<std::size_t>(model.LoopVertexCount)];
    v.X = x, v.Y = y, v.Z = z, v.Face = face;
  }
  void Face(std::int32_t id, ModelArrays::PointT normal, std::uint8_t visible = 1) {
    ASSERT_TRUE(model.AppendFace());
    auto& f = model.Faces[static_cast<std::size_t>(model.FaceCount)];
    f.FaceId = id, f.Normal = normal, f.Visible = visible;
  }
  void FillSlot(int n) { model.TransformSlots[static_cast<std::size_t>(n)] = {0, 0, 0, 1, 1, 1}; }

  // The capture window's source elements, then its points "P x y;".
  std::string Sources() const {
    std::string s = viewertest::SourceList(viewer);
    for (std::int32_t i = 1; i <= viewer.SpacePointCount; ++i)
      if (const auto* p = viewer.SpacePoints.at(i))
        s += "P " + DataTextServices::FormatNumber(3, p->X) + " " + DataTextServices::FormatNumber(3, p->Y) + ";";
    return s;
  }
  std::string Store() const { return viewertest::StoreCounts(geom); }

  // What the capture window held and showed when it ran.
  std::string shownSources;
  Lines shownSaved;
  bool shownSaveClose = false;
  // The next run of the capture window: the operator builds the triangle at
  // each dx and saves it, then leaves with "Сохранить и закрыть" ("Save and close") or
  // "Завершить" ("Exit"); Edit may change the saved text before leaving.
  void CaptureRun(std::vector<int> triangles, bool saveAndClose, std::function<void()> edit = {}) {
    world.Platform.expectModal([=, this](ui::Form& form) {
      EXPECT_EQ(&form, &viewer);
      shownSources = Sources();
      shownSaved = viewer.SavedGeometry;
      shownSaveClose = viewer.SpeedButtonSaveClose.Visible;
      for (int dx : triangles) {
        for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}}) {
          viewer.SnapX = x + dx, viewer.SnapY = y;
          viewer.ActionCreateGeomPointExecute();
        }
        viewer.SpeedButtonSaveClick();
      }
      if (edit) edit();
      if (saveAndClose)
        viewer.SpeedButtonSaveCloseClick();
      else
        viewer.SpeedButtonCloseClick();
    });
  }
  void ExpectCaptureEmpty(const std::string& what) const {
    EXPECT_EQ(viewer.SourceCount, 0) << what;
    EXPECT_EQ(viewer.SpacePointCount, 0) << what;
    EXPECT_TRUE(viewer.SavedGeometry.empty()) << what;
    EXPECT_EQ(viewer.SpeedButtonSaveClose.Tag, 0) << what;
    EXPECT_TRUE(viewer.SpeedButtonSaveClose.Visible) << what;
  }
  int messages(const std::string& text) const {
    int n = 0;
    for (const auto& asked : world.Platform.AskedLog) n += asked.text == text;
    return n;
  }
};

TEST(ModelHandOver, AFirstSaveMakesASlotOfThePlacementAndASecondAddsToIt) {
  HandOver w;
  w.Element(1, {0, 0, 10, 0, 0});
  w.LoopVertex(1, 2, 3, 7);
  w.LoopVertex(4, 5, 6, 7);
  w.FillSlot(0);
  w.FillSlot(2);
  w.model.CurrentAngles = {0.5, NoValue, NoValue};

  w.CaptureRun({0}, true);
  w.prompt.Answer("3");
  w.model.SendElementsToViewer();
  EXPECT_EQ(w.shownSources, "L 0 0 10 0 0;");
  EXPECT_TRUE(w.shownSaved.empty());
  EXPECT_TRUE(w.shownSaveClose);
  // The first free slot is offered; the one typed is taken.
  EXPECT_EQ(w.prompt.Text, "1");
  EXPECT_EQ(w.prompt.Hint, "   " + w.settings.Messages.TransformationPrompt + "   ?");
  EXPECT_EQ(w.model.SelectedSlot, 3);
  EXPECT_EQ(w.model.TransformSlots[3], (std::array<double, 6>{0.5, 0, 0, 1, 2, 3}));
  EXPECT_EQ(w.model.CurrentAngles, (TFormaModel::AnglesT{0.5, 0, 0}));
  EXPECT_EQ(w.model.SlotGeometry[3], TriangleText(1, 0));
  EXPECT_EQ(w.Store(), "1:2 ");
  EXPECT_TRUE(w.model.SpeedButtonTransRefer.Enabled);
  EXPECT_EQ(w.model.SpeedButton[3].Caption, "3..");
  EXPECT_EQ(w.model.SpeedButton[3].FontColor, ui::clRed);
  w.ExpectCaptureEmpty("after the first save");
  // The elements stay for the main window. The slot's contours just compiled
  // stay in the store: no redraw asks the main window to compile over them.
  EXPECT_EQ(w.model.ExtractedElementCount, 1);
  EXPECT_TRUE(w.log.Codes.empty());
  EXPECT_GT(w.modelView.Repaints, 0);

  // The slot is selected now: its text is where the capture starts, and the
  // new contour is added to it without a question.
  w.model.PopupMenuTransform.Tag = 1;
  w.CaptureRun({20}, true);
  w.model.SendElementsToViewer();
  EXPECT_EQ(w.shownSaved, TriangleText(1, 0));
  Lines both = TriangleText(1, 0);
  for (const std::string& line : TriangleText(2, 20)) both.push_back(line);
  EXPECT_EQ(w.model.SlotGeometry[3], both);
  EXPECT_EQ(w.Store(), "1:2 2:2 ");
  EXPECT_EQ(w.model.PopupMenuTransform.Tag, 0);
  EXPECT_EQ(w.model.TransformSlots[3], (std::array<double, 6>{0.5, 0, 0, 1, 2, 3}));
  w.ExpectCaptureEmpty("after the second save");

  // "Завершить" ("Exit") keeps the slot's text, and the capture's compiled contours go.
  w.CaptureRun({40}, false);
  w.model.SendElementsToViewer();
  EXPECT_EQ(w.model.SlotGeometry[3], both);
  EXPECT_EQ(w.Store(), "");
  // Only the run that compiled no slot text asks for the project's contours.
  EXPECT_EQ(w.log.Codes, (std::vector<int>{CmdRedraw}));
  EXPECT_EQ(w.world.Platform.AskedLog.size(), 0u);
}

TEST(ModelHandOver, ContoursThatFindNoSlotAreNotStoredAndTheOperatorIsTold) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;  // nullopt: cancelled
    bool allTaken = false;
    int slot = -1;  // the slot taken, -1 none
  } cases[] = {
      {"cancelled", std::nullopt},
      {"no number", "abc"},
      {"above 10", "11"},
      {"below 0", "-1"},
      {"no slot free", "0", true},
      {"rounded into range", "9.6", false, 10},
      {"rounded to even", "2.5", false, 2},
  };
  for (const Case& c : cases) {
    HandOver w;
    w.Element(1, {0, 0, 10, 0, 0});
    w.LoopVertex(1, 2, 3, 7);
    if (c.allTaken)
      for (int n = 0; n <= 10; ++n) w.FillSlot(n);
    const auto slotsBefore = w.model.TransformSlots;
    w.CaptureRun({0}, true);
    if (!c.allTaken) w.prompt.Answer(c.answer);
    w.model.SendElementsToViewer();
    const std::string& told = w.settings.Messages.CaptureNotStored;
    EXPECT_EQ(w.messages(told), c.slot < 0 ? 1 : 0) << c.name;
    EXPECT_EQ(w.model.SelectedSlot, c.slot) << c.name;
    for (int n = 0; n < TFormaModel::SlotCount; ++n) {
      const auto i = static_cast<std::size_t>(n);
      if (n == c.slot) {
        EXPECT_EQ(w.model.TransformSlots[i], (std::array<double, 6>{0, 0, 0, 1, 2, 3})) << c.name;
        EXPECT_EQ(w.model.SlotGeometry[i], TriangleText(1, 0)) << c.name;
      } else {
        EXPECT_EQ(w.model.TransformSlots[i], slotsBefore[i]) << c.name << " slot " << n;
        EXPECT_TRUE(w.model.SlotGeometry[i].empty()) << c.name << " slot " << n;
      }
    }
    EXPECT_EQ(w.model.SpeedButtonTransRefer.Enabled, c.slot >= 0) << c.name;
    w.ExpectCaptureEmpty(c.name);
    EXPECT_EQ(w.log.Codes, c.slot < 0 ? std::vector<int>{CmdRedraw} : std::vector<int>{}) << c.name;
  }
}

TEST(ModelHandOver, AModelWithoutLoopVerticesStoresTheAnglesAlone) {
  HandOver w;
  w.Element(1, {0, 0, 10, 0, 0});
  w.CaptureRun({0}, true);
  w.prompt.Answer("0");
  w.model.SendElementsToViewer();
  EXPECT_EQ(w.model.TransformSlots[0], (std::array<double, 6>{0, 0, 0, NoValue, NoValue, NoValue}));
  EXPECT_EQ(w.model.SlotGeometry[0], TriangleText(1, 0));
}

TEST(ModelHandOver, ATextThatDoesNotCompileStaysInTheSlotAndCompilesAsFarAsItCan) {
  HandOver w;
  w.Element(1, {0, 0, 10, 0, 0});
  w.FillSlot(4);
  w.model.SelectedSlot = 4;
  const Lines broken = {"%1", "x0 y0", "x5 y0", "%2", "x0 y0", "x10 y0", "x20 b0", ""};
  w.CaptureRun({}, true, [&] { w.viewer.SavedGeometry = broken; });
  w.model.SendElementsToViewer();
  EXPECT_EQ(w.model.SlotGeometry[4], broken);
  // Contour 2 stops before its faulty line.
  EXPECT_EQ(w.Store(), "1:1 2:1 ");
  EXPECT_EQ(w.model.SelectedSlot, 4);
  w.ExpectCaptureEmpty("a text that does not compile");
}

TEST(ModelHandOver, TheSameTextAsTheSlotsIsNotCompiledAgain) {
  HandOver w;
  w.Element(1, {0, 0, 10, 0, 0});
  w.FillSlot(5);
  w.model.SelectedSlot = 5;
  w.model.SlotGeometry[5] = TriangleText(1, 0);
  // Nothing saved: the preloaded text comes back as it was.
  w.CaptureRun({}, true);
  w.model.SendElementsToViewer();
  EXPECT_EQ(w.shownSaved, TriangleText(1, 0));
  EXPECT_EQ(w.model.SlotGeometry[5], TriangleText(1, 0));
  EXPECT_EQ(w.Store(), "");
}

TEST(ModelHandOver, ShortElementsOrNoneShowNoCaptureWindow) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, std::array<double, 5>>> elements;
  } cases[] = {
      {"an empty store", {}},
      {"only short elements", {{1, {0, 0, 0.0005, 0, 0}}, {2, {5, 5, -0.0009, 0, 1}}, {1, {3, 3, 3, 3, 0}}}},
  };
  for (const Case& c : cases) {
    HandOver w;
    for (const auto& [type, g] : c.elements) w.Element(type, g);
    w.model.SendElementsToViewer();  // a modal run would fail the test
    EXPECT_EQ(w.world.Platform.ModalRuns, 0) << c.name;
    EXPECT_TRUE(w.log.Codes.empty()) << c.name;
    EXPECT_EQ(w.model.ExtractedElementCount, static_cast<std::int32_t>(c.elements.size())) << c.name;
    w.ExpectCaptureEmpty(c.name);
    // Only a store with elements comes to the capture window at all.
    EXPECT_EQ(w.modelView.Repaints > 0, !c.elements.empty()) << c.name;
  }
}

TEST(ModelHandOver, EmbeddedTheWindowOnlyClosesAndTheMainWindowShowsTheElements) {
  HandOver w;
  w.Element(1, {0, 0, 10, 0, 0});
  w.modelView.Shown = true;
  w.model.SetModelEmbeddedMode();
  w.model.SendElementsToViewer();  // a modal run would fail the test
  EXPECT_FALSE(w.modelView.Shown);
  EXPECT_EQ(w.world.Platform.ModalRuns, 0);
  EXPECT_EQ(w.model.ExtractedElementCount, 1);
  EXPECT_TRUE(w.log.Codes.empty());
}

TEST(ModelHandOver, ClosedArcsGoOverAsHalvesAndEachElementOnce) {
  HandOver w;
  w.Element(1, {0, 0, 10, 0, 0});
  w.Element(1, {10, 0, 0, 0, 0});                    // the first reversed: left out
  w.Element(2, {5, 5, -3, 1, 1 + 2 * kPi});          // closed: two halves, the radius kept
  w.Element(2, {5, 5, 3, kPi, 0});                   // the first half run backwards: left out
  w.Element(2, {20, 0, 2, 0, kPi / 2});              // open: as it is
  w.Element(2, {30, 0, 4, 0.5, 0.5004});             // ends 0.0016 apart: as it is
  w.Element(2, {40, 0, 4, 0.5, 0.50024});            // ends under 0.001 apart: two halves
  w.CaptureRun({}, false);
  w.model.SendElementsToViewer();
  EXPECT_EQ(w.shownSources,
            "L 0 0 10 0 0;A 5 5 -3 0 3.142;A 5 5 -3 3.142 6.283;A 20 0 2 0 1.571;A 30 0 4 0.5 0.5;"
            "A 40 0 4 0 3.142;A 40 0 4 3.142 6.283;");
}

TEST(ModelHandOver, HalvesBeyondTheCaptureStoreAreLeftOutAndCounted) {
  HandOver w;
  const int circles = TFormaViewer::MaxStoreRecords / 2 + 10000;
  for (int i = 0; i < circles; ++i) w.Element(2, {10.0 * i, 0, 1, 0, 2 * kPi});
  w.CaptureRun({}, false);
  w.model.SendElementsToViewer();
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(w.world.Platform.AskedLog[0].text, w.settings.Messages.CaptureStoreFull + " 20000");
  EXPECT_EQ(w.world.Platform.ModalRuns, 1);
  w.ExpectCaptureEmpty("a full capture store");
}

TEST(ModelHandOver, OnlyTheTopViewGivesThePointsOfSlopedAndUprightFaces) {
  for (bool top : {false, true}) {
    HandOver w;
    w.Element(1, {0, 0, 10, 0, 0});
    w.Face(11, {0, 0, 1});             // horizontal
    w.Face(12, {0, 0.6, 0.8});         // sloped
    w.Face(13, {1, 0, 0}, 0);          // upright, hidden
    w.Face(14, {0, -1, 0});            // upright
    w.Face(15, {0, 0.03, -0.9995});    // horizontal, upside down
    w.Face(16, {0, 0.0447, 0.999});    // just not horizontal
    w.LoopVertex(1, 1, 0, 11);
    w.LoopVertex(2, 2, 0, 12);
    w.LoopVertex(3, 3, 0, 13);
    w.LoopVertex(4, 4, 0, 14);
    w.LoopVertex(5, 5, 0, 12);
    w.LoopVertex(6, 6, 0, 15);
    w.LoopVertex(7, 7, 0, 16);
    w.model.PBlockSelectModelTop.Checked = top;
    w.CaptureRun({}, false);
    w.model.SendElementsToViewer();
    EXPECT_EQ(w.shownSources, top ? "L 0 0 10 0 0;P 2 2;P 5 5;P 4 4;P 7 7;" : "L 0 0 10 0 0;") << top;
    w.ExpectCaptureEmpty("top view");
  }
}

// A horizontal edge at height 5, a sloped one, an upright one, and a sloped
// face with one boundary point; a cylinder about X of radius 10 from 0 to 50
// when asked.
struct MenuModel : HandOver {
  MenuModel() {
    Edge({0, 0, 5}, {10, 0, 5});
    Edge({20, 0, 0}, {30, 0, 5});
    Edge({40, 0, 0}, {40, 0, 5});
    Face(21, {0, 0.6, 0.8});
    LoopVertex(3, 4, 1, 21);
  }
  void Edge(ModelArrays::PointT a, ModelArrays::PointT b) {
    ASSERT_TRUE(model.AppendLineEdge());
    auto& e = model.LineEdges[static_cast<std::size_t>(model.LineEdgeCount)];
    e.Start = a, e.End = b, e.Middle = {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
  }
  void Cylinder() {
    Face(22, {1, 0, 0});
    auto& f = model.Faces[static_cast<std::size_t>(model.FaceCount)];
    f.Cylindrical = 1;
    f.SurfaceValues[3] = f.SurfaceValues[4] = 10;
    f.SurfaceValues[5] = 0;
    f.SurfaceValues[8] = 50;
  }
  std::string checkedModes() const {
    std::string s;
    for (const ui::Action* a : {&model.PBlockSelectModelPlan, &model.PBlockSelectModelPlanAll,
                                &model.PBlockSelectModelTop})
      s += a->Checked ? "1" : "0";
    return s;
  }
};

TEST(ModelHandOver, TheMenuCommandsHandOverWhatTheyExtractOrSayNothingWasFound) {
  struct Case {
    const char* name;
    const char* command;
    bool pickedPlane = false;  // the plane selection mode, a point picked at height 5
    bool cylinder = false;
    bool loading = false;
    const char* shown = nullptr;  // nullptr: no capture window
    const char* checkedWhileShown = "";
    bool invalid = false;  // "Invalid format !"
  } cases[] = {
      {"every horizontal edge", "PBlockSelectModelPlanAll", false, false, false, "L 0 0 10 0 0;", "010"},
      {"from the top", "PBlockSelectModelTop", false, false, false, "L 0 0 10 0 0;L 20 0 30 0 0;P 3 4;", "001"},
      {"at the picked height", "PBlockSelectModelPlan", true, false, false, "L 0 0 10 0 0;", "100"},
      {"no height picked", "PBlockSelectModelPlan", false, false, false, nullptr, "", true},
      {"a turning profile", "PBlockSelectModelRot", false, true, false, "L 0 10 50 10 0;", "000"},
      {"no body of revolution", "PBlockSelectModelRot", false, false, false, nullptr, "", true},
      {"during a load", "PBlockSelectModelPlanAll", false, false, true},
      {"no profile during a load", "PBlockSelectModelRot", false, true, true},
  };
  for (const Case& c : cases) {
    MenuModel w;
    if (c.cylinder) w.Cylinder();
    if (c.pickedPlane) {
      w.model.SelectPlan.Checked = true;
      w.model.PickedPoint = {1, 1, 5};
    }
    w.model.PanelProgress.Visible = c.loading;
    std::string checked;
    if (c.shown) w.CaptureRun({}, false, [&] { checked = w.checkedModes(); });
    for (const auto& [name, handler] : TFormaModel::Handlers())
      if (std::string(name) == c.command) (w.model.*handler)();
    EXPECT_EQ(w.world.Platform.ModalRuns, c.shown ? 1 : 0) << c.name;
    if (c.shown) {
      EXPECT_EQ(w.shownSources, c.shown) << c.name;
      EXPECT_EQ(checked, c.checkedWhileShown) << c.name;
    }
    EXPECT_EQ(w.messages(w.settings.Messages.InvalidFormat), c.invalid ? 1 : 0) << c.name;
    EXPECT_EQ(w.checkedModes(), "000") << c.name;
  }
}

}  // namespace model_handover_test
