// The file manager's window: a stay-on-top tool window with the controls and
// texts of the map, bound to the form.
#include "core/manager_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWheelEvent>
#include <cstdlib>

#include "core/daten_form.h"
#include "core/manager_form.h"
#include "core/settings_form.h"
#include "support/world.h"

namespace manager_window_test {

struct ManagerWindowWorld {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaManager& manager = world.create<TFormaManager>();
  TFormaManagerWindow window{manager};
  TFormaSettings& settings = world.create<TFormaSettings>();
  ManagerWindowWorld() {
    world.Platform.advance(1000);
    settings.SetLanguage(2);
  }
};

TEST(ManagerWindow, AHiddenStayOnTopToolWindowWithTheMappedControls) {
  ManagerWindowWorld w;
  TFormaManagerWindow& window = w.window;
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  for (const char* name : {"ComboBoxDirctory", "ListBox", "LabelEditTrue", "LabelEditFalse", "LabelEditCount",
                           "ComboBoxExt", "LabelExt", "ButtonDirectory", "ProgressBar", "FileOpen", "ClientAdd",
                           "ClientClear", "DirectFiles", "Panel"})
    EXPECT_TRUE(w.manager.Controls.contains(name)) << name;

  const auto labelOf = [&](const char* edit) {
    auto* e = window.findChild<QLineEdit*>(edit);
    for (QLabel* l : window.findChildren<QLabel*>())
      if (l->buddy() == e) return l->text().toStdString();
    return std::string("<none>");
  };
  EXPECT_EQ(labelOf("LabelEditTrue"), "Этот текст должен быть");
  EXPECT_EQ(labelOf("LabelEditFalse"), "Этого текста не должно быть");
  EXPECT_EQ(labelOf("LabelEditCount"), "Найдено");
  EXPECT_EQ(window.findChild<QLabel*>("LabelExt")->text().toStdString(), "Тип файла");
  EXPECT_EQ(window.findChild<QPushButton*>("ButtonDirectory")->text().toStdString(), "Дерево папок");
  QStringList types;
  auto* ext = window.findChild<QComboBox*>("ComboBoxExt");
  for (int i = 0; i < ext->count(); ++i) types << ext->itemText(i);
  EXPECT_EQ(types.join(",").toStdString(), ",dxf,pdf,zo,step,stl,stp,txt");

  w.manager.Show();
  EXPECT_TRUE(window.isVisible());
  EXPECT_GE(window.width(), TFormaManager::MinWidth);
  EXPECT_GE(window.height(), TFormaManager::MinHeight);
}

TEST(ManagerWindow, TheListFiltersOpensAndZoomsThroughTheForm) {
  ManagerWindowWorld w;
  TempFolder tree;
  for (const char* name : {"Kunde Meier/Welle 40.zo", "Kunde Meier/Flansch.zo", "Kunde Schulz/Welle 60.zo",
                           "Kunde Schulz/Deckel.zo", "Kunde Schulz/Zeichnung.dxf"})
    WriteFile(tree.path(name), "");
  w.manager.Show();
  w.manager.PresetExtension("zo");
  w.world.Platform.answerFolder(tree.path().substr(0, tree.path().size() - 1));
  w.window.findChild<QPushButton*>("ButtonDirectory")->click();
  auto* list = w.window.findChild<QListWidget*>("ListBox");
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentRow(), 0);

  auto* include = w.window.findChild<QLineEdit*>("LabelEditTrue");
  include->setText("welle");
  emit include->textEdited("welle");
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(w.window.findChild<QLineEdit*>("LabelEditCount")->text().toStdString(), "2");
  auto* history = w.window.findChild<QComboBox*>("ComboBoxDirctory");
  EXPECT_EQ(history->count(), 1);

  // Ctrl with the wheel turned back makes the list's font larger.
  const int before = w.manager.ListBoxFontSize;
  QWheelEvent wheel(QPointF(5, 5), list->viewport()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list->viewport(), &wheel);
  EXPECT_EQ(w.manager.ListBoxFontSize, before + 2);
  EXPECT_EQ(list->font().pixelSize(), before + 2);

  list->setCurrentRow(1);
  EXPECT_EQ(w.manager.ListBox.ItemIndex, 1);
  if (const char* png = std::getenv("ZARNO_MANAGER_PNG")) {
    w.window.resize(700, 450);
    w.window.grab().save(png);
    auto* menu = w.window.findChild<QMenu*>("PopupMenu");
    w.manager.PopupMenuPopup();
    menu->adjustSize();
    menu->grab().save(QString(png).replace(".png", "-popup.png"));
  }
}

}  // namespace manager_window_test
