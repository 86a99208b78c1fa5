// The section's clip planes, the blank and the markers of the 3D view.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

#include "core/forms.h"
#include "core/settings_form.h"
#include "model3d/model_paint.h"

namespace {

using PointT = ModelArrays::PointT;

constexpr int kSlices = 60;
constexpr int kCircleDegrees = 360;
// The axis cylinders, in projection units: they keep their size on screen.
constexpr double kAxisRadius = 4;
constexpr double kAxisLength = 50;
// A cylinder lower than this is drawn as a ring.
constexpr double kFlat = 0.001;

bool Given(const PointT& p) { return p.X != NoValue && p.Y != NoValue && p.Z != NoValue; }

// Lines that take the fixed material of the context instead of a colour.
struct PlainLines {
  PlainLines(double width, bool dashed) {
    glLineWidth(static_cast<GLfloat>(width));
    glDisable(GL_COLOR_MATERIAL);
    if (dashed) glEnable(GL_LINE_STIPPLE);
  }
  ~PlainLines() {
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_COLOR_MATERIAL);
  }
};

}  // namespace

// Each plane is set up and switched on only when the form marks it as set. Nothing here switches a
// clip plane off, so a plane that is not set keeps whatever state it already had.
void ModelRenderer::DrawSectionPlanes() {
  const TFormaModel::ClipPlanesT planes = Form.SectionClipPlanes();
  if (planes.SetPlane0) {
    // glClipPlane reads four doubles, the plane equation, and OpenGL transforms it by the
    // modelview matrix current at this call. The matrix must therefore be in place before this
    // runs.
    glClipPlane(GL_CLIP_PLANE0, planes.Plane0.data());
    glEnable(GL_CLIP_PLANE0);
  }
  if (planes.SetPlane1) {
    glClipPlane(GL_CLIP_PLANE1, planes.Plane1.data());
    glEnable(GL_CLIP_PLANE1);
  }
}

// Draws a cylinder when the radius, start and axis are all given, otherwise a box when MinX and
// MaxX are given. A cylinder wins when both are given, and nothing is drawn when neither is.
void ModelRenderer::DrawBlank() {
  const TFormaModel& f = Form;
  const TFormaSettings& settings = *FormaSettings;
  // The bar position is read as a percentage: 40 gives alpha 0.4 below, and 0 skips the
  // seen-through pass.
  const int transparency = f.ScrollBarTransparent.Position;
  const bool cylinder = f.BlankRadius != NoValue && Given(f.BlankStart) && Given(f.BlankAxis);
  const bool box = f.BlankBox.MinX != NoValue && f.BlankBox.MaxX != NoValue;
  if (!cylinder && !box) return;
  // The shape is drawn twice, filled for the seen-through pass and outlined for the wire pass, so
  // both passes share one geometry.
  auto shape = [&] {
    if (cylinder)
      gluCylinder(Quadric, f.BlankRadius, f.BlankRadius, f.BlankLength, kSlices, 1);
    else
      DrawBlankBox();
  };

  glPushMatrix();
  // gluCylinder builds along the local Z axis, so only the cylinder needs the frame moved to its
  // start and axis. The box's corners are already model coordinates.
  if (cylinder) OrientToDirection(f.BlankStart, f.BlankAxis);
  SetColor(settings.ColorModelAdditional);
  glLineWidth(1);
  gluQuadricDrawStyle(Quadric, GLU_FILL);
  if (transparency > 0) {
    // Seen through: added to what lies behind, leaving the depth to the model.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SetColorAlpha(settings.ColorModelTransparent, transparency / 100.0);
    glEnable(GL_BLEND);
    // With GL_ONE as the destination factor, the blank brightens what lies behind it and hides
    // nothing. The depth test stays on, so parts behind the model are still dropped.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    shape();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  // The outline is drawn whatever the transparency, so at 0 only the wire shows. Fill mode is
  // restored afterwards for later drawing.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  shape();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glPopMatrix();
}

// Emits six quads in one glBegin/glEnd, two faces per axis. Each pair shares a normal pointing
// along the positive axis, including the min face.
void ModelRenderer::DrawBlankBox() {
  const TFormaModel::BlankBoxT& b = Form.BlankBox;
  glBegin(GL_QUADS);
  for (double z : {b.MinZ, b.MaxZ}) {
    glNormal3d(0, 0, 1);
    glVertex3d(b.MinX, b.MinY, z);
    glVertex3d(b.MaxX, b.MinY, z);
    glVertex3d(b.MaxX, b.MaxY, z);
    glVertex3d(b.MinX, b.MaxY, z);
  }
  for (double y : {b.MinY, b.MaxY}) {
    glNormal3d(0, 1, 0);
    glVertex3d(b.MinX, y, b.MinZ);
    glVertex3d(b.MaxX, y, b.MinZ);
    glVertex3d(b.MaxX, y, b.MaxZ);
    glVertex3d(b.MinX, y, b.MaxZ);
  }
  for (double x : {b.MinX, b.MaxX}) {
    glNormal3d(1, 0, 0);
    glVertex3d(x, b.MinY, b.MinZ);
    glVertex3d(x, b.MaxY, b.MinZ);
    glVertex3d(x, b.MaxY, b.MaxZ);
    glVertex3d(x, b.MinY, b.MaxZ);
  }
  glEnd();
}

// With a height above kFlat this draws a cylinder, or a cone when the radii differ. Otherwise it
// draws a flat ring between the smaller and larger radius, and draws nothing when the radii are
// equal. Hole markers pass 0, |r| and height 0, which gives a filled disc of radius |r|.
void ModelRenderer::DrawCylinderOrDisk(const PointT& Point, double BaseRadius, double TopRadius, double Height,
                                       const PointT& Direction) {
  glPushMatrix();
  OrientToDirection(Point, Direction);
  if (Height > kFlat)
    gluCylinder(Quadric, BaseRadius, TopRadius, Height, kSlices, 2);
  else if (BaseRadius != TopRadius)
    gluDisk(Quadric, std::fmin(BaseRadius, TopRadius), std::fmax(BaseRadius, TopRadius), kSlices, 2);
  glPopMatrix();
}

void ModelRenderer::DrawInfiniteLine(bool Dashed, double Forward, double Backward, const PointT& Direction,
                                     const PointT& Point) {
  const PointT& d = Direction;
  // Only the direction is checked: a missing coordinate or a zero vector draws nothing.
  if (d.X == NoValue || d.Y == NoValue || d.Z == NoValue || (d.X == 0 && d.Y == 0 && d.Z == 0)) return;
  PlainLines lines(1, Dashed);
  glNormal3d(0, 0, 0);
  glBegin(GL_LINES);
  glVertex3d(Point.X - Backward * d.X, Point.Y - Backward * d.Y, Point.Z - Backward * d.Z);
  glVertex3d(Point.X + Forward * d.X, Point.Y + Forward * d.Y, Point.Z + Forward * d.Z);
  glEnd();
}

// Draws the circle in the local XY plane of the frame that OrientToDirection sets at Centre and
// Axis.
void ModelRenderer::DrawCircle3D(const PointT& Centre, const PointT& Axis, double Radius) {
  PlainLines lines(1, false);
  glPushMatrix();
  OrientToDirection(Centre, Axis);
  glBegin(GL_LINE_STRIP);
  // Running from 0 to 360 inclusive gives 361 vertices, so the strip ends where it began.
  for (int degree = 0; degree <= kCircleDegrees; ++degree) {
    // For example, degree 90 gives phi = pi/2 and the vertex (0, Radius, 0).
    const double phi = degree * std::numbers::pi / 180;
    glVertex3d(Radius * std::cos(phi), Radius * std::sin(phi), 0);
  }
  glEnd();
  glPopMatrix();
}

// Walks LoopVertices from 1 to LoopVertexCount and joins every visible vertex of the edge in array
// order, dashed. Entries of other edges are skipped, not breaking the strip.
void ModelRenderer::DrawEdgePolyline(std::int32_t EdgeId) {
  PlainLines lines(1, true);
  glBegin(GL_LINE_STRIP);
  for (std::int32_t i = 1; i <= Form.LoopVertexCount; ++i) {
    const TFormaModel::LoopVertexT& v = Form.LoopVertices[static_cast<std::size_t>(i)];
    if (v.Visible == 1 && v.OrientedEdge == EdgeId) glVertex3d(v.X, v.Y, v.Z);
  }
  glEnd();
}

void ModelRenderer::DrawLoopPolyline(std::int32_t Loop) {
  // The sign of Loop picks the style: positive is dashed and negative is solid, both width 3. Its
  // absolute value picks the loop, so -7 draws loop 7 solid.
  PlainLines lines(3, Loop > 0);
  const std::int32_t loop = Loop < 0 ? -Loop : Loop;
  glBegin(GL_LINE_STRIP);
  for (std::int32_t i = 1; i <= Form.LoopVertexCount; ++i) {
    const TFormaModel::LoopVertexT& v = Form.LoopVertices[static_cast<std::size_t>(i)];
    if (v.Visible == 1 && v.Loop == loop) glVertex3d(v.X, v.Y, v.Z);
  }
  glEnd();
}

void ModelRenderer::DrawHoleMarkers() {
  SetColor(ui::clYellow);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gluQuadricDrawStyle(Quadric, GLU_FILL);
  for (std::int32_t i = 1; i <= Form.CircleEdgeCount; ++i) {
    const TFormaModel::CircleEdgeT& e = Form.CircleEdges[static_cast<std::size_t>(i)];
    // Radius is passed through fabs, so the disc is drawn with a positive outer radius even when
    // Radius is negative.
    if (e.HoleMark != 0) DrawCylinderOrDisk(e.Center, 0, std::fabs(e.Radius), 0, e.Axis);
  }
}

void ModelRenderer::DrawMarkers() {
  using MarkerT = TFormaModel::MarkerT;
  // The plan is rebuilt every frame, and MarkerPlan returns an empty one while PickRequest is set.
  for (const MarkerT& m : Form.MarkerPlan()) {
    switch (m.Kind) {
      case MarkerT::Sphere:
        DrawMarkerSphere(m.Code, m.Size, m.Point);
        break;
      case MarkerT::Segment:
        SetColor(m.Colour);
        glLineWidth(static_cast<GLfloat>(m.Size));
        if (m.Dashed) glEnable(GL_LINE_STIPPLE);
        DrawSegment3D(m.Point, m.End);
        glDisable(GL_LINE_STIPPLE);
        break;
      case MarkerT::AxisCylinder: {
        SetColor(m.Colour);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        gluQuadricDrawStyle(Quadric, GLU_FILL);
        // The cylinder's radius and length are divided by Scale, so they keep their screen size:
        // at Scale 2 it is 2 units wide and 25 long. The dashed line after it uses Forward
        // unscaled.
        DrawCylinderOrDisk(m.Point, kAxisRadius / Scale, kAxisRadius / Scale, kAxisLength / Scale, m.Direction);
        glLineWidth(1);
        glEnable(GL_LINE_STIPPLE);
        const PointT& d = m.Direction;
        DrawSegment3D(m.Point, {m.Point.X + m.Forward * d.X, m.Point.Y + m.Forward * d.Y, m.Point.Z + m.Forward * d.Z});
        glDisable(GL_LINE_STIPPLE);
        break;
      }
      case MarkerT::Line:
        DrawInfiniteLine(m.Dashed, m.Forward, m.Backward, m.Direction, m.Point);
        break;
      case MarkerT::Circle:
        DrawCircle3D(m.Point, m.Direction, m.Radius);
        break;
      case MarkerT::EdgePolyline:
        DrawEdgePolyline(m.Id);
        break;
      case MarkerT::LoopPolyline:
        DrawLoopPolyline(m.Id);
        break;
      case MarkerT::HoleMarkers:
        DrawHoleMarkers();
        break;
    }
  }
}
