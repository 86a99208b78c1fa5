#include "model3d/model_paint.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QMessageLogContext>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include "core/forms.h"
#include "core/settings_form.h"
#include "model3d/view_geometry.h"
#include "ui/paint/message_capture.h"

namespace {

void Colour(const model_view::GlColour& c, double alpha) { glColor4d(c.R, c.G, c.B, alpha); }

}  // namespace

ModelRenderer::ModelRenderer(TFormaModel& Form) : Form(Form) {
  Hooks.DrawBlank = [this] { DrawBlank(); };
  Hooks.SectionSetup = [this] { this->Form.SectionSetup(Scale); };
  Hooks.DrawSectionPlanes = [this] { DrawSectionPlanes(); };
  Hooks.DrawMarkers = [this] { DrawMarkers(); };
  Quadric = gluNewQuadric();
  Tessellator = gluNewTess();
  gluTessCallback(Tessellator, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(glBegin));
  gluTessCallback(Tessellator, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(glVertex3dv));
  gluTessCallback(Tessellator, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(glEnd));
}

ModelRenderer::~ModelRenderer() {
  ContextLost();
  gluDeleteQuadric(Quadric);
  gluDeleteTess(Tessellator);
}

void ModelRenderer::SetClearColor(ui::Color Color) {
  const model_view::GlColour c = model_view::ColourOf(Color);
  glClearColor(static_cast<GLfloat>(c.R), static_cast<GLfloat>(c.G), static_cast<GLfloat>(c.B), 0);
}

void ModelRenderer::SetColor(ui::Color Color) { Colour(model_view::ColourOf(Color), 1); }

void ModelRenderer::SetColorAlpha(ui::Color Color, double Alpha) { Colour(model_view::ColourOf(Color), Alpha); }

void ModelRenderer::InitContext(int Width, int Height) {
  ContextLost();
  ContextId = ++Form.LastContextId;
  Form.LiveContexts.insert(ContextId);

  const GLfloat grey[] = {0.5f, 0.5f, 0.5f, 1.0f};
  for (GLenum side : {GL_FRONT, GL_BACK}) {
    glMaterialfv(side, GL_AMBIENT, grey);
    glMaterialfv(side, GL_DIFFUSE, grey);
    glMaterialfv(side, GL_SPECULAR, grey);
    glMaterialf(side, GL_SHININESS, 25);
  }
  // Every light keeps its defaults: light 0 shines along the view, the
  // others add nothing.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  for (GLenum light : {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4, GL_LIGHT5}) glEnable(light);

  SetProjection(Width, Height);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void ModelRenderer::SetProjection(int Width, int Height) {
  // Two units to the pixel on both axes, whatever the client area's shape:
  // a circle is drawn round.
  glViewport(0, 0, Width, Height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-Width, Width, -Height, Height, -10.0 * Width, 10.0 * Width);
}

void ModelRenderer::ContextLost() {
  if (ContextId == 0) return;
  Form.LiveContexts.erase(ContextId);
  if (Form.DisplayListOwner == ContextId) Form.HandOverDisplayLists();
  std::erase_if(Form.DisplayListsToDelete,
                [this](const TFormaModel::DisplayListRangeT& r) { return r.Owner == ContextId; });
  ContextId = 0;
}

bool ModelRenderer::Pump() {
  const bool goOn = Form.PumpFrameMessages();
  if (Form.FramePumpCounter == 0 && MakeCurrent) {
    MakeCurrent();
    // Making a context current again may have set its viewport to the
    // surface's size.
    glViewport(0, 0, ClientSize[0], ClientSize[1]);
  }
  return goOn;
}

void ModelRenderer::SettleDisplayLists() {
  if (Form.DisplayListOwner != ContextId) Form.HandOverDisplayLists();
  std::erase_if(Form.DisplayListsToDelete, [this](const TFormaModel::DisplayListRangeT& r) {
    if (r.Owner == ContextId) {
      glDeleteLists(static_cast<GLuint>(r.Base), r.Count);
      return true;
    }
    // A range handed over by a context that is gone went with it and is
    // never deleted in another one.
    return !Form.LiveContexts.contains(r.Owner);
  });
  Form.DisplayListOwner = ContextId;
}

void ModelRenderer::ActionDrawModelExecute(int ClientWidth, int ClientHeight, bool Showing) {
  TFormaModel& f = Form;
  const TFormaSettings& settings = *FormaSettings;
  // 1. A frame, or a long operation, is running. A frame entered from a
  // pump of another (after a cancel) leaves that one's picture and flag be.
  if (Application.BusyFlag == 1 || f.Drawing == 1) return;
  // 2. Nothing to draw: the background.
  if (!Showing || !f.FrameHasModel() || ContextId == 0) {
    if (ContextId != 0) {
      glViewport(0, 0, ClientWidth, ClientHeight);
      SetClearColor(settings.ColorModelBrush);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    f.Drawing = 0;
    return;
  }
  // 3.
  Scale = f.FrameScale(ClientWidth, ClientHeight);
  ClientSize = {ClientWidth, ClientHeight};
  const double fx = settings.ScaleX != 0 ? settings.ScaleX / 100.0 : 1;

  // 4. and 12.: whatever way the frame ends, it leaves the matrix, the busy
  // flag and Drawing as it found them.
  f.Drawing = 1;
  struct FrameEnd {
    TFormaModel& f;
    ~FrameEnd() {
      glMatrixMode(GL_MODELVIEW);
      glPopMatrix();
      Application.BusyFlag = 0;
      f.Drawing = 0;
      if (f.ShowWaitCursor) f.ShowWaitCursor(false);
    }
  };

  // 5. The projection follows the client area at every frame.
  SettleDisplayLists();
  SetProjection(ClientWidth, ClientHeight);
  SetClearColor(settings.ColorModelBrush);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_NORMALIZE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  FrameEnd end{f};

  // 6. The pole is the centre of rotation; the pan is in unscaled units.
  glTranslated(f.PanX, -f.PanY, 0);
  glScaled(fx, 1, 1);
  glScaled(Scale, Scale, Scale);
  f.ClearUnsetViewAngles();
  const double a = f.FixedViewAngles.A + f.ViewAngles.A, b = f.FixedViewAngles.B + f.ViewAngles.B,
               c = f.FixedViewAngles.C + f.ViewAngles.C;
  if (f.FixedViewAngles.A != 0 || f.ViewAngles.A != 0) glRotated(a, 1, 0, 0);
  if (f.FixedViewAngles.B != 0 || f.ViewAngles.B != 0) glRotated(b, 0, 1, 0);
  if (f.FixedViewAngles.C != 0 || f.ViewAngles.C != 0) glRotated(c, 0, 0, 1);
  if (f.Pole.X != NoValue) glTranslated(-f.Pole.X, -f.Pole.Y, -f.Pole.Z);

  // 7.
  f.ComputeTopFaceZ();

  // 8.
  Application.BusyFlag = 1;
  glLineStipple(1, 0x00FF);
  glEnable(GL_LIGHTING);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  if (Hooks.DrawBlank) Hooks.DrawBlank();

  // 9.
  if (Hooks.SectionSetup) Hooks.SectionSetup();

  // 10. A pick request draws the pick pass first, then the visible frame.
  for (;;) {
    f.FramePumpCounter = 0;
    if (f.PickRequest == 0) {
      if (Hooks.DrawBlank) Hooks.DrawBlank();
      VisiblePass();
      break;
    }
    PickPass();
    ModelArrays::PointT cursor = TFormaModel::NoPoint;
    const std::int32_t picked = PickPixel(cursor);
    f.PickAndMeasure(picked, cursor);
    f.PickRequest = 0;
    SetClearColor(settings.ColorModelBrush);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  ++FramesDrawn;
}

void ModelRenderer::VisiblePass() {
  TFormaModel& f = Form;
  glEnable(GL_LIGHTING);
  if (f.SectionState == 1 && Hooks.DrawSectionPlanes) Hooks.DrawSectionPlanes();
  if (Hooks.DrawMarkers) Hooks.DrawMarkers();
  DrawGeometryOverlay();
  DrawFaceEdges();
  DrawFaces();
  DrawMesh();
  if (f.SectionState == 1) {
    // The cut is drawn over the slice.
    f.SectionState = 2;
    if (Hooks.DrawSectionPlanes) Hooks.DrawSectionPlanes();
    DrawGeometryOverlay();
    DrawFaceEdges();
    DrawFaces();
    DrawMesh();
    f.ShowSectionInfo();
  }
}

void ModelRenderer::PickPass() {
  // Colours are indices here: nothing may change them on the way to the
  // framebuffer, and the background is index 0, no face.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_DITHER);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POLYGON_SMOOTH);
  DrawFaces();
  DrawMesh();
  glEnable(GL_DITHER);
}

// ---- The offscreen view ----

struct OffscreenModelView::Gl {
  QOffscreenSurface Surface;
  QOpenGLContext Context;
  std::unique_ptr<QOpenGLFramebufferObject> Framebuffer;
};

QSurfaceFormat ModelViewFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  format.setSamples(0);
  return format;
}

OffscreenModelView::OffscreenModelView(TFormaModel& Form, QSize Size) : Gl_(std::make_unique<Gl>()), Size_(Size) {
  // What Qt says while it makes a context tells why none came.
  ui::paint::MessageCapture warnings;
  Gl_->Surface.setFormat(ModelViewFormat());
  Gl_->Surface.create();
  Gl_->Context.setFormat(ModelViewFormat());
  const bool made = Gl_->Context.create() && Gl_->Surface.isValid() && Gl_->Context.makeCurrent(&Gl_->Surface);
  warnings.End();
  if (!made) {
    Error_ = warnings.Texts().isEmpty() ? std::string("no OpenGL context") : warnings.Texts().toStdString();
    return;
  }
  QOpenGLFramebufferObjectFormat fboFormat;
  fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
  fboFormat.setInternalTextureFormat(GL_RGBA8);
  fboFormat.setSamples(0);
  Gl_->Framebuffer = std::make_unique<QOpenGLFramebufferObject>(Size, fboFormat);
  if (!Gl_->Framebuffer->isValid() || !Gl_->Framebuffer->bind()) {
    Error_ = "no framebuffer";
    return;
  }
  Renderer_ = std::make_unique<ModelRenderer>(Form);
  Renderer_->MakeCurrent = [this] { MakeCurrent(); };
  Renderer_->InitContext(Size.width(), Size.height());
  Ready_ = true;
}

OffscreenModelView::~OffscreenModelView() {
  if (Ready_) MakeCurrent();
  Renderer_.reset();
  if (Gl_->Framebuffer) Gl_->Framebuffer.reset();
  Gl_->Context.doneCurrent();
}

bool OffscreenModelView::MakeCurrent() {
  // Making a context current asks the display server: only when another one
  // took its place.
  if (QOpenGLContext::currentContext() != &Gl_->Context && !Gl_->Context.makeCurrent(&Gl_->Surface)) return false;
  if (!Gl_->Framebuffer) return false;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  return static_cast<GLuint>(bound) == Gl_->Framebuffer->handle() || Gl_->Framebuffer->bind();
}

QImage OffscreenModelView::Render() {
  if (!Ready_ || !MakeCurrent()) return {};
  Renderer_->ActionDrawModelExecute(Size_.width(), Size_.height(), true);
  glFinish();
  return Gl_->Framebuffer->toImage();
}

QImage RenderModelFrame(TFormaModel& Form, QSize Size) {
  OffscreenModelView view(Form, Size);
  return view.Render();
}
