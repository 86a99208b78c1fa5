#include "model3d/model_window.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>

#include "core/forms.h"
#include "core/settings_form.h"
#include "model3d/model_form.h"
#include "model3d/model_paint.h"
#include "ui/qt/qt_colors.h"

// The 3D view: every paint runs one frame of the form's state. The design
// size of the projection is the view's size when its first context was
// made; a context Qt makes anew (reparenting) gets the same projection, and
// the lists of the old one are dropped with it.
class ModelGlView : public QOpenGLWidget {
public:
  ModelGlView(TFormaModel& form, QWidget* parent) : QOpenGLWidget(parent), Form(form), Renderer(form) {
    setFormat(ModelViewFormat());
    // Making the context current asks the display server: only when another
    // context or framebuffer took the view's place during the pump.
    Renderer.MakeCurrent = [this] {
      GLint bound = 0;
      if (QOpenGLContext::currentContext() == context()) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
      if (QOpenGLContext::currentContext() != context() || static_cast<GLuint>(bound) != defaultFramebufferObject())
        makeCurrent();
    };
  }
  ~ModelGlView() override {
    makeCurrent();
    Renderer.ContextLost();
    doneCurrent();
  }
  ModelRenderer& renderer() { return Renderer; }
  // A frame now, in the view's framebuffer (a requested pick runs in it),
  // and the picture composed again afterwards.
  void DrawNow() {
    if (!isValid()) return;
    makeCurrent();
    paintGL();
    doneCurrent();
    update();
  }

protected:
  void initializeGL() override {
    if (DesignSize.isEmpty()) DesignSize = size().isEmpty() ? QSize(800, 480) : size();
    Renderer.InitContext(DesignSize.width(), DesignSize.height());
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
      makeCurrent();
      Renderer.ContextLost();
      doneCurrent();
    });
  }
  void paintGL() override {
    const qreal ratio = devicePixelRatioF();
    Renderer.ActionDrawModelExecute(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio),
                                    isVisible());
  }

private:
  TFormaModel& Form;
  ModelRenderer Renderer;
  QSize DesignSize;
};

namespace {

// Shown instead of the view when there is no OpenGL: the background and why.
class NoGlView : public QWidget {
public:
  NoGlView(QString reason, QWidget* parent) : QWidget(parent), Reason(std::move(reason)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (!FormaSettings) return;
    QPainter painter(this);
    painter.fillRect(rect(), ui::qt::ToQColor(FormaSettings->ColorModelBrush));
    const QString text = QString::fromStdString(FormaSettings->Messages.NoOpenGl) + "\n" + Reason;
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  }

private:
  QString Reason;
};

QString* CapturedWarnings = nullptr;
void CaptureWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (CapturedWarnings) *CapturedWarnings += (CapturedWarnings->isEmpty() ? "" : " ") + text;
}

// Why the view cannot be shown: a platform that composes no OpenGL into
// windows (the offscreen and minimal ones), or no context of the view's
// format; "" when it can.
QString NoContextReason() {
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal")
    return "QOpenGLWidget is not supported on the " + platform + " platform";
  QString warnings;
  CapturedWarnings = &warnings;
  const QtMessageHandler previous = qInstallMessageHandler(CaptureWarning);
  QOpenGLContext probe;
  probe.setFormat(ModelViewFormat());
  const bool made = probe.create();
  qInstallMessageHandler(previous);
  CapturedWarnings = nullptr;
  if (made) return {};
  return warnings.isEmpty() ? QStringLiteral("QOpenGLContext::create") : warnings;
}

}  // namespace

TFormaModelWindow::TFormaModelWindow(TFormaModel& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  NoViewReason_ = NoContextReason();
  if (NoViewReason_.isEmpty()) {
    View_ = new ModelGlView(form, this);
    setCentralWidget(View_);
    form.ClearViewBuffers = [this] { View_->update(); };
    form.DrawFrameNow = [this] { View_->DrawNow(); };
    form.ShowWaitCursor = [this](bool wait) {
      if (wait)
        View_->setCursor(Qt::WaitCursor);
      else
        View_->unsetCursor();
    };
  } else {
    setCentralWidget(new NoGlView(NoViewReason_, this));
  }
}

TFormaModelWindow::~TFormaModelWindow() {
  Form.ClearViewBuffers = nullptr;
  Form.ShowWaitCursor = nullptr;
  Form.DrawFrameNow = nullptr;
}

QOpenGLWidget* TFormaModelWindow::View() const { return View_; }

void TFormaModelWindow::refresh() {
  if (centralWidget()) centralWidget()->update();
}
