#pragma once
// The model window's frame: its state between frames (the display lists, the
// busy flag, the message pump), its scale, and what it draws of each face:
// the face-kind filter, the colour and width of faces and facets, the
// drawing options.
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "model3d/model_pick_form.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"

class ModelFrameForm : public ModelPickForm {
public:
  ui::Action Draht, Line, Effect, Elem;
  ui::Action SpeedButtonEffect, SpeedButtonView;
  ui::CheckBox CheckBoxFacePlan, CheckBoxFaceCylindr, CheckBoxFaceConical, CheckBoxFaceToroidal,
      CheckBoxFaceSpherical, CheckBoxFaceSpline, CheckBoxAxes;
  // Tag 1 while it sets the filter boxes, which then do not repaint.
  ui::Action ButtonViewAll;
  ui::Action ButtonCloseView;

  // The frame's busy flag and the overlay height.
  std::uint8_t Drawing = 0;
  double TopFaceZ = 0;

  // The first of the display lists of face edges, faces (FaceCount lists
  // each) and face polygons (FaceTriangleCount lists); 0 while not built.
  // The lists belong to the context the renderer built them in
  // (DisplayListOwner); the form has no context, so it only hands ranges to
  // delete to that renderer's next frame.
  std::int32_t EdgeLists = 0, FaceLists = 0, PolygonLists = 0;
  struct DisplayListRangeT {
    std::int32_t Base = 0;
    std::int32_t Count = 0;
    std::uint64_t Owner = 0;
  };
  std::int32_t EdgeListCount = 0, FaceListCount = 0, PolygonListCount = 0;
  std::uint64_t DisplayListOwner = 0;
  std::vector<DisplayListRangeT> DisplayListsToDelete;
  // The contexts that the form's renderers made, numbered from 1, and those
  // of renderers still alive: a range of a context that is gone went with it.
  std::uint64_t LastContextId = 0;
  std::set<std::uint64_t> LiveContexts;
  // 1 while the slice of a section is drawn, 2 while its cut is drawn over it.
  std::uint8_t SectionState = 0;
  // The calls of PumpFrameMessages since its last turn of the event loop.
  int FramePumpCounter = 0;
  static constexpr int FramePumpInterval = 100;

  // Clears the pick request and drops the three list ranges: the next frame
  // builds them anew from the arrays (and deletes the old ones in its context).
  void DeleteDisplayLists();
  // The three ranges handed over for deletion in their owner's context, the
  // bases 0 (a renderer whose context did not build them does this too).
  void HandOverDisplayLists();
  // The long drawing loops' turn of the event loop: every FramePumpInterval
  // calls the events are processed, and the frame goes on only while the
  // busy flag is still set. Every "go on" forgets the picked edges and loop.
  bool PumpFrameMessages();

  // Whether a frame has anything to draw: faces or mesh facets in a box that
  // is not empty on any axis.
  bool FrameHasModel() const;
  // The frame's scale: the client area over the box (an extent up to 1
  // counts as 1 pixel a unit), halved, times Zoom, within ZoomMin..ZoomMax.
  double FrameScale(int ClientWidth, int ClientHeight) const;
  // A view angle term of 65535 or more is not given: it becomes 0 here.
  void ClearUnsetViewAngles();
  // The height of the contour overlay: 1 above the highest plane face that
  // faces up, 0 without one; kept when the model has no faces.
  void ComputeTopFaceZ();
  // The face-kind filter of the group box "Элементы" ("Elements"); indices
  // outside the faces always pass.
  bool IsFaceShown(std::int32_t i) const;
  // With Effect checked: a normal that is no axis direction.
  bool IsTiltedNormal(const PointT& Normal) const;
  // The colour and line width of face i in the visible pass, and of mesh
  // facet i (which highlights by normal and plane, the faces' ids unknown).
  struct FaceLookT {
    ui::Color Color = 0;
    double Width = 1;
    friend bool operator==(const FaceLookT&, const FaceLookT&) = default;
  };
  FaceLookT FaceLook(std::int32_t i) const;
  ui::Color MeshFacetColor(std::int32_t i) const;

  // The loop vertices and the mesh facets of each face id, in array order:
  // the list builds walk a face's own elements, not every array per face.
  struct FaceElementsT {
    // (face id, index) pairs sorted by face id, then index.
    std::vector<std::pair<std::int32_t, std::int32_t>> LoopVertices, MeshFacets;
    std::span<const std::pair<std::int32_t, std::int32_t>> Of(
        const std::vector<std::pair<std::int32_t, std::int32_t>>& Elements, std::int32_t FaceId) const;
  };
  FaceElementsT GroupByFace() const;
  // The three PlanePoints of face i from its loop vertices: the first, then
  // one 0.001 from it at least, then one 0.001 from that at least.
  void SetPlanePoints(std::int32_t i, std::span<const std::pair<std::int32_t, std::int32_t>> Vertices);
  // A visible face met by the list build enables the controls that act on
  // its kind.
  void EnableFaceControls(const FaceT& Face);

  // The 3D view's share, filled by the view: clearing its colour and depth
  // buffers.
  std::function<void()> ClearViewBuffers;
  // The view's cursor: the wait cursor while a frame builds the face lists,
  // the default again when the frame ends. Filled by the view.
  std::function<void(bool Wait)> ShowWaitCursor;

  // The window's reset operations, each of the state it names.
  void SetFaceKindBoxes(bool Checked);
  void DisableFaceKindControls();

  void ButtonViewAllClick();
  void FaceKindClick();
  // Menu items that check themselves and repaint.
  void RepaintClick();
  void ElemClick();
  void ButtonCloseViewClick();

  // The controls whose click (or change) this concern handles, by object name.
  static const ui::HandlerTable<ModelFrameForm>& FrameHandlers();
};
