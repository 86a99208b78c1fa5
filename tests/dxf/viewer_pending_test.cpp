// The capture window's controls without a command yet and its members whose
// bodies are still empty, each with the work that fills it. Whoever gives
// one its command or its body removes its entry.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/window_texts.h"
#include "viewer_test_helpers.h"

namespace viewer_pending_test {

using viewertest::ViewerWorld;

const char* const kBuilding =
    "Contour capture: building, automatic chaining, saving and commands (single-step commands, take back, hiding, "
    "pole, circle display, chaining and reversal, saving, the colour editor and the element scroll bar)";

const std::map<std::string, const char*> kPendingControls = {
    {"ActionCreateGeomArc", kBuilding},    {"ActionCreateGeomCircle", kBuilding},
    {"ActionCreateGeomCircleCenter", kBuilding}, {"ActionCreateGeomCursor", kBuilding},
    {"ActionCreateGeomBlock", kBuilding},  {"ActionCreateGeomBlockDirect", kBuilding},
    {"ActionCreateGeomEditor", kBuilding}, {"ActionCreateGeomElement", kBuilding},
    {"ActionCreateGeomPoint", kBuilding},  {"ActionCreateGeomPointX", kBuilding},
    {"ActionCreateGeomPointY", kBuilding}, {"ActionBuferRadius", kBuilding},
    {"ActionEnabledAll", kBuilding},       {"ActionEnabledElement", kBuilding},
    {"ActionReferens0", kBuilding},        {"ActionReferensInput", kBuilding},
    {"ActionReferensX", kBuilding},        {"ActionReferensY", kBuilding},
    {"ActionReferensXY", kBuilding},       {"ComboBoxColor", kBuilding},
    {"EditBlockName", kBuilding},          {"EditBlockListCircle", kBuilding},
    {"SpeedButtonColor", kBuilding},       {"SpeedButtonColorClose", kBuilding},
    {"SpeedButtonPolus", kBuilding},       {"SpeedButtonSave", kBuilding},
};

// Sub-menus, and the zoom buttons that act while held, not by a handler.
const std::set<std::string> kNoHandler = {"PReferens",       "PGeom",           "CreateGeomPoint0", "CreateGeomElement",
                                          "CreateGeomBlock", "EnabledElement0", "SpeedButtonPlus",  "SpeedButtonMinus"};

TEST(CapturePending, EveryControlHasItsCommandOrTheWorkThatGivesIt) {
  std::set<std::string> handled;
  for (const auto& [name, handler] : TFormaViewer::Handlers()) handled.insert(name);
  std::set<std::string> mapped;
  for (const WindowText& t : WindowTextMap())
    if (t.Window == "TFormaViewer") mapped.insert(t.Control);
  for (const std::string& name : mapped) {
    const bool pending = kPendingControls.contains(name);
    EXPECT_TRUE(handled.contains(name) || kNoHandler.contains(name) || pending) << name << " has no command";
    EXPECT_FALSE(pending && handled.contains(name))
        << name << " has its command now: remove it from the pending list (" << kPendingControls.at(name) << ")";
  }
  for (const auto& [name, filler] : kPendingControls) EXPECT_TRUE(mapped.contains(name)) << name;
}

TEST(CapturePending, TakingBackAStepStillDoesNothing) {
  ViewerWorld w;
  w.Line(0, 0, 10, 0);
  for (int i = 0; i < 2; ++i) {
    w.viewer.NewContourElement();
    w.viewer.CurrentContourElement->ElementType = 1;
  }
  const auto generation = w.viewer.ContourElements.Generation;
  w.viewer.TakeBackContourStep();
  EXPECT_EQ(w.viewer.ContourElementCount, 2) << "TakeBackContourStep works now: remove it from here (" << kBuilding
                                             << ")";
  EXPECT_EQ(w.viewer.ContourElements.Generation, generation);
}

}  // namespace viewer_pending_test
