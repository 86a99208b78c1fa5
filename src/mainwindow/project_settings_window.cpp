#include "mainwindow/project_settings_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "mainwindow/project_settings_form.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace {

QString Text(const TFormaProjectSettings& form, const char* control, const char* design) {
  auto it = form.Texts.find(control);
  return it != form.Texts.end() && !it->second.Caption.empty() ? QString::fromStdString(it->second.Caption)
                                                               : QString::fromUtf8(design);
}

std::vector<std::string> LinesOf(const QString& text) {
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

QString TextOf(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << QString::fromStdString(line);
  return list.join('\n');
}

}  // namespace

TFormaProjectSettingsWindow::TFormaProjectSettingsWindow(TFormaProjectSettings& form, QWidget* parent)
    : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumSize(360, 240);
  resize(420, 320);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  SpeedButtonParam = new QPushButton(this);
  SpeedButtonParam->setObjectName("SpeedButtonParam");
  layout->addWidget(SpeedButtonParam);
  connect(SpeedButtonParam, &QPushButton::clicked, this, [this] { Form.SpeedButtonParamClick(); });

  MemoParam = new QPlainTextEdit(this);
  MemoParam->setObjectName("MemoParam");
  MemoParam->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoParam->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoParam->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoParam->installEventFilter(this);
  MemoParam->viewport()->installEventFilter(this);
  layout->addWidget(MemoParam, 1);
  connect(MemoParam, &QPlainTextEdit::textChanged, this, [this] {
    if (Loading) return;
    Form.MemoParam.Lines = LinesOf(MemoParam->toPlainText());
    Form.MemoParamChange();
  });

  SpeedButtonActiv = new QToolButton(this);
  SpeedButtonActiv->setObjectName("SpeedButtonActiv");
  SpeedButtonActiv->setCheckable(true);
  SpeedButtonActiv->setToolButtonStyle(Qt::ToolButtonTextOnly);
  SpeedButtonActiv->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(SpeedButtonActiv);
  connect(SpeedButtonActiv, &QToolButton::clicked, this, [this](bool down) {
    Form.SpeedButtonActiv.Checked = down;
    Form.SpeedButtonActivClick();
  });

  // Del does nothing in this window, in the memo too.
  ActionDelete = ui::qt::WindowAction(this, "ActionDelete", QKeySequence::Delete);
  connect(ActionDelete, &QAction::triggered, this, [this] { Form.ActionDeleteExecute(); });

  publishControls();
  refresh();
  ui::qt::CenterOnScreen(this);
}

void TFormaProjectSettingsWindow::refresh() {
  setWindowTitle(QString::fromStdString(Form.Title()));
  SpeedButtonParam->setText(Text(Form, "SpeedButtonParam", "Все параметры"));
  SpeedButtonActiv->setText(Text(Form, "SpeedButtonActiv", "Активировать трансформацию"));
  SpeedButtonActiv->setChecked(Form.SpeedButtonActiv.Checked);
  if (LinesOf(MemoParam->toPlainText()) != Form.MemoParam.Lines) {
    Loading = true;
    MemoParam->setPlainText(TextOf(Form.MemoParam.Lines));
    Loading = false;
  }
  QFont font = MemoParam->font();
  if (font.pointSize() != Form.MemoFontSize) {
    font.setPointSize(Form.MemoFontSize);
    MemoParam->setFont(font);
  }
}

bool TFormaProjectSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoParam && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      // The editor would take Del before any shortcut: the action takes it.
      if (event->type() == QEvent::KeyPress) ActionDelete->trigger();
      event->accept();
      return true;
    }
    if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
      keyPressEvent(key);
      return true;
    }
  }
  if (watched == MemoParam->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      Form.MemoMouseWheel(wheel->angleDelta().y());
      refresh();
      return true;
    }
  }
  return FormWindow::eventFilter(watched, event);
}

void TFormaProjectSettingsWindow::keyPressEvent(QKeyEvent* event) {
  int key = ui::qt::VirtualKey(event->key(), event->modifiers());
  Form.FormKeyDown(key);
  if (key == 0) return;
  FormWindow::keyPressEvent(event);
}
