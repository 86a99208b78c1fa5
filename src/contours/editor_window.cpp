/*
 * Builds the contour editor's Qt window and keeps it in step with a TFormaEditor form that holds
 * the state. The constructor creates the menus, tool bar, Save strip, docked text panel, floating
 * colour and island boxes and status bar. It binds most of them to form fields through the binder
 * and routes signals, keys and mouse events to form handlers, mostly through run. refresh shows
 * the form through the binder and refreshOwn, moves focus as FocusRequest asks and repaints.
 * placePanels lays the panels over the canvas by hand from the form's sizes and flags and writes
 * TopBarsHeight back. The handlers here ignore signals that arrive while the binder is showing, so
 * displaying state is not taken as user input.
 */
#include "contours/editor_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "contours/editor_form.h"
#include "contours/editor_paint.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace {

// Pixel height of the tool bar strip; placePanels puts the Save strip below it and reports the sum
// as TopBarsHeight.
constexpr int kToolBarHeight = 50;
// Side of every square tool button, passed to the binder and also fixed on the button in
// makeButton.
constexpr int kButtonSize = 40;
// Width of the splitter placed right of the memo when the memo is docked left.
constexpr int kSplitterWidth = 4;

QString Q(const std::string& s) { return QString::fromStdString(s); }


// The memo is set afresh only when it shows other lines: a text that ends in
// a line break (the user just pressed Enter) holds the same lines as without
// it, and setting it would drop the new line and send the caret to the start.
void ShowText(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  if (textfile::SplitLines(memo->toPlainText().toStdString()) != lines)
    memo->setPlainText(Q(textfile::JoinLines(lines)));
}

}  // namespace

// Builds every control once, in an order the code relies on. Actions exist before the menus look
// them up by name, and each child exists before the event filter is installed on all children.
// publishControls and refresh come last to show the form's initial state.
TFormaEditorWindow::TFormaEditorWindow(TFormaEditor& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setFont(ui::qt::Tahoma(11));
  setMinimumSize(TFormaEditor::MinWidth, TFormaEditor::MinHeight);

  ui::qt::Binder& b = binder();
  // The form's handler table is registered before any control is bound to it.
  b.addHandlers(form, TFormaEditor::Handlers());

  // Actions and menus. Two items are ticked by their handlers; "AutoShow"
  // is ticked by the user.
  std::map<std::string, QAction*> actions;
  const struct {
    const char* name;
    ui::Action& state;
    ui::qt::Check check;
  } actionRecords[] = {
      {"ActionAuto", form.ActionAuto, ui::qt::Check::None},
      {"ActionClear", form.ActionClear, ui::qt::Check::None},
      {"ActionEditor", form.ActionEditor, ui::qt::Check::None},
      {"ActionDiametr", form.ActionDiametr, ui::qt::Check::Handler},
      {"ActionParameter", form.ActionParameter, ui::qt::Check::Handler},
      {"ActionReferens", form.ActionReferens, ui::qt::Check::None},
      {"ActionReferens0", form.ActionReferens0, ui::qt::Check::None},
      {"ActionReferensX", form.ActionReferensX, ui::qt::Check::None},
      {"ActionReferensY", form.ActionReferensY, ui::qt::Check::None},
      {"ActionReferensInput", form.ActionReferensInput, ui::qt::Check::None},
      {"ActionPolus", form.ActionPolus, ui::qt::Check::None},
      {"PNew", form.PNew, ui::qt::Check::None},
      {"POpen", form.POpen, ui::qt::Check::None},
      {"PSave", form.PSave, ui::qt::Check::None},
      {"PSaveAs", form.PSaveAs, ui::qt::Check::None},
      {"PClose", form.PClose, ui::qt::Check::None},
      {"PSyntax", form.PSyntax, ui::qt::Check::None},
      {"PScrollBar", form.PScrollBar, ui::qt::Check::None},
      {"AutoShow", form.AutoShow, ui::qt::Check::Auto},
      {"PIso", form.PIso, ui::qt::Check::None},
      {"Default", form.Default, ui::qt::Check::None},
  };
  // Every name looked up in this map below must appear in actionRecords, since operator[] on an
  // absent name inserts and returns a null pointer.
  for (const auto& a : actionRecords) actions[a.name] = b.action(a.name, &a.state, "", "", a.check);

  QMenuBar* MainMenu = menuBar();
  MainMenu->setObjectName("MainMenu");
  QMenu* PFile = b.menu(MainMenu, "PFile", &form.PFile);
  for (const char* item : {"PNew", "POpen", "PSave", "PSaveAs", "PClose"}) PFile->addAction(actions[item]);
  MainMenu->addMenu(PFile);
  QMenu* PTools = b.menu(MainMenu, "PTools", &form.PTools);
  for (const char* item : {"PSyntax", "PScrollBar", "AutoShow"}) PTools->addAction(actions[item]);
  PTools->addSeparator();
  PTools->addAction(actions["PIso"]);
  MainMenu->addMenu(PTools);
  // MainMenuChange runs just before either menu opens, letting the form adjust its items' state
  // first.
  for (QMenu* m : {PFile, PTools}) b.on(m, &QMenu::aboutToShow, [this] { Form.MainMenuChange(); });

  // Not attached to any bar; the canvas filter pops it up on a right-button release when the
  // form's PopupAuto is set.
  PopupMenuDefault = b.menu(this, "PopupMenuDefault", nullptr);
  QMenu* Settings = b.menu(PopupMenuDefault, "Settings", nullptr);
  Settings->addAction(actions["ActionDiametr"]);
  Settings->addAction(actions["ActionParameter"]);
  PopupMenuDefault->addMenu(Settings);
  QMenu* Pols = b.menu(PopupMenuDefault, "Pols", nullptr);
  for (const char* item : {"ActionReferens0", "ActionReferensX", "ActionReferensY", "ActionReferensInput",
                           "ActionPolus"})
    Pols->addAction(actions[item]);
  PopupMenuDefault->addMenu(Pols);
  b.on(PopupMenuDefault, &QMenu::aboutToShow, [this] { Form.PopupMenuDefaultPopup(); });

  // The client area: the drawing area below everything else.
  Client = new QWidget(this);
  Client->setObjectName("Client");
  setCentralWidget(Client);
  // The drawing area: the preview's picture over the whole client area,
  // drawn after the form's paint handler.
  auto* canvas = new ui::qt::PictureArea(
      Client,
      [this] {
        // BitmapWidth and BitmapHeight are read after FormPaint, so a bitmap size the form sets
        // while painting applies to this same frame.
        Form.FormPaint();
        return QSize(Form.BitmapWidth(), Form.BitmapHeight());
      },
      [this](QImage& picture) { PaintGeometryPreview(Form, picture); });
  // Status texts the form changed while painting are copied to their labels here, touching only
  // labels whose text differs.
  canvas->AfterPaint = [this] {
    for (std::size_t i = 0; i < StatusPanels.size(); ++i)
      if (StatusPanels[i]->text().toStdString() != Form.StatusBar[i]) StatusPanels[i]->setText(Q(Form.StatusBar[i]));
  };
  Canvas = canvas;

  // The tool bar.
  ToolBarWindow = new QWidget(Client);
  ToolBarWindow->setObjectName("ToolBarWindow");
  ToolBarWindow->setAutoFillBackground(true);
  // The application palette is shared by the tool bar, strips, splitter, group boxes and status
  // bar. With auto-fill on, these panels hide the canvas that spans the whole client area beneath
  // them.
  QPalette bar = QApplication::palette();
  ToolBarWindow->setPalette(bar);
  auto* tools = new QHBoxLayout(ToolBarWindow);
  tools->setContentsMargins(4, 4, 4, 4);
  tools->setSpacing(2);
  const struct {
    const char* name;
    ui::Action& state;
    const char* glyph;
  } buttons[] = {
      {"SpeedButtonWindow", form.SpeedButtonWindow, "[ ]"},
      {"SpeedButtonWindowMinus", form.SpeedButtonWindowMinus, "-"},
      {"SpeedButtonWindowPlus", form.SpeedButtonWindowPlus, "+"},
      {"SpeedButtonReferens", form.SpeedButtonReferens, "[+]"},
      {"SpeedButtonText", form.SpeedButtonText, "Abc"},
      {"SpeedButtonAlign", form.SpeedButtonAlign, "|Abc"},
      {"SpeedButtonColor", form.SpeedButtonColor, "RGB"},
      {"SpeedButtonPolus", form.SpeedButtonPolus, "(0)"},
  };
  for (const auto& button : buttons) {
    // Only SpeedButtonWindow is a toggle ticked by the user; the other buttons are plain.
    const ui::qt::Check check =
        &button.state == &form.SpeedButtonWindow ? ui::qt::Check::Auto : ui::qt::Check::None;
    tools->addWidget(makeButton(ToolBarWindow, button.name, button.state, button.glyph, check));
  }
  // The zoom buttons zoom while they are held.
  for (auto [name, down] : {std::pair{"SpeedButtonWindowPlus", &TFormaEditor::SpeedButtonWindowPlusMouseDown},
                            std::pair{"SpeedButtonWindowMinus", &TFormaEditor::SpeedButtonWindowMinusMouseDown}}) {
    // The buttons are found by the object names makeButton gave them in the loop above, so this
    // loop must stay after it. Pressed calls the form's mouse-down member through its pointer, and
    // released calls TimeStop.
    auto* zoom = findChild<QToolButton*>(name);
    b.on(zoom, &QToolButton::pressed, [this, down = down] { (Form.*down)(); });
    b.on(zoom, &QToolButton::released, [this] { Form.TimeStop(); });
  }

  PanelTool = new QWidget(ToolBarWindow);
  b.bind("PanelTool", PanelTool, &form.PanelTool);
  auto* toolLayout = new QHBoxLayout(PanelTool);
  toolLayout->setContentsMargins(0, 0, 0, 0);
  ComboBoxTool = b.comboBox(PanelTool, "ComboBoxTool", &form.ComboBoxTool, true);
  ComboBoxTool->setMinimumWidth(90);
  ComboBoxTool->setInsertPolicy(QComboBox::NoInsert);
  {
    // The shapes offered are the window's own, not a choice of the user's.
    const auto building = b.showing();
    for (const char* shape : {"", "5", "5 120", "5 -120", "", "0 90 5", "90 180 5", "180 270 5", "270 360 5", "",
                              "10 80 5", "100 170 5", "190 260 5", "280 350 5", "", "60 120 5", "240 300 5", "",
                              "30 90 5", "90 150 5", "210 270 5", "270 330 5"})
      ComboBoxTool->addItem(shape);
  }
  toolLayout->addWidget(ComboBoxTool);
  ScrollBarIndex = b.scrollBar(PanelTool, "ScrollBarIndex", &form.ScrollBarIndex);
  ScrollBarIndex->setMinimumWidth(160);
  toolLayout->addWidget(ScrollBarIndex);
  // Strong focus lets the scroll bar take focus, which the focusChanged handler turns into
  // ScrollBarIndexEnter and ScrollBarIndexExit.
  ScrollBarIndex->setFocusPolicy(Qt::StrongFocus);
  tools->addWidget(PanelTool);

  SpeedButtonCaption = new QToolButton(ToolBarWindow);
  SpeedButtonCaption->setObjectName("SpeedButtonCaption");
  SpeedButtonCaption->setAutoRaise(true);
  // Expanding with stretch 1, the caption button takes the free width of the tool bar; its text is
  // bold red.
  SpeedButtonCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  SpeedButtonCaption->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QFont captionFont = font();
  captionFont.setBold(true);
  SpeedButtonCaption->setFont(captionFont);
  QPalette red = SpeedButtonCaption->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  SpeedButtonCaption->setPalette(red);
  tools->addWidget(SpeedButtonCaption, 1);

  EditFocus = new QLineEdit(ToolBarWindow);
  b.bind("EditFocus", EditFocus);
  // A 13-pixel frameless edit. setFocus and focus requests put the keyboard here, and the key
  // preview hands each key it gets to EditFocusKeyDown and then swallows it.
  EditFocus->setFixedSize(13, 13);
  EditFocus->setFrame(false);
  tools->addWidget(EditFocus);

  // The Save strip.
  PanelSave = new QWidget(Client);
  PanelSave->setObjectName("PanelSave");
  PanelSave->setAutoFillBackground(true);
  PanelSave->setPalette(bar);
  auto* saveLayout = new QHBoxLayout(PanelSave);
  saveLayout->setContentsMargins(2, 1, 2, 1);
  SpeedButtonSave = b.pushButton(PanelSave, "SpeedButtonSave", &form.SpeedButtonSave);
  saveLayout->addWidget(SpeedButtonSave);

  // The text panel.
  PanelMemo = new QWidget(Client);
  PanelMemo->setObjectName("PanelMemo");
  PanelMemo->setAutoFillBackground(true);
  PanelMemo->setPalette(bar);
  auto* memoLayout = new QVBoxLayout(PanelMemo);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  memoLayout->setSpacing(0);
  auto* memoStack = new QWidget(PanelMemo);
  auto* stackLayout = new QGridLayout(memoStack);
  stackLayout->setContentsMargins(0, 0, 0, 0);
  // All three text edits sit in cell 0,0 of one grid and so overlap; refreshOwn picks which shows
  // by visibility and raises MemoIso when it is visible.
  auto memoEdit = [&](const char* name) {
    auto* m = new QPlainTextEdit(memoStack);
    m->setObjectName(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    stackLayout->addWidget(m, 0, 0);
    return m;
  };
  Memo = memoEdit("Memo");
  MemoIso = memoEdit("MemoIso");
  MemoTemplate = memoEdit("MemoTemplate");
  // Mouse tracking makes moves without a pressed button reach the event filter, which turns them
  // into MemoMouseMove.
  Memo->viewport()->setMouseTracking(true);
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
    // Edits made while the binder shows the form's state are skipped, so the text set in
    // refreshOwn is not taken for a user edit. A real edit copies the lines, marks the text
    // modified and runs ActionAutoExecute.
    if (binder().isShowing()) return;
    Form.Memo.Lines = textfile::SplitLines(Memo->toPlainText().toStdString());
    Form.Memo.Modified = true;
    run([this] { Form.ActionAutoExecute(); });
  });
  connect(MemoIso, &QPlainTextEdit::textChanged, this, [this] {
    // MemoIso edits only copy the lines, with no modified flag and no ActionAutoExecute.
    // MemoTemplate has no such handler, so its text flows only from the form to the widget.
    if (!binder().isShowing()) Form.MemoIso.Lines = textfile::SplitLines(MemoIso->toPlainText().toStdString());
  });
  memoLayout->addWidget(memoStack, 1);

  PanelIso = new QWidget(PanelMemo);
  b.bind("PanelIso", PanelIso, &form.PanelIso);
  auto* isoLayout = new QHBoxLayout(PanelIso);
  isoLayout->setContentsMargins(0, 0, 0, 0);
  isoLayout->setSpacing(0);
  const std::pair<const char*, int> planes[] = {
      {"SpeedButton_G17_Abort", 1}, {"SpeedButton_G17", 17}, {"SpeedButton_G18", 18}, {"SpeedButton_G19", 19}};
  // Tag 1 is the abort button, labelled <<< and given no click handler here. The others are
  // labelled from the tag, so 18 gives G18, and pass the tag to SpeedButton_G17Click.
  for (const auto& [name, tag] : planes) {
    const std::string design = tag == 1 ? "<<<" : "G" + std::to_string(tag);
    QPushButton* plane = b.pushButton(PanelIso, name, nullptr, design.c_str());
    if (tag != 1) b.on(plane, &QPushButton::clicked, [this, tag = tag] { Form.SpeedButton_G17Click(tag); });
    isoLayout->addWidget(plane, 1);
  }
  auto* PanelIndex = new QWidget(PanelIso);
  PanelIndex->setObjectName("PanelIndex");
  auto* indexLayout = new QHBoxLayout(PanelIndex);
  indexLayout->setContentsMargins(2, 0, 2, 0);
  EditIndex = b.edit(PanelIndex, "EditIndex", &form.EditIndex);
  EditIndex->setToolTip("1..254");
  indexLayout->addWidget(EditIndex);
  isoLayout->addWidget(PanelIndex, 1);
  memoLayout->addWidget(PanelIso);

  // A thin vertical frame that the event filter drags to resize the docked memo.
  Splitter = new QFrame(Client);
  Splitter->setObjectName("Splitter");
  Splitter->setFrameShape(QFrame::VLine);
  Splitter->setCursor(Qt::SplitHCursor);
  Splitter->setAutoFillBackground(true);
  Splitter->setPalette(bar);

  // The colour panel.
  GroupBoxColor = new QGroupBox(Client);
  b.bind("GroupBoxColor", GroupBoxColor);
  GroupBoxColor->setAutoFillBackground(true);
  GroupBoxColor->setPalette(bar);
  // A right click in the colour box opens PopupMenuColor at that point, mapped to global
  // coordinates.
  GroupBoxColor->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* colorLayout = new QVBoxLayout(GroupBoxColor);
  ComboBoxColor = b.comboBox(GroupBoxColor, "ComboBoxColor", &form.ComboBoxColor);
  ComboBoxColor->setToolTip("Enter / Esc");
  colorLayout->addWidget(ComboBoxColor);
  PanelColor = new QFrame(GroupBoxColor);
  PanelColor->setObjectName("PanelColor");
  PanelColor->setFrameShape(QFrame::Box);
  PanelColor->setMinimumHeight(30);
  PanelColor->setAutoFillBackground(true);
  colorLayout->addWidget(PanelColor);
  for (auto [channel, name, state] :
       {std::tuple{&ScrollBarColorR, "ScrollBarColorR", &form.ScrollBarColorR},
        std::tuple{&ScrollBarColorG, "ScrollBarColorG", &form.ScrollBarColorG},
        std::tuple{&ScrollBarColorB, "ScrollBarColorB", &form.ScrollBarColorB}}) {
    *channel = b.scrollBar(GroupBoxColor, name, state);
    colorLayout->addWidget(*channel);
  }
  colorLayout->addWidget(b.pushButton(GroupBoxColor, "SpeedButtonColorClose", &form.SpeedButtonColorClose));
  PopupMenuColor = b.menu(this, "PopupMenuColor", nullptr);
  PopupMenuColor->addAction(actions["Default"]);
  connect(GroupBoxColor, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenuColor->popup(GroupBoxColor->mapToGlobal(pos)); });

  // The island pocketing panel: the contours, the tool and hatch values, the
  // view, the chain choice and the result scroll bar, the buttons.
  GroupBoxInsel = new QGroupBox(Client);
  b.bind("GroupBoxInsel", GroupBoxInsel);
  GroupBoxInsel->setAutoFillBackground(true);
  GroupBoxInsel->setPalette(bar);
  auto* inselLayout = new QVBoxLayout(GroupBoxInsel);
  inselLayout->setSpacing(3);
  CheckListBoxInsel = new QListWidget(GroupBoxInsel);
  b.bind("CheckListBoxInsel", CheckListBoxInsel);
  inselLayout->addWidget(CheckListBoxInsel, 1);
  connect(CheckListBoxInsel, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // itemChanged also fires for text changes and for ticks set by refreshOwn. The checks below
    // act only on a tick that differs from the form's Checked entry, for a row inside that vector.
    // Ticking row 2 while Checked[2] is false sets it true and runs CheckListBoxInselClickCheck.
    if (binder().isShowing()) return;
    const int row = CheckListBoxInsel->row(item);
    auto& checked = Form.CheckListBoxInsel.Checked;
    if (row < 0 || row >= static_cast<int>(checked.size())) return;
    const bool now = item->checkState() == Qt::Checked;
    if (checked[static_cast<std::size_t>(row)] == now) return;
    checked[static_cast<std::size_t>(row)] = now;
    run([this] { Form.CheckListBoxInselClickCheck(); });
  });
  connect(CheckListBoxInsel, &QListWidget::currentRowChanged, this, [this](int row) {
    // The form's ItemIndex follows the current row, which is -1 when no row is current.
    if (!binder().isShowing()) Form.CheckListBoxInsel.ItemIndex = row;
  });
  auto* values = new QHBoxLayout;
  for (auto [combo, name, state] : {std::tuple{&ComboBoxInsel_K, "ComboBoxInsel_K", &form.ComboBoxInsel_K},
                                    std::tuple{&ComboBoxInsel_D, "ComboBoxInsel_D", &form.ComboBoxInsel_D},
                                    std::tuple{&ComboBoxInsel_A, "ComboBoxInsel_A", &form.ComboBoxInsel_A}}) {
    *combo = b.comboBox(GroupBoxInsel, name, state, true);
    (*combo)->setInsertPolicy(QComboBox::NoInsert);
    (*combo)->setMinimumContentsLength(5);
    values->addWidget(*combo, 1);
  }
  ComboBoxInsel_K->setToolTip("%");
  inselLayout->addLayout(values);
  auto* choices = new QHBoxLayout;
  ComboBoxView = b.comboBox(GroupBoxInsel, "ComboBoxView", &form.ComboBoxView);
  choices->addWidget(ComboBoxView, 2);
  ComboBoxSelect = b.comboBox(GroupBoxInsel, "ComboBoxSelect", &form.ComboBoxSelect);
  choices->addWidget(ComboBoxSelect, 1);
  inselLayout->addLayout(choices);
  ScrollBarInsel = b.scrollBar(GroupBoxInsel, "ScrollBarInsel", &form.ScrollBarInsel);
  inselLayout->addWidget(ScrollBarInsel);
  auto* inselTyp = b.pushButton(GroupBoxInsel, "SpeedButtonInselTyp", &form.SpeedButtonInselTyp);
  inselLayout->addWidget(inselTyp);
  auto* inselButtons = new QHBoxLayout;
  for (auto [name, state] : {std::pair{"ButtonInselClick", &form.ButtonInselClick},
                             std::pair{"ButtonInselSave", &form.ButtonInselSave},
                             std::pair{"ButtonInselClose", &form.ButtonInselClose}})
    inselButtons->addWidget(b.pushButton(GroupBoxInsel, name, state));
  inselLayout->addLayout(inselButtons);

  // Both floating boxes are filtered so presses, moves and double clicks on them reach the form's
  // drag and click handlers.
  for (QGroupBox* box : {GroupBoxColor, GroupBoxInsel}) box->installEventFilter(this);

  // The status bar.
  QStatusBar* status = statusBar();
  status->setObjectName("StatusBar");
  status->setSizeGripEnabled(false);
  status->setAutoFillBackground(true);
  status->setPalette(bar);
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = new QLabel(status);
    StatusPanels[i]->setFrameShape(QFrame::Panel);
    StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    // Only the last panel stretches; resizeEvent fixes each of the others at a seventh of the
    // client width.
    status->addWidget(StatusPanels[i], i + 1 == StatusPanels.size() ? 1 : 0);
  }

  // Key preview: the form sees every key first. The focus edit and the
  // colour box then take their own keys.
  b.previewKeys([this](int& key) { Form.FormKeyDown(key); },
                [this](QObject* watched, int& key, QKeyEvent* k) {
                  // Returning true swallows the key, so keys meant for EditFocus reach
                  // EditFocusKeyDown and never the edit itself.
                  if (watched == EditFocus) {
                    const ui::ShiftState shift = ui::qt::Shift(k->modifiers(), QApplication::mouseButtons());
                    run([this, &key, shift] { Form.EditFocusKeyDown(key, shift); });
                    return true;
                  }
                  for (QComboBox* value : {ComboBoxInsel_K, ComboBoxInsel_D, ComboBoxInsel_A})
                    if (watched == value || watched == value->lineEdit()) {
                      // All three value boxes share ComboBoxInsel_DKeyDown and still receive the
                      // key, which the handler gets by reference and may change first.
                      run([this, &key] { Form.ComboBoxInsel_DKeyDown(key); });
                      return false;
                    }
                  if (watched == ComboBoxColor) {
                    run([this, &key] { Form.ComboBoxColorKeyDown(key); });
                    // The colour box swallows Return and Escape, judged by the key as the handler
                    // left it, and lets other keys through.
                    return key == ui::VK_RETURN || key == ui::VK_ESCAPE;
                  }
                  return false;
                });
  b.watchKeysOfEveryControl();
  // The mouse on the panels, the splitter, the texts and the drawing.
  installEventFilter(this);
  // The filter goes on every child present at this point, so any control the mouse handling needs
  // must be created above.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // EditFocusFocused tracks whether EditFocus holds focus. Focus entering or leaving
    // ScrollBarIndex, and entering ComboBoxView, become form calls run through runOnFocusMove.
    Form.EditFocusFocused = now == EditFocus;
    if (now == ScrollBarIndex) binder().runOnFocusMove([this] { Form.ScrollBarIndexEnter(); });
    if (old == ScrollBarIndex) binder().runOnFocusMove([this] { Form.ScrollBarIndexExit(); });
    if (now == ComboBoxView) binder().runOnFocusMove([this] { Form.ComboBoxViewClick(); });
  });

  publishControls();
  refresh();
}

TFormaEditorWindow::~TFormaEditorWindow() = default;

QToolButton* TFormaEditorWindow::makeButton(QWidget* parent, const char* name, ui::Action& state, const QString& glyph,
                                            ui::qt::Check check) {
  // The size goes to the binder and is also fixed on the button, so the layout cannot stretch it.
  QToolButton* b = binder().button(parent, name, &state, glyph, kButtonSize, "", check);
  b->setFixedSize(kButtonSize, kButtonSize);
  return b;
}

void TFormaEditorWindow::runModal() {
  // The window is maximised before the modal loop starts.
  setWindowState(windowState() | Qt::WindowMaximized);
  FormWindow::runModal();
}

void TFormaEditorWindow::setFocus() {
  activateWindow();
  EditFocus->setFocus();
}

void TFormaEditorWindow::refresh() {
  // The binder shows the bound controls and calls refreshOwn for the rest.
  binder().refresh([this] { refreshOwn(); });
  // The focus moves once the state is shown: the controls it leaves and
  // enters tell the form.
  switch (Form.FocusRequest) {
    case TFormaEditor::FocusTarget::Memo:
      if (Memo->isVisible()) Memo->setFocus();
      break;
    case TFormaEditor::FocusTarget::EditFocus:
      if (Form.PanelMemo.Visible && Memo->isVisible()) Memo->setFocus();
      if (EditFocus->isVisible()) EditFocus->setFocus();
      break;
    case TFormaEditor::FocusTarget::ComboBoxColor:
      if (ComboBoxColor->isVisible()) ComboBoxColor->setFocus();
      break;
    case TFormaEditor::FocusTarget::None:
      break;
  }
  // The request is cleared so a later refresh does not move the focus again; the canvas then
  // repaints.
  Form.FocusRequest = TFormaEditor::FocusTarget::None;
  Canvas->update();
}

// What the bound controls do not show: the buttons that follow an action,
// the caption button, the texts, the colour, the island list, the status bar
// and the places of the panels.
void TFormaEditorWindow::refreshOwn() {
  auto* text = findChild<QToolButton*>("SpeedButtonText");
  // The text button needs both its own Enabled and ActionEditor's. Its hint is ActionEditor's, or
  // empty when no text of that name is found.
  text->setEnabled(Form.SpeedButtonText.Enabled && Form.ActionEditor.Enabled);
  const ui::ControlText* editor = ui::qt::FindText(Form.Texts, "ActionEditor");
  text->setToolTip(editor ? Q(editor->Hint) : QString());
  findChild<QToolButton*>("SpeedButtonReferens")->setEnabled(Form.ActionReferens.Enabled);

  SpeedButtonCaption->setText(Q(Form.SpeedButtonCaption.Caption));
  SpeedButtonCaption->setEnabled(Form.SpeedButtonCaption.Enabled);

  ShowText(Memo, Form.Memo.Lines);
  // The modified flag follows the form's and is set after the text, which ShowText may have just
  // replaced.
  Memo->document()->setModified(Form.Memo.Modified);
  ShowText(MemoIso, Form.MemoIso.Lines);
  ShowText(MemoTemplate, Form.MemoTemplate.Lines);
  // Courier New at a pixel size, set only when it differs from the current font, so unchanged
  // refreshes leave the font alone.
  auto memoFont = [this](QPlainTextEdit* m, int size) {
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(size);
    if (m->font() != f) m->setFont(f);
  };
  memoFont(Memo, Form.MemoFontSize);
  memoFont(MemoIso, Form.MemoIsoFontSize);
  memoFont(MemoTemplate, Form.MemoTemplateFontSize);
  Memo->setEnabled(Form.Memo.Enabled);
  Memo->setVisible(Form.Memo.Visible);
  MemoIso->setVisible(Form.MemoIso.Visible);
  // The three edits share one grid cell, so a visible MemoIso must be put on top.
  if (Form.MemoIso.Visible) MemoIso->raise();
  MemoTemplate->setVisible(Form.MemoTemplate.Visible);
  QPalette colour = PanelColor->palette();
  colour.setColor(QPalette::Window, ui::qt::ToQColor(Form.PanelColor.Color));
  PanelColor->setPalette(colour);

  // The island list: texts, ticks and the selected item.
  const auto& insel = Form.CheckListBoxInsel;
  // The list is trimmed from the end and grown to the form's item count, and new items are
  // checkable. Text and tick are set only when they differ, and a row beyond the Checked vector
  // shows unticked.
  const int count = static_cast<int>(insel.Items.size());
  while (CheckListBoxInsel->count() > count) delete CheckListBoxInsel->takeItem(CheckListBoxInsel->count() - 1);
  for (int i = 0; i < count; ++i) {
    if (i >= CheckListBoxInsel->count()) {
      auto* added = new QListWidgetItem(CheckListBoxInsel);
      added->setFlags(added->flags() | Qt::ItemIsUserCheckable);
    }
    QListWidgetItem* item = CheckListBoxInsel->item(i);
    const QString text = Q(insel.Items[static_cast<std::size_t>(i)]);
    if (item->text() != text) item->setText(text);
    const bool checked = static_cast<std::size_t>(i) < insel.Checked.size() && insel.Checked[static_cast<std::size_t>(i)];
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    if (item->checkState() != state) item->setCheckState(state);
  }
  // An ItemIndex past the end selects nothing: with 3 items, 5 becomes -1.
  const int row = insel.ItemIndex < count ? insel.ItemIndex : -1;
  if (CheckListBoxInsel->currentRow() != row) CheckListBoxInsel->setCurrentRow(row);
  if (GroupBoxInsel->title() != Q(Form.GroupBoxInsel.Caption)) GroupBoxInsel->setTitle(Q(Form.GroupBoxInsel.Caption));
  if (Form.GroupBoxInselWaitCursor)
    GroupBoxInsel->setCursor(Qt::WaitCursor);
  else
    GroupBoxInsel->unsetCursor();

  // Every status label is rewritten here, whereas AfterPaint touches only those that changed.
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) StatusPanels[i]->setText(Q(Form.StatusBar[i]));

  // Panels are placed last, once their visibility and sizes have been read from the form.
  placePanels();
}

void TFormaEditorWindow::placePanels() {
  const int w = Client->width(), h = Client->height();
  // The canvas covers the whole client area, and every other panel is laid over it.
  Canvas->setGeometry(0, 0, w, h);
  ToolBarWindow->setGeometry(0, 0, w, kToolBarHeight);
  int top = kToolBarHeight;
  PanelSave->setVisible(Form.PanelSave.Visible);
  if (Form.PanelSave.Visible) {
    PanelSave->setGeometry(0, top, w, Form.PanelSave.Height);
    top += Form.PanelSave.Height;
  }
  // TopBarsHeight is 50 plus the Save strip's height when it shows, so a 30-pixel strip gives 80.
  Form.TopBarsHeight = top;

  PanelMemo->setVisible(Form.PanelMemo.Visible);
  if (Form.MemoDockedLeft) {
    // A docked memo keeps at least 50 pixels and leaves 50 for the drawing. In a 400-pixel client
    // a Width of 500 becomes 350, and in an 80-pixel client it stays 50. The splitter sits right
    // after it, and an undocked memo fills the whole area below the bars.
    const int width = std::clamp(Form.PanelMemo.Width, 50, std::max(50, w - 50));
    PanelMemo->setGeometry(0, top, width, h - top);
    Splitter->setGeometry(width, top, kSplitterWidth, h - top);
  } else {
    PanelMemo->setGeometry(0, top, w, h - top);
  }
  // The splitter shows only when it is wanted, the memo shows and the memo is docked left.
  Splitter->setVisible(Form.Splitter.Visible && Form.PanelMemo.Visible && Form.MemoDockedLeft);

  auto place = [w, h](QGroupBox* box, const ui::Panel& panel) {
    box->setVisible(panel.Visible);
    // A width or height of zero or less takes the box's size hint. Left is clamped so at least 20
    // pixels stay on screen, so an 800-pixel client and a 200-pixel box turn a Left of -500 into
    // -180. Top stays between 0 and 20 above the bottom.
    const int bw = panel.Width > 0 ? panel.Width : box->sizeHint().width();
    const int bh = panel.Height > 0 ? panel.Height : box->sizeHint().height();
    box->setGeometry(std::clamp(panel.Left, -bw + 20, std::max(0, w - 20)), std::clamp(panel.Top, 0, std::max(0, h - 20)),
                     bw, bh);
  };
  place(GroupBoxColor, Form.GroupBoxColor);
  place(GroupBoxInsel, Form.GroupBoxInsel);

  // Each raise puts a widget on top, so the stacking runs from the tool bar up to the colour box.
  // The form's FrontPanel is raised once more to come first.
  ToolBarWindow->raise();
  if (Form.PanelSave.Visible) PanelSave->raise();
  if (Form.PanelMemo.Visible) PanelMemo->raise();
  if (Splitter->isVisible()) Splitter->raise();
  GroupBoxInsel->raise();
  GroupBoxColor->raise();
  if (Form.FrontPanel == &Form.GroupBoxInsel) GroupBoxInsel->raise();
  if (Form.FrontPanel == &Form.GroupBoxColor) GroupBoxColor->raise();
}

bool TFormaEditorWindow::event(QEvent* e) {
  // FormActivate runs only when this window is the form's current View.
  if (e->type() == QEvent::WindowActivate && Form.View == this) Form.FormActivate();
  return FormWindow::event(e);
}

void TFormaEditorWindow::showEvent(QShowEvent* e) {
  // FormShow runs only for a show the application asked for, not one the window system reported.
  if (!e->spontaneous()) Form.FormShow();
  refresh();
  FormWindow::showEvent(e);
}

void TFormaEditorWindow::closeEvent(QCloseEvent* e) {
  // The form's closing state is shown before the base class closes the window.
  Form.FormClose();
  refresh();
  FormWindow::closeEvent(e);
}

void TFormaEditorWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  Form.Width = Client->width();
  // The form's Height includes the status bar. Every status panel but the last is a seventh of the
  // client width, so a 700-pixel client gives 100-pixel panels.
  Form.Height = Client->height() + statusBar()->height();
  Form.StatusBarHeight = statusBar()->height();
  for (std::size_t i = 0; i + 1 < StatusPanels.size(); ++i) StatusPanels[i]->setFixedWidth(Form.Width / 7);
  // FormResize runs only while the window is enabled. The panels are placed after it, so they use
  // the new client size and any sizes the form just changed.
  if (isEnabled()) Form.FormResize();
  placePanels();
}

bool TFormaEditorWindow::groupBoxMouse(QGroupBox* box, ui::Panel& panel, QEvent* e) {
  // Coordinates are local to the box, and the GroupBoxInsel handlers serve both boxes, told apart
  // by the panel passed in. A left press starts the form's drag. A move goes to the move handler
  // and is swallowed only when the shift state equals ssLeft.
  auto* m = static_cast<QMouseEvent*>(e);
  const QPoint at = m->position().toPoint();
  if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
    run([&] { Form.GroupBoxInselMouseDown(panel, at.x(), at.y()); });
    return true;
  }
  if (e->type() == QEvent::MouseMove) {
    const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
    // The box moves under the mouse, so the grab point stays inside it.
    run([&] { Form.GroupBoxInselMouseMove(panel, shift, at.x(), at.y()); });
    (void)box;
    return shift == ui::ssLeft;
  }
  return false;
}

bool TFormaEditorWindow::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
      if (watched == GroupBoxColor) return groupBoxMouse(GroupBoxColor, Form.GroupBoxColor, e);
      if (watched == GroupBoxInsel) return groupBoxMouse(GroupBoxInsel, Form.GroupBoxInsel, e);
      if (watched == Memo->viewport() && e->type() == QEvent::MouseMove) {
        // Memo moves call MemoMouseMove only while the splitter is hidden, and the memo still
        // receives them.
        if (!Form.Splitter.Visible) run([this] { Form.MemoMouseMove(); });
        return false;
      }
      if (watched == Splitter) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The grab point is local to the splitter. Dragging adds the pointer's offset from it to
        // the memo width, and placePanels moves the splitter by the same amount. Grabbed at 2 and
        // moved to 10, the width grows by 8 and the splitter shifts 8, bringing the pointer back
        // to 2. A release sets the grab to -1, so moves without a press change nothing.
        if (e->type() == QEvent::MouseButtonPress) splitterGrab_ = m->position().toPoint().x();
        if (e->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton) && splitterGrab_ >= 0) {
          Form.PanelMemo.Width += m->position().toPoint().x() - splitterGrab_;
          placePanels();
        }
        return true;
      }
      if (watched == Canvas) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
        if (e->type() == QEvent::MouseMove) {
          run([&] { Form.FormMouseMove(shift, at.x(), at.y()); });
        } else {
          // The right and middle buttons map to the form's own codes; any other button counts as
          // left.
          const int button = m->button() == Qt::RightButton    ? TFormaEditor::mbRight
                             : m->button() == Qt::MiddleButton ? TFormaEditor::mbMiddle
                                                               : TFormaEditor::mbLeft;
          run([&] { Form.FormMouseDown(button, shift, at.x(), at.y()); });
        }
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease:
      if (watched == Memo->viewport()) {
        // A release in the memo runs ActionAutoExecute, and the memo still receives the event.
        run([this] { Form.ActionAutoExecute(); });
        return false;
      }
      if (watched == Splitter) splitterGrab_ = -1;
      if (watched == Canvas) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
        // PopupAuto is read before the up and click handlers run, so a change they make does not
        // affect this release. The menu opens at the release point after both handlers.
        const bool popup = Form.PopupAuto && m->button() == Qt::RightButton;
        const int button = m->button() == Qt::RightButton    ? TFormaEditor::mbRight
                           : m->button() == Qt::MiddleButton ? TFormaEditor::mbMiddle
                                                             : TFormaEditor::mbLeft;
        run([&] { Form.FormMouseUp(button, shift, at.x(), at.y()); });
        run([this] { Form.FormClick(); });
        if (popup) PopupMenuDefault->popup(Canvas->mapToGlobal(at));
        return true;
      }
      return false;
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(e);
      TFormaEditor::WheelTarget target = TFormaEditor::WheelTarget::Other;
      if (watched == Canvas) target = TFormaEditor::WheelTarget::Drawing;
      if (watched == Memo->viewport()) target = TFormaEditor::WheelTarget::Memo;
      if (watched == MemoIso->viewport()) target = TFormaEditor::WheelTarget::MemoIso;
      if (watched == MemoTemplate->viewport()) target = TFormaEditor::WheelTarget::MemoTemplate;
      // Wheels over any other widget are left to Qt.
      if (target == TFormaEditor::WheelTarget::Other) return false;
      const ui::ShiftState shift = ui::qt::Shift(w->modifiers(), w->buttons());
      bool used = false;
      run([&] { used = Form.FormMouseWheel(shift, w->angleDelta().y(), target); });
      // The event is swallowed only when FormMouseWheel reports it used, so an unused wheel over a
      // text edit scrolls it as usual. angleDelta is in eighths of a degree, typically 120 per
      // notch.
      return used;
    }
    case QEvent::MouseButtonDblClick:
      if (watched == GroupBoxInsel) {
        run([this] { Form.GroupBoxInselDblClick(); });
        return true;
      }
      if (watched == Canvas) {
        run([this] { Form.FormDblClick(); });
        return true;
      }
      return false;
    case QEvent::Leave:
      if (watched == ScrollBarColorR || watched == ScrollBarColorG || watched == ScrollBarColorB)
        run([this] { Form.ScrollBarColorRMouseLeave(); });
      return false;
    default:
      // Every other event type goes to the base window's filter.
      return FormWindow::eventFilter(watched, e);
  }
}
