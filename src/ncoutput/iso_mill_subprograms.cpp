// The contour parts of the ISO milling program: hole positions after a hole
// cycle block, flat contours whose heights and feeds come from parameters
// the main program sets (Siemens R1..R5, Fanuc #101..#105), and contours
// whose elements carry their own Z (the depth passes).
#include <cmath>

#include "core/data_text.h"
#include "ncoutput/iso_mill_writer.h"

namespace nc {

namespace {

using element_ends::Point;
using moves::Apart;
using moves::GoesNowhere;
using moves::IsMove;
using moves::kShortest;

std::string Fmt3(double v) { return DataTextServices::FormatNumber(3, v); }

// " Xx" and " Yy" for the coordinates that moved away from the reference.
void AppendChanged(std::string& line, Point to, Point from, const char* x = " X", const char* y = " Y") {
  moves::AppendChanged(line, to, from, x, y);
}
std::string Changed(Point to, Point from) {
  std::string s;
  AppendChanged(s, to, from);
  return s;
}

// The arc's centre from its start, written whether it moved or not.
void AppendCentre(std::string& line, const TFormaGeom::GeomT& e, Point s) {
  line += " I";
  line += Fmt3(e.Geometry[0] - s.x);
  line += " J";
  line += Fmt3(e.Geometry[1] - s.y);
}

}  // namespace

IsoMillWriter::IsoMillWriter(const GeneratorInput& in, std::vector<std::string>& lines) : in_(in), lines_(lines) {
  siemens_ = in.Control == PostProcessor::Siemens840C || in.Control == PostProcessor::Siemens840D;
  d840_ = in.Control == PostProcessor::Siemens840D;
  retract_ = siemens_ ? "Z=R1" : "Z#101";
  approach_ = siemens_ ? "Z=R2" : "Z#102";
  depth_ = siemens_ ? "Z=R3" : "Z#103";
  plungeFeed_ = siemens_ ? " F=R4" : " F#104";
  millingFeed_ = siemens_ ? " F=R5" : " F#105";
}

std::optional<Point> IsoMillWriter::StartPosition(double n) const {
  if (!(n >= 0 && n <= 1254) || n != std::floor(n)) return std::nullopt;
  // A compensated contour starts where its first lead does.
  if (const auto* pieces = in_.Leads ? in_.Leads->PiecesOf(static_cast<int>(n)) : nullptr)
    for (const leads::PieceT& piece : *pieces)
      if (!piece.elements.empty()) return piece.Down();
  if (const auto* list = Of(static_cast<std::int32_t>(n)))
    for (std::int32_t p : *list)
      if (IsMove(At(p))) return element_ends::StartOf(At(p));
  return std::nullopt;
}

std::string IsoMillWriter::SubprogramName(std::string label) const {
  if (siemens_ && label.size() == 1) label.insert(0, "0");
  return label;
}

void IsoMillWriter::FrameStart(std::int32_t n) {
  Add("");
  const std::string label = SubprogramName(LabelText(n));
  Add("%");
  Add((siemens_ ? "SPF" : "O") + label);
}

void IsoMillWriter::FrameEnd() {
  Add("0 G0 " + retract_);
  Add(siemens_ ? "0 M17" : "0 M99");
  Add("%");
  Add("");
}

template <class First, class Next>
void IsoMillWriter::VisitHoles(const std::vector<MillingLabelT>& Labels, First&& first, Next&& next) const {
  std::optional<Point> last;
  for (const MillingLabelT& label : Labels) {
    if (label.Text.empty()) break;
    const double v = label.Value;
    if (!(v >= 0 && v <= 1254) || v != std::floor(v)) continue;
    for (const auto& [p, e, s, end] : store_.MovesOf(static_cast<std::int32_t>(v))) {
      if (!last) first(s);
      if (!last && Apart(s, end) < kShortest) {
        last = s;
        continue;
      }
      if (last && Apart(s, *last) > kShortest) next(s, *last);
      next(end, s);
      last = end;
    }
  }
}

void IsoMillWriter::WriteMillingHolePositions(const std::string& Call, const std::vector<MillingLabelT>& Labels,
                                              bool Modal) {
  if (!Call.empty()) Add(Call);
  // Each position is a block of its own with the call after it: the call
  // appended to the position would run into its last number.
  auto position = [&](Point to, Point from) {
    std::string line = "0 ";
    AppendChanged(line, to, from);
    if (line.size() == 2) return;
    Add(std::move(line));
    if (!Call.empty()) Add(Call);
  };
  // A hole that lies where the one before does gets no block: it is drilled.
  VisitHoles(
      Labels, [&](Point s) { if (Modal) Add("0 X" + Fmt3(s.x) + " Y" + Fmt3(s.y)); }, position);
}

IsoMillWriter::HoleRowT IsoMillWriter::HoleRow(const std::vector<MillingLabelT>& Labels) const {
  HoleRowT row;
  VisitHoles(
      Labels, [&](Point s) { row.First = s; },
      [&](Point to, Point) {
        if (!row.Other && (std::fabs(to.x - row.First->x) > kShortest || std::fabs(to.y - row.First->y) > kShortest))
          row.Other = to;
      });
  return row;
}

void IsoMillWriter::WriteMillingContourSubprogram(std::int32_t n) {
  if (HasHeights(n)) return;
  FrameStart(n);
  const std::string name = NameOf(n);
  if (!name.empty()) Add(Comment(name));
  const auto* list = Of(n);
  const int contourKind = ContourKind(n);
  const std::int32_t last = list ? list->back() : -1;

  // From the retract height down to the pass depth; the coolant only at the
  // first approach, the retract line only there (a gap writes its own).
  auto approach = [&](bool first) {
    if (first) Add("0 G0 " + retract_ + CoolantText);
    Add(RapidText.empty() ? "0 G0 " + approach_ : "0 G1 " + approach_ + " F" + RapidText);
    Add("0 G1 " + depth_ + plungeFeed_);
  };
  // Writes an element with feed and compensation (entry) or without
  // (plain); the plain line that closes the contour switches the
  // compensation off.
  auto element = [&](const GeomT& e, Point s, Point end, bool entry, bool closes) {
    if (e.ElementType == 1) {
      std::string line = "0 G1 ";
      AppendChanged(line, end, s);
      if (entry) {
        line += e.Kind == 1 ? " G41" : e.Kind == 2 ? " G42" : " G40";
        line += millingFeed_;
      } else if (closes && e.Kind != 0) {
        line += " G40";
      }
      Add(std::move(line));
      return;
    }
    std::string line = e.Geometry[2] < 0 ? "0 G2 " : "0 G3 ";
    AppendChanged(line, end, s);
    AppendCentre(line, e, s);
    if (entry) line += millingFeed_;
    Add(std::move(line));
  };

  // A compensated contour piece by piece, each from where the tool goes down
  // along its lead-in, which switches the compensation on, to its lead-out,
  // which switches it off; or along its own approach and departure lines.
  if (const auto* pieces = in_.Leads ? in_.Leads->PiecesOf(n) : nullptr) {
    auto down = [&](Point at, bool first, Point previous) {
      if (first) {
        Add("0 G0 X" + Fmt3(at.x) + " Y" + Fmt3(at.y) + " M3");
      } else {
        Add("0 G0 " + retract_);
        Add("0 G0 " + Changed(at, previous));
      }
      approach(first);
    };
    auto in = [&](Point start, Point at, int kind) {
      Add("0 G1 " + Changed(start, at) + (kind == 2 ? " G42" : " G41") + millingFeed_);
    };
    auto cut = [&](const GeomT& e, bool entry, bool closes) {
      element(e, element_ends::StartOf(e), element_ends::EndOf(e), entry, closes);
    };
    moves::WriteLedPieces(*pieces, down, in, cut, [&](Point up, Point end) { Add("0 G1 " + Changed(up, end) + " G40"); });
    FrameEnd();
    return;
  }

  bool first = true;
  Point previous;
  for (const auto& [p, e, s, end] : store_.MovesOf(n)) {
    if (Apart(s, end) < kShortest) continue;
    if (first) {
      Add("0 G0 X" + Fmt3(s.x) + " Y" + Fmt3(s.y) + " M3");
      approach(true);
      element(e, s, end, true, p == last);
      first = false;
    } else if (Apart(s, previous) >= kShortest) {
      // A gap: leave the contour and enter the next piece like the first.
      if (contourKind != 0 && !lines_.empty()) lines_.back() += " G40";
      Add("0 G0 " + retract_);
      Add("0 G0 " + Changed(s, previous));
      approach(false);
      element(e, s, end, true, p == last);
    } else {
      element(e, s, end, false, p == last);
    }
    previous = end;
  }
  FrameEnd();
}

void IsoMillWriter::WriteMillingContourSubprogramHigh(std::int32_t n) {
  if (!HasHeights(n)) return;
  FrameStart(n);
  if (const std::string name = NameOf(n); !name.empty()) Add(Comment(name));
  double current = 65536;
  bool moved = false;
  for (const auto& [p, e, s, end] : store_.MovesOf(n)) {
    if (GoesNowhere(e, s, end)) continue;
    const bool line = e.ElementType == 1;
    const double endZ = e.Extra;

    // A rapid element keeps the feed; the feed word appears only where the
    // feed changes, as the plunge or the milling parameter.
    const bool rapid = e.Feed == NoValue;
    bool feedChanged = false;
    if (!rapid) {
      feedChanged = e.Feed != current;
      current = e.Feed;
    }
    const char* coolant = "";
    if (!moved) {
      Add("0 G0  X" + Fmt3(end.x) + " Y" + Fmt3(end.y) + " M3");
      if (in_.Options.M8) coolant = " M8";
      moved = true;
    }
    const bool vertical = line && s.x == end.x && s.y == end.y;
    if (vertical) {
      std::string text = rapid ? "0 G0  Z" : "0 G1  Z";
      text += Fmt3(endZ);
      if (feedChanged) text += plungeFeed_;
      text += coolant;
      Add(std::move(text));
    } else if (line) {
      // A rapid across, between passes or pieces above the part.
      std::string text = rapid ? "0 G0 " : "0 G1 ";
      AppendChanged(text, end, s, " X+", " Y+");
      text += store_.CompensationWord(p, " G41", " G42", " G40");
      if (feedChanged) text += millingFeed_;
      Add(std::move(text));
    } else {
      std::string text = e.Geometry[2] < 0 ? "0 G2 " : "0 G3 ";
      AppendChanged(text, end, s);
      AppendCentre(text, e, s);
      if (feedChanged) text += millingFeed_;
      Add(std::move(text));
    }
  }
  FrameEnd();
}

}  // namespace nc
