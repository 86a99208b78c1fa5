// The hole list the main window takes from the extracted elements.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "model_forms.h"

namespace model_holes_test {

using modeltest::ModelForms;
constexpr double kPi = std::numbers::pi;

struct Element {
  double type;
  std::array<double, 5> g;
};

void Store(TFormaModel& m, const std::vector<Element>& elements) {
  for (const Element& e : elements) {
    ASSERT_TRUE(m.AppendExtractedElement());
    m.CurrentExtractedElement->ElementType = e.type;
    m.CurrentExtractedElement->Geometry = e.g;
  }
}

TEST(ModelHoleList, ClosedArcsOnceLargestFirst) {
  struct Case {
    const char* name;
    std::vector<Element> elements;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"full circles of either sense, largest first, each once",
       {{2, {0, 0, 5, 0, 2 * kPi}}, {2, {9, 9, -12.5, 2 * kPi, 0}}, {2, {30, 0, 5, 0, 2 * kPi}},
        {2, {1, 1, 0.25, 1, 1 + 2 * kPi}}},
       {"25", "10", "0.5"}},
      {"a half circle, a line, a zero radius and an arc open by more than 0.001 give nothing",
       {{2, {0, 0, 5, 0, kPi}}, {1, {0, 0, 10, 0, 0}}, {2, {0, 0, 0, 0, 2 * kPi}}, {2, {0, 0, 100, 0, 2 * kPi - 2e-5}}},
       {}},
      {"ends within 0.001 count as closed; three decimals",
       {{2, {0, 0, 100, 0, 2 * kPi - 5e-6}}, {2, {0, 0, 3.12345, 0, 2 * kPi}}},
       {"200", "6.247"}},
      {"equal numbers written alike are listed once",
       {{2, {0, 0, 4.0000001, 0, 2 * kPi}}, {2, {5, 5, 4, 0, 2 * kPi}}},
       {"8"}},
  };
  for (const Case& c : cases) {
    ModelForms f;
    Store(f.model, c.elements);
    f.model.ListBoxDrill.Items = {"stale"};
    f.model.FillModelHoleList();
    EXPECT_EQ(f.model.ListBoxDrill.Items, c.list) << c.name;
  }
}

TEST(ModelHoleList, EmptyStoreLeavesTheListAlone) {
  ModelForms f;
  f.model.ListBoxDrill.Items = {"12"};
  f.model.FillModelHoleList();
  EXPECT_EQ(f.model.ListBoxDrill.Items, std::vector<std::string>{"12"});
}

TEST(ModelHoleList, EmptySlotsAreSkipped) {
  ModelForms f;
  Store(f.model, {{2, {0, 0, 3, 0, 2 * kPi}}, {2, {0, 0, 7, 0, 2 * kPi}}});
  f.model.ExtractedElements[1].reset();
  f.model.FillModelHoleList();
  EXPECT_EQ(f.model.ListBoxDrill.Items, std::vector<std::string>{"14"});
}

}  // namespace model_holes_test
