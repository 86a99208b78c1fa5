/*
 * Plans the lead-in and lead-out pieces of compensated contours for one interpreter run. NoteRow
 * gathers the largest radius and lead length per contour before the planner is built, and KeyOf
 * lets those noted sizes override a row's own. PlannerT caches each contour's chains, boundary,
 * chain and depth pieces and verdicts in maps, so each is built on first request and reused
 * afterwards. Finish moves the published chain pieces and the refusals into a ProgramLeadsT, after
 * which Running makes every guarded call throw.
 */
#include "machining/lead_planner.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "machining/contour_index.h"

namespace leads {

namespace {

using kernel::Point;

// Both ends fall back to a default Point when the kernel yields none for the element.
Point StartOf(const Source& e) { return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{}); }
Point EndOf(const Source& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{}); }

}  // namespace

void NoteRow(SizesT& Sizes, const std::vector<double>& Labels, bool Depth, double Radius, double Clearance) {
  for (double n : Labels) {
    // The label is truncated by the cast, so 3.7 counts as contour 3. Depth passes are stored
    // under 3 + DerivedOffset, which keeps them apart from the contour's own entry.
    if (n < 1 || n > 254) continue;
    SizeT& size = Sizes[static_cast<int>(n) + (Depth ? TFormaGeom::DerivedOffset : 0)];
    // Both maxima are kept separately, so they can come from different rows. A row with radius 2
    // and clearance 1.5, plus a row with radius 3 and clearance 0.2, give radius 3 and length 3.5.
    size.radius = std::max(size.radius, Radius);
    size.length = std::max(size.length, Radius + Clearance);
  }
}

void PlannerT::Running() const {
  if (finished_) throw std::logic_error("the leads of an interpreter run are asked for after the run");
}

PlannerT::PiecesKey PlannerT::KeyOf(int n, int sized, double Radius, double Clearance) const {
  const auto it = sizes_.find(sized);
  // When no row noted contour `sized`, the caller's own tool and clearance are used.
  const SizeT size = it != sizes_.end() ? it->second : SizeT{Radius, Radius + Clearance};
  return {n, size.radius, size.length};
}

const std::vector<ChainT>& PlannerT::ChainsOf(int n) {
  Running();
  // The result is cached on the first call, even when it is empty because the index has no list
  // for n.
  const auto [known, fresh] = chains_.try_emplace(n);
  std::vector<ChainT>& chains = known->second;
  if (!fresh) return chains;
  const std::vector<std::int32_t>* list = contours_.Of(n);
  if (!list) return chains;
  // Store index 0 means "none", so the first element always starts a chain.
  std::int32_t previous = 0;
  for (std::int32_t k : *list) {
    // An element starts a chain unless the element before it (empty slots
    // passed over) is of the same contour and ends where it starts.
    const bool continues = previous != 0 && contours_.Previous(k) == previous &&
                           kernel::Distance(EndOf(*geom_.Element(previous)), StartOf(*geom_.Element(k))) <=
                               tolerance::kJoinGap;
    if (!continues) {
      // A new chain closes the open one at the element seen last.
      if (!chains.empty()) chains.back().Last = previous;
      chains.push_back({k, 0});
    }
    previous = k;
  }
  chains.back().Last = previous;
  return chains;
}

std::vector<const Source*> PlannerT::ElementsOf(int n) const {
  std::vector<const Source*> elements;
  if (const std::vector<std::int32_t>* list = contours_.Of(n))
    for (std::int32_t k : *list) elements.push_back(geom_.Element(k));
  return elements;
}

const BoundaryT& PlannerT::BoundaryOf(int n) {
  if (const auto known = boundaries_.find(n); known != boundaries_.end()) return known->second;
  return boundaries_.try_emplace(n, ElementsOf(n)).first->second;
}

const std::vector<PieceT>& PlannerT::ChainPiecesOf(int n, double Radius, double Clearance) {
  Running();
  const PiecesKey key = KeyOf(n, n, Radius, Clearance);
  const auto [known, fresh] = chainPieces_.try_emplace(key);
  std::vector<PieceT>& pieces = known->second;
  if (!fresh) return pieces;
  const std::vector<ChainT>& chains = ChainsOf(n);
  const BoundaryT& contour = BoundaryOf(n);
  // The size comes from the key, so a noted size wins over Radius and Clearance.
  const SizeT size{std::get<1>(key), std::get<2>(key)};
  for (const ChainT& chain : chains) {
    std::vector<const Source*> elements;
    // Store indexes from First to Last inclusive; empty slots are skipped.
    for (std::int32_t k = chain.First; k <= chain.Last; ++k)
      if (const Source* e = geom_.Element(k)) elements.push_back(e);
    pieces.push_back(PlanPiece(elements, contour, size));
  }
  // Pointers are taken only after every push_back, because growing the vector would invalidate
  // earlier ones.
  for (std::size_t i = 0; i < chains.size(); ++i) chainPiece_[{chains[i].First, key}] = &pieces[i];
  // Only the first key built for a contour is published; later sizes leave it as it is.
  published_.try_emplace(n, key);
  return pieces;
}

const std::vector<PieceT>& PlannerT::DepthPiecesOf(int n, double Radius, double Clearance) {
  Running();
  // The size is looked up under the depth-pass entry, but the key keeps n. The separate
  // depthPieces_ map stops it colliding with the chain pieces.
  const PiecesKey key = KeyOf(n, n + TFormaGeom::DerivedOffset, Radius, Clearance);
  const auto [known, fresh] = depthPieces_.try_emplace(key);
  std::vector<PieceT>& pieces = known->second;
  if (!fresh) return pieces;
  const BoundaryT& contour = BoundaryOf(n);
  const SizeT size{std::get<1>(key), std::get<2>(key)};
  // The pieces as the depth passes cut them: runs of the contour's elements
  // in store order, each starting where the one before it ends.
  std::vector<const Source*> piece;
  const Source* previous = nullptr;
  for (const Source* e : ElementsOf(n)) {
    // Unlike ChainsOf, this does not check the contour's Previous link; only a gap wider than
    // kJoinGap splits the elements.
    if (previous && kernel::Distance(EndOf(*previous), StartOf(*e)) > tolerance::kJoinGap) {
      pieces.push_back(PlanPiece(piece, contour, size));
      piece.clear();
    }
    piece.push_back(e);
    previous = e;
  }
  // Flushes the last run, unless the contour has no elements.
  if (!piece.empty()) pieces.push_back(PlanPiece(piece, contour, size));
  return pieces;
}

const PieceT* PlannerT::ChainPiece(std::int32_t First, double Radius, double Clearance) const {
  Running();
  const Source* first = geom_.Element(First);
  if (!first) return nullptr;
  // The key is rebuilt from the element's own contour, so a lookup succeeds only after
  // ChainPiecesOf has run for that contour and size.
  const auto planned = chainPiece_.find({First, KeyOf(first->Contour, first->Contour, Radius, Clearance)});
  return planned == chainPiece_.end() ? nullptr : planned->second;
}

const std::string& PlannerT::Verdict(int n, bool Depth, double Radius, double Clearance) {
  Running();
  // Rows of the same tool and clearance on a contour share its verdict.
  auto [verdict, fresh] = verdicts_.try_emplace({n, Depth, Radius, Clearance});
  if (!fresh) return verdict->second;
  const BoundaryT& boundary = BoundaryOf(n);
  // The first piece Judge rejects decides the verdict; if none is rejected, the verdict stays
  // empty.
  for (const PieceT& piece : Depth ? DepthPiecesOf(n, Radius, Clearance) : ChainPiecesOf(n, Radius, Clearance))
    if (std::string why = Judge(piece, boundary, Radius, Clearance); !why.empty()) {
      verdict->second = std::move(why);
      break;
    }
  return verdict->second;
}

void PlannerT::Refuse(std::size_t LabelLine, std::string Text) {
  Running();
  // A second refusal for the same label line replaces the first.
  refused_[LabelLine] = std::move(Text);
}

std::shared_ptr<ProgramLeadsT> PlannerT::Finish() && {
  Running();
  finished_ = true;
  auto done = std::make_shared<ProgramLeadsT>();
  // Every published key was inserted into chainPieces_ alongside it, so at() finds it; the pieces
  // are moved out.
  for (const auto& [n, key] : published_) done->Contours[n] = std::move(chainPieces_.at(key));
  done->Refused = std::move(refused_);
  return done;
}

}  // namespace leads
