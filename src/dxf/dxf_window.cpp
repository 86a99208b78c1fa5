// The DXF window: the drawing area with its picture, the menus, the pop-up
// menu, the tool bar, the list of hide options and the status bar.
#include "dxf/dxf_window.h"

#include <QComboBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "dxf/dxf_form.h"
#include "ui/keys.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_controls.h"
#include "ui/qt/window_parts.h"

namespace {

constexpr int kButtonSize = 26;

using ui::qt::Fill;
using ui::qt::Named;
using ui::qt::ShiftOf;

}  // namespace

class TFormaDxfWindow::DrawArea : public QWidget {
public:
  DrawArea(TFormaDxfWindow& owner) : QWidget(&owner), owner_(owner) {
    setObjectName("DrawArea");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  QImage Bitmap;
  DxfDrawingCache Cache;
  QMenu* Popup = nullptr;

protected:
  void paintEvent(QPaintEvent*) override {
    TFormaDxf& form = owner_.Form;
    QPainter screen(this);
    if (Bitmap.isNull()) return;
    if (form.FormPaint()) {
      Cache.PaintDrawing(Bitmap, form, font());
      owner_.refreshStatus();
    }
    screen.drawImage(0, 0, Bitmap);
  }
  void resizeEvent(QResizeEvent*) override { owner_.areaResized(); }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_.run([&] { owner_.Form.FormMouseDown(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y()); });
    if (owner_.FocusHolder->isVisible()) owner_.FocusHolder->setFocus();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_.run([&] { owner_.Form.FormMouseMove(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The form's release wants the buttons still held after the release.
    const QPoint p = e->position().toPoint();
    owner_.run([&] { owner_.Form.FormMouseUp(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y()); });
    // A press and release of the left button on the drawing is its click.
    if (e->button() == Qt::LeftButton) owner_.run([this] { owner_.Form.FormClick(); });
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    owner_.run([this] { owner_.Form.FormDblClick(); });
  }
  void wheelEvent(QWheelEvent* e) override {
    TFormaDxf& form = owner_.Form;
    form.EditFocus.Focused = owner_.FocusHolder->hasFocus();
    const int delta = e->angleDelta().y();
    owner_.run([&] {
      form.FormMouseWheel(delta);
      // Turned towards the user, the wheel also takes the pointer's place.
      if (delta < 0) form.FormMouseWheelDown();
    });
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (Popup) Popup->popup(e->globalPos());
  }

private:
  TFormaDxfWindow& owner_;
};

TFormaDxfWindow::TFormaDxfWindow(TFormaDxf& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  resize(900, 650);
  QVBoxLayout* column = ui::qt::CentralColumn(*this, "PanelDraw");
  QWidget* centre = centralWidget();

  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaDxf::Handlers());
  ToolBar = b.panel(centre, "ToolBarWindow", form.ToolBarWindow, false);
  column->addWidget(ToolBar);
  Area = new DrawArea(*this);
  Area->setParent(centre);
  column->addWidget(Area, 1);
  buildToolBar();
  buildMenus();
  buildOverlays();
  buildStatusBar();
  column->addWidget(Status);

  // Controls whose commands come later are shown but cannot be used yet.
  // "Выбрать область" ("Select area") opens its menu here, in the window.
  std::set<std::string> handled = {"SpeedButtonWindowPlus", "SpeedButtonWindowMinus", "SpeedButtonEnabled"};
  for (const auto& [name, handler] : TFormaDxf::Handlers()) handled.insert(name);
  for (QAction* a : findChildren<QAction*>()) {
    const std::string name = a->objectName().toStdString();
    if (!name.empty() && !a->menu() && !handled.contains(name) && !findChild<QMenu*>(a->objectName()))
      laterActions_.push_back(a);
  }
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    const std::string name = button->objectName().toStdString();
    if (!name.empty() && !handled.contains(name)) laterButtons_.push_back(button);
  }
  binder().previewKeys(
      [this](int& key) {
        Form.EditFocus.Focused = FocusHolder->hasFocus();
        Form.FormKeyDown(key, 0);
      },
      [this](QObject* watched, int& key, QKeyEvent*) {
        if (watched != ColorPanel.Selector) return false;
        run([this, &key] { Form.ComboBoxColorKeyDown(key); });
        return key == ui::VK_RETURN || key == ui::VK_ESCAPE;
      });
  binder().watchKeysOfEveryControl();
  publishControls();
  refresh();
}

void TFormaDxfWindow::buildToolBar() {
  ui::qt::Binder& b = binder();
  TFormaDxf& f = Form;
  using ui::qt::Check;
  const ui::qt::ToolButtonItem buttons[] = {
      {"SpeedButtonOptim", &f.SpeedButtonOptim, "⤢", Check::None, ""},
      {"SpeedButtonWindowPlus", &f.SpeedButtonWindowPlus, "+", Check::None, "Увеличить"},
      {"SpeedButtonWindowMinus", &f.SpeedButtonWindowMinus, "−", Check::None, "Уменьшить"},
      {"SpeedButtonWindow", &f.SpeedButtonWindow, "⬚", Check::Auto, "Выделить область"},
      {"SpeedButtonScale", &f.SpeedButtonScale, "⊕", Check::Auto, "Лупа"},
      {"SpeedButtonCursor", &f.SpeedButtonCursor, "✛", Check::Auto, "Включить курсор"},
      {"SpeedButtonPolus", &f.SpeedButtonPolus, "⌂", Check::None, "Вернуть полюс на место"},
      {"SpeedButtonCenter", &f.SpeedButtonCenter, "⊙", Check::Auto, ""},
      {"SpeedButtonElement", &f.SpeedButtonElement, "☰", Check::Auto, "Скрыть элементы"},
      {"SpeedButtonEnabled", &f.SpeedButtonEnabled, "◐", Check::None, ""},
      {"SpeedButtonParent", &f.SpeedButtonParent, "▣", Check::Auto, "Показать в родительском окне"},
      {"SpeedButtonColor", &f.SpeedButtonColor, "▨", Check::None, ""},
      {"SpeedButtonAbort", &f.SpeedButtonAbort, "✕", Check::None, ""},
  };
  auto* line = new QHBoxLayout(ToolBar);
  line->setContentsMargins(2, 2, 2, 2);
  line->setSpacing(1);
  ui::qt::AddToolButtons(b, ToolBar, line, buttons, kButtonSize);
  // The zoom buttons zoom while they are held.
  auto* plus = Named<QToolButton>(ToolBar, "SpeedButtonWindowPlus");
  auto* minus = Named<QToolButton>(ToolBar, "SpeedButtonWindowMinus");
  b.on(plus, &QToolButton::pressed, [this] { Form.SpeedButtonWindowPlusMouseDown(); });
  b.on(minus, &QToolButton::pressed, [this] { Form.SpeedButtonWindowMinusMouseDown(); });
  for (QToolButton* held : {plus, minus}) b.on(held, &QToolButton::released, [this] { Form.TimeStop(); });
  line->addSpacing(8);
  QWidget* layers = b.panel(ToolBar, "PanelLayer", f.PanelLayer, false);
  auto* layerLine = new QHBoxLayout(layers);
  layerLine->setContentsMargins(0, 0, 0, 0);
  layerLine->addWidget(b.comboBox(layers, "ComboBoxLayer", &f.ComboBoxLayer));
  auto* showLayer = b.pushButton(layers, "SpeedButtonLayer", &f.SpeedButtonLayer, "Показать слой");
  layerLine->addWidget(showLayer);
  line->addWidget(layers);
  line->addStretch(1);
  // The language selector's panel, which full screen hides.
  QWidget* select = b.panel(ToolBar, "PanelSelect", f.PanelSelect, false);
  auto* selectLine = new QHBoxLayout(select);
  selectLine->setContentsMargins(0, 0, 0, 0);
  QWidget* lang = b.panel(select, "PanelLang", f.PanelLang, false);
  auto* langLine = new QHBoxLayout(lang);
  langLine->setContentsMargins(0, 0, 0, 0);
  langLine->addWidget(b.comboBox(lang, "ComboBoxLanguage", &f.ComboBoxLanguage));
  selectLine->addWidget(lang);
  line->addWidget(select);
}

void TFormaDxfWindow::buildMenus() {
  ui::qt::Binder& b = binder();
  TFormaDxf& f = Form;
  using ui::qt::Check;
  b.action("POpen", &f.POpen, "Открыть", "Ctrl+O");
  b.action("PClose", &f.PClose, "Закрыть");
  b.action("FilesFolder", &f.FilesFolder, "Установить путь к папке");
  b.action("ActionManager", &f.ActionManager, "");
  b.action("PTest", &f.PTest, "Сравнить файлы", "", Check::Auto);
  b.action("ActionClear", &f.ActionClear, "Удалить");
  b.action("PModus", &f.PModus, "Во весь экран", "", Check::Auto);
  b.action("Default", &f.Default, "Стандарт");
  b.action("HelpAbout", &f.HelpAbout, "О программе...");
  b.action("HelpPdf", &f.HelpPdf, "Информация");
  QMenu* file = b.menu(menuBar(), "PFile", &f.PFile, "Файл");
  Fill(this, file, {"POpen", "PTest", "-", "ActionClear", "-", "FilesFolder", "ActionManager", "-", "PModus",
                    "Default", "-", "PClose"});
  menuBar()->addMenu(file);
  QMenu* help = b.menu(menuBar(), "Info", &f.Info, "?");
  Fill(this, help, {"HelpAbout", "HelpPdf"});
  menuBar()->addMenu(help);

  // The pop-up menu of the drawing.
  b.action("ActionDiametr", &f.ActionDiametr, "Диаметральные размеры", "", Check::Auto);
  b.action("ActionReferens", &f.ActionReferens);
  for (auto [name, state] : {std::pair{"ActionReferensX", &f.ActionReferensX}, {"ActionReferensY", &f.ActionReferensY},
                             {"ActionReferensXY", &f.ActionReferensXY}, {"ActionReferensInput", &f.ActionReferensInput},
                             {"ActionReferens0", &f.ActionReferens0}, {"MasRad", &f.MasRad}, {"MasDiam", &f.MasDiam},
                             {"MasLen", &f.MasLen}, {"MasPoint", &f.MasPoint}, {"MasParam", &f.MasParam},
                             {"NullLine", &f.NullLine},
                             {"GeomRotat", &f.GeomRotat}, {"GeomSpieg1", &f.GeomSpieg1}, {"GeomSpieg2", &f.GeomSpieg2},
                             {"PGeomCreate", &f.PGeomCreate}, {"ActionEnabledElement", &f.ActionEnabledElement},
                             {"ActionEnabledViewAll", &f.ActionEnabledViewAll},
                             {"ActionEnabledMuster", &f.ActionEnabledMuster}})
    b.action(name, state);
  for (auto [name, state, shortcut] : {std::tuple{"NullCenter", &f.NullCenter, "Alt+C"},
                                       {"NullInput", &f.NullInput, "Alt+Q"},
                                       {"NullInput_X", &f.NullInput_X, "Alt+X"},
                                       {"NullInput_Y", &f.NullInput_Y, "Alt+Y"},
                                       {"ActionSearchMuster", &f.ActionSearchMuster, "Alt+1"},
                                       {"ActionSearchParam", &f.ActionSearchParam, "Alt+3"},
                                       {"ActionSearchSymmetr", &f.ActionSearchSymmetr, "Alt+4"},
                                       {"ActionSearchDiam", &f.ActionSearchDiam, "Alt+5"},
                                       {"ActionSearchCenterElement", &f.ActionSearchCenterElement, "Alt+6"},
                                       {"ActionSearchPolyline", &f.ActionSearchPolyline, "Alt+7"},
                                       {"ActionSearchText", &f.ActionSearchText, "Ctrl+1"},
                                       {"ActionSearchBlock", &f.ActionSearchBlock, "Ctrl+2"},
                                       {"ActionSearchGroup", &f.ActionSearchGroup, "Ctrl+3"},
                                       {"ActionSearchEdit", &f.ActionSearchEdit, "Ctrl+4"}})
    b.action(name, state, "", shortcut);
  // The hide options, the area modes and the circle search are checks.
  for (auto [name, state, design] :
       {std::tuple{"ActionEnabledDimension", &f.ActionEnabledDimension, "Скрыть дополнительные элементы"},
        {"ActionEnabledHiden", &f.ActionEnabledHiden, "Скрыть невидимые элементы"},
        {"ActionEnabledVisuel", &f.ActionEnabledVisuel, "Скрыть видимые элементы"},
        {"ActionEnabledSolid", &f.ActionEnabledSolid, "Скрыть пункимрные линии"},
        {"ActionEnabledLine", &f.ActionEnabledLine, "Скрыть линии"},
        {"ActionEnabledArc", &f.ActionEnabledArc, "Скрыть дуги"},
        {"ActionEnabledCircle", &f.ActionEnabledCircle, "Скрыть окружности"},
        {"ActionEnabledText", &f.ActionEnabledText, "Скрыть текст"},
        {"ActionEnabledFalse", &f.ActionEnabledFalse, "Скрыть область"},
        {"ActionEnabledTrue", &f.ActionEnabledTrue, "Оставить область"},
        {"ActionEnabledView", &f.ActionEnabledView, "Показать область"}})
    b.action(name, state, design, "", Check::Auto);
  b.action("ActionSearchCircle", &f.ActionSearchCircle, "Окружность", "Alt+2", Check::Auto);

  PopupMenu = b.menu(this, "PopupMenu", nullptr);
  QMenu* messen = b.menu(PopupMenu, "PMessen", &f.PMessen);
  Fill(this, messen, {"ActionDiametr", "-", "ActionReferensX", "ActionReferensY", "ActionReferensXY",
                      "ActionReferensInput", "ActionReferens0"});
  Fill(this, b.menu(PopupMenu, "PMas", &f.PMas), {"MasRad", "MasDiam", "MasLen", "MasPoint", "MasParam"});
  Fill(this, b.menu(PopupMenu, "PNull", &f.PNull), {"NullCenter", "NullLine", "NullInput", "NullInput_X", "NullInput_Y"});
  Fill(this, b.menu(PopupMenu, "PGeom", &f.PGeom), {"GeomRotat", "GeomSpieg1", "GeomSpieg2", "-", "PGeomCreate"});
  Fill(this, b.menu(PopupMenu, "PEnabled", &f.PEnabled),
       {"ActionEnabledDimension", "ActionEnabledHiden", "ActionEnabledVisuel", "ActionEnabledSolid",
        "ActionEnabledLine", "ActionEnabledArc", "ActionEnabledCircle", "ActionEnabledText", "-",
        "ActionEnabledElement", "ActionEnabledFalse", "ActionEnabledTrue", "ActionEnabledView",
        "ActionEnabledViewAll", "ActionEnabledMuster"});
  Fill(this, b.menu(PopupMenu, "SearchElement", &f.SearchElement),
       {"ActionSearchMuster", "ActionSearchCircle", "ActionSearchParam", "ActionSearchSymmetr",
        "ActionSearchPolyline", "ActionSearchCenterElement", "ActionSearchDiam"});
  Fill(this, b.menu(PopupMenu, "SearchText", &f.SearchText),
       {"ActionSearchText", "ActionSearchBlock", "ActionSearchGroup", "ActionSearchEdit"});
  Fill(this, PopupMenu,
       {"PMessen", "PMas", "PNull", "-", "PGeom", "-", "PEnabled", "SearchElement", "SearchText", "-",
        "ActionReferens"});
  Area->Popup = PopupMenu;

  // "Выбрать область" ("Select area") opens the area menu at its own top-left corner.
  QMenu* areas = b.menu(this, "PopupMenuEnabled", nullptr);
  Fill(this, areas, {"ActionEnabledFalse", "ActionEnabledTrue", "ActionEnabledView", "-", "ActionEnabledViewAll"});
  auto* areaButton = Named<QToolButton>(this, "SpeedButtonEnabled");
  b.on(areaButton, &QToolButton::clicked,
       [areas, areaButton] { areas->popup(areaButton->mapToGlobal(QPoint(0, 0))); });
}

void TFormaDxfWindow::buildOverlays() {
  ui::qt::Binder& b = binder();
  TFormaDxf& f = Form;
  OptionList = new QListWidget(Area);
  OptionList->setObjectName("CheckListBoxOption");
  for (const char* design : {"Скрыть дополнительные элементы", "Скрыть невидимые элементы", "Скрыть видимые элементы",
                             "Скрыть пункимрные линии", "Скрыть линии", "Скрыть дуги", "Скрыть окружности",
                             "Скрыть текст"}) {
    auto* item = new QListWidgetItem(QString::fromUtf8(design), OptionList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  b.bind("CheckListBoxOption", OptionList);
  connect(OptionList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (binder().isShowing()) return;
    const int row = OptionList->row(item);
    auto& checks = Form.CheckListBoxOption.Checked;
    if (row < 0 || row >= static_cast<int>(checks.size())) return;
    checks[static_cast<std::size_t>(row)] = item->checkState() == Qt::Checked;
    run([this] { Form.CheckListBoxOptionClickCheck(); });
  });

  ColorPanel.Build(b, Area, f, this);
  QWidget* colours = ColorPanel.Box;
  ColorPanel.Selector->setToolTip("Enter / Esc");
  ColorPanel.Buttons->addWidget(b.pushButton(colours, "SpeedButtonColorClose", &f.SpeedButtonColorClose, "OK"));
  colours->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* colourMenu = b.menu(this, "PopupMenuColor", nullptr);
  colourMenu->addAction(findChild<QAction*>("Default"));
  connect(colours, &QWidget::customContextMenuRequested, this,
          [colours, colourMenu](const QPoint& pos) { colourMenu->popup(colours->mapToGlobal(pos)); });
  f.GroupBoxColor.Visible = false;
  QWidget* params = b.panel(Area, "GroupBoxParam", f.GroupBoxParam, true);
  auto* paramColumn = new QVBoxLayout(params);
  HoleList = new QListWidget(params);
  HoleList->setObjectName("ListBox");
  b.bind("ListBox", HoleList);
  paramColumn->addWidget(HoleList, 1);
  connect(HoleList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Form.ListBox.ItemIndex = HoleList->row(item);
    run([this] { Form.ListBoxClick(); });
  });
  paramColumn->addWidget(b.pushButton(params, "SpeedButtonParamClose", &f.SpeedButtonParamClose, "OK"));
  f.GroupBoxParam.Visible = false;
  QWidget* select = b.panel(Area, "PanelScrollSelect", f.PanelScrollSelect, false);
  auto* selectLine = new QHBoxLayout(select);
  selectLine->setContentsMargins(2, 2, 2, 2);
  selectLine->addWidget(b.button(select, "SpeedButtonCaption", &f.SpeedButtonCaption, "0", kButtonSize));
  HitScroll = b.scrollBar(select, "ScrollBarSelect", &f.ScrollBarSelect);
  HitScroll->setOrientation(Qt::Horizontal);
  selectLine->addWidget(HitScroll);
  f.PanelScrollSelect.Visible = false;

  // The hidden focus holder: the wheel and the keys reach the view through it.
  FocusHolder = new QLineEdit(Area);
  FocusHolder->setObjectName("EditFocus");
  FocusHolder->setGeometry(-20, -20, 1, 1);
  Progress = new QProgressBar(Area);
  Progress->setObjectName("ProgressBar");
  Progress->setTextVisible(false);
  b.placeOver(Area);
}

void TFormaDxfWindow::buildStatusBar() {
  Status = ui::qt::StatusPanelRow(centralWidget(), StatusPanels);
}

void TFormaDxfWindow::areaResized() {
  Form.ClientWidth = Area->width();
  Form.ClientHeight = Area->height() + Status->height();
  Form.StatusBarHeight = Status->height();
  Form.PanelLeft.Top = 0;
  Form.PanelLeft.Height = Area->height();
  run([this] { Form.FormResize(); });
  const QSize size(std::max(0, Form.BitmapWidth), std::max(0, Form.BitmapHeight));
  if (Area->Bitmap.size() != size) Area->Bitmap = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
  Progress->setGeometry(Area->width() / 4, Area->height() - 24, Area->width() / 2, 18);
}

void TFormaDxfWindow::refreshStatus() {
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i]->setText(QString::fromStdString(Form.StatusBar.Panels[i]));
    StatusPanels[i]->setFixedWidth(std::max(0, Form.StatusPanelWidths[i]));
  }
}

void TFormaDxfWindow::showOptions() {
  const auto* texts = ui::qt::FindText(Form.ControlTexts, "CheckListBoxOption");
  const auto& checks = Form.CheckListBoxOption.Checked;
  for (int i = 0; i < OptionList->count(); ++i) {
    QListWidgetItem* item = OptionList->item(i);
    if (texts && i < static_cast<int>(texts->Items.size()) && !texts->Items[static_cast<std::size_t>(i)].empty())
      item->setText(QString::fromStdString(texts->Items[static_cast<std::size_t>(i)]));
    const bool on = i < static_cast<int>(checks.size()) && checks[static_cast<std::size_t>(i)];
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Below the button that shows it.
  OptionList->setVisible(Form.CheckListBoxOption.Visible);
  if (auto* button = findChild<QToolButton*>("SpeedButtonElement")) {
    const QPoint at = Area->mapFromGlobal(button->mapToGlobal(QPoint(0, button->height())));
    OptionList->setGeometry(std::max(0, at.x()), std::max(0, at.y()), 260, OptionList->sizeHintForRow(0) * 8 + 6);
  }
  OptionList->raise();
}

bool TFormaDxfWindow::eventFilter(QObject* watched, QEvent* event) {
  ColorPanel.Filter(binder(), Form, watched, event);
  return FormWindow::eventFilter(watched, event);
}

void TFormaDxfWindow::closeEvent(QCloseEvent* e) {
  run([this] {
    if (Form.FormCloseQuery()) Form.FormClose();
  });
  e->accept();
}

// The embedded window stays over the main window with only the system menu
// and maximise in its title bar; its flags change once.
void TFormaDxfWindow::applyEmbeddedFlags() {
  if (!Form.StayOnTop || embedded_) return;
  embedded_ = true;
  ui::qt::SetWindowFlags(*this, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowCloseButtonHint);
}

void TFormaDxfWindow::refresh() {
  binder().refresh([this] {
    showOptions();
    Progress->setVisible(Form.ProgressBar.Visible);
    FocusHolder->setVisible(Form.EditFocus.Visible);
    menuBar()->setVisible(Form.MenuShown);
    applyEmbeddedFlags();
    ColorPanel.Refresh(Form);
    setEnabled(Form.WindowEnabled);
    Area->setCursor(Form.HandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const bool full = !Form.MenuShown;
    if (full != fullScreen_) {
      fullScreen_ = full;
      if (full)
        setWindowState(windowState() | Qt::WindowFullScreen);
      else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    }
    // The fit's text is its hint, on the menu item and on its tool button.
    if (const auto* fit = ui::qt::FindText(Form.ControlTexts, "ActionReferens"); fit && !fit->Hint.empty()) {
      const QString hint = QString::fromStdString(fit->Hint);
      Named<QAction>(this, "ActionReferens")->setText(hint);
      Named<QToolButton>(this, "SpeedButtonOptim")->setToolTip(hint);
    }
    QStringList holes;
    for (const std::string& hole : Form.ListBox.Items) holes << QString::fromStdString(hole);
    bool same = HoleList->count() == holes.size();
    for (int i = 0; same && i < holes.size(); ++i) same = HoleList->item(i)->text() == holes[i];
    if (!same) {
      HoleList->clear();
      HoleList->addItems(holes);
    }
    // The caption button shows the count and the first hit's values.
    auto* count = Named<QToolButton>(this, "SpeedButtonCaption");
    count->setText(QString::fromStdString(Form.SpeedButtonCaption.Caption));
    count->setToolTip(QString::fromStdString(Form.SpeedButtonCaption.Hint));
    for (QAction* a : laterActions_) a->setEnabled(false);
    for (QAbstractButton* button : laterButtons_) button->setEnabled(false);
    refreshStatus();
    Area->update();
  });
}
