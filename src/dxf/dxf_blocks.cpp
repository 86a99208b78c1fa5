// The read's finishing steps on the store: the contents of switched-off
// layers leave it, and block definitions are copied to every place that
// references them and then leave it.
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/text.h"
#include "dxf/dxf_form.h"
#include "dxf/dxf_pairs.h"
#include "dxf/dxf_reader.h"

namespace {

using Point = kernel::Point;
using dxf::Storable;

// The placement of one block reference: base point, scale with its signs,
// rotation and insertion point. A sign 0 (a dimension's record) counts as 1.
struct Placement {
  double BaseX, BaseY, ScaleX, ScaleY, Rotation, X, Y;

  explicit Placement(const TFormaDxf::RecordInsertT& r)
      : BaseX(r.BaseX), BaseY(r.BaseY), ScaleX(r.Scale * (r.ScaleSignX < 0 ? -1 : 1)),
        ScaleY(r.Scale * (r.ScaleSignY < 0 ? -1 : 1)), Rotation(r.Rotation), X(r.X), Y(r.Y) {}

  bool Scaled() const { return ScaleX != 1 || ScaleY != 1; }
  bool Mirrored() const { return Scaled() && ScaleX * ScaleY < 0; }
  // The magnitude of the scale, by which lengths grow.
  double Magnitude() const { return Scaled() ? std::fabs(ScaleX) : 1; }

  // Moved by the base point, scaled, turned about the origin, moved to the
  // insertion point.
  Point Apply(Point p) const {
    p = {p.x - BaseX, p.y - BaseY};
    if (Scaled()) p = {p.x * ScaleX, p.y * ScaleY};
    if (Rotation != 0) {
      const double c = std::cos(Rotation), s = std::sin(Rotation);
      p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    return {p.x + X, p.y + Y};
  }
  // The direction of angle a after the scale and the rotation.
  double Direction(double a) const {
    Point d{std::cos(a), std::sin(a)};
    if (Scaled()) d = {d.x * (ScaleX < 0 ? -1 : 1), d.y * (ScaleY < 0 ? -1 : 1)};
    return kernel::DirectionAngle({0, 0}, d) + Rotation;
  }
};

double Normalised(double a) {
  constexpr double full = 2 * std::numbers::pi;
  a = std::fmod(a, full);
  return a < 0 ? a + full : a;
}

// The copy of a block's element placed by p; false when a value of it is
// not storable.
bool Place(TFormaDxf::GeomT& e, const Placement& p) {
  auto& g = e.Geometry;
  if (e.ElementType == 1) {
    const Point a = p.Apply({g[0], g[1]}), b = p.Apply({g[2], g[3]});
    g[0] = a.x, g[1] = a.y, g[2] = b.x, g[3] = b.y;
  } else if (e.ElementType == 2 && e.EllipseRatio != 0) {
    // An ellipse arc: its major axis turns with the copy, and a mirror runs
    // its parameters the other way round.
    const Point c = p.Apply({g[0], g[1]});
    const double start = g[3], end = g[4];
    g[0] = c.x, g[1] = c.y, g[2] *= p.Magnitude();
    e.EllipseAngle = Normalised(p.Direction(e.EllipseAngle));
    if (p.Mirrored()) g[3] = -end, g[4] = -start;
  } else if (e.ElementType == 2) {
    const double r = std::fabs(g[2]);
    const Point c0{g[0], g[1]};
    const Point c = p.Apply(c0);
    const Point s = p.Apply({c0.x + r * std::cos(g[3]), c0.y + r * std::sin(g[3])});
    const Point t = p.Apply({c0.x + r * std::cos(g[4]), c0.y + r * std::sin(g[4])});
    const bool full = g[3] == g[4];
    g[0] = c.x, g[1] = c.y;
    g[2] *= p.Magnitude() * (p.Mirrored() ? -1 : 1);
    if (p.Rotation != 0 || p.Mirrored()) {
      g[3] = kernel::DirectionAngle(c, s);
      g[4] = full ? g[3] : kernel::DirectionAngle(c, t);
    }
  }
  for (double v : g)
    if (!Storable(v)) return false;
  return Storable(e.EllipseAngle);
}

bool Place(TFormaDxf::GeomTextT& t, const Placement& p) {
  const Point a = p.Apply({t.X, t.Y});
  t.X = a.x, t.Y = a.y;
  t.Height *= p.Magnitude();
  t.Rotation += p.Rotation;
  return Storable(t.X) && Storable(t.Y) && Storable(t.Height) && Storable(t.Rotation);
}

// The entries of each block name in the order of the store. An entry
// reused by a later copy may stand in a list it no longer belongs to, so a
// visit compares the block name once more.
using BlockIndex = std::unordered_map<std::string, std::vector<std::int32_t>>;

template <class Store>
BlockIndex IndexByBlock(const Store& store) {
  BlockIndex index;
  for (std::int32_t i = 1; i <= store.Count; ++i)
    if (const auto* r = store.at(i); r && !r->BlockName.empty()) index[r->BlockName].push_back(i);
  return index;
}

void Enter(BlockIndex& index, const std::string& block, std::int32_t i) {
  if (block.empty()) return;
  std::vector<std::int32_t>& entries = index[block];
  if (entries.empty() || entries.back() != i) entries.push_back(i);
}

}  // namespace

void TFormaDxf::RemoveLayerContents(const std::string& Name) {
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (const GeomT* e = Elements.at(i); e && e->Layer == Name) Elements.Remove(i);
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (const GeomTextT* t = Texts.at(i); t && t->Layer == Name) Texts.Remove(i);
}

void TFormaDxf::RemoveHiddenLayers() {
  // The layer table's records: a frozen layer (flag 1) or one switched off
  // by a negative colour hides its contents. Locked layers stay visible.
  dxf::PairReader pairs(FileLines);
  dxf::Pair p;
  bool inRecord = false, hidden = false, named = false;
  int utf8 = -1;  // whether the file is UTF-8, settled at the first name that is not ASCII
  std::string name;
  std::vector<std::string> hiddenLayers;
  auto endRecord = [&] {
    if (inRecord && named && hidden) hiddenLayers.push_back(name);
    inRecord = hidden = named = false;
  };
  while (pairs.Next(p)) {
    const std::string_view value = text::Trim(p.Value);
    if (p.Code == 0 || p.Code == 100) {
      endRecord();
      char buf[32];
      inRecord = p.Code == 100 && dxf::UpperInto(value, buf, sizeof buf) == "ACDBLAYERTABLERECORD";
      continue;
    }
    if (!inRecord) continue;
    double v;
    if (p.Code == 2 && !named) {
      named = true;
      if (utf8 < 0 && !text::IsAscii(value)) utf8 = text::IsValidUtf8(FileLines);
      name = dxf::UpperLayerName(value, utf8 == 1, CodePage);
    } else if (p.Code == 70 && dxf::ReadNumber(value, v)) {
      hidden = hidden || (static_cast<std::int64_t>(v) & 1) != 0;
    } else if (p.Code == 62 && dxf::ReadNumber(value, v)) {
      hidden = hidden || v < 0;
    }
  }
  endRecord();
  for (const std::string& layer : hiddenLayers) RemoveLayerContents(layer);
}

void TFormaDxf::ExpandBlockInserts() {
  if (BlockCount == 0 || InsertCount == 0) return;
  // The first definition of a name gives the base point.
  std::unordered_map<std::string, const RecordBlockT*> definitions;
  for (std::int32_t b = 1; b <= BlockCount; ++b)
    if (const RecordBlockT* block = Blocks.at(b)) definitions.try_emplace(block->Name, block);
  for (std::int32_t i = 1; i <= InsertCount; ++i)
    if (RecordInsertT* r = Inserts.at(i)) {
      const auto it = definitions.find(r->BlockName);
      r->BaseX = it == definitions.end() ? 0 : it->second->BaseX;
      r->BaseY = it == definitions.end() ? 0 : it->second->BaseY;
    }

  BlockIndex elementIndex = IndexByBlock(Elements), textIndex = IndexByBlock(Texts);
  // Copies the block's entries of one store that are present when the pass
  // starts; false when the store is full.
  auto copyBlock = [&](auto& store, BlockIndex& index, const RecordInsertT& r, const Placement& placement,
                       auto append) {
    auto it = index.find(r.BlockName);
    if (it == index.end()) return true;
    const std::int32_t present = store.Count;
    // Copies of a block into itself extend this very list.
    for (std::size_t k = 0; k < it->second.size() && it->second[k] <= present; ++k) {
      const auto* source = store.at(it->second[k]);
      if (!source || source->BlockName != r.BlockName) continue;
      auto copy = *source;
      copy.BlockName = r.OwnerBlock;
      copy.Additional = r.FromDimension == 1 ? 1 : source->Additional;
      copy.Viewport = r.Viewport;
      copy.Enabled = 1;
      if (!Place(copy, placement)) {
        if (ReadReport.Skipped++ == 0) ReadReport.FirstSkippedLine = r.Line;
        continue;
      }
      if (!append()) return false;
      *store.Current = std::move(copy);
      Enter(index, r.OwnerBlock, store.Count);
      it = index.find(r.BlockName);
    }
    return true;
  };
  for (std::int32_t i = 1; i <= InsertCount; ++i) {
    const RecordInsertT* r = Inserts.at(i);
    if (!r || r->BlockName.empty()) continue;
    const Placement placement(*r);
    if (!copyBlock(Elements, elementIndex, *r, placement, [this] { return AppendDxfElement(); }) ||
        !copyBlock(Texts, textIndex, *r, placement, [this] { return AppendDxfText(); })) {
      ReadReport.StoreFullLine = dxf::CountLines(FileLines);
      return;
    }
  }

  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (const GeomT* e = Elements.at(i); e && !e->BlockName.empty()) Elements.Remove(i);
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (const GeomTextT* t = Texts.at(i); t && !t->BlockName.empty()) Texts.Remove(i);
}
