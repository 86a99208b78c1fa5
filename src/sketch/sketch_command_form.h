#pragma once
// The sketch editor's active command: its code, the picked elements, the
// base point and the grip edit, the box the preview fills, the command list
// and the parameter grid, and the resets of a command.
#include <array>
#include <cstdint>
#include <string>

#include "core/novalue.h"
#include "sketch/sketch_trace_form.h"
#include "ui/controls.h"

class SketchCommandForm : public SketchTraceForm {
public:
  // ---- Commands, picks and the construction box ------------------------

  // The active command's code: 0 none, 101..304 the command list's commands,
  // GripEditCode the grip edit.
  static constexpr std::int32_t GripEditCode = 20001;
  std::int32_t CommandCode = 0;

  // An element picked for the active command.
  struct PickElemT {
    // The picked record in the store (not owned); see ReferencesGeneration.
    ElementT* Element = nullptr;
    // 0 an empty slot, 1 line, 2 arc.
    double ElementType = 0;
    std::array<double, 5> Geometry{};
    double Contour = 0;
    // The snap grip kind and the snapped point when it was picked.
    std::int32_t Grip = 0;
    PointT PickPoint;
  };
  // Slots 1..3 (index 0 unused).
  std::array<PickElemT, 4> Picks{};
  // The crossings of the two picked elements (commands 202, 203); NoValue
  // while not computed.
  struct {
    double X1 = NoValue, Y1 = NoValue, X2 = NoValue, Y2 = NoValue;
  } CrossPoints;
  // The base point fixed by the first click of commands 302 and 304.
  PointT BasePoint;
  bool BasePointSet = false;
  // The grip edit: the element's index (0 none), its grip kind (-1 for a free
  // point) and the grip point where the edit started.
  std::int32_t EditElementIndex = 0;
  std::int32_t EditGrip = 0;
  PointT EditGripPoint;
  // Command 304: the direction from the base point to the picked point, and
  // the preview's target angle (radians); commands 301, 302: the move.
  double ReferenceAngle = 0;
  double TargetAngle = 0;
  struct {
    double DX = 0, DY = 0;
  } MoveVector;

  // What the preview computed; the click commits the result.
  struct BoxElemT {
    double Angle = 0;
    double Offset = 0;
    double Length = 0;
    // 0 no result, 1 line (or point), 2 arc.
    double ResultType = 0;
    std::array<double, 5> ResultGeometry{};
    std::string Text;
    PointT WorkPoint;
    // The last arc of command 106; survives ClearConstructionBox.
    GeometryT LastArc;
  };
  BoxElemT Box;
  // The measurement texts the painter shows beside the cursor.
  std::string MeasureText1;
  std::string MeasureText2;

  // The construction commands; -1 none selected.
  ui::ComboBox ComboBoxIndex;
  // The parameter grid: 6 columns, row 0 the parameter names, row 1 values.
  ui::StringGrid StringGrid;
  // "Дублировать" (Duplicate; its tag 1 while a duplicate commits),
  // "Параллельно оси X" (Parallel to X axis) and "Параллельно оси Y"
  // (Parallel to Y axis).
  ui::Action PCopy, PParall_X, PParall_Y;
  // "Отменить" (Abort).
  ui::Action SpeedButtonAbort;
  // Diameter mode while checked.
  ui::Action ActionDiametr;

  // The store's generation when the pick slots and the grip edit were last
  // known to be current. Code that reads or fills them calls
  // DropStaleReferences first.
  std::uint64_t ReferencesGeneration = 0;
  // Empties the pick slots and forgets the grip edit when the store has
  // changed under them (the command stays active with its values); true when
  // something was dropped.
  bool DropStaleReferences();

  // The resets of a command.
  // Empties the three slots, the grip edit and the crossings.
  void ClearPicks();
  // No command; the grid's two rows emptied.
  void ClearCommand();
  // Every field of the box except LastArc.
  void ClearConstructionBox();
  // True when a value cell held text; empties the values and makes cell
  // (0, 1) current.
  bool ClearParameterValues();
  void ClearParallelFlags();
  // One Escape level: the typed values, or else the command.
  void CancelCommandStep();

  // The command list: the command of the chosen item becomes active with
  // its parameter names in the grid's header row; a separator item only
  // discards a new contour.
  void ComboBoxIndexChange();
  // Characters typed into the command list go nowhere (Key becomes 0).
  void ComboBoxIndexKeyPress(char32_t& Key);
  // The value of the first column headed Name (case and blanks ignored) in
  // internal units: Y halved in the diameter mode, A, IA, A1 and A2 from
  // degrees; a cell of two numbers a b gives atan(a / b / 2) instead. NoValue
  // when there is no such column or the cell gives no value (b = 0
  // included). A value is also left in the data window's Values[1].
  double GetParameterValue(const std::string& Name);
  // The column headed Name holds a value (no conversion; a cell of two
  // numbers whose second is 0 holds none).
  bool IsParameterGiven(const std::string& Name);
  // A column headed Name holds exactly "*".
  bool IsParameterStarred(const std::string& Name) const;
  // Writes Value in grid units (degrees for names beginning with "A", Y
  // doubled in the diameter mode) into the first column headed Name; nothing
  // when there is none.
  void WriteParameterValue(const std::string& Name, double Value);
  // False for the moves and the rotation (301..304).
  bool IsNotTransformCommand() const;
  // The grid's key filter: the letters A, I, J, L, R, X, Y move to the next
  // column whose header holds them; only digits, backspace, Enter and
  // "*+,-." are typed (Key becomes 0 for the others).
  void StringGridKeyPress(char32_t& Key);
  // Entering the grid, a key released in it and the diameter mode repaint at
  // once: the preview reads the grid.
  void StringGridEnter();
  void StringGridKeyUp();
  void ActionDiametrExecute();
  // "Параллельно оси X" (Parallel to X axis) and "Параллельно оси Y"
  // (Parallel to Y axis): one at most is checked.
  void PParall_XClick();
  void PParall_YClick();

  // Clears the snap state, the base point and the status bar texts (not the
  // pole, the grip points or the cursor point).
  void ResetSnapState();

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<SketchCommandForm>& CommandHandlers();

protected:
  SketchCommandForm() = default;
};
