#pragma once
// The contour compiler: one run over a contour-language text, holding the
// contour table's form (whose store receives the elements) and the state of
// the run, and owning the handlers of the language's words.
#include <string>
#include <vector>

#include "contours/compile_state.h"
#include "contours/geom_form.h"

class ContourCompiler {
public:
  using GeomT = TFormaGeom::GeomT;

  explicit ContourCompiler(TFormaGeom& form) : Form(form) {}

  // What TFormaGeom::CompileContours promises, carried out.
  CompileStatus Run(const std::vector<std::string>& Lines, std::string& ErrorText);

  TFormaGeom& Form;
  CompileState State;

  // The word handlers. The compiler reads the words of a line in a fixed
  // order and hands each group to its handler, which gets the running
  // compilation's state (the line, the points, the modal values) and says how
  // the line goes on. The groups and where they plug in:
  //   - moves.cpp: the ISO words (after the G-codes), the point words and the
  //     move to the line's point; the element producers that every handler
  //     uses (AddElement, AddPoint, FinishElement, EndOfStatement) stay with
  //     the form, whose operations use them too;
  //   - corners.cpp: RDM and CFM where they stand, the rounding or chamfer of
  //     the corner after a move (looking at the previous moving line), and
  //     the rounding at the start of the AR and RA tangent moves;
  //   - repetitions.cpp and transformations.cpp: the whole-contour words
  //     (each ends its line) and each transformation line of the project,
  //     applied after all contours are compiled;
  //   - offsets.cpp, approach.cpp, depth_passes.cpp: FE and FREPE, FL, FR and
  //     FRL, FREPZ (each ends its line);
  //   - shapes.cpp, engraving.cpp: the pockets and the engraving (first words
  //     read; each ends its line) and the turning words (last, acting on the
  //     element the line made).
  // A handler returns Failed for an error in its line, Statement when its
  // word completed the line (the points then follow the last element), Done
  // when it passed the line over, and Continue to let the line go on. Every
  // element a handler makes or changes goes through FinishElement, and a
  // full store is an error of the line.
  LineStep IsoWords(CompileState& s);
  LineStep PointWords(CompileState& s);
  LineStep MoveToPoint(CompileState& s);
  // AR a r [2] and RA r a [2]: a tangent line and arc (or arc and line) from
  // the previous point to the line's point.
  LineStep TangentLineThenArc(CompileState& s, double a, double r, double option);
  LineStep TangentArcThenLine(CompileState& s, double r, double a, double option);

  LineStep ModalCornerWords(CompileState& s);
  LineStep CornerDecision(CompileState& s);
  bool RoundCornerAtTangentStart(CompileState& s, bool withModalRounding);

  LineStep HandleREPL(CompileState& s);
  LineStep HandleREPA(CompileState& s);
  LineStep HandleFREPL(CompileState& s);
  LineStep HandleFREPA(CompileState& s);
  LineStep HandleFREP(CompileState& s);
  LineStep HandleFA(CompileState& s);
  LineStep HandleFS(CompileState& s);
  LineStep HandleFMX(CompileState& s);
  LineStep HandleFMY(CompileState& s);
  LineStep MirrorByWord(CompileState& s, double axis);
  LineStep HandleFN(CompileState& s);
  LineStep HandleFT(CompileState& s);
  // One line of TransformLines, prepared (comment cut, upper case, marked,
  // a blank at both ends) in s.Line, with s.Contour -1, after the elements
  // were compacted and regrouped; the handler reads its exclusion list and
  // its word and carries it out on the selected contours.
  LineStep TransformationLine(CompileState& s);

  LineStep HandleFE(CompileState& s);
  LineStep HandleFREPE(CompileState& s);
  LineStep HandleFREPZ(CompileState& s);
  LineStep HandleFL(CompileState& s);
  LineStep HandleFR(CompileState& s);
  LineStep HandleFRL(CompileState& s);

  LineStep HandleENGRAVING(CompileState& s);
  LineStep HandleCIRCULAR(CompileState& s);
  LineStep HandleRECTANGULAR(CompileState& s);
  LineStep HandleDRILLING(CompileState& s);
  LineStep HandleTAPPING(CompileState& s);
  LineStep HandleTHREAD(CompileState& s);
  LineStep HandleSLOT(CompileState& s);

  // Line preparation and word search (compile_lines.cpp).
  enum class Prepared { Ready, Skip, SkipToHeader, NameOnly };
  Prepared PrepareLine(CompileState& s, const std::string& raw, std::string& name, bool& nameOnLine);
  // A transformation line of the project into s.Line, ready for its words.
  void PrepareTransformationLine(CompileState& s, const std::string& raw);

private:
  // The compile loop (compiler.cpp).
  LineStep CompileLine(CompileState& s, std::string& name, bool& nameOnLine);
  LineStep HeaderWord(CompileState& s, std::string& name, bool& nameOnLine);
  bool AssignVariables(CompileState& s);
  LineStep KindAndIsoWords(CompileState& s);
  bool EndOfContour(CompileState& s);
  // A name read on the line becomes the contour's name.
  static void TakeName(CompileState& s, std::string& name, bool& nameOnLine);
};
