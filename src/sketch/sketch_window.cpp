#include "sketch/sketch_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <map>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <functional>

#include "sketch/sketch_form.h"
#include "sketch/sketch_paint.h"
#include "sketch/sketch_trace_paint.h"
#include "ui/keys.h"
#include "ui/qt/qt_colors.h"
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

}  // namespace

// The parameter grid: the header row is the table's header, the value row
// its one row; what is typed goes into the form's cells as it is typed.
class ParameterGridModel : public QAbstractTableModel {
public:
  ParameterGridModel(ui::StringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid_.ColCount; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || !grid_.ValidCell(index.column(), 1)) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(Cell(index.column(), 1));
    return {};
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid() || !grid_.ValidCell(index.column(), 1)) return false;
    Cell(index.column(), 1) = value.toString().toStdString();
    emit dataChanged(index, index);
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !grid_.ValidCell(section, 0)) return {};
    return Q(Cell(section, 0));
  }
  // The form's cells may have changed.
  void cellsChanged() {
    if (grid_.ColCount <= 0) return;
    emit dataChanged(index(0, 0), index(0, grid_.ColCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, grid_.ColCount - 1);
  }

private:
  std::string& Cell(int c, int r) const { return grid_.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }
  ui::StringGrid& grid_;
};

namespace {

// The value cells' editor writes every change into the form's cell at once:
// the preview reads the grid when the key is released.
class ParameterCellEditor : public QStyledItemDelegate {
public:
  ParameterCellEditor(ui::StringGrid& grid, std::function<void(QWidget*)> created, QObject* parent)
      : QStyledItemDelegate(parent), grid_(grid), created_(std::move(created)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const int column = index.column();
      QObject::connect(line, &QLineEdit::textEdited, line, [this, column](const QString& text) {
        if (grid_.ValidCell(column, 1)) grid_.Cells[static_cast<std::size_t>(column)][1] = text.toStdString();
      });
    }
    if (created_) created_(editor);
    return editor;
  }

private:
  ui::StringGrid& grid_;
  std::function<void(QWidget*)> created_;
};

// The character a key press types; 0 for keys that type none (moves,
// shortcuts, Tab, Escape, Delete).
char32_t TypedCharacter(const QKeyEvent* e) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
  const QList<uint> text = e->text().toUcs4();
  if (text.isEmpty()) return 0;
  const char32_t c = text.front();
  if (c == U'\b' || c == U'\r') return c;
  return c < 0x20 || c == 0x7f ? 0 : c;
}

}  // namespace

TFormaSketchWindow::TFormaSketchWindow(TFormaSketch& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setFont(ui::qt::Tahoma(11));
  setMinimumSize(800, 480);
  setWindowState(Qt::WindowMaximized);

  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaSketch::Handlers());

  // The drawing under everything else in the client area.
  Client = new QWidget(this);
  Client->setObjectName("Client");
  setCentralWidget(Client);
  // The drawing area: the back bitmap over the whole client area, copied to
  // the screen after the form's paint handler has drawn it.
  auto* canvas = new ui::qt::PictureArea(
      Client, [this] { return QSize(Form.BackBuffer.Width, Form.BackBuffer.Height); },
      [this](QImage& picture) { PaintSketch(Form, picture); });
  canvas->AfterPaint = [this] { showStatus(); };
  Canvas = canvas;

  // The tool bar, from the left; the colour button on the right.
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
  // The fit button does what the action "Вернуть" ("Zoom All") does.
  button("SpeedButtonOptim", nullptr, "[+]", ui::qt::Check::None);
  addAction(b.action("ActionReferens", nullptr));
  button("SpeedButtonParent", &form.SpeedButtonParent, "^", ui::qt::Check::Auto);
  button("SpeedButtonAbort", &form.SpeedButtonAbort, "<<", ui::qt::Check::None);
  button("SpeedButtonPolus", &form.SpeedButtonPolus, "(0)", ui::qt::Check::None);
  button("SpeedButtonCursor", &form.SpeedButtonCursor, "+.", ui::qt::Check::Auto);
  tools->addStretch(1);
  button("SpeedButtonColor", &form.SpeedButtonColor, "RGB", ui::qt::Check::None);
  // The zoom buttons zoom while they are held.
  b.on(plus, &QToolButton::pressed, [this] { Form.ZoomButtonMouseDown(1); });
  b.on(minus, &QToolButton::pressed, [this] { Form.ZoomButtonMouseDown(2); });
  for (QToolButton* zoom : {plus, minus}) b.on(zoom, &QToolButton::released, [this] { Form.ZoomButtonMouseUp(); });

  // The selection bar: the commands, the fit window, the filters, "Удалить
  // все" ("Delete all"); the languages on the right.
  SelectionBar = new QWidget(Client);
  SelectionBar->setObjectName("SelectionBar");
  SelectionBar->setAutoFillBackground(true);
  SelectionBar->setPalette(QApplication::palette());
  auto* selection = new QHBoxLayout(SelectionBar);
  selection->setContentsMargins(2, 1, 2, 1);
  ComboBoxIndex = b.comboBox(SelectionBar, "ComboBoxIndex", &form.ComboBoxIndex);
  ComboBoxIndex->setMinimumWidth(260);
  selection->addWidget(ComboBoxIndex);
  Edit = b.edit(SelectionBar, "Edit", &form.Edit);
  Edit->setToolTip("x1 y1 x2 y2");
  Edit->setFixedWidth(160);
  // Only typing fits anew: the field has the focus then.
  connect(Edit, &QLineEdit::textEdited, this, [this] { binder().run([this] { Form.EditChange(); }); });
  selection->addWidget(Edit);
  SpeedButtonEnabled = new QToolButton(SelectionBar);
  SpeedButtonEnabled->setText("Скрыть");
  SpeedButtonView = new QToolButton(SelectionBar);
  SpeedButtonView->setText("Показать");
  b.bind("SpeedButtonEnabled", SpeedButtonEnabled);
  b.bind("SpeedButtonView", SpeedButtonView);
  QAction* clearAll = b.action("ActionClearAll", &form.ActionClearAll, "Удалить все");
  auto* clearAllButton = new QToolButton(SelectionBar);
  clearAllButton->setDefaultAction(clearAll);
  for (QToolButton* t : {SpeedButtonEnabled, SpeedButtonView, clearAllButton}) {
    t->setToolButtonStyle(Qt::ToolButtonTextOnly);
    t->setMinimumWidth(90);
    selection->addWidget(t);
  }
  selection->addStretch(1);
  auto* language = b.comboBox(SelectionBar, "ComboBoxLanguage", &form.ComboBoxLanguage);
  language->setFixedWidth(50);
  selection->addWidget(language);

  // The show (one at most) and hide menus open under their buttons.
  MenuView = b.menu(this, "PopupMenuView", nullptr);
  for (const auto& [name, state, design] :
       {std::tuple{"ViewPoint", &form.ViewPoint, "Показать точки"}, {"ViewLine", &form.ViewLine, "Показать линии"},
        {"ViewCircle", &form.ViewCircle, "Показать окружности"}, {"ViewBlock", &form.ViewBlock, "Показать контуры"}})
    MenuView->addAction(b.action(name, state, design, "", ui::qt::Check::Handler));
  MenuEnabled = b.menu(this, "PopupMenuEnabled", nullptr);
  for (const auto& [name, state, design] :
       {std::tuple{"EnabledPoint", &form.EnabledPoint, "Скрыть точки"},
        {"EnabledLine", &form.EnabledLine, "Скрыть линии"},
        {"EnabledCircle", &form.EnabledCircle, "Скрыть окружности"},
        {"EnabledBlock", &form.EnabledBlock, "Скрыть контуры"}})
    MenuEnabled->addAction(b.action(name, state, design, "", ui::qt::Check::Handler));
  connect(SpeedButtonView, &QToolButton::clicked, this, [this] { openUnder(MenuView, SpeedButtonView); });
  connect(SpeedButtonEnabled, &QToolButton::clicked, this, [this] { openUnder(MenuEnabled, SpeedButtonEnabled); });

  // The parameter grid under the bars.
  PanelGrid = new QWidget(Client);
  b.bind("PanelGrid", PanelGrid);
  PanelGrid->setAutoFillBackground(true);
  PanelGrid->setPalette(QApplication::palette());
  auto* gridLayout = new QHBoxLayout(PanelGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  StringGrid = new QTableView(PanelGrid);
  GridModel = new ParameterGridModel(form.StringGrid, this);
  StringGrid->setModel(GridModel);
  // Every character typed into a cell editor passes the form's key filter
  // first, as those typed into the grid do.
  StringGrid->setItemDelegate(new ParameterCellEditor(
      form.StringGrid,
      [this](QWidget* editor) {
        editor->installEventFilter(this);
        binder().watchKeys({editor});
      },
      StringGrid));
  StringGrid->verticalHeader()->hide();
  StringGrid->horizontalHeader()->setDefaultSectionSize(form.StringGrid.DefaultColWidth);
  StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid->horizontalHeader()->setHighlightSections(false);
  StringGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  StringGrid->setTabKeyNavigation(true);
  StringGrid->setCornerButtonEnabled(false);
  StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  b.grid(StringGrid, "StringGrid", form.StringGrid);
  // The user's moves between cells are the grid's current cell.
  connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
    if (binder().isShowing() || !now.isValid()) return;
    Form.StringGrid.Col = now.column();
    Form.StringGrid.Row = 1;
  });
  gridLayout->addWidget(StringGrid);

  // The small field that holds the focus for the drawing area.
  EditFocus = new QLineEdit(Client);
  b.bind("EditFocus", EditFocus);
  EditFocus->resize(13, 13);
  EditFocus->setFrame(false);

  // The main menu.
  QMenu* file = b.menu(menuBar(), "PFile", nullptr, "Файл");
  const std::pair<const char*, const char*> fileItems[] = {
      {"PNew", "Новый"},           {"POpen", "Открыть"},
      {"PSave", "Сохранить"},      {"PSaveAs", "Сохранить как..."},
      {"FilesFolder", "Установить путь к папке"}, {"PClose", "Закрыть"},
  };
  const std::map<std::string, ui::Action*> fileStates = {
      {"PSave", &form.PSave}, {"PSaveAs", &form.PSaveAs}, {"FilesFolder", &form.FilesFolder}};
  for (const auto& [name, design] : fileItems) {
    const auto state = fileStates.find(name);
    file->addAction(b.action(name, state == fileStates.end() ? nullptr : state->second, design));
  }
  menuBar()->addMenu(file);
  QMenu* tools2 = b.menu(menuBar(), "PTools", nullptr, "Инструменты");
  tools2->addAction(b.action("ActionScanText", nullptr, "Сканировать текст"));
  menuBar()->addMenu(tools2);
  QMenu* help = b.menu(menuBar(), "PHelp", &form.PHelp, "?");
  help->addAction(b.action("HelpAbout", &form.HelpAbout, "О программе..."));
  help->addAction(b.action("HelpPdf", &form.HelpPdf, "Информация"));
  menuBar()->addMenu(help);

  // The drawing area's popup; it repaints as it opens, so that what it
  // enables is current.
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
  QMenu* block = b.menu(PopupMenu, "PCreateBlock", &form.PCreateBlock, "Создать контур");
  for (const auto& [name, state, design, key] :
       {std::tuple{"PCreateBlockPoint", &form.PCreateBlockPoint, "Добавить точку", "Ctrl+1"},
        {"PCreateBlockCircle", &form.PCreateBlockCircle, "Добавить дугу между точками", "Ctrl+2"},
        {"PCreateBlockDirect", &form.PCreateBlockDirect, "Изменить направление", "Ctrl+3"},
        {"PCreateBlockSave", &form.PCreateBlockSave, "Сохранить", "Ctrl+4"},
        {"PCreateBlockCopy", &form.PCreateBlockCopy, "Копировать контур", "Ctrl+5"}})
    block->addAction(b.action(name, state, design, key));
  PopupMenu->addMenu(block);
  QMenu* iso = b.menu(PopupMenu, "PFormatIso", &form.ItemFormatISO, "Формат ISO");
  for (const auto& [name, state, design] : {std::tuple{"PFormatIsoG17", &form.PFormatIsoG17, "G17"},
                                            {"PFormatIsoG18", &form.PFormatIsoG18, "G18"},
                                            {"PFormatIsoG19", &form.PFormatIsoG19, "G19"}})
    iso->addAction(b.action(name, state, design));
  iso->addAction(b.action("PFormatIsoAll", &form.PFormatIsoAll, "Все", "", ui::qt::Check::Auto));
  PopupMenu->addMenu(iso);
  for (const auto& [name, state, design, key, check] :
       {std::tuple{"ActionEdit", &form.ActionEdit, "Редактировать параметры элемента мышкой", "Alt+E",
                   ui::qt::Check::None},
        {"PEdit", &form.PEdit, "Редактировать элемент", "Alt+Q", ui::qt::Check::None},
        {"PEditCopy", &form.PEditCopy, "Редактировать копию элемента", "Alt+W", ui::qt::Check::None},
        {"PParall_X", &form.PParall_X, "Параллельно оси X", "Alt+X", ui::qt::Check::Auto},
        {"PParall_Y", &form.PParall_Y, "Параллельно оси Y", "Alt+Y", ui::qt::Check::Auto},
        {"PCopy", &form.PCopy, "Дублировать", "Alt+D", ui::qt::Check::None},
        {"ActionClear", &form.ActionClear, "Удалить", "Del", ui::qt::Check::None},
        {"ActionAbort", &form.ActionAbort, "Восстановить", "Ctrl+Z", ui::qt::Check::None}})
    PopupMenu->addAction(b.action(name, state, design, key, check));
  b.on(PopupMenu, &QMenu::aboutToShow, [this] { Form.Repaint(); });

  // The colour panel, floating over the drawing.
  GroupBoxColor = new QGroupBox(Client);
  b.bind("GroupBoxColor", GroupBoxColor, &form.GroupBoxColor);
  GroupBoxColor->setAutoFillBackground(true);
  GroupBoxColor->setPalette(QApplication::palette());
  GroupBoxColor->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* colorLayout = new QVBoxLayout(GroupBoxColor);
  ComboBoxColor = b.comboBox(GroupBoxColor, "ComboBoxColor", &form.ComboBoxColor);
  ComboBoxColor->setToolTip("Enter / Esc");
  ComboBoxColor->setMinimumWidth(200);
  colorLayout->addWidget(ComboBoxColor);
  PanelColor = new QFrame(GroupBoxColor);
  PanelColor->setObjectName("PanelColor");
  PanelColor->setFrameShape(QFrame::Box);
  PanelColor->setMinimumHeight(30);
  PanelColor->setAutoFillBackground(true);
  colorLayout->addWidget(PanelColor);
  for (const auto& [name, state] : {std::pair{"ScrollBarColorR", &form.ScrollBarColorR},
                                    {"ScrollBarColorG", &form.ScrollBarColorG},
                                    {"ScrollBarColorB", &form.ScrollBarColorB}}) {
    QScrollBar* bar = b.scrollBar(GroupBoxColor, name, state);
    bar->installEventFilter(this);
    colorLayout->addWidget(bar);
  }
  colorLayout->addWidget(b.pushButton(GroupBoxColor, "SpeedButtonColorClose", &form.SpeedButtonColorClose, "Закрыть"));
  QMenu* colorMenu = b.menu(this, "PopupMenuColor", nullptr);
  colorMenu->addAction(b.action("Default", &form.Default, "Стандарт"));
  connect(GroupBoxColor, &QWidget::customContextMenuRequested, this,
          [this, colorMenu](const QPoint& pos) { colorMenu->popup(GroupBoxColor->mapToGlobal(pos)); });
  b.addRefreshPart([this] {
    QPalette palette = PanelColor->palette();
    palette.setColor(QPalette::Window, ui::qt::ToQColor(Form.PanelColor.Color));
    PanelColor->setPalette(palette);
    if (Form.ComboBoxColorFocusRequest) {
      Form.ComboBoxColorFocusRequest = false;
      if (ComboBoxColor->isVisible()) ComboBoxColor->setFocus();
    }
  });

  // The text-tracing panel.
  GroupBoxScan = new QGroupBox(Client);
  b.bind("GroupBoxScan", GroupBoxScan, &form.GroupBoxScan);
  GroupBoxScan->setAutoFillBackground(true);
  GroupBoxScan->setPalette(QApplication::palette());
  auto* scanLayout = new QVBoxLayout(GroupBoxScan);
  // The position text lies under the text field and shows while the field
  // is hidden.
  QLineEdit* editScan = b.edit(GroupBoxScan, "EditScan", &form.EditScan);
  b.on(editScan, &QLineEdit::textEdited, [this] { Form.EditScanChange(); });
  auto* panelParam = new QLabel(GroupBoxScan);
  b.bind("PanelParam", panelParam);
  panelParam->setFrameShape(QFrame::Panel);
  panelParam->setFrameShadow(QFrame::Sunken);
  panelParam->setMinimumHeight(editScan->sizeHint().height());
  scanLayout->addWidget(editScan);
  scanLayout->addWidget(panelParam);
  auto* scanButtons = new QHBoxLayout();
  for (const auto& [name, state, design] :
       {std::tuple{"SpeedButtonTextPos", &form.SpeedButtonTextPos, "Позиция"},
        {"SpeedButtonTextFont", static_cast<ui::Action*>(nullptr), "Шрифт"},
        {"SpeedButtonTextScan", static_cast<ui::Action*>(nullptr), "Сканировать"},
        {"SpeedButtonTexClose", static_cast<ui::Action*>(nullptr), "Закрыть"}})
    scanButtons->addWidget(b.pushButton(GroupBoxScan, name, state, design));
  scanLayout->addLayout(scanButtons);
  // "Позиция" ("Position") stays down until it is pressed again.
  auto* position = findChild<QPushButton*>("SpeedButtonTextPos");
  position->setCheckable(true);
  connect(position, &QPushButton::toggled, this, [this](bool down) {
    if (!binder().isShowing()) Form.SpeedButtonTextPos.Checked = down;
  });
  b.addRefreshPart([this, editScan, panelParam] {
    const bool positioning = Form.SpeedButtonTextPos.Checked;
    editScan->setVisible(!positioning);
    panelParam->setVisible(positioning);
    if (!Form.GroupBoxScan.Caption.empty()) GroupBoxScan->setTitle(Q(Form.GroupBoxScan.Caption));
    QFont font = editScan->font();
    if (!Form.EditScanFont.Name.empty()) font.setFamily(Q(Form.EditScanFont.Name));
    if (Form.EditScanFont.Height != 0) font.setPixelSize(std::abs(Form.EditScanFont.Height));
    font.setBold(Form.EditScanFont.Bold);
    font.setItalic(Form.EditScanFont.Italic);
    if (font != editScan->font()) editScan->setFont(font);
  });
  // The trace renders its text through the paint library, and while it runs
  // the window's commands wait.
  Form.RenderTraceText = RenderTraceText;
  b.refuseHandlersWhile([this] { return Form.TraceRunning(); });
  for (QGroupBox* panel : {GroupBoxColor, GroupBoxScan}) panel->installEventFilter(this);
  b.placeOver(Client);
  b.fillPanelSizes();

  // The status bar: five centred panels; the progress of text tracing.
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
  ProgressBar = new QProgressBar(status);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setVisible(false);
  status->addPermanentWidget(ProgressBar);

  // Keys reach the form before the focused control; the colour list then
  // takes its own, before it moves its selection.
  b.previewKeys([this](int& key) { Form.FormKeyDown(key); },
                [this](QObject* watched, int& key, QKeyEvent*) {
                  if (watched != ComboBoxColor) return false;
                  binder().run([this, &key] { Form.ComboBoxColorKeyDown(key); });
                  return key == ui::VK_RETURN || key == ui::VK_ESCAPE;
                });
  b.previewKeyUps([this](int key) {
    Form.FormKeyUp(key);
    if (InGrid(QApplication::focusWidget())) Form.StringGridKeyUp();
  });
  // The characters typed into the command list and the grid pass their
  // filters after the window has seen the key.
  for (QWidget* typedInto : {static_cast<QWidget*>(ComboBoxIndex), static_cast<QWidget*>(StringGrid)})
    typedInto->installEventFilter(this);
  b.watchKeysOfEveryControl();

  Canvas->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    Form.EditFocusFocused = now != nullptr && now == EditFocus;
    if (InGrid(now) && !InGrid(old)) binder().run([this] { Form.StringGridEnter(); });
  });

  publishControls();
  refresh();
}

bool TFormaSketchWindow::InGrid(const QObject* object) const {
  for (; object; object = object->parent())
    if (object == StringGrid) return true;
  return false;
}

void TFormaSketchWindow::refresh() {
  binder().refresh([this] { refreshOwn(); });
  if (Form.EditFocusRequest) {
    Form.EditFocusRequest = false;
    if (EditFocus->isVisible()) EditFocus->setFocus();
  }
  if (Form.ComboBoxIndexFocusRequest) {
    Form.ComboBoxIndexFocusRequest = false;
    if (ComboBoxIndex->isVisible()) ComboBoxIndex->setFocus();
  }
  Canvas->update();
  // A chosen filter item opens its menu again, after the handler has ended.
  if (Form.ReopenMenu != TFormaSketch::MenuToReopen::None) {
    const bool show = Form.ReopenMenu == TFormaSketch::MenuToReopen::Show;
    Form.ReopenMenu = TFormaSketch::MenuToReopen::None;
    QTimer::singleShot(0, this, [this, show] {
      if (isVisible()) show ? openUnder(MenuView, SpeedButtonView) : openUnder(MenuEnabled, SpeedButtonEnabled);
    });
  }
}

void TFormaSketchWindow::refreshOwn() {
  for (const auto& [name, state] : {std::pair{"SpeedButtonPolus", &Form.SpeedButtonPolus},
                                    {"SpeedButtonAbort", &Form.SpeedButtonAbort},
                                    {"SpeedButtonCursor", &Form.SpeedButtonCursor}})
    findChild<QToolButton*>(name)->setEnabled(state->Enabled);
  GridModel->cellsChanged();
  const QModelIndex current = GridModel->index(0, Form.StringGrid.Col);
  if (current.isValid() && StringGrid->currentIndex() != current) StringGrid->setCurrentIndex(current);
  SpeedButtonView->setEnabled(Form.ViewPoint.Enabled);
  SpeedButtonEnabled->setEnabled(Form.EnabledPoint.Enabled);
  findChild<QWidget*>("ComboBoxLanguage")->setVisible(Form.ComboBoxLanguage.Visible);
  ProgressBar->setVisible(Form.ProgressBar.Visible);
  ProgressBar->setRange(Form.ProgressBar.Min, Form.ProgressBar.Max);
  ProgressBar->setValue(Form.ProgressBar.Position);
  // The window's own colour shows only where the drawing does not cover it.
  QPalette palette = Canvas->palette();
  palette.setColor(QPalette::Window, ui::qt::ToQColor(Form.Color));
  Canvas->setPalette(palette);
  Canvas->setCursor(Form.HandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
  applyWindowFlags();
  placePanels();
  showStatus();
}

// The embedded window stays over the main window with only the system menu,
// maximise and close in its title bar. Its flags change once; a window that
// is shown takes them when it is next shown.
void TFormaSketchWindow::applyWindowFlags() {
  const Qt::WindowFlags own = ui::qt::OwnWindowFlags(*this);
  if (!Form.StayOnTop || (own & Qt::WindowStaysOnTopHint)) return;
  ui::qt::SetWindowFlags(*this, (own & ~Qt::WindowMinimizeButtonHint) | Qt::Tool | Qt::WindowStaysOnTopHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowCloseButtonHint);
}

// The status bar and the text's position show the texts of the last
// repaint as soon as it ends.
void TFormaSketchWindow::showStatus() {
  if (auto* position = findChild<QLabel*>("PanelParam"); position && position->text() != Q(Form.PanelParam.Caption))
    position->setText(Q(Form.PanelParam.Caption));
  for (std::size_t i = 0; i < StatusPanels.size(); ++i)
    if (StatusPanels[i]->text().toStdString() != Form.StatusBar[i]) StatusPanels[i]->setText(Q(Form.StatusBar[i]));
}

void TFormaSketchWindow::openUnder(QMenu* menu, QToolButton* button) {
  menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TFormaSketchWindow::placePanels() {
  const int w = Client->width();
  ToolBar->setGeometry(0, 0, w, kToolBarHeight);
  SelectionBar->setGeometry(0, kToolBarHeight, w, kSelectionBarHeight);
  const int gridTop = kToolBarHeight + kSelectionBarHeight;
  const int gridHeight = StringGrid->horizontalHeader()->height() + StringGrid->verticalHeader()->defaultSectionSize() + 4;
  PanelGrid->setGeometry(0, gridTop, w, gridHeight);
  PanelGrid->setVisible(Form.PanelGrid.Visible);
  ToolBar->raise();
  SelectionBar->raise();
  PanelGrid->raise();
  // The focus field sits in the tool bar's gap after the left buttons.
  EditFocus->move(findChild<QToolButton*>("SpeedButtonCursor")->geometry().right() + 8, 2);
  EditFocus->raise();
  GroupBoxScan->raise();
  GroupBoxColor->raise();
}

void TFormaSketchWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  const int w = Client->width(), h = Client->height();
  Canvas->setGeometry(0, 0, w, h);
  for (std::size_t i = 0; i + 1 < StatusPanels.size(); ++i) StatusPanels[i]->setFixedWidth(width() / 6);
  Form.PanelGrid.Width = w;
  placePanels();
  // The view centres a fit on the drawing area below the bars.
  const int top = PanelGrid->isVisible() ? PanelGrid->geometry().bottom() + 1 : kToolBarHeight + kSelectionBarHeight;
  Form.PanelLeft.Top = top;
  Form.PanelLeft.Height = std::max(0, h - top);
  if (isEnabled()) binder().run([this, w, h] { Form.FormResize(w, h); });
}

void TFormaSketchWindow::showEvent(QShowEvent* e) {
  FormWindow::showEvent(e);
  binder().run([this] { Form.FormShow(); });
}

void TFormaSketchWindow::closeEvent(QCloseEvent* e) {
  bool allowed = true;
  binder().run([this, &allowed] {
    allowed = Form.FormCloseQuery();
    if (allowed) Form.FormClose();
  });
  if (allowed) e->accept();
  else e->ignore();
}

// The floating panels follow the left button: a press remembers where and
// brings the panel forward, a move with the left button alone moves it.
bool TFormaSketchWindow::dragPanel(QWidget* panel, ui::Panel& record, QEvent* e) {
  auto* m = static_cast<QMouseEvent*>(e);
  const QPoint at = m->position().toPoint();
  if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
    dragFrom_ = at;
    panel->raise();
    return true;
  }
  if (e->type() == QEvent::MouseMove && m->buttons() == Qt::LeftButton && m->modifiers() == Qt::NoModifier) {
    record.Left += at.x() - dragFrom_.x();
    record.Top += at.y() - dragFrom_.y();
    panel->move(record.Left, record.Top);
    return true;
  }
  return false;
}

bool TFormaSketchWindow::eventFilter(QObject* watched, QEvent* e) {
  char32_t typed = 0;
  if (e->type() == QEvent::KeyPress && (watched == ComboBoxIndex || InGrid(watched)))
    typed = TypedCharacter(static_cast<QKeyEvent*>(e));
  if (typed != 0) {
    const bool list = watched == ComboBoxIndex;
    binder().run([this, list, &typed] {
      if (list) Form.ComboBoxIndexKeyPress(typed);
      else Form.StringGridKeyPress(typed);
    });
    return typed == 0;
  }
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove) {
    if (watched == GroupBoxColor) return dragPanel(GroupBoxColor, Form.GroupBoxColor, e);
    if (watched == GroupBoxScan) return dragPanel(GroupBoxScan, Form.GroupBoxScan, e);
  }
  // Leaving a colour bar with the mouse gives the focus back to the list.
  if (e->type() == QEvent::Leave && qobject_cast<QScrollBar*>(watched) && watched->parent() == GroupBoxColor) {
    binder().run([this] { Form.ScrollBarColorRMouseLeave(); });
    return false;
  }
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
