#include "ncoutput/program_panel_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/text.h"
#include "ncoutput/stringgrid_form.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The captions the panel shows until the language switch has given it its
// texts.
struct DefaultText {
  const char* Name;
  const char* Caption;
  const char* Hint;
};
constexpr DefaultText kDefaults[] = {
    {"CheckBoxM8", "Охлаждение", ""},
    {"CheckBoxDepart", "Выход", ""},
    {"CheckBoxM0", "Стоп", ""},
    {"CheckBoxPlan", "Зона", "Препятствия"},
    {"SpeedButtonOption", "Формат", ""},
    {"ComboBoxLen", "", "Безопасное расстояние"},
    {"ComboBoxDepart", "", "Завершение инструмента"},
    {"ComboBoxRapid", "", "Подача для выхода в рабочую зону"},
    {"ButtonProgramCreate", "Создать", ""},
    {"ButtonProgramSave", "Сохранить", ""},
    {"EditProgramName", "", "Файл программы"},
    {"CheckBoxIndex", "Номер строки", ""},
    {"CheckBoxInfo", "Шапка программы", ""},
    {"CheckBoxBlock", "Габариты обработки", ""},
    {"CheckBoxDate", "Время создания программы", ""},
    {"CheckBoxListe", "Список инструментов", ""},
    {"CheckBoxGroup", "Обозначение группы", ""},
    {"CheckBoxTool", "Обозначение инструмента", ""},
    {"CheckBoxProcess", "Обозначение процесса", ""},
    {"CheckBoxAll", "Включить все", ""},
    {"CheckBoxReg", "Верхний регистр", ""},
    {"ButtonModivActiv", "Изменить обозначения инструментов", ""},
    {"ButtonOptionClose", "Закрыть", ""},
};

template <class W>
W* Make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}

void SetItems(QComboBox* box, const ui::ComboBox& state) {
  QStringList items;
  for (const std::string& s : state.Items) items << Q(s);
  QStringList shown;
  for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
  if (shown != items) {
    box->clear();
    box->addItems(items);
  }
  if (box->currentText() != Q(state.Text)) box->setEditText(Q(state.Text));
  box->setEnabled(state.Enabled);
}

}  // namespace

ProgramPanelWidget::ProgramPanelWidget(TFormaStringGrid& form, QWidget* parent) : QWidget(parent), Form(form) {
  setObjectName("PanelCnc");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);

  TopBar = new QWidget(this);
  auto* top = new QHBoxLayout(TopBar);
  top->setContentsMargins(4, 2, 4, 2);
  CheckBoxM8 = Make<QCheckBox>(TopBar, "CheckBoxM8");
  CheckBoxDepart = Make<QCheckBox>(TopBar, "CheckBoxDepart");
  CheckBoxM0 = Make<QCheckBox>(TopBar, "CheckBoxM0");
  CheckBoxPlan = Make<QCheckBox>(TopBar, "CheckBoxPlan");
  SpeedButtonOption = Make<QToolButton>(TopBar, "SpeedButtonOption");
  SpeedButtonOption->setCheckable(true);
  PanelPlan = Make<QLabel>(TopBar, "PanelPlan");
  PanelPlan->setFrameShape(QFrame::Panel);
  PanelPlan->setFrameShadow(QFrame::Sunken);
  PanelPlan->setAlignment(Qt::AlignCenter);
  PanelPlan->setFixedWidth(24);
  PanelPlan->setToolTip("CZ0 <> 0 ");
  PanelPlan->setStyleSheet("color: red; font-weight: bold;");
  ComboBoxLen = Make<QComboBox>(TopBar, "ComboBoxLen");
  ComboBoxDepart = Make<QComboBox>(TopBar, "ComboBoxDepart");
  ComboBoxRapid = Make<QComboBox>(TopBar, "ComboBoxRapid");
  for (QCheckBox* box : {CheckBoxM8, CheckBoxDepart, CheckBoxM0, CheckBoxPlan}) top->addWidget(box);
  top->addWidget(SpeedButtonOption);
  top->addWidget(PanelPlan);
  for (QComboBox* box : {ComboBoxLen, ComboBoxDepart, ComboBoxRapid}) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(5);
    top->addWidget(box);
  }
  top->addStretch(1);
  column->addWidget(TopBar);

  MemoCnc = Make<QPlainTextEdit>(this, "MemoCnc");
  MemoCnc->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoCnc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoCnc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoCnc->installEventFilter(this);
  MemoCnc->viewport()->installEventFilter(this);
  column->addWidget(MemoCnc, 1);

  BottomBar = new QWidget(this);
  BottomBar->setFixedHeight(30);
  ButtonProgramCreate = Make<QPushButton>(BottomBar, "ButtonProgramCreate");
  ButtonProgramSave = Make<QPushButton>(BottomBar, "ButtonProgramSave");
  EditProgramName = Make<QLineEdit>(BottomBar, "EditProgramName");
  ComboBoxExt = Make<QComboBox>(BottomBar, "ComboBoxExt");
  ComboBoxExt->setEditable(true);
  ComboBoxExt->setInsertPolicy(QComboBox::NoInsert);
  column->addWidget(BottomBar);

  GroupBoxOption = Make<QGroupBox>(this, "GroupBoxOption");
  GroupBoxOption->setAutoFillBackground(true);
  GroupBoxOption->setCursor(Qt::SizeAllCursor);
  GroupBoxOption->installEventFilter(this);
  auto* box = new QGridLayout(GroupBoxOption);
  box->setVerticalSpacing(2);
  int row = 0, col = 0;
  for (auto [widget, name] : {std::pair{&CheckBoxIndex, "CheckBoxIndex"}, {&CheckBoxInfo, "CheckBoxInfo"},
                              {&CheckBoxBlock, "CheckBoxBlock"}, {&CheckBoxDate, "CheckBoxDate"},
                              {&CheckBoxListe, "CheckBoxListe"}, {&CheckBoxGroup, "CheckBoxGroup"},
                              {&CheckBoxTool, "CheckBoxTool"}, {&CheckBoxProcess, "CheckBoxProcess"},
                              {&CheckBoxAll, "CheckBoxAll"}, {&CheckBoxReg, "CheckBoxReg"}}) {
    *widget = Make<QCheckBox>(GroupBoxOption, name);
    (*widget)->setCursor(Qt::ArrowCursor);
    box->addWidget(*widget, row, col);
    if (++row == 5) row = 0, ++col;
  }
  row = 5;
  SpeedButtonG33 = Make<QToolButton>(GroupBoxOption, "SpeedButtonG33");
  SpeedButtonG33->setCheckable(true);
  SpeedButtonG33->setText("G33");
  box->addWidget(SpeedButtonG33, row++, 0, 1, 1, Qt::AlignLeft);
  StringGridModif = Make<QTableWidget>(GroupBoxOption, "StringGridModif");
  StringGridModif->setColumnCount(2);
  StringGridModif->horizontalHeader()->hide();
  StringGridModif->verticalHeader()->hide();
  StringGridModif->verticalHeader()->setDefaultSectionSize(22);
  StringGridModif->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGridModif->setMinimumHeight(60);
  StringGridModif->setMaximumHeight(140);
  box->addWidget(StringGridModif, row++, 0, 1, 2);
  ButtonModivActiv = Make<QPushButton>(GroupBoxOption, "ButtonModivActiv");
  box->addWidget(ButtonModivActiv, row, 0);
  ButtonOptionClose = Make<QPushButton>(GroupBoxOption, "ButtonOptionClose");
  box->addWidget(ButtonOptionClose, row++, 1);
  GroupBoxOption->hide();

  PostGroup = new QActionGroup(this);
  PostGroup->setExclusive(true);
  for (const auto& item : ProgramPanel::PostProcessorItems) {
    auto* action = new QAction(this);
    action->setObjectName(item.Name);
    action->setCheckable(true);
    PostGroup->addAction(action);
    postActions_.push_back(action);
    const nc::PostProcessor control = item.Control;
    connect(action, &QAction::triggered, this, [this, control] { run([this, control] { Form.PostProcessorClick(control); }); });
  }
  const char* postCaptions[] = {"Fanuc", "Siemens_840_C", "Siemens_840_D", "TNC 410", "TNC 426", "TNC 530"};
  for (int i = 0; i < postActions_.size(); ++i) postActions_[i]->setText(postCaptions[i]);

  // An output option: its state into the form, then one regeneration.
  const auto option = [this](QCheckBox* box, ui::CheckBox ProgramPanel::*state) {
    connect(box, &QCheckBox::clicked, this, [this, state](bool on) {
      run([this, state, on] {
        (Form.*state).Checked = on;
        Form.ProgramOptionClick();
      });
    });
  };
  option(CheckBoxM8, &ProgramPanel::CheckBoxM8);
  option(CheckBoxDepart, &ProgramPanel::CheckBoxDepart);
  option(CheckBoxM0, &ProgramPanel::CheckBoxM0);
  option(CheckBoxPlan, &ProgramPanel::CheckBoxPlan);
  option(CheckBoxIndex, &ProgramPanel::CheckBoxIndex);
  option(CheckBoxInfo, &ProgramPanel::CheckBoxInfo);
  option(CheckBoxBlock, &ProgramPanel::CheckBoxBlock);
  option(CheckBoxDate, &ProgramPanel::CheckBoxDate);
  option(CheckBoxListe, &ProgramPanel::CheckBoxListe);
  option(CheckBoxGroup, &ProgramPanel::CheckBoxGroup);
  option(CheckBoxTool, &ProgramPanel::CheckBoxTool);
  option(CheckBoxProcess, &ProgramPanel::CheckBoxProcess);
  option(CheckBoxReg, &ProgramPanel::CheckBoxReg);
  connect(CheckBoxAll, &QCheckBox::clicked, this, [this](bool on) {
    run([this, on] {
      Form.CheckBoxAll.Checked = on;
      Form.CheckBoxAllClick();
    });
  });
  connect(SpeedButtonG33, &QToolButton::clicked, this, [this](bool on) {
    run([this, on] {
      Form.SpeedButtonG33.Checked = on;
      Form.ProgramOptionClick();
    });
  });
  // A typed or chosen value regenerates at once, and so does leaving the box.
  const auto combo = [this](QComboBox* box, ui::ComboBox ProgramPanel::*state) {
    connect(box, &QComboBox::currentTextChanged, this, [this, state](const QString& text) {
      if (syncing_ || (Form.*state).Text == text.toStdString()) return;
      run([this, state, text] {
        (Form.*state).Text = text.toStdString();
        Form.ProgramOptionClick();
      });
    });
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] {
      if (!syncing_) run([this] { Form.ProgramOptionClick(); });
    });
  };
  combo(ComboBoxLen, &ProgramPanel::ComboBoxLen);
  combo(ComboBoxDepart, &ProgramPanel::ComboBoxDepart);
  combo(ComboBoxRapid, &ProgramPanel::ComboBoxRapid);
  connect(ComboBoxExt, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!syncing_) Form.ComboBoxExt.Text = text.toStdString();
  });
  connect(EditProgramName, &QLineEdit::textEdited, this,
          [this](const QString& text) { Form.EditProgramName.Text = text.toStdString(); });
  connect(SpeedButtonOption, &QToolButton::clicked, this, [this](bool on) {
    run([this, on] {
      Form.SpeedButtonOption.Checked = on;
      Form.SpeedButtonOptionClick();
      Form.CenterOptionBox(width(), height());
    });
  });
  connect(ButtonOptionClose, &QPushButton::clicked, this, [this] { run([this] { Form.ButtonOptionCloseClick(); }); });
  connect(ButtonModivActiv, &QPushButton::clicked, this, [this] { run([this] { Form.ButtonModivActivClick(); }); });
  connect(StringGridModif, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (syncing_ || !Form.StringGridModif.ValidCell(item->column(), item->row())) return;
    Form.StringGridModif.Cells[static_cast<std::size_t>(item->column())][static_cast<std::size_t>(item->row())] =
        item->text().toStdString();
  });
  connect(ButtonProgramCreate, &QPushButton::clicked, this, [this] { run([this] { Form.GenerateProgram(); }); });
  connect(ButtonProgramSave, &QPushButton::clicked, this, [this] {
    run([this] {
      // What is saved is what the text shows, edits included.
      const QStringList lines = MemoCnc->toPlainText().split('\n');
      Form.MemoCnc.Lines.clear();
      for (const QString& line : lines) Form.MemoCnc.Lines.push_back(line.toStdString());
      if (!Form.MemoCnc.Lines.empty() && Form.MemoCnc.Lines.back().empty()) Form.MemoCnc.Lines.pop_back();
      shownText_ = Form.MemoCnc.Lines;
      Form.ButtonProgramSaveClick();
    });
  });
  connect(MemoCnc, &QPlainTextEdit::textChanged, this, [this] {
    if (syncing_) return;
    Form.MemoCnc.Modified = true;
    ButtonProgramSave->setEnabled(!MemoCnc->document()->isEmpty());
    Form.ButtonProgramSave.Enabled = ButtonProgramSave->isEnabled();
  });
  refresh();
}

void ProgramPanelWidget::run(const std::function<void()>& handler) {
  handler();
  refresh();
  if (AfterHandler) AfterHandler();
}

void ProgramPanelWidget::refresh() {
  syncing_ = true;
  const auto& texts = Form.Texts;
  for (QWidget* w : findChildren<QWidget*>()) {
    const std::string name = w->objectName().toStdString();
    std::string caption, hint;
    if (auto it = texts.find(name); it != texts.end()) {
      caption = it->second.Caption;
      hint = it->second.Hint;
    } else {
      for (const DefaultText& d : kDefaults)
        if (name == d.Name) caption = d.Caption, hint = d.Hint;
    }
    if (!caption.empty()) {
      if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(caption));
    }
    if (!hint.empty()) w->setToolTip(Q(hint));
  }
  const struct {
    QCheckBox* box;
    const ui::CheckBox& state;
  } boxes[] = {{CheckBoxM8, Form.CheckBoxM8},       {CheckBoxDepart, Form.CheckBoxDepart},
               {CheckBoxM0, Form.CheckBoxM0},       {CheckBoxPlan, Form.CheckBoxPlan},
               {CheckBoxIndex, Form.CheckBoxIndex}, {CheckBoxInfo, Form.CheckBoxInfo},
               {CheckBoxBlock, Form.CheckBoxBlock}, {CheckBoxDate, Form.CheckBoxDate},
               {CheckBoxListe, Form.CheckBoxListe}, {CheckBoxGroup, Form.CheckBoxGroup},
               {CheckBoxTool, Form.CheckBoxTool},   {CheckBoxProcess, Form.CheckBoxProcess},
               {CheckBoxAll, Form.CheckBoxAll},     {CheckBoxReg, Form.CheckBoxReg}};
  for (const auto& b : boxes) {
    b.box->setChecked(b.state.Checked);
    b.box->setEnabled(b.state.Enabled);
  }
  SpeedButtonOption->setChecked(Form.SpeedButtonOption.Checked);
  SpeedButtonG33->setChecked(Form.SpeedButtonG33.Checked);
  PanelPlan->setText(Q(Form.PanelPlan.Caption));
  SetItems(ComboBoxLen, Form.ComboBoxLen);
  SetItems(ComboBoxDepart, Form.ComboBoxDepart);
  SetItems(ComboBoxRapid, Form.ComboBoxRapid);
  SetItems(ComboBoxExt, Form.ComboBoxExt);
  ButtonProgramCreate->setEnabled(Form.ButtonProgramCreate.Enabled);
  ButtonProgramSave->setEnabled(Form.ButtonProgramSave.Enabled);
  ButtonModivActiv->setEnabled(Form.ButtonModivActiv.Enabled);
  if (EditProgramName->text() != Q(Form.EditProgramName.Text)) EditProgramName->setText(Q(Form.EditProgramName.Text));

  const ui::StringGrid& grid = Form.StringGridModif;
  StringGridModif->setRowCount(grid.RowCount);
  for (int r = 0; r < grid.RowCount; ++r)
    for (int c = 0; c < 2 && c < grid.ColCount; ++c) {
      const QString text = Q(std::string(text::Trim(grid.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)])));
      QTableWidgetItem* item = StringGridModif->item(r, c);
      if (!item) StringGridModif->setItem(r, c, item = new QTableWidgetItem);
      if (item->text() != text) item->setText(text);
      // Column 0 lists the table's designations; only column 1 is typed into.
      item->setFlags(c == 0 || r == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
    }

  for (int i = 0; i < postActions_.size(); ++i) {
    const ui::Action& state = Form.*ProgramPanel::PostProcessorItems[static_cast<std::size_t>(i)].Item;
    postActions_[i]->setEnabled(state.Enabled);
    postActions_[i]->setChecked(state.Checked);
  }
  QFont font = MemoCnc->font();
  if (font.pointSize() != Form.MemoCncFontSize) {
    font.setPointSize(Form.MemoCncFontSize);
    MemoCnc->setFont(font);
  }
  showMemo();
  placeOptionBox();
  setVisible(Form.PanelCnc.Visible);
  syncing_ = false;
}

void ProgramPanelWidget::showMemo() {
  if (Form.MemoCnc.Lines == shownText_) return;
  shownText_ = Form.MemoCnc.Lines;
  // The whole text at once: depth-pass programs reach 100,000 lines.
  QString text;
  for (const std::string& line : shownText_) {
    text += Q(line);
    text += '\n';
  }
  if (!text.isEmpty()) text.chop(1);
  MemoCnc->setPlainText(text);
  MemoCnc->moveCursor(QTextCursor::Start);
}

void ProgramPanelWidget::placeOptionBox() {
  // The box never grows beyond the panel; its table gives way first.
  QSize size = GroupBoxOption->sizeHint();
  size.setHeight(std::min(size.height(), std::max(GroupBoxOption->minimumSizeHint().height(), height() - 8)));
  if (Form.GroupBoxOption.Width != size.width() || Form.GroupBoxOption.Height != size.height()) {
    Form.GroupBoxOption.Width = size.width();
    Form.GroupBoxOption.Height = size.height();
    Form.CenterOptionBox(width(), height());
  }
  GroupBoxOption->setGeometry(Form.GroupBoxOption.Left, Form.GroupBoxOption.Top, size.width(), size.height());
  GroupBoxOption->setVisible(Form.GroupBoxOption.Visible);
  if (Form.GroupBoxOption.Visible) GroupBoxOption->raise();
}

void ProgramPanelWidget::layOutBottomBar() {
  const int extWidth = std::max(70, ComboBoxExt->sizeHint().width());
  const auto bar = ProgramPanel::LayOutBottomBar(BottomBar->width(), extWidth);
  const int h = BottomBar->height();
  ButtonProgramCreate->setGeometry(bar.CreateLeft, 0, bar.CreateWidth, h);
  ButtonProgramSave->setGeometry(bar.SaveLeft, 0, bar.SaveWidth, h);
  EditProgramName->setGeometry(bar.NameLeft, 0, bar.NameWidth, h);
  ComboBoxExt->setGeometry(bar.ExtLeft, 0, bar.ExtWidth, h);
}

void ProgramPanelWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  BottomBar->resize(width(), BottomBar->height());
  layOutBottomBar();
  // The options box is centred whenever the bottom bar changes its size.
  Form.CenterOptionBox(width(), height());
  placeOptionBox();
}

bool ProgramPanelWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoCnc && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (ReturnToTable) run(ReturnToTable);
    return true;
  }
  if (watched == MemoCnc->viewport()) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      run([this] { Form.GenerateProgram(); });
      return true;
    }
    if (event->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (wheel->modifiers() & Qt::ControlModifier) {
        const int notches = wheel->angleDelta().y() / 120;
        if (notches != 0) run([this, notches] { Form.WheelFontSize(notches); });
        return true;
      }
    }
  }
  if (watched == GroupBoxOption) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      dragging_ = true;
      dragStart_ = mouse->globalPosition().toPoint();
      return true;
    }
    if (event->type() == QEvent::MouseMove && dragging_) {
      const QPoint now = mouse->globalPosition().toPoint();
      Form.DragOptionBox(now.x() - dragStart_.x(), now.y() - dragStart_.y(), width(), height());
      dragStart_ = now;
      placeOptionBox();
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && dragging_) {
      dragging_ = false;
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
