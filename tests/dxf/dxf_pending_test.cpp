// The DXF window's controls without a command yet and its members whose
// bodies are still empty, each with the work that fills it. Whoever gives
// one its command or its body removes its entry.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/window_texts.h"
#include "dxf_view_helpers.h"

namespace dxf_pending_test {

using dxfviewtest::DxfWorld;

const char* const kSearches = "DXF searches, hiding, hole list and hand-over to the contour capture window";

const std::map<std::string, const char*> kPendingControls = {
    {"ActionEnabledElement", kSearches}, {"ActionEnabledFalse", kSearches}, {"ActionEnabledMuster", kSearches},
    {"ActionEnabledTrue", kSearches}, {"ActionEnabledView", kSearches}, {"ActionEnabledViewAll", kSearches},
    {"ActionSearchBlock", kSearches}, {"ActionSearchCircle", kSearches},
    {"ActionSearchDiam", kSearches},  {"ActionSearchEdit", kSearches},  {"ActionSearchGroup", kSearches},
    {"ActionSearchMuster", kSearches}, {"ActionSearchParam", kSearches}, {"ActionSearchPolyline", kSearches},
    {"ActionSearchSymmetr", kSearches}, {"ActionSearchText", kSearches}, {"PGeomCreate", kSearches},
    {"SpeedButtonEnabled", kSearches}, {"SpeedButtonLayer", kSearches}, {"SpeedButtonParamClose", kSearches},
};

// Sub-menus, and the zoom buttons that act while held, not by a handler.
const std::set<std::string> kNoHandler = {"PFile",         "PMessen",    "PMas",
                                          "PNull",         "PGeom",      "PEnabled",
                                          "SearchElement", "SearchText", "SpeedButtonWindowPlus",
                                          "SpeedButtonWindowMinus"};

TEST(DxfPending, EveryControlHasItsCommandOrTheWorkThatGivesIt) {
  std::set<std::string> handled;
  for (const auto& [name, handler] : TFormaDxf::Handlers()) handled.insert(name);
  std::set<std::string> mapped;
  for (const WindowText& t : WindowTextMap())
    if (t.Window == "TFormaDxf") mapped.insert(t.Control);
  for (const std::string& name : mapped) {
    const bool pending = kPendingControls.contains(name);
    EXPECT_TRUE(handled.contains(name) || kNoHandler.contains(name) || pending) << name << " has no command";
    EXPECT_FALSE(pending && handled.contains(name))
        << name << " has its command now: remove it from the pending list (" << kPendingControls.at(name) << ")";
  }
  for (const auto& [name, filler] : kPendingControls) EXPECT_TRUE(mapped.contains(name)) << name;
}

const struct {
  const char* method;
  void (*call)(TFormaDxf&);
  const char* filler;
} kPendingMembers[] = {
    {"ApplyDxfArea", [](TFormaDxf& d) { d.ApplyDxfArea(0, true); }, kSearches},
};

// What any of them would change once it works.
std::string Fingerprint(const TFormaDxf& d, const ui::testing::RecordingView& view) {
  std::string out;
  for (double v : {d.Picked.SnapX, d.Picked.SnapY, d.Picked.Kind, d.Picked.PoleX, d.Scale, d.CursorX,
                   d.ReferenceElement.ElementType})
    out += std::to_string(v) + " ";
  for (std::int32_t i = 1; i <= d.ElementCount; ++i)
    if (const auto* e = d.Elements.at(i)) out += std::to_string(e->Enabled) + std::to_string(e->Mark);
  out += " " + std::to_string(d.Painting) + std::to_string(d.PointOnElementFixed) + std::to_string(d.ZoomDirection) +
         std::to_string(d.ResultShown) + std::to_string(d.ProgressBar.Visible) + " " + std::to_string(view.Repaints);
  return out;
}

TEST(DxfPending, ListedMembersStillDoNothing) {
  DxfWorld w;
  w.Line(0, 0, 10, 0);
  w.Line(5, 5, 15, 5).Mark = 200;
  w.Arc(0, 0, 3, 0, 0);
  w.dxf.Painting = 1;
  w.dxf.ResultShown = 1;
  w.dxf.CursorX = 1;
  w.dxf.CursorY = 0.1;
  w.dxf.ActionEnabledFalse.Checked = true;
  w.dxf.AreaCorner1 = {-1, -1};
  w.dxf.AreaCorner2 = {20, 20};
  for (const auto& pending : kPendingMembers) {
    const std::string before = Fingerprint(w.dxf, w.view);
    pending.call(w.dxf);
    EXPECT_EQ(Fingerprint(w.dxf, w.view), before)
        << pending.method << " works now: remove it from the pending list (" << pending.filler << ")";
  }
}

}  // namespace dxf_pending_test
