#include "dxf/dxf_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <numbers>
#include <utility>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "ui/platform.h"

namespace dxf {

namespace {

struct Name {
  std::string_view Text;
  Entity Value;
};

// Sorted by text for the binary search.
constexpr std::array kKeywords = {
    Name{"ACDB2DLINE", Entity::AcDb2dLine},
    Name{"ACDB2DPOLYLINE", Entity::AcDb2dPolyline},
    Name{"ACDB3DLINE", Entity::AcDb3dLine},
    Name{"ACDB3DPOLYLINE", Entity::AcDb3dPolyline},
    Name{"ACDBARC", Entity::AcDbArc},
    Name{"ACDBCIRCLE", Entity::AcDbCircle},
    Name{"ACDBDIAMETRICDIMENSION", Entity::AcDbDiametricDimension},
    Name{"ACDBELLIPSE", Entity::AcDbEllipse},
    Name{"ACDBFCF", Entity::AcDbFcf},
    Name{"ACDBHATCH", Entity::AcDbHatch},
    Name{"ACDBLEADER", Entity::AcDbLeader},
    Name{"ACDBLINE", Entity::AcDbLine},
    Name{"ACDBMTEXT", Entity::AcDbMText},
    Name{"ACDBOLE2FRAME", Entity::AcDbOle2Frame},
    Name{"ACDBPOINT", Entity::AcDbPoint},
    Name{"ACDBPOLYLINE", Entity::AcDbPolyline},
    Name{"ACDBSPLINE", Entity::AcDbSpline},
    Name{"ACDBTEXT", Entity::AcDbText},
    Name{"ACDBTRACE", Entity::AcDbTrace},
    Name{"ACDBVIEWPORT", Entity::AcDbViewport},
    Name{"ACDBXLINE", Entity::AcDbXline},
    Name{"ANSI31", Entity::Ansi31},
    Name{"ARC", Entity::Arc},
    Name{"ATTDEF", Entity::Attdef},
    Name{"CIRCLE", Entity::Circle},
    Name{"ELLIPSE", Entity::Ellipse},
    Name{"LEADER", Entity::Leader},
    Name{"LINE", Entity::Line},
    Name{"POINT", Entity::Point},
    Name{"POLYLINE", Entity::Polyline},
    Name{"SOLID", Entity::Solid},
    Name{"SPLINE", Entity::Spline},
    Name{"TEXT", Entity::Text},
};
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end(),
                             [](const Name& a, const Name& b) { return a.Text < b.Text; }));

struct LineTypeName {
  std::string_view Text;
  std::uint8_t Class;
};

// The line-type names and their pen classes, with the names as the CAD
// programs write them (the K5LT names come from one of them).
constexpr LineTypeName kLineTypes[] = {
    {"CONTINUOUS", 0},
    {"DASHED", 1},
    {"DASHED2", 1},
    {"DASHEDX2", 1},
    {"DASHSPACE", 1},
    {"DOT", 2},
    {"DOT2", 2},
    {"DOTX2", 2},
    {"HIDDEN", 2},
    {"HIDDEN2", 2},
    {"CENTER", 3},
    {"CENTER2", 3},
    {"CENTERX2", 3},
    {"DASHDOT", 3},
    {"DASHDOT2", 3},
    {"DASHDOTX2", 3},
    {"K5LT_AXLED", 3},
    {"K5LT_AXLED_REINFORCED", 3},
    {"AXES", 4},
    {"DASHDOTDOT", 4},
    {"DOT_CENTER", 4},
    {"K5LT_CHAIN_LINE_WITH_2_POINTS", 4},
    {"PHANTOM", 4},
    {"PHANTOM2", 4},
    {"PHANTOMX2", 4},
    {"K5LT_REINFORCED", 6},
    {"K5LT_THIN", 8},
};

// The longest keyword or section name compared; a longer value is none.
constexpr std::size_t kNameBuffer = 32;

// A record looks this many pairs ahead for its name and point.
constexpr int kLookAhead = 10;

// The scan lets the window handle its events once per this many pairs; the
// platform itself handles them at most every 20 ms.
constexpr int kPairsPerPump = 64;

bool Is(std::string_view upper, std::string_view name) { return upper == name; }

// A multiple reference's column or row count. A count below 1 places the
// block once, as the reference does without a grid.
std::int32_t GridCount(double v) {
  return v >= 1 ? static_cast<std::int32_t>(std::min<double>(v, std::numeric_limits<std::int32_t>::max())) : 1;
}

}  // namespace

Entity KeywordOf(std::string_view upper) {
  auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), upper,
                             [](const Name& n, std::string_view t) { return n.Text < t; });
  return it != kKeywords.end() && it->Text == upper ? it->Value : Entity::None;
}

std::uint8_t LineTypeClassOf(std::string_view upper) {
  for (const auto& t : kLineTypes)
    if (t.Text == upper) return t.Class;
  return 0;
}

DxfReader::End DxfReader::Run(std::int64_t lines) {
  // A fresh working state.
  slots_.fill(NoValue);
  form_.CodePage = 0;
  form_.Blocks.Clear();
  form_.Inserts.Clear();
  form_.Viewports.Clear();

  // The progress bar, 0 to lines - 3, in tenths.
  const std::int64_t top = std::min<std::int64_t>(lines - 3, std::numeric_limits<int>::max());
  form_.ProgressBar.Min = 0;
  form_.ProgressBar.Position = 0;
  form_.ProgressBar.Max = static_cast<int>(top);
  form_.ProgressBar.Visible = true;
  form_.SpeedButtonParent.Enabled = false;
  form_.SpeedButtonParent.Checked = false;

  // The scan. A read that a full store cut short ends as a complete one does
  // with what it read: the contents of hidden layers leave, and the
  // references read so far are placed as far as the store takes them. It
  // keeps no definition, placed or not: the references that would place it
  // may stand beyond where the read stopped, and a definition left at its
  // block's own coordinates would be taken for part of the drawing. Its
  // layer table is read where it stands, above the blocks and entities: a
  // second pass over the whole file would make a read of a million lines
  // that fills the store a third slower.
  const End end = Scan(lines);
  if (end == End::Cancelled) return end;
  if (end == End::StoreFull) form_.NoteStoreFull(textsFull_, line_);
  form_.RemoveHiddenLayers(end == End::Finished ? std::numeric_limits<std::int64_t>::max() : sectionsLine_);
  form_.ExpandBlockInserts(end == End::StoreFull);
  return end;
}

DxfReader::End DxfReader::Scan(std::int64_t lines) {
  PairReader pairs(form_.FileBytes());
  Pair p;
  int sincePump = 0;
  const std::int64_t tenth = std::max<std::int64_t>(lines - 3, 0) / 10;
  while (pairs.Next(p)) {
    line_ = p.Line;
    // The position of the code line, counted from 0.
    const std::int64_t i = p.Line - 1;
    if (i - form_.ProgressBar.Position > tenth)
      form_.ProgressBar.Position = static_cast<int>(std::min<std::int64_t>(i, form_.ProgressBar.Max));
    if (++sincePump == kPairsPerPump) {
      sincePump = 0;
      ui::pumpEvents();
      if (!form_.ProgressBar.Visible) return End::Cancelled;
      form_.ReleaseFileBytes(p.Value.data());
    }
    if (!sectionsStarted_) {
      HeaderPair(p, pairs);
      continue;
    }
    if (p.Code == 0)
      CodeZero(p, pairs);
    else
      EntityPair(p, pairs);
    if (storeFull_) return End::StoreFull;
    if (finished_) break;
  }
  if (pairs.Broken()) Skip(pairs.BrokenLine());
  // A closed polyline or a mesh that ends the file still closes.
  EndPolyface();
  CloseChain();
  ApplyExtrusion();
  return storeFull_ ? End::StoreFull : End::Finished;
}

void DxfReader::HeaderPair(const Pair& p, PairReader& pairs) {
  char buf[kNameBuffer];
  const std::string_view v = UpperInto(text::Trim(p.Value), buf, sizeof buf);
  if (p.Code == 9) {
    headerVariable_ = v;
  } else if (p.Code == 3 && headerVariable_ == "$DWGCODEPAGE") {
    form_.CodePage = Is(v, "ANSI_1251") ? 1251 : Is(v, "ANSI_1252") ? 1252 : 0;
  } else if (p.Code == 0 && Is(v, "SECTION")) {
    EnterSection(pairs);
  }
}

// At a SECTION: its name is the next pair's value.
void DxfReader::EnterSection(PairReader& pairs) {
  const Pair* next = pairs.Peek();
  if (!next || next->Code != 2) return;
  char buf[kNameBuffer];
  const std::string_view name = UpperInto(text::Trim(next->Value), buf, sizeof buf);
  const bool entities = Is(name, "ENTITIES");
  if (!entities && !Is(name, "BLOCKS")) return;
  Pair taken;
  pairs.Next(taken);
  line_ = taken.Line;
  if (!sectionsStarted_) sectionsLine_ = taken.Line;
  sectionsStarted_ = true;
  if (entities && !inEntities_) {
    inEntities_ = true;
    ResetEntityState();
  }
}

void DxfReader::CodeZero(const Pair& p, PairReader& pairs) {
  char buf[kNameBuffer];
  const std::string_view v = UpperInto(text::Trim(p.Value), buf, sizeof buf);

  // A solid is complete when the next entity starts.
  if (entitySeen_ && (entity_ == Entity::AcDbTrace || entity_ == Entity::Solid)) SolidCompletion();
  if (storeFull_) return;

  // The vertices and the end of an old-style polyline carry its values on.
  if (Is(v, "VERTEX")) {
    // The header's flags, read by now, tell a mesh.
    if (inPolylineHeader_) StartMesh();
    inPolylineHeader_ = false;
    inVertex_ = true;
    if (polyface_) {
      EndMeshRecord();
      mesh_.InRecord = true;
    }
    return;
  }
  if (Is(v, "SEQEND")) {
    inVertex_ = true;
    EndPolyface();
    CloseChain();
    return;
  }

  // Everything else starts an entity or a part of the file: a pending
  // closing segment is written with the values of its own polyline first.
  EndPolyface();
  CloseChain();
  if (storeFull_) return;
  ApplyExtrusion();
  EntityStarts();
  entityLine_ = p.Line;
  plane_ = Is(v, "ELLIPSE") ? Plane::Ellipse
           : Is(v, "LWPOLYLINE") || Is(v, "POLYLINE") || Is(v, "CIRCLE") || Is(v, "ARC") || Is(v, "SOLID") ||
                   Is(v, "TRACE") || Is(v, "TEXT") || Is(v, "ATTDEF")
               ? Plane::Own
               : Plane::World;
  inPolylineHeader_ = polyline_ = Is(v, "POLYLINE");
  ignored_ = Is(v, "ATTRIB");
  AddPendingReference();

  if (Is(v, "SECTION")) {
    EnterSection(pairs);
  } else if (Is(v, "ENDSEC")) {
    if (inEntities_)
      finished_ = true;
    else
      ResetEntityState();
  } else if (Is(v, "EOF")) {
    finished_ = true;
  } else if (Is(v, "ENDBLK")) {
    ResetEntityState();
  } else if (Is(v, "BLOCK")) {
    BlockHeader(pairs);
  } else if (Is(v, "INSERT")) {
    InsertRecord(pairs);
  } else if (Is(v, "DIMENSION")) {
    DimensionRecord(pairs);
  } else if (const Entity e = KeywordOf(v); e != Entity::None) {
    Keyword(e);
  } else {
    // An entity the reader does not know: its values complete nothing.
    Keyword(Entity::None);
  }
}

// Layer, line type, extrusion and the values that outlast a subclass
// marker (a text's alignments, a viewport's target) belong to the entity
// that starts.
void DxfReader::EntityStarts() {
  inVertex_ = false;
  layer_.clear();
  lineType_ = 0;
  Clear({17, 27, 71, 72, 73, 210, 220, 230});
  extrusionUnreadable_ = false;
  circleOfEntity_ = 0;
  // A degenerate last element gives way to the entity's first.
  const TFormaDxf::GeomT* last = form_.Elements.at(form_.ElementCount);
  entityElement_ = last && last->ElementType == 1 && last->Geometry[0] == last->Geometry[2] &&
                           last->Geometry[1] == last->Geometry[3]
                       ? form_.ElementCount
                       : form_.ElementCount + 1;
  entityText_ = form_.TextCount + 1;
}

void DxfReader::Keyword(Entity e) {
  CloseChain();
  if (storeFull_) return;
  entitySeen_ = e != Entity::None || entitySeen_;
  entity_ = e;
  collected_.clear();
  firstX_ = firstY_ = previousX_ = previousY_ = NoValue;
  Clear({10, 11, 12, 13, 15, 20, 21, 22, 23, 25, 30, 31, 32, 33, 40, 41, 42, 45, 50, 51, 62, 70});
}

void DxfReader::EntityPair(const Pair& p, PairReader& pairs) {
  if (polyface_) {
    MeshPair(p);
    return;
  }
  if (!inVertex_) {
    if (p.Code == 8) {
      if (p.Value != layerValue_) {
        layerOfValue_ = UpperName(p.Value);
        layerValue_.assign(p.Value);
      }
      layer_ = layerOfValue_;
    } else if (p.Code == 6) {
      char buf[kNameBuffer];
      lineType_ = LineTypeClassOf(UpperInto(text::Trim(p.Value), buf, sizeof buf));
    }
  }
  Entity marker = Entity::None;
  if (p.Code == 100) {
    char buf[kNameBuffer];
    const std::string_view v = UpperInto(text::Trim(p.Value), buf, sizeof buf);
    if (Is(v, "ACDBBLOCKREFERENCE")) LookAtReference(pairs);
    if (!ignored_) marker = KeywordOf(v);
  }
  AddPendingReference();
  if (marker != Entity::None) Keyword(marker);
  if (storeFull_ || !entitySeen_) return;

  // Texts collect their code 1 (and an MTEXT its code 3 parts before it).
  switch (entity_) {
    case Entity::Text:
    case Entity::AcDbText:
    case Entity::Attdef:
    case Entity::AcDbFcf:
      if (p.Code == 1) collected_ += p.Value;
      break;
    case Entity::AcDbMText:
      if (p.Code == 1 || p.Code == 3) collected_ += p.Value;
      break;
    default:
      break;
  }

  if (p.Code == 210 || p.Code == 220 || p.Code == 230) {
    // The direction is compared exactly: a small component is no zero.
    double v;
    if (ReadNumber(p.Value, v))
      Slot(p.Code) = v;
    else
      extrusionUnreadable_ = true;
  } else if (SlotIndex(p.Code) >= 0 && !(p.Code == 70 && inVertex_)) {
    double v;
    if (Number(p, v)) Slot(p.Code) = ZeroSmallValue(v);
  }
  const Pair* next = pairs.Peek();
  Complete(p.Code, next ? next->Code : -1);
}

// A block reference that is no INSERT (a table is one): its name and point
// follow the marker, before the next entity.
void DxfReader::LookAtReference(PairReader pairs) {
  pendingName_.clear();
  pendingLine_ = line_;
  pendingX_ = pendingY_ = NoValue;
  double v;
  Pair q;
  for (int n = 0; n < kLookAhead && pairs.Next(q) && q.Code != 0; ++n) {
    if (q.Code == 2) {
      pendingName_ = UpperName(q.Value);
    } else if (q.Code == 10 && ReadNumber(q.Value, v)) {
      pendingX_ = v;
    } else if (q.Code == 20) {
      if (ReadNumber(q.Value, v)) pendingY_ = v;
      break;
    }
  }
}

void DxfReader::AddPendingReference() {
  if (pendingName_.empty() || !block_.empty() || !inEntities_) return;
  if (!form_.Inserts.Append()) return;
  TFormaDxf::RecordInsertT& r = *form_.Inserts.Current;
  r.BlockName = std::move(pendingName_);
  r.ScaleSignX = r.ScaleSignY = 1;
  r.Viewport = form_.ViewportCount;
  r.Scale = 1;
  r.ReferenceX = pendingX_;
  r.ReferenceY = pendingY_;
  // A table's block holds its cells about the table's insertion point.
  r.X = pendingX_ != NoValue ? pendingX_ : 0;
  r.Y = pendingY_ != NoValue ? pendingY_ : 0;
  r.Line = pendingLine_;
  r.Layer = layer_;
  pendingName_.clear();
}

void DxfReader::ResetEntityState() {
  entitySeen_ = false;
  entity_ = Entity::None;
  layer_.clear();
  block_.clear();
  collected_.clear();
  slots_.fill(NoValue);
  firstX_ = firstY_ = previousX_ = previousY_ = NoValue;
}

void DxfReader::BlockHeader(PairReader& pairs) {
  ResetEntityState();
  pendingName_.clear();
  bool named = false;
  for (const Pair* next = pairs.Peek(); next && next->Code != 0; next = pairs.Peek()) {
    Pair p;
    pairs.Next(p);
    line_ = p.Line;
    double v;
    if (!named && p.Code == 2) {
      named = true;
      block_ = UpperName(p.Value);
      if (!form_.Blocks.Append()) continue;
      form_.Blocks.Current->Name = block_;
    } else if (named && p.Code == 10 && Number(p, v)) {
      form_.Blocks.Current->BaseX = v;
    } else if (named && p.Code == 20 && Number(p, v)) {
      form_.Blocks.Current->BaseY = v;
      break;
    }
  }
}

void DxfReader::InsertRecord(PairReader& pairs) {
  TFormaDxf::RecordInsertT* r = nullptr;
  const std::int64_t start = line_;
  pendingName_.clear();
  pendingX_ = pendingY_ = NoValue;
  std::string layer;
  double scaleX = 1, scaleY = 1;
  for (const Pair* next = pairs.Peek(); next && next->Code != 0; next = pairs.Peek()) {
    Pair p;
    pairs.Next(p);
    line_ = p.Line;
    if (p.Code == 8) {
      layer = UpperName(p.Value);
      if (r) r->Layer = layer;
      continue;
    }
    if (!r) {
      if (p.Code != 2 || !form_.Inserts.Append()) continue;
      r = form_.Inserts.Current;
      r->OwnerBlock = block_;
      r->BlockName = UpperName(p.Value);
      r->ScaleSignX = r->ScaleSignY = 1;
      r->Viewport = form_.ViewportCount;
      r->Scale = 1;
      r->ReferenceX = r->ReferenceY = NoValue;
      r->Line = start;
      r->Layer = layer;
      continue;
    }
    switch (p.Code) {
      case 10: case 20: case 41: case 42: case 44: case 45: case 50: case 70: case 71: break;
      default: continue;
    }
    double v;
    if (!Number(p, v)) continue;
    switch (p.Code) {
      case 10: r->X = v; break;
      case 20: r->Y = v; break;
      case 41: r->Scale = scaleX = std::fabs(v), r->ScaleSignX = v < 0 ? -1 : 1; break;
      case 42: r->Scale = scaleY = std::fabs(v), r->ScaleSignY = v < 0 ? -1 : 1; break;
      case 44: r->ColumnSpacing = v; break;
      case 45: r->RowSpacing = v; break;
      case 50: r->Rotation = v * std::numbers::pi / 180; break;
      case 70: r->Columns = GridCount(v); break;
      case 71: r->Rows = GridCount(v); break;
    }
  }
  // One scale serves both axes: circles of such a copy are no ellipses.
  if (r && std::fabs(scaleX - scaleY) > 1e-9) ++form_.ReadReport.UnequalScales;
}

void DxfReader::DimensionRecord(PairReader& pairs) {
  collected_.clear();
  Clear({10, 11, 15, 20, 21, 25, 42});
  entity_ = Entity::None;
  bool named = false, values = true;
  const std::int64_t start = line_;
  std::string layer;
  for (const Pair* next = pairs.Peek(); next && next->Code != 0; next = pairs.Peek()) {
    Pair p;
    pairs.Next(p);
    line_ = p.Line;
    if (p.Code == 8 && !named) {
      layer = UpperName(p.Value);
      continue;
    }
    if (!named) {
      if (p.Code != 2) continue;
      named = true;
      // The dimension's own block is the first anonymous one named.
      std::string_view name = p.Value;
      PairReader ahead = pairs;
      Pair q;
      for (int n = 0; n < kLookAhead && !text::Trim(name).starts_with('*') && ahead.Next(q) && q.Code != 0; ++n)
        if (q.Code == 2 && text::Trim(q.Value).starts_with('*')) name = q.Value;
      if (!text::Trim(name).starts_with('*')) name = p.Value;
      if (!form_.Inserts.Append()) continue;
      TFormaDxf::RecordInsertT& r = *form_.Inserts.Current;
      r.OwnerBlock = block_;
      r.BlockName = UpperName(name);
      r.FromDimension = 1;
      r.Viewport = form_.ViewportCount;
      r.Scale = 1;
      r.Line = start;
      r.Layer = layer;
      continue;
    }
    if (p.Code == 1000 || p.Code == 1001) values = false;
    if (!values) continue;
    if (p.Code == 100) {
      char buf[kNameBuffer];
      const std::string_view v = UpperInto(text::Trim(p.Value), buf, sizeof buf);
      if (Is(v, "ACDBDIAMETRICDIMENSION")) entity_ = Entity::AcDbDiametricDimension;
      if (Is(v, "ACDBORDINATEDIMENSION")) entity_ = Entity::AcDbOrdinateDimension;
    } else if (p.Code == 10 || p.Code == 20 || p.Code == 11 || p.Code == 21 || p.Code == 15 || p.Code == 25 ||
               p.Code == 42) {
      double v;
      if (Number(p, v)) Slot(p.Code) = ZeroSmallValue(v);
    }
  }
  if (entity_ == Entity::AcDbDiametricDimension) DiametricCircle();
  entity_ = Entity::None;
  collected_.clear();
  Clear({10, 11, 15, 20, 21, 25, 42});
}

// A value of the pair as a number; a value that is none is counted at its
// line.
bool DxfReader::Number(const Pair& p, double& v) {
  if (ReadNumber(p.Value, v)) return true;
  Skip(p.Line + 1);
  return false;
}

void DxfReader::Skip(std::int64_t line) {
  TFormaDxf::ReadReportT& r = form_.ReadReport;
  if (r.Skipped++ == 0) r.FirstSkippedLine = line;
}

namespace {

std::string UpperCased(std::string name) {
  for (char& c : name) c = text::UpperAscii(c);
  return name;
}

}  // namespace

std::string DxfReader::DecodeText(std::string_view bytes) {
  if (text::IsAscii(bytes)) return std::string(bytes);
  if (decoding_ == Decoding::Unknown) {
    decoding_ = form_.FileBytesAreUtf8() ? Decoding::Utf8 : Decoding::CodePage;
  }
  if (decoding_ == Decoding::Utf8) return std::string(bytes);
  return DecodeInCodePage(bytes, form_.CodePage);
}

std::string DxfReader::UpperName(std::string_view value) { return UpperCased(DecodeText(text::Trim(value))); }

std::string DecodeInCodePage(std::string_view bytes, std::int32_t codePage) {
  const textfile::CodePage page = codePage == 1251   ? textfile::CodePage::Windows1251
                                  : codePage == 1252 ? textfile::CodePage::Windows1252
                                                     : textfile::CurrentCodePage();
  return textfile::DecodeAs(bytes, page);
}

std::string UpperLayerName(std::string_view value, bool utf8, std::int32_t codePage) {
  const std::string_view name = text::Trim(value);
  if (utf8 || text::IsAscii(name)) return UpperCased(std::string(name));
  return UpperCased(DecodeInCodePage(name, codePage));
}

}  // namespace dxf

bool DxfReadForm::OpenDxfFile(const std::string& Path) {
  // One read at a time: an open that a pumped event starts during a read
  // would clear the store that read is filling.
  if (Loading) return false;
  bool loaded = false;
  const std::string extension = std::filesystem::path(Path).extension().string();
  if (textfile::FileExists(Path) && text::UpperAscii(extension) == ".DXF") {
    try {
      ClearDrawing();
      Main().CancelDxfOperation();
      ActionReferensExecute();
      Repaint();
      if (ReadDxfFile(Path)) {
        loaded = true;
        CaptionPath = " | " + Path;
      }
    } catch (const std::bad_alloc&) {
      // A file too large for the memory is a file that cannot be read.
    }
  }
  // The view fitted to what was read; the main window, which draws the
  // drawing while "Показать в родительском окне" (Show in main window) is
  // down, fits at its next paint, which this asks for.
  ActionReferensExecute();
  Repaint();
  if (TFormaDaten* daten = FormaDaten.ifCreated(); loaded && daten && SpeedButtonParent.Checked)
    daten->BroadcastToForms(FormCommand, CmdRedraw);
  if (!loaded && ReadReport.TooLongLine > 0)
    ui::showMessage(FormaSettings->Messages.DxfLineTooLong + " " + std::to_string(MaxLineLength) + ", " +
                        std::to_string(ReadReport.TooLongLine),
                    Application.Title);
  else if (!loaded && !ToldWhyEmpty())
    ui::showMessage(FormaSettings->Messages.InvalidFormat, Application.Title);
  return loaded;
}

namespace {

// Where the bytes hold a line longer than the reader takes: the offset of
// its first byte beyond the limit, counting on from a line already `run`
// bytes long; npos when there is none. run becomes the length of the last
// line, which may go on in the next bytes.
std::size_t BeyondLongestLine(std::string_view bytes, std::size_t& run) {
  const char* b = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const void* lf = std::memchr(b + i, '\n', n - i);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - b) : n;
    // A lone CR ends a line too: only a long stretch needs the search.
    while (run + (end - i) > TFormaDxf::MaxLineLength) {
      const void* cr = std::memchr(b + i, '\r', end - i);
      if (!cr) return i + (TFormaDxf::MaxLineLength - run);
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - b);
      if (run + (at - i) > TFormaDxf::MaxLineLength) return i + (TFormaDxf::MaxLineLength - run);
      run = 0;
      i = at + 1;
    }
    if (!lf) {
      run += end - i;
      return std::string_view::npos;
    }
    run = 0;
    i = end + 1;
  }
  return std::string_view::npos;
}

constexpr std::string_view kBinaryDxf = "AutoCAD Binary DXF";

}  // namespace

bool DxfReadForm::MapFile(const std::string& Path) {
  UnmapFile();
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  void* base = nullptr;
  if (regular && st.st_size > 0) {
    base = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (base == MAP_FAILED) base = nullptr;
  }
  ::close(fd);
  if (!regular || (st.st_size > 0 && !base)) return false;
  mapBase_ = base;
  mapSize_ = base ? static_cast<std::size_t>(st.st_size) : 0;
  mapReleased_ = 0;
  if (base) ::madvise(base, mapSize_, MADV_SEQUENTIAL);
  return true;
}

void DxfReadForm::UnmapFile() {
  if (mapBase_) ::munmap(mapBase_, mapSize_);
  mapBase_ = nullptr;
  mapSize_ = mapReleased_ = 0;
}

void DxfReadForm::ReleaseFileBytes(const char* upTo) {
  if (!mapBase_) return;
  // Handed back in steps of megabytes, and never the last megabyte read:
  // the pairs looked ahead lie there.
  constexpr std::size_t kStep = std::size_t{8} << 20, kMargin = std::size_t{1} << 20;
  const auto* base = static_cast<const char*>(mapBase_);
  if (upTo < base || upTo > base + mapSize_) return;
  const auto done = static_cast<std::size_t>(upTo - base);
  if (done < mapReleased_ + kStep + kMargin) return;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t to = (done - kMargin) / page * page;
  if (to <= mapReleased_) return;
  ::madvise(static_cast<char*>(mapBase_) + mapReleased_, to - mapReleased_, MADV_DONTNEED);
  mapReleased_ = to;
}

bool DxfReadForm::FileBytesAreUtf8() {
  const std::string_view bytes = FileBytes();
  constexpr std::size_t kPart = std::size_t{4} << 20;
  std::size_t dropped = mapReleased_;
  bool valid = true;
  for (std::size_t at = 0; valid && at < bytes.size();) {
    std::size_t end = std::min(bytes.size(), at + kPart);
    // A part ends before a character, not inside one.
    while (end < bytes.size() && end > at && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    if (end == at) end = std::min(bytes.size(), at + kPart);
    valid = text::IsValidUtf8(bytes.substr(at, end - at));
    at = end;
    // What was read for this look is handed back again.
    if (mapBase_ && at > dropped + (std::size_t{2} << 20)) {
      const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
      const std::size_t from = (dropped + page - 1) / page * page, to = (at - (std::size_t{1} << 20)) / page * page;
      if (to > from) ::madvise(static_cast<char*>(mapBase_) + from, to - from, MADV_DONTNEED);
      dropped = std::max(dropped, to);
    }
  }
  return valid;
}

bool DxfReadForm::ReadDxfFile(const std::string& Path) {
  if (Loading || ProgressBar.Visible) return false;
  FileLines.clear();
  // The file is looked over once before the read, handing back what it
  // looked at: a line too long to use stops the read at once, and the lines
  // are counted for the progress bar.
  std::int64_t tooLong = 0, lines = 0;
  bool readable = MapFile(Path);
  if (readable) {
    const std::string_view bytes = FileBytes();
    if (bytes.starts_with(kBinaryDxf)) readable = false;
    constexpr std::size_t kPart = std::size_t{4} << 20;
    const char* b = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t run = 0;
    std::int64_t ends = 0;
    for (std::size_t at = 0; readable && at < n; at += kPart) {
      const std::string_view part = bytes.substr(at, kPart);
      if (const std::size_t beyond = BeyondLongestLine(part, run); beyond != std::string_view::npos) {
        tooLong = dxf::CountLines(bytes.substr(0, at + beyond));
        break;
      }
      // As dxf::CountLines counts: every LF and every CR that no LF follows
      // ends a line, the last byte aside.
      const std::size_t to = std::min(n - 1, at + part.size());
      for (std::size_t i = at; i < to; ++i) ends += (b[i] == '\n') + (b[i] == '\r' && b[i + 1] != '\n');
      ReleaseFileBytes(part.data() + part.size());
    }
    lines = n == 0 ? 0 : ends + 1;
    // The read starts over at the beginning.
    mapReleased_ = 0;
  }
  const bool stored = Read(readable && tooLong == 0, lines);
  ReadReport.TooLongLine = tooLong;
  return stored;
}

bool DxfReadForm::ReadDxfBytes(std::string_view Bytes) {
  if (Loading || ProgressBar.Visible) return false;
  std::size_t run = 0;
  const std::size_t beyond = BeyondLongestLine(Bytes, run);
  const std::int64_t tooLong = beyond == std::string_view::npos ? 0 : dxf::CountLines(Bytes.substr(0, beyond));
  FileLines.assign(tooLong == 0 ? Bytes : std::string_view{});
  const bool stored = Read(tooLong == 0);
  ReadReport.TooLongLine = tooLong;
  return stored;
}

bool DxfReadForm::Read(bool loaded, std::int64_t lines) {
  Loading = 1;
  ReadReport = {};
  const bool parentDown = SpeedButtonParent.Checked;
  try {
    if (!loaded) lines = 0;
    if (lines < 0) lines = dxf::CountLines(FileBytes());
    if (lines >= 10) dxf::DxfReader(Main()).Run(lines);
  } catch (...) {
    ReadEndStep(parentDown);
    throw;
  }
  return ReadEndStep(parentDown);
}

bool DxfReadForm::ReadEndStep(bool parentDown) {
  Loading = 0;
  Blocks.Clear();
  Inserts.Clear();
  Viewports.Clear();
  HiddenLayers.clear();
  FileLines.clear();
  UnmapFile();
  ActionEnabledCircle.Checked = false;
  ActionEnabledDimension.Checked = false;
  ActionEnabledLine.Checked = false;
  ActionEnabledText.Enabled = false;
  ProgressBar.Visible = false;
  if (ElementCount > 0 || TextCount > 0) {
    AnalyseLoadedDrawing();
    FillDxfHoleList();
  }
  // Counted after the analysis: a drawing whose every entry lay on a hidden
  // layer or had no extent has left nothing to show.
  const bool stored = ElementCount > 0 || TextCount > 0;
  SpeedButtonParent.Checked = parentDown;
  SpeedButtonParent.Enabled = true;
  Repaint();
  // A read that a full store or the limit of references stopped says so,
  // also when it left nothing to show, and so does one whose every entity
  // lay in another plane.
  if (stored || ToldWhyEmpty()) TellReadReport();
  return stored;
}

void DxfReadForm::NoteStoreFull(bool Texts, std::int64_t Line) {
  if (ReadReport.StoreFullLine > 0) return;
  ReadReport.StoreFullLine = Line;
  ReadReport.TextsFull = Texts;
}

bool DxfReadForm::StoppedEarly() const { return ReadReport.StoreFullLine > 0 || ReadReport.TooManyReferencesLine > 0; }

bool DxfReadForm::ToldWhyEmpty() const { return StoppedEarly() || ReadReport.OtherPlane > 0; }

// A drawing cut short or thinned must not look complete.
void DxfReadForm::TellReadReport() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (!settings) return;
  if (ReadReport.StoreFullLine > 0)
    ui::showMessage((ReadReport.TextsFull ? settings->Messages.DxfTextStoreFull + " " + std::to_string(MaxTexts)
                                          : settings->Messages.DxfStoreFull + " " + std::to_string(MaxElements)) +
                        ", " + std::to_string(ReadReport.StoreFullLine),
                    Application.Title);
  if (ReadReport.TooManyReferencesLine > 0)
    ui::showMessage(settings->Messages.DxfTooManyReferences + " " + std::to_string(MaxBlockVisits) + ", " +
                        std::to_string(ReadReport.TooManyReferencesLine),
                    Application.Title);
  if (ReadReport.Skipped > 0)
    ui::showMessage(settings->Messages.DxfEntitiesSkipped + " " + std::to_string(ReadReport.Skipped) + ", " +
                        std::to_string(ReadReport.FirstSkippedLine),
                    Application.Title);
  // A drawing the other plane left empty is a drawing, not a file of an
  // invalid format.
  const bool empty = ElementCount == 0 && TextCount == 0;
  if (ReadReport.OtherPlane > 0)
    ui::showMessage((empty ? settings->Messages.DxfNothingInPlane : settings->Messages.DxfOtherPlane) + " " +
                        std::to_string(ReadReport.OtherPlane) + ", " +
                        std::to_string(ReadReport.FirstOtherPlaneLine),
                    Application.Title);
  if (ReadReport.ExtrusionUnreadable > 0)
    ui::showMessage(settings->Messages.DxfExtrusionUnreadable + " " + std::to_string(ReadReport.ExtrusionUnreadable) +
                        ", " + std::to_string(ReadReport.FirstExtrusionUnreadableLine),
                    Application.Title);
  if (ReadReport.UnequalScales > 0)
    ui::showMessage(settings->Messages.DxfUnequalScale + " " + std::to_string(ReadReport.UnequalScales),
                    Application.Title);
  if (!ReadReport.CycleBlocks.empty()) {
    std::string names;
    for (const std::string& name : ReadReport.CycleBlocks) names += (names.empty() ? "" : ", ") + name;
    ui::showMessage(settings->Messages.DxfBlockCycle + " " + names, Application.Title);
  }
}
