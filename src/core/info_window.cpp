#include "core/info_window.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/info_form.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace {

// The product picture: the program's initial on a plate.
QPixmap ProductPicture() {
  QPixmap picture(96, 96);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x20, 0x50, 0x90));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(4, 4, 88, 88), 12, 12);
  QFont font = ui::qt::Tahoma(64);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(4, 4, 88, 88), Qt::AlignCenter, "Z");
  return picture;
}

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TForma" && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

TFormaInfoWindow::TFormaInfoWindow(TFormaInfo& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(394, 174);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  auto* top = new QHBoxLayout;
  outer->addLayout(top, 1);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  ImageProduct = new QLabel(panel);
  ImageProduct->setObjectName("ImageProduct");
  ImageProduct->setPixmap(ProductPicture());
  panelLayout->addWidget(ImageProduct);
  top->addWidget(panel);

  auto* texts = new QVBoxLayout;
  VersionTitle = new QLabel(this);
  VersionTitle->setObjectName("VersionTitle");
  QFont titleFont = VersionTitle->font();
  titleFont.setBold(true);
  VersionTitle->setFont(titleFont);
  texts->addWidget(VersionTitle);
  StaticTextRights = new QLabel(this);
  StaticTextRights->setObjectName("StaticTextRights");
  StaticTextRights->setWordWrap(true);
  texts->addWidget(StaticTextRights, 1);
  top->addLayout(texts, 1);

  SpeedButtonExit = new QPushButton(this);
  SpeedButtonExit->setObjectName("SpeedButtonExit");
  SpeedButtonExit->setDefault(true);
  outer->addWidget(SpeedButtonExit);
  connect(SpeedButtonExit, &QPushButton::clicked, this, [this] { Form.SpeedButtonExitClick(); });
  publishControls();
  refresh();
}

void TFormaInfoWindow::refresh() {
  setWindowTitle(QString::fromStdString(Form.Title()));
  VersionTitle->setText(QString::fromStdString(Form.VersionTitle.Caption));
  StaticTextRights->setText(QString::fromStdString(Form.StaticTextRights.Caption));
  if (auto it = Form.Texts.find("SpeedButtonExit"); it != Form.Texts.end())
    SpeedButtonExit->setText(QString::fromStdString(it->second.Caption));
}

void TFormaInfoWindow::showEvent(QShowEvent* e) {
  Form.FormShow();
  refresh();
  QRect around = MainWindow() ? MainWindow()->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
  if (around.isValid()) move(around.center() - rect().center());
  FormWindow::showEvent(e);
}

void TFormaInfoWindow::keyPressEvent(QKeyEvent* e) {
  int key = ui::qt::VirtualKey(e->key(), e->modifiers());
  Form.FormKeyDown(key);
  if (key == 0) return;
  FormWindow::keyPressEvent(e);
}

void TFormaInfoWindow::reject() { Form.SpeedButtonExitClick(); }
