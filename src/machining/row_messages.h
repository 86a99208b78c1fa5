#pragma once
// Why the interpreter stops at a row, or leaves a row out, or a program
// refuses one, in the current language: each reason follows the value that
// does not fit ("S=0: a milling row needs a spindle speed above 0"), so that
// the caption and the program panel say what to change.
#include <string>

namespace rowmessage {

enum class Id {
  TapNeedsPitch,
  LeadOfItsOwn,
  NeedsSpindleSpeed,
  NeedsSurface,
  NeedsSafetyDistance,
  CircleSmallerThanTool,
  NeedsPlungingFeed,
  NeedsHorizontalFeed,
  TooManyPasses,
  NeedsToolNumber,
  NeedsLabel,
  HoleCyclesFull,
  CuttingSpeedNeedsDiameter,
  TapNeedsFeed,
  ThreadNeedsFeed,
  ContourMissing,
  ContourRowNeedsCutContour,
  MovesDoNotFit,
  TooManyPieces,
  DepthPassesDiffer,
  HoleContourNoHole,
  TurnNeedsSpindleSpeed,
  TurnNeedsSpindleTurning,
  CutNeedsFeed,
  ArcNotRapid,
  NeedsTool,
};

// The message in the language the settings hold, or in English where no
// language has given one (no settings form, or a table without it).
std::string Text(Id Message);

}  // namespace rowmessage
