#pragma once
// The ISO turning program for the Fanuc, Siemens 840C and Siemens 840D
// controls, written straight from the labelled contours: X as diameters, Z
// along the spindle axis, tool-nose compensation from the contours' kinds,
// and the contour language's thread and tapping statements as each
// control's cycle.
#include <string>
#include <vector>

#include "ncoutput/nc_program.h"

namespace nc {

// The whole program, finished (block numbers by option, upper case by
// option, "+-" and runs of blanks); a refusal leaves the lines empty and
// says why.
GeneratorResult GenerateTurningProgram(const GeneratorInput& input);

// Replaces "{" + Name + "}" in Line by "G" + Number, or by nothing when
// Number is 0 or, on the 840D, 97.
void ReplaceGPlaceholder(const std::string& Name, int Number, std::string& Line, PostProcessor Control);

// The finishing steps on the marked lines: without Index every block loses
// its marker "0" and is trimmed; Upper upper-cases every line; with Index
// every block gets "N10", "N20", ... in place of its marker (a leading "/"
// stays in front); then "+-" becomes "-" and runs of blanks one blank.
void FinishTurningProgram(std::vector<std::string>& Lines, bool Index, bool Upper);

}  // namespace nc
