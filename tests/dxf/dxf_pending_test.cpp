// The DXF window's controls without a command yet, each with the work that
// gives it one. Whoever gives one its command removes its entry.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/window_texts.h"
#include "dxf/dxf_form.h"

namespace dxf_pending_test {


// None is waiting now; a control added without its command goes here with
// the work that gives it one.
const std::map<std::string, const char*> kPendingControls = {};

// Sub-menus, the zoom buttons that act while held, not by a handler, and
// the button that only opens the area menu.
const std::set<std::string> kNoHandler = {"PFile",         "PMessen",    "PMas",
                                          "PNull",         "PGeom",      "PEnabled",
                                          "SearchElement", "SearchText", "SpeedButtonWindowPlus",
                                          "SpeedButtonWindowMinus", "SpeedButtonEnabled"};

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

}  // namespace dxf_pending_test
