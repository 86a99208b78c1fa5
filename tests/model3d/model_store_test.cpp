// The model arrays with their twins, the extracted elements, the slot data,
// and ClearModel's return of the whole window to its state before any load.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "model3d/large_allocator.h"
#include "model_forms.h"
#include "ui/testing/test_platform.h"

namespace model_store_test {

using modeltest::ModelForms;
using P = ModelArrays::PointT;
// A point whose three coordinates are all NoValue, the mark for a point that is not given. Appends
// give it as the default Middle of circle and line edges, and ClearModel resets picked and fixed
// points to it.
constexpr P kNo{NoValue, NoValue, NoValue};

// One array of the store, reached by name.
struct Array {
  const char* name;
  // Returns false when the store refuses the append; at ArrayLimit elements the refused call
  // leaves the count, size, twins and generation as they were.
  std::function<bool(ModelArrays&)> append;
  std::function<void(ModelArrays&)> clear;
  // The element count. Index 0 is never an element, so after i appends from a cleared store the
  // count is i and the vector size is i + 1.
  std::function<std::int32_t(const ModelArrays&)> count;
  // size is the length of the array's vector and twins is the length of its twin in
  // ReferenceCopies(); the tests expect these two to be equal after every append and clear.
  std::function<std::size_t(const ModelArrays&)> size, twins;
  // A counter that an append or a clear raises; the tests compare values taken before and after a
  // call, never a fixed number.
  std::function<std::uint64_t(const ModelArrays&)> generation;
  // Comparing these pairs across appends shows whether either block was moved by a reallocation.
  std::function<std::pair<const void*, const void*>(const ModelArrays&)> storage;  // the array's and its twin's
};

// Builds one Array from the member names of a single store array. #Name turns the name into the
// label used in failure messages. For example, MODEL_ARRAY(Faces, FaceCount, FaceGeneration,
// AppendFace, ClearFaces) reads m.FaceCount for count and m.ReferenceCopies().Faces.size() for
// twins. Every lambda captures nothing, so each entry is a plain constant.
#define MODEL_ARRAY(Name, Count, Generation, Append, Clear)                                           \
  Array {                                                                                              \
    #Name, [](ModelArrays& m) { return m.Append(); }, [](ModelArrays& m) { m.Clear(); },              \
        [](const ModelArrays& m) { return m.Count; }, [](const ModelArrays& m) { return m.Name.size(); }, \
        [](const ModelArrays& m) { return m.ReferenceCopies().Name.size(); },                          \
        [](const ModelArrays& m) { return m.Generation; },                                             \
        [](const ModelArrays& m) {                                                                     \
          return std::pair<const void*, const void*>(m.Name.data(), m.ReferenceCopies().Name.data());  \
        }                                                                                              \
  }

// One entry for each of the six arrays. The tests below loop over this table, so a new store array
// gets every check once it is added here.
const Array kArrays[] = {
    MODEL_ARRAY(LoopVertices, LoopVertexCount, LoopVertexGeneration, AppendLoopVertex, ClearLoopVertices),
    MODEL_ARRAY(CircleEdges, CircleEdgeCount, CircleEdgeGeneration, AppendCircleEdge, ClearCircleEdges),
    MODEL_ARRAY(Faces, FaceCount, FaceGeneration, AppendFace, ClearFaces),
    MODEL_ARRAY(FaceTriangles, FaceTriangleCount, FaceTriangleGeneration, AppendFaceTriangle, ClearFaceTriangles),
    MODEL_ARRAY(LineEdges, LineEdgeCount, LineEdgeGeneration, AppendLineEdge, ClearLineEdges),
    MODEL_ARRAY(MeshFacets, MeshFacetCount, MeshFacetGeneration, AppendMeshFacet, ClearMeshFacets),
};

// The && chain stops at the first refused append, which leaves the arrays after it unappended. The
// result is true only when all six appends succeeded.
bool AppendToEach(ModelArrays& m) {
  return m.AppendLoopVertex() && m.AppendCircleEdge() && m.AppendFace() && m.AppendFaceTriangle() &&
         m.AppendLineEdge() && m.AppendMeshFacet();
}

// Every element of every array and twin written all over, as a long life of
// loads, transformations and reference copies may leave them.
struct ScribbledArrays : ModelArrays {
  // Overwrites every element of the six arrays and of the twins held in GeometryCopies, index 0
  // included, so that stale data would show if an append or a clear reused it. Elements that are
  // trivially copyable get a repeated non-zero byte. Faces, FaceTriangles and their twins own
  // vectors and strings, which that would corrupt, so they get field assignments instead.
  void Scribble() {
    const auto bytes = [](auto& items) {
      for (auto& e : items) {
        // Guards the memset below: if an element type gains a member that is not trivially
        // copyable, the build fails instead of overwriting that member's internals.
        static_assert(std::is_trivially_copyable_v<std::remove_reference_t<decltype(e)>>);
        std::memset(static_cast<void*>(&e), 0x5A, sizeof e);
      }
    };
    bytes(LoopVertices);
    bytes(CircleEdges);
    bytes(LineEdges);
    bytes(MeshFacets);
    // The twins take the same byte pattern as their arrays, so the twin defaults checked in
    // ExpectDefaults cannot come from leftover memory.
    bytes(GeometryCopies.LoopVertices);
    bytes(GeometryCopies.CircleEdges);
    bytes(GeometryCopies.LineEdges);
    bytes(GeometryCopies.MeshFacets);
    // Each face is first reset to FaceT{} so that its vectors are valid, and then every checked
    // field is moved off its default. For example, ControlPointHigh becomes 7 where an append
    // gives -1, and Visible becomes 2 where an append gives 1.
    for (FaceT& f : Faces) {
      f = FaceT{};
      f.FaceId = f.ControlPointHigh = f.Shell = f.FaceNumber = 7;
      f.ControlPoints.assign(3, P{1, 2, 3});
      f.Visible = f.BSpline = f.Planar = f.Conical = f.Toroidal = 2;
      // A non-empty SameSense, which an append must replace with an empty string.
      f.SameSense = "T";
      f.SurfaceValues.fill(5);
      f.Normal = f.Origin = P{4, 5, 6};
      f.Radius = f.MinorRadius = f.ConeAngle = f.SemiAngle = 8;
      f.PlanePoints.fill(P{1, 1, 1});
    }
    // PointHigh and the point count need not agree here, because these values are only there to be
    // overwritten.
    for (FaceTriangleT& t : FaceTriangles) {
      t.FaceIndex = t.PointHigh = 9;
      t.Points.assign(4, P{1, 2, 3});
      t.Normal = P{0, 0, 1};
    }
    // The face twins have fewer fields than the faces: only their control points,
    // ControlPointHigh, normal, origin, surface values and plane points are scribbled.
    for (FaceTT& f : GeometryCopies.Faces) {
      f.ControlPoints.assign(2, P{1, 2, 3});
      f.ControlPointHigh = 1;
      f.Normal = f.Origin = P{3, 2, 1};
      f.SurfaceValues.fill(6);
      f.PlanePoints.fill(P{2, 2, 2});
    }
    for (FaceTriangleTT& t : GeometryCopies.FaceTriangles) {
      t.Points.assign(2, P{1, 2, 3});
      t.PointHigh = 1;
      t.Normal = P{1, 0, 0};
    }
  }
};

// Element 1 of every array, and its twin, as an append makes it.
void ExpectDefaults(const ModelArrays& m, const std::string& when) {
  // Labels every failure below with the phase passed in, so the fresh and reused runs can be told
  // apart.
  SCOPED_TRACE(when);
  // Index 1 is the first appended element, because the arrays hold nothing at index 0.
  const auto& v = m.LoopVertices[1];
  // The brace list is wrapped in parentheses so the macro does not split its arguments at the
  // commas.
  EXPECT_EQ((P{v.X, v.Y, v.Z}), P{});
  EXPECT_EQ(v.Visible, 1);
  // A single check for the many integer fields that an append sets to zero.
  EXPECT_EQ(v.PointKind + v.InnerBound + v.Conical + v.Cylindrical + v.Planar + v.OuterBound + v.Spherical +
                v.Toroidal + v.Generatrix + v.Shell + v.OrientedEdge + v.Face + v.Loop + v.CircleEdgeIndex +
                v.LineEdgeIndex,
            0);
  const auto& c = m.CircleEdges[1];
  EXPECT_EQ(c.Visible, 1);
  // Middle starts as the not-given mark, whereas Start, End, Center and Axis start at the origin.
  EXPECT_EQ(c.Middle, kNo);
  EXPECT_EQ(c.Start, P{});
  EXPECT_EQ(c.End, P{});
  EXPECT_EQ(c.Center, P{});
  EXPECT_EQ(c.Axis, P{});
  EXPECT_EQ(c.Sweep + c.StartAngle + c.Radius + c.FromSpline + c.HoleMark + c.Shell + c.Face + c.Loop, 0);
  const auto& l = m.LineEdges[1];
  EXPECT_EQ(l.Visible, 1);
  EXPECT_EQ(l.Middle, kNo);
  EXPECT_EQ(l.Start, P{});
  EXPECT_EQ(l.End, P{});
  const auto& f = m.Faces[1];
  // A ControlPointHigh of -1 goes with an empty ControlPoints list.
  EXPECT_EQ(f.ControlPointHigh, -1);
  EXPECT_TRUE(f.ControlPoints.empty());
  EXPECT_EQ(f.Visible, 1);
  // A face's plane points start as not given, but the twin's plane points start at the origin
  // (checked further down).
  for (const P& p : f.PlanePoints) EXPECT_EQ(p, kNo);
  for (double s : f.SurfaceValues) EXPECT_EQ(s, 0);
  EXPECT_EQ(f.FaceId + f.BSpline + f.Planar + f.Conical + f.Cylindrical + f.Revolution + f.Spherical + f.Extrusion +
                f.Toroidal + f.DegenerateToroidal + f.FaceNumber + f.Shell + f.Radius + f.MinorRadius + f.ConeAngle +
                f.SemiAngle,
            0);
  EXPECT_TRUE(f.SameSense.empty());
  EXPECT_EQ(f.Origin, P{});
  EXPECT_EQ(f.Normal, P{});
  const auto& t = m.FaceTriangles[1];
  EXPECT_EQ(t.PointHigh, -1);
  EXPECT_TRUE(t.Points.empty());
  EXPECT_EQ(t.FaceIndex, 0);
  EXPECT_EQ(t.Normal, P{});
  const auto& mf = m.MeshFacets[1];
  EXPECT_EQ(mf.Visible, 1);
  EXPECT_EQ(mf.Quad, 0);
  EXPECT_EQ(mf.Face + mf.Shell + mf.Loop + mf.OrientedEdge, 0);
  EXPECT_EQ(mf.Normal, P{});
  for (const P& p : mf.Vertices) EXPECT_EQ(p, P{});

  // The twin at the same index has its own defaults: every point is the origin, including the
  // circle twin's Middle.
  const auto& copies = m.ReferenceCopies();
  const auto& vt = copies.LoopVertices[1];
  EXPECT_EQ((P{vt.X, vt.Y, vt.Z}), P{});
  const auto& ct = copies.CircleEdges[1];
  EXPECT_EQ(ct.Sweep + ct.StartAngle, 0);
  for (const P& p : {ct.Axis, ct.Center, ct.Start, ct.End, ct.Middle}) EXPECT_EQ(p, P{});
  const auto& ft = copies.Faces[1];
  EXPECT_TRUE(ft.ControlPoints.empty());
  EXPECT_EQ(ft.ControlPointHigh, -1);
  EXPECT_EQ(ft.Normal, P{});
  EXPECT_EQ(ft.Origin, P{});
  for (double s : ft.SurfaceValues) EXPECT_EQ(s, 0);
  for (const P& p : ft.PlanePoints) EXPECT_EQ(p, P{});
  const auto& tt = copies.FaceTriangles[1];
  EXPECT_TRUE(tt.Points.empty());
  EXPECT_EQ(tt.PointHigh, -1);
  EXPECT_EQ(tt.Normal, P{});
  const auto& lt = copies.LineEdges[1];
  for (const P& p : {lt.Start, lt.End, lt.Middle}) EXPECT_EQ(p, P{});
  const auto& mt = copies.MeshFacets[1];
  EXPECT_EQ(mt.Normal, P{});
  for (const P& p : mt.Vertices) EXPECT_EQ(p, P{});
}

// A clear keeps the arrays' memory for the next load, and nothing of the
// old elements shows in the new ones.
TEST(ModelStore, AnAppendedElementHasItsDefaults) {
  // This object is never scribbled, so it covers an append into new arrays.
  ScribbledArrays fresh;
  ASSERT_TRUE(AppendToEach(fresh));
  ExpectDefaults(fresh, "in new arrays");

  // Three appends fill indices 0 to 3, and Scribble then overwrites all of them, so any defaults
  // seen after the clear must have been written by the append itself.
  ScribbledArrays reused;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AppendToEach(reused));
  reused.Scribble();
  // The capacity is taken before the clear, so that the check after it shows the memory was kept.
  const std::size_t room = reused.MeshFacets.capacity();
  reused.ClearAllArrays();
  EXPECT_EQ(reused.MeshFacets.capacity(), room) << "a clear keeps the memory";
  // After the clear, the first append lands on index 1 again, inside the kept and scribbled
  // memory.
  ASSERT_TRUE(AppendToEach(reused));
  ExpectDefaults(reused, "after a clear");
}

// Arrays that hold a million elements without moving them while they grow,
// so that a test needs no more memory than the elements themselves.
struct ReservedArrays : ModelArrays {
  // Reserves ArrayLimit + 1 slots (index 0 plus the limit) in every array and twin. The vectors
  // therefore never reallocate while they grow, and peak memory stays at the elements themselves
  // instead of an old and a new block together.
  ReservedArrays() {
    const std::size_t n = static_cast<std::size_t>(ArrayLimit) + 1;
    // A generic lambda, because each array has its own element type.
    auto reserve = [n](auto& items, auto& twins) {
      items.reserve(n);
      twins.reserve(n);
    };
    reserve(LoopVertices, GeometryCopies.LoopVertices);
    reserve(CircleEdges, GeometryCopies.CircleEdges);
    reserve(Faces, GeometryCopies.Faces);
    reserve(FaceTriangles, GeometryCopies.FaceTriangles);
    reserve(LineEdges, GeometryCopies.LineEdges);
    reserve(MeshFacets, GeometryCopies.MeshFacets);
  }
};

TEST(ModelStore, TheMillionthAppendIsTheLast) {
  // A new store for each array keeps the counts of the earlier arrays out of the check.
  for (const Array& a : kArrays) {
    ReservedArrays m;
    // Appends ArrayLimit - 1 elements, one fewer than the limit, each of which must succeed.
    for (int i = 1; i < ModelArrays::ArrayLimit; ++i) ASSERT_TRUE(a.append(m)) << a.name << " " << i;
    // The append that reaches ArrayLimit is still accepted.
    EXPECT_TRUE(a.append(m)) << a.name;
    EXPECT_EQ(a.count(m), ModelArrays::ArrayLimit) << a.name;
    // Taken after the last accepted append, so the next line can show that a refused append does
    // not raise the generation.
    const std::uint64_t generation = a.generation(m);
    EXPECT_FALSE(a.append(m)) << a.name;
    EXPECT_EQ(a.count(m), ModelArrays::ArrayLimit) << a.name;
    // The size stays at limit + 1: a refused append grows neither the array nor its twin.
    EXPECT_EQ(a.size(m), static_cast<std::size_t>(ModelArrays::ArrayLimit) + 1) << a.name;
    EXPECT_EQ(a.twins(m), a.size(m)) << a.name;
    EXPECT_EQ(a.generation(m), generation) << a.name;
  }
}

// A large load appends hundreds of thousands of elements: once an array is
// large enough to be mapped it takes room for its limit, and neither it nor
// its twin moves again however far it grows; after a clear, the next load
// grows into the same room.
TEST(ModelStore, ALargeArrayStopsMovingOnceMapped) {
  // Without mapped large blocks the addresses may move, so the test has nothing to check on such a
  // platform.
  if (!model::kLargeBlocksMapped) GTEST_SKIP() << "large blocks are not mapped here";
  for (const Array& a : kArrays) {
    // A plain store with no reservation, so every growth step is up to the store's allocator.
    ModelArrays m;
    // The smallest element is 24 bytes: doubling past 65,536 of them would
    // take a mapped block.
    while (a.count(m) < 70'000) ASSERT_TRUE(a.append(m)) << a.name;
    // The pointers to the array and its twin once they are past the mapping size.
    const auto before = a.storage(m);
    while (a.count(m) < 200'000) ASSERT_TRUE(a.append(m)) << a.name;
    // The array grows from 70,000 to 200,000 elements, and neither it nor its twin moves.
    EXPECT_EQ(a.storage(m), before) << a.name;
    // 200,001 is 200,000 elements plus the unused index 0.
    EXPECT_EQ(a.size(m), 200'001u) << a.name;
    EXPECT_EQ(a.twins(m), a.size(m)) << a.name;
    // The next load takes the room that the clear gave back.
    a.clear(m);
    // A clear removes index 0 as well, not only the elements.
    EXPECT_EQ(a.size(m), 0u) << a.name;
    while (a.count(m) < 70'000) ASSERT_TRUE(a.append(m)) << a.name;
    // The blocks after growing into the room that the clear gave back.
    const auto after = a.storage(m);
    // An array and its twin of one size may take each other's.
    EXPECT_TRUE(after == before || (after.first == before.second && after.second == before.first)) << a.name;
  }
}

// Two rounds on one store: the second round runs after ClearAllArrays and must behave like the
// first.
TEST(ModelStore, TwinsAreAlwaysAsLongAsTheirArrays) {
  ModelArrays m;
  for (int round = 0; round < 2; ++round) {
    for (const Array& a : kArrays) {
      EXPECT_EQ(a.count(m), 0) << a.name;
      // Round 0 appends 3 elements to each array and round 1 appends 4, so leftovers from the
      // first round would show as wrong counts.
      for (int i = 1; i <= 3 + round; ++i) {
        ASSERT_TRUE(a.append(m));
        EXPECT_EQ(a.count(m), i) << a.name;
        // The size is i + 1 because the first append also creates index 0.
        EXPECT_EQ(a.size(m), static_cast<std::size_t>(i) + 1) << a.name;
        EXPECT_EQ(a.twins(m), a.size(m)) << a.name;
      }
    }
    // A second load leaves nothing of the first: each array starts at 1 again.
    std::uint64_t before[std::size(kArrays)];
    // Each array's generation before the clear. The clear must raise every one of them.
    for (std::size_t k = 0; k < std::size(kArrays); ++k) before[k] = kArrays[k].generation(m);
    m.ClearAllArrays();
    for (std::size_t k = 0; k < std::size(kArrays); ++k) {
      const Array& a = kArrays[k];
      EXPECT_EQ(a.count(m), 0) << a.name;
      // After a clear the size is 0, not 1; the next append recreates index 0.
      EXPECT_EQ(a.size(m), 0u) << a.name;
      EXPECT_EQ(a.twins(m), 0u) << a.name;
      EXPECT_GT(a.generation(m), before[k]) << a.name;
    }
  }
  m.MeshFacets.clear();  // a writer that emptied an array without clearing it
  // An append into an empty vector still recreates index 0, giving a count of 1 and a size of 2.
  ASSERT_TRUE(m.AppendMeshFacet());
  EXPECT_EQ(m.MeshFacetCount, 1);
  EXPECT_EQ(m.MeshFacets.size(), 2u);
}

TEST(ModelStore, ExtractedElements) {
  ModelForms f;
  TFormaModel& m = f.model;
  // The generation of the empty store, before any extracted element exists.
  const std::uint64_t empty = m.ExtractedElementGeneration;
  ASSERT_TRUE(m.AppendExtractedElement());
  EXPECT_GT(m.ExtractedElementGeneration, empty) << "an append is a change of the store";
  // CurrentExtractedElement points at the element just appended. That element is owned by the
  // smart pointer in slot 1 of ExtractedElements, and slot 0 holds none.
  const TFormaModel::ExtractedElementT& e = *m.CurrentExtractedElement;
  EXPECT_EQ(m.ExtractedElements[1].get(), &e);
  EXPECT_EQ(e.Enabled, 1);
  EXPECT_EQ(e.Contour, 0);
  EXPECT_EQ(e.ElementType, 0);
  for (double v : e.Geometry) EXPECT_EQ(v, 0);
  EXPECT_EQ(e.Z + e.Mark + e.Compensation, 0);

  // Fills the store up to ExtractedElementLimit. Mark = i % 3 leaves marks of 1 and 2 behind, so
  // ClearExtractedElementMarks has work to do.
  for (int i = 2; i <= TFormaModel::ExtractedElementLimit; ++i) {
    ASSERT_TRUE(m.AppendExtractedElement()) << i;
    m.CurrentExtractedElement->Mark = i % 3;
  }
  // The element that reached the limit. The refused append must leave CurrentExtractedElement on
  // it.
  TFormaModel::ExtractedElementT* last = m.CurrentExtractedElement;
  EXPECT_FALSE(m.AppendExtractedElement());
  EXPECT_EQ(m.ExtractedElementCount, TFormaModel::ExtractedElementLimit);
  EXPECT_EQ(m.CurrentExtractedElement, last);

  // reset() leaves slot 7 null, so ClearExtractedElementMarks must step over null slots instead of
  // dereferencing them.
  m.ExtractedElements[7].reset();  // an empty slot is skipped
  m.ClearExtractedElementMarks();
  // The null check covers slot 7 and any other empty slot.
  for (const auto& element : m.ExtractedElements) {
    if (element) {
      EXPECT_EQ(element->Mark, 0);
    }
  }

  // Drill items stand in for a list built from the elements, so it can be seen that freeing the
  // elements empties this list too.
  m.ListBoxDrill.Items = {"20.000", "8.000"};
  const std::uint64_t generation = m.ExtractedElementGeneration;
  // Freeing drops every slot, index 0 included, clears the current pointer and the drill list, and
  // raises the generation.
  m.FreeExtractedElements();
  EXPECT_EQ(m.ExtractedElementCount, 0);
  EXPECT_EQ(m.CurrentExtractedElement, nullptr);
  EXPECT_TRUE(m.ExtractedElements.empty());
  EXPECT_TRUE(m.ListBoxDrill.Items.empty());
  EXPECT_GT(m.ExtractedElementGeneration, generation);
  // After freeing, appending starts again at a count of 1.
  ASSERT_TRUE(m.AppendExtractedElement());
  EXPECT_EQ(m.ExtractedElementCount, 1);
}

TEST(ModelStore, SlotButtonsShowTheirSlots) {
  ModelForms f;
  TFormaModel& m = f.model;
  // Every value of every slot starts as NoValue.
  for (const auto& slot : m.TransformSlots)
    for (double v : slot) EXPECT_EQ(v, NoValue);
  // Slot 0's first value is 0, a real value, so its button shows the slot as holding a
  // transformation.
  m.TransformSlots[0] = {0, 0, 0, 10, 0, 5};
  m.TransformSlots[3] = {NoValue, 1, 1, 1, 1, 1};  // no A: no transformation for the button
  // A first value alone is enough: slot 10 holds a transformation although its other five values
  // are NoValue.
  m.TransformSlots[10] = {1.5, NoValue, NoValue, NoValue, NoValue, NoValue};
  // Slot 3 is selected although it holds nothing, so its button turns red without being bold.
  m.SelectedSlot = 3;
  m.UpdateSlotButtons();
  for (int n = 0; n <= 10; ++n) {
    const TFormaModel::SlotButton& b = m.SpeedButton[static_cast<std::size_t>(n)];
    // Only slots 0 and 10 hold a transformation. Their buttons get ".." after the number and a
    // bold font; for example, button 10's caption reads "10..".
    const bool holds = n == 0 || n == 10;
    EXPECT_EQ(b.Caption, std::to_string(n) + (holds ? ".." : "")) << n;
    EXPECT_EQ(b.Bold, holds) << n;
    EXPECT_EQ(b.FontColor, n == 3 ? ui::clRed : ui::clBlack) << n;
    // Each button's Tag is its own index.
    EXPECT_EQ(b.Tag, n);
  }
  // TransEdit is enabled while a slot is selected.
  EXPECT_TRUE(m.TransEdit.Enabled);
  // -1 means no slot is selected: TransEdit becomes disabled and no button stays red.
  m.SelectedSlot = -1;
  m.UpdateSlotButtons();
  EXPECT_FALSE(m.TransEdit.Enabled);
  EXPECT_EQ(m.SpeedButton[3].FontColor, ui::clBlack);

  m.CurrentAngles = {0.5, 0, 0};
  m.ResetCurrentAngles();
  EXPECT_EQ(m.CurrentAngles, TFormaModel::NoAngles);
  // After every slot is reset, the captions lose their "..".
  m.ResetAllSlots();
  m.UpdateSlotButtons();
  EXPECT_EQ(m.SpeedButton[0].Caption, "0");
  EXPECT_EQ(m.SpeedButton[10].Caption, "10");
}

// Every state that ClearModel resets, away from its reset value.
void Disturb(TFormaModel& m) {
  // Each assignment below moves one value that ClearModel resets away from its reset value. Where
  // the reset value is true, 1 or the origin (the face-kind check boxes, SpeedButtonPlan tags,
  // ScrollBarPlanX.Tag, CentreOnLoad, BlankStart), the value here is the opposite.
  Application.BusyFlag = 1;
  m.ActionClear.Enabled = true;
  m.CheckListBoxClosed.Add("3", true);
  m.CheckListBoxClosed.Visible = true;
  m.CheckBoxAxes.Checked = true;
  m.CheckBoxAxes.Enabled = true;
  m.CheckListBoxDrill.Add("10", true);
  for (ui::CheckBox* box : {&m.CheckBoxFacePlan, &m.CheckBoxFaceCylindr, &m.CheckBoxFaceConical,
                            &m.CheckBoxFaceToroidal, &m.CheckBoxFaceSpherical, &m.CheckBoxFaceSpline}) {
    box->Checked = false;
    box->Enabled = true;
  }
  for (ui::Action* item : {&m.Draht, &m.Line, &m.SelectLine, &m.SelectIdent, &m.SelectPlan, &m.SelectSpline,
                           &m.SelectRot, &m.SelectNext, &m.FixPoint, &m.FixLine, &m.FixPlan}) {
    item->Checked = true;
    item->Enabled = true;
  }
  m.BlankLength = 5;
  m.BlankAllowance = 1;
  m.BlankAxis = {1, 0, 0};
  m.BlankStart = {};
  m.BlankRadius = 3;
  m.BlankBox.MinX = 0;
  m.EditInfo.Text = "x=1";
  // One element in the extracted-element store and one in each of the six arrays, so the clear has
  // something to empty.
  m.AppendExtractedElement();
  m.ListBoxDrill.Items = {"8.000"};
  m.AppendLoopVertex();
  m.AppendCircleEdge();
  m.AppendLineEdge();
  m.AppendFace();
  m.AppendFaceTriangle();
  m.AppendMeshFacet();
  for (ui::Panel* box : {&m.GroupBoxPlan, &m.GroupBoxRot, &m.GroupBoxView, &m.GroupBoxSelectDrill}) {
    box->Visible = true;
    box->Enabled = true;
  }
  m.GroupBoxSelectDrill.Caption = "Holes";
  // Tracking switched on, with two track points away from the origin.
  m.TrackPoints = {1, {1, 2, 3}, {4, 5, 6}};
  m.PickedFace = m.FixedPlaneFace = 3;
  m.ListBoxFace.Tag = 17;
  m.PanelFace.Width = 80;
  m.PanelFace.Visible = true;
  m.CircleFound = 1;
  m.PickedPoint = m.FixedPoint = m.FixedLinePoint = m.FixedLineDirection = m.CursorPoint = {1, 1, 1};
  m.PickedCircleEdge = m.PickedLineEdge = m.PickedOrientedEdge = m.PickedLoop = 2;
  m.PickedNormal = m.FixedPlaneNormal = {0, 0, 1};
  m.PickedPlanePoints = m.FixedPlanePoints = {P{1, 0, 0}, P{0, 1, 0}, P{0, 0, 1}};
  // Every field of the saved scene away from the forgotten value that the clear restores.
  m.SavedScene = {{0, 0, 1}, {1, 2, 3}, 45, 90, 135, 7, 8, 2.5, {10, 20, 30}};
  // A box that differs from the empty box the clear leaves.
  m.ModelBox = {1, 1, 1, 0, 0, 0};
  m.HoleAxis = {0, 0, 1};
  m.SpeedButtonPlan1.Tag = m.SpeedButtonPlan2.Tag = m.SpeedButtonPlan3.Tag = 0;
  m.PolyPoints[0] = {3, {1, 2, 3}};
  m.PolyPoints[2] = {4, {4, 5, 6}};
  m.ScrollBarPlanX.Tag = 0;
  for (ui::ScrollBar* bar : {&m.ScrollBarPlanA, &m.ScrollBarPlanX, &m.ScrollBarPlanY, &m.ScrollBarPlanZ})
    bar->Position = 50;
  m.Pole = m.PoleNormal = {1, 1, 1};
  for (ui::Action* button : {&m.SpeedButtonRotA, &m.SpeedButtonRotB, &m.SpeedButtonRotC, &m.SpeedButtonRotAA,
                             &m.SpeedButtonRotBB, &m.SpeedButtonRotCC})
    button->Tag = 1;
  m.SlotGeometry[4] = {"%1", "x0 y0"};
  m.Zoom = 3;
  m.ZoomMax = 5;
  m.ZoomMin = 1;
  m.PanX = m.PanY = 10;
  m.ViewAngles = m.FixedViewAngles = {10, 20, 30};
  m.ScrollBarRotA.Position = m.ScrollBarRotB.Position = m.ScrollBarRotC.Position = 10;
  m.ComboBoxBlock.ItemIndex = 1;
  m.CurrentAngles = {1, 2, 3};
  m.TransformSlots[2] = {1, 0, 0, 0, 0, 0};
  m.SelectedSlot = m.ActiveSlot = 2;
  m.Edit.Text = "a10  b0  c0";
  m.Edit.Enabled = true;
  m.LoadErrors = {"#5   \" B_SPLINE \""};
  m.ListBoxFace.Items = {"5"};
  for (ui::Action* item : {&m.PEnabled, &m.Plan, &m.PVisible, &m.PPVisible, &m.PVisibleAll, &m.PScenePol})
    item->Enabled = true;
  m.PVisible.Tag = 12;
  m.SpeedButtonError.Caption = "?";
  m.SpeedButtonError.Enabled = m.SpeedButtonError.ShowHint = true;
  for (ui::Action* button : {&m.SpeedButtonEffect, &m.SpeedButtonPolus, &m.SpeedButtonRotFix,
                             &m.SpeedButtonRotFixAbort, &m.SpeedButtonSelect, &m.SpeedButtonSelectFace,
                             &m.SpeedButtonTransRefer, &m.SpeedButtonView})
    button->Enabled = true;
  m.StlText = {'s', 'o', 'l', 'i', 'd'};
  m.TopFaceZ = 21;
  m.Drawing = 1;
  m.PickRequest = 1;
  // The clear hands this base and count on to DisplayListsToDelete, as the checks for 5 and 3
  // after ClearModel show.
  m.FaceLists = 5;
  m.FaceListCount = 3;
  m.PickedConeAngle = m.PickedRadius = 4;
  m.DownX = m.DownY = m.LastX = m.LastY = 9;
  m.CentreOnLoad = 0;
  // A non-zero count of skipped values. After the clear, the test expects the load report not to
  // be Incomplete().
  m.LoadReport.ValuesSkipped = 3;
}

TEST(ModelStore, ClearModelReturnsTheWindowToItsStateBeforeAnyLoad) {
  ModelForms f;
  TFormaModel& m = f.model;
  // Records what is written to the view, such as its caption.
  ui::testing::RecordingView view(m);
  int viewBuffers = 0;
  // Counts calls to the view-buffer hook. ClearModel must call it exactly once.
  m.ClearViewBuffers = [&] { ++viewBuffers; };
  Disturb(m);
  m.ClearModel();

  EXPECT_EQ(viewBuffers, 1);
  // The lists are the view's to delete in their context; the form forgets them.
  EXPECT_EQ(m.FaceLists, 0);
  EXPECT_EQ(m.PickRequest, 0);
  // Exactly one pending deletion, carrying the base 5 and count 3 that Disturb set.
  ASSERT_EQ(m.DisplayListsToDelete.size(), 1u);
  EXPECT_EQ(m.DisplayListsToDelete[0].Base, 5);
  EXPECT_EQ(m.DisplayListsToDelete[0].Count, 3);
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_FALSE(m.ActionClear.Enabled);
  EXPECT_EQ(view.Caption, "Zarno");
  EXPECT_TRUE(m.CheckListBoxClosed.Items.empty());
  EXPECT_FALSE(m.CheckListBoxClosed.Visible);
  EXPECT_FALSE(m.CheckBoxAxes.Checked);
  EXPECT_FALSE(m.CheckBoxAxes.Enabled);
  EXPECT_TRUE(m.CheckListBoxDrill.Items.empty());
  for (const ui::CheckBox* box : {&m.CheckBoxFacePlan, &m.CheckBoxFaceCylindr, &m.CheckBoxFaceConical,
                                  &m.CheckBoxFaceToroidal, &m.CheckBoxFaceSpherical, &m.CheckBoxFaceSpline}) {
    // The face-kind filters come back checked but disabled.
    EXPECT_TRUE(box->Checked);
    EXPECT_FALSE(box->Enabled);
  }
  // These are only unchecked. SelectRot and SelectNext are not in this list; the next check
  // expects them disabled instead.
  for (const ui::Action* item : {&m.Draht, &m.Line, &m.SelectLine, &m.SelectIdent, &m.SelectPlan, &m.SelectSpline,
                                 &m.FixPoint, &m.FixLine, &m.FixPlan})
    EXPECT_FALSE(item->Checked);
  for (const ui::Action* item :
       {&m.SelectRot, &m.Line, &m.SelectIdent, &m.SelectLine, &m.SelectNext, &m.SelectPlan, &m.SelectSpline})
    EXPECT_FALSE(item->Enabled);
  EXPECT_TRUE(m.Draht.Enabled);  // only unchecked

  EXPECT_EQ(m.BlankLength, NoValue);
  // The allowance resets to 2.0, not to NoValue like the other blank values.
  EXPECT_EQ(m.BlankAllowance, 2.0);
  EXPECT_EQ(m.BlankAxis, kNo);
  EXPECT_EQ(m.BlankStart, kNo);
  EXPECT_EQ(m.BlankRadius, NoValue);
  EXPECT_EQ(m.BlankBox.MinX, NoValue);
  EXPECT_TRUE(m.EditInfo.Text.empty());
  EXPECT_EQ(m.ExtractedElementCount, 0);
  EXPECT_TRUE(m.ListBoxDrill.Items.empty());
  // Every array is empty, twins included.
  for (const Array& a : kArrays) {
    EXPECT_EQ(a.count(m), 0) << a.name;
    EXPECT_EQ(a.twins(m), 0u) << a.name;
  }
  for (const ui::Panel* box : {&m.GroupBoxPlan, &m.GroupBoxRot, &m.GroupBoxView, &m.GroupBoxSelectDrill})
    EXPECT_FALSE(box->Visible);
  // GroupBoxSelectDrill is not in this list; only its visibility and caption are checked.
  for (const ui::Panel* box : {&m.GroupBoxPlan, &m.GroupBoxRot, &m.GroupBoxView}) EXPECT_FALSE(box->Enabled);
  EXPECT_TRUE(m.GroupBoxSelectDrill.Caption.empty());

  EXPECT_EQ(m.TrackPoints.Tracking, 0);
  EXPECT_EQ(m.TrackPoints.TrackPoint1, P{});
  EXPECT_EQ(m.TrackPoints.TrackPoint2, P{});
  EXPECT_EQ(m.PickedFace + m.FixedPlaneFace + m.ListBoxFace.Tag + m.CircleFound, 0);
  // The face panel goes back to its narrow width.
  EXPECT_EQ(m.PanelFace.Width, TFormaModel::PanelFaceNarrow);
  EXPECT_FALSE(m.PanelFace.Visible);
  for (const P* p : {&m.PickedPoint, &m.FixedPoint, &m.FixedLinePoint, &m.FixedLineDirection, &m.CursorPoint})
    EXPECT_EQ(*p, kNo);
  EXPECT_EQ(m.PickedCircleEdge + m.PickedLineEdge + m.PickedOrientedEdge + m.PickedLoop, 0);
  EXPECT_EQ(m.PickedNormal, P{});
  EXPECT_EQ(m.FixedPlaneNormal, P{});
  for (const P& p : m.PickedPlanePoints) EXPECT_EQ(p, P{});
  for (const P& p : m.FixedPlanePoints) EXPECT_EQ(p, P{});
  // The saved scene: forgotten, then its bars, pan and zoom at rest.
  EXPECT_EQ(m.SavedScene.Pole, kNo);
  EXPECT_EQ(m.SavedScene.PoleNormal, kNo);
  EXPECT_EQ(m.SavedScene.ViewAngles, TFormaModel::NoAngles);
  EXPECT_EQ(m.SavedScene.ScrollBarRotA + m.SavedScene.ScrollBarRotB + m.SavedScene.ScrollBarRotC, 0);
  EXPECT_EQ(m.SavedScene.PanX + m.SavedScene.PanY, 0);
  EXPECT_EQ(m.SavedScene.Zoom, 1.0);
  // The empty box has its maxima at -NoValue and its minima at NoValue, so the first point counted
  // into it sets both.
  EXPECT_EQ(m.ModelBox.MaxX, -NoValue);
  EXPECT_EQ(m.ModelBox.MaxY, -NoValue);
  EXPECT_EQ(m.ModelBox.MaxZ, -NoValue);
  EXPECT_EQ(m.ModelBox.MinX, NoValue);
  EXPECT_EQ(m.ModelBox.MinY, NoValue);
  EXPECT_EQ(m.ModelBox.MinZ, NoValue);
  EXPECT_EQ(m.HoleAxis, P{});
  // The three plan buttons' tags sum to 3 after the reset; Disturb set all three to 0.
  EXPECT_EQ(m.SpeedButtonPlan1.Tag + m.SpeedButtonPlan2.Tag + m.SpeedButtonPlan3.Tag, 3);
  for (const auto& entry : m.PolyPoints) {
    EXPECT_EQ(entry.Face, NoValue);
    EXPECT_EQ(entry.Point, kNo);
  }
  EXPECT_EQ(m.ScrollBarPlanX.Tag, 1);
  for (const ui::ScrollBar* bar : {&m.ScrollBarPlanA, &m.ScrollBarPlanX, &m.ScrollBarPlanY, &m.ScrollBarPlanZ})
    EXPECT_EQ(bar->Position, bar->Min);
  EXPECT_EQ(m.Pole, kNo);
  EXPECT_EQ(m.PoleNormal, kNo);
  for (const ui::Action* button : {&m.SpeedButtonRotA, &m.SpeedButtonRotB, &m.SpeedButtonRotC, &m.SpeedButtonRotAA,
                                   &m.SpeedButtonRotBB, &m.SpeedButtonRotCC})
    EXPECT_EQ(button->Tag, 0);
  for (const auto& text : m.SlotGeometry) EXPECT_TRUE(text.empty());
  EXPECT_EQ(m.Zoom, 1.0);
  EXPECT_EQ(m.ZoomMax, 1000.0);
  EXPECT_EQ(m.ZoomMin, 0.001);
  EXPECT_EQ(m.PanX + m.PanY, 0);
  // The view angles reset to AnglesT{}, while CurrentAngles (checked below) resets to NoAngles;
  // the two are different empty values.
  EXPECT_EQ(m.ViewAngles, TFormaModel::AnglesT{});
  EXPECT_EQ(m.FixedViewAngles, TFormaModel::AnglesT{});
  EXPECT_EQ(m.ScrollBarRotA.Position + m.ScrollBarRotB.Position + m.ScrollBarRotC.Position, 0);

  // -1 means no block is chosen.
  EXPECT_EQ(m.ComboBoxBlock.ItemIndex, -1);
  EXPECT_EQ(m.CurrentAngles, TFormaModel::NoAngles);
  for (const auto& slot : m.TransformSlots)
    for (double v : slot) EXPECT_EQ(v, NoValue);
  EXPECT_EQ(m.SelectedSlot, -1);
  EXPECT_EQ(m.ActiveSlot, -1);
  // Button 2 loses its "..", which shows the slot buttons were updated after the slots were reset.
  EXPECT_EQ(m.SpeedButton[2].Caption, "2");
  EXPECT_FALSE(m.TransEdit.Enabled);

  EXPECT_FALSE(m.Edit.Enabled);
  EXPECT_TRUE(m.Edit.Text.empty());
  EXPECT_TRUE(m.LoadErrors.empty());
  EXPECT_TRUE(m.ListBoxFace.Items.empty());
  for (const ui::Action* item : {&m.PEnabled, &m.Plan, &m.PVisible, &m.PPVisible, &m.PVisibleAll, &m.PScenePol})
    EXPECT_FALSE(item->Enabled);
  EXPECT_EQ(m.PVisible.Tag, 0);
  EXPECT_TRUE(m.SpeedButtonError.Caption.empty());
  EXPECT_FALSE(m.SpeedButtonError.Enabled);
  EXPECT_FALSE(m.SpeedButtonError.ShowHint);
  for (const ui::Action* button : {&m.SpeedButtonEffect, &m.SpeedButtonPolus, &m.SpeedButtonRotFix,
                                   &m.SpeedButtonRotFixAbort, &m.SpeedButtonSelect, &m.SpeedButtonSelectFace,
                                   &m.SpeedButtonTransRefer, &m.SpeedButtonView})
    EXPECT_FALSE(button->Enabled);

  EXPECT_TRUE(m.StlText.empty());
  EXPECT_EQ(m.TopFaceZ, 0);
  EXPECT_EQ(m.Drawing, 0);
  EXPECT_EQ(m.PickedConeAngle + m.PickedRadius, 0);
  EXPECT_EQ(m.DownX + m.DownY + m.LastX + m.LastY, 0);
  // Centring after a load is switched back on.
  EXPECT_EQ(m.CentreOnLoad, 1);
  EXPECT_FALSE(m.LoadReport.Incomplete());

  // The model again takes elements from index 1, with their defaults.
  ASSERT_TRUE(m.AppendLineEdge());
  EXPECT_EQ(m.LineEdgeCount, 1);
  // The new line edge again has its Middle not given.
  EXPECT_EQ(m.LineEdges[1].Middle, kNo);
}

TEST(ModelStore, TheWindowStartsAndEndsCleared) {
  // Builds the window inside a World beside two other forms. Its state right after construction
  // must match what ClearModel produces.
  World world;
  world.create<TFormaDaten>();
  world.create<TFormaGeom>();
  TFormaModel& m = world.create<TFormaModel>();
  EXPECT_EQ(m.Caption, "Zarno");
  EXPECT_FALSE(m.PanelProgress.Visible);
  EXPECT_FALSE(m.ActionClear.Enabled);
  EXPECT_EQ(m.CentreOnLoad, 1);
  EXPECT_EQ(m.SpeedButton[5].Caption, "5");
  // The open dialog offers STL and STEP files, as description and pattern pairs.
  EXPECT_EQ(m.OpenDialog.Filter, "*.stl|*.stl|*.stp|*.stp|*.step|*.step");
  m.AppendMeshFacet();
  // The timer is armed, so it can be seen that FormDestroy disarms it.
  m.TimerReferens.armOnce();
  // Destroying the form empties the arrays and stops the timer.
  m.FormDestroy();
  EXPECT_EQ(m.MeshFacetCount, 0);
  EXPECT_FALSE(m.TimerReferens.armed());
}

}  // namespace model_store_test
