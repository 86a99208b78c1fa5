#include "dxf/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <numbers>
#include <utility>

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
  // Step 4: a fresh working state.
  slots_.fill(NoValue);
  form_.CodePage = 0;
  form_.Blocks.Clear();
  form_.Inserts.Clear();
  form_.Viewports.Clear();

  // Step 5: the progress bar, 0 to lines - 3, in tenths.
  const std::int64_t top = std::min<std::int64_t>(lines - 3, std::numeric_limits<int>::max());
  form_.ProgressBar.Min = 0;
  form_.ProgressBar.Position = 0;
  form_.ProgressBar.Max = static_cast<int>(top);
  form_.ProgressBar.Visible = true;
  form_.SpeedButtonParent.Enabled = false;
  form_.SpeedButtonParent.Checked = false;

  // Step 6.
  const End end = Scan(lines);
  if (end == End::Finished) {
    form_.RemoveHiddenLayers();
    form_.ExpandBlockInserts();
  }
  if (end == End::StoreFull) form_.ReadReport.StoreFullLine = line_;
  return end;
}

DxfReader::End DxfReader::Scan(std::int64_t lines) {
  PairReader pairs(form_.FileLines);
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
  // A closed polyline that ends the file still closes.
  CloseChain();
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
  if (entitySeen_ && entity_ == Entity::AcDbTrace) SolidCompletion();
  if (storeFull_) return;

  // The vertices and the end of an old-style polyline carry its values on.
  if (Is(v, "VERTEX")) {
    inPolylineHeader_ = false;
    inVertex_ = true;
    return;
  }
  if (Is(v, "SEQEND")) {
    inVertex_ = true;
    CloseChain();
    return;
  }

  // Everything else starts an entity or a part of the file: a pending
  // closing segment is written with the values of its own polyline first.
  CloseChain();
  if (storeFull_) return;
  EntityStarts();
  inPolylineHeader_ = Is(v, "POLYLINE");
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
  Clear({17, 27, 71, 72, 73, 230});
  mirroredIndex_ = NoValue;
  circleOfEntity_ = 0;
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
  if (!inVertex_) {
    if (p.Code == 8) {
      layer_ = UpperName(p.Value);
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

  if (SlotIndex(p.Code) >= 0 && !(p.Code == 70 && inVertex_)) {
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
  r.Line = pendingLine_;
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
  mirroredIndex_ = NoValue;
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
  for (const Pair* next = pairs.Peek(); next && next->Code != 0; next = pairs.Peek()) {
    Pair p;
    pairs.Next(p);
    line_ = p.Line;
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
      continue;
    }
    if (p.Code != 10 && p.Code != 20 && p.Code != 41 && p.Code != 42 && p.Code != 50) continue;
    double v;
    if (!Number(p, v)) continue;
    switch (p.Code) {
      case 10: r->X = v; break;
      case 20: r->Y = v; break;
      case 41: r->Scale = std::fabs(v), r->ScaleSignX = v < 0 ? -1 : 1; break;
      case 42: r->Scale = std::fabs(v), r->ScaleSignY = v < 0 ? -1 : 1; break;
      case 50: r->Rotation = v * std::numbers::pi / 180; break;
    }
  }
}

void DxfReader::DimensionRecord(PairReader& pairs) {
  collected_.clear();
  Clear({10, 11, 15, 20, 21, 25, 42});
  entity_ = Entity::None;
  bool named = false, values = true;
  const std::int64_t start = line_;
  for (const Pair* next = pairs.Peek(); next && next->Code != 0; next = pairs.Peek()) {
    Pair p;
    pairs.Next(p);
    line_ = p.Line;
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
    decoding_ = text::IsValidUtf8(form_.FileLines) ? Decoding::Utf8 : Decoding::CodePage;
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

bool TFormaDxf::OpenDxfFile(const std::string& Path) {
  // One read at a time: an open that a pumped event starts during a read
  // would clear the store that read is filling.
  if (Loading) return false;
  bool loaded = false;
  const std::string extension = std::filesystem::path(Path).extension().string();
  if (textfile::FileExists(Path) && text::UpperAscii(extension) == ".DXF") {
    try {
      ClearDrawing();
      Repaint();
      if (ReadDxfFile(Path)) {
        loaded = true;
        CaptionPath = " | " + Path;
      }
    } catch (const std::bad_alloc&) {
      // A file too large for the memory is a file that cannot be read.
    }
  }
  Repaint();
  if (!loaded) ui::showMessage(FormaSettings->Messages.InvalidFormat, Application.Title);
  return loaded;
}

bool TFormaDxf::ReadDxfFile(const std::string& Path) {
  if (Loading || ProgressBar.Visible) return false;
  return Read(textfile::ReadBytes(Path, FileLines));
}

bool TFormaDxf::ReadDxfBytes(std::string_view Bytes) {
  if (Loading || ProgressBar.Visible) return false;
  FileLines.assign(Bytes);
  return Read(true);
}

bool TFormaDxf::Read(bool loaded) {
  Loading = 1;
  ReadReport = {};
  const bool parentDown = SpeedButtonParent.Checked;
  try {
    const std::int64_t lines = loaded ? dxf::CountLines(FileLines) : 0;
    if (lines >= 10) dxf::DxfReader(*this).Run(lines);
  } catch (...) {
    ReadEndStep(parentDown);
    throw;
  }
  return ReadEndStep(parentDown);
}

bool TFormaDxf::ReadEndStep(bool parentDown) {
  Loading = 0;
  Blocks.Clear();
  Inserts.Clear();
  Viewports.Clear();
  FileLines.clear();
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
  if (stored) TellReadReport();
  return stored;
}

// A drawing cut short or thinned must not look complete.
void TFormaDxf::TellReadReport() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (!settings) return;
  if (ReadReport.StoreFullLine > 0)
    ui::showMessage(settings->Messages.DxfStoreFull + " " + std::to_string(MaxElements) + ", " +
                        std::to_string(MaxTexts) + ", " + std::to_string(ReadReport.StoreFullLine),
                    Application.Title);
  if (ReadReport.Skipped > 0)
    ui::showMessage(settings->Messages.DxfEntitiesSkipped + " " + std::to_string(ReadReport.Skipped) + ", " +
                        std::to_string(ReadReport.FirstSkippedLine),
                    Application.Title);
}
