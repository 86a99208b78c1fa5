#pragma once
// One index of the contour store built per generation (contour number to its
// elements in store order), shared by the TNC and the ISO milling writers so
// that no label scans the whole store.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "contours/element_ends.h"
#include "contours/geom_form.h"
#include "machining/contour_leads.h"

namespace nc {

// The moves of the label subprograms, alike in both milling programs.
namespace moves {

using element_ends::Point;

// Elements shorter than this are no move; coordinates that differ by no more
// are not written again.
constexpr double kShortest = 0.001;

inline double Apart(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline bool IsMove(const TFormaGeom::GeomT& e) { return e.ElementType == 1 || e.ElementType == 2; }

// True when a move of a contour with heights goes nowhere: its ends lie
// within kShortest in X and Y and, for a line, in Z too.
inline bool GoesNowhere(const TFormaGeom::GeomT& e, Point s, Point end) {
  const bool line = e.ElementType == 1;
  const double startZ = line ? e.Geometry[4] : e.Extra;
  return Apart(s, end) < kShortest && (!line || std::fabs(startZ - e.Extra) < kShortest);
}

// Appends X and then Y, each followed by its coordinate, for the coordinates
// that moved away from the reference; for a line under construction, so that
// the depth passes, one line per element, spare the temporaries.
void AppendChanged(std::string& Line, Point To, Point From, const char* X, const char* Y);

// The pieces of a led contour in order, each from where the tool goes down:
// down(point, first, previous) there (first for the contour's first piece,
// previous where the piece before came up), in(start, down, kind) for a
// lead-in, element(e, entry, closes) for each element (entry: its own
// approach line; closes: its own departure line), out(up, end) for a
// lead-out.
template <class Down, class In, class Element, class Out>
void WriteLedPieces(const std::vector<leads::PieceT>& Pieces, Down&& down, In&& in, Element&& element, Out&& out) {
  bool first = true;
  Point previous;
  for (const leads::PieceT& piece : Pieces) {
    if (piece.elements.empty()) continue;
    down(piece.Down(), first, previous);
    first = false;
    if (piece.in) in(piece.Start(), piece.Down(), piece.kind);
    for (std::size_t k = 0; k < piece.elements.size(); ++k)
      element(piece.elements[k], k == 0 && !piece.in, k + 1 == piece.elements.size() && !piece.out);
    if (piece.out) out(*piece.out, piece.End());
    previous = piece.Up();
  }
}

}  // namespace moves

class LabelContours {
public:
  using GeomT = TFormaGeom::GeomT;

  // Builds the index of the store (none: an empty index).
  void Index(const TFormaGeom* Store);
  // Positions of the elements of contour n (0..1254); nullptr when it has none.
  const std::vector<std::int32_t>* Of(std::int32_t n) const;
  const GeomT& At(std::int32_t Position) const { return *elements_[static_cast<std::size_t>(Position)]; }
  // How many elements the store holds.
  std::int32_t Count() const { return static_cast<std::int32_t>(elements_.size()); }
  bool ContourExists(std::int32_t n) const { return Of(n) != nullptr; }
  // The kind of the first element of contour n; -1 when there is none.
  int ContourKind(std::int32_t n) const;
  // The contour's name, that of contour n for its depth passes n+1000.
  std::string NameOf(std::int32_t n) const;
  // True when an element of contour n carries its own Z.
  bool HasHeights(std::int32_t n) const;

  // A line or an arc of a contour: its position in the store and its ends.
  struct MoveT {
    std::int32_t Position;
    const GeomT& Element;
    element_ends::Point Start, End;
  };
  // The lines and arcs of contour n in store order, for a range-for; each
  // move's ends are computed as it is reached.
  class Moves {
  public:
    class Iterator {
    public:
      Iterator(const LabelContours& Store, const std::int32_t* At, const std::int32_t* End)
          : store_(&Store), at_(At), end_(End) {
        SkipOthers();
      }
      MoveT operator*() const {
        const GeomT& e = store_->At(*at_);
        return {*at_, e, element_ends::StartOf(e), element_ends::EndOf(e)};
      }
      Iterator& operator++() {
        ++at_;
        SkipOthers();
        return *this;
      }
      bool operator!=(const Iterator& Other) const { return at_ != Other.at_; }

    private:
      void SkipOthers() {
        while (at_ != end_ && !moves::IsMove(store_->At(*at_))) ++at_;
      }
      const LabelContours* store_;
      const std::int32_t* at_;
      const std::int32_t* end_;
    };
    Iterator begin() const { return {store_, first_, last_}; }
    Iterator end() const { return {store_, last_, last_}; }

  private:
    friend class LabelContours;
    Moves(const LabelContours& Store, const std::vector<std::int32_t>* List)
        : store_(Store), first_(List ? List->data() : nullptr), last_(List ? List->data() + List->size() : nullptr) {}
    const LabelContours& store_;
    const std::int32_t* first_;
    const std::int32_t* last_;
  };
  Moves MovesOf(std::int32_t n) const { return Moves(*this, Of(n)); }
  // The compensation word of the line at Position of a contour with
  // heights: Left or Right where compensation of that kind starts after an
  // element without, Off where it ends before one without, else none.
  const char* CompensationWord(std::int32_t Position, const char* Left, const char* Right, const char* Off) const;

private:
  const TFormaGeom* store_ = nullptr;
  // The store's elements in store order, empty slots left out.
  std::vector<const GeomT*> elements_;
  // Per contour number 0..1254 the positions of its elements in elements_,
  // and whether one of them carries its own Z, noted as they are indexed.
  std::vector<std::vector<std::int32_t>> contours_;
  std::vector<std::uint8_t> heights_;
};

}  // namespace nc
