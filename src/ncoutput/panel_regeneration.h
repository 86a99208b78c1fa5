#pragma once
// The program panel's regeneration of its program text and the rules of its
// options, apart from the panel's controls.
#include <cstddef>
#include <string>
#include <vector>

#include "ncoutput/nc_program.h"

namespace nc {

// What the program panel shows after a regeneration.
struct PanelProgramT {
  std::vector<std::string> Text;  // the program text
  std::string Caption;            // the process table window's caption
  // What the program left out: the generator's refusal, or the rows it
  // did not machine, then what the rows it made leave to other cycles; the
  // caption shows it as long as the program is shown.
  std::string Refusals;
  // How many rows the program left out, each named at its head.
  std::size_t RowsLeftOut = 0;
  bool CreateEnabled = false;     // "Создать" ("New")
  bool SaveEnabled = false;       // "Сохранить" ("Save"): exactly while the text has lines
  std::string DefaultExtension;   // the generator's save extension; empty when none ran
};

// The panel's regeneration: a program only after a successful interpreter
// run (otherwise the text empties and the run's error stays in the caption);
// with no generator for the project type and post-processor the text stays
// empty; a refusal empties the text and shows NotGenerated, the reason and
// " ?" in the caption.
PanelProgramT RegenerateProgram(bool RunSucceeded, const std::string& RunError, const GeneratorInput& Input,
                                const GeneratorSet& Generators, const std::string& NotGenerated);

// "Включить все" ("Enable all"): the eight format options take its state;
// "Верхний регистр" ("Uppercase") and G33 stay as they are.
void CheckAllOptions(OptionsT& Options, bool Checked);

// The text of PanelPlan: "!" when some milling row's CZ0 cell holds a first
// value that is not 0, else empty.
std::string SurfaceMark(const std::vector<std::string>& Cz0Cells);

// The program name proposed for saving: the project file's name without its
// final suffix when the file exists, else empty.
std::string ProgramNameOf(const std::string& ProjectFileName);

}  // namespace nc
