#pragma once
// Any bytes as Settings.ini: read, written and read again. Invariants: a
// folder taken from the file is a folder and holds no control character,
// and what was written reads back as the same settings.
#include "checks.h"
#include "core/settings_form.h"

namespace {

struct Snapshot {
  std::vector<std::string> folders;
  std::vector<ui::Color> colors;
  int scale;
  std::string projectType;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TFormaSettings& s) {
  return {{s.PathDxf, s.PathMaster, s.PathModel, s.PathSketch, s.PathProgram, s.PathProject, s.PathProcesses},
          {s.ColorCursor, s.ColorAxesX, s.ColorBrush, s.ColorModel, s.ColorToolThread, s.ColorSimulationArea},
          s.ScaleX,
          s.ProjectTypeName};
}

}  // namespace

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int SettingsFile(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return -1;
  static TFormaSettings* first = new TFormaSettings;
  static TFormaSettings* second = new TFormaSettings;
  const std::string in = fuzz::ScratchFile("fuzz-in.ini"), out = fuzz::ScratchFile("fuzz-out.ini");
  textfile::WriteBytes(in, std::string_view(reinterpret_cast<const char*>(data), size));
  for (TFormaSettings* s : {first, second}) {
    s->ActionDefaultExecute();
    s->ProjectTypeName.clear();
    s->ScaleX = 0;
    for (std::string* f : {&s->PathDxf, &s->PathMaster, &s->PathModel, &s->PathSketch, &s->PathProgram,
                           &s->PathProject, &s->PathProcesses})
      f->clear();
  }
  first->ActionOpen.Hint = in;
  first->ActionOpenExecute();
  for (const std::string& folder : Take(*first).folders) {
    for (unsigned char c : folder) fuzz::Check(c >= 0x20 && c != 0x7F, "a folder holds a control character");
    std::error_code ec;
    fuzz::Check(folder.empty() || std::filesystem::is_directory(folder, ec), "a folder value is no folder");
  }
  // Only a project type the main window offers is written back.
  if (first->ProjectTypeName != "Mill" && first->ProjectTypeName != "Turn") first->ProjectTypeName.clear();
  first->ActionSave.Hint = out;
  fuzz::Check(first->ActionSaveExecute(), "settings not written");
  second->ActionOpen.Hint = out;
  second->ActionOpenExecute();
  fuzz::Check(Take(*first) == Take(*second), "settings written read back as other settings");
  return 0;
}

}  // namespace fuzz
