#include "core/window_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "core/text.h"
#include "core/translation.h"

std::string_view EmbeddedWindowTexts();

namespace window_texts_test {

std::string Join(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

// A form with a given set of built controls.
class Window : public ui::Form {
public:
  Window(std::string name, std::set<std::string> controls) : ui::Form(std::move(name)) {
    Controls = std::move(controls);
  }
};

std::vector<WindowText> Parse(std::string_view text) {
  std::vector<std::string> errors;
  auto map = ParseWindowTexts(text, errors);
  EXPECT_TRUE(errors.empty()) << Join(errors);
  return map;
}

std::string Fake(const std::string& id) { return "t" + id; }

TEST(WindowTexts, BuiltInMapParsesWithTheTextsOfEveryWindow) {
  std::vector<std::string> errors;
  const auto map = ParseWindowTexts(EmbeddedWindowTexts(), errors);
  EXPECT_TRUE(errors.empty()) << Join(errors);
  EXPECT_EQ(map.size(), WindowTextMap().size());

  // Windows in the order the switch visits them, with their number of texts.
  const std::vector<std::pair<std::string, int>> expected = {
      {"TForma", 191},         {"TFormaViewer", 52},   {"TFormaProjectSettings", 2}, {"TFormaDxf", 88},
      {"TFormaEditor", 56},    {"TFormaSyntax", 3},    {"TFormaGeom", 16},           {"TFormaInfo", 1},
      {"TFormaInput", 2},      {"TFormaManager", 9},   {"TFormaMemo", 2},            {"TFormaModel", 114},
      {"TFormaSketch", 87},    {"TFormaStringGrid", 67}};
  std::vector<std::string> order;
  for (const WindowText& e : map)
    if (order.empty() || order.back() != e.Window) order.push_back(e.Window);
  std::vector<std::string> expectedOrder;
  for (const auto& [window, count] : expected) expectedOrder.push_back(window);
  EXPECT_EQ(order, expectedOrder) << "each window's entries stand together, in this order";

  const auto counts = WindowTextCounts(map);
  int total = 0;
  for (const auto& [window, count] : expected) {
    EXPECT_EQ(counts.contains(window) ? counts.at(window) : 0, count) << window;
    total += count;
  }
  EXPECT_EQ(total, 690);
}

TEST(WindowTexts, EveryIdOfTheMapHasATextInEveryLanguage) {
  for (const WindowText& e : WindowTextMap()) {
    if (e.Id.empty()) continue;
    for (const char* language : {"Russian", "German", "English"})
      EXPECT_FALSE(LookupTranslation(e.Id, language).empty()) << e.Window << " " << e.Control << " " << e.Id << " "
                                                              << language;
  }
}

TEST(WindowTexts, TargetsThatAreEasyToGetWrong) {
  struct Case {
    const char* window;
    const char* control;
    WindowText::Kind property;
    std::vector<std::string> ids;  // in the map's order; "" for a blank item
  } cases[] = {
      // Set twice; the second text stays.
      {"TForma", "SpeedButtonEnabledKontur", WindowText::Hint, {"874337", "436229"}},
      {"TForma", "FilesOpen", WindowText::Hint, {"59781"}},
      {"TForma", "LabeledEditCount", WindowText::Label, {"61375"}},
      {"TForma", "ComboBoxTurn", WindowText::Fill, {"227624", "352624", "222624", "114633", "154653"}},
      {"TForma", "ComboBoxThreadTyp1", WindowText::Item, {"452945", "455941"}},
      {"TFormaEditor", "ComboBoxView", WindowText::Item, {"696716", "696613", "196413"}},
      {"TFormaEditor", "PNew", WindowText::Hint, {"1674527"}},
      {"TFormaGeom", "StringGrid", WindowText::Title, {"339259", "137086", "457611", "874337"}},
      {"TFormaModel", "ComboBoxColor", WindowText::Item,
       {"456781", "456782", "456783", "456784", "456785", "456786", "456787"}},
      {"TFormaManager", "LabelEditFalse", WindowText::Label, {"525233"}},
      {"TFormaStringGrid", "CheckBoxTool", WindowText::Caption, {"77555"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> ids;
    for (const WindowText& e : WindowTextMap())
      if (e.Window == c.window && e.Control == c.control && e.Property == c.property) ids.push_back(e.Id);
    EXPECT_EQ(ids, c.ids) << c.window << " " << c.control;
  }
}

TEST(WindowTexts, ConstructionCommandsAreNumberedInEveryLanguage) {
  // The sketch recognises a command by the number its text begins with.
  const std::vector<std::string> numbers = {"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "",    "2.1", "2.2", "2.3",
                                            "2.4", "2.5", "2.6", "2.7", "",    "3.1", "3.2", "3.3", "3.4"};
  std::vector<const WindowText*> list;
  for (const WindowText& e : WindowTextMap())
    if (e.Window == "TFormaSketch" && e.Control == "ComboBoxIndex") list.push_back(&e);
  ASSERT_EQ(list.size(), numbers.size());
  for (const char* language : {"Russian", "German", "English"}) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (numbers[i].empty()) {
        EXPECT_EQ(list[i]->Property, WindowText::Blank) << i;
        continue;
      }
      ASSERT_EQ(list[i]->Property, WindowText::Fill) << i;
      const std::string text = LookupTranslation(list[i]->Id, language);
      EXPECT_TRUE(text.starts_with(numbers[i] + "  ")) << language << " " << list[i]->Id << ": \"" << text << "\"";
    }
  }
}

TEST(WindowTexts, DxfOptionListTakesTheCaptionsOfItsFilterActions) {
  const std::vector<std::string> actions = {"ActionEnabledDimension", "ActionEnabledHiden", "ActionEnabledVisuel",
                                            "ActionEnabledSolid",     "ActionEnabledLine",  "ActionEnabledArc",
                                            "ActionEnabledCircle",    "ActionEnabledText"};
  std::vector<std::string> sources;
  for (const WindowText& e : WindowTextMap()) {
    if (e.Control != "CheckListBoxOption") continue;
    EXPECT_EQ(e.Window, "TFormaDxf");
    EXPECT_EQ(e.Property, WindowText::Copy);
    EXPECT_EQ(e.Index, static_cast<int>(sources.size()));
    sources.push_back(e.Source);
  }
  EXPECT_EQ(sources, actions);

  Window dxf("TFormaDxf", {});
  ApplyWindowTexts(WindowTextMap(), {&dxf}, [](const std::string& id) { return LookupTranslation(id, "English"); },
                   nullptr);
  EXPECT_EQ(dxf.Texts["CheckListBoxOption"].Items,
            (std::vector<std::string>{"Hide additional elements", "Hide invisible elements", "Hide visible elements",
                                      "Hide dotted line", "Hide lines", "Hide arch", "Hide circle", "Hide text"}));
}

TEST(WindowTexts, MalformedLinesAreLeftOutAndNamed) {
  struct Case {
    const char* line;
    bool good;
  } cases[] = {
      {"TForma FilesOpen caption 80351", true},
      {"  TForma\tFilesOpen   hint 59781  ", true},
      {"TFormaSketch ComboBoxIndex blank", true},
      {"TFormaGeom StringGrid title12 339259", true},
      {"TFormaDxf CheckListBoxOption copy3 ActionEnabledSolid", true},
      {"TForma FilesOpen caption", false},
      {"TForma FilesOpen caption 80351 9", false},
      {"TForma FilesOpen caption 8035x", false},
      {"TForma FilesOpen tooltip 80351", false},
      {"TForma ComboBoxColor item 123451", false},
      {"TForma ComboBoxColor item-1 123451", false},
      {"TForma ComboBoxColor itemx 123451", false},
      {"TForma ComboBoxColor item99999999999 123451", false},
      {"TFormaSketch ComboBoxIndex blank 826571", false},
      {"TFormaDxf CheckListBoxOption copy3", false},
      {"TForma FilesOpen", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    const std::string text = std::string("# a comment\n\n") + c.line + "\r\nTForma Files caption 157069\n";
    auto map = ParseWindowTexts(text, errors);
    EXPECT_EQ(map.size(), c.good ? 2u : 1u) << c.line;
    EXPECT_EQ(errors, c.good ? std::vector<std::string>{} : std::vector<std::string>{"line 3: " +
                                                                                     std::string(text::Trim(c.line))})
        << c.line;
    ASSERT_FALSE(map.empty()) << c.line;
    EXPECT_EQ(map.back().Control, "Files") << c.line;
  }
}

TEST(WindowTexts, EachPropertyLandsInItsPlace) {
  const auto map = Parse(
      "W Button caption 1\n"
      "W Button hint 2\n"
      "W Edit label 3\n"
      "W Combo item2 4\n"
      "W Combo item0 5\n"
      "W Grid title1 6\n"
      "W List fill 7\n"
      "W List blank\n"
      "W List fill 8\n"
      "W Options copy1 Button\n"
      "W Options copy0 Nothing\n"
      "W Button caption 9\n"
      "W Unknown hint 404\n");
  Window w("W", {});
  w.Texts["Combo"].Items = {"a", "b", "c", "d"};
  w.Texts["List"].Items = {"old 1", "old 2", "old 3", "old 4"};
  auto lookup = [](const std::string& id) { return id == "404" ? std::string() : Fake(id); };
  ApplyWindowTexts(map, {&w}, lookup, nullptr);

  EXPECT_EQ(w.Texts["Button"].Caption, "t9");
  EXPECT_EQ(w.Texts["Button"].Hint, "t2");
  EXPECT_EQ(w.Texts["Edit"].Caption, "t3");
  EXPECT_EQ(w.Texts["Combo"].Items, (std::vector<std::string>{"t5", "b", "t4", "d"}));
  EXPECT_EQ(w.Texts["Grid"].Items, (std::vector<std::string>{"", "t6"}));
  EXPECT_EQ(w.Texts["List"].Items, (std::vector<std::string>{"t7", "", "t8"}));
  // The caption as it stood when copied, before the later caption line.
  EXPECT_EQ(w.Texts["Options"].Items, (std::vector<std::string>{"", "t1"}));
  EXPECT_EQ(w.Texts["Unknown"].Hint, "");
  EXPECT_FALSE(w.Texts.contains("Nothing"));

  // A second run fills the lists afresh instead of adding to them.
  ApplyWindowTexts(map, {&w}, lookup, nullptr);
  EXPECT_EQ(w.Texts["List"].Items, (std::vector<std::string>{"t7", "", "t8"}));
  EXPECT_EQ(w.Texts["Options"].Items, (std::vector<std::string>{"", "t1"}));
}

TEST(WindowTexts, MissingControlsAndWindowsAreReportedOnce) {
  const auto map = Parse(
      "A Built caption 1\n"
      "A Missing caption 2\n"
      "A Missing hint 3\n"
      "B Anything caption 4\n"
      "B Else hint 5\n"
      "C Built caption 6\n"
      "A Later caption 7\n");
  Window a("A", {"Built"}), c("C", {"Built", "Other"});
  std::vector<std::string> done;
  auto unresolved = ApplyWindowTexts(map, {&a, &c}, Fake, [&](ui::Form& f) {
    // Called after the window's last entry of a run of entries.
    done.push_back(f.ClassName() + ":" + f.Texts["Built"].Caption);
  });
  EXPECT_EQ(unresolved, (UnresolvedTargets{{"A", {"Missing", "Later"}}, {"B", {"Anything", "Else"}}}));
  EXPECT_EQ(done, (std::vector<std::string>{"A:t1", "C:t6", "A:t1"}));
  // Texts of controls not built yet are kept for the window that builds them.
  EXPECT_EQ(a.Texts["Missing"].Caption, "t2");
  EXPECT_EQ(a.Texts["Missing"].Hint, "t3");
}

}  // namespace window_texts_test
