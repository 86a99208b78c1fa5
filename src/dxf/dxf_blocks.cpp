// The read's finishing steps on the store: the contents of switched-off
// layers leave it, and block definitions are copied to every place that
// references them and then leave it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/text.h"
#include "dxf/dxf_form.h"
#include "dxf/dxf_pairs.h"
#include "dxf/dxf_reader.h"

namespace {

using Point = kernel::Point;
using dxf::Storable;

// The placement of a block's contents in the drawing: the placements of
// the references from the drawing down to the block, one after another. Each
// moves by the base point, scales (a sign 0 of a dimension's record counts
// as 1), turns about the origin and moves to the insertion point; so the
// whole is a turn and a scale, perhaps mirrored, and a shift.
struct Placement {
  // p -> (A p.x + B p.y + X, C p.x + D p.y + Y)
  double A = 1, B = 0, C = 0, D = 1, X = 0, Y = 0;
  double Magnitude = 1;  // by which lengths and text heights grow
  double Rotation = 0;   // added to a text's rotation
  bool Mirrored = false;

  // The placement of what the reference r, standing where this places,
  // places; with a grid, of its copy at `cell`.
  Placement Then(const TFormaDxf::RecordInsertT& r, Point cell = {0, 0}) const {
    const double sx = r.Scale * (r.ScaleSignX < 0 ? -1 : 1), sy = r.Scale * (r.ScaleSignY < 0 ? -1 : 1);
    const bool scaled = sx != 1 || sy != 1;
    const double kx = scaled ? sx : 1, ky = scaled ? sy : 1;
    const double c = std::cos(r.Rotation), s = std::sin(r.Rotation);
    // The reference's own map: q = R S (p - base) + insertion + R cell. The
    // grid turns with the reference but keeps its spacings whatever the
    // scale.
    const double a = c * kx, b = -s * ky, cc = s * kx, d = c * ky;
    const double x = -(a * r.BaseX + b * r.BaseY) + r.X + c * cell.x - s * cell.y;
    const double y = -(cc * r.BaseX + d * r.BaseY) + r.Y + s * cell.x + c * cell.y;
    // The reference's map first, then this one.
    Placement n;
    n.A = A * a + B * cc;
    n.B = A * b + B * d;
    n.C = C * a + D * cc;
    n.D = C * b + D * d;
    n.X = A * x + B * y + X;
    n.Y = C * x + D * y + Y;
    n.Magnitude = Magnitude * (scaled ? std::fabs(kx) : 1);
    n.Rotation = Rotation + r.Rotation;
    n.Mirrored = Mirrored != (scaled && kx * ky < 0);
    return n;
  }

  Point Apply(Point p) const { return {A * p.x + B * p.y + X, C * p.x + D * p.y + Y}; }
  // The direction of angle a after the placement.
  double Direction(double a) const {
    const double x = std::cos(a), y = std::sin(a);
    return kernel::DirectionAngle({0, 0}, {A * x + B * y, C * x + D * y});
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
    g[0] = c.x, g[1] = c.y, g[2] *= p.Magnitude;
    e.EllipseAngle = Normalised(p.Direction(e.EllipseAngle));
    if (p.Mirrored) g[3] = -end, g[4] = -start;
  } else if (e.ElementType == 2) {
    const double r = std::fabs(g[2]);
    const Point c0{g[0], g[1]};
    const Point c = p.Apply(c0);
    const Point s = p.Apply({c0.x + r * std::cos(g[3]), c0.y + r * std::sin(g[3])});
    const Point t = p.Apply({c0.x + r * std::cos(g[4]), c0.y + r * std::sin(g[4])});
    const bool full = g[3] == g[4];
    const bool turned = p.B != 0 || p.C != 0 || p.A < 0 || p.D < 0;
    g[0] = c.x, g[1] = c.y;
    g[2] *= p.Magnitude * (p.Mirrored ? -1 : 1);
    if (turned) {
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
  t.Height *= p.Magnitude;
  t.Rotation += p.Rotation;
  return Storable(t.X) && Storable(t.Y) && Storable(t.Height) && Storable(t.Rotation);
}

// The entries of each block's definition, in the order of the store.
template <class T>
using Definitions = std::vector<std::vector<std::unique_ptr<T>>>;

// Blocks by number, with the entries of their definitions, taken out of
// the store and held here until the last copy is made, and the references
// that stand in them, in the order of the store.
struct BlockTable {
  std::unordered_map<std::string, std::int32_t> Numbers;
  Definitions<TFormaDxf::GeomT> Elements;
  Definitions<TFormaDxf::GeomTextT> Texts;
  std::vector<std::vector<std::int32_t>> Inserts;
  std::vector<std::string> Names;

  // The number of a name; -1 for a name no entry and no reference uses.
  std::int32_t Find(const std::string& name) const {
    const auto it = Numbers.find(name);
    return it == Numbers.end() ? -1 : it->second;
  }
  std::int32_t Number(const std::string& name) {
    const auto [it, added] = Numbers.try_emplace(name, static_cast<std::int32_t>(Names.size()));
    if (added) {
      Names.push_back(name);
      Elements.emplace_back();
      Texts.emplace_back();
      Inserts.emplace_back();
    }
    return it->second;
  }
};

// Moves the entries of block definitions out of a store into their blocks'
// lists, in the order of the store, and closes the gaps they leave.
template <class T>
void TakeDefinitions(SlotList<T>& store, BlockTable& table, Definitions<T> BlockTable::*lists) {
  bool taken = false;
  for (std::int32_t i = 1; i <= store.Count; ++i) {
    const T* entry = store.at(i);
    if (!entry || entry->BlockName.empty()) continue;
    const auto block = static_cast<std::size_t>(table.Number(entry->BlockName));
    (table.*lists)[block].push_back(std::move(store.Slots[static_cast<std::size_t>(i)]));
    taken = true;
  }
  if (taken) store.Compact();
}

// A reference on the way down from the drawing: where it places, the layer
// its layer-0 contents take, whether it comes from a dimension, and the
// next reference of its block to visit, with the next copy of that one.
struct Visit {
  std::int32_t Block;
  Placement Place;
  std::string Layer;
  bool Dimension;
  std::size_t Next = 0;
  std::int32_t Copy = 0;
};

// The copies a reference places: one, or one per cell of its grid. A grid
// whose spacing along an axis is 0 places its copies along that axis on one
// another: they count once.
std::int32_t Copies(const TFormaDxf::RecordInsertT& r) {
  const std::int64_t columns = r.ColumnSpacing != 0 ? r.Columns : 1, rows = r.RowSpacing != 0 ? r.Rows : 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(columns * rows, std::numeric_limits<std::int32_t>::max()));
}

// Where the copy k of a reference's grid stands before the reference turns
// it: row by row, column by column within a row.
Point Cell(const TFormaDxf::RecordInsertT& r, std::int32_t k) {
  if (r.ColumnSpacing == 0 && r.RowSpacing == 0) return {0, 0};
  const std::int32_t columns = r.ColumnSpacing != 0 ? r.Columns : 1;
  return {(k % columns) * r.ColumnSpacing, (k / columns) * r.RowSpacing};
}

// Whether a reference to each block can copy anything or meet a block that
// inserts itself: a block whose every reference, at every depth, ends in
// blocks without entries is passed over however often it is placed, as its
// copies would be nothing. Walked once per block, without recursion.
std::vector<std::uint8_t> BlocksThatYield(const BlockTable& table,
                                          const std::function<std::int32_t(std::int32_t)>& childOf) {
  const std::size_t n = table.Names.size();
  std::vector<std::uint8_t> yields(n, 0), state(n, 0);  // state: 0 new, 1 on the walk, 2 done
  struct Step {
    std::int32_t Block;
    std::size_t Next;
  };
  std::vector<Step> walk;
  for (std::size_t root = 0; root < n; ++root) {
    if (state[root] != 0) continue;
    auto start = [&](std::size_t b) {
      state[b] = 1;
      yields[b] = !table.Elements[b].empty() || !table.Texts[b].empty();
      walk.push_back({static_cast<std::int32_t>(b), 0});
    };
    start(root);
    while (!walk.empty()) {
      Step& step = walk.back();
      const auto b = static_cast<std::size_t>(step.Block);
      const std::vector<std::int32_t>& inner = table.Inserts[b];
      if (step.Next == inner.size()) {
        state[b] = 2;
        walk.pop_back();
        if (!walk.empty()) yields[static_cast<std::size_t>(walk.back().Block)] |= yields[b];
        continue;
      }
      const std::int32_t child = childOf(inner[step.Next++]);
      if (child < 0) continue;
      const auto c = static_cast<std::size_t>(child);
      if (state[c] == 1)
        yields[b] = 1;  // a cycle: the expansion meets it and tells of it
      else if (state[c] == 2)
        yields[b] |= yields[c];
      else
        start(c);
    }
  }
  return yields;
}

// One expansion of the drawing's references: depth first with a stack of
// its own, since blocks may be defined in any order and nested as deep as
// the file goes. Copies are made at the drawing level.
class Expansion {
public:
  using RecordInsertT = TFormaDxf::RecordInsertT;
  enum class Stop { None, StoreFull, TooManyVisits };

  Expansion(DxfReadForm& form, const BlockTable& table, std::vector<std::uint8_t> yields,
            const std::vector<std::string>& hiddenLayers)
      : form_(form),
        table_(table),
        yields_(std::move(yields)),
        hidden_(hiddenLayers.begin(), hiddenLayers.end()),
        onPath_(table.Names.size(), 0) {}

  // Places every copy of each reference of the drawing in turn, with
  // everything below it; stops at a full store or beyond MaxBlockVisits.
  void Run(const std::vector<std::int32_t>& drawingLevel) {
    for (const std::int32_t top : drawingLevel) {
      const RecordInsertT& r = *form_.Inserts.at(top);
      topViewport_ = r.Viewport;
      StopLine = r.Line;
      const std::int32_t block = Placed(r);
      for (std::int32_t k = 0; block >= 0 && k < Copies(r) && Result == Stop::None; ++k)
        if (Enter(r, block, k, nullptr)) Descend();
      if (Result != Stop::None) return;
    }
  }

  Stop Result = Stop::None;
  bool TextsFull = false;       // the store that filled was the texts'
  std::int64_t StopLine = 0;    // the line of the drawing's reference being placed
  std::vector<std::string> Cycles() const {
    std::vector<std::string> names(cycles_.begin(), cycles_.end());
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  // The references below the one just entered, copy by copy.
  void Descend() {
    while (!path_.empty() && Result == Stop::None) {
      Visit& v = path_.back();
      const std::vector<std::int32_t>& inner = table_.Inserts[static_cast<std::size_t>(v.Block)];
      if (v.Next == inner.size()) {
        onPath_[static_cast<std::size_t>(v.Block)] = 0;
        path_.pop_back();
        continue;
      }
      const RecordInsertT& child = *form_.Inserts.at(inner[v.Next]);
      const std::int32_t block = Placed(child), copy = v.Copy++;
      if (block < 0 || v.Copy == Copies(child)) v.Copy = 0, ++v.Next;
      if (block < 0) continue;
      const Visit parent = path_.back();
      Enter(child, block, copy, &parent);
    }
  }

  // The block a reference copies; -1 when it copies nothing: no such block,
  // no entries at any depth, or a block on the way down, which would insert
  // itself. Such a reference is passed over with every copy of its grid.
  std::int32_t Placed(const RecordInsertT& r) {
    const std::int32_t block = table_.Find(r.BlockName);
    if (block < 0 || !yields_[static_cast<std::size_t>(block)]) return -1;
    if (onPath_[static_cast<std::size_t>(block)]) {
      cycles_.insert(r.BlockName);
      return -1;
    }
    return block;
  }

  // Copies the block's entries for the copy `cell` of r, standing where
  // parent places (nullptr: the drawing), and goes on below it.
  bool Enter(const RecordInsertT& r, std::int32_t block, std::int32_t cell, const Visit* parent) {
    if (++visits_ > DxfReadForm::MaxBlockVisits) {
      Result = Stop::TooManyVisits;
      return false;
    }
    const Point at = Cell(r, cell);
    Visit v{block, parent ? parent->Place.Then(r, at) : Placement{}.Then(r, at),
            r.Layer == "0" && parent ? parent->Layer : r.Layer, r.FromDimension == 1 || (parent && parent->Dimension)};
    if (v.Layer.empty() && parent) v.Layer = parent->Layer;
    const auto b = static_cast<std::size_t>(block);
    const bool elementsCopied = Copy(form_.Elements, table_.Elements[b], v, r.Line, [this] { return form_.AppendDxfElement(); });
    if (!elementsCopied || !Copy(form_.Texts, table_.Texts[b], v, r.Line, [this] { return form_.AppendDxfText(); })) {
      Result = Stop::StoreFull;
      TextsFull = elementsCopied;
      return false;
    }
    onPath_[b] = 1;
    path_.push_back(std::move(v));
    return true;
  }

  // Copies the definition's entries of one store placed by v; false when
  // the store is full.
  template <class Store, class Entries, class Append>
  bool Copy(Store& store, const Entries& entries, const Visit& v, std::int64_t line, Append append) {
    for (const auto& source : entries) {
      auto entry = *source;
      // Layer-0 contents take the layer of the reference that placed them,
      // and hide with it.
      if (entry.Layer == "0" && !v.Layer.empty()) entry.Layer = v.Layer;
      if (hidden_.contains(entry.Layer)) continue;
      entry.BlockName.clear();
      // The copies count the viewports read before the reference that
      // placed them in the drawing.
      if constexpr (requires { entry.Viewport; }) entry.Viewport = topViewport_;
      entry.Additional = v.Dimension ? 1 : source->Additional;
      entry.Enabled = 1;
      if (!Place(entry, v.Place)) {
        if (form_.ReadReport.Skipped++ == 0) form_.ReadReport.FirstSkippedLine = line;
        continue;
      }
      if (!append()) return false;
      *store.Current = std::move(entry);
    }
    return true;
  }

  DxfReadForm& form_;
  const BlockTable& table_;
  const std::vector<std::uint8_t> yields_;
  const std::unordered_set<std::string> hidden_;
  std::vector<std::uint8_t> onPath_;
  std::unordered_set<std::string> cycles_;
  std::vector<Visit> path_;
  std::int64_t visits_ = 0;
  std::int32_t topViewport_ = 0;
};

}  // namespace

void DxfReadForm::RemoveLayerContents(const std::string& Name) {
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (const GeomT* e = Elements.at(i); e && e->Layer == Name) Elements.Remove(i);
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (const GeomTextT* t = Texts.at(i); t && t->Layer == Name) Texts.Remove(i);
}

void DxfReadForm::RemoveHiddenLayers(std::int64_t LastLine) {
  // The layer table's records: a frozen layer (flag 1) or one switched off
  // by a negative colour hides its contents. Locked layers stay visible.
  dxf::PairReader pairs(FileBytes());
  // The file is read once more from its start.
  mapReleased_ = 0;
  std::int64_t pairCount = 0;
  dxf::Pair p;
  bool inRecord = false, hidden = false, named = false;
  int utf8 = -1;  // whether the file is UTF-8, settled at the first name that is not ASCII
  std::string name;
  std::vector<std::string> hiddenLayers;
  auto endRecord = [&] {
    if (inRecord && named && hidden) hiddenLayers.push_back(name);
    inRecord = hidden = named = false;
  };
  while (pairs.Next(p) && p.Line <= LastLine) {
    if (++pairCount % 4096 == 0) ReleaseFileBytes(p.Value.data());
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
      if (utf8 < 0 && !text::IsAscii(value)) utf8 = FileBytesAreUtf8();
      name = dxf::UpperLayerName(value, utf8 == 1, CodePage);
    } else if (p.Code == 70 && dxf::ReadNumber(value, v)) {
      hidden = hidden || (static_cast<std::int64_t>(v) & 1) != 0;
    } else if (p.Code == 62 && dxf::ReadNumber(value, v)) {
      hidden = hidden || v < 0;
    }
  }
  endRecord();
  for (const std::string& layer : hiddenLayers) RemoveLayerContents(layer);
  HiddenLayers = std::move(hiddenLayers);
}

void DxfReadForm::ExpandBlockInserts(bool CutShort) {
  if (!CutShort && (BlockCount == 0 || InsertCount == 0)) return;
  // The definitions leave the store first: their room is their copies'.
  BlockTable table;
  TakeDefinitions(Elements, table, &BlockTable::Elements);
  TakeDefinitions(Texts, table, &BlockTable::Texts);
  // The first definition of a name gives the base point.
  std::unordered_map<std::string, const RecordBlockT*> definitions;
  for (std::int32_t b = 1; b <= BlockCount; ++b)
    if (const RecordBlockT* block = Blocks.at(b)) definitions.try_emplace(block->Name, block);
  std::vector<std::int32_t> drawingLevel;
  for (std::int32_t i = 1; i <= InsertCount; ++i) {
    RecordInsertT* r = Inserts.at(i);
    if (!r || r->BlockName.empty()) continue;
    const auto it = definitions.find(r->BlockName);
    r->BaseX = it == definitions.end() ? 0 : it->second->BaseX;
    r->BaseY = it == definitions.end() ? 0 : it->second->BaseY;
    if (r->OwnerBlock.empty())
      drawingLevel.push_back(i);
    else
      table.Inserts[static_cast<std::size_t>(table.Number(r->OwnerBlock))].push_back(i);
  }
  std::vector<std::uint8_t> yields = BlocksThatYield(table, [&](std::int32_t insert) {
    const RecordInsertT* r = Inserts.at(insert);
    return r ? table.Find(r->BlockName) : -1;
  });
  Expansion expansion(*this, table, std::move(yields), HiddenLayers);
  expansion.Run(drawingLevel);
  ReadReport.CycleBlocks = expansion.Cycles();
  // A stopped expansion names its cause at the drawing's reference whose
  // copies it could not finish, and ends like a complete one: what was placed
  // stays, and no definition stays at its block's own coordinates, where it
  // would be taken for part of the drawing.
  if (expansion.Result == Expansion::Stop::StoreFull) NoteStoreFull(expansion.TextsFull, expansion.StopLine);
  if (expansion.Result == Expansion::Stop::TooManyVisits) ReadReport.TooManyReferencesLine = expansion.StopLine;
}
