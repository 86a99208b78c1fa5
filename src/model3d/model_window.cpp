#include "model3d/model_window.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/forms.h"
#include "core/settings_form.h"
#include "model3d/model_form.h"
#include "model3d/model_paint.h"
#include "ui/keys.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_controls.h"
#include "ui/qt/window_parts.h"

// The 3D view: every paint runs one frame of the form's state, in the
// projection of the view's size at that paint. A context Qt makes anew
// (reparenting) is set up like the first, and the lists of the old one are
// dropped with it.
class ModelGlView : public QOpenGLWidget {
public:
  ModelGlView(TFormaModel& form, QWidget* parent) : QOpenGLWidget(parent), Form(form), Renderer(form) {
    setFormat(ModelViewFormat());
    // Making the context current asks the display server: only when another
    // context or framebuffer took the view's place during the pump.
    Renderer.MakeCurrent = [this] {
      GLint bound = 0;
      if (QOpenGLContext::currentContext() == context()) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
      if (QOpenGLContext::currentContext() != context() || static_cast<GLuint>(bound) != defaultFramebufferObject())
        makeCurrent();
    };
  }
  ~ModelGlView() override {
    makeCurrent();
    Renderer.ContextLost();
    doneCurrent();
  }
  ModelRenderer& renderer() { return Renderer; }
  // A frame now, in the view's framebuffer (a requested pick runs in it),
  // and the picture composed again afterwards.
  void DrawNow() {
    if (!isValid()) return;
    makeCurrent();
    paintGL();
    doneCurrent();
    update();
  }

protected:
  void initializeGL() override {
    if (DesignSize.isEmpty()) DesignSize = size().isEmpty() ? QSize(800, 480) : size();
    Renderer.InitContext(DesignSize.width(), DesignSize.height());
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
      makeCurrent();
      Renderer.ContextLost();
      doneCurrent();
    });
  }
  void paintGL() override {
    // The command states, and whether the window may draw now.
    if (!Form.FormPaint()) return;
    const qreal ratio = devicePixelRatioF();
    Renderer.ActionDrawModelExecute(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio),
                                    isVisible());
    if (AfterFrame) AfterFrame();
  }

public:
  // What the window shows of a frame's results (the info line that a pick
  // or a section wrote) without repainting, which would draw again.
  std::function<void()> AfterFrame;

private:
  TFormaModel& Form;
  ModelRenderer Renderer;
  QSize DesignSize;
};

namespace {

// Shown instead of the view when there is no OpenGL: the background and why.
class NoGlView : public QWidget {
public:
  NoGlView(QString reason, QWidget* parent) : QWidget(parent), Reason(std::move(reason)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (!FormaSettings) return;
    QPainter painter(this);
    painter.fillRect(rect(), ui::qt::ToQColor(FormaSettings->ColorModelBrush));
    const QString text = QString::fromStdString(FormaSettings->Messages.NoOpenGl) + "\n" + Reason;
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  }

private:
  QString Reason;
};

QString* CapturedWarnings = nullptr;
void CaptureWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (CapturedWarnings) *CapturedWarnings += (CapturedWarnings->isEmpty() ? "" : " ") + text;
}

// Why the view cannot be shown: a platform that composes no OpenGL into
// windows (the offscreen and minimal ones), or no context of the view's
// format; "" when it can.
QString NoContextReason() {
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal")
    return "QOpenGLWidget is not supported on the " + platform + " platform";
  QString warnings;
  CapturedWarnings = &warnings;
  const QtMessageHandler previous = qInstallMessageHandler(CaptureWarning);
  QOpenGLContext probe;
  probe.setFormat(ModelViewFormat());
  const bool made = probe.create();
  qInstallMessageHandler(previous);
  CapturedWarnings = nullptr;
  if (made) return {};
  return warnings.isEmpty() ? QStringLiteral("QOpenGLContext::create") : warnings;
}

}  // namespace

namespace {

constexpr int kButtonSize = 26;

using ui::qt::Check;
using ui::qt::Fill;
using ui::qt::Named;
using ui::qt::ShiftOf;

// The buttons and modifiers of a mouse event as the form's shift state.
int ShiftOfEvent(const QMouseEvent* e) { return ShiftOf(e->buttons(), e->modifiers()); }

// A check list shows its record's items with their ticks.
void ShowChecks(QListWidget* list, const ui::CheckListBox& record) {
  if (list->count() != static_cast<int>(record.Items.size())) {
    list->clear();
    for (const std::string& text : record.Items) {
      auto* item = new QListWidgetItem(QString::fromStdString(text), list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
  }
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    item->setText(QString::fromStdString(record.Items[static_cast<std::size_t>(i)]));
    const bool on = i < static_cast<int>(record.Checked.size()) && record.Checked[static_cast<std::size_t>(i)];
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

}  // namespace

// The area under the tool bar: the view fills it, the tool boxes float over
// it.
class TFormaModelWindow::Area : public QWidget {
public:
  explicit Area(TFormaModelWindow& owner) : QWidget(&owner), owner_(owner) { setObjectName("PanelModel"); }

protected:
  void resizeEvent(QResizeEvent*) override { owner_.areaResized(); }

private:
  TFormaModelWindow& owner_;
};

TFormaModelWindow::TFormaModelWindow(TFormaModel& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  resize(1000, 700);
  auto* centre = new QWidget(this);
  centre->setObjectName("PanelMain");
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(centre);

  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaModel::Handlers());
  buildMenus();
  QWidget* toolBar = b.panel(centre, "ToolBarWindow", form.ToolBarWindow, false);
  column->addWidget(toolBar);
  buildToolBar();

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  Area_ = new Area(*this);
  Area_->setParent(centre);
  middle->addWidget(Area_, 1);
  column->addLayout(middle, 1);

  NoViewReason_ = NoContextReason();
  if (NoViewReason_.isEmpty()) {
    View_ = new ModelGlView(form, Area_);
    ViewArea_ = View_;
    form.ClearViewBuffers = [this] { View_->update(); };
    form.DrawFrameNow = [this] { View_->DrawNow(); };
    View_->AfterFrame = [this] {
      const QString text = QString::fromStdString(Form.EditInfo.Text);
      if (InfoLine && InfoLine->text() != text) {
        const QSignalBlocker quiet(InfoLine);
        InfoLine->setText(text);
      }
    };
    form.ShowWaitCursor = [this](bool wait) {
      if (wait)
        View_->setCursor(Qt::WaitCursor);
      else
        View_->unsetCursor();
    };
  } else {
    ViewArea_ = new NoGlView(NoViewReason_, Area_);
  }
  ViewArea_->setMouseTracking(true);
  ViewArea_->installEventFilter(this);
  buildToolBoxes();
  buildSides();
  middle->addWidget(FacePanel);
  QWidget* info = b.panel(centre, "PanelInfo", form.PanelInfo, false);
  auto* infoLine = new QHBoxLayout(info);
  infoLine->setContentsMargins(2, 2, 2, 2);
  InfoLine = b.edit(info, "EditInfo", &form.EditInfo);
  InfoLine->setReadOnly(true);
  infoLine->addWidget(InfoLine, 1);
  Progress = new QProgressBar(info);
  Progress->setObjectName("PanelProgress");
  Progress->setTextVisible(false);
  Progress->setFixedWidth(200);
  Progress->installEventFilter(this);
  infoLine->addWidget(Progress);
  column->addWidget(info);

  // Controls whose commands come with later work are shown but not usable.
  std::set<std::string> handled = {"SpeedButtonSelect", "SpeedButtonEffect", "SpeedButtonView",
                                   "SpeedButtonGrafRotAB", "SpeedButtonGrafRotC", "SpeedButtonParent"};
  for (const auto& [name, handler] : TFormaModel::Handlers()) handled.insert(name);
  Later.collect(*this, handled, {});

  binder().previewKeys(
      [this](int& key) {
        Form.EditFocus.Focused = FocusHolder->hasFocus();
        const int shift = ShiftOf(Qt::NoButton, QGuiApplication::keyboardModifiers());
        Form.FormKeyDown(key, shift);
        if (key != 0) Form.FormKeyPress(key);
      },
      [this](QObject* watched, int& key, QKeyEvent*) {
        if (watched == ColorSelector) {
          run([this, &key] { Form.ComboBoxColorKeyDown(key); });
          return key == ui::VK_RETURN || key == ui::VK_ESCAPE;
        }
        return false;
      });
  binder().previewKeyUps([this](int) { Form.FormKeyUp(); });
  binder().watchKeysOfEveryControl();
  publishControls();
  refresh();
}

TFormaModelWindow::~TFormaModelWindow() {
  Form.ClearViewBuffers = nullptr;
  Form.ShowWaitCursor = nullptr;
  Form.ShowSlotMenu = nullptr;
  Form.DrawFrameNow = nullptr;
}

QOpenGLWidget* TFormaModelWindow::View() const { return View_; }

void TFormaModelWindow::buildMenus() {
  ui::qt::Binder& b = binder();
  TFormaModel& f = Form;
  b.action("POpen", &f.POpen, "Открыть", "Ctrl+O");
  // "Вернуть" ("Zoom All"), run by its tool button.
  b.action("ActionReferens", &f.ActionReferens);
  b.action("ActionManager", &f.ActionManager, "Менеджер файлов");
  b.action("FilesFolder", &f.FilesFolder, "Установить путь к папке");
  b.action("PClose", &f.PClose, "Закрыть");
  b.action("TransOpen", &f.TransOpen, "Открыть");
  b.action("TransSave", &f.TransSave, "Сохранить");
  b.action("HelpAbout", &f.HelpAbout, "О программе...");
  b.action("HelpPdf", &f.HelpPdf, "Информация");
  // Items of the model tests that no command reaches.
  for (const char* name : {"POpenTest", "PSaveTest", "PCloseTest", "PExpand", "PStepFile", "TransRaum"})
    b.action(name, nullptr)->setVisible(false);
  QMenu* file = b.menu(menuBar(), "PFile", &f.PFile, "Файл");
  Fill(this, file, {"POpen", "-", "ActionManager", "FilesFolder"});
  menuBar()->addMenu(file);
  QMenu* transform = b.menu(menuBar(), "PTransform", &f.PTransform, "Трансформация");
  Fill(this, transform, {"TransOpen", "TransSave"});
  menuBar()->addMenu(transform);
  menuBar()->addAction(Named<QAction>(this, "PClose"));
  QMenu* help = b.menu(menuBar(), "Info", &f.Info, "?");
  Fill(this, help, {"HelpAbout", "HelpPdf"});
  menuBar()->addMenu(help);

  // The context menu of the view.
  for (auto [name, state, design] :
       {std::tuple{"PScenePol", &f.PScenePol, "Установить полюс"}, {"PScenePlan", &f.PScenePlan, "Показать сверху"},
        {"PSceneSave", &f.PSceneSave, "Запомнить"}, {"PSceneRef", &f.PSceneRef, "Восстановить"},
        {"PSceneScale", &f.PSceneScale, "Сжать графику"}, {"PDrill", &f.PDrill, "Показать отверстия на плоскости"},
        {"NullPlan", &f.NullPlan, ""}, {"NullLine", &f.NullLine, ""},
        {"NullAng", &f.NullAng, ""}, {"NullPoint", &f.NullPoint, ""},
        {"PBlockSelectModelPlan", &f.PBlockSelectModelPlan, ""},
        {"PBlockSelectModelPlanAll", &f.PBlockSelectModelPlanAll, ""},
        {"PBlockSelectModelTop", &f.PBlockSelectModelTop, ""},
        {"PBlockSelectModelRot", &f.PBlockSelectModelRot, ""}, {"ActionClear", &f.ActionClear, "Удалить модель"}})
    b.action(name, state, design);
  for (auto [name, state, design, shortcut] :
       {std::tuple{"PVisible", &f.PVisible, "Скрыть", "Ctrl+1"}, {"PEnabled", &f.PEnabled, "Выбрать", "Ctrl+2"},
        {"PVisibleAll", &f.PVisibleAll, "Показать все", "Ctrl+3"}, {"FixDel", &f.FixDel, "Удалить", "Alt+4"},
        {"NullPlanA0", &f.NullPlanA0, "", "Shift+A"}, {"NullPlanB0", &f.NullPlanB0, "", "Shift+B"},
        {"NullPlanPoly", &f.NullPlanPoly, "", "Shift+Q"}})
    b.action(name, state, design, shortcut);
  for (auto [name, state, design, shortcut] : {std::tuple{"FixPoint", &f.FixPoint, "Точка", "Alt+1"},
                                               {"FixLine", &f.FixLine, "Кромка", "Alt+2"},
                                               {"FixPlan", &f.FixPlan, "Плоскость", "Alt+3"}})
    b.action(name, state, design, shortcut, Check::Handler);
  b.action("PModus", &f.PModus, "Во весь экран", "", Check::Auto);

  PopupMenu = b.menu(this, "PopupMenu", nullptr);
  Fill(this, b.menu(PopupMenu, "PScene", &f.PScene, "Сцена"),
       {"PScenePol", "PScenePlan", "-", "PSceneSave", "PSceneRef", "-", "PSceneScale"});
  Fill(this, b.menu(PopupMenu, "PPVisible", &f.PPVisible, "Скрыть"), {"PVisible", "PEnabled", "PVisibleAll"});
  Fill(this, b.menu(PopupMenu, "FixElem", &f.FixElem), {"FixPoint", "FixLine", "FixPlan", "-", "FixDel"});
  Fill(this, b.menu(PopupMenu, "Null", &f.Null),
       {"NullPlan", "NullPlanA0", "NullPlanB0", "NullPlanPoly", "-", "NullLine", "NullAng", "NullPoint"});
  Fill(this, b.menu(PopupMenu, "PBlockSelectModel", &f.PBlockSelectModel),
       {"PBlockSelectModelPlan", "PBlockSelectModelPlanAll", "PBlockSelectModelTop", "-", "PBlockSelectModelRot"});
  Fill(this, PopupMenu,
       {"PScene", "PPVisible", "FixElem", "PDrill", "-", "Null", "PBlockSelectModel", "-", "ActionClear", "-",
        "PModus"});

  // The drop-down menus of the tool bar.
  for (auto [name, state, design] : {std::tuple{"SelectPlan", &f.SelectPlan, "Плоскости"},
                                     {"SelectRot", &f.SelectRot, "Цилиндр, конус, тор"},
                                     {"SelectBlock", &f.SelectBlock, "Контур на плоскости"},
                                     {"SelectLine", &f.SelectLine, "Точки, кромки"}})
    b.action(name, state, design, "", Check::Handler);
  for (auto [name, state, design] :
       {std::tuple{"SelectSpline", &f.SelectSpline, "Сплайны"}, {"SelectIdent", &f.SelectIdent, "Подобные радиусы"},
        {"Effect", &f.Effect, "Подкрасить поверхности"}, {"Draht", &f.Draht, "Каркасная модель"},
        {"Line", &f.Line, "Показать ребра"}})
    b.action(name, state, design, "", Check::Auto);
  b.action("Plan", &f.Plan, "Сечение");
  b.action("Elem", &f.Elem, "Элементы");
  QMenu* select = b.menu(this, "PopupMenuSelect", nullptr);
  Fill(this, select, {"SelectPlan", "SelectRot", "SelectBlock", "SelectLine"});
  Fill(this, b.menu(select, "SelectNext", &f.SelectNext, "Далее"), {"SelectSpline", "SelectIdent"});
  select->addMenu(Named<QMenu>(this, "SelectNext"));
  Fill(this, b.menu(this, "PopupMenuEffect", nullptr), {"Effect", "Draht", "Line"});
  Fill(this, b.menu(this, "PopupMenuView", nullptr), {"Plan", "Elem"});

  // The slot buttons' menu.
  b.action("TransEdit", &f.TransEdit);
  b.action("TransInsert", &f.TransInsert);
  b.action("TransActiv", &f.TransActiv);
  b.action("TransClear", &f.TransClear);
  b.action("TransClearAll", &f.TransClearAll);
  b.action("TransActivReturn", &f.TransActivReturn);
  Fill(this, b.menu(this, "PopupMenuTransform", nullptr),
       {"TransInsert", "TransActiv", "TransActivReturn", "-", "TransEdit", "-", "TransClear", "TransClearAll"});
}

void TFormaModelWindow::buildToolBar() {
  ui::qt::Binder& b = binder();
  TFormaModel& f = Form;
  QWidget* bar = Named<QWidget>(this, "ToolBarWindow");
  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(2, 2, 2, 2);
  rows->setSpacing(1);
  const ui::qt::ToolButtonItem first[] = {
      {"SpeedButtonMinus", &f.SpeedButtonMinus, "−", Check::None, "Уменьшить"},
      {"SpeedButtonPlus", &f.SpeedButtonPlus, "+", Check::None, "Увеличить"},
      {"SpeedButtonGrafRotAB", &f.SpeedButtonGrafRotAB, "⟲", Check::Auto, "Поворот графики вокруг осей X,Y"},
      {"SpeedButtonGrafRotC", &f.SpeedButtonGrafRotC, "↻", Check::Auto, "Поворот графики вокруг оси Z"},
      {"SpeedButtonNormal", &f.ActionReferens, "⤢", Check::None, "Вернуть"},
      {"SpeedButtonParent", &f.SpeedButtonParent, "▣", Check::Auto, "Показать в родительском окне"},
      {"SpeedButtonSelect", &f.SpeedButtonSelect, "⊙", Check::None, "Найти элементы"},
      {"SpeedButtonEffect", &f.SpeedButtonEffect, "◐", Check::None, "Эффекты"},
      {"SpeedButtonView", &f.SpeedButtonView, "☰", Check::None, "Показать"},
  };
  const ui::qt::ToolButtonItem second[] = {
      {"SpeedButtonSelectFace", &f.SpeedButtonSelectFace, "✕", Check::None, "Отменить"},
      {"SpeedButtonPolus", &f.SpeedButtonPolus, "⌂", Check::None, "Вернуть полюс на место"},
      {"SpeedButtonTransRefer", &f.SpeedButtonTransRefer, "↺", Check::None, "Вернуть в исходное положение"},
      {"SpeedButtonRotA", &f.SpeedButtonRotA, "A+", Check::None, ""},
      {"SpeedButtonRotAA", &f.SpeedButtonRotAA, "A-", Check::None, ""},
      {"SpeedButtonRotB", &f.SpeedButtonRotB, "B+", Check::None, ""},
      {"SpeedButtonRotBB", &f.SpeedButtonRotBB, "B-", Check::None, ""},
      {"SpeedButtonRotC", &f.SpeedButtonRotC, "C+", Check::None, ""},
      {"SpeedButtonRotCC", &f.SpeedButtonRotCC, "C-", Check::None, ""},
      {"SpeedButtonRot", &f.SpeedButtonRot, "#", Check::None, "Поворот модели"},
      {"SpeedButtonRotFix", &f.SpeedButtonRotFix, "F", Check::None, "Зафиксировать поворот"},
      {"SpeedButtonRotFixAbort", &f.SpeedButtonRotFixAbort, "/ F", Check::None, "Вернуть положение модели"},
      {"SpeedButtonColor", &f.SpeedButtonColor, "▨", Check::None, "Цвет"},
      {"SpeedButtonError", &f.SpeedButtonError, "", Check::None, ""},
  };
  auto* line1 = new QHBoxLayout;
  auto* line2 = new QHBoxLayout;
  for (QHBoxLayout* line : {line1, line2}) {
    line->setSpacing(1);
    rows->addLayout(line);
  }
  ui::qt::AddToolButtons(b, bar, line1, first, kButtonSize);
  line1->addStretch(1);
  QWidget* lang = b.panel(bar, "PanelLang", f.PanelLang, false);
  auto* langLine = new QHBoxLayout(lang);
  langLine->setContentsMargins(0, 0, 0, 0);
  langLine->addWidget(b.comboBox(lang, "ComboBoxLanguage", &f.ComboBoxLanguage));
  line1->addWidget(lang);
  ui::qt::AddToolButtons(b, bar, line2, second, kButtonSize);
  QWidget* slotPanel = b.panel(bar, "PanelTransform", f.PanelTransform, false);
  auto* slotLine = new QHBoxLayout(slotPanel);
  slotLine->setContentsMargins(0, 0, 0, 0);
  slotLine->setSpacing(1);
  for (std::size_t n = 0; n < f.SpeedButton.size(); ++n) {
    const std::string name = "SpeedButton" + std::to_string(n);
    slotLine->addWidget(b.button(slotPanel, name.c_str(), &f.SpeedButton[n], QString::number(n), kButtonSize));
  }
  line2->addWidget(slotPanel);
  line2->addStretch(1);

  // Each drop-down menu opens directly below its own button.
  for (auto [button, menu] : {std::pair{"SpeedButtonSelect", "PopupMenuSelect"},
                              {"SpeedButtonEffect", "PopupMenuEffect"}, {"SpeedButtonView", "PopupMenuView"}}) {
    auto* tool = Named<QToolButton>(bar, button);
    QMenu* drop = Named<QMenu>(this, menu);
    connect(tool, &QToolButton::clicked, this,
            [tool, drop] { drop->popup(tool->mapToGlobal(QPoint(0, tool->height()))); });
  }

  // A slot button opens the slot menu below it when it has selected its
  // slot. While the menu is open the repaint keeps the selection; a menu
  // closed without a command drops it at the next repaint, which runs after
  // the command a click on an item started.
  QMenu* slotMenu = Named<QMenu>(this, "PopupMenuTransform");
  connect(slotMenu, &QMenu::aboutToShow, this, [&f] { f.PopupMenuTransformShowing = true; });
  connect(slotMenu, &QMenu::aboutToHide, this, [this, &f] {
    QTimer::singleShot(0, this, [this, &f] {
      f.PopupMenuTransformShowing = false;
      binder().run([&f] { f.Repaint(); });
    });
  });
  // A slot button's caption, weight and colour tell its slot's state.
  b.addRefreshPart([slotPanel, &f] {
    for (std::size_t n = 0; n < f.SpeedButton.size(); ++n) {
      const TFormaModel::SlotButton& state = f.SpeedButton[n];
      auto* tool = Named<QToolButton>(slotPanel, ("SpeedButton" + std::to_string(n)).c_str());
      if (!state.Caption.empty()) tool->setText(QString::fromStdString(state.Caption));
      QFont font = tool->font();
      font.setBold(state.Bold);
      tool->setFont(font);
      QPalette palette = tool->palette();
      palette.setColor(QPalette::ButtonText, ui::qt::ToQColor(state.FontColor));
      tool->setPalette(palette);
    }
  });
  f.ShowSlotMenu = [slotPanel, slotMenu](int slot) {
    auto* tool = Named<QToolButton>(slotPanel, ("SpeedButton" + std::to_string(slot)).c_str());
    slotMenu->popup(tool->mapToGlobal(QPoint(0, tool->height())));
  };
}

void TFormaModelWindow::buildToolBoxes() {
  ui::qt::Binder& b = binder();
  TFormaModel& f = Form;
  QWidget* area = Area_;

  QWidget* view = b.panel(area, "GroupBoxView", f.GroupBoxView, true, "Элементы");
  auto* viewLines = new QVBoxLayout(view);
  viewLines->addWidget(b.comboBox(view, "ComboBoxBlock", &f.ComboBoxBlock));
  for (auto [name, state, design] :
       {std::tuple{"CheckBoxFacePlan", &f.CheckBoxFacePlan, "Плоскости"},
        {"CheckBoxFaceCylindr", &f.CheckBoxFaceCylindr, "Цилиндры"},
        {"CheckBoxFaceConical", &f.CheckBoxFaceConical, "Конусы"},
        {"CheckBoxFaceToroidal", &f.CheckBoxFaceToroidal, "Торы"},
        {"CheckBoxFaceSpherical", &f.CheckBoxFaceSpherical, "Сферы"},
        {"CheckBoxFaceSpline", &f.CheckBoxFaceSpline, "Сплайны"},
        {"CheckBoxAxes", &f.CheckBoxAxes, "Координатные оси"}})
    viewLines->addWidget(b.checkBox(view, name, *state, design));
  QScrollBar* transparent = b.scrollBar(view, "ScrollBarTransparent", &f.ScrollBarTransparent);
  transparent->setToolTip("Прозрачность");
  viewLines->addWidget(transparent);
  viewLines->addWidget(b.pushButton(view, "ButtonViewAll", &f.ButtonViewAll, "Показать все"));
  viewLines->addWidget(b.pushButton(view, "ButtonCloseView", &f.ButtonCloseView, "Закрыть"));

  QWidget* plan = b.panel(area, "GroupBoxPlan", f.GroupBoxPlan, true, "Показать сечение");
  auto* planLines = new QVBoxLayout(plan);
  auto* planButtons = new QHBoxLayout;
  planLines->addLayout(planButtons);
  for (auto [name, state] : {std::pair{"SpeedButtonPlan1", &f.SpeedButtonPlan1}, {"SpeedButtonPlan2", &f.SpeedButtonPlan2},
                             {"SpeedButtonPlan3", &f.SpeedButtonPlan3}, {"SpeedButtonPlan4", &f.SpeedButtonPlan4}}) {
    const QString glyph = QString::fromUtf8(name + std::string_view("SpeedButtonPlan").size());
    planButtons->addWidget(b.button(plan, name, state, glyph, kButtonSize));
  }
  for (auto [name, state] : {std::pair{"ScrollBarPlanX", &f.ScrollBarPlanX}, {"ScrollBarPlanY", &f.ScrollBarPlanY},
                             {"ScrollBarPlanZ", &f.ScrollBarPlanZ}, {"ScrollBarPlanA", &f.ScrollBarPlanA}})
    planLines->addWidget(b.scrollBar(plan, name, state));
  planLines->addWidget(b.pushButton(plan, "ButtonPlanClose", &f.ButtonPlanClose, "Закрыть"));

  QWidget* rot = b.panel(area, "GroupBoxRot", f.GroupBoxRot, true, "Поворот модели");
  auto* rotLines = new QGridLayout(rot);
  int row = 0;
  for (auto [bar, button, state, buttonState, design] :
       {std::tuple{"ScrollBarRotA", "SpeedButtonA", &f.ScrollBarRotA, &f.SpeedButtonA, "a=0"},
        {"ScrollBarRotB", "SpeedButtonB", &f.ScrollBarRotB, &f.SpeedButtonB, "b=0"},
        {"ScrollBarRotC", "SpeedButtonC", &f.ScrollBarRotC, &f.SpeedButtonC, "c=0"}}) {
    QScrollBar* made = b.scrollBar(rot, bar, state);
    made->setMinimumWidth(200);
    rotLines->addWidget(made, row, 0);
    rotLines->addWidget(b.button(rot, button, buttonState, QString::fromUtf8(design), kButtonSize), row, 1);
    ++row;
  }
  AngleEdit = b.edit(rot, "Edit", &f.Edit);
  b.on(AngleEdit, &QLineEdit::textEdited, [this] { Form.EditChange(); });
  rotLines->addWidget(AngleEdit, row++, 0, 1, 2);
  rotLines->addWidget(b.pushButton(rot, "ButtonRotClose", &f.ButtonRotClose, "Закрыть"), row, 0, 1, 2);

  QWidget* drill = b.panel(area, "GroupBoxSelectDrill", f.GroupBoxSelectDrill, true);
  auto* drillLines = new QVBoxLayout(drill);
  DrillList = new QListWidget(drill);
  b.bind("CheckListBoxDrill", DrillList);
  drillLines->addWidget(DrillList);
  // A tick, or a click on an item, marks the holes of the ticked diameters.
  followTicks(DrillList, f.CheckListBoxDrill, [this] { Form.CheckListBoxDrillClick(); });
  connect(DrillList, &QListWidget::itemClicked, this, [this] { run([this] { Form.CheckListBoxDrillClick(); }); });
  DrillEdit = b.edit(drill, "EditDrill", &f.EditDrill);
  DrillEdit->setPlaceholderText("x y z");
  DrillEdit->setToolTip("x y z");
  b.on(DrillEdit, &QLineEdit::textEdited, [this] { Form.CheckListBoxDrillClick(); });
  DrillEdit->installEventFilter(this);
  drillLines->addWidget(DrillEdit);
  drillLines->addWidget(b.checkBox(drill, "CheckBoxDrill", f.CheckBoxDrill, "Показать все"));
  ui::Action* noRecord = nullptr;
  drillLines->addWidget(b.pushButton(drill, "ButtonSelectDrillClose", noRecord, "Закрыть"));

  QWidget* colours = b.panel(area, "GroupBoxColor", f.GroupBoxColor, true);
  auto* colourLines = new QVBoxLayout(colours);
  ColorSelector = b.comboBox(colours, "ComboBoxColor", &f.ComboBoxColor);
  ColorSelector->setToolTip("Enter / Esc");
  colourLines->addWidget(ColorSelector);
  ColorPreview = new QFrame(colours);
  ColorPreview->setObjectName("PanelColor");
  ColorPreview->setFrameShape(QFrame::Box);
  ColorPreview->setMinimumHeight(24);
  ColorPreview->setAutoFillBackground(true);
  colourLines->addWidget(ColorPreview);
  for (auto [name, state] : {std::pair{"ScrollBarColorR", &f.ScrollBarColorR}, {"ScrollBarColorG", &f.ScrollBarColorG},
                             {"ScrollBarColorB", &f.ScrollBarColorB}}) {
    QScrollBar* bar = b.scrollBar(colours, name, state);
    bar->installEventFilter(this);
    ColorBars.push_back(bar);
    colourLines->addWidget(bar);
  }
  colourLines->addWidget(b.pushButton(colours, "SpeedButtonColorClose", &f.SpeedButtonColorClose, "Закрыть"));
  b.action("Default", &f.Default, "Стандарт");
  QMenu* colourMenu = b.menu(this, "PopupMenuColor", nullptr);
  Fill(this, colourMenu, {"Default"});
  colours->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(colours, &QWidget::customContextMenuRequested, this,
          [colours, colourMenu](const QPoint& pos) { colourMenu->popup(colours->mapToGlobal(pos)); });

  Boxes = {{colours, &f.GroupBoxColor}, {plan, &f.GroupBoxPlan}, {rot, &f.GroupBoxRot}, {view, &f.GroupBoxView},
           {drill, &f.GroupBoxSelectDrill}};
  for (auto& [box, record] : Boxes) box->installEventFilter(this);

  ScaleX = b.scrollBar(area, "ScrollBarScaleX", &f.ScrollBarScaleX);
  ScaleX->setToolTip("Сжать графику");
  ScaleX->installEventFilter(this);

  // The hidden edit that takes the keyboard for the view.
  FocusHolder = new QLineEdit(area);
  FocusHolder->setObjectName("EditFocus");
  FocusHolder->setFrame(false);
  FocusHolder->setFixedSize(5, 5);
  b.placeOver(area);
  b.fillPanelSizes();
  for (auto& [box, record] : Boxes) record->Visible = false;
}

void TFormaModelWindow::buildSides() {
  ui::qt::Binder& b = binder();
  TFormaModel& f = Form;
  FacePanel = b.panel(centralWidget(), "PanelFace", f.PanelFace, false);
  auto* lines = new QVBoxLayout(FacePanel);
  lines->setContentsMargins(0, 0, 0, 0);
  ShellList = new QListWidget(FacePanel);
  b.bind("CheckListBoxClosed", ShellList);
  FaceList = new QListWidget(FacePanel);
  b.bind("ListBoxFace", FaceList);
  lines->addWidget(ShellList, 1);
  lines->addWidget(FaceList, 2);
  FacePanel->installEventFilter(this);
  FacePanel->setMouseTracking(true);
  followTicks(ShellList, f.CheckListBoxClosed, [this] { Form.CheckListBoxClosedClickCheck(); });
  connect(ShellList, &QListWidget::itemClicked, this, [this] { ShellList->setFocus(); });
  connect(FaceList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Form.ListBoxFace.ItemIndex = FaceList->row(item);
    run([this] { Form.ListBoxFaceClick(); });
  });
}

void TFormaModelWindow::followTicks(QListWidget* list, ui::CheckListBox& record, std::function<void()> handler) {
  connect(list, &QListWidget::itemChanged, this, [this, list, &record, handler](QListWidgetItem* item) {
    if (binder().isShowing()) return;
    const int row = list->row(item);
    if (row < 0 || row >= static_cast<int>(record.Checked.size())) return;
    record.Checked[static_cast<std::size_t>(row)] = item->checkState() == Qt::Checked;
    run(handler);
  });
}

void TFormaModelWindow::areaResized() {
  ViewArea_->setGeometry(0, 0, Area_->width(), Area_->height());
  ViewArea_->lower();
  Form.ClientWidth = Area_->width();
  Form.ClientHeight = Area_->height();
  if (InfoLine) {
    const QPoint at = Area_->mapFromGlobal(InfoLine->mapToGlobal(QPoint(0, 0)));
    Form.EditInfoLeft = at.x();
    Form.EditInfoTop = at.y();
    Form.PanelInfo.Width = Area_->width();
    Form.PanelInfo.Top = Area_->height();
  }
  run([this] { Form.FormResize(); });
}

void TFormaModelWindow::showLists() {
  ShellList->setVisible(Form.CheckListBoxClosed.Visible);
  ShowChecks(ShellList, Form.CheckListBoxClosed);
  ShowChecks(DrillList, Form.CheckListBoxDrill);
  const auto& faces = Form.ListBoxFace;
  QStringList items;
  for (const std::string& text : faces.Items) items << QString::fromStdString(text);
  QStringList shown;
  for (int i = 0; i < FaceList->count(); ++i) shown << FaceList->item(i)->text();
  if (shown != items) {
    FaceList->clear();
    FaceList->addItems(items);
  }
  FaceList->setCurrentRow(faces.ItemIndex);
  FaceList->setVisible(faces.Visible);
  FaceList->setEnabled(faces.Enabled);
  FacePanel->setFixedWidth(std::max(Form.PanelFace.Width, 0));
}

// The window's flags follow the form: the main window's modal run reduces
// the title bar to the system menu and maximise, the embedded mode keeps the
// window over the main window. Changing them makes the window anew, so they
// change only when they differ, and a shown window takes them when it is
// next shown.
void TFormaModelWindow::applyWindowFlags() {
  if (Form.ReducedBorderIcons == reducedIcons_ && Form.StayOnTop == onTop_) return;
  reducedIcons_ = Form.ReducedBorderIcons;
  onTop_ = Form.StayOnTop;
  Qt::WindowFlags flags = Qt::Window;
  if (reducedIcons_)
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
  if (onTop_) flags |= Qt::WindowStaysOnTopHint;
  ui::qt::SetWindowFlags(*this, flags);
}

void TFormaModelWindow::runModal() {
  run([this] { Form.FormShow(); });
  if (Form.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  FormWindow::runModal();
}

void TFormaModelWindow::showEvent(QShowEvent* e) {
  FormWindow::showEvent(e);
  run([this] { Form.FormShow(); });
  FocusHolder->setFocus();
}

void TFormaModelWindow::closeEvent(QCloseEvent* e) {
  if (ui::qt::CloseAllowed(*this, Form, e)) run([this] { Form.FormClose(); });
}

bool TFormaModelWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) run([this] { Form.FormActivate(); });
  return FormWindow::event(e);
}

void TFormaModelWindow::mouseOnView(QEvent* event) {
  auto* e = static_cast<QMouseEvent*>(event);
  const QPoint p = e->position().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // A press that activates the window first names the file in its caption.
      if (!isActiveWindow()) run([this] { Form.FormMouseActivate(); });
      run([&] { Form.FormMouseDown(ShiftOfEvent(e), p.x(), p.y()); });
      if (e->button() == Qt::LeftButton) run([this] { Form.FormClick(); });
      break;
    case QEvent::MouseMove:
      Form.EditFocus.Focused = FocusHolder->hasFocus();
      run([&] { Form.FormMouseMove(ShiftOfEvent(e), p.x(), p.y()); });
      break;
    case QEvent::MouseButtonRelease: run([&] { Form.FormMouseUp(p.x(), p.y()); }); break;
    case QEvent::MouseButtonDblClick: run([this] { Form.FormDblClick(); }); break;
    default: break;
  }
}

bool TFormaModelWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == ViewArea_) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
      mouseOnView(event);
    } else if (type == QEvent::Wheel) {
      auto* e = static_cast<QWheelEvent*>(event);
      Form.EditFocus.Focused = FocusHolder->hasFocus();
      const int shift = ShiftOf(e->buttons(), e->modifiers());
      const int delta = e->angleDelta().y();
      run([&] { Form.FormMouseWheel(shift, delta); });
      return true;
    } else if (type == QEvent::ContextMenu) {
      PopupMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
  }
  for (auto& [box, record] : Boxes) {
    if (watched != box || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)) continue;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint p = e->position().toPoint();
    ui::Panel& panel = *record;
    if (type == QEvent::MouseButtonPress)
      run([&] { Form.GroupBoxColorMouseDown(panel, p.x(), p.y()); });
    else
      run([&] { Form.GroupBoxColorMouseMove(panel, ShiftOfEvent(e), p.x(), p.y()); });
  }
  if (watched == FacePanel && type == QEvent::MouseMove) run([this] { Form.PanelFaceMouseMove(); });
  if (watched == DrillEdit && type == QEvent::MouseButtonPress) run([this] { Form.CheckListBoxDrillClick(); });
  if (watched == Progress && type == QEvent::MouseButtonPress) run([this] { Form.PanelProgressLeftClick(); });
  if (watched == ScaleX && type == QEvent::FocusIn) run([this] { Form.ScrollBarScaleXEnter(); });
  if (watched == ScaleX && type == QEvent::FocusOut) run([this] { Form.ScrollBarScaleXExit(); });
  // Leaving a colour bar gives the keys back to the colour selector.
  if (type == QEvent::Leave && std::ranges::find(ColorBars, watched) != ColorBars.end())
    run([this] { Form.ScrollBarColorRMouseLeave(); });
  return FormWindow::eventFilter(watched, event);
}

void TFormaModelWindow::refresh() {
  Form.FormPaint();
  binder().refresh([this] {
    showLists();
    menuBar()->setVisible(Form.MenuShown);
    setEnabled(Form.WindowEnabled);
    Progress->setVisible(Form.PanelProgress.Visible);
    if (Form.PanelProgress.Tag > 0) {
      Progress->setRange(0, Form.PanelProgress.Tag);
      Progress->setValue(std::min(Form.PanelProgressLeft.Tag, Form.PanelProgress.Tag));
    }
    QPalette preview = ColorPreview->palette();
    preview.setColor(QPalette::Window, ui::qt::ToQColor(Form.PanelColor.Color));
    ColorPreview->setPalette(preview);
    // The fit's text is its hint, on its tool button too.
    if (const auto* fit = ui::qt::FindText(Form.Texts, "ActionReferens"); fit && !fit->Hint.empty()) {
      const QString hint = QString::fromStdString(fit->Hint);
      Named<QAction>(this, "ActionReferens")->setText(hint);
      Named<QToolButton>(this, "SpeedButtonNormal")->setToolTip(hint);
    }
    ScaleX->setGeometry(0, 0, Area_->width(), ScaleX->sizeHint().height());
    FocusHolder->setVisible(Form.EditFocus.Visible);
    FocusHolder->move(Form.EditFocus.Left, Form.EditFocus.Top);
    FocusHolder->lower();
    ViewArea_->lower();
    applyWindowFlags();
    if (Form.FullScreen != fullScreen_) {
      fullScreen_ = Form.FullScreen;
      setWindowState(fullScreen_ ? (windowState() | Qt::WindowFullScreen) : (windowState() & ~Qt::WindowFullScreen));
    }
    if (Form.ColorBoxToFront) Named<QWidget>(this, "GroupBoxColor")->raise();
    for (auto& [box, record] : Boxes)
      if (record == Form.BoxToFront) box->raise();
    if (Form.FocusEditFocus && FocusHolder->isVisible()) FocusHolder->setFocus();
    if (Form.FocusComboBox) ColorSelector->setFocus();
    if (Form.FocusScaleX && ScaleX->isVisible()) ScaleX->setFocus();
    if (Form.FocusListBoxFace && FaceList->isVisible()) FaceList->setFocus();
    if (Form.FocusCheckListBoxClosed && ShellList->isVisible()) ShellList->setFocus();
    Form.ColorBoxToFront = Form.FocusEditFocus = Form.FocusComboBox = Form.FocusScaleX = Form.FocusListBoxFace =
        Form.FocusCheckListBoxClosed = false;
    Form.BoxToFront = nullptr;
    Later.disable();
    ViewArea_->update();
  });
}
