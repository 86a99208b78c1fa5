// The main window's panels and boxes: the grid and colour buttons, the
// colour panel, the dragging of the floating boxes, and the hole groups'
// commands and hole list.
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/qt_keys.h"

namespace {

// Shows the colour the panel edits.
class PanelColorSample : public QFrame {
public:
  PanelColorSample(TForma& form, QWidget* parent) : QFrame(parent), form_(form) {
    setObjectName("PanelColor");
    setFrameShape(QFrame::Box);
    setMinimumHeight(30);
  }

protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter(this).fillRect(contentsRect(), ui::qt::ToQColor(form_.PanelColor.Color));
    QFrame::paintEvent(e);
  }

private:
  TForma& form_;
};

// The mouse on the floating boxes, the keys of the colour list and the mouse
// leaving the colour bars go to the form.
class PanelsEvents : public QObject {
public:
  struct Box {
    QWidget* widget;
    ui::Panel* record;
    bool option;  // dragged by the option handlers, entering sets the status widths
    bool enter;
  };

  PanelsEvents(TForma& form, ui::qt::Binder& b, QObject* parent) : QObject(parent), form_(form), b_(b) {}

  void watchBox(const Box& box) {
    if (!box.widget) return;
    boxes_.push_back(box);
    box.widget->installEventFilter(this);
  }
  void watchColorList(QComboBox* list) {
    list_ = list;
    list->installEventFilter(this);
  }
  void watchColorBar(QScrollBar* bar) {
    bars_.push_back(bar);
    bar->installEventFilter(this);
  }
  // Entering the diameter list selects its diameter; Esc in the diameter or
  // comment edit reaches the form.
  void watchDrillList(QComboBox* list) {
    drills_ = list;
    list->installEventFilter(this);
  }
  void watchHoleEdit(QLineEdit* edit) {
    holeEdits_.push_back(edit);
    edit->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == drills_ && e->type() == QEvent::FocusIn) b_.run([this] { form_.ComboBoxDrillSelect(); });
    if (e->type() == QEvent::KeyPress && std::find(holeEdits_.begin(), holeEdits_.end(), watched) != holeEdits_.end()) {
      auto* k = static_cast<QKeyEvent*>(e);
      const int key = ui::qt::VirtualKey(k->key(), k->modifiers());
      if (key != 0) b_.run([&] { form_.LabeledEditDiametrKeyDown(static_cast<ui::Key>(key)); });
      return false;
    }
    if (watched == list_ && e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      int key = ui::qt::VirtualKey(k->key(), k->modifiers());
      if (key != 0) b_.run([&] { form_.ComboBoxColorKeyDown(key); });
      return false;
    }
    if (e->type() == QEvent::Leave)
      for (QScrollBar* bar : bars_)
        if (watched == bar) b_.run([this] { form_.ScrollBarColorRMouseLeave(); });
    for (const Box& box : boxes_) {
      if (watched != box.widget) continue;
      if (e->type() == QEvent::Enter && box.enter) b_.run([this] { form_.GroupBoxOptionEnter(); });
      if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseMove) break;
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint at = m->position().toPoint();
      ui::Panel& panel = *box.record;
      if (e->type() == QEvent::MouseButtonPress) {
        b_.run([&] {
          if (box.option)
            form_.GroupBoxOptionMouseDown(panel, at.x(), at.y());
          else
            form_.GroupBoxColorMouseDown(panel, at.x(), at.y());
        });
        return m->button() == Qt::LeftButton;
      }
      const ui::ShiftState shift = ui::qt::Shift(m->modifiers(), m->buttons());
      b_.run([&] {
        if (box.option)
          form_.GroupBoxOptionMouseMove(panel, shift, at.x(), at.y());
        else
          form_.GroupBoxColorMouseMove(panel, shift, at.x(), at.y());
      });
      return shift == ui::ssLeft;
    }
    return QObject::eventFilter(watched, e);
  }

private:
  TForma& form_;
  ui::qt::Binder& b_;
  std::vector<Box> boxes_;
  QComboBox* list_ = nullptr;
  std::vector<QScrollBar*> bars_;
  QComboBox* drills_ = nullptr;
  std::vector<QObject*> holeEdits_;
};

}  // namespace

void BuildPanelsWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  MainButton(b, at.toolBar, "SpeedButtonGrid", form.SpeedButtonGrid, "▦", false, "Показать сетку");
  MainButton(b, at.toolBar, "SpeedButtonColor", form.SpeedButtonColor, "◐", false, "Цвет");
  BuildActions(b, {{"ActionGroupHole", form.ActionGroupHole, "Ctrl+3"},
                   {"ActionGroupHolePath", form.ActionGroupHolePath, "Ctrl+4"},
                   {"ActionGroupHoleDelete", form.ActionGroupHoleDelete, "Ctrl+5"},
                   {"ActionGroupList", form.ActionGroupList, "Ctrl+8"}});
  auto* events = new PanelsEvents(form, b, at.view);
  {
    QWidget* color = b.panel(at.view, "GroupBoxColor", form.GroupBoxColor, true);
    color->setMinimumWidth(240);
    auto* column = new QVBoxLayout(color);
    QComboBox* list = b.comboBox(color, "ComboBoxColor", &form.ComboBoxColor);
    list->setToolTip("Enter / Esc");
    list->setMaxVisibleItems(14);
    column->addWidget(list);
    events->watchColorList(list);
    auto* sample = new PanelColorSample(form, color);
    column->addWidget(sample);
    for (auto [name, state] : {std::pair{"ScrollBarColorR", &form.ScrollBarColorR},
                               std::pair{"ScrollBarColorG", &form.ScrollBarColorG},
                               std::pair{"ScrollBarColorB", &form.ScrollBarColorB}}) {
      QScrollBar* bar = b.scrollBar(color, name, state);
      column->addWidget(bar);
      events->watchColorBar(bar);
    }
    column->addWidget(MainButton(b, color, "SpeedButtonColorClose", form.SpeedButtonColorClose, "", false));
    QMenu* popup = b.menu(color, "PopupMenuColor", nullptr);
    popup->addAction(b.action("Default", &form.Default, "Стандарт"));
    color->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(color, &QWidget::customContextMenuRequested, color,
                     [color, popup](const QPoint& p) { popup->popup(color->mapToGlobal(p)); });
    b.addRefreshPart([&form, sample, list] {
      sample->update();
      if (form.ComboBoxColorFocusRequest && list->isVisible()) {
        form.ComboBoxColorFocusRequest = false;
        list->setFocus();
      }
    });
  }
  {
    QWidget* holes = b.panel(at.view, "GroupBoxListBox", form.GroupBoxListBox, true);
    auto* column = new QVBoxLayout(holes);
    QComboBox* drills = b.comboBox(holes, "ComboBoxDrill", &form.ComboBoxDrill);
    drills->setMaxVisibleItems(20);
    events->watchDrillList(drills);
    column->addWidget(drills);
    const std::pair<const char*, ui::Edit*> edits[] = {{"LabeledEditCount", &form.LabeledEditCount},
                                                       {"LabeledEditDiametr", &form.LabeledEditDiametr},
                                                       {"LabeledEditComment", &form.LabeledEditComment}};
    for (const auto& [name, record] : edits) {
      QLineEdit* edit = b.edit(holes, name, record);
      column->addWidget(b.labelFor(holes, edit));
      column->addWidget(edit);
      if (record != &form.LabeledEditCount) events->watchHoleEdit(edit);
    }
    column->addWidget(MainButton(b, holes, "SpeedButtonListBoxClose", form.SpeedButtonListBoxClose, "", false));
  }
  std::vector<std::pair<QWidget*, const ui::Panel*>> boxes;
  const auto watch = [&](const char* name, ui::Panel& record, bool option, bool enter) {
    QWidget* w = at.view->findChild<QWidget*>(name);
    events->watchBox({w, &record, option, enter});
    if (w) boxes.emplace_back(w, &record);
  };
  watch("GroupBoxColor", form.GroupBoxColor, false, false);
  watch("GroupBoxThread", form.GroupBoxThread, false, false);
  watch("GroupBoxTurn", form.GroupBoxTurn, false, false);
  watch("GroupBoxSlot", form.GroupBoxSlot, false, false);
  watch("GroupBoxEvol", form.GroupBoxEvol, true, true);
  watch("GroupBoxListBox", form.GroupBoxListBox, true, false);
  watch("GroupBoxOption", form.GroupBoxOption, true, true);
  // The box last grabbed stands in front of the others.
  b.addRefreshPart([&form, boxes] {
    for (const auto& [w, record] : boxes)
      if (record == form.FrontPanel && w->isVisible()) w->raise();
  });
}
