// Construction input: the click dispatch, picking, the commit of the box, the
// moves and the rotation, the grip edit's start, Escape and the cancel button.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/text.h"
#include "sketch/sketch_dialogs.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Ends closer than this meet at a corner.
constexpr double kCornerGap = 0.001;
// No sketch list holds a value at or beyond this.
constexpr double kValueLimit = 1e15;

using Geometry = std::array<double, 5>;

bool Storable(const Geometry& g) {
  return std::all_of(g.begin(), g.end(), [](double v) { return std::isfinite(v) && std::fabs(v) < kValueLimit; });
}

// A point (a line with equal ends) or an arc of radius 0.
bool Degenerate(double type, const Geometry& g) {
  if (type == kLineType) return g[0] == g[2] && g[1] == g[3];
  if (type == kArcType) return g[2] == 0;
  return false;
}

kernel::Point StartOf(double type, const Geometry& g) {
  if (type == kArcType) return kernel::Towards({g[0], g[1]}, std::fabs(g[2]), g[3]);
  return {g[0], g[1]};
}

kernel::Point EndOf(double type, const Geometry& g) {
  if (type == kArcType) return kernel::Towards({g[0], g[1]}, std::fabs(g[2]), g[4]);
  return {g[2], g[3]};
}

// The same element run the other way.
void Reverse(double type, Geometry& g) {
  if (type == kLineType) {
    std::swap(g[0], g[2]);
    std::swap(g[1], g[3]);
  } else if (type == kArcType) {
    std::swap(g[3], g[4]);
    g[2] = -g[2];
  }
}

ElementGeometry AsKernel(double type, const Geometry& g) { return {type, g[0], g[1], g[2], g[3], g[4]}; }

}  // namespace

// ---- The click dispatch ---------------------------------------------------

bool SketchConstructionForm::FormMouseUp(int Button, ui::ShiftState Shift, int X, int Y) {
  if (Tracing) {
    // A click into the drawing cancels the trace and does nothing else.
    Painting = false;
    return true;
  }
  // Only the left button constructs; the right one opens the pop-up menu.
  if (Button != mbLeft) return false;
  RefusalText.clear();
  ZoomDirection = 0;
  Timer.stop();
  MouseDownPixel = MousePixel = {X, Y};
  if (NavigateView(NavigateRelease, Shift, X, Y)) return true;
  // A drag or a wheel turn is no click.
  if (MouseMoved) return false;
  if (GroupBoxScan.Visible && SpeedButtonTextPos.Checked && !EditScan.Text.empty()) {
    // The click fixes the text's position.
    SpeedButtonTextPos.Checked = false;
  }
  DropStaleReferences();

  auto degenerate = [this](int k) { return Degenerate(Picks[k].ElementType, Picks[k].Geometry); };
  auto notLine = [this](int k) { return Picks[k].ElementType != kLineType; };
  auto notEnd = [this](int k) { return Picks[k].Grip != 1 && Picks[k].Grip != 2; };
  auto zeroArc = [this](int k) { return Picks[k].ElementType == kArcType && Picks[k].Geometry[2] == 0; };
  auto empty = [this](int k) { return Picks[k].ElementType == 0; };

  switch (CommandCode) {
  case 0: break;
  case 101: case 102: case 103: case 104: case 105: case 106: case GripEditCode: ConstructionClick(); break;
  case 201:
  case 301:
  case 303:
    if (empty(1))
      PickInto(1, degenerate);
    else
      ConstructionClick();
    break;
  case 202:
  case 203: {
    auto reject = [&](int k) { return (CommandCode == 203 && notEnd(k)) || degenerate(k); };
    if (CrossPoints.X1 != NoValue) {
      ConstructionClick();
    } else if (empty(1)) {
      PickInto(1, reject);
    } else {
      if (empty(2) && !PickInto(2, reject)) break;
      ComputeCrossPoints();
    }
    break;
  }
  case 204:
  case 206:
  case 207: {
    auto reject = [&](int k) { return (CommandCode == 207 && notLine(k)) || degenerate(k); };
    if (empty(1)) {
      PickInto(1, reject);
    } else if (empty(2)) {
      PickInto(2, reject);
      if (CommandCode != 204) OrientCornerPicks();
    } else {
      ConstructionClick();
    }
    break;
  }
  case 205:
    if (empty(1))
      PickInto(1, zeroArc);
    else if (empty(2))
      PickInto(2, zeroArc);
    else if (empty(3) && !LinkArcTyped())
      PickInto(3, degenerate);
    else
      ConstructionClick();
    break;
  case 302:
  case 304:
    if (!BasePointSet) {
      BasePoint = SnapPoint;
      BasePointSet = true;
    } else if (empty(1)) {
      if (PickInto(1, degenerate) && CommandCode == 304) {
        ReferenceAngle = kernel::DirectionAngle(BasePoint, SnapPoint);
        Repaint();
      }
    } else {
      ConstructionClick();
    }
    break;
  default: break;
  }
  return false;
}

void SketchConstructionForm::ConstructionClick() {
  SnapToElements();
  // What was just made lies under the pointer: the snap finds it at once, so
  // that the pop-up's commands apply to it.
  if (ApplyConstructionClick()) SnapToElements();
  Repaint();
}

template <class Reject>
bool SketchConstructionForm::PickInto(int Slot, Reject Rejected) {
  ActionElementExecute();
  if (Picks[Slot].ElementType != 0 && Rejected(Slot)) Picks[Slot] = PickElemT{};
  Repaint();
  return Picks[Slot].ElementType != 0;
}

// ---- Picking ----------------------------------------------------------------

void SketchConstructionForm::ActionElementExecute() {
  DropStaleReferences();
  const bool onCurves = CommandCode == 201 || CommandCode == 202 || CommandCode == 204 || CommandCode == 206 ||
                        CommandCode == 207 || CommandCode == 303 || (CommandCode == 205 && Picks[2].ElementType == 0);
  if (onCurves) SnapToElementCurves();
  [&] {
    if (SnapElementIndex == 0) return;
    if (Picks[1].ElementType != 0 && Picks[2].ElementType != 0 && Picks[3].ElementType != 0) {
      for (int k = 1; k <= 3; ++k) Picks[k] = PickElemT{};
      return;
    }
    ElementT* element = Elements.at(SnapElementIndex);
    if (!element || element->ElementType == 0) return;
    CurrentElement = element;
    for (int k = 1; k <= 3; ++k)
      if (Picks[k].ElementType == element->ElementType && Picks[k].Geometry == element->Geometry) {
        Picks[k] = PickElemT{};
        return;
      }
    for (int k = 1; k <= 3; ++k) {
      if (Picks[k].ElementType != 0) continue;
      Picks[k] = {element, element->ElementType, element->Geometry, static_cast<double>(element->Contour), SnapGrip,
                  SnapPoint};
      return;
    }
  }();
  Repaint();
}

void SketchConstructionForm::ComputeCrossPoints() {
  const auto crossings = kernel::IntersectElements(AsKernel(Picks[1].ElementType, Picks[1].Geometry),
                                                   AsKernel(Picks[2].ElementType, Picks[2].Geometry));
  if (!crossings.found) {
    Picks[1] = PickElemT{};
    Picks[2] = PickElemT{};
    return;
  }
  CrossPoints = {crossings.first.x, crossings.first.y, crossings.second.x, crossings.second.y};
  Repaint();
}

void SketchConstructionForm::OrientCornerPicks() {
  PickElemT& first = Picks[1];
  PickElemT& second = Picks[2];
  auto drop = [&] {
    first = PickElemT{};
    second = PickElemT{};
  };
  if (first.ElementType == 0 || second.ElementType == 0) return drop();
  const PointT s1 = StartOf(first.ElementType, first.Geometry), e1 = EndOf(first.ElementType, first.Geometry);
  const PointT s2 = StartOf(second.ElementType, second.Geometry), e2 = EndOf(second.ElementType, second.Geometry);
  // A later match overrides an earlier one.
  std::optional<PointT> corner;
  if (kernel::Distance(s2, s1) < kCornerGap) corner = s1;
  if (kernel::Distance(e2, s1) < kCornerGap) corner = s1;
  if (kernel::Distance(s2, e1) < kCornerGap) corner = e1;
  if (kernel::Distance(e2, e1) < kCornerGap) corner = e1;
  if (!corner) return drop();
  if (kernel::Distance(*corner, s1) == 0) Reverse(first.ElementType, first.Geometry);
  if (kernel::Distance(*corner, e2) < kCornerGap) Reverse(second.ElementType, second.Geometry);
}

// ---- The commit -------------------------------------------------------------

bool SketchConstructionForm::CommitConstruction(ElementT* Target) {
  if (Box.ResultType == 0) return true;
  if (!Storable(Box.ResultGeometry)) return false;
  if (Target) {
    if (ElementCount == 0) return true;
  } else {
    if (!AddSketchElement()) return true;
    Target = CurrentElement;
  }
  Target->ElementType = Box.ResultType;
  Target->Geometry = Box.ResultGeometry;
  Modified = true;
  return true;
}

bool SketchConstructionForm::ApplyConstructionClick() {
  DropStaleReferences();
  CellTextKept = false;
  KeptCellText.clear();
  auto keepCellText = [this] {
    CellTextKept = true;
    KeptCellText = StringGrid.Cells[0].size() > 1 ? text::Trim(StringGrid.Cells[0][1]) : std::string();
  };
  auto given = [this](const char* name) { return IsParameterGiven(name); };
  auto fill = [&](const char* nameX, const char* nameY, PointT p) {
    if (!given(nameX)) WriteParameterValue(nameX, p.x);
    if (!given(nameY)) WriteParameterValue(nameY, p.y);
  };
  const Geometry& g = Box.ResultGeometry;
  const PointT first{g[0], g[1]}, second{g[2], g[3]};
  auto radiusUsable = [&] { return g[2] != NoValue && g[2] != 0; };
  auto duplicating = [this] { return PCopy.Tag == 1; };
  // A new element, or the picked one replaced when it is free and no copy is
  // asked for.
  auto newOrReplace = [&](const PickElemT& pick) {
    return CommitConstruction(pick.Contour != 0 || duplicating() ? nullptr : pick.Element);
  };

  bool done = false;
  switch (CommandCode) {
  case 101:
    if (!given("X") && !given("Y")) fill("X", "Y", first);
    done = CommitConstruction(nullptr);
    break;
  case 102:
    if (given("X1") && given("Y1")) {
      if (kernel::Distance(first, second) != 0) {
        fill("X2", "Y2", second);
        done = CommitConstruction(nullptr);
      }
    } else {
      fill("X1", "Y1", first);
    }
    break;
  case 103:
    if (given("X") && given("Y")) {
      if (radiusUsable()) done = CommitConstruction(nullptr);
    } else {
      fill("X", "Y", first);
    }
    break;
  case 104:
    if (!given("X1") || !given("Y1")) {
      fill("X1", "Y1", CursorPoint);
    } else if (!given("X2") || !given("Y2")) {
      fill("X2", "Y2", CursorPoint);
    } else {
      fill("X3", "Y3", CursorPoint);
      if (radiusUsable()) done = CommitConstruction(nullptr);
    }
    break;
  case 105:
    if (!given("X") || !given("Y")) {
      fill("X", "Y", CursorPoint);
    } else if (radiusUsable()) {
      if (!given("R")) {
        WriteParameterValue("R", g[2]);
      } else if (!given("A1")) {
        WriteParameterValue("A1", g[3]);
      } else {
        if (!given("A2")) WriteParameterValue("A2", g[4]);
        done = CommitConstruction(nullptr);
      }
    }
    break;
  case 106:
    if (!given("X1") || !given("Y1")) {
      fill("X1", "Y1", CursorPoint);
    } else if (!given("X2") || !given("Y2")) {
      fill("X2", "Y2", CursorPoint);
    } else if (!given("R")) {
      WriteParameterValue("R", g[2]);
    } else if (radiusUsable() && Box.ResultType != 0) {
      // A radius too small for the chord leaves no arc: the typed values stay.
      done = CommitConstruction(nullptr);
    }
    break;
  case GripEditCode:
    if (EditElementIndex >= 1 && EditElementIndex <= ElementCount && Elements.at(EditElementIndex)) {
      done = CommitConstruction(Elements.at(EditElementIndex));
      if (done) ClearCommand();
    }
    break;
  case 201:
  case 202:
    if (Box.ResultType == kLineType) done = CommitConstruction(nullptr);
    break;
  case 203:
    if (Picks[1].Element && Picks[2].Element && Box.ResultType == kLineType) {
      // Both elements end at the crossing.
      std::array<Geometry, 3> moved{};
      for (int k = 1; k <= 2; ++k) {
        moved[k] = Picks[k].Element->Geometry;
        const int end = Picks[k].Grip == 2 ? 1 : 0;
        if (Picks[k].Element->ElementType == kLineType) {
          moved[k][2 * end] = first.x;
          moved[k][2 * end + 1] = first.y;
        } else if (Picks[k].Element->ElementType == kArcType) {
          moved[k][3 + end] = kernel::DirectionAngle({moved[k][0], moved[k][1]}, first);
        }
      }
      if (!Storable(moved[1]) || !Storable(moved[2])) break;
      for (int k = 1; k <= 2; ++k) Picks[k].Element->Geometry = moved[k];
      Modified = true;
      done = true;
    }
    break;
  case 204:
    if (Picks[2].Element) done = newOrReplace(Picks[2]);
    break;
  case 205:
    // A typed radius links with an arc of its own: it replaces a free
    // element picked into slot 3, else it is added.
    if (LinkArcTyped()) {
      keepCellText();
      done = newOrReplace(Picks[3]);
    } else if (Picks[3].Element) {
      done = newOrReplace(Picks[3]);
    }
    break;
  case 206:
  case 207:
    keepCellText();
    if (Box.ResultType != 0 && Storable(Box.ResultGeometry) && AddSketchElement()) {
      CurrentElement->ElementType = Box.ResultType;
      CurrentElement->Geometry = Box.ResultGeometry;
      done = true;
    }
    break;
  case 301:
  case 302:
    if (Picks[1].Element && (MoveVector.DX != 0 || MoveVector.DY != 0)) done = CommitTransform(false);
    break;
  case 303:
    if (Box.ResultType != 0) done = newOrReplace(Picks[1]);
    break;
  case 304:
    if (Picks[1].Element) done = CommitTransform(true);
    break;
  default: break;
  }

  if (done) {
    ClearParallelFlags();
    ClearParameterValues();
    ClearPicks();
    CompactSketchElements();
    Repaint();
  }
  if (CellTextKept && done && !StringGrid.Cells.empty() && StringGrid.Cells[0].size() > 1)
    StringGrid.Cells[0][1] = KeptCellText;
  return done;
}

// ---- Moves and the rotation -------------------------------------------------

bool SketchConstructionForm::IsInTransformSelection() {
  const PickElemT& pick = Picks[1];
  if (!pick.Element || !CurrentElement) return false;
  if (pick.Contour != 0) return CurrentElement->Contour == pick.Contour;
  return CurrentElement == pick.Element;
}

void SketchConstructionForm::PolarAboutBasePoint(PointT P, double& R, double& Phi) const {
  const double dx = P.x - BasePoint.x, dy = P.y - BasePoint.y;
  R = std::sqrt(dx * dx + dy * dy);
  if (dx > 0 && dy >= 0)
    Phi = std::atan(std::fabs(dy) / std::fabs(dx));
  else if (dx <= 0 && dy > 0)
    Phi = std::atan(std::fabs(dx) / std::fabs(dy)) + kPi / 2;
  else if (dx < 0 && dy <= 0)
    Phi = std::atan(std::fabs(dy) / std::fabs(dx)) + kPi;
  else if (dx >= 0 && dy < 0)
    Phi = std::atan(std::fabs(dx) / std::fabs(dy)) + 3 * kPi / 2;
  else
    Phi = 0;
  Phi -= ReferenceAngle;
}

bool SketchConstructionForm::RotateElementGeometry(double& ElementType, std::array<double, 5>& Geometry) {
  if ((ElementType != kLineType && ElementType != kArcType) || TargetAngle == NoValue) return false;
  auto rotated = [this](PointT p) {
    double r, phi;
    PolarAboutBasePoint(p, r, phi);
    return kernel::Towards(BasePoint, r, phi + TargetAngle);
  };
  std::array<double, 5>& g = Geometry;
  if (ElementType == kLineType) {
    const PointT a = rotated({g[0], g[1]}), b = rotated({g[2], g[3]});
    g = {a.x, a.y, b.x, b.y, g[4]};
    return true;
  }
  const PointT start = rotated(StartOf(kArcType, g)), end = rotated(EndOf(kArcType, g));
  const PointT centre = rotated({g[0], g[1]});
  g = {centre.x, centre.y, g[2], kernel::DirectionAngle(centre, start), kernel::DirectionAngle(centre, end)};
  return true;
}

bool SketchConstructionForm::CommitTransform(bool Rotation) {
  int number = static_cast<int>(std::lround(Picks[1].Contour));
  const bool duplicating = PCopy.Tag == 1;
  // Copies of a contour go under a number of their own; a plain move keeps
  // the contour's number.
  if (number != 0 && duplicating && !FindFreeContourNumber(number)) return false;
  // Every member's result first: a contour moves whole or not at all.
  struct Moved {
    ElementT* source;
    double type;
    Geometry geometry;
  };
  std::vector<Moved> moved;
  const std::int32_t count = ElementCount;
  for (std::int32_t i = 0; i <= count; ++i) {
    ElementT* source = Elements.at(i);
    if (!source) continue;
    CurrentElement = source;
    if (!IsInTransformSelection()) continue;
    double type = source->ElementType;
    Geometry geometry = source->Geometry;
    if (Rotation) {
      if (!RotateElementGeometry(type, geometry)) continue;
    } else if (type == kLineType) {
      geometry[0] += MoveVector.DX;
      geometry[1] += MoveVector.DY;
      geometry[2] += MoveVector.DX;
      geometry[3] += MoveVector.DY;
    } else {
      geometry[0] += MoveVector.DX;
      geometry[1] += MoveVector.DY;
    }
    if (!Storable(geometry)) {
      RefusalText = sketch::Message(&sketch::MessageInfoT::SketchValueOutOfRange);
      return false;
    }
    moved.push_back({source, type, geometry});
  }
  // Copies that would not all fit make none.
  if (duplicating && ElementCount + static_cast<std::int32_t>(moved.size()) > MaxElements) return false;
  for (const Moved& m : moved) {
    ElementT* target = m.source;
    if (duplicating) {
      if (!AddSketchElement()) return false;
      target = CurrentElement;
      target->Contour = number;
    }
    target->ElementType = m.type;
    target->Geometry = m.geometry;
    Modified = true;
  }
  return true;
}

// ---- Duplicate, the grip edit, Escape and cancel ----------------------------

void SketchConstructionForm::PCopyClick() {
  const bool duplicates = CommandCode == 204 || CommandCode == 205 || CommandCode == 206 ||
                          (CommandCode >= 301 && CommandCode <= 304);
  if (!duplicates) return;
  PCopy.Tag = 1;
  ApplyConstructionClick();
  PCopy.Tag = 0;
}

void SketchConstructionForm::ActionEditExecute() {
  if (!ActionEdit.Visible || ElementCount == 0) return;
  if (CommandCode != 0) {
    CancelCommandStep();
    CancelCommandStep();
    SnapToElements();
  }
  DropStaleReferences();
  ElementT* element = SnapElementIndex > 0 ? Elements.at(SnapElementIndex) : nullptr;
  if (!element) return;
  CurrentElement = element;
  if (element->Contour != 0) return;
  EditElementIndex = SnapElementIndex;
  EditGrip = SnapGrip;
  EditGripPoint = SnapPoint;
  const Geometry& g = element->Geometry;
  const bool point = element->ElementType == kLineType && g[0] == g[2] && g[1] == g[3];
  if (point) EditGrip = -1;

  std::vector<const char*> names;
  if (point) {
    names = {"X", "Y"};
  } else if (element->ElementType == kLineType) {
    switch (EditGrip) {
    case 1: case 2: names = {"X", "Y", "L"}; break;
    case 3: names = {"A", "IA", "L"}; break;
    case 4: case 7: names = {"IY"}; break;
    case 5: names = {"X"}; break;
    case 6: case 9: names = {"IX"}; break;
    case 8: names = {"Y"}; break;
    default: break;
    }
  } else if (element->ElementType == kArcType) {
    switch (EditGrip) {
    case 1: names = {"X1", "Y1"}; break;
    case 2: names = {"X2", "Y2"}; break;
    case 3: names = {"R", "D"}; break;
    case 4: names = {"A1"}; break;
    case 5: names = {"A2"}; break;
    case 6: names = {"A"}; break;
    case 7: names = {"L"}; break;
    case 8: case 10: names = {"J"}; break;
    case 9: case 11: names = {"I"}; break;
    case 12: case 14: names = {"X"}; break;
    case 13: case 15: names = {"Y"}; break;
    default: break;
    }
  }
  for (std::size_t c = 0; c < names.size() && c < StringGrid.Cells.size(); ++c)
    StringGrid.Cells[c][0] = names[c];
  if (EditGrip > 0 || EditGrip == -1) CommandCode = GripEditCode;
  for (auto& column : StringGrid.Cells)
    if (!column.empty())
      std::transform(column[0].begin(), column[0].end(), column[0].begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  StringGrid.Col = 0;
  StringGrid.Row = 1;
}

void SketchConstructionForm::StepBack() {
  ClearParallelFlags();
  [&] {
    if (NewContourCount > 0) {
      NewContourElements.Remove(NewContourCount);
      NewContourElements.Compact();
      return;
    }
    bool picked = false;
    for (int k = 1; k <= 3; ++k) picked = picked || Picks[k].ElementType != 0;
    if (CommandCode != 0) {
      if (picked) {
        ClearPicks();
        ClearConstructionBox();
        if (CommandCode >= 301 && CommandCode <= 304) CancelCommandStep();
      } else {
        CancelCommandStep();
      }
      return;
    }
    if (SpeedButtonWindow.Checked) {
      SpeedButtonWindow.Checked = false;
      return;
    }
    Painting = false;
    Timer.stop();
    ResetSnapState();
    if (ElementPickMode || ElementHit) {
      ElementPickMode = false;
      ElementHit = false;
    } else if (picked) {
      for (int k = 3; k >= 1; --k)
        if (Picks[k].ElementType != 0) {
          Picks[k] = PickElemT{};
          break;
        }
    } else if (EditElementIndex == 0) {
      SpeedButtonTextPos.Checked = false;
      MouseDownPixel = MousePixel;
    } else {
      EditElementIndex = 0;
    }
  }();
  Repaint();
}

void SketchConstructionForm::SpeedButtonAbortClick() {
  if (NewContourCount > 0) {
    ClearNewContourElements();
    Repaint();
    return;
  }
  bool picked = false;
  for (std::size_t k = 1; k < Picks.size(); ++k) picked = picked || Picks[k].ElementType != 0;
  if (CommandCode > 0 && picked) {
    ClearPicks();
    ClearConstructionBox();
    // Other commands keep their values; a move or rotation also goes one
    // level back.
    if (CommandCode < 301 || CommandCode > 304) {
      Repaint();
      return;
    }
  }
  CancelCommandStep();
  Repaint();
}

const ui::HandlerTable<SketchConstructionForm>& SketchConstructionForm::ConstructionHandlers() {
  static const ui::HandlerTable<SketchConstructionForm> table = {
      {"SpeedButtonAbort", &SketchConstructionForm::SpeedButtonAbortClick},
      {"PCopy", &SketchConstructionForm::PCopyClick},
      {"ActionEdit", &SketchConstructionForm::ActionEditExecute},
  };
  return table;
}
