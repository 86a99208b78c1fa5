// Bringing a model in: the open command, the open codes, the progress bar
// that is also the cancel control, the load errors, the finishing timer and
// the simulation's box solids.
#include <cmath>
#include <filesystem>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

bool IsOpenCode(int code) { return code == CmdOpenStl || code == CmdOpenStp || code == CmdOpenStep; }

// Something is there, but not a file that can be read.
bool ExistsButIsNoFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec) && !textfile::FileExists(path);
}

}  // namespace

void TFormaModel::POpenClick() {
  if (LoadRefused()) return;
  // The mouse move after the dialog must start no drag.
  PickX = -1;
  // The dialog's file name is that of the model in the window until another
  // file has been loaded.
  const std::string shown = OpenDialog.FileName;
  const bool chosen = ui::platform().openFileDialog(OpenDialog);
  const std::string path = OpenDialog.FileName;
  OpenDialog.FileName = shown;
  if (!chosen || !textfile::FileExists(path)) return;
  const std::string extension = text::UpperAscii(std::filesystem::path(path).extension().string());
  const struct {
    const char* extension;
    int filterIndex;
    int code;
  } kinds[] = {{".STL", 1, CmdOpenStl}, {".STP", 2, CmdOpenStp}, {".STEP", 3, CmdOpenStep}};
  for (const auto& kind : kinds) {
    if (extension != kind.extension) continue;
    OpenDialog.FilterIndex = kind.filterIndex;
    SendFormCommand(*this, kind.code, path);
    return;
  }
  ui::showMessage(FormaSettings->Messages.InvalidFormat, Application.Title);
}

void TFormaModel::HandleFormCommand(int code) {
  const bool open = IsOpenCode(code);
  // A load or a frame pumps events: an open code meanwhile must leave their
  // arrays alone.
  if (open && LoadRefused()) return;

  SetCaption(Application.Title);
  if (code == CmdLanguageChanged) ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage();
  if (!Visible()) return;

  const std::string path = Application.HintText;
  if (open && textfile::FileExists(path)) {
    SetCaption("");
    // The model in the window stands aside while the file is read (its
    // arrays change hands, nothing is copied): a file that is refused, or
    // that runs out of memory or gives nothing to see, gives it back with
    // its view, slots, name and load errors as they were.
    ModelArrays previous;
    SwapArrays(previous);
    struct ErrorButtonT {
      std::string caption;
      bool hint, enabled;
    } const errorButton{SpeedButtonError.Caption, SpeedButtonError.ShowHint, SpeedButtonError.Enabled};
    std::vector<std::string> previousErrors;
    previousErrors.swap(LoadErrors);
    LoadReport = {};
    bool loaded = false;
    try {
      if (code == CmdOpenStl) {
        loaded = ReadStl(path);
      } else {
        loaded = LoadStepFile && LoadStepFile(path);
      }
    } catch (const std::bad_alloc&) {
      LoadReport.OutOfMemory = true;
    }
    // A load that read points but built nothing to see has no model to
    // show, and says so; one that ran out of memory keeps no half model.
    if (FaceCount == 0 && MeshFacetCount == 0) loaded = false;
    if (LoadReport.OutOfMemory) loaded = false;
    if (loaded) {
      // The window is reset for the new model; the old one goes with its
      // memory when the holder does.
      const LoadReportT report = LoadReport;
      std::vector<std::string> errors;
      errors.swap(LoadErrors);
      ModelArrays read;
      SwapArrays(read);
      ClearModel();
      SwapArrays(read);
      LoadReport = report;
      LoadErrors.swap(errors);
      if (!LoadErrors.empty()) {
        SpeedButtonError.Caption = "?";
        SpeedButtonError.ShowHint = true;
        SpeedButtonError.Enabled = true;
      }
      TFormaGeom& geom = *FormaGeom;
      geom.Busy = 0;
      geom.FreeElements();
      TimerReferens.armOnce();
      OpenDialog.FileName = path;
      Application.HintText.clear();
    } else {
      // What was read goes with the holder, its memory back for the window;
      // the refusal names what failed in it.
      SwapArrays(previous);
      SetCaption(Application.Title);
      std::vector<std::string> failed;
      failed.swap(LoadErrors);
      LoadErrors.swap(previousErrors);
      SpeedButtonError.Caption = errorButton.caption;
      SpeedButtonError.ShowHint = errorButton.hint;
      SpeedButtonError.Enabled = errorButton.enabled;
      if (!LoadReport.Cancelled) ShowLoadFailure(path, failed);
      LoadReport = {};
    }
  } else if (open && ExistsButIsNoFile(path)) {
    LoadReport.FileUnreadable = true;
    ShowLoadFailure(path);
  }

  if (!OpenDialog.FileName.empty()) SetCaption(Caption + " | " + OpenDialog.FileName);
  UpdateSlotButtons();
  Repaint();
  // A close asked during the load is done now that it has ended.
  if (CloseAfterLoad) {
    CloseAfterLoad = false;
    PCloseClick();
  }
}

void TFormaModel::ShowLoadFailure(const std::string& FileName, const std::vector<std::string>& Failed) {
  const TFormaSettings::MessageInfoT& m = FormaSettings->Messages;
  // A file whose points overflowed a table before any was kept holds
  // geometry: the full table is the reason.
  const bool nothingBuilt = !LoadReport.OutOfMemory && LoadReport.LineTooLong <= 0 && !LoadReport.FileUnreadable &&
                            LoadReport.StoreFull.empty();
  const std::string reason = LoadReport.OutOfMemory        ? m.ModelOutOfMemory
                             : LoadReport.LineTooLong > 0  ? m.ModelLineTooLong + " " + std::to_string(LoadReport.LineTooLong)
                             : LoadReport.FileUnreadable     ? m.ModelFileUnreadable
                             : !LoadReport.StoreFull.empty() ? m.ModelStoreFull + " " + LoadReport.StoreFull.front()
                                                             : m.ModelNoGeometry;
  std::string text = m.ModelNotLoaded + "\r\n" + reason + "\r\n";
  // Nothing could be built: the faces that failed say why.
  if (nothingBuilt)
    for (const std::string& line : Failed) text += line + "\r\n";
  ui::showMessage(text + FileName, Application.Title);
  LoadReport = {};
}

void TFormaModel::ShowLoadIncomplete() {
  if (!LoadReport.Incomplete()) return;
  const TFormaSettings::MessageInfoT& m = FormaSettings->Messages;
  std::string text = m.ModelLoadIncomplete;
  if (LoadReport.ValuesSkipped > 0) text += "\r\n" + m.ModelValuesSkipped + " " + std::to_string(LoadReport.ValuesSkipped);
  if (LoadReport.FileShort > 0) text += "\r\n" + m.ModelFileShort + " " + std::to_string(LoadReport.FileShort);
  if (LoadReport.RowsCut > 0) text += "\r\n" + m.ModelRowsCut + " " + std::to_string(LoadReport.RowsCut);
  for (const std::string& store : LoadReport.StoreFull) text += "\r\n" + m.ModelStoreFull + " " + store;
  LoadReport = {};
  ui::showMessage(text, Application.Title);
}

void TFormaModel::StartModelProgress(std::int32_t Total) {
  PanelProgress.Tag = Total;
  PanelProgressLeft.Tag = 0;
  PanelProgressLeft.Width = 0;
  // A running load keeps the bar it has.
  PanelProgress.Visible = Total > 0;
}

void TFormaModel::AdvanceModelProgress() {
  const int done = ++PanelProgressLeft.Tag;
  if (done > PanelProgress.Tag) return;
  const int width = static_cast<int>(std::nearbyint(static_cast<double>(PanelProgress.Width) * done / PanelProgress.Tag));
  if (width == PanelProgressLeft.Width) return;
  PanelProgressLeft.Width = width;
  Repaint();
}

void TFormaModel::PanelProgressLeftClick() { PanelProgress.Visible = false; }

void TFormaModel::AddLoadError(std::int32_t Id, const std::string& Keyword) {
  if (LoadErrors.size() >= LoadErrorLimit) {
    LoadErrors.back() = "...";
    return;
  }
  LoadErrors.push_back("#" + std::to_string(Id) + "   \" " + Keyword + " \"");
  SpeedButtonError.Caption = "?";
  SpeedButtonError.ShowHint = true;
  SpeedButtonError.Enabled = true;
}

void TFormaModel::SpeedButtonErrorClick() {
  ui::showMessage(textfile::JoinLines(LoadErrors, "\r\n"), Application.Title);
}

void TFormaModel::TimerReferensTimer() {
  DownX = LastX;
  DownY = LastY;
  PlaceLoadedModel();
  SaveReferenceCopy();
  ActionReferens.Enabled = true;
  ActionReferensExecute();
  FillShellAndFaceLists();
  StepBack();
  Repaint();
  ShowLoadIncomplete();
}

void TFormaModel::FillShellAndFaceLists() {
  if (FaceCount > 0) {
    std::unordered_set<std::string> listed(CheckListBoxClosed.Items.begin(), CheckListBoxClosed.Items.end());
    for (std::int32_t i = 1; i <= FaceCount; ++i) {
      const std::int32_t shell = Faces[static_cast<std::size_t>(i)].Shell;
      if (shell == 0) continue;
      std::string item = std::to_string(shell);
      if (listed.insert(item).second) CheckListBoxClosed.Add(item, true);
    }
    if (CheckListBoxClosed.Items.size() > 1) CheckListBoxClosed.Visible = true;
  }
  if (CheckListBoxClosed.Items.size() < 2) {
    PanelFace.Visible = false;
    return;
  }
  ListBoxFace.Enabled = false;
  ListBoxFace.Clear();
  std::unordered_set<std::int32_t> listed;
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const std::int32_t face = Faces[static_cast<std::size_t>(i)].FaceNumber;
    if (listed.insert(face).second) ListBoxFace.Items.push_back(std::to_string(face));
  }
  ListBoxFace.Enabled = true;
  PanelFace.Visible = true;
}

void TFormaModel::AddBoxSolid(double Mode, double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  if (LoadRefused()) return;
  if (Mode == 0) {
    ClearModel();
    return;
  }
  if (Mode == 2) {
    // The stock keeps the machine's coordinates.
    CentreOnLoad = 0;
    TimerReferens.armOnce();
    return;
  }
  for (double v : {X1, Y1, Z1, X2, Y2, Z2})
    if (!std::isfinite(v) || std::fabs(v) >= tolerance::kLargestCoordinate) return;

  using P = PointT;
  struct Side {
    PointT normal;
    std::array<PointT, 6> corners;  // two triangles
  };
  auto zSide = [&](double z) {
    return Side{{0, 0, 1}, {P{X1, Y1, z}, P{X2, Y1, z}, P{X2, Y2, z}, P{X2, Y2, z}, P{X1, Y2, z}, P{X1, Y1, z}}};
  };
  // Opposite sides share their normal.
  auto ySide = [&](double y) {
    return Side{{0, -1, 0}, {P{X1, y, Z1}, P{X2, y, Z1}, P{X2, y, Z2}, P{X2, y, Z2}, P{X1, y, Z2}, P{X1, y, Z1}}};
  };
  auto xSide = [&](double x) {
    return Side{{1, 0, 0}, {P{x, Y1, Z1}, P{x, Y2, Z1}, P{x, Y2, Z2}, P{x, Y2, Z2}, P{x, Y1, Z2}, P{x, Y1, Z1}}};
  };
  const Side sides[] = {zSide(Z2), zSide(Z1), ySide(Y1), ySide(Y2), xSide(X2), xSide(X1)};
  for (const Side& side : sides) {
    for (int t = 0; t < 2; ++t) {
      if (!AppendMeshFacet()) return;
      MeshFacetT& facet = MeshFacets[static_cast<std::size_t>(MeshFacetCount)];
      facet.Normal = side.normal;
      for (int k = 0; k < 3; ++k) facet.Vertices[static_cast<std::size_t>(k)] = side.corners[3 * t + k];
    }
  }
}

void TFormaModel::FilesFolderClick() {
  OpenDialog.FileName.clear();
  OpenDialogTrans.FileName.clear();
  SaveDialogTrans.FileName.clear();
  TFormaSettings& settings = *FormaSettings;
  settings.PathModel = FormaDaten->ChooseFolder(settings.PathModel);
  const std::string& folder = settings.PathModel.empty() ? settings.PathProject : settings.PathModel;
  OpenDialog.InitialDir = folder;
  OpenDialogTrans.InitialDir = folder;
  SaveDialogTrans.InitialDir = folder;
}

void TFormaModel::ActionClearExecute() {
  if (PanelProgress.Visible) return;
  OpenDialog.FileName.clear();
  ClearModel();
  Repaint();
}
