#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contours/geom_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/segments.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/tolerances.h"

namespace {

// The comment of an ISO export after its G40 block when no language has
// given one.
constexpr const char* kIsoLeaveContour = "The calling program's next move must leave the contour before the tool lifts";

struct Ends {
  double sx, sy, ex, ey;
};

Ends EndsOf(const TFormaGeom::GeomT& e) {
  const ElementGeometry g = ElementGeometryOf(e);
  const kernel::Point s = kernel::StartPoint(g).value_or(kernel::Point{}), t = kernel::EndPoint(g).value_or(kernel::Point{});
  return {s.x, s.y, t.x, t.y};
}

// Every run of blanks becomes one blank, then the text is trimmed.
std::string Tidy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return std::string(text::Trim(out));
}

std::string Number(int decimals, double v) { return DataTextServices::FormatNumber(decimals, v); }

bool Selected(const TFormaGeom::GeomT* e, double contour, bool all) {
  return e && (all || e->Contour == contour);
}

// The words of an ISO plane: the two coordinates and their centre offsets,
// and the factor of the second coordinate (a diameter in G18).
struct PlaneWords {
  const char *first, *second, *centre1, *centre2;
  double factor;
};

std::optional<PlaneWords> WordsOfPlane(double plane) {
  if (plane == 17) return PlaneWords{" X", " Y", " I", " J", 1};
  if (plane == 18) return PlaneWords{" Z", " X", " K", " I", 2};
  if (plane == 19) return PlaneWords{" Y", " Z", " J", " K", 1};
  return std::nullopt;
}

// An ISO subprogram written element by element. Compensation goes on and
// off where the elements' kinds change, decided as the lines are written:
// an approach or departure line of the contour's own (FL, FRL) is the move
// that switches it, as it stands. Any other contour is switched on by the
// straight move onto its first point, which the calling program makes from
// off the contour on the tool's side, and off by a block of its own after
// it: a control takes neither on an arc, and one that switches on a contour
// element cuts into the part.
class IsoContourWriter {
public:
  IsoContourWriter(std::vector<std::string>& lines, const PlaneWords& words) : lines_(lines), words_(words) {}

  // One line or arc of the contour.
  void Add(const TFormaGeom::GeomT& e) {
    if (!e.ContourName.empty()) name_ = e.ContourName;
    if (e.Feed > 0 && e.Feed < NoValue) feedText_ = "F" + Number(kDecimals, e.Feed);
    const bool ownLine = e.Marked && e.ElementType != kArcType;
    NoteCompensation(e.Kind, ownLine);
    const Ends p = EndsOf(e);
    const bool drilling = e.Kind == 3;
    StartOrHole(p, drilling);
    Move(e, p, drilling, ownLine);
  }

  // After the last element: the compensation words where it went on and
  // off; when it is still on, a G40 block after the contour with the
  // comment that the calling program's next move must leave it.
  void SwitchCompensation() {
    if (lines_.size() <= 1 || compensationStart_ < 0) return;
    const int last = static_cast<int>(lines_.size()) - 1;
    lines_[static_cast<std::size_t>(std::min(compensationStart_, last))] += compensationKind_ == 1 ? " g41" : " g42";
    if (endOn_ < 0 && endBefore_ < 0) {
      if (ownDeparture_)
        endOn_ = last;
      else
        endBefore_ = last + 1;
    }
    if (endOn_ >= 0) {
      lines_[static_cast<std::size_t>(std::min(endOn_, last))] += " G40";
      return;
    }
    // After G40 alone a control still stands beside the contour's end; a
    // lift from there takes it back onto the end at depth.
    const TFormaSettings* settings = FormaSettings.ifCreated();
    const std::string leave = settings && !settings->Messages.IsoLeaveContour.empty()
                                  ? settings->Messages.IsoLeaveContour
                                  : std::string(kIsoLeaveContour);
    const auto at = lines_.begin() + std::min(endBefore_, last + 1);
    lines_.insert(at, {"G40", "(" + leave + ")"});
  }

  // The subprogram's frame round the blocks: "%", its number, the last
  // contour name met, and its end M17.
  void Frame(double contour) {
    if (!name_.empty()) lines_.insert(lines_.begin(), "(" + name_ + ")");
    lines_.insert(lines_.begin(), "SPF" + std::to_string(static_cast<long long>(std::nearbyint(contour))));
    lines_.insert(lines_.begin(), "%");
    lines_.emplace_back("M17");
  }

private:
  static constexpr int kDecimals = 3;

  std::string Word(const char* letter, double v) const { return std::string(letter) + Number(kDecimals, v); }
  // The line the next element's move goes on: after the start line that
  // the first element writes first.
  int NextLineIndex() const { return lines_.empty() ? 1 : static_cast<int>(lines_.size()); }
  // A block of a move, with the feed where it changed.
  void Block(std::string text, bool straight) {
    lines_.push_back(std::move(text));
    if (lines_.size() > 1 && feedText_ != feedWritten_) {
      lines_.back() += " " + feedText_;
      feedWritten_ = feedText_;
    }
    lastStraight_ = straight;
  }
  // A hole of a drilling contour: its coordinates alone.
  void Hole(std::string_view words, kernel::Point at) {
    lines_.emplace_back(text::Trim(words));
    lastStraight_ = false;
    hole_ = at;
  }

  // Where compensation goes on, with the first compensated element, and
  // off, with the first uncompensated one after it.
  void NoteCompensation(std::uint8_t kind, bool ownLine) {
    if (compensationStart_ < 0 && (kind == 1 || kind == 2)) {
      compensationKind_ = kind;
      compensating_ = true;
      const int before = lines_.empty() ? 0 : static_cast<int>(lines_.size()) - 1;
      compensationStart_ = ownLine || !(lines_.empty() || lastStraight_) ? NextLineIndex() : before;
    } else if (compensating_ && endBefore_ < 0 && endOn_ < 0 && kind == 0) {
      compensating_ = false;
      if (ownDeparture_)
        endOn_ = NextLineIndex();
      else
        endBefore_ = static_cast<int>(lines_.size());
    }
  }

  // The first element's start: a rapid onto it, or a drilling contour's
  // first hole; a hole that does not follow on from the last one.
  void StartOrHole(const Ends& p, bool drilling) {
    const double tolerance = tolerance::kIsoCoordinateChange;
    if (first_) {
      first_ = false;
      const std::string start = Word(words_.first, p.sx) + Word(words_.second, words_.factor * p.sy);
      if (drilling)
        Hole(start, {p.sx, p.sy});
      else
        Block("G0" + start, true);
    } else if (drilling && (std::fabs(p.sx - hole_.x) > tolerance || std::fabs(p.sy - hole_.y) > tolerance)) {
      std::string words;
      if (std::fabs(p.sx - hole_.x) > tolerance) words += Word(words_.first, p.sx);
      if (std::fabs(p.sy - hole_.y) > tolerance) words += Word(words_.second, words_.factor * p.sy);
      Hole(words, {p.sx, p.sy});
    }
  }

  // The element's move to its end, when it changes a written coordinate.
  void Move(const TFormaGeom::GeomT& e, const Ends& p, bool drilling, bool ownLine) {
    const double tolerance = tolerance::kIsoCoordinateChange;
    std::string words;
    if (std::fabs(p.sx - p.ex) > tolerance) words += Word(words_.first, p.ex);
    if (std::fabs(p.sy - p.ey) > tolerance) words += Word(words_.second, words_.factor * p.ey);
    if (words.empty()) return;
    ownDeparture_ = ownLine && e.Kind != 0;
    if (drilling) {
      Hole(words, {p.ex, p.ey});
    } else if (e.ElementType != kArcType) {
      Block((e.Feed >= NoValue ? "G0" : "G1") + words, true);
    } else {
      const double i0 = e.Geometry[0] - p.sx, j0 = e.Geometry[1] - p.sy;
      Block((e.Geometry[2] < 0 ? "G2" : "G3") + words + Word(words_.centre1, i0) + Word(words_.centre2, j0), false);
    }
  }

  std::vector<std::string>& lines_;
  const PlaneWords words_;
  std::string name_, feedText_, feedWritten_;
  // The line that the compensation word goes on (-1 none yet) and its kind;
  // where it goes off: before the line endBefore_ a block "G40" of its own,
  // or " G40" on the line endOn_.
  int compensationStart_ = -1, compensationKind_ = 0;
  int endBefore_ = -1, endOn_ = -1;
  bool compensating_ = false;
  // The last line written is a straight move (G0 or G1), not an arc or a
  // hole.
  bool lastStraight_ = false;
  // The last element written was a departure line of the contour's own.
  bool ownDeparture_ = false;
  bool first_ = true;
  // Where the last hole of a drilling contour was written.
  kernel::Point hole_{0, 0};
};

// Where a closed contour is entered. A control that ends compensation in a
// corner stands, after the last element, at that element's end offset
// point: in an inside corner that lies on the first element's carrier, the
// radius deep in its wall, before the calling program's move after G40
// comes. So a closed compensated contour whose first point is a corner is
// written from the middle of its longest line, where the wall runs on
// smoothly and a lead square to it enters and leaves clear (the milling
// programs enter a closed piece so too); the export knows no tool, and the
// longest line leaves the most room for one. A contour without such a line
// is written from the middle of its longest arc, where a lead along the
// radius enters and leaves as clear: no lead is square to a corner, and one
// from outside onto a corner of two arcs passes it nearer than the tool's
// radius. Only a contour of elements too short to halve keeps its start and
// runs on over it to the middle of its first element, past where a control
// turns onto that element, and ends compensation there. A contour with its
// own approach or departure elements keeps them as they stand.
class ClosedEntry {
public:
  using Element = TFormaGeom::GeomT;

  static void Choose(std::vector<Element>& elements) {
    if (!StartsInACorner(elements)) return;
    std::optional<std::size_t> longest = Longest(elements, kLineType);
    if (!longest || !Halvable(elements[*longest])) longest = Longest(elements, kArcType);
    if (longest && Halvable(elements[*longest])) {
      auto [first, second] = Halves(elements[*longest]);
      const auto at = elements.begin() + static_cast<std::ptrdiff_t>(*longest);
      *at = std::move(second);
      std::rotate(elements.begin(), at, elements.end());
      elements.push_back(std::move(first));
    } else if (Halvable(elements.front())) {
      elements.push_back(Halves(elements.front()).first);
    }
  }

private:
  // The longest element of the type; none when there is none.
  static std::optional<std::size_t> Longest(const std::vector<Element>& elements, double Type) {
    std::optional<std::size_t> longest;
    double most = 0;
    for (std::size_t k = 0; k < elements.size(); ++k)
      if (elements[k].ElementType == Type && Length(elements[k]) > most) {
        most = Length(elements[k]);
        longest = k;
      }
    return longest;
  }
  static kernel::Point StartOf(const Element& e) {
    return kernel::StartPoint(ElementGeometryOf(e)).value_or(kernel::Point{});
  }
  static kernel::Point EndOf(const Element& e) {
    return kernel::EndPoint(ElementGeometryOf(e)).value_or(kernel::Point{});
  }
  static double Sweep(const Element& e) { return kernel::ShownArcSweep(e.Geometry[2], e.Geometry[3], e.Geometry[4]); }
  static double Length(const Element& e) {
    if (e.ElementType == kLineType) return kernel::Distance(StartOf(e), EndOf(e));
    return std::fabs(e.Geometry[2] * Sweep(e));
  }
  // A move a control makes: its ends apart.
  static bool Moves(const Element& e) { return kernel::Distance(StartOf(e), EndOf(e)) >= tolerance::kJoinGap; }
  // Both halves of the element are moves as written, at three decimals.
  static bool Halvable(const Element& e) {
    const auto [first, second] = Halves(e);
    auto written = [](const Element& h) {
      const kernel::Point s = StartOf(h), t = EndOf(h);
      return std::fabs(s.x - t.x) > tolerance::kIsoCoordinateChange ||
             std::fabs(s.y - t.y) > tolerance::kIsoCoordinateChange;
    };
    return written(first) && written(second);
  }
  // The element cut in two at the middle of its length or sweep.
  static std::pair<Element, Element> Halves(const Element& e) {
    Element first = e, second = e;
    const auto& g = e.Geometry;
    if (e.ElementType == kLineType) {
      first.Geometry[2] = second.Geometry[0] = (g[0] + g[2]) / 2;
      first.Geometry[3] = second.Geometry[1] = (g[1] + g[3]) / 2;
    } else {
      first.Geometry[4] = second.Geometry[3] = g[3] + Sweep(e) / 2;
    }
    return {first, second};
  }
  // One connected run of compensated lines and arcs of one side, none an
  // approach or departure element, that ends where it starts and turns
  // there.
  static bool StartsInACorner(const std::vector<Element>& elements) {
    if (elements.size() < 2) return false;
    const std::uint8_t kind = elements.front().Kind;
    if (kind != 1 && kind != 2) return false;
    for (std::size_t k = 0; k < elements.size(); ++k) {
      const Element& e = elements[k];
      if (e.Kind != kind || e.Marked) return false;
      if (k > 0 && kernel::Distance(EndOf(elements[k - 1]), StartOf(e)) >= tolerance::kJoinGap) return false;
    }
    if (kernel::Distance(EndOf(elements.back()), StartOf(elements.front())) >= tolerance::kJoinGap) return false;
    const auto head = std::find_if(elements.begin(), elements.end(), Moves);
    const auto tail = std::find_if(elements.rbegin(), elements.rend(), Moves);
    if (head == elements.end()) return false;
    const kernel::Point in = kernel::DirectionAt(ElementGeometryOf(*head), false);
    const kernel::Point out = kernel::DirectionAt(ElementGeometryOf(*tail), true);
    return kernel::Length(out - in) > tolerance::kSameDirection;
  }
};

}  // namespace

bool TFormaGeom::ContourToText(int Contour, int Dialect, std::vector<std::string>& Lines, const std::string& Extra,
                               const std::string& Name) {
  if (ElementCount <= 0 || Contour < 0) return false;
  Lines.clear();
  // Dialect 2 writes the turning words; its second coordinate is a diameter.
  const bool turning = Dialect == 2;
  const char* first = turning ? " v" : " x";
  const char* second = turning ? " w" : " y";
  const double factor = turning ? 2.0 : 1.0;
  constexpr int decimals = 6;

  const GeomT* previousWritten = nullptr;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* e = Element(i);
    if (!e || e->Contour != Contour) continue;
    const bool arc = e->ElementType == kArcType;
    if (e->ElementType != kLineType && !arc) continue;
    if (arc && std::fabs(e->Geometry[2]) < tolerance::kCoincident) continue;
    Ends p = EndsOf(*e);
    p.sy *= factor;
    p.ey *= factor;
    if (kernel::Distance({p.sx, p.sy}, {p.ex, p.ey}) == 0 && !Lines.empty()) continue;

    std::string suffix;
    if (arc) {
      const double sweep = kernel::ArcSweepAngle(e->Geometry[2], e->Geometry[3], e->Geometry[4]);
      suffix = "b" + Number(decimals, e->Geometry[2]);
      if (std::fabs(sweep) > std::numbers::pi) suffix += " 2";
    }
    if (!previousWritten) {
      static const char* const kinds[] = {"g40", "g41", "g42", "g81"};
      Lines.emplace_back(e->Kind <= 3 ? kinds[e->Kind] : "g40");
      if (!text::Trim(Extra).empty()) Lines.push_back("d" + Extra);
      Lines.push_back(
          Tidy(std::string(first) + Number(decimals, p.sx) + " " + second + Number(decimals, p.sy) + " "));
    }
    std::string line;
    if (std::fabs(p.sx - p.ex) > tolerance::kCoincident) line += std::string(first) + Number(decimals, p.ex) + " ";
    if (std::fabs(p.sy - p.ey) > tolerance::kCoincident) line += std::string(second) + Number(decimals, p.ey) + " ";
    line = Tidy(line + suffix);
    if (!line.empty()) Lines.push_back(std::move(line));
    previousWritten = e;

    // A gap to the next element of the contour starts a new piece there.
    for (std::int32_t j = i + 1; j <= ElementCount; ++j) {
      const GeomT* next = Element(j);
      if (!next) continue;
      if (next->Contour == Contour && (next->ElementType == kLineType || next->ElementType == kArcType)) {
        Ends q = EndsOf(*next);
        q.sy *= factor;
        if (std::hypot(q.sx - p.ex, q.sy - p.ey) >= tolerance::kJoinGap) {
          Lines.emplace_back("|");
          Lines.push_back(std::string(first) + Number(decimals, q.sx) + " " + second + Number(decimals, q.sy) + " ");
        }
      }
      break;
    }
  }
  if (Lines.empty()) return false;
  std::string name;
  for (char c : Name)
    if (c != '%') name += c;
  Lines.insert(Lines.begin(), "(" + std::string(text::Trim(name)) + ")");
  return true;
}

bool TFormaGeom::ContourToGCode(std::vector<std::string>& Lines, double Contour, double Plane) {
  const std::optional<PlaneWords> words = WordsOfPlane(Plane);
  if (!words) return false;
  if (Contour < 0 || ElementCount <= 0) return false;
  Lines.clear();
  const bool all = Contour == 0;
  std::vector<GeomT> elements;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* e = Element(i);
    if (Selected(e, Contour, all) && (e->ElementType == kLineType || e->ElementType == kArcType))
      elements.push_back(*e);
  }
  // Every element of the list is no one contour to enter.
  if (!all) ClosedEntry::Choose(elements);
  IsoContourWriter writer(Lines, *words);
  for (const GeomT& e : elements) writer.Add(e);
  writer.SwitchCompensation();
  writer.Frame(all ? 0 : Contour);
  return true;
}
