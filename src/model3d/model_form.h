#pragma once
// The 3D model window: the model arrays with their reference copy, loading
// (the STL readers, the open codes, the progress bar that is also the cancel
// control, the finishing timer), the transformation of the whole model, its
// box and centring, the extracted 2D elements and the transformation slots.
// Each concern is a base of its own (model_view_form.h says in which order);
// the form itself keeps the life cycle, the loading road, the repaint's
// command states, the hand-over of the extracted elements, and the handler
// table of all the concerns together.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model3d/model_navigation_form.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

class TFormaModel : public ModelNavigationForm {
public:
  TFormaModel();

  // ---- Controls whose state the algorithms read or write ----

  // A button whose hint can be switched off.
  struct HintButton : ui::Action {
    bool ShowHint = false;
  };

  // Caption "?" and its hint while the load-error list holds a line.
  HintButton SpeedButtonError;
  ui::Timer TimerReferens;  // 500 ms: finishes a load

  ui::Action ActionClear, FilesFolder, POpen;

  // ---- Loading (model_load.cpp, stl_reader.cpp) ----

  // Where an STL's bytes come from: a file or bytes in memory.
  struct StlSourceT;

  // At most LoadErrorLimit lines, the last "..." once more errors came.
  std::vector<std::string> LoadErrors;
  static constexpr std::size_t LoadErrorLimit = 10;
  // An ASCII STL file's text while it is read (its lines end with LF, CR LF
  // or CR): a piece of StlPieceSize bytes at a time, or more while one line
  // is longer, so that a file of a million facets is never held whole beside
  // its facets. Tests read in tiny pieces to cross every line end.
  model::LargeVector<char> StlText;
  std::size_t StlPieceSize = std::size_t{1} << 20;
  // A line longer than this refuses the file at once (a reader of facets
  // has no use for it, and growing the text to hold it could take the
  // memory of the machine). Tests take a smaller limit.
  std::size_t StlLongestLine = std::size_t{64} << 20;

  // What the last load left out, told once by its finishing step.
  struct LoadReportT {
    // Facets (points, records) left out for their numbers.
    std::int64_t ValuesSkipped = 0;
    // Facets a binary STL announced but does not hold.
    std::int64_t FileShort = 0;
    // Entries of a model file whose lists held more values than a record
    // takes, read as far as it takes them.
    std::int64_t RowsCut = 0;
    // The arrays or tables that were full.
    std::vector<std::string> StoreFull;
    // The file could not be read at all.
    bool FileUnreadable = false;
    // The load needed more memory than there was.
    bool OutOfMemory = false;
    // The number (1-based) of a line longer than the reader takes; 0 when none.
    std::int64_t LineTooLong = 0;
    // The operator stopped the load (which is not told).
    bool Cancelled = false;
    bool Incomplete() const { return ValuesSkipped > 0 || FileShort > 0 || RowsCut > 0 || !StoreFull.empty(); }
  };
  LoadReportT LoadReport;

  // The STEP reader's load; empty until that reader is there (reads nothing).
  std::function<bool(const std::string& FileName)> LoadStepFile;

  // Menu "Открыть" ("Open"): the open dialog, then the open code of the
  // file's extension to this window alone.
  void POpenClick();
  // The loading road: codes 400 (STL), 500 and 600 (STEP) read the file named
  // by the hint text; every code sets the caption and repaints.
  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
  void FormCreate() override;
  void FormDestroy() override;

  // The progress bar: total > 0 shows it for a new load, otherwise hides it.
  void StartModelProgress(std::int32_t Total);
  void AdvanceModelProgress();
  // A click on the bar: the running load stops at its next check.
  void PanelProgressLeftClick();
  // One line "#id   \" keyword \"" in LoadErrors.
  void AddLoadError(std::int32_t Id, const std::string& Keyword);
  void SpeedButtonErrorClick();

  // Each reads its file into mesh facets; true when the model then holds a
  // facet. Both refuse while a load runs.
  bool ReadStlAscii(const std::string& FileName);
  bool ReadStlBinary(const std::string& FileName);
  // The same on a file's bytes in memory.
  bool ReadStlAsciiText(std::string_view Text);
  bool ReadStlBinaryBytes(std::string_view Bytes);
  // Whether the last ASCII read met a line with "FACET NORMAL".
  bool StlFacetLineFound = false;
  // Whether it was a text of plain characters that begins with "solid", or
  // holds nothing but blanks and line ends.
  bool StlPlainText = false;

  // The open code's read of an STL file: its header and count, or its size,
  // tell a binary file from a text, and the one reader that fits reads the
  // file once. Refuses while a load runs, as the readers do.
  bool ReadStl(const std::string& FileName);
  // The same on a file's bytes in memory.
  bool ReadStlBytes(std::string_view Bytes);
  // What the last of these took its file for, and how many of its bytes it
  // read.
  enum class StlFormatT { None, Text, Binary };
  StlFormatT StlFormat = StlFormatT::None;
  std::size_t StlBytesRead = 0;

  // Finishes a load: box, centring, reference copy, view, shell and face lists.
  void TimerReferensTimer();
  // The milling simulation's stock: mode 0 clears, 2 finishes, any other
  // appends the box between the two corners.
  void AddBoxSolid(double Mode, double X1, double Y1, double Z1, double X2, double Y2, double Z2);
  // Menu "Установить путь к папке" ("Set file location").
  void FilesFolderClick();
  // "Удалить модель" ("Delete Model").
  void ActionClearExecute();

  // ---- The store and its reset (model_store.cpp, model_resets.cpp) ----

  // Empties the whole store and returns the window to its state before any load.
  void ClearModel();

  // A load runs, or a frame walks the arrays between its pumps: nothing may
  // start loading into them.
  bool LoadRefused() const { return PanelProgress.Visible || Drawing == 1; }

  // ---- The repaint and the handler table (model_states.cpp,
  // model_commands.cpp) ----

  // Every repaint: false while the window must not draw (step 1), else the
  // command states are set and the frame is to be drawn.
  bool FormPaint();
  static const ui::HandlerTable<TFormaModel>& Handlers();

  // ---- Hand-over to the contour capture window (model_handover.cpp) ----

  // Hands the extracted elements to the capture window and runs it; the
  // contours confirmed there with "Сохранить и закрыть" ("Save and close")
  // go into the selected slot, or into the slot the operator names.
  void SendElementsToViewer();
  // Puts the confirmed text into the selected slot, first choosing one with
  // the current placement when none is selected, and compiles it; the
  // operator is told when no slot takes it. True when the slot's text
  // changed and was compiled into the contour store.
  bool StoreCapturedContours(const std::vector<std::string>& Text);
  // "Показать геометрию в редакторе" ("Show geometry in editor"): Sender,
  // the plane mode chosen, is checked while its extraction and hand-over run.
  void PBlockSelectModelPlanClick(ui::Action& Sender);
  template <ui::Action ModelExtractForm::*Mode>
  void PBlockSelectModelItemClick() {
    PBlockSelectModelPlanClick(this->*Mode);
  }
  // "Тело вращения" ("Body of rotation").
  void PBlockSelectModelRotClick();

private:
  // ReadStl's work on Source, which knows its size.
  bool ReadStlOnce(StlSourceT& Source);
  // ReadStlAscii's work on the text of Source, which it reads once.
  bool ReadStlLines(StlSourceT& Source);
  // The binary readers' work on the bytes of Source, read once, a piece at a
  // time; Source knows its size.
  bool ReadStlRecords(StlSourceT& Source);
  // The refusal of a load: its reason, the load-error lines of what failed
  // in it, and the file.
  void ShowLoadFailure(const std::string& FileName, const std::vector<std::string>& Failed = {});
  void ShowLoadIncomplete();
  void FillShellAndFaceLists();
};
