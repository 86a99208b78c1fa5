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
};

}  // namespace

std::string Text(Id Message) {
  const MessageT& m = kMessages[static_cast<int>(Message)];
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (settings && !(settings->Messages.*m.member).empty()) return settings->Messages.*m.member;
  return m.english;
}

}  // namespace rowmessage
