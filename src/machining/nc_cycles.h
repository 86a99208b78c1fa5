#pragma once
// The drilling cycles of an NC program as the controls run them, and the
// calls of the programs that live in the control rather than in the file.
// Siemens cycle calls (CYCLE81..CYCLE90, also behind MCALL) go through the
// form's cycle-call fields: a plain call is drawn where the tool stands, a
// modal one after each following line that moves the tool; Fanuc G81..G89
// and 840C G81..G89 cycles drill at every position while in force.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/shared_text.h"
#include "machining/nc_expression.h"
#include "machining/nc_read_state.h"
#include "machining/program_form.h"

namespace ncread {

// A subprogram call found on a line.
struct Call {
  std::string Name;    // as the error lines name it: "P12", "L12"
  std::string Number;  // the subprogram's number
  std::uint64_t Repeats = 1;
  bool ModalOnly = false;  // MCALL: drawn nowhere, only looked up
};

// Where the cycles' moves and load errors go: a new program element with the
// reader's modal state (nullptr when the list is full), and a load-error line
// of the message Message naming Name at the line being read.
class NcCycleOutput {
public:
  virtual TFormaProgram::GeomT* NewMove() = 0;
  virtual void Tell(std::string TFormaSettings::MessageInfoT::*message, const std::string& name) = 0;

protected:
  ~NcCycleOutput() = default;
};

// A Fanuc G81..G89 or 840C G81..G89 cycle in force.
struct DrillCycle {
  bool Active = false;
  int Kind = 0;
  double R = NoValue;        // the plane the feed starts from
  double Bottom = NoValue;   // the bottom of the hole
  double Initial = NoValue;  // the Z where the cycle began
  double Retract = NoValue;  // 840C: R10
  double Feed = NoValue;
  bool Siemens = false;  // the 840C form, its planes in R2, R3 and R10
};

// The fields a cycle's moves take over from the element they start at.
struct CycleElementFields {
  std::int32_t Reversed = 0;
  std::uint8_t SpindleCode = 255, CoolantCode = 255;
  double ToolShape = 0, ToolRadius = 0, ToolValue2 = 0, ToolValue3 = 0;
  std::int32_t SpindleSpeed = 0, ToolNumber = 0;
  SharedText ProcessName, ToolName;
  std::uint64_t NcLine = 0;
};
CycleElementFields SaveCycleElementFields(const TFormaProgram::GeomT& e);
void CopyCycleElementFields(const CycleElementFields& saved, TFormaProgram::GeomT& e);

class NcCycles {
public:
  // The values of a call the cycles read: up to the eleventh (CYCLE84's
  // speed, CYCLE840's lead). A call's later values are not read at all, so
  // that a call of thousands of values costs what eleven cost.
  static constexpr int ValuesRead = 11;

  NcCycles(TFormaProgram& form, NcReadState& state, const NcParameters& parameters, NcCycleOutput& out)
      : f_(form), s_(state), parameters_(parameters), out_(out) {}

  // A Siemens cycle call line (CYCLE81..CYCLE90, MCALL), its values given
  // as numbers, into the form's cycle-call fields; what it names that
  // cannot be drawn is told. Refused: a value that cannot be had
  // leaves the holes unknown, and no call is in force.
  void ReadCall(const std::string& line, bool refused);
  // The kind of the drilling cycle a call line names (81..90); 0 for none.
  static int CallKind(std::string_view line);
  // The cycle's name a call line holds ("CYCLE81"), as it stands in the
  // line; empty for none.
  static std::string_view CallName(std::string_view line);
  // The Siemens cycle call in force drawn at the end of the current program
  // element, where the tool stands; false when the list was full.
  bool AddCallMoves();
  // A call that waits for the position of the next line, drawn where the
  // tool is at the end of the file; false when the list was full.
  bool FinishPendingCall() { return !f_.NcCycleActive || f_.NcCycleModal || AddCallMoves(); }

  // A call of a program that is not in the file but lives in the control;
  // false for any other program. FeedInForce is the feed before the call.
  bool ControlProgram(const Call& call, double feedInForce);

  bool DrillActive() const { return drill_.Active; }
  void EndDrill() { drill_.Active = false; }
  void ResetDrill() { drill_ = DrillCycle{}; }
  // A G81..G89 line: the cycle's planes from its R and Z words, or for the
  // 840C form from the parameters R2, R3 and R10.
  void StartDrill(int kind, double r, double z, bool cycle840C);
  // R and Z words on a line of a cycle in force change its planes.
  void UpdateDrill(double r, double z);
  // Positions at X, Y at rapid and drills there; false when the list was
  // full.
  bool Drill(double x, double y);

private:
  TFormaProgram& f_;
  NcReadState& s_;
  const NcParameters& parameters_;
  NcCycleOutput& out_;
  DrillCycle drill_;
  const TFormaProgram::GeomT* cycleCircle_ = nullptr;
  std::uint64_t cycleCircleGeneration_ = 0;
};

}  // namespace ncread
