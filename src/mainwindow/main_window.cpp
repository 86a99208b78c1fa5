#include "mainwindow/main_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <stdexcept>
#include <string>
#include <string_view>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/simulation_paint.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_controls.h"
#include "ui/qt/window_parts.h"

namespace {

constexpr int kButtonSize = 30;
constexpr int kPanelWidth = kButtonSize + 8;

QString Text(const std::string& s) { return QString::fromStdString(s); }

using ui::qt::Fill;
using ui::qt::Named;

// A place along a bar: a control by name, else so many pixels of space,
// else the stretch that takes what is left.
struct BarPlace {
  BarPlace(const char* control) : control(control) {}
  explicit BarPlace(int space) : space(space) {}
  const char* control = nullptr;
  int space = 0;
};
const BarPlace kStretch(0);

// Lays out a bar's controls in their order; Tab goes along them, on from
// the control before.
void LayOut(QWidget* bar, QBoxLayout* line, std::initializer_list<BarPlace> places, QWidget*& tabbed) {
  for (const BarPlace& p : places) {
    if (!p.control) {
      if (p.space > 0)
        line->addSpacing(p.space);
      else
        line->addStretch(1);
      continue;
    }
    auto* control = Named<QWidget>(bar, p.control);
    line->addWidget(control);
    if (tabbed) QWidget::setTabOrder(tabbed, control);
    tabbed = control;
  }
}

// A column of buttons down a side panel.
QBoxLayout* SideColumn(QWidget* panel) {
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);
  return column;
}

}  // namespace

QToolButton* MainButton(ui::qt::Binder& b, QWidget* parent, const char* name, ui::Action& state, const char* glyph,
                        bool toggle, const char* design) {
  return b.button(parent, name, &state, QString::fromUtf8(glyph), kButtonSize, design,
                  toggle ? ui::qt::Check::Auto : ui::qt::Check::None);
}

void BuildActions(ui::qt::Binder& b, std::initializer_list<MainAction> actions) {
  for (const MainAction& a : actions) b.action(a.name, &a.state, a.design, a.shortcut);
}

TFormaWindow::TFormaWindow(TForma& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setMinimumSize(TForma::MinWidth, TForma::MinHeight);
  form.CloseWindow = [this] { close(); };
  ViewArea = new View(*this);
  // The scene is drawn at once when the form asks: the simulations draw
  // step by step between their event pumps.
  form.PaintView = [this] {
    refresh();
    ViewArea->repaint();
  };
  setCentralWidget(ViewArea);
  SimulationPainter = std::make_unique<SimulationPicture>(DrawBitmap, SimulationBitmap);
  SimulationPainter->Shown = [this](const QImage& picture, int left, int top, int right, int bottom) {
    ShowsSimulationBitmap = &picture == &SimulationBitmap;
    ViewArea->update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
  };
  form.SimulationPaint = SimulationPainter.get();

  ui::qt::Binder& b = binder();
  b.addHandlers(form, TForma::Handlers());
  b.placeOver(ViewArea);
  QMenu* popup = b.menu(this, "PopupMenuDefault", nullptr);
  ViewArea->PopupMenu = popup;
  ToolBar = b.panel(ViewArea, "ToolBarWindow", form.ToolBarWindow, false);
  RightPanel = b.panel(ViewArea, "PanelRight", form.PanelRight, false);
  LeftPanel = b.panel(ViewArea, "PanelLeft", form.PanelLeft, false);
  b.comboBox(ToolBar, "ComboBoxLanguage", &form.ComboBoxLanguage);

  MainWindowPlaces at{form, b, ViewArea, menuBar(), popup, ToolBar, LeftPanel, RightPanel};
  BuildGearWindow(at);
  BuildViewWindow(at);
  BuildBufferWindow(at);
  BuildSimulationWindow(at);
  BuildPanelsWindow(at);
  BuildProjectWindow(at);

  buildMenus(popup);
  layOutBars();
  buildStatusBar();
  publishControls();
  // Every key over the window reaches the form first, whichever control
  // has the focus.
  b.previewKeys([&form](int& key) { form.FormKeyDown(key); });
  b.previewKeyUps([&form](int key) { form.FormKeyUp(key); });
  b.watchKeysOfEveryControl();
  refresh();
}

void TFormaWindow::buildMenus(QMenu* popup) {
  ui::qt::Binder& b = binder();
  menuBar()->addMenu(Named<QMenu>(this, "Files"));
  QMenu* tools = b.menu(menuBar(), "Tools", &Form.Tools, "Инструменты");
  b.action("Calc", &Form.Calc, "Калькулятор");
  Fill(this, tools, {"PEffect", "PEvolw", "Calc"});
  menuBar()->addMenu(tools);
  QMenu* info = b.menu(menuBar(), "Info", &Form.Info, "?");
  b.action("HelpAbout", &Form.HelpAbout, "О программе...");
  b.action("HelpPdf", &Form.HelpPdf, "Информация");
  Fill(this, info, {"HelpAbout", "HelpPdf"});
  menuBar()->addMenu(info);

  // The pop-up menu of the view.
  QMenu* mess = b.menu(popup, "PMess", &Form.PMess, "Контроль геометрии");
  QMenu* korr = b.menu(mess, "PKorr", &Form.PKorr, "Проверить коррекцию");
  Fill(this, korr, {"ActionKonturEquidistTest", "ActionRadius", "ActionKonturRadiusTest"});
  Fill(this, mess, {"ActionDiametr", "ActionReferensX", "ActionReferensY", "ActionReferensXY", "ActionReferensInput",
                    "ActionReferens0", "PKorr"});
  b.menu(popup, "PDxf", &Form.PDxf, "Внешняя геометрия");
  Fill(this, Named<QMenu>(this, "PDxf"),
       {"ActionGroupBlock", "ActionGroupBlockEdge", "-", "ActionGroupHole", "ActionGroupHolePath",
        "ActionGroupHoleDelete", "-", "ActionGroupEnabled", "ActionGroupEnabledAbort", "-", "ActionGroupList"});
  Fill(this, popup,
       {"PMess", "-", "PDxf", "-", "PKonturCreateElement", "PKonturCreateEditor", "-", "GeomEdit", "PKonturVisuel",
        "PDelete"});
  // The first four entries start disabled; the paint enables them.
  for (ui::Action* first : {&Form.PMess, &Form.PDxf, &Form.PKonturCreateElement, &Form.PKonturCreateEditor})
    first->Enabled = false;
  // The menus show no tooltips: the hint of an item here can be the question
  // its command asks ("Open" has the one about the changed project).
  for (QMenu* menu : findChildren<QMenu*>()) menu->setToolTipsVisible(false);
}

// The toolbar's two rows of flat buttons and the side panels' columns.
void TFormaWindow::layOutBars() {
  auto* rows = new QVBoxLayout(ToolBar);
  rows->setContentsMargins(2, 2, 2, 2);
  rows->setSpacing(0);
  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  rows->addLayout(row1);
  rows->addLayout(row2);
  QWidget* tabbed = nullptr;
  LayOut(ToolBar, row1,
         {"SpeedButtonZoom", "SpeedButtonMinus", "SpeedButtonPlus", "SpeedButtonNormal", "SpeedButtonRotX",
          "SpeedButtonRotZ", BarPlace(12), "SpeedButtonProcess", "SpeedButtonTable", "SpeedButtonDxf",
          "SpeedButtonSketch", "SpeedButtonModel", kStretch, "ComboBoxLanguage"},
         tabbed);
  LayOut(ToolBar, row2,
         {"SpeedButtonCenter", "SpeedButtonScan", "SpeedButtonBuferRadius", "SpeedButtonGrid", "SpeedButtonCursor",
          "SpeedButtonPolus", "SpeedButtonScale", "SpeedButtonSave", "SpeedButtonColor", kStretch},
         tabbed);
  LayOut(RightPanel, SideColumn(RightPanel),
         {"SpeedButtonDirect", "SpeedButtonTyp0", "SpeedButtonTyp1", "SpeedButtonTyp2", "SpeedButtonTyp3",
          "SpeedButtonHint", "SpeedButtonBufferClear", "SpeedButtonKonturSave", BarPlace(8),
          "SpeedButtonEnabledKontur", "SpeedButtonEnabledProcess", "SpeedButtonForm", "SpeedButtonSettings",
          "SpeedButtonEnabledGeom", kStretch},
         tabbed);
  LayOut(LeftPanel, SideColumn(LeftPanel),
         {"SpeedButtonKonturCircular", "SpeedButtonKonturRectangular", "SpeedButtonKonturEngraving",
          "SpeedButtonKonturDrill", "SpeedButtonKonturInsel", "SpeedButtonTemp", "SpeedButtonBufDrill",
          "SpeedButtonBufTapp", "SpeedButtonBufPlan", "SpeedButtonBufSlot", "SpeedButtonBufPart", "SpeedButtonBufTurn",
          "SpeedButtonBufThread", kStretch},
         tabbed);
}

// The status bar's eight panels; the status bar is placed as the bars are.
void TFormaWindow::buildStatusBar() {
  Status = binder().panel(ViewArea, "StatusBar", Form.StatusBar, false);
  auto* line = new QHBoxLayout(Status);
  line->setContentsMargins(4, 0, 4, 0);
  line->setSpacing(2);
  const QFont font = ui::qt::Tahoma(16);
  for (int i = 0; i < 8; ++i) {
    auto* text = new QLabel(Status);
    text->setObjectName(QString("StatusBarPanel%1").arg(i));
    text->setAlignment(Qt::AlignCenter);
    text->setFont(font);
    text->setFrameShape(QFrame::StyledPanel);
    line->addWidget(text, i == 7 ? 1 : 0);
    StatusPanels[static_cast<std::size_t>(i)] = text;
  }
}

TFormaWindow::~TFormaWindow() {
  Form.PaintView = nullptr;
  Form.SimulationPaint = nullptr;
}

void TFormaWindow::show() { showMaximized(); }

void TFormaWindow::showEvent(QShowEvent* e) {
  Form.FormShow();
  refresh();
  FormWindow::showEvent(e);
}

void TFormaWindow::closeEvent(QCloseEvent* e) {
  if (!Form.FormCloseQuery()) {
    e->ignore();
    return;
  }
  Form.FormClose();
  e->accept();
}

void TFormaWindow::viewResized() {
  Form.Width = width();
  Form.Height = height();
  Form.ClientWidth = ViewArea->width();
  Form.ClientHeight = ViewArea->height();
  placePanels();
  Form.FormResize();
  if (Form.Width != width() || Form.Height != height()) setGeometry(Form.Left, Form.Top, Form.Width, Form.Height);
  for (QImage* picture : {&DrawBitmap, &SimulationBitmap}) {
    if (picture->size() == ViewArea->size()) continue;
    *picture = QImage(ViewArea->size(), QImage::Format_RGB32);
    picture->fill(ui::qt::ToQColor(Form.Color));
  }
  refresh();
}

// The docked panels: the toolbar along the top, the status bar along the
// bottom, the side panels between them. The form reads their places.
void TFormaWindow::placePanels() {
  const int w = ViewArea->width(), h = ViewArea->height();
  const int toolBarHeight = ToolBar->sizeHint().height();
  const int statusHeight = 22;
  Form.ToolBarWindow.Left = 0;
  Form.ToolBarWindow.Top = 0;
  Form.ToolBarWindow.Width = w;
  Form.ToolBarWindow.Height = toolBarHeight;
  Form.StatusBar.Left = 0;
  Form.StatusBar.Top = h - statusHeight;
  Form.StatusBar.Width = w;
  Form.StatusBar.Height = statusHeight;
  for (ui::Panel* side : {&Form.PanelLeft, &Form.PanelRight}) {
    side->Top = toolBarHeight;
    side->Width = kPanelWidth;
    side->Height = h - toolBarHeight - statusHeight;
  }
  Form.PanelLeft.Left = 0;
  Form.PanelRight.Left = w - kPanelWidth;
  Form.PanelSelect.Left = kPanelWidth + 5;
  Form.PanelSelect.Top = toolBarHeight + 5;
  // The hole list box has no place of its own: while hidden it waits at the
  // drawing area's top left corner, clear of the toolbar and the side panel.
  if (!Form.GroupBoxListBox.Visible) {
    Form.GroupBoxListBox.Left = kPanelWidth + 5;
    Form.GroupBoxListBox.Top = toolBarHeight + 5;
  }
  binder().fillPanelSizes();
}

void TFormaWindow::refresh() {
  showFormState();
  ViewArea->update();
}

void TFormaWindow::showFormState() {
  binder().refresh([this] {
    refreshStatusBar();
    const Qt::CursorShape cursor =
        Form.ViewCursor == TForma::ViewCursorT::Hand ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (ViewArea->cursor().shape() != cursor) ViewArea->setCursor(cursor);
    if (!Form.FocusRequest.empty()) {
      if (auto* control = findChild<QWidget*>(QString::fromStdString(Form.FocusRequest))) control->setFocus();
      Form.FocusRequest.clear();
    }
  });
}

void TFormaWindow::showPaintedStates() {
  if (paintedStatesQueued_) return;
  paintedStatesQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        paintedStatesQueued_ = false;
        showFormState();
      },
      Qt::QueuedConnection);
}

bool TFormaWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) binder().run([this] { Form.FormActivate(); });
  if (e->type() == QEvent::WindowDeactivate) binder().run([this] { Form.FormDeactivate(); });
  return FormWindow::event(e);
}

// The eight panels take the form's texts and widths; a panel of width 0 is
// hidden, except the last, which then takes the rest of the bar.
void TFormaWindow::refreshStatusBar() {
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    QLabel* label = StatusPanels[i];
    if (!label) continue;
    const TForma::StatusPanelT& panel = Form.StatusBar.Panels[i];
    const QString text = Text(panel.Text);
    if (label->text() != text) label->setText(text);
    const bool last = i + 1 == StatusPanels.size();
    if (panel.Width > 0) {
      label->setFixedWidth(panel.Width);
    } else if (last) {
      label->setMinimumWidth(0);
      label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    label->setVisible(panel.Width > 0 || last);
  }
}
