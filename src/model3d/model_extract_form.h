#pragma once
// The model window's extracted 2D elements: the store that the main window
// reads as external geometry, its extraction from the model's edges in a
// plane or as a turning profile, and the list of the hole diameters found
// among them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model3d/model_frame_form.h"
#include "ui/controls.h"

class ModelExtractForm : public ModelFrameForm {
public:
  // The plane modes of the extraction and the body of revolution.
  ui::Action PBlockSelectModel, PBlockSelectModelPlan, PBlockSelectModelPlanAll, PBlockSelectModelTop,
      PBlockSelectModelRot;
  // The diameters of the full circles among the extracted elements.
  ui::ListBox ListBoxDrill;

  struct ExtractedElementT {
    // 1 in use; the main window writes 0 to ignore the element.
    std::int32_t Enabled = 1;
    std::int32_t Contour = 0;  // read by the main window's picking
    double ElementType = 0;    // 1 line, 2 arc
    // Line X1, Y1, X2, Y2; arc centre X, centre Y, signed radius, start and
    // end angle (radians).
    std::array<double, 5> Geometry{};
    double Z = 0;     // an arc's centre height
    double Mark = 0;  // the main window's group mark
    std::uint8_t Compensation = 0;
  };
  static constexpr std::int32_t ExtractedElementLimit = 100'000;
  // Used from index 1 to the count; a slot may be empty.
  std::vector<std::unique_ptr<ExtractedElementT>> ExtractedElements;
  std::int32_t ExtractedElementCount = 0;
  ExtractedElementT* CurrentExtractedElement = nullptr;
  // Raised by every free and every append: whoever draws or points into the
  // store sees each extraction.
  std::uint64_t ExtractedElementGeneration = 0;
  // 1 after a hand-over to the main window: its next paint fits its view once.
  std::uint8_t FitPending = 0;

  bool AppendExtractedElement();
  // Leaves one of the whole circles of the store that share their centre and
  // diameter in the plane (a hole's top and bottom edge).
  void DropRepeatedCircles();
  void FreeExtractedElements();
  void ClearExtractedElementMarks();
  // Refills ListBoxDrill with the diameters of the closed extracted arcs,
  // three decimals, each once, largest first; nothing changes while the store
  // is empty.
  void FillModelHoleList();
  // Empties the store and fills it with the lines and arcs of the model's
  // edges for the plane mode checked in the menu (PBlockSelectModelPlan: the
  // picked point's height; PBlockSelectModelPlanAll: every horizontal edge;
  // PBlockSelectModelTop: everything seen from the top), then the hole list;
  // true when it added an element.
  bool ExtractPlaneElements();
  // Adds the turning profile about the X axis (X along the axis, the distance
  // from it as Y) to the store; true when it added an element.
  bool ExtractTurningProfile();
  // Joins the lines of the store from slot `first` on that lie on one
  // straight line and meet or overlap into one line each.
  void JoinProfileLines(std::int32_t first);
};
