/*
 * Answers version queries from a fixed table that is built on the first call and keyed by the full
 * string-table path. An unknown key gives nullopt.
 */
#include "ui/version_info.h"

#include <map>

#ifndef ZARNO_VERSION
#error "ZARNO_VERSION comes from the build"
#endif

namespace ui {

std::optional<std::string> BuiltInVersionValue(const std::string& key) {
  // The version entries take their text from ZARNO_VERSION, which the build must define or
  // compilation stops.
  static const std::map<std::string, std::string> table = {
      {"StringFileInfo\\041904E3\\ProductVersion", ZARNO_VERSION},
      {"StringFileInfo\\041904E3\\ProductName", "Zarno"},
      {"StringFileInfo\\041904E3\\LegalCopyright", "© 2026 Разработчики Zarno"},
      {"StringFileInfo\\040704E4\\ProductVersion", ZARNO_VERSION},
      {"StringFileInfo\\040704E4\\ProductName", "Zarno"},
      {"StringFileInfo\\040704E4\\LegalCopyright", "© 2026 Die Zarno-Entwickler"},
      // Read only to show the notice in an English interface.
      {"StringFileInfo\\040904E4\\LegalCopyright", "© 2026 The Zarno developers"},
  };
  auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace ui
