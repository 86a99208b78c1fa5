#pragma once
// The program's own version information, compiled in from the build: a
// Russian (041904E3) and a German (040704E4) string table, each with
// ProductVersion, ProductName and LegalCopyright, and the English (040904E4)
// LegalCopyright that an English interface shows.
#include <optional>
#include <string>

namespace ui {

std::optional<std::string> BuiltInVersionValue(const std::string& key);

}  // namespace ui
