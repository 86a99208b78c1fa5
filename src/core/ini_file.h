#pragma once
// A profile (INI) text: "[Section]" lines and "Key=Value" lines, kept in the
// order in which they were read or written. Lookups behave as the Windows
// profile functions: section and key names match regardless of ASCII case,
// the first matching section is the one searched and the first matching key
// in it wins, names and values are trimmed. Lines that are neither a section
// nor a key (comments, garbage) are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/textfile.h"

class IniFile {
public:
  // Reads the lines of a profile text, replacing what the object held.
  void Parse(const std::vector<std::string>& lines);

  // The value of a key, or nothing when the section or the key is missing.
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
  bool SectionExists(std::string_view section) const;
  // True when the text held at least one "[Section]" line.
  bool HasSections() const { return !sections_.empty(); }

  // Sets a key; a new section goes to the end, a new key to its section's end.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);

  // The text as lines: each section line followed by its keys.
  std::vector<std::string> Lines() const;
  // Writes the lines with CR LF through a temporary file; false when the file
  // could not be written (the old file is then unchanged).
  bool Save(const std::string& path, textfile::CodePage codePage = textfile::CurrentCodePage()) const;

private:
  struct Entry {
    std::string Key, Value;
  };
  struct Section {
    std::string Name;
    std::vector<Entry> Entries;
  };
  const Section* Find(std::string_view section) const;
  Section* Find(std::string_view section);
  std::vector<Section> sections_;
};

// A whole decimal integer with an optional sign ("-12", "+7"); nothing for
// any other text, an empty one or one outside the int range.
std::optional<int> IniInteger(std::string_view text);
