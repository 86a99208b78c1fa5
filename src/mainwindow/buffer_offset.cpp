// Whole-contour edits of the construction buffer: the contour moved and
// offset element by element, and the contour run the other way round.
//
// The offset is built element by element (a line moved sideways, an arc's
// radius changed) and neighbours are joined at the crossing of their
// carriers, the same rules the tool-centre path follows, so that what the
// preview shows is what the path check and the NC output will see.
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"
#include "core/offset_joins.h"
#include "mainwindow/main_form.h"

namespace {

using kernel::Point;
using BufferElementT = MainBufferForm::BufferElementT;
constexpr double kPi = std::numbers::pi;

// Ends of neighbours closer than this are already joined.
constexpr double kAlreadyJoined = 0.0001;
// Sweeps closer than this are equal.
constexpr double kAngleTie = 1e-7;
// An offset arc of a smaller radius is dropped.
constexpr double kSmallestRadius = 0.001;

bool IsLine(const BufferElementT& e) { return e.ElementType == kLineType; }
bool IsArc(const BufferElementT& e) { return e.ElementType == kArcType; }

Point LineStart(const BufferElementT& e) { return {e.Geometry[0], e.Geometry[1]}; }
Point LineEnd(const BufferElementT& e) { return {e.Geometry[2], e.Geometry[3]}; }
double LineAngle(const BufferElementT& e) { return kernel::DirectionAngle(LineStart(e), LineEnd(e)); }
double SweepOf(const BufferElementT& e) {
  return std::fabs(kernel::ArcSweepAngle(e.Geometry[2], e.Geometry[3], e.Geometry[4]));
}

// The check of an arc whose start a join moved: true when the join turned
// it round, so that it has no place in the offset contour, that is when its
// sweep before and after lie on different sides of a half turn, each clear
// of it.
bool CheckJoinedArc(double before, double after) {
  return (before < kPi - kAngleTie && after > kPi + kAngleTie) ||
         (before > kPi + kAngleTie && after < kPi - kAngleTie);
}

}  // namespace

BufferElementT* MainBufferForm::LastOffsetElement() const {
  for (std::int32_t i = OffsetBuffer.Count; i >= 1; --i)
    if (BufferElementT* e = OffsetBuffer.at(i)) return e;
  return nullptr;
}

MainBufferForm::JoinOutcome MainBufferForm::JoinOffsetElement(BufferElementT& next) {
  BufferElementT* previous = LastOffsetElement();
  if (!previous) return JoinOutcome::Kept;
  // An arc whose start the join moves may be turned round by it; it then
  // has no place in the offset contour.
  const double sweepBefore = IsArc(next) ? SweepOf(next) : 0;
  switch (JoinAtCrossing(*previous, next, kAlreadyJoined)) {
    case CarrierJoin::Met:
    case CarrierJoin::OneDirection:
      return JoinOutcome::Kept;
    case CarrierJoin::NoCrossing:
      return JoinOutcome::Failed;
    case CarrierJoin::Joined:
      break;
  }
  return IsArc(next) && CheckJoinedArc(sweepBefore, SweepOf(next)) ? JoinOutcome::Dropped : JoinOutcome::Kept;
}

MainBufferForm::OffsetResult MainBufferForm::ShiftOffsetContour(double FX, double FY, double FE) {
  ClearOffsetBuffer();
  if (FX == NoValue) FX = 0;
  if (FY == NoValue) FY = 0;
  if (FE == NoValue) FE = 0;
  std::uint8_t kind = 0;
  for (std::int32_t i = 1; i <= Buffer.Count; ++i)
    if (const BufferElementT* e = Buffer.at(i)) {
      kind = e->Compensation;
      break;
    }
  const double offset = kind == 2 ? -FE : kind == 0 ? 0 : FE;
  OffsetResult result;
  for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
    const BufferElementT* source = Buffer.at(i);
    if (!source) continue;
    BufferElementT e;
    e.ElementType = source->ElementType;
    e.Geometry = source->Geometry;
    e.Compensation = kind;
    if (IsLine(e)) {
      if (kernel::Distance(LineStart(e), LineEnd(e)) == 0) continue;
      const double a = LineAngle(e) + kPi / 2;
      const double sideX = offset * std::cos(a), sideY = offset * std::sin(a);
      for (int k : {0, 2}) {
        e.Geometry[k] = e.Geometry[k] + FX + sideX;
        e.Geometry[k + 1] = e.Geometry[k + 1] + FY + sideY;
      }
    } else if (IsArc(e)) {
      if (SweepOf(e) < kAngleTie) continue;
      const double r = e.Geometry[2], shifted = r - offset;
      if ((r > 0 && shifted < 0) || (r < 0 && shifted > 0)) return result;
      if (std::fabs(shifted) < kSmallestRadius) continue;
      e.Geometry[0] += FX;
      e.Geometry[1] += FY;
      e.Geometry[2] = shifted;
    }
    if (offset != 0) {
      const JoinOutcome join = JoinOffsetElement(e);
      if (join == JoinOutcome::Failed) return result;
      if (join == JoinOutcome::Dropped) continue;
    }
    if (!AddOffsetBufferElement()) return result;
    CurrentOffsetElement->ElementType = e.ElementType;
    CurrentOffsetElement->Geometry = e.Geometry;
    CurrentOffsetElement->Compensation = kind;
    result.Produced = true;
  }
  result.Complete = true;
  return result;
}

void MainBufferForm::ActionKonturDirectExecute() {
  TForma& form = Main();
  const BufferElementT* last = LastBufferElement();
  if (!last) return;
  const std::int32_t group = last->Group;
  const std::uint8_t compensation = last->Compensation;
  // The tool-centre list holds the reversed elements meanwhile.
  form.ClearEquidistantElements();
  bool copied = true;
  for (std::int32_t i = Buffer.Count; i >= 1 && copied; --i) {
    const BufferElementT* e = Buffer.at(i);
    if (!e) continue;
    if (!(copied = form.AddEquidistantElement())) break;
    auto& r = *form.CurrentEquidistantElement;
    r.Flag = e->Enabled;
    r.Geometry = {};
    const auto& g = e->Geometry;
    if (IsLine(*e)) {
      r.ElementType = kLineType;
      r.Geometry = {g[2], g[3], g[0], g[1], g[4], 0};
    } else if (IsArc(*e)) {
      r.ElementType = kArcType;
      r.Geometry = {g[0], g[1], -g[2], g[4], g[3], 0};
    } else {
      r.ElementType = 0;
    }
  }
  if (copied) {
    ClearContourBuffer();
    for (std::int32_t i = 1; i <= form.EquidistantCount; ++i) {
      const auto* r = form.EquidistantElement(i);
      if (!r) continue;
      if (!AddBufferElement()) break;
      BufferElementT& e = *CurrentBufferElement;
      e.Enabled = r->Flag;
      e.Group = group;
      e.Compensation = compensation;
      e.ElementType = r->ElementType;
      std::copy_n(r->Geometry.begin(), 5, e.Geometry.begin());
    }
  }
  form.ClearEquidistantElements();
  Repaint();
}
