#include <tuple>
#include "mainwindow/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "mainwindow/main_form.h"
#include "mainwindow/main_paint.h"
#include "ui/keys.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_parts.h"

namespace {

constexpr int kButtonSize = 30;
constexpr int kPanelWidth = kButtonSize + 8;

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The 2D view: fills the client area; the toolbar, the side panels, the
// status bar and the floating boxes lie over it.
class TFormaWindow::View : public QWidget {
public:
  explicit View(TFormaWindow& owner) : QWidget(&owner), owner_(owner) {
    setObjectName("View");
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setMouseTracking(true);
  }

  QMenu* PopupMenu = nullptr;

protected:
  void paintEvent(QPaintEvent*) override {
    QImage& picture = owner_.DrawBitmap;
    if (picture.size() != size()) {
      // A frozen view copies the picture as it is: never one not yet drawn.
      picture = QImage(size(), QImage::Format_RGB32);
      picture.fill(ui::qt::ToQColor(owner_.Form.Color));
    }
    PaintScene(picture, owner_.Form, scene_);
    owner_.Form.ViewReady = 1;
    QPainter(this).drawImage(0, 0, picture);
    owner_.refreshStatusBar();
  }
  void resizeEvent(QResizeEvent*) override { owner_.viewResized(); }
  // The buttons and modifier keys held, as the form's shift flags.
  static int ShiftOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    int shift = 0;
    if (keys & Qt::ShiftModifier) shift |= ui::ssShift;
    if (keys & Qt::AltModifier) shift |= ui::ssAlt;
    if (keys & Qt::ControlModifier) shift |= ui::ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ui::ssLeft;
    if (buttons & Qt::RightButton) shift |= ui::ssRight;
    if (buttons & Qt::MiddleButton) shift |= ui::ssMiddle;
    return shift;
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_.Form.FormMouseDown(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    owner_.Form.FormMouseMove(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The released button still counts, as the form's handler expects.
    const QPoint p = e->position().toPoint();
    owner_.Form.FormMouseUp(ShiftOf(e->buttons() | e->button(), e->modifiers()), p.x(), p.y());
  }
  void wheelEvent(QWheelEvent* e) override { owner_.Form.FormMouseWheel(e->angleDelta().y()); }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (PopupMenu) PopupMenu->popup(e->globalPos());
  }

private:
  TFormaWindow& owner_;
  SceneCache scene_;
};

QAction* TFormaWindow::action(const char* name, ui::Action& state, const char* design) {
  auto* a = new QAction(QString::fromUtf8(design), this);
  a->setObjectName(name);
  addAction(a);
  Controls.insert({name, {a, &state, nullptr}});
  connectHandler(a, name);
  return a;
}

QAction* TFormaWindow::item(const char* name, ui::Action& state, const char* design) {
  auto* a = new QAction(QString::fromUtf8(design), this);
  a->setObjectName(name);
  Controls.insert({name, {a, &state, nullptr}});
  connectHandler(a, name);
  return a;
}

QMenu* TFormaWindow::menu(QWidget* parent, const char* name, ui::Action* state, const char* design) {
  auto* m = new QMenu(QString::fromUtf8(design), parent);
  m->setObjectName(name);
  m->menuAction()->setObjectName(QString(name) + "Item");
  if (state) Controls.insert({name, {m, state, nullptr}});
  return m;
}

QWidget* TFormaWindow::button(QWidget* parent, const char* name, ui::Action& state, const QString& glyph,
                              bool checkable, const char* design) {
  QToolButton* b = ui::qt::ToolButton(parent, name, glyph, checkable, design, kButtonSize);
  Controls.insert({name, {b, &state, nullptr}});
  // A toggle's state is data that the drawing and the handlers read.
  if (checkable) connect(b, &QToolButton::toggled, this, [&state](bool down) { state.Checked = down; });
  connectHandler(b, name);
  return b;
}

QWidget* TFormaWindow::panel(QWidget* parent, const char* name, ui::Panel& state, bool groupBox, const char* design) {
  QWidget* w = groupBox ? static_cast<QWidget*>(new QGroupBox(QString::fromUtf8(design), parent))
                        : static_cast<QWidget*>(new QFrame(parent));
  w->setObjectName(name);
  if (auto* frame = qobject_cast<QFrame*>(w)) frame->setFrameShape(QFrame::StyledPanel);
  w->setAutoFillBackground(true);
  Controls.insert({name, {w, nullptr, &state}});
  return w;
}

void TFormaWindow::connectHandler(QObject* control, const char* name) {
  for (const auto& [handled, handler] : TForma::Handlers()) {
    if (std::string_view(handled) != name) continue;
    auto run = [this, h = handler] {
      (Form.*h)();
      refresh();
    };
    if (auto* a = qobject_cast<QAction*>(control)) connect(a, &QAction::triggered, this, run);
    if (auto* b = qobject_cast<QAbstractButton*>(control)) connect(b, &QAbstractButton::clicked, this, run);
  }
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

  // ---- Actions of the pop-up menu (with their shortcuts) and of the buttons ----
  struct ActionDef {
    const char* name;
    ui::Action& state;
    const char* shortcut;
    const char* design;
  };
  const ActionDef actions[] = {
      {"ActionNew", form.ActionNew, "", "Создать"},
      {"ActionOpen", form.ActionOpen, "", "Открыть"},
      {"ActionManager", form.ActionManager, "", "Менеджер файлов"},
      {"ActionDiametr", form.ActionDiametr, "", "Диаметральные размеры"},
      {"ActionReferens", form.ActionReferens, "", ""},
      {"ActionReferensX", form.ActionReferensX, "", ""},
      {"ActionReferensY", form.ActionReferensY, "", ""},
      {"ActionReferensXY", form.ActionReferensXY, "", ""},
      {"ActionReferensInput", form.ActionReferensInput, "", ""},
      {"ActionReferens0", form.ActionReferens0, "", ""},
      {"ActionKonturEquidistTest", form.ActionKonturEquidistTest, "", ""},
      {"ActionRadius", form.ActionRadius, "", "Проверить траекторию инструмента"},
      {"ActionKonturRadiusTest", form.ActionKonturRadiusTest, "", ""},
      {"ActionGroupBlock", form.ActionGroupBlock, "Ctrl+1", ""},
      {"ActionGroupBlockEdge", form.ActionGroupBlockEdge, "Ctrl+2", ""},
      {"ActionGroupHole", form.ActionGroupHole, "Ctrl+3", ""},
      {"ActionGroupHolePath", form.ActionGroupHolePath, "Ctrl+4", ""},
      {"ActionGroupHoleDelete", form.ActionGroupHoleDelete, "Ctrl+5", ""},
      {"ActionGroupEnabled", form.ActionGroupEnabled, "Ctrl+6", ""},
      {"ActionGroupEnabledAbort", form.ActionGroupEnabledAbort, "Ctrl+7", ""},
      {"ActionGroupList", form.ActionGroupList, "Ctrl+8", ""},
      {"ActionGroupKontPath", form.ActionGroupKontPath, "", ""},
      {"ActionBuferPoint", form.ActionBuferPoint, "Alt+1", ""},
      {"ActionBuferCursor", form.ActionBuferCursor, "Alt+2", ""},
      {"ActionBuferCircleCenter", form.ActionBuferCircleCenter, "Alt+3", ""},
      {"ActionBuferArc", form.ActionBuferArc, "Alt+4", ""},
      {"ActionBuferElement", form.ActionBuferElement, "Alt+5", ""},
      {"ActionBuferTrim", form.ActionBuferTrim, "Alt+6", ""},
      {"ActionBuferScan", form.ActionBuferScan, "Alt+7", ""},
      {"ActionBuferBlock", form.ActionBuferBlock, "Alt+8", ""},
      {"ActionBuferEnabled", form.ActionBuferEnabled, "Alt+9", ""},
      {"ActionBuferCircle", form.ActionBuferCircle, "Alt+D", ""},
      {"ActionBuferRadiusMov", form.ActionBuferRadiusMov, "Alt+M", ""},
      {"ActionBuferPointX", form.ActionBuferPointX, "Alt+X", ""},
      {"ActionBuferPointY", form.ActionBuferPointY, "Alt+Y", ""},
      {"ActionBuferPointEdit", form.ActionBuferPointEdit, "", ""},
      {"ActionBuferClear", form.ActionBuferClear, "", ""},
      {"ActionBuferRadius", form.ActionBuferRadius, "", ""},
      {"ActionKonturCreate", form.ActionKonturCreate, "Alt+N", ""},
      {"ActionKonturEdit", form.ActionKonturEdit, "Alt+E", ""},
      {"ActionGeomView", form.ActionGeomView, "Alt+G", ""},
      {"ActionKonturSelect", form.ActionKonturSelect, "Alt+C", ""},
      {"ActionKonturGroupSelect", form.ActionKonturGroupSelect, "Alt+F", ""},
      {"ActionKonturVisible", form.ActionKonturVisible, "Alt+A", ""},
      {"ActionKonturDirect", form.ActionKonturDirect, "", ""},
      {"ActionKonturSave", form.ActionKonturSave, "", ""},
      {"ActionKonturSketch", form.ActionKonturSketch, "", ""},
      {"ActionClearBlock", form.ActionClearBlock, "Del", ""},
      {"ActionClearBlockUndo", form.ActionClearBlockUndo, "Ctrl+Z", ""},
  };
  std::map<std::string, QAction*> byName;
  for (const ActionDef& d : actions) {
    QAction* a = action(d.name, d.state, d.design);
    if (*d.shortcut) a->setShortcut(QKeySequence(d.shortcut));
    byName[d.name] = a;
  }
  byName["ActionDiametr"]->setCheckable(true);
  for (const ActionDef& d : actions)
    connect(byName[d.name], &QAction::toggled, this, [&state = d.state](bool checked) { state.Checked = checked; });
  // A menu item bound to an action runs it.
  auto bound = [&](const char* name, ui::Action& state, const char* actionName) {
    QAction* i = item(name, state);
    QAction* a = byName[actionName];
    connect(i, &QAction::triggered, a, &QAction::trigger);
    // The item shows the action's caption.
    auto follow = [i, a] { i->setText(a->text()); };
    connect(a, &QAction::changed, i, follow);
    follow();
    return i;
  };

  // ---- Main menu ----
  QMenu* files = menu(menuBar(), "Files", &form.Files, "Файл");
  menuBar()->addMenu(files);
  QMenu* filesNew = menu(files, "FilesNew", &form.FilesNew, "Создать");
  filesNew->addAction(item("ProcessTypTurn", form.ProcessTypTurn, "Точить"));
  filesNew->addAction(item("ProcessTypMill", form.ProcessTypMill, "Фрезеровать"));
  files->addMenu(filesNew);
  files->addAction(bound("FilesOpen", form.FilesOpen, "ActionOpen"));
  files->addAction(bound("PManager", form.PManager, "ActionManager"));
  files->addAction(item("FilesSave", form.FilesSave, "Сохранить"));
  files->addAction(item("FilesSaveAs", form.FilesSaveAs, "Сохранить как..."));
  QMenu* folder = menu(files, "FilesFolder", &form.FilesFolder, "Установить путь к папке");
  folder->addAction(item("FilesFolderProject", form.FilesFolderProject, "К проектам"));
  folder->addAction(item("FilesFolderProgram", form.FilesFolderProgram, "К программам"));
  folder->addAction(item("FilesFolderTemplate", form.FilesFolderTemplate, "К процессам"));
  files->addMenu(folder);
  files->addAction(item("ViewProgram", form.ViewProgram, "Показать управляющие программы"));
  files->addSeparator();
  files->addAction(item("FilesExit", form.FilesExit, "Завершить"));
  QMenu* tools = menu(menuBar(), "Tools", &form.Tools, "Инструменты");
  menuBar()->addMenu(tools);
  tools->addAction(item("PEffect", form.PEffect, "Эффекты"));
  tools->addAction(item("PEvolw", form.PEvolw, "Эвольвента"));
  tools->addAction(item("Calc", form.Calc, "Калькулятор"));
  QMenu* info = menu(menuBar(), "Info", &form.Info, "?");
  menuBar()->addMenu(info);
  info->addAction(item("HelpAbout", form.HelpAbout, "О программе..."));
  info->addAction(item("HelpPdf", form.HelpPdf, "Информация"));

  // ---- Pop-up menu of the view ----
  QMenu* popup = menu(this, "PopupMenuDefault", nullptr, "");
  ViewArea->PopupMenu = popup;
  QMenu* mess = menu(popup, "PMess", &form.PMess, "Контроль геометрии");
  mess->addAction(byName["ActionDiametr"]);
  for (const char* n : {"ActionReferensX", "ActionReferensY", "ActionReferensXY", "ActionReferensInput",
                        "ActionReferens0"})
    mess->addAction(byName[n]);
  QMenu* korr = menu(mess, "PKorr", &form.PKorr, "Проверить коррекцию");
  for (const char* n : {"ActionKonturEquidistTest", "ActionRadius", "ActionKonturRadiusTest"}) korr->addAction(byName[n]);
  mess->addMenu(korr);
  popup->addMenu(mess);
  popup->addSeparator();
  QMenu* dxf = menu(popup, "PDxf", &form.PDxf, "Внешняя геометрия");
  for (const char* n : {"ActionGroupBlock", "ActionGroupBlockEdge"}) dxf->addAction(byName[n]);
  dxf->addSeparator();
  for (const char* n : {"ActionGroupHole", "ActionGroupHolePath", "ActionGroupHoleDelete"}) dxf->addAction(byName[n]);
  dxf->addSeparator();
  for (const char* n : {"ActionGroupEnabled", "ActionGroupEnabledAbort"}) dxf->addAction(byName[n]);
  dxf->addSeparator();
  dxf->addAction(byName["ActionGroupList"]);
  popup->addMenu(dxf);
  popup->addSeparator();
  QMenu* element = menu(popup, "PKonturCreateElement", &form.PKonturCreateElement, "Контур");
  for (const char* n : {"ActionBuferPoint", "ActionBuferCursor", "ActionBuferCircleCenter"})
    element->addAction(byName[n]);
  element->addSeparator();
  for (const char* n : {"ActionBuferArc", "ActionBuferElement"}) element->addAction(byName[n]);
  element->addSeparator();
  for (const char* n : {"ActionBuferTrim", "ActionBuferScan", "ActionBuferBlock", "ActionBuferEnabled"})
    element->addAction(byName[n]);
  element->addSeparator();
  for (const char* n : {"ActionBuferCircle", "ActionBuferRadiusMov"}) element->addAction(byName[n]);
  element->addSeparator();
  for (const char* n : {"ActionBuferPointX", "ActionBuferPointY"}) element->addAction(byName[n]);
  popup->addMenu(element);
  QMenu* editor = menu(popup, "PKonturCreateEditor", &form.PKonturCreateEditor, "Редактор");
  for (const char* n : {"ActionKonturCreate", "ActionKonturEdit", "ActionGeomView"}) editor->addAction(byName[n]);
  popup->addMenu(editor);
  popup->addSeparator();
  QMenu* geomEdit = menu(popup, "GeomEdit", &form.GeomEdit, "Обработать");
  for (const char* n : {"ActionKonturSelect", "ActionKonturGroupSelect"}) geomEdit->addAction(byName[n]);
  QAction* appart = item("PKonturAppart", form.PKonturAppart, "Подход к контуру");
  appart->setShortcut(QKeySequence("Alt+V"));
  addAction(appart);
  geomEdit->addAction(appart);
  geomEdit->addAction(item("PKonturApprox", form.PKonturApprox, "Аппроксимация контура"));
  popup->addMenu(geomEdit);
  QMenu* visuel = menu(popup, "PKonturVisuel", &form.PKonturVisuel, "Скрыть");
  QAction* visible = bound("PKonturVisible", form.ActionKonturVisible, "ActionKonturVisible");
  visible->setShortcut(QKeySequence("Ctrl+A"));
  addAction(visible);
  visuel->addAction(visible);
  QAction* blockRad = item("PEnabledBlockRad", form.PEnabledBlockRad, "Скрыть контуры с припуском");
  blockRad->setCheckable(true);
  connect(blockRad, &QAction::toggled, this, [&form](bool checked) { form.PEnabledBlockRad.Checked = checked; });
  blockRad->setShortcut(QKeySequence("Ctrl+B"));
  addAction(blockRad);
  visuel->addAction(blockRad);
  QAction* visibleAll = item("PKonturVisibleAll", form.PKonturVisibleAll, "Показать все");
  visibleAll->setShortcut(QKeySequence("Ctrl+C"));
  addAction(visibleAll);
  visuel->addAction(visibleAll);
  popup->addMenu(visuel);
  QMenu* del = menu(popup, "PDelete", &form.PDelete, "Удалить");
  for (const char* n : {"ActionClearBlock", "ActionClearBlockUndo"}) del->addAction(byName[n]);
  popup->addMenu(del);
  // The first four entries start disabled; the paint enables them.
  for (ui::Action* first : {&form.PMess, &form.PDxf, &form.PKonturCreateElement, &form.PKonturCreateEditor})
    first->Enabled = false;

  // ---- Toolbar: two rows of flat buttons ----
  ToolBar = panel(ViewArea, "ToolBarWindow", form.ToolBarWindow, false);
  auto* rows = new QVBoxLayout(ToolBar);
  rows->setContentsMargins(2, 2, 2, 2);
  rows->setSpacing(0);
  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  rows->addLayout(row1);
  rows->addLayout(row2);
  row1->addWidget(button(ToolBar, "SpeedButtonZoom", form.SpeedButtonZoom, "⬚", true, "Выделить область"));
  // The zoom buttons zoom while they are held: pressing starts the zoom timer,
  // releasing stops it.
  for (auto [name, state, glyph, design, down] :
       {std::tuple{"SpeedButtonMinus", &form.SpeedButtonMinus, "−", "Уменьшить", &TForma::SpeedButtonMinusMouseDown},
        std::tuple{"SpeedButtonPlus", &form.SpeedButtonPlus, "+", "Увеличить", &TForma::SpeedButtonPlusMouseDown}}) {
    auto* b = static_cast<QToolButton*>(button(ToolBar, name, *state, QString::fromUtf8(glyph), false, design));
    connect(b, &QToolButton::pressed, this, [this, down = down] {
      (Form.*down)();
      refresh();
    });
    connect(b, &QToolButton::released, this, [this] {
      Form.TimeStop();
      refresh();
    });
    row1->addWidget(b);
  }
  row1->addWidget(button(ToolBar, "SpeedButtonNormal", form.SpeedButtonNormal, "1:1", false, "Вернуть"));
  row1->addWidget(button(ToolBar, "SpeedButtonRotX", form.SpeedButtonRotX, "↻X", true));
  row1->addWidget(button(ToolBar, "SpeedButtonRotZ", form.SpeedButtonRotZ, "↻Z", true));
  row1->addSpacing(12);
  // The window buttons show their hint as their text.
  const struct {
    const char* name;
    ui::Action& state;
    const char* design;
  } windowButtons[] = {
      {"SpeedButtonProcess", form.SpeedButtonProcess, "Процессы"},
      {"SpeedButtonTable", form.SpeedButtonTable, "Геометрия"},
      {"SpeedButtonDxf", form.SpeedButtonDxf, "DXF формат"},
      {"SpeedButtonSketch", form.SpeedButtonSketch, "Эскиз"},
      {"SpeedButtonModel", form.SpeedButtonModel, "Модель"},
  };
  for (const auto& b : windowButtons) {
    auto* w = static_cast<QToolButton*>(button(ToolBar, b.name, b.state, QString::fromUtf8(b.design), false, b.design));
    w->setProperty("hintAsText", true);
    row1->addWidget(w);
  }
  row1->addStretch(1);
  auto* language = new QComboBox(ToolBar);
  language->setObjectName("ComboBoxLanguage");
  language->addItems({"de", "en", "ru"});
  Controls.insert({"ComboBoxLanguage", {language, nullptr, nullptr}});
  connect(language, &QComboBox::activated, this, [this](int index) {
    Form.ComboBoxLanguage.ItemIndex = index;
    Form.ComboBoxLanguageChange();
    refresh();
  });
  row1->addWidget(language);

  row2->addWidget(button(ToolBar, "SpeedButtonCenter", form.SpeedButtonCenter, "⊙", true, "Поиск центра отверстий"));
  row2->addWidget(button(ToolBar, "SpeedButtonScan", form.SpeedButtonScan, "≋", true, "Сканировать"));
  {
    auto* radius = static_cast<QToolButton*>(
        button(ToolBar, "SpeedButtonBuferRadius", form.SpeedButtonBuferRadius, "◯", true, "Показать окружность"));
    QAction* showCircle = byName["ActionBuferRadius"];
    connect(radius, &QToolButton::clicked, showCircle, &QAction::trigger);
    // The button shows its action's hint, in the interface language.
    connect(showCircle, &QAction::changed, radius, [radius, showCircle] {
      if (!showCircle->toolTip().isEmpty()) radius->setToolTip(showCircle->toolTip());
    });
    row2->addWidget(radius);
  }
  row2->addWidget(button(ToolBar, "SpeedButtonGrid", form.SpeedButtonGrid, "▦", true, "Показать сетку"));
  row2->addWidget(button(ToolBar, "SpeedButtonCursor", form.SpeedButtonCursor, "✛", true, "Включить курсор"));
  row2->addWidget(button(ToolBar, "SpeedButtonPolus", form.SpeedButtonPolus, "⌂", false, "Вернуть полюс на место"));
  row2->addWidget(button(ToolBar, "SpeedButtonScale", form.SpeedButtonScale, "⊕", true, "Лупа"));
  row2->addWidget(button(ToolBar, "SpeedButtonSave", form.SpeedButtonSave, "⇩", false, "Сохранить"));
  row2->addWidget(button(ToolBar, "SpeedButtonColor", form.SpeedButtonColor, "◐", false, "Цвет"));
  row2->addStretch(1);

  // ---- Right panel ----
  RightPanel = panel(ViewArea, "PanelRight", form.PanelRight, false);
  {
    auto* column = new QVBoxLayout(RightPanel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    auto* direct = static_cast<QToolButton*>(button(RightPanel, "SpeedButtonDirect", form.SpeedButtonDirect, "⇄", false));
    connect(direct, &QToolButton::clicked, byName["ActionKonturDirect"], &QAction::trigger);
    column->addWidget(direct);
    const struct {
      const char* name;
      ui::Action& state;
    } types[] = {{"SpeedButtonTyp0", form.SpeedButtonTyp0},
                 {"SpeedButtonTyp1", form.SpeedButtonTyp1},
                 {"SpeedButtonTyp2", form.SpeedButtonTyp2},
                 {"SpeedButtonTyp3", form.SpeedButtonTyp3}};
    for (const auto& t : types) column->addWidget(button(RightPanel, t.name, t.state, Text(t.state.Caption), true));
    column->addWidget(button(RightPanel, "SpeedButtonHint", form.SpeedButtonHint, "⌐", false, "Удалить поднутрения"));
    column->addWidget(button(RightPanel, "SpeedButtonBufferClear", form.SpeedButtonBufferClear, "✕", false,
                             "Удалить выделенные элементы"));
    auto* save = static_cast<QToolButton*>(button(RightPanel, "SpeedButtonKonturSave", form.SpeedButtonKonturSave, "✔", false));
    connect(save, &QToolButton::clicked, byName["ActionKonturSave"], &QAction::trigger);
    column->addWidget(save);
    column->addSpacing(8);
    column->addWidget(button(RightPanel, "SpeedButtonEnabledKontur", form.SpeedButtonEnabledKontur, "K", true, "Скрыть контуры"));
    column->addWidget(
        button(RightPanel, "SpeedButtonEnabledProcess", form.SpeedButtonEnabledProcess, "P", true, "Скрыть процессы"));
    column->addWidget(button(RightPanel, "SpeedButtonForm", form.SpeedButtonForm, "F", true, "Скрыть форму"));
    column->addWidget(button(RightPanel, "SpeedButtonSettings", form.SpeedButtonSettings, "⚙", false, "Настройки"));
    column->addWidget(button(RightPanel, "SpeedButtonEnabledGeom", form.SpeedButtonEnabledGeom, "G", true,
                             "Скрыть внешнюю геометрию"));
    column->addStretch(1);
  }

  // ---- Left panel: contour templates and operation dialogs ----
  LeftPanel = panel(ViewArea, "PanelLeft", form.PanelLeft, false);
  {
    auto* column = new QVBoxLayout(LeftPanel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    const struct {
      const char* name;
      ui::Action& state;
      const char* glyph;
    } templates[] = {
        {"SpeedButtonKonturCircular", form.SpeedButtonKonturCircular, "○"},
        {"SpeedButtonKonturRectangular", form.SpeedButtonKonturRectangular, "□"},
        {"SpeedButtonKonturEngraving", form.SpeedButtonKonturEngraving, "A"},
        {"SpeedButtonKonturDrill", form.SpeedButtonKonturDrill, "⊗"},
        {"SpeedButtonKonturInsel", form.SpeedButtonKonturInsel, "◎"},
        {"SpeedButtonTemp", form.SpeedButtonTemp, "T"},
        {"SpeedButtonBufDrill", form.SpeedButtonBufDrill, "↧"},
        {"SpeedButtonBufTapp", form.SpeedButtonBufTapp, "⇣"},
        {"SpeedButtonBufPlan", form.SpeedButtonBufPlan, "▭"},
        {"SpeedButtonBufSlot", form.SpeedButtonBufSlot, "⊏"},
        {"SpeedButtonBufPart", form.SpeedButtonBufPart, "⊓"},
        {"SpeedButtonBufTurn", form.SpeedButtonBufTurn, "⟲"},
        {"SpeedButtonBufThread", form.SpeedButtonBufThread, "≀"},
    };
    for (const auto& t : templates) column->addWidget(button(LeftPanel, t.name, t.state, QString::fromUtf8(t.glyph), false));
    column->addStretch(1);
  }

  // ---- Status bar and the floating panels, hidden until their commands use them ----
  Status = panel(ViewArea, "StatusBar", form.StatusBar, false);
  {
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
  panel(ViewArea, "Panel0", form.Panel0, false);
  panel(ViewArea, "PanelSelect", form.PanelSelect, false);
  panel(ViewArea, "PanelBuf", form.PanelBuf, false);
  panel(ViewArea, "PanelCursor", form.PanelCursor, false);
  {
    QWidget* geomBuf = panel(ViewArea, "PanelGeomBuf", form.PanelGeomBuf, false);
    auto* line = new QHBoxLayout(geomBuf);
    line->setContentsMargins(2, 2, 2, 2);
    auto* edit = new QLineEdit(geomBuf);
    edit->setObjectName("EditGeomBuf");
    line->addWidget(edit);
    Controls.insert({"EditGeomBuf", {edit, nullptr, nullptr}});
    form.PanelGeomBuf.Height = 30;
  }
  {
    QWidget* geom = panel(ViewArea, "PanelGeom", form.PanelGeom, false);
    auto* line = new QHBoxLayout(geom);
    line->addWidget(button(geom, "ButtonStringGridSave", form.ButtonStringGridSave, "Сохранить", false));
    line->addWidget(button(geom, "ButtonStringGridAbort", form.ButtonStringGridAbort, "Закрыть", false));
  }
  {
    QWidget* refer = panel(ViewArea, "PanelRefer", form.PanelRefer, false);
    auto* line = new QHBoxLayout(refer);
    line->addWidget(button(refer, "SpeedButtonRefer", form.SpeedButtonRefer, "", true));
    auto* edit = new QLineEdit(refer);
    edit->setObjectName("EditRefer");
    line->addWidget(edit);
    Controls.insert({"EditRefer", {edit, nullptr, nullptr}});
    form.PanelRefer.Visible = false;
  }
  panel(ViewArea, "PanelTurn", form.PanelTurn, false);
  panel(ViewArea, "PanelMill", form.PanelMill, false);
  form.PanelTurn.Visible = false;
  form.PanelMill.Visible = false;
  {
    auto* progress = new QProgressBar(ViewArea);
    progress->setObjectName("ProgressBar");
    progress->setTextVisible(false);
    Controls.insert({"ProgressBar", {progress, nullptr, &form.ProgressBar}});
  }
  auto comboBox = [this](QWidget* parent, QLayout* layout, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    layout->addWidget(c);
    Controls.insert({name, {c, nullptr, nullptr}});
    return c;
  };
  auto scrollBar = [this](QWidget* parent, QLayout* layout, const char* name) {
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->setObjectName(name);
    layout->addWidget(s);
    Controls.insert({name, {s, nullptr, nullptr}});
    return s;
  };
  {
    QWidget* option = panel(ViewArea, "PanelOption", form.PanelOption, false);
    auto* line = new QHBoxLayout(option);
    for (const auto& [name, state] : std::initializer_list<std::pair<const char*, ui::Action*>>{
             {"ButtonStart", &form.ButtonStart},
             {"ButtonMillStart", &form.ButtonMillStart},
             {"ButtonNext", &form.ButtonNext},
             {"ButtonRapid", &form.ButtonRapid},
             {"ButtonRapid2", &form.ButtonRapid2},
             {"SpeedButtonStop", &form.SpeedButtonStop},
             {"SpeedButtonStopTool", &form.SpeedButtonStopTool},
             {"ButtonModalSave", &form.ButtonModalSave},
             {"ButtonAbort", &form.ButtonAbort}})
      line->addWidget(button(option, name, *state, "", false));
    scrollBar(option, line, "ScrollBarRapid");
    form.PanelOption.Height = 40;
  }
  {
    QWidget* option = panel(ViewArea, "GroupBoxOption", form.GroupBoxOption, true);
    auto* line = new QHBoxLayout(option);
    comboBox(option, line, "ComboBoxTool");
    scrollBar(option, line, "ScrollBarTool");
    line->addWidget(button(option, "ButtonOptionClose", form.ButtonOptionClose, "", false));
  }
  {
    QWidget* color = panel(ViewArea, "GroupBoxColor", form.GroupBoxColor, true);
    auto* line = new QHBoxLayout(color);
    comboBox(color, line, "ComboBoxColor");
    scrollBar(color, line, "ScrollBarColor");
    line->addWidget(button(color, "Default", form.Default, "", false));
    line->addWidget(button(color, "SpeedButtonColorClose", form.SpeedButtonColorClose, "", false));
  }
  {
    QWidget* evol = panel(ViewArea, "GroupBoxEvol", form.GroupBoxEvol, true, "Эвольвента");
    auto* line = new QHBoxLayout(evol);
    for (const auto& [name, state] : std::initializer_list<std::pair<const char*, ui::Action*>>{
             {"ButtonEvolStart", &form.ButtonEvolStart},
             {"ButtonEvolParam", &form.ButtonEvolParam},
             {"ButtonEvolAdd", &form.ButtonEvolAdd},
             {"ButtonEvolClose", &form.ButtonEvolClose}})
      line->addWidget(button(evol, name, *state, "", false));
  }
  {
    QWidget* turn = panel(ViewArea, "GroupBoxTurn", form.GroupBoxTurn, true);
    auto* column = new QVBoxLayout(turn);
    comboBox(turn, column, "ComboBoxTurn");
    QWidget* param = panel(turn, "GroupBoxTurnParam", form.GroupBoxTurnParam, true);
    auto* paramLine = new QHBoxLayout(param);
    for (const char* n : {"ComboBoxTurnF", "ComboBoxTurnM", "ComboBoxTurnK", "ComboBoxTurnL"})
      comboBox(param, paramLine, n);
    column->addWidget(param);
    column->addWidget(panel(turn, "GroupBoxTurnAppr", form.GroupBoxTurnAppr, true));
    column->addWidget(panel(turn, "GroupBoxTurnTrans", form.GroupBoxTurnTrans, true));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(turn, "ButtonTurnSave", form.ButtonTurnSave, "", false));
    buttons->addWidget(button(turn, "ButtonTurnClose", form.ButtonTurnClose, "", false));
    column->addLayout(buttons);
  }
  {
    QWidget* thread = panel(ViewArea, "GroupBoxThread", form.GroupBoxThread, true);
    auto* line = new QHBoxLayout(thread);
    comboBox(thread, line, "ComboBoxThreadTyp1");
    line->addWidget(button(thread, "SpeedButtonThreadNorm", form.SpeedButtonThreadNorm, "", true));
    line->addWidget(button(thread, "ButtonThreadSave", form.ButtonThreadSave, "", false));
    line->addWidget(button(thread, "ButtonThreadClose", form.ButtonThreadClose, "", false));
  }
  {
    QWidget* slot = panel(ViewArea, "GroupBoxSlot", form.GroupBoxSlot, true);
    auto* line = new QHBoxLayout(slot);
    line->addWidget(button(slot, "ButtonSlotSave", form.ButtonSlotSave, "", false));
    line->addWidget(button(slot, "ButtonSlotClose", form.ButtonSlotClose, "", false));
  }
  {
    QWidget* holes = panel(ViewArea, "GroupBoxListBox", form.GroupBoxListBox, true);
    auto* column = new QVBoxLayout(holes);
    for (const char* n : {"LabeledEditComment", "LabeledEditCount", "LabeledEditDiametr"}) {
      auto* label = new QLabel(holes);
      auto* edit = new QLineEdit(holes);
      edit->setObjectName(n);
      label->setBuddy(edit);
      column->addWidget(label);
      column->addWidget(edit);
      EditLabels[n] = label;
      Controls.insert({n, {edit, nullptr, nullptr}});
    }
    column->addWidget(button(holes, "SpeedButtonListBoxClose", form.SpeedButtonListBoxClose, "", false));
  }

  publishControls();
  refresh();
}

TFormaWindow::~TFormaWindow() { Form.PaintView = nullptr; }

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
  for (auto& [name, bound] : Controls) {
    if (!bound.panel) continue;
    auto* widget = qobject_cast<QWidget*>(bound.control);
    if (!widget || widget->parentWidget() != ViewArea) continue;
    const QSize hint = widget->sizeHint();
    if (bound.panel->Width <= 0) bound.panel->Width = hint.width();
    if (bound.panel->Height <= 0) bound.panel->Height = hint.height();
  }
}

void TFormaWindow::refresh() {
  setWindowTitle(Text(Form.Caption));
  const auto& texts = Form.Texts;
  for (auto& [name, bound] : Controls) {
    const ui::ControlText* t = ui::qt::FindText(texts, name);
    if (auto* a = qobject_cast<QAction*>(bound.control)) {
      ui::qt::ShowAction(a, t, bound.action);
    } else if (auto* m = qobject_cast<QMenu*>(bound.control)) {
      ui::qt::ShowMenu(m, t, bound.action);
    } else if (auto* b = qobject_cast<QToolButton*>(bound.control)) {
      // A button that shows its hint as its text shows the caption instead
      // when there is one.
      if (t && !t->Hint.empty() && b->property("hintAsText").toBool()) b->setText(Text(t->Hint));
      ui::qt::ShowButton(b, t, bound.action);
    } else if (auto* c = qobject_cast<QComboBox*>(bound.control)) {
      if (t && !t->Hint.empty()) c->setToolTip(Text(t->Hint));
      if (t && !t->Items.empty()) {
        QSignalBlocker block(c);
        const int index = c->currentIndex();
        c->clear();
        for (const std::string& i : t->Items) c->addItem(Text(i));
        c->setCurrentIndex(index < c->count() ? index : -1);
      }
      if (name == "ComboBoxLanguage") {
        QSignalBlocker block(c);
        c->setCurrentIndex(Form.ComboBoxLanguage.ItemIndex);
      }
    } else if (auto* g = qobject_cast<QGroupBox*>(bound.control)) {
      if (t && !t->Caption.empty()) g->setTitle(Text(t->Caption));
    } else if (auto* e = qobject_cast<QLineEdit*>(bound.control)) {
      if (t && !t->Hint.empty()) e->setToolTip(Text(t->Hint));
      if (auto label = EditLabels.find(name); label != EditLabels.end() && t) label->second->setText(Text(t->Caption));
    } else if (auto* s = qobject_cast<QScrollBar*>(bound.control)) {
      if (t && !t->Hint.empty()) s->setToolTip(Text(t->Hint));
    }
    if (bound.panel) {
      auto* widget = qobject_cast<QWidget*>(bound.control);
      if (widget && widget->parentWidget() == ViewArea) {
        widget->setGeometry(bound.panel->Left, bound.panel->Top, bound.panel->Width, bound.panel->Height);
        widget->setVisible(bound.panel->Visible);
        widget->raise();
      } else if (widget) {
        widget->setVisible(bound.panel->Visible);
      }
    }
  }
  ToolBar->setGeometry(Form.ToolBarWindow.Left, Form.ToolBarWindow.Top, Form.ToolBarWindow.Width,
                       Form.ToolBarWindow.Height);
  refreshStatusBar();
  ViewArea->update();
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
