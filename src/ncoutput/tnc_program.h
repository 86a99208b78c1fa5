#pragma once
// The Heidenhain conversational milling program for the TNC 410, 426 and 530
// controls, with its label subprograms.
#include <string>
#include <vector>

#include "ncoutput/nc_program.h"

namespace nc {

// The whole program, finished (block numbers, "+-", blanks, upper case by
// option); a refusal leaves the lines empty and says why.
GeneratorResult GenerateTncProgram(const GeneratorInput& input);

// The finishing steps on the marked lines: upper case (when Upper), doubled
// "0" blocks removed, block numbers from 0 on trimmed lines that start with
// the marker "0", "+-" to "-" and runs of blanks to one blank in every line.
void FinishTncProgram(std::vector<std::string>& Lines, bool Upper);

}  // namespace nc
