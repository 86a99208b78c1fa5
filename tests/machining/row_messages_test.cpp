// The one sentence of a stopped row: the row, the value that does not fit,
// the reason and what it names, closed by "?"; every reason its own text.
#include "machining/row_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "support/world.h"

namespace row_messages_test {

using rowmessage::Id;
using rowmessage::WhyT;

// Every reason as the run, a program or the simulation gives it.
struct ReasonCase {
  const char* stop;
  WhyT why;
};

const std::vector<ReasonCase>& ReasonCases() {
  static const std::vector<ReasonCase> cases = {
      {"a tap without its pitch", {.value = "CM=0", .reason = Id::TapNeedsPitch}},
      {"a lead of the contour's own, inside a refusal's bracket", {.reason = Id::LeadOfItsOwn, .named = "FR"}},
      {"a milling row at speed 0", {.value = "S=0", .reason = Id::NeedsSpindleSpeed}},
      {"no surface height", {.value = "CZ0", .reason = Id::NeedsSurface}},
      {"a safety distance of 0", {.value = "CZ1=0", .reason = Id::NeedsSafetyDistance}},
      {"a circle narrower than the tool", {.value = "CD=8 < D10", .reason = Id::CircleSmallerThanTool}},
      {"no plunging feed", {.value = "FV=0", .reason = Id::NeedsPlungingFeed}},
      {"no horizontal feed", {.value = "FH=0", .reason = Id::NeedsHorizontalFeed}},
      {"more passes than a row makes", {.value = "CI=0.001: 200000 > 100000", .reason = Id::TooManyPasses}},
      {"no tool number", {.value = "T", .reason = Id::NeedsToolNumber}},
      {"a LABEL line without its contours", {.value = "LABEL", .reason = Id::NeedsLabel}},
      {"the hole cycles full", {.value = "LABEL", .reason = Id::HoleCyclesFull, .named = "1001"}},
      {"a cutting speed at diameter 0", {.value = "S=200 0", .reason = Id::CuttingSpeedNeedsDiameter}},
      {"a tapping element without a feed", {.value = "F=0", .reason = Id::TapNeedsFeed}},
      {"a thread without a feed", {.value = "F=0", .reason = Id::ThreadNeedsFeed}},
      {"a contour that does not exist", {.reason = Id::ContourMissing, .named = "7"}},
      {"a contour row on a hole contour", {.reason = Id::ContourRowNeedsCutContour, .named = "3 g81"}},
      {"the tool path full", {.value = "LABEL", .reason = Id::MovesDoNotFit, .named = "100000"}},
      {"the chain table full", {.value = "LABEL", .reason = Id::TooManyPieces, .named = "1000"}},
      {"a second CN 93 row with other values", {.reason = Id::DepthPassesDiffer, .named = "1"}},
      {"a hole contour without a hole", {.reason = Id::HoleContourNoHole, .named = "3"}},
      {"a turning row at speed 0", {.value = "S=0", .reason = Id::TurnNeedsSpindleSpeed}},
      {"a thread with the spindle standing", {.value = "M3/M4", .reason = Id::TurnNeedsSpindleTurning}},
      {"a cut without a feed", {.value = "F", .reason = Id::CutNeedsFeed}},
      {"an arc at rapid", {.value = "%1 G0 G3", .reason = Id::ArcNotRapid}},
      {"contours before any tool", {.reason = Id::NeedsTool}},
      {"a drilling row on a contour that is cut along", {.reason = Id::DrillingNeedsHoleContour, .named = "4 g41"}},
  };
  return cases;
}

// Where part lies in text from From on; npos when it does not.
std::size_t After(const std::string& text, const std::string& part, std::size_t from) {
  return part.empty() ? from : text.find(part, from);
}

TEST(RowMessages, EveryReasonStandsBetweenItsRowAndTheClosingQuestion) {
  const std::string row = "Label=5 / Bohrung";
  for (const ReasonCase& c : ReasonCases()) {
    SCOPED_TRACE(c.stop);
    const std::string reason = rowmessage::Text(c.why.reason);
    const std::string sentence = rowmessage::Stop(row, rowmessage::Why(c.why));
    SCOPED_TRACE(sentence);
    ASSERT_TRUE(sentence.starts_with(row + ": "));
    EXPECT_TRUE(sentence.ends_with(" ?"));
    // The value, the reason and what it names, in that order, each whole.
    const std::size_t value = After(sentence, c.why.value.empty() ? "" : c.why.value + ": ", row.size() + 2);
    ASSERT_NE(value, std::string::npos);
    const std::size_t said = After(sentence, reason, value);
    ASSERT_NE(said, std::string::npos);
    EXPECT_NE(After(sentence, " " + c.why.named, said + reason.size()), std::string::npos);
    // A row left out says the same, without the question.
    EXPECT_EQ(rowmessage::Row(row, rowmessage::Why(c.why)) + " ?", sentence);
  }
}

// The table above holds every reason: no reason the enumeration gains is
// left without a sentence, nor two reasons with one text.
TEST(RowMessages, EveryReasonHasATextOfItsOwnInEveryLanguage) {
  std::set<int> listed;
  for (const ReasonCase& c : ReasonCases()) EXPECT_TRUE(listed.insert(static_cast<int>(c.why.reason)).second);
  int reasons = 0;
  while (!rowmessage::Text(static_cast<Id>(reasons)).empty()) ++reasons;
  EXPECT_EQ(reasons, static_cast<int>(listed.size()));
  EXPECT_EQ(*listed.rbegin(), reasons - 1);

  auto distinct = [&](const char* language) {
    SCOPED_TRACE(language);
    std::set<std::string> texts;
    for (int k = 0; k < reasons; ++k) EXPECT_TRUE(texts.insert(rowmessage::Text(static_cast<Id>(k))).second) << k;
  };
  distinct("built-in English");
  World world;
  world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  for (int language : {0, 1, 2}) {
    settings.SetLanguage(language);
    distinct(("language " + std::to_string(language)).c_str());
  }
}

// The sentence's parts where some are missing: none stands empty between
// its colons.
TEST(RowMessages, APartLeftOutLeavesNoEmptyPlace) {
  const struct {
    const char* name;
    std::string row;
    std::string why;
    std::string sentence;
  } cases[] = {
      {"a value and what it names", "LABEL=1 / Kontur",
       rowmessage::Why({.value = "LABEL", .reason = Id::TooManyPieces, .named = "1000"}),
       "LABEL=1 / Kontur: LABEL: the row's contours fall into more pieces than one row may cut: some of its contours "
       "in another row; pieces at most 1000 ?"},
      {"no value: the reason follows the row", "Label=7", rowmessage::Why({.reason = Id::NeedsTool}),
       "Label=7: a row needs a tool of the tool library before its contours ?"},
      {"a line the run knows no more of", "XYZ=3 / P", "", "XYZ=3 / P ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rowmessage::Stop(c.row, c.why), c.sentence);
  }
}

}  // namespace row_messages_test
