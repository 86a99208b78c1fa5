#include "sketch/sketch_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "sketch/sketch_form.h"
#include "sketch/sketch_paint.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace {

constexpr int kButtonWidth = 60, kButtonHeight = 40;
constexpr int kToolBarHeight = kButtonHeight + 4;
constexpr int kSelectionBarHeight = 28;

QString Q(const std::string& s) { return QString::fromStdString(s); }

int ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return TFormaSketch::mbRight;
  if (button == Qt::MiddleButton) return TFormaSketch::mbMiddle;
  return TFormaSketch::mbLeft;
}

// The drawing area: the back bitmap over the whole client area, copied to
// the screen after the form's paint handler has drawn it.
class SketchCanvas : public QWidget {
public:
  SketchCanvas(TFormaSketch& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName("Canvas");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // Shows what the paint has changed beside the picture (the status bar).
  std::function<void()> AfterPaint;

protected:
  void paintEvent(QPaintEvent*) override {
    const QSize size(form_.BackBuffer.Width, form_.BackBuffer.Height);
    if (size.isEmpty()) return;
    // Thirty-two bits a pixel: the drawing layer writes thin lines straight
    // into such a picture.
    if (back_.size() != size) {
      back_ = QImage(size, QImage::Format_RGB32);
      back_.fill(Qt::black);
    }
    if (isEnabled()) PaintSketch(form_, back_);
    QPainter p(this);
    p.drawImage(0, 0, back_);
    if (AfterPaint) AfterPaint();
  }

private:
  TFormaSketch& form_;
  QImage back_;
};

}  // namespace

TFormaSketchWindow::TFormaSketchWindow(TFormaSketch& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setFont(ui::qt::Tahoma(11));
  setMinimumSize(800, 480);

  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaSketch::Handlers());

  // The drawing under everything else in the client area.
  Client = new QWidget(this);
  Client->setObjectName("Client");
  setCentralWidget(Client);
  auto* canvas = new SketchCanvas(Form, Client);
  canvas->AfterPaint = [this] { showStatus(); };
  Canvas = canvas;

  // The tool bar: the view's buttons.
  ToolBar = new QWidget(Client);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setAutoFillBackground(true);
  ToolBar->setPalette(QApplication::palette());
  auto* tools = new QHBoxLayout(ToolBar);
  tools->setContentsMargins(2, 2, 2, 2);
  tools->setSpacing(2);
  auto button = [&](const char* name, ui::Action* state, const QString& glyph, ui::qt::Check check) {
    QToolButton* t = b.button(ToolBar, name, state, glyph, kButtonWidth, "", check);
    t->setFixedSize(kButtonWidth, kButtonHeight);
    tools->addWidget(t);
    return t;
  };
  button("SpeedButtonWindow", &form.SpeedButtonWindow, "[ ]", ui::qt::Check::Auto);
  QToolButton* minus = button("SpeedButtonWindowMinus", nullptr, "-", ui::qt::Check::None);
  QToolButton* plus = button("SpeedButtonWindowPlus", nullptr, "+", ui::qt::Check::None);
  button("SpeedButtonOptim", nullptr, "[+]", ui::qt::Check::None);
  button("SpeedButtonPolus", &form.SpeedButtonPolus, "(0)", ui::qt::Check::None);
  tools->addStretch(1);
  // The zoom buttons zoom while they are held.
  b.on(plus, &QToolButton::pressed, [this] { Form.ZoomButtonMouseDown(1); });
  b.on(minus, &QToolButton::pressed, [this] { Form.ZoomButtonMouseDown(2); });
  for (QToolButton* zoom : {plus, minus}) b.on(zoom, &QToolButton::released, [this] { Form.ZoomButtonMouseUp(); });

  // The selection bar: the fit-window field.
  SelectionBar = new QWidget(Client);
  SelectionBar->setObjectName("SelectionBar");
  SelectionBar->setAutoFillBackground(true);
  SelectionBar->setPalette(QApplication::palette());
  auto* selection = new QHBoxLayout(SelectionBar);
  selection->setContentsMargins(2, 1, 2, 1);
  Edit = b.edit(SelectionBar, "Edit", &form.Edit);
  Edit->setToolTip("x1 y1 x2 y2");
  Edit->setFixedWidth(160);
  // Only typing fits anew: the field has the focus then.
  connect(Edit, &QLineEdit::textEdited, this, [this] { binder().run([this] { Form.EditChange(); }); });
  selection->addWidget(Edit);
  selection->addStretch(1);

  // The small field that holds the focus for the drawing area.
  EditFocus = new QLineEdit(Client);
  b.bind("EditFocus", EditFocus);
  EditFocus->setGeometry(kButtonWidth * 5 + 12, 2, 13, 13);
  EditFocus->setFrame(false);

  // The pole commands and the diameter mode in the drawing area's popup.
  PopupMenu = b.menu(this, "PopupMenu", nullptr);
  QMenu* messen = b.menu(PopupMenu, "PMessen", nullptr, "Контроль геометрии");
  messen->addAction(b.action("ActionDiametr", &form.ActionDiametr, "Диаметральные размеры", "", ui::qt::Check::Auto));
  const std::pair<const char*, const char*> poleItems[] = {
      {"ActionReferens0", "Перенос полюса в точку"},      {"ActionReferensX", "Перенос полюса в точку X"},
      {"ActionReferensY", "Перенос полюса в точку Y"},    {"ActionReferensInput", "Ввод координат полюса"},
      {"ActionPolus", "Вернуть полюс на место"},
  };
  for (const auto& [name, design] : poleItems) messen->addAction(b.action(name, nullptr, design));
  PopupMenu->addMenu(messen);
  b.on(PopupMenu, &QMenu::aboutToShow, [this] { Form.Repaint(); });

  // The status bar: five centred panels.
  QStatusBar* status = statusBar();
  status->setObjectName("StatusBar");
  status->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = new QLabel(status);
    StatusPanels[i]->setAlignment(Qt::AlignCenter);
    StatusPanels[i]->setFrameShape(QFrame::Panel);
    StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    status->addWidget(StatusPanels[i], i + 1 == StatusPanels.size() ? 1 : 0);
  }

  Canvas->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { Form.EditFocusFocused = now != nullptr && now == EditFocus; });

  publishControls();
  refresh();
}

void TFormaSketchWindow::refresh() {
  binder().refresh([this] { refreshOwn(); });
  if (Form.EditFocusRequest) {
    Form.EditFocusRequest = false;
    if (EditFocus->isVisible()) EditFocus->setFocus();
  }
  Canvas->update();
}

void TFormaSketchWindow::refreshOwn() {
  findChild<QToolButton*>("SpeedButtonPolus")->setEnabled(Form.SpeedButtonPolus.Enabled);
  showStatus();
}

// The status bar shows the texts of the last repaint as soon as it ends.
void TFormaSketchWindow::showStatus() {
  for (std::size_t i = 0; i < StatusPanels.size(); ++i)
    if (StatusPanels[i]->text().toStdString() != Form.StatusBar[i]) StatusPanels[i]->setText(Q(Form.StatusBar[i]));
}

void TFormaSketchWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  const int w = Client->width(), h = Client->height();
  Canvas->setGeometry(0, 0, w, h);
  ToolBar->setGeometry(0, 0, w, kToolBarHeight);
  SelectionBar->setGeometry(0, kToolBarHeight, w, kSelectionBarHeight);
  ToolBar->raise();
  SelectionBar->raise();
  EditFocus->raise();
  for (std::size_t i = 0; i + 1 < StatusPanels.size(); ++i) StatusPanels[i]->setFixedWidth(w / 6);
  // The view centres a fit on the drawing area below the bars.
  const int top = kToolBarHeight + kSelectionBarHeight;
  Form.PanelLeft.Top = top;
  Form.PanelLeft.Height = std::max(0, h - top);
  if (isEnabled()) binder().run([this, w, h] { Form.FormResize(w, h); });
}

bool TFormaSketchWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched != Canvas) return FormWindow::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint at = m->position().toPoint();
      const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
      binder().run([&] { Form.FormMouseDown(ButtonOf(m->button()), shift, at.x(), at.y()); });
      return true;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint at = m->position().toPoint();
      const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
      binder().run([&] { Form.FormMouseMove(shift, at.x(), at.y()); });
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint at = m->position().toPoint();
      const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
      bool consumed = false;
      binder().run([&] { consumed = Form.FormMouseUp(ButtonOf(m->button()), shift, at.x(), at.y()); });
      if (!consumed && m->button() == Qt::LeftButton) binder().run([this] { Form.FormClick(); });
      if (!consumed && m->button() == Qt::RightButton) PopupMenu->popup(Canvas->mapToGlobal(at));
      return true;
    }
    case QEvent::MouseButtonDblClick:
      binder().run([this] { Form.FormDblClick(); });
      return true;
    case QEvent::Enter:
      binder().run([this] { Form.FormMouseEnter(); });
      return false;
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(e);
      binder().run([&] { Form.FormMouseWheel(w->angleDelta().y()); });
      return true;
    }
    default:
      return FormWindow::eventFilter(watched, e);
  }
}
