#include "ncoutput/nc_program.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <iterator>

#include "contours/geom_form.h"
#include "core/text.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/iso_turn.h"
#include "ncoutput/tnc_program.h"

namespace nc {

DateT LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

GeneratorSet StandardGenerators() { return {GenerateTurningProgram, GenerateTncProgram, GenerateMillingProgram}; }

bool GenerateProgram(const GeneratorInput& input, const GeneratorSet& generators, GeneratorResult& result) {
  result = {};
  const bool iso = input.Control == PostProcessor::Fanuc || input.Control == PostProcessor::Siemens840C ||
                   input.Control == PostProcessor::Siemens840D;
  const bool tnc = input.Control == PostProcessor::Tnc410 || input.Control == PostProcessor::Tnc426 ||
                   input.Control == PostProcessor::Tnc530;
  const Generator* chosen = nullptr;
  if (input.ProjectType == 2 && iso) chosen = &generators.Turning;
  if (input.ProjectType == 3 && iso) chosen = &generators.Milling;
  if (input.ProjectType == 3 && tnc) chosen = &generators.Tnc;
  if (!chosen || !*chosen) return false;
  result = (*chosen)(input);
  if (!result.Refusal.empty()) result.Lines.clear();
  return true;
}

void DropRepeatedShortLines(std::vector<std::string>& Lines) {
  // One pass gives what deleting the second line of the first such pair and
  // starting again gives: each run shrinks to its first line.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (kept > 0) {
      const std::string_view previous = text::Trim(Lines[kept - 1]);
      const std::string_view current = text::Trim(Lines[i]);
      if (previous == current && text::CharCount(current) <= 1) continue;
    }
    if (kept != i) Lines[kept] = std::move(Lines[i]);
    ++kept;
  }
  Lines.resize(kept);
}

std::size_t ExpectedMillingLines(const GeneratorInput& In) {
  std::size_t lines = 16 * In.ProcessList.size();
  if (In.Contours) lines += static_cast<std::size_t>(std::max(In.Contours->ElementCount, 0));
  if (In.Leads)
    for (const auto& [contour, pieces] : In.Leads->Contours) lines += 16 * pieces.size();
  return lines;
}

void FormatLabelNumber(double Value, std::string& Text) {
  if (Value == NoValue) return;
  double v = Value > 1000 ? Value - 900 : Value;
  v = std::nearbyint(v);
  if (!std::isfinite(v)) return;
  Text = DataTextServices::FormatNumber(0, v);
}

std::string LabelText(double Value) {
  std::string text;
  FormatLabelNumber(Value, text);
  return text;
}

void ReplaceToolDesignation(const std::vector<std::array<std::string, 2>>& Table, const std::string& ToolName,
                            const std::string& Prefix, std::string& Designation) {
  if (ToolName.empty() || Designation.empty()) return;
  for (const auto& row : Table) {
    if (row[0] != ToolName) continue;
    const std::string replacement(text::Trim(row[1]));
    if (replacement.empty()) return;
    DataTextServices reader;
    if (reader.GetKeywordValue(replacement, "") == NoValue)
      Designation = Prefix + '"' + replacement + '"';
    else
      Designation = replacement;
    return;
  }
}

std::vector<std::array<std::string, 2>> DistinctToolDesignations(const std::vector<std::string>& ToolCells) {
  std::vector<std::array<std::string, 2>> rows;
  for (const std::string& cell : ToolCells) {
    const std::string tool(text::Trim(cell));
    if (tool.empty()) continue;
    bool known = false;
    for (const auto& row : rows) known = known || text::Trim(row[0]) == tool;
    if (!known) rows.push_back({tool, std::string()});
  }
  return rows;
}

std::string CommentText(std::string_view Text, bool Brackets) {
  std::string out(Text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = ' ';
    if (Brackets && c == '(') c = '[';
    if (Brackets && c == ')') c = ']';
  }
  return out;
}

namespace {

// The brackets a comment's text opens, as a stack: what is still open after
// Text when Open was before it. A closer with nothing open is the text's own.
std::string OpenAfter(std::string Open, std::string_view Text) {
  for (const char c : Text) {
    if (c == '(' || c == '[') Open.push_back(c);
    if ((c == ')' || c == ']') && !Open.empty()) Open.pop_back();
  }
  return Open;
}

std::string Closers(std::string_view Open) {
  std::string closers;
  for (auto c = Open.rbegin(); c != Open.rend(); ++c) closers.push_back(*c == '(' ? ')' : ']');
  return closers;
}

// How well a break before the blank at At reads: after a colon, which ends
// a row's name and a reason's subject, best; then after a comma or a
// semicolon; then at any other blank.
int BreakStrength(std::string_view Rest, std::size_t At) {
  const char before = Rest[At - 1];
  if (before == ':') return 2;
  return before == ',' || before == ';' ? 1 : 0;
}

// Where the next piece of Rest ends, Open being the brackets still open
// from the pieces before: the blank whose piece fits Width with those
// brackets reopened and its own closed, outside the text's brackets where
// one fits, after the strongest mark, the farthest of those; npos when no
// blank fits.
std::size_t BestBreak(std::string_view Rest, const std::string& Open, std::size_t Width) {
  std::size_t best = std::string_view::npos;
  std::array<int, 2> bestScore{-1, -1};
  std::string inside = Open;
  std::size_t chars = 0;
  for (std::size_t at = 0; at < Rest.size(); ++at) {
    const char c = Rest[at];
    if (c == ' ' && at > 0 && Rest[at - 1] != ' ' && Open.size() + chars + inside.size() <= Width) {
      const std::array<int, 2> score{inside.empty() ? 1 : 0, BreakStrength(Rest, at)};
      if (score >= bestScore) {
        bestScore = score;
        best = at;
      }
    }
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++chars + Open.size() > Width) break;
    inside = OpenAfter(std::move(inside), std::string_view(&Rest[at], 1));
  }
  return best;
}

}  // namespace

std::vector<std::string> CommentPieces(std::string_view Text, std::size_t Width) {
  std::vector<std::string> pieces;
  std::string_view rest = text::Trim(Text);
  Width = std::max<std::size_t>(Width, 1);
  // The text's brackets a break left open: each piece closes them and the
  // next opens them again, so that every line reads whole on its own.
  std::string open;
  while (!rest.empty()) {
    if (open.size() + text::CharCount(rest) <= Width) {
      pieces.push_back(open + std::string(rest));
      break;
    }
    std::size_t cut = BestBreak(rest, open, Width);
    // A word longer than the width is cut within it, at a letter's start.
    if (cut == std::string_view::npos)
      cut = text::ByteIndex(rest, std::max<std::size_t>(Width - std::min(Width, 2 * open.size()), 1));
    const std::string_view piece = text::TrimRight(rest.substr(0, cut));
    const std::string after = OpenAfter(open, piece);
    pieces.push_back(open + std::string(piece) + Closers(after));
    open = after;
    rest = text::TrimLeft(rest.substr(cut));
  }
  return pieces;
}

void InsertRowsLeftOut(std::vector<std::string>& Lines, std::size_t At, const std::vector<std::string>& Rows,
                       const std::function<std::string(const std::string&)>& Comment, const std::string& Separator) {
  if (Rows.empty()) return;
  std::vector<std::string> head;
  for (const std::string& row : Rows)
    for (const std::string& piece : CommentPieces(row)) head.push_back(Comment(piece));
  head.push_back(Separator);
  At = std::min(At, Lines.size());
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(At), std::make_move_iterator(head.begin()),
               std::make_move_iterator(head.end()));
}

}  // namespace nc
