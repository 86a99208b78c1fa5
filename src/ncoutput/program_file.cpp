/*
 * Saves generated NC program text and matches an extension to a file dialog filter.
 * SaveProgramFile runs its checks in a fixed order: empty input, the refused extension, the
 * replace question, the TNC naming of the first line, then per-line encoding. All changes are made
 * on a copy, so the caller's Lines change only once the write succeeded. Each step reports its
 * outcome as a SaveResult carrying the text to show. SaveTextsOf takes those texts from the
 * settings messages, and FilterIndexOf gives the 1-based filter index to preselect in a dialog.
 */
#include "ncoutput/program_file.h"

#include <algorithm>
#include <filesystem>

#include "core/text.h"

namespace nc {

SaveTexts SaveTextsOf(const TFormaSettings::MessageInfoT& Messages) {
  return {Messages.InvalidFormat, Messages.ReplaceFileQuestion, Messages.CharacterNotInCodePage,
          Messages.WriteFailed};
}

SaveResult SaveProgramFile(std::vector<std::string>& Lines, const std::string& FileName,
                           textfile::CodePage CodePage, const std::function<bool(const std::string&)>& AskReplace,
                           const SaveTexts& Texts) {
  // Empty text or no file name ends as Cancelled with no message, before any file check.
  if (Lines.empty() || FileName.empty()) return {SaveOutcome::Cancelled, {}};
  const std::filesystem::path path(FileName);
  // The extension is lowercased first, so ".ZO" is refused as well.
  if (text::LowerAscii(path.extension().string()) == ".zo") return {SaveOutcome::Refused, Texts.InvalidFormat};
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    // Without an AskReplace callback an existing file is never replaced; the save counts as
    // cancelled.
    if (!AskReplace || !AskReplace(FileName + "\r\n" + Texts.ReplaceFileQuestion)) return {SaveOutcome::Cancelled, {}};
  }
  std::vector<std::string> lines = Lines;
  // Only the final suffix goes: "part.h.h" keeps "part.h", "hh.h" keeps "hh".
  if (lines.front() == kUnnamedTncProgramLine) lines.front() = "0 BEGIN PGM " + path.stem().string() + " MM";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The first line that cannot be encoded stops the save; its number is counted from 1, so index
    // 0 reports "1".
    if (!textfile::Encode(lines[i], CodePage))
      return {SaveOutcome::Refused, Texts.CharacterNotInCodePage + " " + std::to_string(i + 1)};
  }
  if (!textfile::WriteLines(FileName, lines, CodePage, textfile::Kind::NcProgram))
    return {SaveOutcome::Failed, Texts.WriteFailed + " " + FileName};
  // The caller's lines take the copy, so a renamed first line shows up in Lines after a successful
  // save.
  Lines = std::move(lines);
  return {SaveOutcome::Saved, {}};
}

// Splits Filter at each '|' into alternating description and mask parts and compares only the
// masks, which sit at odd indices. Example: "NC|*.nc|Text|*.txt" with " txt " gives the mask
// "*.txt" and 2 filters; n = 1 matches, so the result is 2. With no match the result is the last
// filter (2). An empty Filter gives one part, 0 filters, and the result 1. A trailing unpaired
// part is dropped by the integer division.
int FilterIndexOf(const std::string& Filter, const std::string& Extension) {
  const std::string mask = "*." + std::string(text::Trim(Extension));
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = Filter.find('|', start);
    parts.push_back(Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  const int filters = static_cast<int>(parts.size() / 2);
  for (int n = 0; n < filters; ++n)
    if (parts[static_cast<std::size_t>(2 * n + 1)] == mask) return n + 1;
  return std::max(filters, 1);
}

}  // namespace nc
