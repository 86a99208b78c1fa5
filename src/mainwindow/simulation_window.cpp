// The main window's simulation: the simulation panel and the option box, the
// tool path check, and the turning, thread and slot boxes with the buttons
// that open them.
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/keys.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"

namespace {

// The collision message of the simulation panel; a click runs on.
class CursorLabel : public QLabel {
public:
  // The callback must hold a target: the press handler calls it without a check.
  CursorLabel(QWidget* parent, std::function<void()> clicked) : QLabel(parent), clicked_(std::move(clicked)) {}

protected:
  // Any mouse button runs the callback, and the press is not passed on to QLabel's own handler.
  void mousePressEvent(QMouseEvent*) override { clicked_(); }

private:
  std::function<void()> clicked_;
};

// Sees every event of the control it watches; the control still gets it.
class EventWatch : public QObject {
public:
  // Parented to the given object, so the filter is deleted with it and needs no other owner.
  EventWatch(QObject* parent, std::function<void(QEvent*)> seen) : QObject(parent), seen_(std::move(seen)) {}

protected:
  // Returning false keeps the event going to the watched control, so the callback only observes
  // and can never swallow a key or a focus change.
  bool eventFilter(QObject*, QEvent* e) override {
    seen_(e);
    return false;
  }

private:
  std::function<void(QEvent*)> seen_;
};

// The events of a box's control that the toolkit sends no signal for: the
// focus arriving (and the mouse, where asked), Enter, a double click.
class ControlEvents : public QObject {
public:
  // Any of the three callbacks may be empty, since each is checked before it runs; mouseEnter
  // decides whether the mouse entering the control counts as a click.
  ControlEvents(QObject* parent, std::function<void()> click, std::function<void()> enter, bool mouseEnter,
                std::function<void()> doubleClick = {})
      : QObject(parent),
        click_(std::move(click)),
        enter_(std::move(enter)),
        doubleClick_(std::move(doubleClick)),
        mouseEnter_(mouseEnter) {}

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      // Focus arriving by Tab or by click alike runs the click handler.
      case QEvent::FocusIn:
        if (click_) click_();
        break;
      case QEvent::Enter:
        if (mouseEnter_ && click_) click_();
        break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Both the main Return key and the keypad Enter key run the Enter handler.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enter_) enter_();
        break;
      }
      case QEvent::MouseButtonDblClick:
        if (doubleClick_) doubleClick_();
        break;
      default: break;
    }
    // The control still handles every event itself, so a combo box still opens and a line edit
    // still takes the key.
    return false;
  }

private:
  std::function<void()> click_, enter_, doubleClick_;
  bool mouseEnter_;
};

// The stepping bar steps only while it has the focus, and leaving it or the
// speed bar clears the status bar. A window that is merely deactivated keeps
// its focused control, so that is no leaving. The watch lives with the
// binder, so a focus move while the window is torn down reaches neither.
void WatchFocus(ui::qt::Binder& b, TForma& form, QScrollBar* bar, ui::ScrollBar& state) {
  // StrongFocus lets a click or Tab give the bar the focus; without it the FocusIn and FocusOut
  // seen below would never come.
  bar->setFocusPolicy(Qt::StrongFocus);
  // The filter is parented to the binder, not to the bar; form and state are held by reference and
  // must outlive the binder.
  bar->installEventFilter(new EventWatch(&b, [&b, &form, &state](QEvent* e) {
    if (e->type() == QEvent::FocusIn) state.Focused = true;
    if (e->type() != QEvent::FocusOut) return;
    state.Focused = false;
    // A FocusOut from the window losing activation or from a popup opening is not a leaving, so
    // the status bar is kept then.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      b.runOnFocusMove([&form] { form.ScrollBarToolExit(); });
  }));
}

}  // namespace

// Builds the simulation panel, the option box, the turning, thread and slot boxes and the preview
// stepping bar inside at.view. Each control is bound to its record in the form through the binder,
// and two refresh parts are registered that copy form state back into the widgets on each refresh.
void BuildSimulationWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  // The effects action and the tool path check get their names and texts here; the check is wired
  // to a button in the option box below.
  BuildActions(b, {{"PEffect", form.PEffect, "", "Эффекты"},
                   {"ActionRadius", form.ActionRadius, "", "Проверить траекторию инструмента"}});
  // Three left panel buttons that open the slot, turning and thread boxes, each shown by a glyph
  // instead of a text.
  for (const auto& [name, state, glyph] : std::initializer_list<std::tuple<const char*, ui::Action*, const char*>>{
           {"SpeedButtonBufSlot", &form.SpeedButtonBufSlot, "⊏"},
           {"SpeedButtonBufTurn", &form.SpeedButtonBufTurn, "⟲"},
           {"SpeedButtonBufThread", &form.SpeedButtonBufThread, "≀"}})
    MainButton(b, at.leftPanel, name, *state, glyph, false);

  // Plain buttons in a row of a box.
  const auto buttons = [&](QWidget* box, QBoxLayout* line,
                           std::initializer_list<std::pair<const char*, ui::Action*>> list) {
    // Each button is created on the box and added to the row in list order, with no text.
    for (const auto& [name, state] : list) line->addWidget(MainButton(b, box, name, *state, "", false));
  };
  {
    // The simulation panel, its controls in one row; the buttons of milling
    // only are 1 pixel wide in a turning project.
    QWidget* option = b.panel(at.view, "PanelOption", form.PanelOption, false);
    auto* line = new QHBoxLayout(option);
    line->setContentsMargins(2, 2, 2, 2);
    buttons(option, line, {{"ButtonStart", &form.ButtonStart}});
    line->addWidget(MainButton(b, option, "SpeedButtonStopTool", form.SpeedButtonStopTool, "Инструмент", true));
    line->addWidget(MainButton(b, option, "SpeedButtonStop", form.SpeedButtonStop, "Стоп", true));
    buttons(option, line, {{"ButtonNext", &form.ButtonNext}});
    QToolButton* rapid = MainButton(b, option, "ButtonRapid", form.ButtonRapid, "--->", false);
    QToolButton* rapid2 = MainButton(b, option, "ButtonRapid2", form.ButtonRapid2, "->", false);
    // Holding the short rapid button is reported as a press and a release, so the form can act for
    // as long as it is held.
    b.on(rapid2, &QToolButton::pressed, [&form] { form.ButtonRapid2MouseDown(); });
    b.on(rapid2, &QToolButton::released, [&form] { form.ButtonRapid2MouseUp(); });
    line->addWidget(rapid);
    line->addWidget(rapid2);
    QWidget* speed = b.panel(option, "PanelRapid", form.PanelRapid, false);
    auto* speedLine = new QHBoxLayout(speed);
    speedLine->setContentsMargins(0, 0, 0, 0);
    // The speed bar is bound to form.ScrollBarRapid, which its focus watch below also updates.
    QScrollBar* speedBar = b.scrollBar(speed, "ScrollBarRapid", &form.ScrollBarRapid);
    speedBar->setOrientation(Qt::Horizontal);
    speedBar->setMinimumWidth(80);
    WatchFocus(b, form, speedBar, form.ScrollBarRapid);
    speedLine->addWidget(speedBar);
    line->addWidget(speed);
    // The collision message: a click on it runs on.
    auto* cursor = new CursorLabel(option, [&b, &form] { b.run([&form] { form.PanelCursorClick(); }); });
    cursor->setObjectName("PanelCursor");
    QFont font = cursor->font();
    // A pixel size keeps the message the same height whatever the default font is.
    font.setPixelSize(16);
    cursor->setFont(font);
    cursor->setAlignment(Qt::AlignCenter);
    line->addWidget(cursor);
    QWidget* colours = b.panel(option, "PanelColorOpt", form.PanelColorOpt, false);
    auto* colourLine = new QHBoxLayout(colours);
    colourLine->setContentsMargins(0, 0, 0, 0);
    QScrollBar* colourBar = b.scrollBar(colours, "ScrollBarColor", &form.ScrollBarColor);
    colourBar->setOrientation(Qt::Horizontal);
    colourLine->addWidget(colourBar);
    line->addWidget(colours);
    QToolButton* threeD = MainButton(b, option, "Button3D", form.Button3D, "3D", false);
    line->addWidget(threeD);
    buttons(option, line, {{"ButtonModalSave", &form.ButtonModalSave}, {"ButtonAbort", &form.ButtonAbort}});
    // The widget and its record are both hidden at the start so they agree; the refresh part below
    // does not touch this button.
    option->findChild<QWidget*>("ButtonModalSave")->setVisible(false);
    form.ButtonModalSave.Visible = false;
    form.PanelOption.Height = 40;
    // Runs on each refresh of the binder and copies the form's widths, visibility, message text,
    // colour and progress into the widgets; the captured pointers belong to this panel.
    b.addRefreshPart([&form, rapid, rapid2, threeD, cursor, colours, view = at.view] {
      // A width of 1 puts a button out of sight; a wider one is its maximum.
      for (const auto& [button, width] : {std::pair{rapid, form.ButtonRapidWidth},
                                          {rapid2, form.ButtonRapid2Width}, {threeD, form.Button3DWidth}}) {
        // The minimum is the smaller of the natural size and the allowed width: a width of 1 gives
        // minimum and maximum 1, while a width of 100 with a natural size of 60 gives a range of
        // 60 to 100.
        button->setMinimumWidth(std::min(button->sizeHint().width(), width));
        button->setMaximumWidth(width);
      }
      threeD->setVisible(form.Button3D.Visible);
      cursor->setVisible(form.PanelCursor.Visible);
      // A zero or negative width becomes 1, so the message is hidden by width without a negative
      // size.
      cursor->setFixedWidth(std::max(form.PanelCursor.Width, 1));
      cursor->setText(QString::fromStdString(form.PanelCursor.Caption));
      QPalette palette = cursor->palette();
      palette.setColor(QPalette::WindowText, ui::qt::ToQColor(form.PanelCursorFontColor));
      cursor->setPalette(palette);
      colours->setFixedWidth(std::max(form.PanelColorOpt.Width, 1));
      // The progress bar is looked up by name on each refresh; when it is not there this step is
      // skipped.
      if (auto* progress = view->findChild<QProgressBar*>("ProgressBar")) {
        // A negative maximum becomes 0, and the position is clamped into the range: maximum 50
        // with position 70 shows 50; maximum -3 gives range 0 to 0 and value 0.
        progress->setRange(0, std::max(form.ProgressBarMax, 0));
        progress->setValue(std::clamp(form.ProgressBarPosition, 0, std::max(form.ProgressBarMax, 0)));
      }
    });
  }
  {
    // The option box: the tool filter, the display filters, the stepping
    // bar, the path check and the simulation's opening.
    QWidget* option = b.panel(at.view, "GroupBoxOption", form.GroupBoxOption, true);
    auto* line = new QHBoxLayout(option);
    QComboBox* tools = b.comboBox(option, "ComboBoxTool", &form.ComboBoxTool);
    // Esc in the tool filter chooses no tool.
    tools->installEventFilter(new EventWatch(tools, [&b, &form](QEvent* e) {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        b.run([&form] { form.ComboBoxToolKeyDown(ui::VK_ESCAPE); });
    }));
    line->addWidget(tools);
    // Six buttons for the display filters, each with its text and true as the last argument,
    // unlike the plain buttons.
    for (const auto& [name, state, text] : std::initializer_list<std::tuple<const char*, ui::Action*, const char*>>{
             {"SpeedButtonG40", &form.SpeedButtonG40, "G40"},
             {"SpeedButtonG41", &form.SpeedButtonG41, "G41"},
             {"SpeedButtonG42", &form.SpeedButtonG42, "G42"},
             {"SpeedButtong81", &form.SpeedButtong81, "G81"},
             {"SpeedButtonF", &form.SpeedButtonF, "F"},
             {"SpeedButtonMax", &form.SpeedButtonMax, "Max"}})
      line->addWidget(MainButton(b, option, name, *state, text, true));
    QScrollBar* stepping = b.scrollBar(option, "ScrollBarTool", &form.ScrollBarTool);
    stepping->setOrientation(Qt::Horizontal);
    stepping->setMinimumWidth(120);
    // The stepping bar shares the focus rule of the speed bar, with its own record.
    WatchFocus(b, form, stepping, form.ScrollBarTool);
    line->addWidget(stepping);
    QToolButton* check = MainButton(b, option, "ButtonActionRadius", form.ActionRadius, "R", false);
    // A click runs the path check directly, without going through b.run.
    b.on(check, &QToolButton::clicked, [&form] { form.ActionRadiusExecute(); });
    line->addWidget(check);
    buttons(option, line, {{"ButtonMillStart", &form.ButtonMillStart}, {"ButtonOptionClose", &form.ButtonOptionClose}});
  }
  // What a box's controls do beyond a change: the focus arriving (and the
  // mouse, where asked) runs the click handler, Enter the key handler.
  const auto watch = [&b](QWidget* control, std::function<void()> click, std::function<void()> enter,
                          bool mouseEnter = false) {
    control->installEventFilter(new ControlEvents(control, [&b, click] { b.run(click); },
                                                  [&b, enter] { b.run(enter); }, mouseEnter));
  };
  // A value box is an editable combo box (the extra true argument) at least 80 pixels wide, whose
  // focus and Return keys reach the form.
  const auto valueBox = [&](QWidget* parent, QLayout* layout, const char* name, ui::ComboBox& record,
                            std::function<void()> click, std::function<void()> enter) {
    QComboBox* c = b.comboBox(parent, name, &record, true);
    c->setMinimumWidth(80);
    watch(c, std::move(click), std::move(enter));
    layout->addWidget(c);
    return c;
  };
  // textEdited fires only for typing by the user, so text set by the form on refresh does not run
  // the change handler.
  const auto editLine = [&](QWidget* parent, QLayout* layout, const char* name, ui::Edit& record,
                            std::function<void()> change) {
    QLineEdit* e = b.edit(parent, name, &record);
    // The change handler runs directly, not through b.run.
    b.on(e, &QLineEdit::textEdited, change);
    layout->addWidget(e);
    return e;
  };
  // With empty click and Enter handlers the filter reacts only to a double click on the box.
  const auto doubleClick = [&b](QWidget* box, std::function<void()> code) {
    box->installEventFilter(new ControlEvents(box, {}, {}, false, [&b, code] { b.run(code); }));
  };
  {
    // Every field of the turning box shares the click and Return handlers of ComboBoxTurnA1.
    const std::function<void()> click = [&form] { form.ComboBoxTurnA1Click(); };
    const std::function<void()> enter = [&form] { form.ComboBoxTurnA1KeyDown(ui::VK_RETURN); };
    QWidget* turn = b.panel(at.view, "GroupBoxTurn", form.GroupBoxTurn, true);
    // Double clicking the box runs the form's handler for it.
    doubleClick(turn, [&form] { form.GroupBoxTurnDblClick(); });
    auto* column = new QVBoxLayout(turn);
    column->addWidget(b.comboBox(turn, "ComboBoxTurn", &form.ComboBoxTurn));
    QWidget* param = b.panel(turn, "GroupBoxTurnParam", form.GroupBoxTurnParam, true);
    auto* paramLine = new QHBoxLayout(param);
    for (const auto& [name, record] : {std::pair<const char*, ui::ComboBox*>{"ComboBoxTurnF", &form.ComboBoxTurnF},
                                       {"ComboBoxTurnM", &form.ComboBoxTurnM},
                                       {"ComboBoxTurnK", &form.ComboBoxTurnK},
                                       {"ComboBoxTurnL", &form.ComboBoxTurnL}})
      valueBox(param, paramLine, name, *record, click, enter);
    column->addWidget(param);
    QWidget* appr = b.panel(turn, "GroupBoxTurnAppr", form.GroupBoxTurnAppr, true);
    auto* apprLine = new QHBoxLayout(appr);
    for (const auto& [name, record] : {std::pair<const char*, ui::ComboBox*>{"ComboBoxTurnA1", &form.ComboBoxTurnA1},
                                       {"ComboBoxTurnL1", &form.ComboBoxTurnL1},
                                       {"ComboBoxTurnA2", &form.ComboBoxTurnA2},
                                       {"ComboBoxTurnL2", &form.ComboBoxTurnL2}})
      valueBox(appr, apprLine, name, *record, click, enter);
    column->addWidget(appr);
    QWidget* trans = b.panel(turn, "GroupBoxTurnTrans", form.GroupBoxTurnTrans, true);
    auto* transLine = new QHBoxLayout(trans);
    for (const auto& [name, record] : {std::pair<const char*, ui::ComboBox*>{"ComboBoxTurnE1", &form.ComboBoxTurnE1},
                                       {"ComboBoxTurnE2", &form.ComboBoxTurnE2},
                                       {"ComboBoxTurnE3", &form.ComboBoxTurnE3}})
      valueBox(trans, transLine, name, *record, click, enter);
    // The type box is a plain combo box, not a value box, but gets the same focus and Return
    // handlers.
    QComboBox* typ = b.comboBox(trans, "ComboBoxTurnTyp", &form.ComboBoxTurnTyp);
    watch(typ, click, enter);
    transLine->addWidget(typ);
    // Editing the allowances runs the click handler as the change handler.
    QLineEdit* allowances = editLine(trans, transLine, "EditTurn", form.EditTurn, click);
    allowances->setToolTip("1 2 3 ...");
    // Here the mouse entering the field also runs the click handler, unlike the other fields.
    watch(allowances, click, enter, true);
    column->addWidget(trans);
    auto* line = new QHBoxLayout;
    buttons(turn, line, {{"ButtonTurnSave", &form.ButtonTurnSave}, {"ButtonTurnClose", &form.ButtonTurnClose}});
    column->addLayout(line);
  }
  {
    const std::function<void()> click = [&form] { form.EditThreadFClick(); };
    // Return in the thread fields runs this empty handler, so the key does nothing in the form.
    const std::function<void()> none = [] {};
    QWidget* thread = b.panel(at.view, "GroupBoxThread", form.GroupBoxThread, true);
    doubleClick(thread, [&form] { form.GroupBoxThreadDblClick(); });
    auto* column = new QVBoxLayout(thread);
    auto* kind = new QHBoxLayout;
    QComboBox* typ1 = b.comboBox(thread, "ComboBoxThreadTyp1", &form.ComboBoxThreadTyp1);
    // The first type box runs its own click handler on focus.
    watch(typ1, [&form] { form.ComboBoxThreadTyp1Click(); }, none);
    kind->addWidget(typ1);
    // For the second type box the focus arriving runs the change handler.
    valueBox(thread, kind, "ComboBoxThreadTyp2", form.ComboBoxThreadTyp2,
             [&form] { form.ComboBoxThreadTyp2Change(); }, none);
    kind->addWidget(MainButton(b, thread, "SpeedButtonThreadNorm", form.SpeedButtonThreadNorm, "⇄", true));
    column->addLayout(kind);
    auto* values = new QHBoxLayout;
    // Each of the three thread edits runs EditThreadFClick both on editing and on focus.
    watch(editLine(thread, values, "EditThreadValue", form.EditThreadValue, click), click, none);
    watch(editLine(thread, values, "EditThreadF", form.EditThreadF, click), click, none);
    watch(editLine(thread, values, "EditThreadH", form.EditThreadH, click), click, none);
    column->addLayout(values);
    auto* passes = new QHBoxLayout;
    for (const auto& [name, record] :
         {std::pair<const char*, ui::ComboBox*>{"ComboBoxThreadP", &form.ComboBoxThreadP},
          {"ComboBoxThreadL1", &form.ComboBoxThreadL1},
          {"ComboBoxThreadL2", &form.ComboBoxThreadL2},
          {"ComboBoxThreadE1", &form.ComboBoxThreadE1},
          {"ComboBoxThreadE2", &form.ComboBoxThreadE2}})
      valueBox(thread, passes, name, *record, click, none);
    column->addLayout(passes);
    auto* line = new QHBoxLayout;
    buttons(thread, line,
            {{"ButtonThreadSave", &form.ButtonThreadSave}, {"ButtonThreadClose", &form.ButtonThreadClose}});
    column->addLayout(line);
  }
  {
    // Every field of the slot box shares the click and Return handlers of ComboBoxSlotF.
    const std::function<void()> click = [&form] { form.ComboBoxSlotFClick(); };
    const std::function<void()> enter = [&form] { form.ComboBoxSlotFKeyDown(ui::VK_RETURN); };
    QWidget* slot = b.panel(at.view, "GroupBoxSlot", form.GroupBoxSlot, true);
    // The slot box has no defaults of its own: the turning box's come back.
    doubleClick(slot, [&form] { form.GroupBoxTurnDblClick(); });
    auto* column = new QVBoxLayout(slot);
    auto* values = new QHBoxLayout;
    valueBox(slot, values, "ComboBoxSlotF", form.ComboBoxSlotF, click, enter);
    valueBox(slot, values, "ComboBoxSlotM", form.ComboBoxSlotM, click, enter);
    valueBox(slot, values, "ComboBoxSlotH", form.ComboBoxSlotH, click, enter);
    valueBox(slot, values, "ComboBoxSlotE", form.ComboBoxSlotE, click, enter);
    column->addLayout(values);
    auto* line = new QHBoxLayout;
    buttons(slot, line, {{"ButtonSlotSave", &form.ButtonSlotSave}, {"ButtonSlotClose", &form.ButtonSlotClose}});
    column->addLayout(line);
  }
  // Each operation box is titled as the button that opened it.
  std::vector<std::pair<QGroupBox*, const ui::Panel*>> titled;
  // Only boxes found under at.view as QGroupBox with these names take part; the others are left
  // out of both lists.
  for (const auto& [name, record] : {std::pair<const char*, const ui::Panel*>{"GroupBoxTurn", &form.GroupBoxTurn},
                                     {"GroupBoxThread", &form.GroupBoxThread},
                                     {"GroupBoxSlot", &form.GroupBoxSlot}})
    if (auto* box = at.view->findChild<QGroupBox*>(name)) titled.emplace_back(box, record);
  // Each box is as large as its fields need in the language shown: a size
  // taken once, before the fields or their texts were there, squeezed them
  // into lines a few pixels high.
  std::vector<std::pair<QGroupBox*, ui::Panel*>> sized;
  for (const auto& [name, record] : {std::pair<const char*, ui::Panel*>{"GroupBoxTurn", &form.GroupBoxTurn},
                                     {"GroupBoxThread", &form.GroupBoxThread},
                                     {"GroupBoxSlot", &form.GroupBoxSlot}})
    if (auto* box = at.view->findChild<QGroupBox*>(name)) sized.emplace_back(box, record);
  // Both lists are copied into the refresh part; the boxes and records must outlive the binder.
  b.addRefreshPart([titled, sized] {
    for (const auto& [box, record] : titled)
      if (box->title() != QString::fromStdString(record->Caption)) box->setTitle(QString::fromStdString(record->Caption));
    for (const auto& [box, record] : sized) {
      // A hidden box keeps the size it last had in its record.
      if (!record->Visible) continue;
      // The size is the larger of the two hints in each direction: a size hint of 300 by 120 with
      // a minimum of 320 by 100 gives 320 by 120.
      const QSize need = box->sizeHint().expandedTo(box->minimumSizeHint());
      // When the record and the widget already have that size nothing is written, so a steady box
      // is left alone.
      if (record->Width == need.width() && record->Height == need.height() && box->size() == need) continue;
      // The record gets the size too, so code working from the form sees the size the box really
      // has.
      record->Width = need.width();
      record->Height = need.height();
      box->resize(need);
    }
  });
  {
    // The stepping bar of the preview contour.
    QWidget* panel = b.panel(at.view, "Panel254", form.Panel254, false);
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(2, 2, 2, 2);
    // This bar gets no focus watch, so leaving it does not clear the status bar.
    QScrollBar* bar = b.scrollBar(panel, "ScrollBar254", &form.ScrollBar254);
    bar->setOrientation(Qt::Horizontal);
    line->addWidget(bar);
  }
}
