#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "model3d/model_paint.h"
#include "model3d/view_geometry.h"

namespace {

using PointT = ModelArrays::PointT;

// Two neighbouring boundary points closer than this are one for the
// tessellator.
constexpr double kSamePoint = 0.001;
// The mesh is sent in chunks through vertex arrays: a draw call per few
// facets costs more than the facets. A pump that stops the frame ends the
// chunk where it stands, so the picture is that of facets sent one by one.
constexpr int kMeshChunk = 8192;
constexpr int kArcSegments = 60;

GLuint ListOf(std::int32_t Base, std::int32_t i) { return static_cast<GLuint>(Base + i - 1); }

bool FaceVisible(const TFormaModel& f, std::int32_t i) {
  return i < 1 || i > f.FaceCount || f.Faces[static_cast<std::size_t>(i)].Visible == 1;
}

double PlainDistance(const TFormaModel::LoopVertexT& a, const TFormaModel::LoopVertexT& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

}  // namespace

void ModelRenderer::SetFaceColor(std::int32_t i) {
  const TFormaModel::FaceLookT look = Form.FaceLook(i);
  SetColor(look.Color);
  glLineWidth(static_cast<GLfloat>(look.Width));
}

void ModelRenderer::SetSectionColour() {
  if (Form.SectionState != 1) return;
  SetColor(ui::clRed);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// ---- Faces ----

bool ModelRenderer::BuildFaceLists() {
  TFormaModel& f = Form;
  const GLuint faces = glGenLists(f.FaceCount);
  if (faces == 0) return false;
  f.FaceLists = static_cast<std::int32_t>(faces);
  f.FaceListCount = f.FaceCount;
  if (f.FaceTriangleCount > 0) {
    f.PolygonLists = static_cast<std::int32_t>(glGenLists(f.FaceTriangleCount));
    f.PolygonListCount = f.PolygonLists != 0 ? f.FaceTriangleCount : 0;
  }
  f.DisplayListOwner = ContextId;
  ++FaceListBuilds;
  if (f.ShowWaitCursor) f.ShowWaitCursor(true);
  const TFormaModel::FaceElementsT groups = f.GroupByFace();
  auto faceAt = [&f](std::int32_t i) -> TFormaModel::FaceT& { return f.Faces[static_cast<std::size_t>(i)]; };

  // The controls of the kinds met, and the plane points.
  for (std::int32_t i = 1; i <= f.FaceCount; ++i) {
    if (!Pump()) return false;
    const TFormaModel::FaceT& face = faceAt(i);
    if (face.Visible == 0) continue;
    f.EnableFaceControls(face);
    if (face.Planar == 1) f.SetPlanePoints(i, groups.Of(groups.LoopVertices, face.FaceNumber));
  }

  // Plane faces: one polygon of all their loops, a contour a loop.
  for (std::int32_t i = 1; i <= f.FaceCount; ++i) {
    if (!Pump()) return false;
    const TFormaModel::FaceT& face = faceAt(i);
    if (face.Visible == 0 || face.Planar == 0) continue;
    glNewList(ListOf(f.FaceLists, i), GL_COMPILE);
    glNormal3d(face.Normal.X, face.Normal.Y, face.Normal.Z);
    gluTessBeginPolygon(Tessellator, nullptr);
    bool open = false;
    for (const auto& [id, index] : groups.Of(groups.LoopVertices, face.FaceNumber)) {
      TFormaModel::LoopVertexT& v = f.LoopVertices[static_cast<std::size_t>(index)];
      if (v.Visible == 0) continue;
      const TFormaModel::LoopVertexT* before = index > 1 ? &f.LoopVertices[static_cast<std::size_t>(index - 1)] : nullptr;
      const TFormaModel::LoopVertexT* after =
          index < f.LoopVertexCount ? &f.LoopVertices[static_cast<std::size_t>(index + 1)] : nullptr;
      if (before == nullptr || before->Loop != v.Loop || !open) {
        if (open) gluTessEndContour(Tessellator);
        gluTessBeginContour(Tessellator);
        open = true;
      }
      if (before == nullptr || PlainDistance(v, *before) >= kSamePoint) gluTessVertex(Tessellator, &v.X, &v.X);
      if (after == nullptr || after->Loop != v.Loop) {
        gluTessEndContour(Tessellator);
        open = false;
      }
    }
    if (open) gluTessEndContour(Tessellator);
    gluTessEndPolygon(Tessellator);
    glEndList();
  }

  // The face polygons, one contour each.
  for (std::int32_t k = 1; k <= f.PolygonListCount; ++k) {
    if (!Pump()) return false;
    TFormaModel::FaceTriangleT& polygon = f.FaceTriangles[static_cast<std::size_t>(k)];
    glNewList(ListOf(f.PolygonLists, k), GL_COMPILE);
    glNormal3d(polygon.Normal.X, polygon.Normal.Y, polygon.Normal.Z);
    gluTessBeginPolygon(Tessellator, nullptr);
    gluTessBeginContour(Tessellator);
    const std::int32_t high = std::min<std::int32_t>(polygon.PointHigh, static_cast<std::int32_t>(polygon.Points.size()) - 1);
    for (std::int32_t j = 0; j <= high; ++j) {
      PointT& p = polygon.Points[static_cast<std::size_t>(j)];
      gluTessVertex(Tessellator, &p.X, &p.X);
    }
    gluTessEndContour(Tessellator);
    gluTessEndPolygon(Tessellator);
    glEndList();
  }

  // Curved faces: their visible facets.
  for (std::int32_t i = 1; i <= f.FaceCount; ++i) {
    if (!Pump()) return false;
    const TFormaModel::FaceT& face = faceAt(i);
    if (face.Visible == 0 || face.Planar == 1) continue;
    glNewList(ListOf(f.FaceLists, i), GL_COMPILE);
    for (const auto& [id, index] : groups.Of(groups.MeshFacets, face.FaceNumber)) {
      const TFormaModel::MeshFacetT& facet = f.MeshFacets[static_cast<std::size_t>(index)];
      if (facet.Visible == 0) continue;
      glBegin(facet.Quad == 1 ? GL_QUADS : GL_TRIANGLES);
      glNormal3d(facet.Normal.X, facet.Normal.Y, facet.Normal.Z);
      for (int n = 0; n < (facet.Quad == 1 ? 4 : 3); ++n) {
        const PointT& p = facet.Vertices[static_cast<std::size_t>(n)];
        glVertex3d(p.X, p.Y, p.Z);
      }
      glEnd();
    }
    glEndList();
  }
  return true;
}

void ModelRenderer::DrawFaces() {
  TFormaModel& f = Form;
  if (f.FaceCount == 0) return;
  if (f.FaceLists == 0 && !BuildFaceLists()) return;

  if (f.PickRequest == 1) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (std::int32_t i = 1; i <= f.FaceListCount; ++i) {
      if (!FaceVisible(f, i)) continue;
      SetColor(i);
      glCallList(ListOf(f.FaceLists, i));
    }
    for (std::int32_t k = 1; k <= f.PolygonListCount; ++k) {
      const std::int32_t face = f.FaceTriangles[static_cast<std::size_t>(k)].FaceIndex;
      if (!FaceVisible(f, face)) continue;
      SetColor(face);
      glCallList(ListOf(f.PolygonLists, k));
    }
    return;
  }

  if (f.Draht.Checked) return;
  glLineWidth(1);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  for (std::int32_t i = 1; i <= f.FaceListCount; ++i) {
    if (!FaceVisible(f, i) || !f.IsFaceShown(i)) continue;
    SetFaceColor(i);
    SetSectionColour();
    glCallList(ListOf(f.FaceLists, i));
  }
  // The polygons are lit from their front only.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  for (std::int32_t k = 1; k <= f.PolygonListCount; ++k) {
    const std::int32_t face = f.FaceTriangles[static_cast<std::size_t>(k)].FaceIndex;
    if (!f.IsFaceShown(face) || !FaceVisible(f, face)) continue;
    SetFaceColor(face);
    SetSectionColour();
    glCallList(ListOf(f.PolygonLists, k));
  }
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
}

// ---- Edges ----

void ModelRenderer::BuildEdgeLists() {
  TFormaModel& f = Form;
  const GLuint edges = glGenLists(f.FaceCount);
  if (edges == 0) return;
  f.EdgeLists = static_cast<std::int32_t>(edges);
  f.EdgeListCount = f.FaceCount;
  f.DisplayListOwner = ContextId;
  ++EdgeListBuilds;
  const TFormaModel::FaceElementsT groups = f.GroupByFace();
  for (std::int32_t i = 1; i <= f.FaceCount; ++i) {
    glNewList(ListOf(f.EdgeLists, i), GL_COMPILE);
    bool open = false;
    for (const auto& [id, index] : groups.Of(groups.LoopVertices, f.Faces[static_cast<std::size_t>(i)].FaceNumber)) {
      const TFormaModel::LoopVertexT& v = f.LoopVertices[static_cast<std::size_t>(index)];
      const bool first = index == 1 || f.LoopVertices[static_cast<std::size_t>(index - 1)].Loop != v.Loop;
      const bool last =
          index == f.LoopVertexCount || f.LoopVertices[static_cast<std::size_t>(index + 1)].Loop != v.Loop;
      if (first || !open) {
        if (open) glEnd();
        glBegin(GL_LINE_LOOP);
        open = true;
      }
      glVertex3d(v.X, v.Y, v.Z);
      if (last) {
        glEnd();
        open = false;
      }
    }
    if (open) glEnd();
    glEndList();
  }
}

void ModelRenderer::DrawFaceEdges() {
  TFormaModel& f = Form;
  if (f.FaceCount == 0 || f.PickRequest == 1) return;
  if (f.EdgeLists == 0) BuildEdgeLists();
  if (f.EdgeLists == 0 || !(f.Draht.Checked || f.Line.Checked)) return;
  const bool edgeMode = f.Line.Checked && !f.Draht.Checked;
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  for (std::int32_t i = 1; i <= f.EdgeListCount; ++i) {
    if (!f.IsFaceShown(i)) continue;
    SetFaceColor(i);
    if (edgeMode) {
      SetColor(FormaSettings->ColorModelAdditional);
      glEnable(GL_LINE_STIPPLE);
      glLineWidth(3);
    }
    const PointT& normal = f.Faces[static_cast<std::size_t>(i)].Normal;
    glNormal3d(normal.X, normal.Y, normal.Z);
    SetSectionColour();
    glCallList(ListOf(f.EdgeLists, i));
  }
  glDisable(GL_LINE_STIPPLE);
}

// ---- The mesh ----

void ModelRenderer::DrawMesh() {
  TFormaModel& f = Form;
  if (f.FaceCount != 0 || f.MeshFacetCount == 0) return;
  const bool pick = f.PickRequest == 1;
  glPolygonMode(GL_FRONT_AND_BACK, f.Draht.Checked && !pick ? GL_LINE : GL_FILL);
  if (!pick) SetSectionColour();
  const bool section = !pick && f.SectionState == 1;

  // Facets go in chunks through vertex arrays: the same triangles in the
  // same order and colours as one by one, at a fraction of the calls.
  ChunkVertices.resize(kMeshChunk * 9);
  ChunkNormals.resize(kMeshChunk * 9);
  ChunkColours.resize(kMeshChunk * 9);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, ChunkVertices.data());
  glNormalPointer(GL_FLOAT, 0, ChunkNormals.data());
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, ChunkColours.data());
  // A chunk of one colour (most are) takes it as the current colour, which
  // the lighting handles much faster than a colour for every vertex.
  int filled = 0;
  bool oneColour = true;
  auto flush = [&] {
    if (filled > 0) {
      if (oneColour) {
        glColor3ub(ChunkColours[0], ChunkColours[1], ChunkColours[2]);
      } else {
        glEnableClientState(GL_COLOR_ARRAY);
      }
      glDrawArrays(GL_TRIANGLES, 0, filled * 3);
      glDisableClientState(GL_COLOR_ARRAY);
    }
    filled = 0;
    oneColour = true;
  };
  for (std::int32_t i = 1; i <= f.MeshFacetCount; ++i) {
    if (!Pump()) break;
    const TFormaModel::MeshFacetT& facet = f.MeshFacets[static_cast<std::size_t>(i)];
    const ui::Rgb rgb = ui::ToRgb(pick ? i : section ? ui::clRed : f.MeshFacetColor(i));
    float* vertex = &ChunkVertices[static_cast<std::size_t>(filled) * 9];
    float* normal = &ChunkNormals[static_cast<std::size_t>(filled) * 9];
    std::uint8_t* colour = &ChunkColours[static_cast<std::size_t>(filled) * 9];
    for (int n = 0; n < 3; ++n) {
      const PointT& p = facet.Vertices[static_cast<std::size_t>(n)];
      vertex[3 * n] = static_cast<float>(p.X);
      vertex[3 * n + 1] = static_cast<float>(p.Y);
      vertex[3 * n + 2] = static_cast<float>(p.Z);
      normal[3 * n] = static_cast<float>(facet.Normal.X);
      normal[3 * n + 1] = static_cast<float>(facet.Normal.Y);
      normal[3 * n + 2] = static_cast<float>(facet.Normal.Z);
      colour[3 * n] = rgb.r;
      colour[3 * n + 1] = rgb.g;
      colour[3 * n + 2] = rgb.b;
    }
    oneColour = oneColour && colour[0] == ChunkColours[0] && colour[1] == ChunkColours[1] && colour[2] == ChunkColours[2];
    if (++filled == kMeshChunk) flush();
  }
  flush();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}

// ---- The contour overlay ----

void ModelRenderer::DrawGeometryOverlay() {
  TFormaModel& f = Form;
  TFormaGeom& geom = *FormaGeom;
  if (geom.ElementCount == 0) return;
  const double z = f.TopFaceZ;
  glLineWidth(2);
  glNormal3d(0, 0, 0);
  SetColor(FormaSettings->ColorModelBrush);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  for (std::int32_t n = 1; n <= geom.ElementCount; ++n) {
    TFormaGeom::GeomT* e = geom.ElementStore.at(n);
    if (e == nullptr) continue;
    geom.CurrentElement = e;
    if (e->Kind == 3 || e->Feed == NoValue)
      glEnable(GL_LINE_STIPPLE);
    else
      glDisable(GL_LINE_STIPPLE);
    const auto& g = e->Geometry;
    if (e->ElementType == 1) {
      DrawSegment3D({g[0], g[1], z}, {g[2], g[3], z});
    } else if (e->ElementType == 2) {
      DrawArc3D({0, 0, 1}, {g[0], g[1], z}, std::fabs(g[2]), g[3], model_view::OverlayArcSweep(g[2], g[3], g[4]));
    }
    DrawHoleCircles(*e);
  }
  glDisable(GL_LINE_STIPPLE);
  // The drilling points, where the drill enters at Z 0.
  for (std::int32_t n = 1; n <= geom.ElementCount; ++n) {
    TFormaGeom::GeomT* e = geom.ElementStore.at(n);
    if (e == nullptr || e->Kind != 3) continue;
    const ElementGeometry g = ElementGeometryOf(*e);
    const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
    if (!start || !end) continue;
    DrawMarkerSphere(1, 8, {start->x, start->y, 0});
    DrawMarkerSphere(1, 8, {end->x, end->y, 0});
  }
}

void ModelRenderer::DrawHoleCircles(const TFormaGeom::GeomT& Element) {
  const std::int32_t contour = Element.Contour;
  if (contour < 1 || contour > TFormaGeom::SlotCount) return;
  const auto& diameters = FormaGeom->HoleDiameters[static_cast<std::size_t>(contour)];
  const ElementGeometry g = ElementGeometryOf(Element);
  const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
  if (!start || !end) return;
  const double z = Form.TopFaceZ;
  for (double d : diameters) {
    if (d == 0) break;
    DrawArc3D({0, 0, 1}, {start->x, start->y, z}, d / 2, 0, 2 * std::numbers::pi);
    DrawArc3D({0, 0, 1}, {end->x, end->y, z}, d / 2, 0, 2 * std::numbers::pi);
  }
}

void ModelRenderer::DrawArc3D(const PointT& Direction, const PointT& Point, double Radius, double Start,
                              double Sweep) {
  glPushMatrix();
  OrientToDirection(Point, Direction);
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i <= kArcSegments; ++i) {
    const double phi = Start + i * Sweep / kArcSegments;
    glVertex3d(Radius * std::cos(phi), Radius * std::sin(phi), 0);
  }
  glEnd();
  glPopMatrix();
}

void ModelRenderer::DrawSegment3D(const PointT& P1, const PointT& P2) {
  glBegin(GL_LINES);
  glVertex3d(P1.X, P1.Y, P1.Z);
  glVertex3d(P2.X, P2.Y, P2.Z);
  glEnd();
}

void ModelRenderer::OrientToDirection(const PointT& Point, const PointT& Direction) {
  glTranslated(Point.X, Point.Y, Point.Z);
  for (const model_view::Turn& t : model_view::OrientationTurns(Direction)) glRotated(t.Degrees, t.X, t.Y, t.Z);
}

void ModelRenderer::DrawMarkerSphere(int Code, double Size, const PointT& Point) {
  static constexpr ui::Color kMarkerColours[] = {ui::clYellow, ui::clRed, ui::clFuchsia, ui::clLime, ui::clAqua};
  glPushMatrix();
  OrientToDirection(Point, {0, 0, 1});
  if (Code >= 1 && Code <= 5)
    SetColor(kMarkerColours[Code - 1]);
  else
    SetColor(FormaSettings->ColorModelAdditional);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gluQuadricDrawStyle(Quadric, GLU_FILL);
  gluSphere(Quadric, Size / Scale, 20, 20);
  glPopMatrix();
}
