#pragma once
// Why the interpreter stops at a row, or leaves a row out, or a program
// refuses one, in the current language, and the one sentence that says so:
// the row, the value that does not fit, the reason and what the reason
// names, "Label=5 / Bohrung: CZ1: a milling row needs a safety distance
// other than 0 ?", so that the caption and the program panel say what to
// change, alike wherever the row stopped.
#include <string>
#include <string_view>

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
  DrillingNeedsHoleContour,
};

// The message in the language the settings hold, or in English where no
// language has given one (no settings form, or a table without it). Empty
// for a number that is no reason.
std::string Text(Id Message);

// Why a row stops; a part left empty is not written ({.value = "FV=0",
// .reason = Id::NeedsPlungingFeed}).
struct WhyT {
  // The key and the value that does not fit, as the row gives them: "FV=0",
  // "CZ1" (none given), "CD=8 < D10", "LABEL" for a store the line fills.
  std::string value{};
  Id reason = Id::TapNeedsPitch;
  // What the reason ends on: the contour ("7"), the contour and its kind
  // ("3 g81"), or the size of the store that is full ("100000").
  std::string named{};
};

// "value: reason named": "FV=0: the cycle needs a plunging feed above 0",
// "no contour has the number the row names: … Contour: 7".
std::string Why(const WhyT& Why);

// A row as the sentence names it: its line, and the process's name where
// it has one, "Label=5 / Bohrung".
std::string RowName(std::string_view Line, const std::string& Process);

// "row: why", a row and why it is refused or left out, as the programs and
// the program panel name it; the row alone where there is no why.
std::string Row(const std::string& Row, const std::string& Why);

// The sentence of a run stopped at a row: "row: why ?", or "row ?" where
// the run knows no more than the row.
std::string Stop(const std::string& Row, const std::string& Why);

}  // namespace rowmessage
