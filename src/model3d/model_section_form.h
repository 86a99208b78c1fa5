#pragma once
// What the model window's frame shows over the model: the sections with
// their bars and clip planes, the holes marked from a picked plane or edge,
// the blank, and the markers of picks and fixes.
#include <array>
#include <cstdint>
#include <vector>

#include "model3d/model_extract_form.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"

class ModelSectionForm : public ModelExtractForm {
public:
  ui::Action Plan, ButtonPlanClose;
  // The section buttons (tag 1 at rest).
  ui::Action SpeedButtonPlan1, SpeedButtonPlan2, SpeedButtonPlan3, SpeedButtonPlan4;
  ui::ScrollBar ScrollBarPlanA, ScrollBarPlanX, ScrollBarPlanY, ScrollBarPlanZ;

  // ---- Sections (model_sections.cpp) ----

  // The bars' axis offsets (the rounded box minimum), the active axis (1 X,
  // 2 Y, 3 Z, 0 none) with its coordinate, and the slice's half-width.
  struct SectionT {
    std::array<double, 3> Offset{};
    int Axis = 0;
    double Coordinate = 0;
    double HalfWidth = 0;
  };
  SectionT Section;
  // The frame's section set-up at scale Scale: the bars re-initialised when
  // the X bar's tag asks for it, then the active section read.
  void SectionSetup(double Scale);
  // Moving one of the bars X, Y, Z puts the other two at their lowest
  // position, so that one section at most is active.
  void ScrollBarPlanXScroll(ui::ScrollBar& Sender);
  template <ui::ScrollBar ModelSectionForm::*Bar>
  void SectionBarScroll() {
    ScrollBarPlanXScroll(this->*Bar);
  }
  void ScrollBarPlanAScroll();
  // The clip planes of SectionState (1 slice, 2 cut): A, B, C, D keeping
  // A·x + B·y + C·z + D >= 0. Plane 1 is set by the slice only.
  struct ClipPlanesT {
    bool SetPlane0 = false, SetPlane1 = false;
    std::array<double, 4> Plane0{}, Plane1{};
  };
  ClipPlanesT SectionClipPlanes() const;
  // "   x" and the coordinate with 3 decimals.
  void ShowSectionInfo();
  void ResetSectionButtons();
  void ResetSectionBars();
  void PlanClick();
  void ButtonPlanCloseClick();
  void SpeedButtonPlan1Click();
  void SpeedButtonPlan2Click();
  void SpeedButtonPlan3Click();
  void SpeedButtonPlan4Click();

  // ---- Markers (model_markers.cpp; drawn by model_markers_paint.cpp) ----

  // One thing DrawMarkers draws. Sizes are in projection units (the drawing
  // divides them by the frame scale), lengths in model units.
  struct MarkerT {
    enum KindT { Sphere, Segment, AxisCylinder, Line, Circle, EdgePolyline, LoopPolyline, HoleMarkers };
    KindT Kind = Sphere;
    int Code = 0;       // a sphere's colour code
    double Size = 0;    // a sphere's size, a segment's or an axis's width
    PointT Point{}, Direction{}, End{};
    double Forward = 0, Backward = 0;  // a line's reach along Direction
    double Radius = 0;                 // a circle's
    bool Dashed = false;
    std::int32_t Id = 0;  // the oriented edge or the loop of a polyline
    ui::Color Colour = 0;  // of a segment or an axis
    friend bool operator==(const MarkerT&, const MarkerT&) = default;
  };
  // What DrawMarkers draws for the form's state, in its order; nothing while
  // a pick is requested.
  std::vector<MarkerT> MarkerPlan() const;

  // ---- Holes and blank (model_holes.cpp) ----

  // The direction a hole's axis must match; (0, 0, 0) when none is known.
  PointT HoleAxis;
  ui::Action PDrill;
  ui::CheckListBox CheckListBoxDrill;
  ui::CheckBox CheckBoxDrill;
  // "x y z": a position that narrows the marked holes, each value optional.
  ui::Edit EditDrill;
  // Menu "Показать отверстия на плоскости" ("Show Holes on Plane"; Sender:
  // the menu item) lists in CheckListBoxDrill the diameters of the complete
  // circles whose axis matches the picked plane's normal, else the picked
  // circle's axis; without a sender the circles of the ticked diameters are
  // marked. Both repaint.
  void PDrillClick(const ui::Action* Sender);
  void PDrillMenuClick() { PDrillClick(&PDrill); }
  // The two halves of PDrillClick: with a sender, without one.
  void ListHoleDiameters();
  void MarkTickedHoles();
  // A tick, a click in the list, a change or click in EditDrill: marking.
  void CheckListBoxDrillClick();
  // Every tick takes the state of CheckBoxDrill, then marking.
  void CheckBoxDrillClick();
  // Hides the hole box and clears every mark.
  void ButtonSelectDrillCloseClick();
  // Each component of Axis within 0.001 of HoleAxis's, or 1.99 apart at
  // least (an axis turned over is the same axis).
  bool MatchesHoleAxis(const PointT& Axis) const;
  void ResetHoleAxis();
  void ClearHoleMarks();

  // The blank, NoValue when none is built.
  double BlankLength = NoValue;
  double BlankAllowance = 2.0;
  PointT BlankAxis = NoPoint;
  PointT BlankStart = NoPoint;
  double BlankRadius = NoValue;
  struct BlankBoxT {
    double MinX = NoValue, MinY = NoValue, MinZ = NoValue, MaxX = NoValue, MaxY = NoValue, MaxZ = NoValue;
  };
  BlankBoxT BlankBox;
  ui::ComboBox ComboBoxBlock;
  ui::ScrollBar ScrollBarTransparent;
  void ResetBlank();
  // "Тело вращения" ("Body of rotation"), "Прямоугольник" ("Rectangle") or
  // " " (no blank, no item chosen).
  void ComboBoxBlockClick();
  // A body of revolution about the model's X axis around every loop vertex,
  // plus the allowance; nothing without loop vertices (a mesh).
  void CreateBlankFromModel();
  // The model box plus the allowance on every side; nothing without a box.
  void CreateBlankBox();

  // The controls whose click (or change) this concern handles, by object name.
  static const ui::HandlerTable<ModelSectionForm>& SectionHandlers();
};
