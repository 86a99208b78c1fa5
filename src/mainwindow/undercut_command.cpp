// "Удалить поднутрения" (Remove undercuts): the construction buffer, read as a
// turning contour, loses the parts that run back against its main direction.
#include <cstdint>

#include "contours/geom_form.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"

namespace {

TFormaTurn::ElementT AsTurnElement(const MainBufferForm::BufferElementT& b) {
  TFormaTurn::ElementT e;
  e.ElementType = b.ElementType;
  e.Geometry = b.Geometry;
  return e;
}

bool IsLineOrArc(double type) { return type == kLineType || type == kArcType; }

}  // namespace

void MainBufferForm::SpeedButtonHintClick() {
  TFormaGeom& geom = *FormaGeom;
  TFormaTurn& turn = *FormaTurn;

  // The compiled contours are freed below; whichever way the command ends,
  // the repaint tick compiles them again from their texts. The lists of the
  // turning window are only this command's scratch.
  struct Finish {
    TForma& Form;
    TFormaTurn& Turn;
    ~Finish() {
      Turn.ClearTurnLists();
      Form.TimerRepaint.armOnce();
    }
  } finish{Main(), turn};

  // A compilation that is running would touch the elements freed here.
  geom.Busy = 0;
  geom.FreeElements();
  turn.ClearTurnLists();

  bool lineOrArcSeen = false;
  std::uint8_t compensation = 0;
  double startX = 0, startY = 0, endX = 0, endY = 0;
  for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
    const BufferElementT* b = Buffer.at(i);
    if (!b) continue;
    if (!turn.AddContourElement()) return;  // the buffer stays as it is
    const TFormaTurn::ElementT e = AsTurnElement(*b);
    *turn.ContourElements.Current = e;
    if (!IsLineOrArc(b->ElementType)) continue;
    if (!lineOrArcSeen) {
      lineOrArcSeen = true;
      compensation = b->Compensation;
      const turn::Point s = turn::StartOf(e);
      startX = s.x;
      startY = s.y;
    }
    const turn::Point p = turn::EndOf(e);
    endX = p.x;
    endY = p.y;
  }
  for (std::int32_t i = 1; i <= turn.ContourElements.Count; ++i)
    if (TFormaTurn::ElementT* c = turn.ContourElements.Element(i)) c->Compensation = compensation;

  if (!turn.RemoveUndercuts(startX, startY, endX, endY)) return;

  // Only a contour that fits replaces the buffer.
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= turn.ContourElements.Count; ++i)
    if (turn.ContourElements.Element(i)) ++count;
  if (count > BufferLimit) return;

  ClearContourBuffer();
  for (std::int32_t i = 1; i <= turn.ContourElements.Count; ++i) {
    const TFormaTurn::ElementT* c = turn.ContourElements.Element(i);
    if (!c) continue;
    if (!AddBufferElement()) return;
    CurrentBufferElement->ElementType = c->ElementType;
    CurrentBufferElement->Geometry = c->Geometry;
    CurrentBufferElement->Compensation = compensation;
  }
}
