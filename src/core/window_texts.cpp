#include "core/window_texts.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/text.h"

// Defined by the source that the build generates from resources/window_texts.txt.
std::string_view EmbeddedWindowTexts();

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "item12" with prefix "item" → 12; false unless digits follow the prefix.
bool IndexedProperty(std::string_view property, std::string_view prefix, int& index) {
  if (!property.starts_with(prefix)) return false;
  std::string_view digits = property.substr(prefix.size());
  if (!IsDigits(digits)) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  return ec == std::errc() && end == digits.data() + digits.size();
}

// Reads the property and its argument into `entry`; false when they do not fit.
bool ReadProperty(std::string_view property, const std::vector<std::string_view>& fields, WindowText& entry) {
  static constexpr std::pair<std::string_view, WindowText::Kind> kPlain[] = {
      {"caption", WindowText::Caption}, {"hint", WindowText::Hint}, {"label", WindowText::Label},
      {"fill", WindowText::Fill},       {"blank", WindowText::Blank}};
  static constexpr std::pair<std::string_view, WindowText::Kind> kIndexed[] = {
      {"item", WindowText::Item}, {"title", WindowText::Title}, {"copy", WindowText::Copy}};

  bool known = false;
  for (const auto& [name, kind] : kPlain)
    if (property == name) entry.Property = kind, known = true;
  for (const auto& [prefix, kind] : kIndexed)
    if (!known && IndexedProperty(property, prefix, entry.Index)) entry.Property = kind, known = true;
  if (!known) return false;

  if (entry.Property == WindowText::Blank) return fields.size() == 3;
  if (fields.size() != 4) return false;
  if (entry.Property == WindowText::Copy) {
    entry.Source = std::string(fields[3]);
    return true;
  }
  entry.Id = std::string(fields[3]);
  return IsDigits(entry.Id);
}

std::string& ItemAt(ui::ControlText& text, int index) {
  if (text.Items.size() <= static_cast<std::size_t>(index)) text.Items.resize(static_cast<std::size_t>(index) + 1);
  return text.Items[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<WindowText> ParseWindowTexts(std::string_view Text, std::vector<std::string>& Errors) {
  std::vector<WindowText> map;
  int number = 0;
  while (!Text.empty()) {
    std::size_t end = Text.find('\n');
    std::string_view line = Text.substr(0, end);
    Text = end == std::string_view::npos ? std::string_view() : Text.substr(end + 1);
    ++number;
    line = text::Trim(line);
    if (line.empty() || line.front() == '#') continue;

    std::vector<std::string_view> fields = Fields(line);
    WindowText entry;
    if (fields.size() < 3 || !ReadProperty(fields[2], fields, entry)) {
      char digits[16];
      auto written = std::to_chars(digits, digits + sizeof digits, number);
      Errors.push_back("line " + std::string(digits, written.ptr) + ": " + std::string(line));
      continue;
    }
    entry.Window = std::string(fields[0]);
    entry.Control = std::string(fields[1]);
    map.push_back(std::move(entry));
  }
  return map;
}

const std::vector<WindowText>& WindowTextMap() {
  static const std::vector<WindowText> map = [] {
    std::vector<std::string> errors;
    return ParseWindowTexts(EmbeddedWindowTexts(), errors);
  }();
  return map;
}

const std::map<std::string, std::string>& WindowNameIds() {
  static const std::map<std::string, std::string> ids = {
      {"TFormaGeom", "696613"},             // "Контуры" ("Contours")
      {"TFormaSyntax", "123179"},           // "Синтаксис" ("Syntax")
      {"TFormaEditor", "339154"},           // "Редактор" ("Editor")
      {"TFormaInput", "455849"},            // "Ввод" ("Input")
      {"TFormaDxf", "643149"},              // "DXF формат" ("DXF format")
      {"TFormaSketch", "293296"},           // "Эскизы" ("Sketches")
      {"TFormaStringGrid", "252942"},       // "Процессы" ("Processes")
      {"TFormaProjectSettings", "837086"},  // "Настройки" ("Settings")
      {"TFormaModel", "263626"},            // "Модель" ("Model")
      {"TFormaViewer", "435455"},           // "Создать контур" ("Create a contour")
      {"TFormaMemo", "757157"},             // "Текст" ("Text")
      {"TFormaInsel", "214577"},            // "Карман с островами" ("Island pocket")
      {"TFormaTurn", "454874"},             // "Обточить контур" ("Edit turning contour")
      {"TFormaManager", "391973"},          // "Менеджер файлов" ("File manager")
  };
  return ids;
}

void ApplyWindowNames(const std::vector<ui::Form*>& Forms,
                      const std::function<std::string(const std::string& Id)>& Lookup) {
  const auto& ids = WindowNameIds();
  for (ui::Form* form : Forms)
    if (auto id = ids.find(form->ClassName()); id != ids.end())
      form->Texts[form->ClassName()].Caption = Lookup(id->second);
}

std::map<std::string, int> WindowTextCounts(const std::vector<WindowText>& Map) {
  std::map<std::string, int> counts;
  for (const WindowText& e : Map)
    if (!e.Id.empty()) ++counts[e.Window];
  return counts;
}

UnresolvedTargets ApplyWindowTexts(const std::vector<WindowText>& Map, const std::vector<ui::Form*>& Forms,
                                   const std::function<std::string(const std::string& Id)>& Lookup,
                                   const std::function<void(ui::Form&)>& WindowDone) {
  std::unordered_map<std::string_view, ui::Form*> byClass;
  for (ui::Form* form : Forms) byClass.emplace(form->ClassName(), form);

  UnresolvedTargets unresolved;
  std::set<std::pair<std::string_view, std::string_view>> reported;
  std::set<std::pair<ui::Form*, std::string_view>> refilled;

  for (std::size_t i = 0; i < Map.size(); ++i) {
    const WindowText& entry = Map[i];
    auto found = byClass.find(entry.Window);
    ui::Form* form = found == byClass.end() ? nullptr : found->second;

    if ((!form || !form->Controls.contains(entry.Control)) && reported.emplace(entry.Window, entry.Control).second)
      unresolved[entry.Window].push_back(entry.Control);

    if (form) {
      ui::ControlText& target = form->Texts[entry.Control];
      switch (entry.Property) {
        case WindowText::Caption:
        case WindowText::Label: target.Caption = Lookup(entry.Id); break;
        case WindowText::Hint: target.Hint = Lookup(entry.Id); break;
        case WindowText::Item:
        case WindowText::Title: ItemAt(target, entry.Index) = Lookup(entry.Id); break;
        case WindowText::Copy: {
          auto source = form->Texts.find(entry.Source);
          std::string caption = source == form->Texts.end() ? std::string() : source->second.Caption;
          ItemAt(target, entry.Index) = std::move(caption);
          break;
        }
        case WindowText::Fill:
        case WindowText::Blank:
          if (refilled.emplace(form, entry.Control).second) target.Items.clear();
          target.Items.push_back(entry.Property == WindowText::Fill ? Lookup(entry.Id) : std::string());
          break;
      }
    }

    const bool lastOfWindow = i + 1 == Map.size() || Map[i + 1].Window != entry.Window;
    if (form && lastOfWindow && WindowDone) WindowDone(*form);
  }
  return unresolved;
}
