#include "ncoutput/program_file.h"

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
  if (Lines.empty() || FileName.empty()) return {SaveOutcome::Cancelled, {}};
  const std::filesystem::path path(FileName);
  if (text::LowerAscii(path.extension().string()) == ".zo") return {SaveOutcome::Refused, Texts.InvalidFormat};
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (!AskReplace || !AskReplace(FileName + "\r\n" + Texts.ReplaceFileQuestion)) return {SaveOutcome::Cancelled, {}};
  }
  std::vector<std::string> lines = Lines;
  // Only the final suffix goes: "part.h.h" keeps "part.h", "hh.h" keeps "hh".
  if (lines.front() == "0 BEGIN PGM 0 MM") lines.front() = "0 BEGIN PGM " + path.stem().string() + " MM";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!textfile::Encode(lines[i], CodePage))
      return {SaveOutcome::Refused, Texts.CharacterNotInCodePage + " " + std::to_string(i + 1)};
  }
  if (!textfile::WriteLines(FileName, lines, CodePage, textfile::Kind::NcProgram))
    return {SaveOutcome::Failed, Texts.WriteFailed + " " + FileName};
  Lines = std::move(lines);
  return {SaveOutcome::Saved, {}};
}

}  // namespace nc
