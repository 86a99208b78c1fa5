#pragma once
// The leads of one interpreter run: the sizes its rows ask for, the pieces
// of every compensated contour they cut and the verdict on each row, each
// made once a run for every row and pass over the same contour, and what
// the run leaves for the NC generators.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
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

class PlannerT {
public:
  // Finds the contours' elements through Contours, which the planner does
  // not own.
  explicit PlannerT(const ContourIndex& Contours) : contours_(Contours) {}

  // A run over the contours of Geom begins: whatever the last one planned is
  // forgotten.
  void Start(const TFormaGeom& Geom);
  // A row cuts the contours Labels (rounded, 1 to 254; with Depth their
  // depth passes) with a tool of Radius and the clearance of its safety
  // distance: the leads of each are made at least that long.
  void NoteRow(const std::vector<double>& Labels, bool Depth, double Radius, double Clearance);
  // What the leads of contour n are made for: the largest tool and lead of
  // the rows noted, else a tool of Radius with Clearance.
  SizeT SizeOf(int n, double Radius, double Clearance) const;

  // The connected pieces of contour n, in store order: runs of elements next
  // to each other in the store, each starting where the one before it ends.
  const std::vector<ChainT>& ChainsOf(int n);
  // The pieces of compensated contour n as the CN 91 and 92 rows cut them,
  // and those of its depth passes, for a tool of Radius with Clearance.
  const std::vector<PieceT>& ChainPiecesOf(int n, double Radius, double Clearance);
  const std::vector<PieceT>& DepthPiecesOf(int n, double Radius, double Clearance);
  // The piece of the chain that starts at store index First; nullptr when
  // none was planned.
  const PieceT* ChainPiece(std::int32_t First) const;
  // Why a tool of Radius with Clearance cannot cut contour n (its depth
  // passes with Depth): the first of its pieces it cannot cut along the
  // leads; empty when it can.
  const std::string& Verdict(int n, bool Depth, double Radius, double Clearance);
  // The row of the label line LabelLine of the process list makes no move.
  void Refuse(std::size_t LabelLine, std::string Text);

  // The run ends: what it leaves for the NC generators. The sizes noted stay
  // until the next run starts.
  std::shared_ptr<const ProgramLeadsT> Finish();

private:
  std::vector<const Source*> ElementsOf(int n) const;
  // The finished elements of contour n, indexed once a run for every piece
  // and row over it.
  const BoundaryT& BoundaryOf(int n);

  const ContourIndex& contours_;
  const TFormaGeom* geom_ = nullptr;
  std::shared_ptr<ProgramLeadsT> leads_;
  std::map<int, SizeT> sizes_;
  std::map<int, std::vector<ChainT>> chains_;
  std::map<int, BoundaryT> boundaries_;
  // Pieces point into leads_ (the chains') and into depthPieces_.
  std::map<std::int32_t, const PieceT*> chainPieces_;
  std::map<int, std::vector<PieceT>> depthPieces_;
  std::map<std::tuple<int, bool, double, double>, std::string> verdicts_;
};

}  // namespace leads
