// The index of world boxes that tells which shapes a view may show: it must
// name exactly the boxes that looking at each one would, in order.
#include "core/box_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace box_index_test {

using kernel::AffineView;
using kernel::BoxIndex;
using kernel::BoxList;
using kernel::WorldBox;

constexpr double kMargin = 16;
constexpr int kWidth = 200, kHeight = 100;

// The plain view: world (x, y) at pixel (x, -y) shifted by (ox, oy), scaled.
AffineView Plain(double scale, double ox, double oy) { return {scale, 0, 0, ox, 0, -scale, 0, oy}; }

// A turned and tilted view, as the main window's.
AffineView Turned(double scale, double turn, double tilt, double ox, double oy) {
  const double c = std::cos(turn), s = std::sin(turn), cx = std::cos(tilt), sx = std::sin(tilt);
  return {scale * c, -scale * s, 0, ox, -scale * s * cx, -scale * c * cx, -scale * sx, oy};
}

// Whether the box meets the picture, looking at its eight corners.
bool Meets(const AffineView& v, const WorldBox& b) {
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (double x : {b.minX, b.maxX})
    for (double y : {b.minY, b.maxY})
      for (double z : {b.minZ, b.maxZ}) {
        const double sx = v.xx * x + v.xy * y + v.xz * z + v.x0, sy = v.yx * x + v.yy * y + v.yz * z + v.y0;
        minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy), maxY = std::max(maxY, sy);
      }
  return maxX >= -kMargin && minX <= kWidth + kMargin && maxY >= -kMargin && minY <= kHeight + kMargin;
}

// The numbers the index names for the view; every number that draws
// something when it says all of them do.
std::vector<std::int32_t> Named(const BoxIndex& index, const AffineView& view, const std::vector<bool>& draws) {
  std::vector<std::int32_t> numbers;
  if (!index.Meeting(view, kWidth, kHeight, kMargin, numbers)) {
    EXPECT_TRUE(numbers.empty());
    for (std::int32_t i = 0; i < index.Size(); ++i)
      if (draws[static_cast<std::size_t>(i)]) numbers.push_back(i);
  }
  return numbers;
}

// A drawing of 100 to 2,100 boxes over 1,000 by 600, a tenth of them large,
// each added to list too.
std::vector<WorldBox> RandomDrawing(std::mt19937& random, BoxList& list) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<WorldBox> boxes;
  const int count = 100 + static_cast<int>(unit(random) * 2000);
  for (int i = 0; i < count; ++i) {
    const double size = unit(random) < 0.1 ? 800 * unit(random) : 10 * unit(random);
    const double x = 1000 * unit(random), y = 600 * unit(random);
    boxes.push_back({x, y, 0, x + size * unit(random), y + size * unit(random), 0});
    list.Add(boxes.back());
  }
  return boxes;
}

TEST(BoxIndex, NamesTheBoxesThatMeetThePictureWithItsMargin) {
  // One unit a pixel, world (0, 0) at pixel (0, 100): the picture shows x
  // from 0 to 200 and y from 0 to 100, 16 more on every side.
  const AffineView view = Plain(1, 0, 100);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    WorldBox box;
    bool named;
  } cases[] = {
      {"inside", {10, 10, 0, 20, 20, 0}, true},
      {"across the left edge", {-50, 10, 0, 5, 20, 0}, true},
      {"within the margin on the left", {-30, 10, 0, -15, 20, 0}, true},
      {"beyond the margin on the left", {-30, 10, 0, -17, 20, 0}, false},
      {"beyond the margin on the right", {217, 10, 0, 300, 20, 0}, false},
      {"within the margin above", {10, 100, 0, 20, 115, 0}, true},
      {"beyond the margin above", {10, 117, 0, 20, 130, 0}, false},
      {"beyond the margin below", {10, -40, 0, 20, -17, 0}, false},
      {"around the whole picture", {-1000, -1000, 0, 1000, 1000, 0}, true},
      {"a point inside", {50, 50, 0, 50, 50, 0}, true},
      {"not a number", {nan, 0, 0, 1, 1, 0}, true},
      {"endless", {-inf, 0, 0, 1, 1, 0}, true},
      {"beyond a float", {1e200, 0, 0, 1e201, 1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxList list;
    // A box far off keeps the index from showing everything.
    list.Add({5000, 5000, 0, 5001, 5001, 0});
    list.Add(c.box);
    const BoxIndex index(list);
    std::vector<std::int32_t> numbers;
    ASSERT_TRUE(index.Meeting(view, kWidth, kHeight, kMargin, numbers));
    EXPECT_EQ(numbers, c.named ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
  }
}

TEST(BoxIndex, ShapesAnywhereAreAlwaysNamedAndThoseDrawingNothingNever) {
  BoxList list;
  list.AddNothing();
  list.Add({5000, 5000, 0, 5001, 5001, 0});
  list.AddAnywhere();
  list.AddNothing();
  const BoxIndex index(list);
  std::vector<std::int32_t> numbers;
  ASSERT_TRUE(index.Meeting(Plain(1, 0, 100), kWidth, kHeight, kMargin, numbers));
  EXPECT_EQ(numbers, std::vector<std::int32_t>{2});
  // Only shapes anywhere or none: every one is visited.
  BoxList looseList;
  looseList.AddAnywhere();
  looseList.AddNothing();
  const BoxIndex loose(looseList);
  EXPECT_FALSE(loose.Meeting(Plain(1, 0, 100), kWidth, kHeight, kMargin, numbers));
  const BoxIndex empty;
  EXPECT_FALSE(empty.Meeting(Plain(1, 0, 100), kWidth, kHeight, kMargin, numbers));
  // A view that is no view names nothing but the shapes anywhere.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(index.Meeting(Plain(nan, 0, 100), kWidth, kHeight, kMargin, numbers));
  EXPECT_EQ(numbers, std::vector<std::int32_t>{2});
}

TEST(BoxIndex, AgreesWithLookingAtEveryBoxOnRandomDrawingsAndViews) {
  std::mt19937 random(47);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int drawing = 0; drawing < 20; ++drawing) {
    SCOPED_TRACE("drawing " + std::to_string(drawing));
    // Clustered small shapes, a few long ones and some without a place.
    const int count = 200 + static_cast<int>(unit(random) * 3000);
    const double spread = 10 + unit(random) * 1000;
    BoxList list;
    std::vector<WorldBox> boxes;
    std::vector<bool> draws, anywhere;
    for (int i = 0; i < count; ++i) {
      const double kind = unit(random);
      if (kind < 0.02) {
        list.AddNothing();
        boxes.push_back({});
        draws.push_back(false);
        anywhere.push_back(false);
        continue;
      }
      if (kind < 0.04) {
        list.AddAnywhere();
        boxes.push_back({});
        draws.push_back(true);
        anywhere.push_back(true);
        continue;
      }
      const double size = kind < 0.1 ? spread * unit(random) * 2 : spread * unit(random) * 0.02;
      const double x = (unit(random) - 0.5) * spread, y = (unit(random) - 0.5) * spread * 0.6;
      const double z = drawing % 2 ? (unit(random) - 0.5) * spread * 0.1 : 0;
      const WorldBox b{x, y, z, x + size * unit(random), y + size * unit(random), z + size * unit(random) * 0.1};
      list.Add(b);
      boxes.push_back(b);
      draws.push_back(true);
      anywhere.push_back(false);
    }
    const BoxIndex index(std::move(list));
    for (int v = 0; v < 20; ++v) {
      const double scale = std::exp((unit(random) - 0.3) * 6) * kWidth / spread;
      const double turn = v % 3 ? 0 : unit(random) * 2 * std::numbers::pi;
      const double tilt = v % 3 == 2 ? unit(random) * std::numbers::pi / 2 : 0;
      const AffineView view =
          Turned(scale, turn, tilt, kWidth * (unit(random) * 2 - 0.5), kHeight * (unit(random) * 2 - 0.5));
      std::vector<std::int32_t> expected;
      for (int i = 0; i < count; ++i)
        if (anywhere[static_cast<std::size_t>(i)] ||
            (draws[static_cast<std::size_t>(i)] && Meets(view, boxes[static_cast<std::size_t>(i)])))
          expected.push_back(i);
      ASSERT_EQ(Named(index, view, draws), expected) << "view " << v << " scale " << scale;
    }
  }
}

// The boxes near a point, seen from above: those within the distance of it,
// ascending, those that may be anywhere always, those drawing nothing never.
TEST(BoxIndex, NamesTheBoxesWithinADistanceOfAPoint) {
  struct Case {
    const char* name;
    double x, y, distance;
    std::vector<std::int32_t> named;
  } cases[] = {
      {"inside the first box", 15, 15, 0, {1, 3}},
      {"exactly the distance to the right", 25, 15, 5, {1, 3}},
      {"just short of it", 25, 15, 4.9, {3}},
      {"off a corner, by the diagonal", 23, 24, 5, {1, 3}},
      {"off a corner, short of the diagonal", 23, 24, 4.9, {3}},
      {"between both boxes", 60, 15, 40, {1, 2, 3}},
      {"heights do not count", 100, 15, 0, {2, 3}},
  };
  BoxList list;
  list.AddNothing();
  list.Add({10, 10, 0, 20, 20, 0});
  list.Add({100, 10, -50, 110, 20, -40});
  list.AddAnywhere();
  const BoxIndex index(std::move(list));
  for (const Case& c : cases) {
    std::vector<std::int32_t> numbers;
    index.Within(c.x, c.y, c.distance, numbers);
    EXPECT_EQ(numbers, c.named) << c.name;
  }

  // On random drawings, what looking at every box gives.
  std::mt19937 random(74);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int drawing = 0; drawing < 10; ++drawing) {
    BoxList drawn;
    const std::vector<WorldBox> boxes = RandomDrawing(random, drawn);
    const BoxIndex many(std::move(drawn));
    const int count = static_cast<int>(boxes.size());
    for (int look = 0; look < 30; ++look) {
      const double x = 1200 * unit(random) - 100, y = 800 * unit(random) - 100, distance = 100 * unit(random);
      std::vector<std::int32_t> expected, numbers;
      for (int i = 0; i < count; ++i) {
        const WorldBox& b = boxes[static_cast<std::size_t>(i)];
        const double gapX = std::max({b.minX - x, x - b.maxX, 0.0}), gapY = std::max({b.minY - y, y - b.maxY, 0.0});
        if (gapX * gapX + gapY * gapY <= distance * distance) expected.push_back(i);
      }
      many.Within(x, y, distance, numbers);
      ASSERT_EQ(numbers, expected) << "drawing " << drawing << ", look " << look;
    }
  }
}

// The boxes meeting a box, seen from above, as the checks of a contour ask:
// every one that meets it (those that may be anywhere always), none twice,
// none that lies clear of it by more than a float's rounding, whatever the
// extent of the boxes and wherever the question comes from.
TEST(BoxIndex, NamesTheBoxesMeetingABoxWhateverTheirExtent) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // A row of boxes of no height along y = 5; a profile whose second half
  // lies a hundredth of a micrometre higher, with the step between; boxes
  // all at one point; boxes far out; a few long boxes over many small ones;
  // boxes that may be anywhere among ordinary ones.
  std::vector<WorldBox> flat, thin, point, far, mixed, anywhere;
  for (int i = 0; i < 400; ++i) {
    const double x = 0.25 * i;
    flat.push_back({x, 5, 0, x + 0.25, 5, 0});
    const double y = i < 200 ? 10 : 10 + 1e-8;
    thin.push_back({x, y, 0, x + 0.25, y, 0});
    point.push_back({3, 4, 0, 3, 4, 0});
    far.push_back({1e29 + 1e24 * i, -1e29, 0, 1e29 + 1e24 * (i + 1), -1e29 + 1e24, 0});
    mixed.push_back(i % 100 == 0 ? WorldBox{-500, i * 0.1, 0, 500, i * 0.1 + 1, 0}
                                 : WorldBox{x, 0.1 * (i % 17), 0, x + 0.2, 0.1 * (i % 17) + 0.2, 0});
    anywhere.push_back(i % 50 == 0 ? WorldBox{nan, 0, 0, 1, 1, 0}
                       : i % 50 == 1 ? WorldBox{-inf, 0, 0, inf, 1, 0}
                       : i % 50 == 2 ? WorldBox{1e200, 0, 0, 1e201, 1, 0}
                                     : WorldBox{x, 1, 0, x + 0.25, 2, 0});
  }
  thin.push_back({50, 10, 0, 50, 10 + 1e-8, 0});
  struct Query {
    const char* name;
    double minX, minY, maxX, maxY;
  };
  const Query queries[] = {
      {"around a point of the row", 10.1, 4.9, 10.2, 5.1},
      {"touching the row from above", 10.1, 5, 10.2, 6},
      {"a hair above the row", 10.1, 5 + 1e-6, 10.2, 6},
      {"on the profile's lower half, under the step", 20, 10 - 1e-9, 30, 10 + 1e-9},
      {"between the profile's two levels", 20, 10 + 4e-9, 80, 10 + 6e-9},
      {"at the step", 49.9, 10 + 0.5e-8, 50.1, 10 + 0.5e-8},
      {"far to the right", 1e300, 0, inf, 10},
      {"far below", -10, -1e300, 10, -1e299},
      {"everywhere", -inf, -inf, inf, inf},
      {"bounds that are not numbers", nan, 4, 20, nan},
      {"upside down", 10, 10, 0, 0},
      {"among the far boxes", 1e29 + 3.5e25, -1e29, 1e29 + 3.6e25, -1e29 + 1},
      {"across the long boxes only", 200, 3, 300, 4},
  };
  struct Set {
    const char* name;
    const std::vector<WorldBox>& boxes;
  };
  const Set sets[] = {{"flat", flat},   {"a nanometre thin", thin}, {"one point", point},
                      {"far out", far}, {"long over small", mixed}, {"anywhere among them", anywhere}};
  auto open = [](double v, double side) { return std::isnan(v) ? side : v; };
  auto isAnywhere = [](const WorldBox& b) {
    for (double v : {b.minX, b.minY, b.maxX, b.maxY})
      if (!(std::fabs(v) <= 1e30)) return true;
    return false;
  };
  for (const Set& set : sets)
    for (double perCell : {1.0, 16.0})
      for (const Query& q : queries) {
        SCOPED_TRACE(std::string(set.name) + ", " + q.name + ", " + std::to_string(perCell) + " a cell");
        BoxList list;
        for (const WorldBox& b : set.boxes) list.Add(b);
        const BoxIndex index(std::move(list), perCell);
        const double minX = open(q.minX, -inf), minY = open(q.minY, -inf), maxX = open(q.maxX, inf),
                     maxY = open(q.maxY, inf);
        std::vector<int> visits(set.boxes.size(), 0);
        EXPECT_FALSE(index.Any(q.minX, q.minY, q.maxX, q.maxY, [&](std::int32_t i) {
          ++visits[static_cast<std::size_t>(i)];
          return false;
        }));
        for (std::size_t i = 0; i < set.boxes.size(); ++i) {
          const WorldBox& b = set.boxes[i];
          // A float holds about seven digits: a box may be taken that much
          // larger, never smaller.
          auto meets = [&](double slack) {
            auto widened = [slack](double v, double towards) { return v + towards * slack * std::max(1.0, std::fabs(v)); };
            return widened(b.maxX, 1) >= minX && widened(b.minX, -1) <= maxX && widened(b.maxY, 1) >= minY &&
                   widened(b.minY, -1) <= maxY;
          };
          ASSERT_LE(visits[i], 1) << "box " << i << " named twice";
          if (isAnywhere(b) || meets(0)) {
            ASSERT_EQ(visits[i], 1) << "box " << i << " meets the box but is not named";
          } else if (!meets(1e-6)) {
            ASSERT_EQ(visits[i], 0) << "box " << i << " lies clear of the box but is named";
          }
        }
      }
}

// A question ends at the first box its visitor takes; on random drawings the
// boxes named are those that looking at every box gives.
TEST(BoxIndex, NamesTheSameBoxesAsLookingAtEachAndStopsWhenAsked) {
  std::mt19937 random(110);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int drawing = 0; drawing < 10; ++drawing) {
    BoxList list;
    const std::vector<WorldBox> boxes = RandomDrawing(random, list);
    const BoxIndex index(std::move(list), drawing % 2 == 0 ? 2 : 16);
    const int count = static_cast<int>(boxes.size());
    for (int look = 0; look < 30; ++look) {
      const double x = 1200 * unit(random) - 100, y = 800 * unit(random) - 100;
      const double w = 100 * unit(random), h = 100 * unit(random);
      std::vector<std::int32_t> expected, named;
      for (int i = 0; i < count; ++i) {
        const WorldBox& b = boxes[static_cast<std::size_t>(i)];
        if (b.maxX >= x && b.minX <= x + w && b.maxY >= y && b.minY <= y + h) expected.push_back(i);
      }
      index.Any(x, y, x + w, y + h, [&](std::int32_t i) {
        named.push_back(i);
        return false;
      });
      std::sort(named.begin(), named.end());
      ASSERT_EQ(named, expected) << "drawing " << drawing << ", look " << look;
      int visits = 0;
      EXPECT_EQ(index.Any(x, y, x + w, y + h, [&](std::int32_t) { return ++visits == 1; }), !expected.empty());
      EXPECT_EQ(visits, expected.empty() ? 0 : 1);
    }
  }
}

// An index answers from the boxes it was made of: a box added to their list
// afterwards is seen by an index made again, never by the one made before.
TEST(BoxIndex, AnIndexKeepsTheBoxesItWasMadeOf) {
  const AffineView view = Plain(1, 0, 100);
  BoxList list;
  list.Add({10, 10, 0, 20, 20, 0});
  list.Add({5000, 5000, 0, 5001, 5001, 0});
  const BoxIndex before(list);
  list.Add({30, 30, 0, 40, 40, 0});
  const BoxIndex after(list);
  struct Case {
    const char* name;
    const BoxIndex& index;
    std::vector<std::int32_t> shown, nearTheNewBox;
  } cases[] = {
      {"made before the box was added", before, {0}, {}},
      {"made again after", after, {0, 2}, {2}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> numbers;
    ASSERT_TRUE(c.index.Meeting(view, kWidth, kHeight, kMargin, numbers)) << c.name;
    EXPECT_EQ(numbers, c.shown) << c.name;
    c.index.Within(35, 35, 1, numbers);
    EXPECT_EQ(numbers, c.nearTheNewBox) << c.name;
  }
  EXPECT_EQ(before.Size(), 2);
  EXPECT_EQ(after.Size(), 3);
  EXPECT_EQ(BoxIndex().Size(), 0) << "an index of no shapes";
}

}  // namespace box_index_test
