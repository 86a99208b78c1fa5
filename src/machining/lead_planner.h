#pragma once
// The leads of one interpreter run: the sizes its rows ask for, the pieces
// of every compensated contour they cut and the verdict on each row, each
// made once a run for every row and pass over the same contour with the
// same leads, and what the run leaves for the NC generators.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "machining/contour_leads.h"

class ContourIndex;

namespace leads {

// One connected piece (chain) of a contour: the store indexes of its first
// and last element; (0, 0) is none.
struct ChainT {
  std::int32_t First = 0;
  std::int32_t Last = 0;
};

// What the leads of each contour are made for, by contour number; those of
// a contour's depth passes under its number plus TFormaGeom::DerivedOffset.
using SizesT = std::map<int, SizeT>;

// A row cuts the contours Labels (rounded, 1 to 254; with Depth their depth
// passes) with a tool of Radius and the clearance of its safety distance:
// the leads of each are made at least that long, for the largest tool and
// the longest lead of all the rows noted, whichever row noted them.
void NoteRow(SizesT& Sizes, const std::vector<double>& Labels, bool Depth, double Radius, double Clearance);

// The planner of one run: made when the run starts, used up when it ends.
class PlannerT {
public:
  // Finds the elements of the contours of Geom through Contours (the
  // planner owns neither); the rows of the run ask for Sizes.
  PlannerT(const ContourIndex& Contours, const TFormaGeom& Geom, SizesT Sizes)
      : contours_(Contours), geom_(Geom), sizes_(std::move(Sizes)) {}

  // The connected pieces of contour n, in store order: runs of elements next
  // to each other in the store, each starting where the one before it ends.
  const std::vector<ChainT>& ChainsOf(int n);
  // The pieces of compensated contour n as the CN 91 and 92 rows of a tool
  // of Radius with Clearance cut them, and those of its depth passes.
  const std::vector<PieceT>& ChainPiecesOf(int n, double Radius, double Clearance);
  const std::vector<PieceT>& DepthPiecesOf(int n, double Radius, double Clearance);
  // The piece of the chain that starts at store index First as a tool of
  // Radius with Clearance cuts it; nullptr when none was planned.
  const PieceT* ChainPiece(std::int32_t First, double Radius, double Clearance) const;
  // Why a tool of Radius with Clearance cannot cut contour n (its depth
  // passes with Depth): the first of its pieces it cannot cut along the
  // leads; empty when it can.
  const std::string& Verdict(int n, bool Depth, double Radius, double Clearance);
  // The row of the label line LabelLine of the process list makes no move.
  void Refuse(std::size_t LabelLine, std::string Text);

  // The run ends: what it leaves for the NC generators, each contour's
  // pieces as its rows cut it (one subprogram serves them all). The planner
  // is used up: any further question is a programming error and throws.
  std::shared_ptr<ProgramLeadsT> Finish() &&;

private:
  // The contour, the largest tool radius and the lead length that a set of
  // pieces is made for.
  using PiecesKey = std::tuple<int, double, double>;

  // Throws once the run has ended.
  void Running() const;
  // What the leads of contour (or depth passes) n are made for: those the
  // rows noted, else a tool of Radius with Clearance.
  PiecesKey KeyOf(int n, int sized, double Radius, double Clearance) const;
  std::vector<const Source*> ElementsOf(int n) const;
  // The finished elements of contour n, indexed once a run for every piece
  // and row over it.
  const BoundaryT& BoundaryOf(int n);

  const ContourIndex& contours_;
  const TFormaGeom& geom_;
  SizesT sizes_;
  bool finished_ = false;
  std::map<int, std::vector<ChainT>> chains_;
  std::map<int, BoundaryT> boundaries_;
  std::map<PiecesKey, std::vector<PieceT>> chainPieces_, depthPieces_;
  // The piece of the chain starting at a store index in each set of pieces.
  std::map<std::pair<std::int32_t, PiecesKey>, const PieceT*> chainPiece_;
  // The chain pieces the generators are given for each contour: the first
  // made for it, the only ones where its rows noted their sizes.
  std::map<int, PiecesKey> published_;
  std::map<std::tuple<int, bool, double, double>, std::string> verdicts_;
  std::map<std::size_t, std::string> refused_;
};

}  // namespace leads
