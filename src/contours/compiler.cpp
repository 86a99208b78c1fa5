#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/geometry_kernel.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/text.h"
#include "core/tolerances.h"
#include "ui/platform.h"

namespace {

// A value an element may hold: finite and below the bound at which a
// coordinate stops being one (its last digits would be rounding noise, and
// an NC control would take it for garbage).
bool Storable(double v) { return std::fabs(v) < tolerance::kLargestCoordinate; }

bool Storable(const TFormaGeom::GeomT& e) {
  for (double v : e.Geometry)
    if (!Storable(v)) return false;
  return Storable(e.Extra) && Storable(e.Offset) && Storable(e.Feed);
}

// Disposes of the elements at positions from..ElementCount that hold a value
// no element may hold; true when there was none. A line that made or
// changed one is in error, and the store never keeps it.
bool DisposeOfUnstorable(TFormaGeom& form, std::int32_t from) {
  bool clean = true;
  for (std::int32_t i = std::max(from, 1); i <= form.ElementCount; ++i) {
    auto& slot = form.Elements[static_cast<std::size_t>(i)];
    if (!slot || Storable(*slot)) continue;
    if (form.CurrentElement == slot.get()) form.CurrentElement = nullptr;
    slot.reset();
    clean = false;
  }
  if (!clean) {
    ++form.Generation;
    if (!form.CurrentElement)
      for (std::int32_t i = form.ElementCount; i >= 1 && !form.CurrentElement; --i)
        form.CurrentElement = form.Elements[static_cast<std::size_t>(i)].get();
  }
  return clean;
}

}  // namespace

void ContourCompiler::TakeName(CompileState& s, std::string& name, bool& nameOnLine) {
  if (!nameOnLine) return;
  s.Name = std::move(name);
  s.NameRead = true;
  nameOnLine = false;
}

bool ContourCompiler::AssignVariables(CompileState& s) {
  if (!s.MayHold(" #")) return true;
  // Assignments "#n=" are done in increasing n, before every other word.
  std::vector<int> numbers;
  for (std::size_t pos = s.Line.find(" #"); pos != std::string::npos; pos = s.Line.find(" #", pos + 1)) {
    std::size_t digits = pos + 2;
    while (digits < s.Line.size() && s.Line[digits] >= '0' && s.Line[digits] <= '9') ++digits;
    if (digits == pos + 2 || digits >= s.Line.size() || s.Line[digits] != '=' || s.Line[pos + 2] == '0') continue;
    int n = 0;
    const auto [ptr, ec] = std::from_chars(s.Line.data() + pos + 2, s.Line.data() + digits, n);
    if (ec != std::errc() || n < 1 || n > DataTextServices::VariableCount) continue;
    numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  char word[8] = " #";
  for (int n : numbers) {
    const auto [end, ec] = std::to_chars(word + 2, word + 6, n);
    *end = '=';
    double v = NoValue;
    s.Take(std::string_view(word, static_cast<std::size_t>(end + 1 - word)), v);
    if (v == NoValue) return false;
    FormaDaten->Variables[static_cast<std::size_t>(n)] = v;
  }
  return true;
}

[[gnu::cold]] bool ContourCompiler::EndOfContour(CompileState& s) {
  const std::int32_t n = s.Contour;
  if (n < 1 || n > Form.SlotCount) return true;
  if (s.PointKnown() && Form.ElementCount == s.ElementsAtContourStart && !Form.AddPoint(s, s.PX, s.PY)) return false;
  // The contour's elements all stand after its start: no other contour makes
  // elements with its number, and a header never opens it again.
  const std::int32_t from = s.ElementsAtContourStart + 1;
  if (s.NameRead) Form.ContourNames[static_cast<std::size_t>(n)] = s.Name;
  const bool applyKind = s.Kind != 0 && s.KindOverride == -1;
  const double alias = n + Form.AliasOffset;
  const bool everyElement = s.NameRead || applyKind;
  Form.WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (e->Contour == n) {
          s.ContourClosed[static_cast<std::size_t>(n)] = true;
          if (!everyElement) return false;
          if (s.NameRead) e->ContourName = s.Name;
        }
        if (applyKind && (e->Contour == n || e->Contour == alias)) e->Kind = static_cast<std::uint8_t>(s.Kind);
        return true;
      }, from);
  return true;
}

[[gnu::cold]] LineStep ContourCompiler::HeaderWord(CompileState& s, std::string& name, bool& nameOnLine) {
  double v = NoValue;
  s.Take(" %", v);
  if (!EndOfContour(s)) return LineStep::Failed;
  s.ResetContour(Form.ElementCount);
  // A name on the header line belongs to the contour it starts.
  TakeName(s, name, nameOnLine);
  if (v != NoValue) {
    const double n = std::fabs(std::nearbyint(v));
    // The error report names the number read; one beyond the int range has
    // no int and is tested before any cast.
    if (!(n < 2147483648.0)) return LineStep::Failed;
    s.Contour = static_cast<std::int32_t>(n);
    if (n < 1 || n > Form.SlotCount || s.ContourClosed[static_cast<std::size_t>(n)]) return LineStep::Failed;
    return LineStep::Done;
  }
  // The preview slot is never chosen for a contour without number.
  for (int n = 1; n < Form.PreviewSlot; ++n) {
    if (!s.ContourClosed[static_cast<std::size_t>(n)]) {
      s.Contour = n;
      return LineStep::Done;
    }
  }
  return LineStep::Failed;
}

LineStep ContourCompiler::KindAndIsoWords(CompileState& s) {
  // Before the contour's first point a kind word sets the whole contour's
  // kind; after it, the kind of the elements that follow.
  const bool beforeFirstPoint = s.PX == NoValue && s.PY == NoValue;
  auto kindWord = [&](int kind) {
    if (!beforeFirstPoint)
      s.KindOverride = kind;
    else if (kind != 0)
      s.Kind = kind;
  };
  if (s.MayHold(" G")) {
    if (s.TakeFlag(" G40 ")) kindWord(0);
    if (s.TakeFlag(" G41 ")) kindWord(1);
    if (s.TakeFlag(" G42 ")) kindWord(2);
    if (s.MayHold(" G8")) {
      static constexpr std::string_view drilling[] = {" G81 ", " G82 ", " G83 ", " G84 ", " G85 ",
                                                      " G86 ", " G87 ", " G88 ", " G89 "};
      for (std::string_view w : drilling)
        if (s.TakeFlag(w)) s.Kind = 3;
    }
    // Written out, so that each quick test is a constant; of several, the
    // last one tested sets the mode.
    if (s.TakeFlag(" G0 ")) s.GMode = 0;
    if (s.TakeFlag(" G1 ")) s.GMode = 1;
    if (s.TakeFlag(" G2 ")) s.GMode = 2;
    if (s.TakeFlag(" G3 ")) s.GMode = 3;
    if (s.TakeFlag(" G00 ")) s.GMode = 0;
    if (s.TakeFlag(" G01 ")) s.GMode = 1;
    if (s.TakeFlag(" G02 ")) s.GMode = 2;
    if (s.TakeFlag(" G03 ")) s.GMode = 3;
    if (s.TakeFlag(" G90 ")) s.Absolute = true;
    if (s.TakeFlag(" G91 ")) s.Absolute = false;
  }
  if (s.GMode != -1) return IsoWords(s);
  return LineStep::Continue;
}

LineStep ContourCompiler::CompileLine(CompileState& s, std::string& name, bool& nameOnLine) {
  const std::int32_t lineStart = Form.ElementCount;
  const std::uint64_t finishedBefore = s.Finished;
  const bool chainAtQ = s.ChainEndsAtQ;
  s.StartWords();
  // MAX makes the first element of its own line rapid; a line that made no
  // element (a start point) passes nothing on, or the first cut would be rapid.
  s.Rapid = false;
  s.PreviousBaseRadius = s.BaseRadius;
  s.BaseRadius = 0;
  s.ShortArcRadius = s.LongArcRadius = 0;

  if (s.MayHold(" #") && !AssignVariables(s)) return LineStep::Failed;

  if (s.MayHold(" &")) {
    if (s.Has(" &ENGRAVING")) return s.Handled(HandleENGRAVING(s));
    if (s.Has(" &CIRCULAR")) return s.Handled(HandleCIRCULAR(s));
    if (s.Has(" &RECTANGULAR")) return s.Handled(HandleRECTANGULAR(s));
  }

  if (s.Has(" %")) return HeaderWord(s, name, nameOnLine);
  TakeName(s, name, nameOnLine);

  double v = NoValue;
  if (s.Take(" D", v) && s.Contour >= 1 && s.Contour <= Form.SlotCount) {
    if (v == NoValue) return LineStep::Failed;
    auto& holes = Form.HoleDiameters[static_cast<std::size_t>(s.Contour)];
    holes.fill(0);
    for (int k = 1; k <= 10; ++k) {
      const double d = s.Value(k);
      if (d == NoValue) break;
      holes[static_cast<std::size_t>(k - 1)] = d;
    }
  }

  if (s.Has(" |") && text::Trim(s.Line) == "|") {
    if (s.PointKnown() && s.PreviousKnown()) {
      // The next point starts a new piece, without a connecting element.
      s.QX = s.QY = NoValue;
      s.PieceStart = Form.ElementCount;
      s.ChainEndsAtQ = false;
      s.GMode = -1;
      s.ShortArcRadius = s.LongArcRadius = 0;
      s.BaseRadius = s.PreviousBaseRadius = 0;
      s.PendingRounding = s.ModalRounding = s.PendingChamfer = s.ModalChamfer = NoValue;
    }
    return LineStep::Done;
  }

  // The steps that most lines pass over are entered only when their words
  // may be in the line.
  if (s.MayHold(" RDM") || s.MayHold(" CFM")) {
    if (LineStep step = ModalCornerWords(s); step != LineStep::Continue) return step;
  }
  if (s.MayHold(" G") || s.GMode != -1) {
    if (LineStep step = KindAndIsoWords(s); step != LineStep::Continue) return step;
  }

  // The contour words, in this order; each written out, so that its quick
  // test is a constant.
  if (s.MayHold(" F") || s.MayHold(" R")) {
    if (s.Has(" REPL")) return s.Handled(HandleREPL(s));
    if (s.Has(" REPA")) return s.Handled(HandleREPA(s));
    if (s.Has(" FREPZ")) return s.Handled(HandleFREPZ(s));
    if (s.Has(" FREPE")) return s.Handled(HandleFREPE(s));
    if (s.Has(" FREPL")) return s.Handled(HandleFREPL(s));
    if (s.Has(" FREPA")) return s.Handled(HandleFREPA(s));
    if (s.Has(" FREP")) return s.Handled(HandleFREP(s));
    if (s.Has(" FA")) return s.Handled(HandleFA(s));
    if (s.Has(" FE")) return s.Handled(HandleFE(s));
    if (s.Has(" FL")) return s.Handled(HandleFL(s));
    if (s.Has(" FS")) return s.Handled(HandleFS(s));
    if (s.Has(" FMX")) return s.Handled(HandleFMX(s));
    if (s.Has(" FMY")) return s.Handled(HandleFMY(s));
    if (s.Has(" FN")) return s.Handled(HandleFN(s));
    if (s.Has(" FRL")) return s.Handled(HandleFRL(s));
    if (s.Has(" FR")) return s.Handled(HandleFR(s));
    if (s.Has(" FT")) return s.Handled(HandleFT(s));
  }

  if (LineStep step = PointWords(s); step != LineStep::Continue) return step;
  // A point with a base radius is a tangent joint: there is no corner to
  // round or chamfer, whatever size the words ask for.
  if (s.BaseRadius != 0 && s.PreparedHoldsCornerWord()) return LineStep::Failed;

  const std::int32_t beforeMove = Form.ElementCount;
  const bool moving = s.PointKnown();
  s.MoveStartsAtQ = false;
  s.MoveFinished = 0;
  if (LineStep step = MoveToPoint(s); step != LineStep::Continue) return step;
  if (Form.ElementCount > beforeMove && s.CornerMayChange()) {
    if (LineStep step = CornerDecision(s); step != LineStep::Continue) return step;
  }
  // Elements made only by a move that starts where the chain ends join by
  // construction.
  const bool joined = chainAtQ && s.MoveStartsAtQ && beforeMove == lineStart &&
                      s.Finished - finishedBefore == s.MoveFinished &&
                      static_cast<std::uint64_t>(Form.ElementCount - lineStart) == s.MoveFinished;
  if (s.Finished - finishedBefore != s.MoveFinished) s.ChainEndsAtQ = false;

  // Within a piece, each element the line made starts where the one before
  // it ended.
  if (Form.ElementCount > lineStart && !joined) {
    const GeomT* previous = nullptr;
    for (std::int32_t i = lineStart; i > s.PieceStart && !previous; --i)
      previous = Form.Elements[static_cast<std::size_t>(i)].get();
    for (std::int32_t i = lineStart + 1; i <= Form.ElementCount; ++i) {
      const GeomT* e = Form.Elements[static_cast<std::size_t>(i)].get();
      if (!e) continue;
      if (previous) {
        const kernel::Point end = kernel::EndPoint(ElementGeometryOf(*previous)).value_or(kernel::Point{});
        const kernel::Point start = kernel::StartPoint(ElementGeometryOf(*e)).value_or(kernel::Point{});
        const double ex = end.x, ey = end.y, sx = start.x, sy = start.y;
        if ((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy) > tolerance::kJoinGap * tolerance::kJoinGap)
          return LineStep::Failed;
      }
      previous = e;
    }
  }
  if (moving) s.KeepAsPreviousMovingLine();

  if (s.MayHold(" &")) {
    if (s.Has(" &DRILLING")) return s.Handled(HandleDRILLING(s));
    if (s.Has(" &TAPPING")) return s.Handled(HandleTAPPING(s));
    if (s.Has(" &THREAD")) return s.Handled(HandleTHREAD(s));
    if (s.Has(" &SLOT")) return s.Handled(HandleSLOT(s));
  }
  return LineStep::Continue;
}

CompileStatus ContourCompiler::Run(const std::vector<std::string>& Lines, std::string& ErrorText) {
  if (Form.Busy) return CompileStatus::Busy;
  ErrorText.clear();
  Form.Busy = 1;
  Form.FreeElements();
  TFormaDaten& daten = *FormaDaten;
  for (int n = 1; n <= DataTextServices::VariableCount; ++n) daten.Variables[static_cast<std::size_t>(n)] = 0;
  for (int n = 1; n <= Form.SlotCount; ++n) {
    Form.ContourNames[static_cast<std::size_t>(n)].clear();
    Form.HoleDiameters[static_cast<std::size_t>(n)].fill(0);
  }

  CompileState& s = State;
  s.Data = &daten;
  CompileState* const outer = Form.Compile;
  Form.Compile = &s;
  s.Input = &Lines;
  s.ResetContour(Form.ElementCount);
  if (Form.StartInContourOne) s.Contour = 1;

  bool cancelled = false;
  bool failed = false;
  std::string failedLine;
  std::int32_t failedContour = 0;
  auto fail = [&](const std::string& line) {
    failed = true;
    failedLine = line;
    failedContour = s.Contour;
  };
  // Pumps events; false when the compilation was cancelled meanwhile.
  auto pump = [&] {
    ui::pumpEvents();
    if (Form.Busy) return true;
    cancelled = true;
    return false;
  };

  std::string name;
  for (std::size_t w = 0; w < Lines.size() && !failed; ++w) {
    if (!pump() || w >= Lines.size()) break;
    const std::string& raw = Lines[w];
    if (raw.empty()) continue;
    s.LineIndex = w;
    s.RawLine = raw;
    bool nameOnLine = false;
    const Prepared prepared = PrepareLine(s, raw, name, nameOnLine);
    // A name counts even on a line that is then left out.
    if (prepared != Prepared::Ready) TakeName(s, name, nameOnLine);
    if (prepared == Prepared::NameOnly || prepared == Prepared::Skip) continue;
    if (prepared == Prepared::SkipToHeader) {
      // Everything up to the next line that begins with "%1".."%9" is left out.
      std::size_t next = w + 1;
      for (; next < Lines.size(); ++next) {
        const std::string_view t = text::Trim(Lines[next]);
        if (t.size() >= 2 && t[0] == '%' && t[1] >= '1' && t[1] <= '9') break;
        if (!pump()) break;
      }
      if (cancelled) break;
      w = next - 1;
      continue;
    }
    // Point, move and corner words change the line's own elements and the
    // one before them (a corner trims it); the handlers of contour words may
    // change any element.
    std::int32_t changedFrom = Form.ElementCount;
    while (changedFrom > 1 && !Form.Elements[static_cast<std::size_t>(changedFrom)]) --changedFrom;
    const bool onlyWordsBefore = s.OnlyWordElements;
    s.OnlyWordElements = true;
    LineStep step = CompileLine(s, name, nameOnLine);
    if (!s.OnlyWordElements) changedFrom = 1;
    s.OnlyWordElements = onlyWordsBefore && s.OnlyWordElements;
    TakeName(s, name, nameOnLine);
    if (!DisposeOfUnstorable(Form, changedFrom)) {
      s.OnlyWordElements = false;
      step = LineStep::Failed;
    }
    if (step == LineStep::Failed)
      fail(raw);
    else if (step == LineStep::Statement)
      Form.EndOfStatement(s);
  }

  if (!failed && !cancelled && (!EndOfContour(s) || !DisposeOfUnstorable(Form, Form.ElementCount))) {
    // Only the point element of the last contour can fail here (a full
    // store); the report names the contour's last line.
    auto last =
        std::find_if(Lines.rbegin(), Lines.rend(), [](const std::string& l) { return !text::Trim(l).empty(); });
    fail(last != Lines.rend() ? *last : std::string("%"));
  }

  if (!failed && !cancelled && Form.ElementCount > 0 && !Form.TransformLines.empty()) {
    Form.CompactContourElements();
    for (const std::string& raw : Form.TransformLines) {
      s.Contour = -1;
      s.RawLine = raw;
      PrepareTransformationLine(s, raw);
      s.StartWords();
      if (TransformationLine(s) == LineStep::Failed || !DisposeOfUnstorable(Form, 1)) {
        s.OnlyWordElements = false;
        fail(raw);
        break;
      }
    }
  }

  // Lines of point and move words alone leave no empty slot and no negative
  // contour number: the compaction would then only walk every record (long
  // out of the cache) to find nothing to do.
  if (s.OnlyWordElements && Form.TransformLines.empty() && Form.ElementCount > 0 &&
      Form.Elements.size() == static_cast<std::size_t>(Form.ElementCount) + 1) {
    ++Form.Generation;
    Form.CurrentElement = Form.Elements.back().get();
  } else {
    Form.CompactContourElements();
  }
  Form.ApproachEnabled = 1;
  if (failed && !text::Trim(failedLine).empty()) {
    char number[16];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, failedContour);
    ErrorText.assign(number, end);
    ErrorText += "   :   ( ";
    ErrorText += failedLine;
    ErrorText += " )";
  }
  if (!cancelled) Form.SetCaption(ErrorText);
  Form.Busy = 0;
  Form.StartInContourOne = 0;
  Form.Compile = outer;
  return cancelled ? CompileStatus::Cancelled : CompileStatus::Done;
}
