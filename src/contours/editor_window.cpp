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

constexpr int kToolBarHeight = 50;
constexpr int kSplitterWidth = 4;

QString Q(const std::string& s) { return QString::fromStdString(s); }


void ShowText(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  const QString text = Q(textfile::JoinLines(lines));
  if (memo->toPlainText() != text) memo->setPlainText(text);
}

// The drawing area: the preview's picture over the whole client area.
class EditorCanvas : public QWidget {
public:
  EditorCanvas(TFormaEditor& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName("Canvas");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    form_.FormPaint();
    const QSize size(form_.BitmapWidth(), form_.BitmapHeight());
    if (size.isEmpty()) return;
    if (back_.size() != size) {
      back_ = QImage(size, QImage::Format_RGB32);
      back_.fill(Qt::black);
    }
    if (isEnabled()) PaintGeometryPreview(form_, back_);
    QPainter p(this);
    p.drawImage(0, 0, back_);
    if (AfterPaint) AfterPaint();
  }

public:
  // Shows what the paint has changed beside the picture (the status bar).
  std::function<void()> AfterPaint;

private:
  TFormaEditor& form_;
  QImage back_;
};

}  // namespace

TFormaEditorWindow::TFormaEditorWindow(TFormaEditor& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setFont(ui::qt::Tahoma(11));
  setMinimumSize(TFormaEditor::MinWidth, TFormaEditor::MinHeight);

  // Actions and menus.
  makeAction("ActionAuto", [this] { Form.ActionAutoExecute(); });
  makeAction("ActionClear", [this] { Form.ActionClearExecute(); });
  makeAction("ActionEditor", [this] { Form.ActionEditorExecute(); });
  makeAction("ActionDiametr", [this] { Form.ActionDiametrExecute(); }, true);
  makeAction("ActionParameter", [this] { Form.ActionParameterExecute(); }, true);
  makeAction("ActionReferens", [this] { Form.ActionReferensExecute(); });
  makeAction("ActionReferens0", [this] { Form.ActionReferens0Execute(); });
  makeAction("ActionReferensX", [this] { Form.ActionReferensXExecute(); });
  makeAction("ActionReferensY", [this] { Form.ActionReferensYExecute(); });
  makeAction("ActionReferensInput", [this] { Form.ActionReferensInputExecute(); });
  makeAction("ActionPolus", [this] { Form.ActionPolusExecute(); });
  makeAction("PNew", [this] { Form.PNewClick(); });
  makeAction("POpen", [this] { Form.POpenClick(); });
  makeAction("PSave", [this] { Form.PSaveClick(); });
  makeAction("PSaveAs", [this] { Form.PSaveAsClick(); });
  makeAction("PClose", [this] { Form.PCloseClick(); });
  makeAction("PSyntax", [this] { Form.PSyntaxClick(); });
  makeAction("PScrollBar", [this] { Form.PScrollBarClick(); });
  makeAction("AutoShow", [this] { Form.AutoShow.Checked = !Form.AutoShow.Checked; }, true);
  makeAction("PIso", [this] { Form.PIsoClick(); });
  makeAction("Default", [this] { Form.DefaultClick(); });

  QMenuBar* MainMenu = menuBar();
  MainMenu->setObjectName("MainMenu");
  auto menu = [this](QWidget* parent, const char* name) {
    auto* m = new QMenu(parent);
    m->setObjectName(name);
    m->setToolTipsVisible(true);
    Menus[name] = m;
    return m;
  };
  QMenu* PFile = menu(MainMenu, "PFile");
  for (const char* item : {"PNew", "POpen", "PSave", "PSaveAs", "PClose"}) PFile->addAction(Actions[item]);
  MainMenu->addMenu(PFile);
  QMenu* PTools = menu(MainMenu, "PTools");
  for (const char* item : {"PSyntax", "PScrollBar", "AutoShow"}) PTools->addAction(Actions[item]);
  PTools->addSeparator();
  PTools->addAction(Actions["PIso"]);
  MainMenu->addMenu(PTools);
  connect(PFile, &QMenu::aboutToShow, this, [this] { run([this] { Form.MainMenuChange(); }); });
  connect(PTools, &QMenu::aboutToShow, this, [this] { run([this] { Form.MainMenuChange(); }); });

  PopupMenuDefault = menu(this, "PopupMenuDefault");
  QMenu* Settings = menu(PopupMenuDefault, "Settings");
  Settings->addAction(Actions["ActionDiametr"]);
  Settings->addAction(Actions["ActionParameter"]);
  PopupMenuDefault->addMenu(Settings);
  QMenu* Pols = menu(PopupMenuDefault, "Pols");
  for (const char* item : {"ActionReferens0", "ActionReferensX", "ActionReferensY", "ActionReferensInput",
                           "ActionPolus"})
    Pols->addAction(Actions[item]);
  PopupMenuDefault->addMenu(Pols);
  connect(PopupMenuDefault, &QMenu::aboutToShow, this, [this] { run([this] { Form.PopupMenuDefaultPopup(); }); });

  // The client area: the drawing area below everything else.
  Client = new QWidget(this);
  Client->setObjectName("Client");
  setCentralWidget(Client);
  auto* canvas = new EditorCanvas(Form, Client);
  canvas->AfterPaint = [this] {
    for (std::size_t i = 0; i < StatusPanels.size(); ++i)
      if (StatusPanels[i]->text().toStdString() != Form.StatusBar[i]) StatusPanels[i]->setText(Q(Form.StatusBar[i]));
  };
  Canvas = canvas;

  // The tool bar.
  ToolBarWindow = new QWidget(Client);
  ToolBarWindow->setObjectName("ToolBarWindow");
  ToolBarWindow->setAutoFillBackground(true);
  QPalette bar = QApplication::palette();
  ToolBarWindow->setPalette(bar);
  auto* tools = new QHBoxLayout(ToolBarWindow);
  tools->setContentsMargins(4, 4, 4, 4);
  tools->setSpacing(2);
  const std::pair<const char*, const char*> buttons[] = {
      {"SpeedButtonWindow", "[ ]"}, {"SpeedButtonWindowMinus", "-"}, {"SpeedButtonWindowPlus", "+"},
      {"SpeedButtonReferens", "[+]"}, {"SpeedButtonText", "Abc"},   {"SpeedButtonAlign", "|Abc"},
      {"SpeedButtonColor", "RGB"},   {"SpeedButtonPolus", "(0)"},
  };
  for (const auto& [name, glyph] : buttons) tools->addWidget(makeButton(ToolBarWindow, name, glyph));
  Buttons["SpeedButtonWindow"]->setCheckable(true);
  connect(Buttons["SpeedButtonWindow"], &QToolButton::toggled, this, [this](bool down) {
    if (syncing_) return;
    Form.SpeedButtonWindow.Checked = down;
    run([this] { Form.SpeedButtonWindowClick(); });
  });
  connect(Buttons["SpeedButtonWindowPlus"], &QToolButton::pressed, this,
          [this] { run([this] { Form.SpeedButtonWindowPlusMouseDown(); }); });
  connect(Buttons["SpeedButtonWindowMinus"], &QToolButton::pressed, this,
          [this] { run([this] { Form.SpeedButtonWindowMinusMouseDown(); }); });
  for (const char* name : {"SpeedButtonWindowPlus", "SpeedButtonWindowMinus"})
    connect(Buttons[name], &QToolButton::released, this, [this] { run([this] { Form.TimeStop(); }); });
  connect(Buttons["SpeedButtonReferens"], &QToolButton::clicked, this,
          [this] { run([this] { Form.ActionReferensExecute(); }); });
  connect(Buttons["SpeedButtonText"], &QToolButton::clicked, this,
          [this] { run([this] { Form.ActionEditorExecute(); }); });
  connect(Buttons["SpeedButtonAlign"], &QToolButton::clicked, this,
          [this] { run([this] { Form.SpeedButtonAlignClick(); }); });
  connect(Buttons["SpeedButtonColor"], &QToolButton::clicked, this,
          [this] { run([this] { Form.SpeedButtonColorClick(); }); });
  connect(Buttons["SpeedButtonPolus"], &QToolButton::clicked, this,
          [this] { run([this] { Form.SpeedButtonPolusClick(); }); });

  PanelTool = new QWidget(ToolBarWindow);
  PanelTool->setObjectName("PanelTool");
  auto* toolLayout = new QHBoxLayout(PanelTool);
  toolLayout->setContentsMargins(0, 0, 0, 0);
  ComboBoxTool = new QComboBox(PanelTool);
  ComboBoxTool->setObjectName("ComboBoxTool");
  ComboBoxTool->setEditable(true);
  ComboBoxTool->setMinimumWidth(90);
  ComboBoxTool->setInsertPolicy(QComboBox::NoInsert);
  for (const char* shape : {"", "5", "5 120", "5 -120", "", "0 90 5", "90 180 5", "180 270 5", "270 360 5", "",
                            "10 80 5", "100 170 5", "190 260 5", "280 350 5", "", "60 120 5", "240 300 5", "",
                            "30 90 5", "90 150 5", "210 270 5", "270 330 5"})
    ComboBoxTool->addItem(shape);
  connect(ComboBoxTool, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (syncing_) return;
    Form.ComboBoxTool.Text = text.toStdString();
    run([this] { Form.ComboBoxToolChange(); });
  });
  toolLayout->addWidget(ComboBoxTool);
  ScrollBarIndex = new QScrollBar(Qt::Horizontal, PanelTool);
  ScrollBarIndex->setObjectName("ScrollBarIndex");
  ScrollBarIndex->setMinimumWidth(160);
  toolLayout->addWidget(ScrollBarIndex);
  ScrollBarIndex->setFocusPolicy(Qt::StrongFocus);
  connect(ScrollBarIndex, &QScrollBar::valueChanged, this, [this](int v) {
    if (syncing_) return;
    Form.ScrollBarIndex.Position = v;
    run([this] { Form.ScrollBarIndexScroll(); });
  });
  tools->addWidget(PanelTool);

  SpeedButtonCaption = new QToolButton(ToolBarWindow);
  SpeedButtonCaption->setObjectName("SpeedButtonCaption");
  SpeedButtonCaption->setAutoRaise(true);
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
  EditFocus->setObjectName("EditFocus");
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
  SpeedButtonSave = new QPushButton(PanelSave);
  SpeedButtonSave->setObjectName("SpeedButtonSave");
  PushButtons["SpeedButtonSave"] = SpeedButtonSave;
  connect(SpeedButtonSave, &QPushButton::clicked, this, [this] { run([this] { Form.SpeedButtonSaveClick(); }); });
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
  Memo->viewport()->setMouseTracking(true);
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
    if (syncing_) return;
    Form.Memo.Lines = textfile::SplitLines(Memo->toPlainText().toStdString());
    Form.Memo.Modified = true;
    run([this] { Form.ActionAutoExecute(); });
  });
  connect(MemoIso, &QPlainTextEdit::textChanged, this, [this] {
    if (!syncing_) Form.MemoIso.Lines = textfile::SplitLines(MemoIso->toPlainText().toStdString());
  });
  memoLayout->addWidget(memoStack, 1);

  PanelIso = new QWidget(PanelMemo);
  PanelIso->setObjectName("PanelIso");
  auto* isoLayout = new QHBoxLayout(PanelIso);
  isoLayout->setContentsMargins(0, 0, 0, 0);
  isoLayout->setSpacing(0);
  const std::pair<const char*, int> planes[] = {
      {"SpeedButton_G17_Abort", 1}, {"SpeedButton_G17", 17}, {"SpeedButton_G18", 18}, {"SpeedButton_G19", 19}};
  for (const auto& [name, tag] : planes) {
    auto* b = new QPushButton(tag == 1 ? QString("<<<") : QString("G%1").arg(tag), PanelIso);
    b->setObjectName(name);
    PushButtons[name] = b;
    if (tag == 1)
      connect(b, &QPushButton::clicked, this, [this] { run([this] { Form.SpeedButton_G17_AbortClick(); }); });
    else
      connect(b, &QPushButton::clicked, this, [this, plane = tag] { run([this, plane] { Form.SpeedButton_G17Click(plane); }); });
    isoLayout->addWidget(b, 1);
  }
  auto* PanelIndex = new QWidget(PanelIso);
  PanelIndex->setObjectName("PanelIndex");
  auto* indexLayout = new QHBoxLayout(PanelIndex);
  indexLayout->setContentsMargins(2, 0, 2, 0);
  EditIndex = new QLineEdit(PanelIndex);
  EditIndex->setObjectName("EditIndex");
  EditIndex->setToolTip("1..254");
  connect(EditIndex, &QLineEdit::textEdited, this, [this](const QString& s) { Form.EditIndex.Text = s.toStdString(); });
  indexLayout->addWidget(EditIndex);
  isoLayout->addWidget(PanelIndex, 1);
  memoLayout->addWidget(PanelIso);

  Splitter = new QFrame(Client);
  Splitter->setObjectName("Splitter");
  Splitter->setFrameShape(QFrame::VLine);
  Splitter->setCursor(Qt::SplitHCursor);
  Splitter->setAutoFillBackground(true);
  Splitter->setPalette(bar);

  // The colour panel.
  GroupBoxColor = new QGroupBox(Client);
  GroupBoxColor->setObjectName("GroupBoxColor");
  GroupBoxColor->setAutoFillBackground(true);
  GroupBoxColor->setPalette(bar);
  GroupBoxColor->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* colorLayout = new QVBoxLayout(GroupBoxColor);
  ComboBoxColor = new QComboBox(GroupBoxColor);
  ComboBoxColor->setObjectName("ComboBoxColor");
  ComboBoxColor->setToolTip("Enter / Esc");
  connect(ComboBoxColor, &QComboBox::activated, this, [this](int index) {
    Form.ComboBoxColor.ItemIndex = index;
    run([this] { Form.ComboBoxColorSelect(); });
  });
  colorLayout->addWidget(ComboBoxColor);
  PanelColor = new QFrame(GroupBoxColor);
  PanelColor->setObjectName("PanelColor");
  PanelColor->setFrameShape(QFrame::Box);
  PanelColor->setMinimumHeight(30);
  PanelColor->setAutoFillBackground(true);
  colorLayout->addWidget(PanelColor);
  for (auto [bar, name] : {std::pair{&ScrollBarColorR, "ScrollBarColorR"}, std::pair{&ScrollBarColorG, "ScrollBarColorG"},
                           std::pair{&ScrollBarColorB, "ScrollBarColorB"}}) {
    auto* s = new QScrollBar(Qt::Horizontal, GroupBoxColor);
    s->setObjectName(name);
    s->setRange(0, 255);
    connect(s, &QScrollBar::valueChanged, this, [this, s](int v) {
      if (syncing_) return;
      ui::ScrollBar& record = s == ScrollBarColorR ? Form.ScrollBarColorR
                              : s == ScrollBarColorG ? Form.ScrollBarColorG
                                                     : Form.ScrollBarColorB;
      record.Position = v;
      run([this] { Form.ScrollBarColorRScroll(); });
    });
    s->installEventFilter(this);
    colorLayout->addWidget(s);
    *bar = s;
  }
  auto* colorClose = new QPushButton(GroupBoxColor);
  colorClose->setObjectName("SpeedButtonColorClose");
  PushButtons["SpeedButtonColorClose"] = colorClose;
  connect(colorClose, &QPushButton::clicked, this, [this] { run([this] { Form.SpeedButtonColorCloseClick(); }); });
  colorLayout->addWidget(colorClose);
  PopupMenuColor = menu(this, "PopupMenuColor");
  PopupMenuColor->addAction(Actions["Default"]);
  connect(GroupBoxColor, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenuColor->popup(GroupBoxColor->mapToGlobal(pos)); });

  // The island pocketing panel (its handlers come with the island panel).
  GroupBoxInsel = new QGroupBox(Client);
  GroupBoxInsel->setObjectName("GroupBoxInsel");
  GroupBoxInsel->setAutoFillBackground(true);
  GroupBoxInsel->setPalette(bar);
  auto* inselLayout = new QVBoxLayout(GroupBoxInsel);
  CheckListBoxInsel = new QListWidget(GroupBoxInsel);
  CheckListBoxInsel->setObjectName("CheckListBoxInsel");
  inselLayout->addWidget(CheckListBoxInsel, 1);
  ComboBoxView = new QComboBox(GroupBoxInsel);
  ComboBoxView->setObjectName("ComboBoxView");
  inselLayout->addWidget(ComboBoxView);
  auto* inselTyp = makeButton(GroupBoxInsel, "SpeedButtonInselTyp", "");
  inselTyp->setToolButtonStyle(Qt::ToolButtonTextOnly);
  inselLayout->addWidget(inselTyp);
  for (const char* name : {"ButtonInselClick", "ButtonInselSave", "ButtonInselClose"}) {
    auto* b = new QPushButton(GroupBoxInsel);
    b->setObjectName(name);
    PushButtons[name] = b;
    inselLayout->addWidget(b);
  }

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
    status->addWidget(StatusPanels[i], i + 1 == StatusPanels.size() ? 1 : 0);
  }

  // Key preview: the form sees every key first.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  Memo->viewport()->installEventFilter(this);
  Canvas->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    Form.EditFocusFocused = now == EditFocus;
    if (now == ScrollBarIndex) run([this] { Form.ScrollBarIndexEnter(); });
    if (old == ScrollBarIndex) run([this] { Form.ScrollBarIndexExit(); });
  });

  publishControls();
  refresh();
}

TFormaEditorWindow::~TFormaEditorWindow() = default;

QAction* TFormaEditorWindow::makeAction(const char* name, std::function<void()> handler, bool checkable) {
  auto* action = new QAction(this);
  action->setObjectName(name);
  action->setCheckable(checkable);
  if (handler) connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
  Actions[name] = action;
  return action;
}

QToolButton* TFormaEditorWindow::makeButton(QWidget* parent, const char* name, const QString& glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(glyph);
  b->setFixedSize(40, 40);
  b->setAutoRaise(true);
  Buttons[name] = b;
  return b;
}

void TFormaEditorWindow::runModal() {
  setWindowState(windowState() | Qt::WindowMaximized);
  FormWindow::runModal();
}

void TFormaEditorWindow::setFocus() {
  activateWindow();
  EditFocus->setFocus();
}

void TFormaEditorWindow::applyTexts() {
  for (const auto& [name, text] : Form.Texts) {
    const QString caption = Q(text.Caption), hint = Q(text.Hint);
    if (auto a = Actions.find(name); a != Actions.end()) {
      if (!text.Caption.empty()) a->second->setText(caption);
      a->second->setToolTip(hint.isEmpty() ? caption : hint);
      a->second->setStatusTip(hint);
    }
    if (auto m = Menus.find(name); m != Menus.end()) m->second->setTitle(caption);
    if (auto b = Buttons.find(name); b != Buttons.end()) {
      if (!text.Caption.empty()) b->second->setText(caption);
      b->second->setToolTip(hint);
    }
    if (auto b = PushButtons.find(name); b != PushButtons.end()) b->second->setText(caption);
    for (QComboBox* combo : {ComboBoxTool, ComboBoxColor, ComboBoxView}) {
      if (combo->objectName().toStdString() != name) continue;
      combo->setToolTip(hint);
      for (std::size_t i = 0; i < text.Items.size(); ++i) {
        if (static_cast<int>(i) < combo->count())
          combo->setItemText(static_cast<int>(i), Q(text.Items[i]));
        else
          combo->addItem(Q(text.Items[i]));
      }
    }
    if (name == "ScrollBarIndex") ScrollBarIndex->setToolTip(hint);
    if (name == "CheckListBoxInsel") CheckListBoxInsel->setToolTip(hint);
  }
  // The tool bar's buttons bound to actions show the action's hint.
  auto hintOf = [this](const char* action) {
    auto it = Form.Texts.find(action);
    return it == Form.Texts.end() ? QString() : Q(it->second.Hint);
  };
  Buttons["SpeedButtonText"]->setToolTip(hintOf("ActionEditor"));
}

void TFormaEditorWindow::refresh() {
  syncing_ = true;
  setWindowTitle(Q(Form.Caption));
  applyTexts();

  auto sync = [this](const char* name, const ui::Action& a) {
    QAction* action = Actions[name];
    action->setEnabled(a.Enabled);
    action->setVisible(a.Visible);
    if (action->isCheckable()) action->setChecked(a.Checked);
  };
  const std::pair<const char*, const ui::Action TFormaEditor::*> actions[] = {
      {"ActionAuto", &TFormaEditor::ActionAuto},
      {"ActionClear", &TFormaEditor::ActionClear},
      {"ActionEditor", &TFormaEditor::ActionEditor},
      {"ActionDiametr", &TFormaEditor::ActionDiametr},
      {"ActionParameter", &TFormaEditor::ActionParameter},
      {"ActionReferens", &TFormaEditor::ActionReferens},
      {"ActionReferens0", &TFormaEditor::ActionReferens0},
      {"ActionReferensX", &TFormaEditor::ActionReferensX},
      {"ActionReferensY", &TFormaEditor::ActionReferensY},
      {"ActionReferensInput", &TFormaEditor::ActionReferensInput},
      {"ActionPolus", &TFormaEditor::ActionPolus},
      {"PNew", &TFormaEditor::PNew},
      {"POpen", &TFormaEditor::POpen},
      {"PSave", &TFormaEditor::PSave},
      {"PSaveAs", &TFormaEditor::PSaveAs},
      {"PClose", &TFormaEditor::PClose},
      {"PSyntax", &TFormaEditor::PSyntax},
      {"PScrollBar", &TFormaEditor::PScrollBar},
      {"AutoShow", &TFormaEditor::AutoShow},
      {"PIso", &TFormaEditor::PIso},
      {"Default", &TFormaEditor::Default},
  };
  for (const auto& [name, member] : actions) sync(name, Form.*member);
  Menus["PFile"]->menuAction()->setVisible(Form.PFile.Visible);
  Menus["PTools"]->menuAction()->setVisible(Form.PTools.Visible);

  const std::pair<const char*, const ui::Action TFormaEditor::*> buttons[] = {
      {"SpeedButtonWindow", &TFormaEditor::SpeedButtonWindow},
      {"SpeedButtonWindowMinus", &TFormaEditor::SpeedButtonWindowMinus},
      {"SpeedButtonWindowPlus", &TFormaEditor::SpeedButtonWindowPlus},
      {"SpeedButtonReferens", &TFormaEditor::SpeedButtonReferens},
      {"SpeedButtonText", &TFormaEditor::SpeedButtonText},
      {"SpeedButtonAlign", &TFormaEditor::SpeedButtonAlign},
      {"SpeedButtonColor", &TFormaEditor::SpeedButtonColor},
      {"SpeedButtonPolus", &TFormaEditor::SpeedButtonPolus},
      {"SpeedButtonInselTyp", &TFormaEditor::SpeedButtonInselTyp},
  };
  for (const auto& [name, member] : buttons) {
    const ui::Action& a = Form.*member;
    QToolButton* b = Buttons[name];
    b->setEnabled(a.Enabled);
    if (b->isCheckable() && b->isChecked() != a.Checked) b->setChecked(a.Checked);
  }
  // The text and align buttons follow their action as well.
  Buttons["SpeedButtonText"]->setEnabled(Form.SpeedButtonText.Enabled && Form.ActionEditor.Enabled);
  Buttons["SpeedButtonReferens"]->setEnabled(Form.ActionReferens.Enabled);

  SpeedButtonCaption->setText(Q(Form.SpeedButtonCaption.Caption));
  SpeedButtonCaption->setEnabled(Form.SpeedButtonCaption.Enabled);
  SpeedButtonSave->setVisible(Form.SpeedButtonSave.Visible);
  SpeedButtonSave->setEnabled(Form.SpeedButtonSave.Enabled);
  for (const char* name : {"ButtonInselClick", "ButtonInselSave", "ButtonInselClose"}) {
    const ui::Action& a = name == std::string("ButtonInselClick")  ? Form.ButtonInselClick
                          : name == std::string("ButtonInselSave") ? Form.ButtonInselSave
                                                                   : Form.ButtonInselClose;
    PushButtons[name]->setEnabled(a.Enabled);
  }

  PanelTool->setVisible(Form.PanelTool.Visible);
  ScrollBarIndex->setRange(Form.ScrollBarIndex.Min, std::max(Form.ScrollBarIndex.Min, Form.ScrollBarIndex.Max));
  ScrollBarIndex->setValue(Form.ScrollBarIndex.Position);
  ScrollBarIndex->setEnabled(Form.ScrollBarIndex.Enabled);

  ShowText(Memo, Form.Memo.Lines);
  Memo->document()->setModified(Form.Memo.Modified);
  ShowText(MemoIso, Form.MemoIso.Lines);
  ShowText(MemoTemplate, Form.MemoTemplate.Lines);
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
  if (Form.MemoIso.Visible) MemoIso->raise();
  MemoTemplate->setVisible(Form.MemoTemplate.Visible);
  PanelIso->setVisible(Form.PanelIso.Visible);
  if (EditIndex->text().toStdString() != Form.EditIndex.Text) EditIndex->setText(Q(Form.EditIndex.Text));

  ComboBoxColor->setCurrentIndex(Form.ComboBoxColor.ItemIndex);
  ComboBoxView->setCurrentIndex(Form.ComboBoxView.ItemIndex);
  QPalette colour = PanelColor->palette();
  colour.setColor(QPalette::Window, ui::qt::ToQColor(Form.PanelColor.Color));
  PanelColor->setPalette(colour);
  ScrollBarColorR->setValue(Form.ScrollBarColorR.Position);
  ScrollBarColorG->setValue(Form.ScrollBarColorG.Position);
  ScrollBarColorB->setValue(Form.ScrollBarColorB.Position);

  QStringList items;
  for (const std::string& s : Form.CheckListBoxInsel.Items) items << Q(s);
  if (CheckListBoxInsel->count() != items.size()) {
    CheckListBoxInsel->clear();
    for (std::size_t i = 0; i < Form.CheckListBoxInsel.Items.size(); ++i) {
      auto* item = new QListWidgetItem(items[static_cast<int>(i)], CheckListBoxInsel);
      const bool checked = i < Form.CheckListBoxInsel.Checked.size() && Form.CheckListBoxInsel.Checked[i];
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
  }

  for (std::size_t i = 0; i < StatusPanels.size(); ++i) StatusPanels[i]->setText(Q(Form.StatusBar[i]));

  placePanels();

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
  Form.FocusRequest = TFormaEditor::FocusTarget::None;
  Canvas->update();
  syncing_ = false;
}

void TFormaEditorWindow::placePanels() {
  const int w = Client->width(), h = Client->height();
  Canvas->setGeometry(0, 0, w, h);
  ToolBarWindow->setGeometry(0, 0, w, kToolBarHeight);
  int top = kToolBarHeight;
  PanelSave->setVisible(Form.PanelSave.Visible);
  if (Form.PanelSave.Visible) {
    PanelSave->setGeometry(0, top, w, Form.PanelSave.Height);
    top += Form.PanelSave.Height;
  }
  Form.TopBarsHeight = top;

  PanelMemo->setVisible(Form.PanelMemo.Visible);
  if (Form.MemoDockedLeft) {
    const int width = std::clamp(Form.PanelMemo.Width, 50, std::max(50, w - 50));
    PanelMemo->setGeometry(0, top, width, h - top);
    Splitter->setGeometry(width, top, kSplitterWidth, h - top);
  } else {
    PanelMemo->setGeometry(0, top, w, h - top);
  }
  Splitter->setVisible(Form.Splitter.Visible && Form.PanelMemo.Visible && Form.MemoDockedLeft);

  auto place = [w, h](QGroupBox* box, const ui::Panel& panel) {
    box->setVisible(panel.Visible);
    const int bw = panel.Width > 0 ? panel.Width : box->sizeHint().width();
    const int bh = panel.Height > 0 ? panel.Height : box->sizeHint().height();
    box->setGeometry(std::clamp(panel.Left, -bw + 20, std::max(0, w - 20)), std::clamp(panel.Top, 0, std::max(0, h - 20)),
                     bw, bh);
  };
  place(GroupBoxColor, Form.GroupBoxColor);
  place(GroupBoxInsel, Form.GroupBoxInsel);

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
  if (e->type() == QEvent::WindowActivate && Form.View == this) Form.FormActivate();
  return FormWindow::event(e);
}

void TFormaEditorWindow::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) Form.FormShow();
  refresh();
  FormWindow::showEvent(e);
}

void TFormaEditorWindow::closeEvent(QCloseEvent* e) {
  Form.FormClose();
  refresh();
  FormWindow::closeEvent(e);
}

void TFormaEditorWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  Form.Width = Client->width();
  Form.Height = Client->height() + statusBar()->height();
  Form.StatusBarHeight = statusBar()->height();
  for (std::size_t i = 0; i + 1 < StatusPanels.size(); ++i) StatusPanels[i]->setFixedWidth(Form.Width / 7);
  if (isEnabled()) Form.FormResize();
  placePanels();
}

bool TFormaEditorWindow::groupBoxMouse(QGroupBox* box, ui::Panel& panel, QEvent* e) {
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
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      int key = ui::qt::VirtualKey(k->key(), k->modifiers());
      if (key == ui::VK_NONE) return false;
      // Only the first receiver of the event previews it.
      QWidget* focus = QApplication::focusWidget();
      if (watched != focus && !(focus == nullptr && watched == this)) return false;
      run([this, &key] { Form.FormKeyDown(key); });
      if (watched == EditFocus) {
        const ui::ShiftState shift = ui::qt::Shift(k->modifiers(), QApplication::mouseButtons());
        run([this, &key, shift] { Form.EditFocusKeyDown(key, shift); });
        return true;
      }
      if (watched == ComboBoxColor) {
        run([this, &key] { Form.ComboBoxColorKeyDown(key); });
        return key == ui::VK_RETURN || key == ui::VK_ESCAPE;
      }
      return key == 0;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
      if (watched == GroupBoxColor) return groupBoxMouse(GroupBoxColor, Form.GroupBoxColor, e);
      if (watched == GroupBoxInsel) return groupBoxMouse(GroupBoxInsel, Form.GroupBoxInsel, e);
      if (watched == Memo->viewport() && e->type() == QEvent::MouseMove) {
        if (!Form.Splitter.Visible) run([this] { Form.MemoMouseMove(); });
        return false;
      }
      if (watched == Splitter) {
        auto* m = static_cast<QMouseEvent*>(e);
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
        run([this] { Form.ActionAutoExecute(); });
        return false;
      }
      if (watched == Splitter) splitterGrab_ = -1;
      if (watched == Canvas) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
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
      if (target == TFormaEditor::WheelTarget::Other) return false;
      const ui::ShiftState shift = ui::qt::Shift(w->modifiers(), w->buttons());
      bool used = false;
      run([&] { used = Form.FormMouseWheel(shift, w->angleDelta().y(), target); });
      return used;
    }
    case QEvent::MouseButtonDblClick:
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
      return FormWindow::eventFilter(watched, e);
  }
}
