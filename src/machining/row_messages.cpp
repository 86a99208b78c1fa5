#include "machining/row_messages.h"

#include "core/forms.h"
#include "core/settings_form.h"

namespace rowmessage {

namespace {

using MessageInfoT = TFormaSettings::MessageInfoT;

struct MessageT {
  std::string MessageInfoT::*member = nullptr;
  const char* english = "";
};

// Each reason names its own text, so that no two can trade texts; the
// compiler names a reason the switch leaves out.
MessageT Message(Id Reason) {
  using M = MessageInfoT;
  switch (Reason) {
    case Id::TapNeedsPitch: return {&M::TapNeedsPitch, "a tap needs its pitch"};
    case Id::LeadOfItsOwn: return {&M::LeadOfItsOwn, "a lead of the contour's own lets the row be written:"};
    case Id::NeedsSpindleSpeed: return {&M::RowNeedsSpindleSpeed, "a milling row needs a spindle speed above 0"};
    case Id::NeedsSurface: return {&M::RowNeedsSurface, "a milling row needs the height of its surface"};
    case Id::NeedsSafetyDistance:
      return {&M::RowNeedsSafetyDistance, "a milling row needs a safety distance other than 0"};
    case Id::CircleSmallerThanTool:
      return {&M::CircleSmallerThanTool, "the circle must be at least as wide as the tool"};
    case Id::NeedsPlungingFeed: return {&M::CycleNeedsPlungingFeed, "the cycle needs a plunging feed above 0"};
    case Id::NeedsHorizontalFeed: return {&M::CycleNeedsHorizontalFeed, "the cycle needs a horizontal feed above 0"};
    case Id::TooManyPasses:
      return {&M::RowTooManyPasses, "more passes than a row may make: a larger CI or a smaller depth"};
    case Id::NeedsToolNumber: return {&M::RowNeedsToolNumber, "a row needs a tool number before its contours"};
    case Id::NeedsLabel: return {&M::RowNeedsLabel, "the line needs the numbers of its contours"};
    case Id::HoleCyclesFull: return {&M::HoleCyclesFull, "no more drilling rows fit into one run, at most"};
    case Id::CuttingSpeedNeedsDiameter:
      return {&M::CuttingSpeedNeedsDiameter, "a cutting speed needs a diameter other than 0"};
    case Id::TapNeedsFeed: return {&M::TapNeedsFeed, "a tapping element needs a feed (F) above 0"};
    case Id::ThreadNeedsFeed: return {&M::ThreadNeedsFeed, "a thread needs its pitch as a feed (F) above 0"};
    case Id::ContourMissing:
      return {&M::RowContourMissing,
              "no contour has the number the row names: make it in the Contours window or give the row the number of "
              "one that exists. Contour:"};
    case Id::ContourRowNeedsCutContour:
      return {&M::ContourRowNoCutContour,
              "a contour row needs a contour that is cut along: give the contour the type 40, 41 or 42 in the "
              "Contours window (Contour type), or drill it with a CN of 81 to 87. Contour, type:"};
    case Id::MovesDoNotFit:
      return {&M::RowMovesDoNotFit,
              "the row's moves do not fit into the store (a larger CI makes fewer passes, or fewer rows in the "
              "table); elements at most"};
    case Id::TooManyPieces:
      return {&M::RowTooManyPieces,
              "the row's contours fall into more pieces than one row may cut: some of its contours in another row; "
              "pieces at most"};
    case Id::DepthPassesDiffer:
      return {&M::DepthPassesDiffer,
              "an earlier CN 93 row cuts this contour with other heights, CI or feeds, and both rows would call its "
              "one depth-pass subprogram: the same values in both rows, or a copy of the contour under another "
              "number for this row. Contour:"};
    case Id::HoleContourNoHole:
      return {&M::HoleContourNoHole,
              "the hole contour holds no hole: its points lie less than 0.001 apart; one point makes one hole. "
              "Contour:"};
    case Id::TurnNeedsSpindleSpeed: return {&M::TurnNeedsSpindleSpeed, "a turning row needs a spindle speed above 0"};
    case Id::TurnNeedsSpindleTurning:
      return {&M::TurnNeedsSpindleTurning, "a thread or a tap needs the spindle turning: M 3 or 4 in the row"};
    case Id::CutNeedsFeed: return {&M::CutNeedsFeed, "a cut needs a feed: F in the row or on the contour"};
    case Id::ArcNotRapid:
      return {&M::ArcNotRapid, "no control cuts an arc at rapid: give the contour's arc a feed instead of g0"};
    case Id::NeedsTool: return {&M::RowNeedsTool, "a row needs a tool of the tool library before its contours"};
    case Id::DrillingNeedsHoleContour:
      return {&M::HoleRowNoHoleContour,
              "a drilling row needs a hole contour: give the contour the type 81 in the Contours window (Contour "
              "type). Contour, type:"};
  }
  return {};
}

}  // namespace

std::string Text(Id Reason) {
  const MessageT m = Message(Reason);
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (m.member && settings && !(settings->Messages.*m.member).empty()) return settings->Messages.*m.member;
  return m.english;
}

std::string Why(const WhyT& Why) {
  std::string text = Why.value.empty() ? Text(Why.reason) : Why.value + ": " + Text(Why.reason);
  if (!Why.named.empty()) text += " " + Why.named;
  return text;
}

std::string RowName(std::string_view Line, const std::string& Process) {
  std::string row(Line);
  if (!Process.empty()) row += " / " + Process;
  return row;
}

std::string Row(const std::string& Row, const std::string& Why) { return Why.empty() ? Row : Row + ": " + Why; }

std::string Stop(const std::string& Row, const std::string& Why) { return rowmessage::Row(Row, Why) + " ?"; }

}  // namespace rowmessage
