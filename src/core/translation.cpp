#include "core/translation.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "core/text.h"
#include "core/textfile.h"

// Defined by the source that the build generates from resources/translation.txt.
std::string_view EmbeddedTranslationText();

namespace {

std::string ReplaceGermanEscapes(std::string s) {
  static constexpr struct {
    std::string_view escape, letter;
  } kEscapes[] = {{"@A", "Ä"}, {"@a", "ä"}, {"@O", "Ö"}, {"@o", "ö"}, {"@U", "Ü"}, {"@u", "ü"}, {"@s", "ß"}};
  for (const auto& e : kEscapes) {
    for (std::size_t at = s.find(e.escape); at != std::string::npos; at = s.find(e.escape, at + e.letter.size()))
      s.replace(at, e.escape.size(), e.letter);
  }
  return s;
}

// The text from the line that holds the id: the first line from there on
// that names the language, after its "=", trimmed.
std::string TextFrom(const std::vector<std::string>& Table, std::size_t IdLine, const std::string& LanguageName) {
  // An empty name is found in every line, the id line first: that would give
  // the id itself as the text.
  if (LanguageName.empty()) return {};
  for (std::size_t i = IdLine; i < Table.size(); ++i) {
    const std::string& line = Table[i];
    if (line.find(LanguageName) == std::string::npos) continue;
    std::size_t equals = line.find('=');
    std::string result = equals == std::string::npos ? line : line.substr(equals + 1);
    if (LanguageName == "German") result = ReplaceGermanEscapes(std::move(result));
    return std::string(text::Trim(result));
  }
  return {};
}

struct BuiltInTable {
  std::vector<std::string> Lines;
  // Each distinct line with the index of its first occurrence, so that finding
  // the id line gives what a scan from the top would give.
  std::unordered_map<std::string_view, std::size_t> FirstLine;

  BuiltInTable() {
    for (std::string& line : textfile::SplitLines(EmbeddedTranslationText()))
      Lines.emplace_back(text::Trim(line));
    for (std::size_t i = 0; i < Lines.size(); ++i) FirstLine.emplace(Lines[i], i);
  }
};

const BuiltInTable& Table() {
  static const BuiltInTable table;
  return table;
}

}  // namespace

const std::vector<std::string>& TranslationTable() { return Table().Lines; }

std::string LookupTranslation(const std::string& Id, const std::string& LanguageName) {
  std::string_view id = text::Trim(Id);
  if (id.empty()) return {};
  const BuiltInTable& table = Table();
  auto found = table.FirstLine.find(id);
  if (found == table.FirstLine.end()) return {};
  return TextFrom(table.Lines, found->second, LanguageName);
}

std::string LookupTranslation(const std::vector<std::string>& Table, const std::string& Id,
                              const std::string& LanguageName) {
  std::string_view id = text::Trim(Id);
  // An empty id would match the first empty separator line and give the text
  // of the entry after it.
  if (id.empty()) return {};
  for (std::size_t i = 0; i < Table.size(); ++i)
    if (Table[i] == id) return TextFrom(Table, i, LanguageName);
  return {};
}
