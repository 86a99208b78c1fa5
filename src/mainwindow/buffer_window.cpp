// The main window's construction buffer: its commands and their menus, the
// contour type and template buttons, the input line and the boxes the
// buffer's commands show.
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPalette>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <tuple>
#include <utility>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/qt_keys.h"

namespace {

// A menu of the pop-up menu holding the actions; a null one is a separator.
QMenu* PopupMenu(MainWindowPlaces& at, const char* name, ui::Action& state, const char* design,
                 std::initializer_list<QAction*> actions) {
  QMenu* menu = at.b.menu(at.popup, name, &state, design);
  for (QAction* a : actions) {
    if (a)
      menu->addAction(a);
    else
      menu->addSeparator();
  }
  return menu;
}

// A button that runs an action of the menus.
void Runs(QToolButton* button, QAction* action) {
  QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
}

// The input line's keys and mouse: key down (as a virtual key) recomputes
// the line, a refused X or Y is swallowed, key up and a mouse activation
// set the line's tag.
class GeomBufEvents : public QObject {
public:
  GeomBufEvents(QObject* parent, ui::qt::Binder& b, TForma& form) : QObject(parent), b_(b), form_(form) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(e);
      const auto virtualKey = static_cast<ui::Key>(ui::qt::VirtualKey(key->key(), key->modifiers()));
      b_.run([this, virtualKey] { form_.EditGeomBufKeyDown(virtualKey); });
      const QString typed = key->text();
      if (typed.size() == 1 && typed[0].unicode() < 128 &&
          !form_.EditGeomBufKeyPress(static_cast<char>(typed[0].unicode())))
        return true;
    } else if (e->type() == QEvent::KeyRelease) {
      form_.EditGeomBufKeyUp();
    } else if (e->type() == QEvent::MouseButtonPress) {
      form_.EditGeomBufMouseActivate();
    }
    return false;
  }

private:
  ui::qt::Binder& b_;
  TForma& form_;
};

// The mouse over the save button shows the header button beside it.
class SaveButtonEvents : public QObject {
public:
  SaveButtonEvents(QWidget* button, ui::qt::Binder& b, TForma& form)
      : QObject(button), button_(button), b_(b), form_(form) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
      b_.run([this] { form_.SpeedButtonKonturSaveMouseEnter(button_->y(), button_->height()); });
    return false;
  }

private:
  QWidget* button_;
  ui::qt::Binder& b_;
  TForma& form_;
};

// A mouse click (its release) on a control runs a handler of the form; Take:
// the control itself sees no release.
class ClickRuns : public QObject {
public:
  ClickRuns(QObject* parent, ui::qt::Binder& b, TForma& form, void (TForma::*handler)(), bool take)
      : QObject(parent), b_(b), form_(form), handler_(handler), take_(take) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    b_.run([this] { (form_.*handler_)(); });
    return take_;
  }

private:
  ui::qt::Binder& b_;
  TForma& form_;
  void (TForma::*handler_)();
  bool take_;
};

}  // namespace

namespace {

// The marker on a picked buffer point: drawn in the form's colour for it; a
// click edits the vertex.
class PanelBufEvents : public QObject {
public:
  PanelBufEvents(QWidget* panel, TForma& form) : QObject(panel), panel_(panel), form_(form) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      const QColor colour = ui::qt::ToQColor(form_.PanelBufColor);
      if (panel_->palette().color(QPalette::Window) != colour) {
        QPalette palette = panel_->palette();
        palette.setColor(QPalette::Window, colour);
        panel_->setPalette(palette);
      }
    } else if (e->type() == QEvent::MouseButtonRelease) {
      form_.PanelBufClick();
      return true;
    }
    return false;
  }

private:
  QWidget* panel_;
  TForma& form_;
};

}  // namespace

void BuildBufferWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  const auto action = [&](const char* name, ui::Action& state, const char* shortcut = "", const char* design = "") {
    return b.action(name, &state, design, shortcut);
  };

  // Commands that the frame places in the shared menus (the contour checks,
  // the chaining of external geometry) or in none.
  BuildActions(b, {{"ActionKonturEquidistTest", form.ActionKonturEquidistTest},
                   {"ActionKonturRadiusTest", form.ActionKonturRadiusTest},
                   {"ActionGroupBlock", form.ActionGroupBlock, "Ctrl+1"},
                   {"ActionGroupBlockEdge", form.ActionGroupBlockEdge, "Ctrl+2"},
                   {"ActionGroupEnabled", form.ActionGroupEnabled, "Ctrl+6"},
                   {"ActionGroupEnabledAbort", form.ActionGroupEnabledAbort, "Ctrl+7"},
                   {"ActionGroupKontPath", form.ActionGroupKontPath},
                   {"ActionBuferPointEdit", form.ActionBuferPointEdit},
                   {"ActionBuferClear", form.ActionBuferClear},
                   {"ActionKonturSketch", form.ActionKonturSketch}});
  // The buffer's commands, the contour commands and their menus.
  constexpr QAction* separator = nullptr;
  PopupMenu(at, "PKonturCreateElement", form.PKonturCreateElement, "Контур",
            {action("ActionBuferPoint", form.ActionBuferPoint, "Alt+1"),
             action("ActionBuferCursor", form.ActionBuferCursor, "Alt+2"),
             action("ActionBuferCircleCenter", form.ActionBuferCircleCenter, "Alt+3"), separator,
             action("ActionBuferArc", form.ActionBuferArc, "Alt+4"),
             action("ActionBuferElement", form.ActionBuferElement, "Alt+5"), separator,
             action("ActionBuferTrim", form.ActionBuferTrim, "Alt+6"),
             action("ActionBuferScan", form.ActionBuferScan, "Alt+7"),
             action("ActionBuferBlock", form.ActionBuferBlock, "Alt+8"),
             action("ActionBuferEnabled", form.ActionBuferEnabled, "Alt+9"), separator,
             action("ActionBuferCircle", form.ActionBuferCircle, "Alt+D"),
             action("ActionBuferRadiusMov", form.ActionBuferRadiusMov, "Alt+M"), separator,
             action("ActionBuferPointX", form.ActionBuferPointX, "Alt+X"),
             action("ActionBuferPointY", form.ActionBuferPointY, "Alt+Y")});
  PopupMenu(at, "PKonturCreateEditor", form.PKonturCreateEditor, "Редактор",
            {action("ActionKonturCreate", form.ActionKonturCreate, "Alt+N"),
             action("ActionKonturEdit", form.ActionKonturEdit, "Alt+E"),
             action("ActionGeomView", form.ActionGeomView, "Alt+G")});
  PopupMenu(at, "GeomEdit", form.GeomEdit, "Обработать",
            {action("ActionKonturSelect", form.ActionKonturSelect, "Alt+C"),
             action("ActionKonturGroupSelect", form.ActionKonturGroupSelect, "Alt+F"),
             action("PKonturAppart", form.PKonturAppart, "Alt+V", "Подход к контуру"),
             action("PKonturApprox", form.PKonturApprox, "", "Аппроксимация контура")});
  QAction* visible = action("ActionKonturVisible", form.ActionKonturVisible, "Alt+A");
  PopupMenu(at, "PKonturVisuel", form.PKonturVisuel, "Скрыть",
            {b.itemFor("PKonturVisible", &form.ActionKonturVisible, visible, "Ctrl+A"),
             b.action("PEnabledBlockRad", &form.PEnabledBlockRad, "Скрыть контуры с припуском", "Ctrl+B",
                      ui::qt::Check::Auto),
             action("PKonturVisibleAll", form.PKonturVisibleAll, "Ctrl+C", "Показать все")});
  PopupMenu(at, "PDelete", form.PDelete, "Удалить",
            {action("ActionClearBlock", form.ActionClearBlock, "Del"),
             action("ActionClearBlockUndo", form.ActionClearBlockUndo, "Ctrl+Z")});

  // The circle around the picked point, on the toolbar.
  QAction* radius = action("ActionBuferRadius", form.ActionBuferRadius);
  QToolButton* circle =
      MainButton(b, at.toolBar, "SpeedButtonBuferRadius", form.SpeedButtonBuferRadius, "◯", true, "Показать окружность");
  Runs(circle, radius);
  // The button shows its action's hint, in the interface language.
  QObject::connect(radius, &QAction::changed, circle, [circle, radius] {
    if (!radius->toolTip().isEmpty()) circle->setToolTip(radius->toolTip());
  });

  // The right panel: direction, contour types, undercuts, clearing, saving.
  QWidget* side = at.rightPanel;
  // The direction and save buttons show their action's state, as a button
  // linked to an action does.
  Runs(MainButton(b, side, "SpeedButtonDirect", form.ActionKonturDirect, "⇄", false),
       action("ActionKonturDirect", form.ActionKonturDirect));
  for (const auto& [name, state] : std::initializer_list<std::pair<const char*, ui::Action*>>{
           {"SpeedButtonTyp0", &form.SpeedButtonTyp0},
           {"SpeedButtonTyp1", &form.SpeedButtonTyp1},
           {"SpeedButtonTyp2", &form.SpeedButtonTyp2},
           {"SpeedButtonTyp3", &form.SpeedButtonTyp3}})
    MainButton(b, side, name, *state, state->Caption.c_str(), true);
  MainButton(b, side, "SpeedButtonHint", form.SpeedButtonHint, "⌐", false, "Удалить поднутрения");
  MainButton(b, side, "SpeedButtonBufferClear", form.SpeedButtonBufferClear, "✕", false,
             "Удалить выделенные элементы");
  QToolButton* save = MainButton(b, side, "SpeedButtonKonturSave", form.ActionKonturSave, "✔", false);
  Runs(save, action("ActionKonturSave", form.ActionKonturSave));
  save->setMouseTracking(true);
  save->installEventFilter(new SaveButtonEvents(save, b, form));
  {
    // The header button "#" beside the save button, outside the right panel.
    QWidget* header = b.panel(at.view, "PanelParam", form.PanelParam, false);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel("#", header);
    caption->setAlignment(Qt::AlignCenter);
    line->addWidget(caption);
    header->setCursor(Qt::PointingHandCursor);
    // A click asks for the header, then saves.
    header->installEventFilter(new ClickRuns(header, b, form, &TForma::PanelParamClick, true));
  }

  // The left panel: contour templates and operation dialogs.
  for (const auto& [name, state, glyph] : std::initializer_list<std::tuple<const char*, ui::Action*, const char*>>{
           {"SpeedButtonKonturCircular", &form.SpeedButtonKonturCircular, "○"},
           {"SpeedButtonKonturRectangular", &form.SpeedButtonKonturRectangular, "□"},
           {"SpeedButtonKonturEngraving", &form.SpeedButtonKonturEngraving, "A"},
           {"SpeedButtonKonturDrill", &form.SpeedButtonKonturDrill, "⊗"},
           {"SpeedButtonKonturInsel", &form.SpeedButtonKonturInsel, "◎"},
           {"SpeedButtonTemp", &form.SpeedButtonTemp, "T"},
           {"SpeedButtonBufDrill", &form.SpeedButtonBufDrill, "↧"},
           {"SpeedButtonBufTapp", &form.SpeedButtonBufTapp, "⇣"},
           {"SpeedButtonBufPlan", &form.SpeedButtonBufPlan, "▭"},
           {"SpeedButtonBufPart", &form.SpeedButtonBufPart, "⊓"}})
    MainButton(b, at.leftPanel, name, *state, glyph, false);

  // The boxes over the view.
  {
    // The caption that says why an input is refused (or what a compile
    // found): shown while it has a text, as wide as the text.
    // Not bound as a panel: its place and its showing follow the caption.
    auto* select = new QFrame(at.view);
    select->setObjectName("PanelSelect");
    select->setFrameShape(QFrame::StyledPanel);
    select->setAutoFillBackground(true);
    select->hide();
    auto* line = new QHBoxLayout(select);
    line->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(select);
    caption->setObjectName("PanelSelectCaption");
    line->addWidget(caption);
    form.PanelSelect.Height = caption->fontMetrics().height() + 8;
    b.addRefreshPart([&form, select, caption] {
      const QString text = QString::fromStdString(form.PanelSelect.Caption);
      if (caption->text() != text) caption->setText(text);
      const bool shown = form.PanelSelect.Visible && !text.isEmpty();
      if (shown) {
        form.PanelSelect.Width = caption->sizeHint().width() + 12;
        select->setGeometry(form.PanelSelect.Left, form.PanelSelect.Top, form.PanelSelect.Width,
                            form.PanelSelect.Height);
        select->raise();
      }
      select->setVisible(shown);
    });
  }
  {
    QWidget* marker = b.panel(at.view, "PanelBuf", form.PanelBuf, false);
    marker->installEventFilter(new PanelBufEvents(marker, form));
  }
  {
    QWidget* geomBuf = b.panel(at.view, "PanelGeomBuf", form.PanelGeomBuf, false);
    auto* line = new QHBoxLayout(geomBuf);
    line->setContentsMargins(2, 2, 2, 2);
    QLineEdit* edit = b.edit(geomBuf, "EditGeomBuf", &form.EditGeomBuf);
    b.on(edit, &QLineEdit::textEdited, [&form] { form.EditGeomBufChange(); });
    edit->installEventFilter(new GeomBufEvents(edit, b, form));
    line->addWidget(edit);
    form.PanelGeomBuf.Height = 30;
  }
  {
    QWidget* geom = b.panel(at.view, "PanelGeom", form.PanelGeom, false);
    auto* line = new QHBoxLayout(geom);
    line->addWidget(MainButton(b, geom, "ButtonStringGridSave", form.ButtonStringGridSave, "Сохранить", false));
    line->addWidget(MainButton(b, geom, "ButtonStringGridAbort", form.ButtonStringGridAbort, "Закрыть", false));
  }
  {
    QWidget* refer = b.panel(at.view, "PanelRefer", form.PanelRefer, false);
    auto* line = new QHBoxLayout(refer);
    line->addWidget(MainButton(b, refer, "SpeedButtonRefer", form.SpeedButtonRefer, "", true));
    QLineEdit* edit = b.edit(refer, "EditRefer", &form.EditRefer);
    b.on(edit, &QLineEdit::textEdited, [&form] { form.EditReferClick(); });
    // A click into the start position field reads it again.
    edit->installEventFilter(new ClickRuns(edit, b, form, &TForma::EditReferClick, false));
    line->addWidget(edit);
    form.PanelRefer.Visible = false;
  }
  b.panel(at.view, "PanelTurn", form.PanelTurn, false);
  b.panel(at.view, "PanelMill", form.PanelMill, false);
  form.PanelTurn.Visible = false;
  form.PanelMill.Visible = false;
}
