#pragma once
// Naming a contour of the contour table, from the pop-up's question or from
// text typed into the table's name column.
#include <string>

class TFormaGeom;

namespace contour_table {

// Names the contour of the row: the text between its first "(" and the
// first ")" after it becomes the trimmed name; a text without such brackets
// gets a first line "(name)" when the name is not empty. A change marks the
// project modified.
void RenameContour(TFormaGeom& Form, int Row, const std::string& Name);

// Text typed into a cell and confirmed with Enter: in the name column its
// first line becomes the contour's name; other columns take no text.
void SetCellText(TFormaGeom& Form, int Col, int Row, const std::string& Value);

}  // namespace contour_table
