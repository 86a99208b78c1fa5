#pragma once
// The sketch editor's text tracing: a text rendered in a font and traced
// into closed contours of the sketch at a position picked in the view.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sketch/sketch_trace.h"
#include "sketch/sketch_view_form.h"
#include "ui/controls.h"

class SketchTraceForm : public SketchViewForm {
public:
  // Where the top-left corner of a traced text goes.
  PointT TextPosition;

  // The font dialog's font: its face and style trace the text, and H, the
  // absolute value of its height, is the traced text's height in units.
  ui::Font FontDialog{"Tahoma", -33};
  // The text field's font: the chosen face at the field's own height (0:
  // the field's default).
  ui::Font EditScanFont;
  // Under the text field: the text's pixel position, seen while the field
  // is hidden.
  ui::Panel PanelParam;
  // Renders Text in Font's face and style at a pixel size of 500, black on
  // white as the trace wants it; the window fills it from the paint library.
  std::function<bool(const std::string& Text, const ui::Font& Font, sketch::TraceBitmap& Bitmap)> RenderTraceText;
  // "Сканировать текст" (Scan): the tracing panel shown or hidden, any command
  // cancelled.
  void ActionScanTextExecute();
  // "Закрыть" (Cancel), "Шрифт" (Font), "Позиция" (Position) and the text
  // field changed.
  void SpeedButtonTexCloseClick();
  void SpeedButtonTextFontClick();
  void SpeedButtonTextPosClick();
  void EditScanChange();
  // "Сканировать" (Scan): the text traced into closed contours at TextPosition.
  void SpeedButtonTextScanClick();
  // One step of the trace on the last element of the sketch; false when the
  // store has no room left for it.
  bool AppendTraceSegment(double AX, double AY, double BX, double BY);
  // The segments of a chained boundary, step by step, into the sketch
  // (pixel coordinates); false when the store ran out of room.
  bool AppendTraceSegments(const std::vector<sketch::TracePoint>& Points);
  // A trace is running: the sketch then acts only on Escape and on a click
  // into the drawing area, which cancel it.
  bool TraceRunning() const { return Tracing; }
  // The text-tracing panel, its text and "Позиция" (Position).
  ui::Panel GroupBoxScan;
  ui::Edit EditScan{"12345"};
  ui::Action SpeedButtonTextPos;
  // The text to trace, drawn on the sketch at its traced size, and its
  // pixel position in PanelParam.
  void DrawTextScanPreview();

  // Shows the progress of text tracing; hidden otherwise.
  ui::ProgressBar ProgressBar;

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<SketchTraceForm>& TraceHandlers();

protected:
  SketchTraceForm() = default;

  bool Tracing = false;

private:
  // The number of the outline being traced, and the most elements the trace
  // may leave in the store so that every previous element fits back.
  std::int32_t TraceOutline = 1;
  std::int32_t TraceElementLimit = MaxElements;
  // The trace's events: pumps and tells whether the trace may go on.
  bool TraceGoesOn();
  // The traced outlines taken from pixels to the text's place and height,
  // regrouped under Number and each closed.
  void PlaceTracedOutlines(int Number);
  // The end of every trace: the previous elements back after the traced
  // ones, the outlines numbered.
  void FinishTrace(int FirstNumber, bool WasModified);
};
