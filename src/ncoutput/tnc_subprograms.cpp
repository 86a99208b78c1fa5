// The label subprograms of the TNC program: hole positions, flat contours
// with their Q-parameter heights and feeds, and contours whose elements
// carry their own Z (the depth passes).
#include <cmath>

#include "contours/element_ends.h"
#include "core/data_text.h"
#include "ncoutput/tnc_writer.h"

namespace nc {

namespace {

using element_ends::Point;
using moves::Apart;
using moves::GoesNowhere;
using moves::kShortest;

std::string Fmt3(double v) { return DataTextServices::FormatNumber(3, v); }

// " X+x" and " Y+y" for the coordinates that moved away from the reference;
// "+-" becomes "-" when the program is finished.
void AppendChanged(std::string& line, Point to, Point from) { moves::AppendChanged(line, to, from, " X+", " Y+"); }
std::string Changed(Point to, Point from) {
  std::string s;
  AppendChanged(s, to, from);
  return s;
}

}  // namespace

void TncWriter::WriteTncPointSubprogram(std::int32_t n) {
  Add("0 LBL " + LabelText(n));
  const std::string name = NameOf(n);
  if (n <= 254 && !name.empty()) Add("0 ; " + name);
  bool first = true;
  for (const auto& [p, e, s, end] : store_.MovesOf(n)) {
    if (!first && Apart(s, end) < kShortest) continue;
    if (first) {
      Add("0 L X+" + Fmt3(s.x) + " Y+" + Fmt3(s.y) + " R0 FMAX M3");
      Add("0 L Z+Q1 FMAX " + CoolantText);
      Add("0 L Z+Q2 F" + RapidText + " M99");
      first = false;
    }
    const std::string hole = Changed(end, s);
    if (!hole.empty()) {
      if (in_.Options.Plan) {
        // Over obstacles: up to the retract height, across, down again.
        Add("0 L Z+Q1 FMAX");
        Add("0 L " + hole + " FMAX");
        Add("0 L Z+Q2 F" + RapidText + " M99");
      } else {
        Add("0 L " + hole + " FMAX M99");
      }
    }
    if (p + 1 < store_.Count() && At(p + 1).Contour == n) {
      const std::string gap = Changed(element_ends::StartOf(At(p + 1)), end);
      if (!gap.empty()) Add("0 L " + gap + " FMAX M99");
    }
  }
  Add("0 L Z+Q1 FMAX");
  Add("0 LBL 0");
  Add("0 ; ");
}

void TncWriter::WriteTncContourSubprogram(std::int32_t n) {
  if (HasHeights(n)) return;
  Add("0 LBL " + LabelText(n));
  const std::string name = NameOf(n);
  if (!name.empty()) Add("0 ; " + name);
  const auto* list = Of(n);
  const int contourKind = ContourKind(n);
  const std::int32_t last = list ? list->back() : -1;

  // Writes an element with feed and compensation (entry) or without
  // (plain); the plain line that closes the contour switches the
  // compensation off.
  auto element = [&](const GeomT& e, Point s, Point end, bool entry, bool closes) {
    if (e.ElementType == 1) {
      std::string line = "0 L " + Changed(end, s);
      if (entry) {
        line += e.Kind == 1 ? " RL FQ5" : e.Kind == 2 ? " RR FQ5" : " R0 FQ5";
      } else if (closes && e.Kind != 0) {
        line += " R0";
      }
      Add(std::move(line));
      return;
    }
    Add("0 CC X+" + Fmt3(e.Geometry[0]) + " Y+" + Fmt3(e.Geometry[1]));
    const double r = e.Geometry[2];
    if (r == 0) return;
    Add("0 C " + Changed(end, s) + (r > 0 ? " DR+" : " DR-") + (entry ? " FQ5" : ""));
  };

  // A compensated contour piece by piece, each from where the tool goes down
  // along its lead-in, which switches the compensation on (RL, RR), to its
  // lead-out, which switches it off (R0); or along its own approach and
  // departure lines.
  if (const auto* pieces = in_.Leads ? in_.Leads->PiecesOf(n) : nullptr) {
    auto down = [&](Point at, bool first, Point previous) {
      if (first) {
        Add("0 L X+" + Fmt3(at.x) + " Y+" + Fmt3(at.y) + " R0 FMAX M3");
        Add("0 L Z+Q1 FMAX " + CoolantText);
      } else {
        Add("0 L Z+Q1 FMAX");
        Add("0 L " + Changed(at, previous) + " FMAX");
      }
      Add("0 L Z+Q2 F" + RapidText);
      Add("0 L Z+Q3 FQ4");
    };
    auto in = [&](Point start, Point at, int kind) {
      Add("0 L " + Changed(start, at) + (kind == 2 ? " RR FQ5" : " RL FQ5"));
    };
    auto cut = [&](const GeomT& e, bool entry, bool closes) {
      element(e, element_ends::StartOf(e), element_ends::EndOf(e), entry, closes);
    };
    moves::WriteLedPieces(*pieces, down, in, cut, [&](Point up, Point end) { Add("0 L " + Changed(up, end) + " R0"); });
  } else {
    bool first = true;
    Point previous;
    for (const auto& [p, e, s, end] : store_.MovesOf(n)) {
      if (Apart(s, end) < kShortest) continue;
      if (first) {
        Add("0 L X+" + Fmt3(s.x) + " Y+" + Fmt3(s.y) + " R0 FMAX M3");
        Add("0 L Z+Q1 FMAX " + CoolantText);
        Add("0 L Z+Q2 F" + RapidText);
        Add("0 L Z+Q3 FQ4");
        element(e, s, end, true, p == last);
        first = false;
      } else if (Apart(s, previous) >= kShortest) {
        // A gap: leave the contour and enter the next piece like the first.
        if (contourKind != 0 && !lines_.empty()) lines_.back() += " R0";
        Add("0 L Z+Q1 FMAX");
        Add("0 L " + Changed(s, previous) + " FMAX");
        Add("0 L Z+Q2 F" + RapidText);
        Add("0 L Z+Q3 FQ4");
        element(e, s, end, true, p == last);
      } else {
        element(e, s, end, false, p == last);
      }
      previous = end;
    }
  }
  Add("0 L Z+Q1 FMAX");
  Add("0 LBL 0");
  Add("0 ; ");
}

void TncWriter::WriteTncContourSubprogramHigh(std::int32_t n) {
  if (!HasHeights(n)) return;
  Add("0 LBL " + LabelText(n));
  Add("0 ; " + NameOf(n));
  double previousFeed = 65536;
  std::string coolant;
  bool moved = false;
  for (const auto& [p, e, s, end] : store_.MovesOf(n)) {
    if (GoesNowhere(e, s, end)) continue;
    const bool line = e.ElementType == 1;
    const double endZ = e.Extra;

    // The feed word: " FMAX" for every rapid, else only where the feed
    // changes, as the plunge (Q4) or the milling (Q5) parameter.
    const double f = e.Feed;
    const bool vertical = line && s.x == end.x && s.y == end.y;
    const char* feed = f == NoValue ? " FMAX" : f != previousFeed ? (vertical ? " FQ4" : " FQ5") : "";
    previousFeed = f;
    if (!moved) {
      Add("0 L  X+" + Fmt3(end.x) + " Y+" + Fmt3(end.y) + " R0 FMAX M3");
      if (in_.Options.M8) coolant = " M8 ";
      moved = true;
    }
    if (vertical) {
      std::string text = "0 L  Z+";
      text += Fmt3(endZ);
      text += feed;
      text += coolant;
      Add(std::move(text));
    } else if (line) {
      std::string text = "0 L ";
      AppendChanged(text, end, s);
      text += store_.CompensationWord(p, " RL", " RR", " R0");
      text += feed;
      Add(std::move(text));
    } else {
      Add("0 CC X+" + Fmt3(e.Geometry[0]) + " Y+" + Fmt3(e.Geometry[1]));
      if (e.Geometry[2] != 0) Add("0 C " + Changed(end, s) + (e.Geometry[2] > 0 ? " DR+" : " DR-") + feed);
    }
  }
  Add("0 LBL 0");
  Add("0 ; ");
}

}  // namespace nc
