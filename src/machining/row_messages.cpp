#include "machining/row_messages.h"

#include "core/forms.h"
#include "core/settings_form.h"

namespace rowmessage {

namespace {

using MessageInfoT = TFormaSettings::MessageInfoT;

struct MessageT {
  std::string MessageInfoT::*member;
  const char* english;
};

// In the order of Id.
const MessageT kMessages[] = {
    {&MessageInfoT::TapNeedsPitch, "a tap needs its pitch"},
    {&MessageInfoT::LeadOfItsOwn, "a lead of the contour's own lets the row be written:"},
    {&MessageInfoT::RowNeedsSpindleSpeed, "a milling row needs a spindle speed above 0"},
    {&MessageInfoT::RowNeedsSurface, "a milling row needs the height of its surface"},
    {&MessageInfoT::RowNeedsSafetyDistance, "a milling row needs a safety distance other than 0"},
    {&MessageInfoT::CircleSmallerThanTool, "the circle must be at least as wide as the tool"},
    {&MessageInfoT::CycleNeedsPlungingFeed, "the cycle needs a plunging feed above 0"},
    {&MessageInfoT::CycleNeedsHorizontalFeed, "the cycle needs a horizontal feed above 0"},
    {&MessageInfoT::RowTooManyPasses, "more passes than a row may make: a larger CI or a smaller depth"},
    {&MessageInfoT::RowNeedsToolNumber, "a row needs a tool number before its contours"},
    {&MessageInfoT::RowNeedsLabel, "the line needs the numbers of its contours"},
    {&MessageInfoT::HoleCyclesFull, "no more drilling rows fit into one run, at most"},
    {&MessageInfoT::CuttingSpeedNeedsDiameter, "a cutting speed needs a diameter other than 0"},
    {&MessageInfoT::TapNeedsFeed, "a tapping element needs a feed (F) above 0"},
    {&MessageInfoT::ThreadNeedsFeed, "a thread needs its pitch as a feed (F) above 0"},
    {&MessageInfoT::RowContourMissing,
     "no contour has the number the row names: make it in the Contours window or give the row the number of one "
     "that exists. Contour:"},
    {&MessageInfoT::ContourRowNoCutContour,
     "a contour row needs a contour that is cut along: give the contour the type 40, 41 or 42 in the Contours "
     "window (Contour type), or drill it with a CN of 81 to 87. Contour, type:"},
    {&MessageInfoT::RowMovesDoNotFit,
     "the row's moves do not fit into the store (a larger CI makes fewer passes, or fewer rows in the table); "
     "elements at most"},
    {&MessageInfoT::RowTooManyPieces,
     "the row's contours fall into more pieces than one row may cut: some of its contours in another row; pieces "
     "at most"},
    {&MessageInfoT::DepthPassesDiffer,
     "an earlier CN 93 row cuts this contour with other heights, CI or feeds, and both rows would call its one "
     "depth-pass subprogram: the same values in both rows, or a copy of the contour under another number for this "
     "row. Contour:"},
    {&MessageInfoT::HoleContourNoHole,
     "the hole contour holds no hole: its points lie less than 0.001 apart; one point makes one hole. Contour:"},
    {&MessageInfoT::TurnNeedsSpindleSpeed, "a turning row needs a spindle speed above 0"},
    {&MessageInfoT::TurnNeedsSpindleTurning, "a thread or a tap needs the spindle turning: M 3 or 4 in the row"},
    {&MessageInfoT::CutNeedsFeed, "a cut needs a feed: F in the row or on the contour"},
    {&MessageInfoT::ArcNotRapid, "no control cuts an arc at rapid: give the contour's arc a feed instead of g0"},
    {&MessageInfoT::RowNeedsTool, "a row needs a tool of the tool library before its contours"},
};

// Every reason has its text.
static_assert(std::size(kMessages) == static_cast<std::size_t>(Id::NeedsTool) + 1);

}  // namespace

std::string Text(Id Message) {
  const MessageT& m = kMessages[static_cast<int>(Message)];
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (settings && !(settings->Messages.*m.member).empty()) return settings->Messages.*m.member;
  return m.english;
}

}  // namespace rowmessage
