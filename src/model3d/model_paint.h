#pragma once
// The 3D view's renderer: OpenGL 1.1 and GLU drawing of the model window's
// state into whatever context is current (the window's QOpenGLWidget, or an
// offscreen framebuffer that gives a picture). The form keeps the list bases
// and the pick request; the renderer keeps what belongs to a context.
#include <QImage>
#include <QSize>
#include <QSurfaceFormat>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "model3d/model_form.h"
#include "ui/colors.h"

struct GLUquadric;
struct GLUtesselator;

class ModelRenderer {
public:
  explicit ModelRenderer(TFormaModel& Form);
  ~ModelRenderer();
  ModelRenderer(const ModelRenderer&) = delete;
  ModelRenderer& operator=(const ModelRenderer&) = delete;

  // With a new context current: materials, lights and the projection of
  // Width × Height, until a frame sets that of its client area.
  // The lists of an earlier context are no longer drawn; the next frame
  // builds them in this one.
  void InitContext(int Width, int Height);
  // The viewport and the orthographic projection of a client area of
  // Width × Height pixels.
  static void SetProjection(int Width, int Height);
  // The context is going away: its lists go with it (no GL call is made).
  void ContextLost();
  bool HasContext() const { return ContextId != 0; }

  // One frame of the form's state into the current context.
  void ActionDrawModelExecute(int ClientWidth, int ClientHeight, bool Showing);
  // Makes the frame's context current again (with its framebuffer bound)
  // after the event loop had a turn.
  std::function<void()> MakeCurrent;

  // The frame's passes of the blank, the sections and the markers, each the
  // renderer's own routine; a test may put a probe in one's place.
  struct FrameHooksT {
    std::function<void()> DrawBlank;
    // Reads the section bars and sets the form's SectionState.
    std::function<void()> SectionSetup;
    // The clip planes of the form's SectionState: the slab of the slice, or
    // the cut over it.
    std::function<void()> DrawSectionPlanes;
    std::function<void()> DrawMarkers;
  };
  FrameHooksT Hooks;

  // The scale of the running (or last) frame, in projection units per model
  // unit; markers divide their size by it.
  double FrameScaleS() const { return Scale; }

  // Colours 0x00BBGGRR, each byte over 255.
  static void SetClearColor(ui::Color Color);
  static void SetColor(ui::Color Color);
  static void SetColorAlpha(ui::Color Color, double Alpha);

  // The drawing routines of the frame.
  void DrawFaces();
  void DrawFaceEdges();
  void DrawMesh();
  void DrawGeometryOverlay();
  void DrawHoleCircles(const TFormaGeom::GeomT& Element);
  void DrawArc3D(const ModelArrays::PointT& Direction, const ModelArrays::PointT& Point, double Radius,
                 double Start, double Sweep);
  static void DrawSegment3D(const ModelArrays::PointT& P1, const ModelArrays::PointT& P2);
  static void OrientToDirection(const ModelArrays::PointT& Point, const ModelArrays::PointT& Direction);
  // A filled sphere of radius Size / the frame scale in the colour of Code:
  // 0 the additional model colour, 1 yellow, 2 red, 3 magenta, 4 green, 5 cyan.
  void DrawMarkerSphere(int Code, double Size, const ModelArrays::PointT& Point);

  // After the pick pass: the face or facet under (PickX, PickY) of the
  // form, 0 for none (outside the client area too), and into Cursor the
  // point under it (not given when there is none).
  std::int32_t PickPixel(ModelArrays::PointT& Cursor);

  // The sections, the blank and the markers.
  void DrawSectionPlanes();
  void DrawBlank();
  void DrawBlankBox();
  // A tube or cone of 60 slices when Height exceeds 0.001, else a ring
  // between the two radii, about Direction from Point.
  void DrawCylinderOrDisk(const ModelArrays::PointT& Point, double BaseRadius, double TopRadius, double Height,
                          const ModelArrays::PointT& Direction);
  // One line from Point − Backward·Direction to Point + Forward·Direction;
  // nothing for a direction not given or of no length.
  static void DrawInfiniteLine(bool Dashed, double Forward, double Backward, const ModelArrays::PointT& Direction,
                               const ModelArrays::PointT& Point);
  static void DrawCircle3D(const ModelArrays::PointT& Centre, const ModelArrays::PointT& Axis, double Radius);
  // Through the shown loop vertices of an oriented edge, or of a loop
  // (dashed for a loop number above 0).
  void DrawEdgePolyline(std::int32_t EdgeId);
  void DrawLoopPolyline(std::int32_t Loop);
  void DrawHoleMarkers();
  void DrawMarkers();

  // Counts for tests and benchmarks: the frames that drew, and the list
  // builds of faces and of edges.
  int FramesDrawn = 0;
  int FaceListBuilds = 0;
  int EdgeListBuilds = 0;

private:
  // PumpFrameMessages, and the context current again after a turn.
  bool Pump();
  void SetFaceColor(std::int32_t i);
  void SetSectionColour();
  // The lists of other contexts are handed back to the form; ours that the
  // form dropped are deleted.
  void SettleDisplayLists();
  bool BuildFaceLists();
  void BuildEdgeLists();
  void VisiblePass();
  void PickPass();

  TFormaModel& Form;
  GLUquadric* Quadric = nullptr;
  GLUtesselator* Tessellator = nullptr;
  std::uint64_t ContextId = 0;
  double Scale = 1;
  std::array<int, 2> ClientSize{0, 0};
  // The mesh's chunk of vertices, normals and colours.
  std::vector<float> ChunkVertices, ChunkNormals;
  std::vector<std::uint8_t> ChunkColours;
};

// An offscreen context with a framebuffer of 8 bits a channel and a depth
// buffer: the 3D view without a window, for tests and benchmarks.
class OffscreenModelView {
public:
  // Size is the framebuffer's and the design size of the projection.
  OffscreenModelView(TFormaModel& Form, QSize Size);
  ~OffscreenModelView();
  // False when no context could be made; Error then says why.
  bool Ready() const { return Ready_; }
  const std::string& Error() const { return Error_; }
  bool MakeCurrent();
  // One frame; the picture of the framebuffer.
  QImage Render();
  ModelRenderer& Renderer() { return *Renderer_; }

private:
  struct Gl;
  std::unique_ptr<Gl> Gl_;
  std::unique_ptr<ModelRenderer> Renderer_;
  QSize Size_;
  bool Ready_ = false;
  std::string Error_;
};

// The view's context: compatibility, 8 bits a channel, a 24-bit depth
// buffer, no multisampling (the pick reads indices back from the colours).
QSurfaceFormat ModelViewFormat();

// One frame of the form rendered offscreen at Size; a null picture when no
// context could be made.
QImage RenderModelFrame(TFormaModel& Form, QSize Size);
