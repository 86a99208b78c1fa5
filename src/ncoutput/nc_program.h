#pragma once
// What every NC generator reads and returns, the dispatch to the generators,
// and the small text functions that all generators share. A generator is a
// plain function of its input record: it touches no widget, so the panel only
// maps its controls to the record and shows the lines it gets back. Saving a
// program is in program_file.h, the panel's regeneration and options in
// panel_regeneration.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/daten_form.h"
#include "core/novalue.h"
#include "machining/contour_leads.h"

class TFormaGeom;

namespace nc {

// The post-processor items of the program panel, as one radio group.
enum class PostProcessor { None, Fanuc, Siemens840C, Siemens840D, Tnc410, Tnc426, Tnc530 };

// The output options of the program panel with their start states.
struct OptionsT {
  bool M8 = false;      // "Охлаждение" ("Cooling")
  bool Depart = true;   // "Выход" ("Departure")
  bool M0 = true;       // "Стоп" ("Stop")
  bool Plan = false;    // "Зона" ("Zone")
  std::string Len = "0";        // safety distance, as typed
  std::string DepartHeight = "200";  // departure height, as typed
  std::string Rapid = "2000";   // feed into the working area, as typed
  bool Index = false;    // "Номер строки" ("Set number")
  bool Info = false;     // "Шапка программы" ("Program header")
  bool Block = false;    // "Габариты обработки" ("Form")
  bool Date = false;     // "Время создания программы" ("Creation date")
  bool Liste = false;    // "Список инструментов" ("Tool list")
  bool Group = false;    // "Обозначение группы" ("Group name")
  bool Tool = true;      // "Обозначение инструмента" ("Tool name")
  bool Process = true;   // "Обозначение процесса" ("Process name")
  bool Reg = false;      // "Верхний регистр" ("Uppercase")
  bool G33 = false;      // turning threads as single moves
};

// A calendar day; the record carries it because the toolkit layer has no clock.
struct DateT {
  int Day = 1;
  int Month = 1;
  int Year = 2000;
};
// Today in local time.
DateT LocalDate();

struct PointT {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

// Everything a generator reads, as the last successful interpreter run left it.
struct GeneratorInput {
  OptionsT Options;
  PostProcessor Control = PostProcessor::None;
  int ProjectType = 0;  // 2 turning, 3 milling
  std::vector<std::string> ProcessList;
  // The contour store with the depth-pass contours n+1000 of the same run.
  // A generator indexes the store's elements once and keeps pointers to them
  // for the whole call: the store must not change until the call returns.
  const TFormaGeom* Contours = nullptr;
  PointT BlankMin;
  PointT BlankMax;
  std::int32_t SpindleLimit = 0;
  double ReferenceX = NoValue;
  double ReferenceY = NoValue;
  bool Refer = false;  // SpeedButtonRefer down
  std::vector<std::string> ProjectSettingsList;
  // A copy of the data window's cycle records (index 0 first).
  std::vector<DataTextServices::CycleT> Cycles;
  // The process table's TOOL cells of the rows the tool list covers (the
  // selected rows in row selection mode, else all data rows).
  bool HasToolColumn = false;
  std::vector<std::string> ToolCells;
  // The tool designation table: column 0 the table's designation, column 1
  // the one to write instead; used only while filled.
  bool DesignationsFilled = false;
  std::vector<std::array<std::string, 2>> Designations;
  DateT Today;
  // The leads of the compensated contours and the contour rows refused, as
  // the same run left them; none: contours are written as the store holds
  // them.
  std::shared_ptr<const leads::ProgramLeadsT> Leads;
  // The translated messages a refusal is told with.
  std::string LabelClashText = "The same label for the contours";
  std::string RowNotMachinedText = "Row not machined:";
  // What a roughing row leaves deeper than its allowance and one step, and
  // a later row that meets more of it in one cut than the roughing's step.
  std::string RoughingLeavesText = "Roughing leaves more than the allowance and one step; rough it with a groove "
                                   "cycle before finishing:";
  std::string MeetsLeftStockText = "cuts more in one pass than a roughing step of what roughing left:";
};

struct GeneratorResult {
  // The finished program; empty when refused.
  std::vector<std::string> Lines;
  // Why the program was refused ("" when it was made).
  std::string Refusal;
  // The extension the save dialog proposes afterwards.
  std::string DefaultExtension;
  // The rows left out of a program that was made, one message each.
  std::vector<std::string> RefusedRows;
  // What the rows made leave or meet that the panel tells, one message
  // each: a roughing's stock deeper than its allowance and one step, and a
  // row that cuts more of it in one pass than the roughing's step. (Given
  // by default, so that a recording generator in a test may leave it out.)
  std::vector<std::string> Notes = {};
};

using Generator = std::function<GeneratorResult(const GeneratorInput&)>;

// The generators the panel can dispatch to; a test may put recorders in.
struct GeneratorSet {
  Generator Turning;
  Generator Tnc;
  Generator Milling;
};

// The generators of this system: ISO turning, TNC and ISO milling.
GeneratorSet StandardGenerators();

// Runs the generator for the project type and the checked post-processor:
// turning the three ISO items, milling ISO and TNC. Returns false (with an
// empty result) when no generator applies.
bool GenerateProgram(const GeneratorInput& input, const GeneratorSet& generators, GeneratorResult& result);

// Collapses every run of adjacent lines whose trimmed texts are equal and at
// most one character long to its first line.
void DropRepeatedShortLines(std::vector<std::string>& Lines);

// About as many lines as a milling program of In takes, rather more than
// fewer: one per contour element, some per led piece and per line of the
// process list. Reserved at once, a large program's list is not grown by
// doubling, which made the heap grow and shrink again on every generation.
std::size_t ExpectedMillingLines(const GeneratorInput& In);

// The text of a contour label in a subprogram call: Text stays as it is for
// NoValue; otherwise a value above 1000 (a depth-pass contour) is lowered by
// 900, and Text becomes the whole number rounded half to even.
void FormatLabelNumber(double Value, std::string& Text);
std::string LabelText(double Value);

// Replaces Designation by the tool designation table's entry for ToolName
// (the first row whose column 0 equals it exactly) when that entry is not
// empty: a number as it is, a word as Prefix + '"' + word + '"'.
void ReplaceToolDesignation(const std::vector<std::array<std::string, 2>>& Table, const std::string& ToolName,
                            const std::string& Prefix, std::string& Designation);

// The distinct trimmed TOOL cells, in order, that fill the tool designation
// table (column 1 empty).
std::vector<std::array<std::string, 2>> DistinctToolDesignations(const std::vector<std::string>& ToolCells);

// The text of a comment as a control reads it to its end. Between round
// brackets (Brackets) a round bracket inside would end the comment early or
// open one in it, which controls and rs274 refuse: it becomes a square one.
// A line end or another control character would end or break the block: it
// becomes a blank. Every other character is kept, as the file's code page
// holds it.
std::string CommentText(std::string_view Text, bool Brackets);

// The widest comment text that names a row a program left out, in
// characters: a row's label line may list hundreds of labels, and a block
// must stay well within rs274's 255 characters and readable on a control's
// screen.
inline constexpr std::size_t kCommentWidth = 80;

// Text (trimmed) in pieces of at most Width characters, each to be a
// comment line of its own that reads whole: broken at a blank outside the
// text's brackets where one fits, after a ':' before a ',' or ';' before any
// other blank, the farthest of those; else within the word; blanks at the
// breaks dropped. A bracket of the text that a break leaves open is closed
// at the piece's end and opened again at the next piece's start.
std::vector<std::string> CommentPieces(std::string_view Text, std::size_t Width = kCommentWidth);

// Inserts at At the comment lines that name the rows a program left out,
// each of Rows (the text the panel shows) in its pieces made a comment line
// by Comment, then Separator; nothing when Rows is empty.
void InsertRowsLeftOut(std::vector<std::string>& Lines, std::size_t At, const std::vector<std::string>& Rows,
                       const std::function<std::string(const std::string&)>& Comment, const std::string& Separator);

}  // namespace nc
