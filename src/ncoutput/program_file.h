#pragma once
// Saving a generated NC program as a file: the checks before writing, the
// program name in a TNC program's first line, the code page of the lines.
#include <functional>
#include <string>
#include <vector>

#include "core/settings_form.h"
#include "core/textfile.h"

namespace nc {

// The first line of a TNC program before it has a name.
inline constexpr const char* kUnnamedTncProgramLine = "0 BEGIN PGM 0 MM";

// The messages saving can show, in the interface language.
struct SaveTexts {
  std::string InvalidFormat = "Invalid format !";
  std::string ReplaceFileQuestion = "Are you sure you want to replace the file?";
  std::string CharacterNotInCodePage = "Character outside the code page in line";
  std::string WriteFailed = "The file could not be written:";
};

// The save texts in the interface language of the messages.
SaveTexts SaveTextsOf(const TFormaSettings::MessageInfoT& Messages);

enum class SaveOutcome { Saved, Refused, Cancelled, Failed };

struct SaveResult {
  SaveOutcome Outcome = SaveOutcome::Refused;
  // What to show; empty when saved or cancelled.
  std::string Message;
};

// Saves the program text Lines under FileName (as the save dialog chose it):
// the project extension ".zo" is refused; an existing file is replaced only
// when AskReplace (given the question text) says yes; a TNC program's first
// line "0 BEGIN PGM 0 MM" takes the file name without its final suffix; every
// line ends with CR LF in CodePage. A line with a character the code page
// cannot hold refuses the save, naming its number (from 1). Nothing is
// written and Lines stay unchanged unless the whole file was written.
SaveResult SaveProgramFile(std::vector<std::string>& Lines, const std::string& FileName,
                           textfile::CodePage CodePage, const std::function<bool(const std::string&)>& AskReplace,
                           const SaveTexts& Texts);

// The filter (counted from 1) of a "Description|*.ext|…" list whose mask is
// "*." + Extension (trimmed); the last filter when none is.
int FilterIndexOf(const std::string& Filter, const std::string& Extension);

}  // namespace nc
