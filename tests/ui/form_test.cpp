#include "ui/form.h"

#include <gtest/gtest.h>

#include "ui/colors.h"
#include "ui/testing/test_platform.h"

namespace form_test {

std::vector<std::string> Names(const ui::FormList& list) {
  std::vector<std::string> names;
  for (const ui::Form* f : list.forms()) names.push_back(f->ClassName());
  return names;
}

TEST(FormList, StartsInCreationOrderAndMovesTheActivatedFormToTheFront) {
  ui::FormList list;
  ui::Form a("A"), b("B"), c("C"), d("D");
  for (ui::Form* f : {&a, &b, &c, &d}) list.add(*f);
  list.add(b);  // once only
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C", "D"}));
  list.activated(c);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C", "A", "B", "D"}));
  list.activated(c);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C", "A", "B", "D"}));
  list.activated(d);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"D", "C", "A", "B"}));
}

TEST(FormList, TheFrontIsTheShownFormActivatedLast) {
  ui::FormList list;
  ui::Form a("A"), b("B"), c("C");
  for (ui::Form* f : {&a, &b, &c}) list.add(*f);
  EXPECT_EQ(list.front(), nullptr);  // nothing shown
  b.Show();
  c.Show();
  EXPECT_EQ(list.front(), &b);
  list.activated(c);
  list.activated(a);  // activated but hidden: passed over
  EXPECT_EQ(list.front(), &c);
  a.Show();
  EXPECT_EQ(list.front(), &a);
  EXPECT_EQ(list.front(&a), &c);
  c.Hide();
  EXPECT_EQ(list.front(&a), &b);
}

TEST(FormList, AFormLeavesItsListWhenDestroyed) {
  ui::FormList list;
  ui::Form a("A");
  {
    ui::Form b("B");
    list.add(a);
    list.add(b);
    EXPECT_EQ(b.List, &list);
  }
  EXPECT_EQ(Names(list), std::vector<std::string>{"A"});
}

TEST(FormList, FocusThroughTheViewActivatesTheForm) {
  ui::FormList list;
  ui::Form a("A"), b("B");
  list.add(a);
  list.add(b);
  ui::testing::RecordingView view(b);
  b.SetFocus();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A"}));
}

TEST(Form, ShowHideAndCaptionReachTheViewWhenThereIsOne) {
  ui::Form f("F");
  f.Show();
  EXPECT_TRUE(f.Visible());
  f.Hide();
  EXPECT_FALSE(f.Visible());
  ui::testing::RecordingView view(f);
  f.Show();
  f.SetCaption("Zarno");
  f.Repaint();
  EXPECT_TRUE(view.Shown);
  EXPECT_EQ(view.Caption, "Zarno");
  EXPECT_EQ(f.Caption, "Zarno");
  EXPECT_EQ(view.Repaints, 1);
}

TEST(Colors, ToolkitNumbersAreBlueGreenRed) {
  struct Case {
    ui::Color c;
    int r, g, b;
  } cases[] = {{255, 255, 0, 0},        {16711680, 0, 0, 255}, {0x00FF00, 0, 255, 0},
               {0x123456, 0x56, 0x34, 0x12}, {-1, 0, 0, 0},       {0x1000000, 0, 0, 0}};
  for (const auto& c : cases) {
    ui::Rgb rgb = ui::ToRgb(c.c);
    EXPECT_EQ(rgb.r, c.r) << c.c;
    EXPECT_EQ(rgb.g, c.g) << c.c;
    EXPECT_EQ(rgb.b, c.b) << c.c;
    if (c.c >= 0 && c.c <= 0xFFFFFF) {
      EXPECT_EQ(ui::FromRgb(c.r, c.g, c.b), c.c);
    }
  }
}

}  // namespace form_test
