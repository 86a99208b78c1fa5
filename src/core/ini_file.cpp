/*
 * Keeps a profile text as an ordered list of sections, each an ordered list of key and value
 * entries. Parse rebuilds the list from lines. Reads and writes reach a section through Find, and
 * a key within it, by the same ASCII case-insensitive match. Lines and Save turn the list back
 * into text, and IniInteger converts a read value to an int.
 */
#include "core/ini_file.h"

#include <charconv>
#include <utility>

#include "core/text.h"

void IniFile::Parse(const std::vector<std::string>& lines) {
  sections_.clear();
  // Keys before the first section belong to a section without a name, which
  // no lookup can reach.
  Section* current = nullptr;
  // Being local, these entries are dropped when Parse returns and never reach Lines or Save.
  Section unnamed;
  for (const std::string& raw : lines) {
    std::string_view line = text::Trim(raw);
    if (line.empty()) continue;
    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      // With no "]" the rest of the line is the name, so "[Main" reads as "Main"; any text after
      // "]" is dropped.
      name = name.substr(0, name.find(']'));
      sections_.push_back({std::string(text::Trim(name)), {}});
      // current is taken again after every push_back, so a reallocation of sections_ never leaves
      // it pointing at a moved section.
      current = &sections_.back();
      continue;
    }
    std::size_t eq = line.find('=');
    // Only the first "=" splits the line, so "a=b=c" gives key "a" and value "b=c".
    if (eq == std::string_view::npos) continue;
    Entry entry{std::string(text::Trim(line.substr(0, eq))), std::string(text::Trim(line.substr(eq + 1)))};
    if (entry.Key.empty()) continue;
    (current ? current : &unnamed)->Entries.push_back(std::move(entry));
  }
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  for (const Section& s : sections_)
    if (text::EqualsIgnoreCaseAscii(s.Name, section)) return &s;
  return nullptr;
}

std::optional<std::string> IniFile::ReadString(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  for (const Entry& e : s->Entries)
    if (text::EqualsIgnoreCaseAscii(e.Key, key)) return e.Value;
  return std::nullopt;
}

IniFile::Section* IniFile::Find(std::string_view section) {
  return const_cast<Section*>(std::as_const(*this).Find(section));
}

bool IniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  for (Entry& e : s->Entries) {
    if (text::EqualsIgnoreCaseAscii(e.Key, key)) {
      e.Value = value;
      return;
    }
  }
  s->Entries.push_back({std::string(key), std::string(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  // Sixteen characters hold the longest 32-bit int text, "-2147483648", with room to spare.
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteString(section, key, std::string_view(buffer, end - buffer));
}

std::vector<std::string> IniFile::Lines() const {
  std::vector<std::string> lines;
  for (const Section& s : sections_) {
    lines.push_back("[" + s.Name + "]");
    for (const Entry& e : s.Entries) lines.push_back(e.Key + "=" + e.Value);
  }
  return lines;
}

bool IniFile::Save(const std::string& path, textfile::CodePage codePage) const {
  return textfile::WriteLines(path, Lines(), codePage);
}

std::optional<int> IniInteger(std::string_view text) {
  // from_chars takes a minus sign but no plus sign.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text or a value outside the int range makes the parse stop early or fail, so "12a"
  // and "99999999999" both give nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
