#pragma once
// The ISO (G-code) milling program for the Fanuc, Siemens 840C and Siemens
// 840D controls, with its contour subprograms.
#include <string>
#include <vector>

#include "ncoutput/nc_program.h"

namespace nc {

// The whole program, finished; a refusal leaves the lines empty and says
// why.
GeneratorResult GenerateMillingProgram(const GeneratorInput& input);

// The finishing steps on the marked lines: without Index the block markers
// go; upper case (when Upper); doubled "0" blocks removed; with Index the
// markers become N0, N1, ... on the trimmed lines; "+-" to "-" and runs of
// blanks to one blank in every line.
void FinishMillingProgram(std::vector<std::string>& Lines, bool Index, bool Upper);

}  // namespace nc
