// The hole box and the blank box of the model window: the menu item lists
// the diameters in the box at the lower right of the view, a tick or a
// typed position marks the holes, "Закрыть" ("Cancel") puts the box out of sight; the
// blank box offers its three items.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "model3d/model_forms.h"
#include "model3d/model_window.h"

namespace model_holes_window_test {

using P = TFormaModel::PointT;
constexpr double kPi = std::numbers::pi;

// A plate seen as the hole finder sees it: its top face picked, two holes
// of 6 (each rim in halves) and one of 12.5 along Z.
struct Shown : modeltest::ModelForms {
  TFormaModelWindow window{model};
  Shown() {
    EXPECT_TRUE(model.AppendFace());
    model.Faces[1].Planar = 1;
    model.Faces[1].Normal = {0, 0, 1};
    model.PickedFace = 1;
    for (const auto& [center, radius, sweep] :
         {std::tuple{P{0, 0, 0}, 3.0, kPi}, {P{0, 0, 0}, 3.0, kPi}, {P{20, 0, 0}, 3.0, 2 * kPi},
          {P{40, 0, 0}, 6.25, 2 * kPi}}) {
      EXPECT_TRUE(model.AppendCircleEdge());
      auto& e = model.CircleEdges[static_cast<std::size_t>(model.CircleEdgeCount)];
      e.Axis = {0, 0, 1};
      e.Center = center;
      e.Radius = radius;
      e.Sweep = sweep;
    }
    for (const P& v : {P{-10, -5, 0}, P{50, 5, 10}}) {
      EXPECT_TRUE(model.AppendLoopVertex());
      auto& lv = model.LoopVertices[static_cast<std::size_t>(model.LoopVertexCount)];
      lv.X = v.X, lv.Y = v.Y, lv.Z = v.Z;
    }
    model.ModelBox = {50, 5, 10, -10, -5, 0};
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    window.refresh();
  }
  ~Shown() { window.hide(); }
  std::vector<std::int32_t> Marked() const {
    std::vector<std::int32_t> marked;
    for (std::int32_t i = 1; i <= model.CircleEdgeCount; ++i)
      if (model.CircleEdges[static_cast<std::size_t>(i)].HoleMark == 1) marked.push_back(i);
    return marked;
  }
};

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

TEST(ModelHolesWindow, TheMenuItemListsTheHolesInTheBoxAtTheLowerRight) {
  Shown w;
  auto* box = w.window.findChild<QGroupBox*>("GroupBoxSelectDrill");
  auto* item = w.window.findChild<QAction*>("PDrill");
  auto* list = w.window.findChild<QListWidget*>("CheckListBoxDrill");
  auto* position = w.window.findChild<QLineEdit*>("EditDrill");
  auto* all = w.window.findChild<QCheckBox*>("CheckBoxDrill");
  auto* close = w.window.findChild<QPushButton*>("ButtonSelectDrillClose");
  for (QObject* control : std::initializer_list<QObject*>{box, item, list, position, all, close})
    ASSERT_NE(control, nullptr);
  EXPECT_FALSE(box->isVisible());
  ASSERT_TRUE(item->isEnabled()) << "a plane face is picked";
  item->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(Texts(list), (QStringList{"6", "12.5"}));
  EXPECT_EQ(position->placeholderText(), "x y z");

  // Above the info line at the lower right of the view, whole, and its
  // controls side by side within it, none over another.
  const QWidget* area = box->parentWidget();
  const QWidget* info = w.window.findChild<QWidget*>("PanelInfo");
  EXPECT_EQ(box->geometry().right() + 1, area->width() - 10);
  EXPECT_EQ(box->geometry().bottom() + 1, area->height() - 10);
  EXPECT_TRUE(area->rect().contains(box->geometry()));
  EXPECT_LT(box->mapTo(&w.window, QPoint(0, box->height())).y(), info->mapTo(&w.window, QPoint(0, 0)).y());
  const std::vector<QWidget*> parts{list, position, all, close};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(box->rect().contains(parts[i]->geometry())) << parts[i]->objectName().toStdString();
    EXPECT_GE(parts[i]->width(), parts[i]->sizeHint().width()) << parts[i]->objectName().toStdString();
    for (std::size_t k = i + 1; k < parts.size(); ++k)
      EXPECT_FALSE(parts[i]->geometry().intersects(parts[k]->geometry()))
          << parts[i]->objectName().toStdString() << " over " << parts[k]->objectName().toStdString();
  }
  if (const char* path = std::getenv("ZARNO_MODEL_PNG")) w.window.grab().save(QString(path) + "-holes.png");

  // A tick marks the pieces of that diameter; a typed position narrows them.
  list->item(0)->setCheckState(Qt::Checked);
  QApplication::processEvents();
  EXPECT_EQ(w.model.CheckListBoxDrill.Checked, (std::vector<bool>{true, false}));
  EXPECT_EQ(w.Marked(), (std::vector<std::int32_t>{1, 2, 3}));
  position->setFocus();
  position->insert("x20");
  QApplication::processEvents();
  EXPECT_EQ(w.model.EditDrill.Text, "x20");
  EXPECT_EQ(w.Marked(), std::vector<std::int32_t>{3});
  // A click in the position marks again.
  w.model.ClearHoleMarks();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), position->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(position, &press);
  EXPECT_EQ(w.Marked(), std::vector<std::int32_t>{3});

  // "Показать все" ("Show all") ticks every diameter.
  all->click();
  QApplication::processEvents();
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(w.Marked(), std::vector<std::int32_t>{3});
  position->clear();
  position->insert(" ");
  QApplication::processEvents();
  EXPECT_EQ(w.Marked(), (std::vector<std::int32_t>{1, 2, 3, 4}));

  // The menu item again starts afresh; "Закрыть" ("Cancel") hides the box, and the marks go.
  item->trigger();
  QApplication::processEvents();
  EXPECT_EQ(position->text(), "");
  EXPECT_FALSE(all->isChecked());
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(w.Marked().empty());
  all->click();
  QApplication::processEvents();
  ASSERT_EQ(w.Marked().size(), 4u);
  close->click();
  QApplication::processEvents();
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(w.Marked().empty());
}

TEST(ModelHolesWindow, TheBlankBoxOffersItsThreeItems) {
  Shown w;
  auto* blank = w.window.findChild<QComboBox*>("ComboBoxBlock");
  ASSERT_NE(blank, nullptr);
  ASSERT_EQ(blank->count(), 3);
  EXPECT_EQ(blank->itemText(0).toStdString(), "Body of rotation");
  EXPECT_EQ(blank->itemText(1).toStdString(), "Rectangle");
  EXPECT_EQ(blank->itemText(2).toStdString(), " ");
  EXPECT_TRUE(blank->isEnabled()) << "the model has faces";

  emit blank->activated(1);
  EXPECT_EQ(w.model.BlankBox.MinX, -12);
  EXPECT_EQ(w.model.BlankBox.MaxZ, 12);
  emit blank->activated(0);
  EXPECT_EQ(w.model.BlankBox.MinX, NoValue);
  EXPECT_NEAR(w.model.BlankStart.X, -12, 1e-9);
  EXPECT_NEAR(w.model.BlankLength, 64, 1e-9);
  blank->setCurrentIndex(2);
  emit blank->activated(2);
  EXPECT_EQ(w.model.BlankRadius, NoValue);
  EXPECT_EQ(blank->currentIndex(), -1) << "no item chosen";
}

}  // namespace model_holes_window_test
