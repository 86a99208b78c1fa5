#include "mainwindow/project_settings_form.h"

#include <algorithm>

#include "core/daten_form.h"
#include "core/forms.h"
#include "machining/program_form.h"
#include "ui/keys.h"
#include "ui/platform.h"

void TFormaProjectSettings::MemoParamChange() {
  TFormaProgram* program = FormaProgram.ifCreated();
  if (!program) return;
  std::vector<std::string>& list = program->ProjectSettingsList;
  list = MemoParam.Lines;
  // An empty text leaves the placeholder line, so that the settings part of
  // a saved project is never empty.
  if (list.empty() || (list.size() == 1 && list.front().empty())) list = {"..."};
  program->RefreshView(1);
}

void TFormaProjectSettings::SpeedButtonActivClick() {
  if (TFormaProgram* program = FormaProgram.ifCreated()) program->RefreshView(0);
}

std::string TFormaProjectSettings::SettingsDocument() {
  return FormaDaten->GetListBoxFolder() + "Settings.rtf";
}

void TFormaProjectSettings::SpeedButtonParamClick() { ui::platform().openInShell(SettingsDocument()); }

void TFormaProjectSettings::FormKeyDown(int& Key) {
  if (Key == ui::VK_ESCAPE) {
    Hide();
    Key = 0;
  }
}

void TFormaProjectSettings::MemoMouseWheel(int Delta) {
  if (Delta == 0) return;
  MemoFontSize = std::clamp(MemoFontSize + (Delta > 0 ? -2 : 2), MinFontSize, MaxFontSize);
  Repaint();
}
