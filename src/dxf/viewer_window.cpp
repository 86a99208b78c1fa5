// The contour capture window: the tool bar of two rows, the save panel, the
// drawing area with its picture and floating panels, the bottom panel with
// the closing buttons and the element scroll bar, the pop-up menu and the
// status bar of eight panels.
#include "dxf/viewer_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "dxf/viewer_form.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_controls.h"
#include "ui/qt/window_parts.h"

namespace {

// Fixed size of each tool button.
constexpr int kButtonWidth = 50, kButtonHeight = 38;

using ui::qt::Check;
using ui::qt::Fill;
using ui::qt::Named;
using ui::qt::ShiftOf;

}  // namespace

// Child widget that shows the form's bitmap and passes mouse and wheel events to the form through
// the owner's run.
class TFormaViewerWindow::DrawArea : public QWidget {
public:
  explicit DrawArea(TFormaViewerWindow& owner) : QWidget(&owner), owner_(owner) {
    setObjectName("DrawArea");
    // Mouse tracking lets moves with no button reach FormMouseMove, which snaps the cursor.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Sized in areaResized; null when the area has no size.
  QImage Bitmap;
  CaptureScene Scene;
  QMenu* Popup = nullptr;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter screen(this);
    if (Bitmap.isNull()) {
      // Without a bitmap, the area is filled with the window colour, which refresh sets from the
      // background colour.
      screen.fillRect(rect(), palette().color(QPalette::Window));
      return;
    }
    // The scene draws into the bitmap only at a nonzero scale; otherwise the last picture is
    // shown.
    if (owner_.Form.Scale != 0) Scene.PaintCapture(Bitmap, owner_.Form, font());
    screen.drawImage(0, 0, Bitmap);
  }
  void resizeEvent(QResizeEvent*) override { owner_.areaResized(); }
  void mousePressEvent(QMouseEvent* e) override {
    // The right button is left to the context menu.
    if (e->button() == Qt::RightButton) return;
    const QPoint p = e->position().toPoint();
    TFormaViewer& form = owner_.Form;
    owner_.run([&] { form.FormMouseDown(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y()); });
    // The request is cleared whether or not it was used.
    if (form.EditFocusRequest) owner_.FocusHolder->setFocus();
    form.EditFocusRequest = false;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_.run([&] { owner_.Form.FormMouseMove(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) return;
    const QPoint p = e->position().toPoint();
    // Only the button that changed is passed as Button. Qt's buttons() no longer holds the
    // released button, so Shift is 0 when nothing else is held.
    const int button = ShiftOf(e->button(), Qt::NoModifier);
    owner_.run([&] { owner_.Form.FormMouseUp(button, ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y()); });
  }
  void wheelEvent(QWheelEvent* e) override {
    TFormaViewer& form = owner_.Form;
    // Copied before the call, since FormMouseWheel ignores the wheel without this focus.
    form.EditFocusFocused = owner_.FocusHolder->hasFocus();
    // Only the sign is used by the form.
    const int delta = e->angleDelta().y();
    owner_.run([&] { form.FormMouseWheel(delta); });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_.run([this] { owner_.Form.FormDblClick(); });
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (Popup) Popup->popup(e->globalPos());
  }

private:
  TFormaViewerWindow& owner_;
};

// Panels built in buildPanels are children of Area, so Area is made first. It joins the layout
// after Top.
TFormaViewerWindow::TFormaViewerWindow(TFormaViewer& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  resize(900, 650);
  // The same minimum that FormResize keeps.
  setMinimumSize(800, 480);
  // The capture window opens over the whole desktop.
  setWindowState(windowState() | Qt::WindowMaximized);
  QVBoxLayout* column = ui::qt::CentralColumn(*this, "PanelCentre");
  QWidget* centre = centralWidget();

  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaViewer::Handlers());
  ToolBar = b.panel(centre, "ToolBarWindow", form.ToolBarWindow, false);
  column->addWidget(ToolBar);
  Area = new DrawArea(*this);
  buildToolBar();
  buildPanels();
  column->addWidget(Top);
  // A stretch of 1 gives the drawing area all the spare height.
  column->addWidget(Area, 1);
  column->addWidget(Bottom);
  buildMenus();
  buildStatusBar();
  column->addWidget(Status);

  // Key events reach the form with the buttons and modifiers read at that moment.
  binder().previewKeys([this](int& key) { Form.FormKeyDown(key, CurrentShift()); });
  binder().previewKeyUps([this](int key) { Form.FormKeyUp(key, CurrentShift()); });
  binder().watchKeysOfEveryControl();
  publishControls();
  refresh();
}

const QImage& TFormaViewerWindow::Picture() const { return Area->Bitmap; }

// Converts from area coordinates to global ones, which QCursor::setPos needs.
void TFormaViewerWindow::moveCursorTo(int x, int y) { QCursor::setPos(Area->mapToGlobal(QPoint(x, y))); }

void TFormaViewerWindow::buildToolBar() {
  ui::qt::Binder& b = binder();
  TFormaViewer& f = Form;
  // Eight buttons in the top row and seven below.
  const ui::qt::ToolButtonItem top[] = {
      {"SpeedButtonZoom", &f.SpeedButtonZoom, "⬚", Check::Auto, "Выделить область"},
      {"SpeedButtonMinus", &f.SpeedButtonMinus, "−", Check::None, "Уменьшить"},
      {"SpeedButtonPlus", &f.SpeedButtonPlus, "+", Check::None, "Увеличить"},
      {"SpeedButtonNormal", &f.SpeedButtonNormal, "⤢", Check::None, "Вернуть"},
      {"SpeedButtonCenter", &f.SpeedButtonCenter, "⊙", Check::Auto, "Поиск центра отверстий"},
      {"SpeedButtonScan", &f.SpeedButtonScan, "⋯", Check::Auto, "Сканировать"},
      {"SpeedButtonBuferRadius", &f.SpeedButtonBuferRadius, "◯", Check::None, "Показать окружность"},
      {"SpeedButtonCursor", &f.SpeedButtonCursor, "✛", Check::Auto, "Включить курсор"},
  };
  const ui::qt::ToolButtonItem bottom[] = {
      {"SpeedButtonViewPoint", &f.SpeedButtonViewPoint, "⁘", Check::Auto, "Скрыть точки в пространстве"},
      {"SpeedButtonPolus", &f.SpeedButtonPolus, "⌂", Check::None, "Вернуть полюс на место"},
      {"SpeedButtonScale", &f.SpeedButtonScale, "⊕", Check::Auto, "Лупа"},
      {"SpeedButtonAbort", &f.SpeedButtonAbort, "✕", Check::None, "Отменить"},
      {"SpeedButtonViewEditor", &f.SpeedButtonViewEditor, "☷", Check::Auto, "Показать контуры"},
      {"SpeedButtonCreateGeomEditor", &f.SpeedButtonCreateGeomEditor, "✎", Check::None, "Редактировать текст"},
      {"SpeedButtonColor", &f.SpeedButtonColor, "▨", Check::None, "Цвет"},
  };
  auto* grid = new QGridLayout(ToolBar);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  const std::span<const ui::qt::ToolButtonItem> rows[] = {top, bottom};
  for (int r = 0; r < 2; ++r) {
    int c = 0;
    for (QToolButton* made : ui::qt::ToolButtons(b, ToolBar, rows[r], kButtonHeight)) {
      made->setFixedSize(kButtonWidth, kButtonHeight);
      grid->addWidget(made, r, c++);
    }
  }
  // Columns 0 to 7 hold the buttons, so stretching column 8 keeps them to the left.
  grid->setColumnStretch(8, 1);
  // The zoom buttons zoom while they are held.
  auto* plus = Named<QToolButton>(ToolBar, "SpeedButtonPlus");
  auto* minus = Named<QToolButton>(ToolBar, "SpeedButtonMinus");
  b.on(plus, &QToolButton::pressed, [this] { Form.SpeedButtonPlusMouseDown(); });
  b.on(minus, &QToolButton::pressed, [this] { Form.SpeedButtonMinusMouseDown(); });
  for (QToolButton* held : {plus, minus}) b.on(held, &QToolButton::released, [this] { Form.ZoomButtonUp(); });
}

void TFormaViewerWindow::buildPanels() {
  ui::qt::Binder& b = binder();
  TFormaViewer& f = Form;
  Top = b.panel(centralWidget(), "PanelTop", f.PanelTop, false);
  auto* topLine = new QHBoxLayout(Top);
  topLine->setContentsMargins(2, 2, 2, 2);
  topLine->addWidget(b.pushButton(Top, "SpeedButtonSave", &f.SpeedButtonSave, "Сохранить"));
  topLine->addStretch(1);

  // Floats on the drawing area; FormResize places it below PanelTop.
  QWidget* option = b.panel(Area, "PanelOption", f.PanelOption, false);
  auto* optionLine = new QHBoxLayout(option);
  optionLine->setContentsMargins(2, 2, 2, 2);
  optionLine->addWidget(b.comboBox(option, "ComboBoxTyp", &f.ComboBoxTyp));
  for (auto [name, state] : {std::pair{"EditBlockName", &f.EditBlockName},
                             std::pair{"EditBlockListCircle", &f.EditBlockListCircle},
                             std::pair{"EditAppr", &f.EditAppr}}) {
    QLineEdit* edit = b.edit(option, name, state);
    edit->setMinimumWidth(160);
    optionLine->addWidget(edit);
  }

  // Built on the drawing area, with the reset and close buttons appended to its button row.
  ColorPanel.Build(b, Area, f, this);
  ColorPanel.Buttons->addWidget(
      b.pushButton(ColorPanel.Box, "SpeedButtonColorReset", &f.SpeedButtonColorReset, "↺"));
  ColorPanel.Buttons->addWidget(
      b.pushButton(ColorPanel.Box, "SpeedButtonColorClose", &f.SpeedButtonColorClose, "Закрыть"));

  // The hidden focus holder: the wheel reaches the view through it.
  FocusHolder = new QLineEdit(Area);
  FocusHolder->setObjectName("EditFocus");
  // Outside the area and one pixel in size, so it is never seen yet can still take focus.
  FocusHolder->setGeometry(-20, -20, 1, 1);
  b.bind("EditFocus", FocusHolder);
  b.placeOver(Area);
  b.fillPanelSizes();

  Bottom = b.panel(centralWidget(), "PanelBottom", f.PanelBottom, false);
  auto* bottomLine = new QHBoxLayout(Bottom);
  bottomLine->setContentsMargins(2, 2, 2, 2);
  SaveClose = b.pushButton(Bottom, "SpeedButtonSaveClose", &f.SpeedButtonSaveClose, "Сохранить и закрыть");
  Close = b.pushButton(Bottom, "SpeedButtonClose", &f.SpeedButtonClose, "Завершить");
  bottomLine->addWidget(SaveClose);
  bottomLine->addWidget(Close);
  QWidget* scroll = b.panel(Bottom, "PanelScrollBar", f.PanelScrollBar, false);
  auto* scrollLine = new QHBoxLayout(scroll);
  // These margins of 10 are the 20 pixels PanelBottomResize subtracts.
  scrollLine->setContentsMargins(10, 0, 10, 0);
  ElementScroll = b.scrollBar(scroll, "ScrollBarGeomElem", &f.ScrollBarGeomElem);
  ElementScroll->setOrientation(Qt::Horizontal);
  // The filter catches the mouse entering the bar, to run ScrollBarGeomElemEnter.
  ElementScroll->installEventFilter(this);
  scrollLine->addWidget(ElementScroll);
  bottomLine->addWidget(scroll, 1);
}

void TFormaViewerWindow::buildMenus() {
  ui::qt::Binder& b = binder();
  TFormaViewer& f = Form;
  // Actions are registered first; the menus below then refer to them by name.
  b.action("ActionReferens", &f.ActionReferens, "Вернуть");
  b.action("ActionDiametr", &f.ActionDiametr, "Диаметральные размеры", "", Check::Auto);
  for (auto [name, state, design, shortcut] :
       {std::tuple{"ActionReferensX", &f.ActionReferensX, "Перенос полюса в точку \"X\"", ""},
        {"ActionReferensY", &f.ActionReferensY, "Перенос полюса в точку \"Y\"", ""},
        {"ActionReferensXY", &f.ActionReferensXY, "Перенос полюса в точку \"X,Y\"", ""},
        {"ActionReferensInput", &f.ActionReferensInput, "Перенос полюса в точку \"X,Y\" (ввод координат)", ""},
        {"ActionReferens0", &f.ActionReferens0, "Вернуть полюс на место", ""},
        {"ActionCreateGeomPoint", &f.ActionCreateGeomPoint, "Добавить точку", "Alt+1"},
        {"ActionCreateGeomCursor", &f.ActionCreateGeomCursor, "Добавить позицию курсора", "Alt+2"},
        {"ActionCreateGeomCircleCenter", &f.ActionCreateGeomCircleCenter, "Добавить центр окружности", "Alt+3"},
        {"ActionCreateGeomPointX", &f.ActionCreateGeomPointX, "Добавить точку параллельно X", "Alt+X"},
        {"ActionCreateGeomPointY", &f.ActionCreateGeomPointY, "Добавить точку параллельно Y", "Alt+Y"},
        {"ActionCreateGeomArc", &f.ActionCreateGeomArc, "Добавить дугу между точками", "Alt+4"},
        {"ActionCreateGeomElement", &f.ActionCreateGeomElement, "Добавить элемент", "Alt+5"},
        {"ActionCreateGeomCircle", &f.ActionCreateGeomCircle, "Добавить окружность", "Alt+6"},
        {"ActionCreateGeomBlock", &f.ActionCreateGeomBlock, "Создать контур", "Ctrl+1"},
        {"ActionCreateGeomBlockDirect", &f.ActionCreateGeomBlockDirect, "Изменить направление", "Ctrl+2"},
        {"ActionEnabledElement", &f.ActionEnabledElement, "Отключить элемент", "Shift+1"},
        {"ActionEnabledAll", &f.ActionEnabledAll, "Включить все", "Shift+2"},
        {"ActionBuferRadius", &f.ActionBuferRadius, "Показать окружность", ""},
        {"ActionCreateGeomEditor", &f.ActionCreateGeomEditor, "Редактировать текст", ""}})
    b.action(name, state, design, shortcut);
  PopupMenu = b.menu(this, "PopupMenuDefault", nullptr);
  Fill(this, b.menu(PopupMenu, "PReferens", &f.PReferens, "Измерить"),
       {"ActionDiametr", "-", "ActionReferensX", "ActionReferensY", "ActionReferensXY", "ActionReferensInput",
        "ActionReferens0"});
  QMenu* geometry = b.menu(PopupMenu, "PGeom", &f.PGeom, "Геометрия");
  Fill(this, b.menu(geometry, "CreateGeomPoint0", &f.CreateGeomPoint0, "Точка"),
       {"ActionCreateGeomPoint", "ActionCreateGeomCursor", "ActionCreateGeomCircleCenter", "ActionCreateGeomPointX",
        "ActionCreateGeomPointY"});
  Fill(this, b.menu(geometry, "CreateGeomElement", &f.CreateGeomElement, "Элемент"),
       {"ActionCreateGeomArc", "ActionCreateGeomElement", "ActionCreateGeomCircle"});
  Fill(this, b.menu(geometry, "CreateGeomBlock", &f.CreateGeomBlock, "Контур"),
       {"ActionCreateGeomBlock", "ActionCreateGeomBlockDirect"});
  // The three submenus are filled first, then added into the geometry menu by name.
  Fill(this, geometry, {"CreateGeomPoint0", "CreateGeomElement", "CreateGeomBlock"});
  Fill(this, b.menu(PopupMenu, "EnabledElement0", &f.EnabledElement0, "Скрыть элементы"),
       {"ActionEnabledElement", "ActionEnabledAll"});
  Fill(this, PopupMenu, {"PReferens", "PGeom", "EnabledElement0"});
  // The drawing area opens this menu on a context-menu event.
  Area->Popup = PopupMenu;
}

void TFormaViewerWindow::buildStatusBar() {
  Status = ui::qt::StatusPanelRow(centralWidget(), StatusPanels);
}

void TFormaViewerWindow::areaResized() {
  TFormaViewer& f = Form;
  // The form's size fields are filled before its resize handlers read them.
  f.BitmapWidth = Area->width();
  f.BitmapHeight = Area->height();
  f.ClientWidth = width();
  f.ClientHeight = height();
  f.ToolBarWindow.Height = ToolBar->height();
  f.PanelTop.Left = 0;
  // The top panel sits above the area, so its top, in area terms, is minus its height: a height of
  // 30 gives -30.
  f.PanelTop.Top = -Top->height();
  f.PanelTop.Height = Top->height();
  f.PanelBottom.Width = Bottom->width();
  f.PanelScrollBar.Width = ElementScroll->parentWidget()->width();
  // FormResize runs before PanelBottomResize, so the third-widths of the latter are the ones
  // applied.
  run([&f] {
    f.FormResize();
    f.PanelBottomResize();
  });
  const QSize size(std::max(0, f.BitmapWidth), std::max(0, f.BitmapHeight));
  // The bitmap is remade only when the size changes. An empty size gives a null image, which skips
  // FormPaint.
  if (Area->Bitmap.size() != size) Area->Bitmap = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB888);
  // Negative widths are clamped to 0.
  SaveClose->setFixedWidth(std::max(0, f.SaveCloseButtonWidth));
  Close->setFixedWidth(std::max(0, f.CloseButtonWidth));
  refresh();
}

void TFormaViewerWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  // A window resize also refreshes the form's client size fields.
  areaResized();
}

void TFormaViewerWindow::refreshStatus() {
  // Each of the first four panels gets a quarter of the width; the rest get width 0.
  const int quarter = Status->width() / 4;
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i]->setText(QString::fromStdString(Form.StatusPanels[i]));
    StatusPanels[i]->setFixedWidth(i < 4 ? quarter : 0);
  }
}

bool TFormaViewerWindow::event(QEvent* e) {
  // Coming to the front forgets where the mouse was: a drag or a measure
  // begun before another window took over does not go on from there.
  if (e->type() == QEvent::WindowActivate) run([this] { Form.FormActivate(); });
  // Showing the window takes the background colour from the settings.
  if (e->type() == QEvent::Show) run([this] { Form.FormShow(); });
  return FormWindow::event(e);
}

bool TFormaViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  // The colour panel sees every event before the scroll-bar check.
  ColorPanel.Filter(binder(), Form, watched, event);
  if (watched == ElementScroll && event->type() == QEvent::Enter) run([this] { Form.ScrollBarGeomElemEnter(); });
  return FormWindow::eventFilter(watched, event);
}

int TFormaViewerWindow::CurrentShift() {
  // Reads the global mouse buttons and modifiers, since key events carry no mouse state.
  return ShiftOf(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
}

void TFormaViewerWindow::closeEvent(QCloseEvent* e) {
  bool allowed = true;
  run([this, &allowed] {
    // FormClose runs only when the query allows the close, and the event is then accepted.
    allowed = Form.FormCloseQuery();
    if (allowed) Form.FormClose();
  });
  if (allowed)
    e->accept();
  else
    e->ignore();
}

void TFormaViewerWindow::refresh() {
  // FormPaint sets the enabled states, cursor flag and status texts that the lines below apply. It
  // is skipped while there is no bitmap.
  if (!Area->Bitmap.isNull()) Form.FormPaint();
  binder().refresh([this] {
    // HandCursor follows the zoom button, as FormPaint sets it.
    Area->setCursor(Form.HandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // These actions have a hint for their text, on the menu item and on the
    // tool button that runs the same command.
    for (auto [action, button] : {std::pair{"ActionReferens", "SpeedButtonNormal"},
                                  std::pair{"ActionBuferRadius", "SpeedButtonBuferRadius"},
                                  std::pair{"ActionCreateGeomEditor", "SpeedButtonCreateGeomEditor"}}) {
      const auto* text = ui::qt::FindText(Form.Texts, action);
      // Actions without a hint keep their text.
      if (!text || text->Hint.empty()) continue;
      const QString hint = QString::fromStdString(text->Hint);
      Named<QAction>(this, action)->setText(hint);
      Named<QToolButton>(this, button)->setToolTip(hint);
    }
    // The drawing area shows the background of the drawings where no
    // picture covers it yet.
    QPalette background = Area->palette();
    background.setColor(QPalette::Window, ui::qt::ToQColor(Form.BackgroundColor));
    Area->setPalette(background);
    ColorPanel.Refresh(Form);
    // A disabled edit of the option panel takes the panel's colour.
    for (const char* name : {"EditBlockListCircle", "EditAppr"}) {
      auto* edit = Named<QLineEdit>(this, name);
      QPalette colours = edit->palette();
      // An enabled edit gets the usual base colour, a disabled one the window colour.
      colours.setColor(QPalette::Base, edit->isEnabled() ? QApplication::palette().color(QPalette::Base)
                                                         : QApplication::palette().color(QPalette::Window));
      edit->setPalette(colours);
    }
    refreshStatus();
    // Schedules a paint of the drawing area.
    Area->update();
  });
}
