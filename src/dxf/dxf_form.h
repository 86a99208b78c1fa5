#pragma once
// The DXF drawing window's form: the store of the drawing it has read (lines,
// arcs and ellipse arcs, texts) and the reader that fills it from an ASCII
// DXF file. The main window reads the element and text stores directly.
// Each concern is a base of its own (dxf_store_form.h says in which order);
// the form itself keeps the life cycle, the menus and the window's own
// commands, the language and the colour panel.
#include <string>

#include "dxf/color_box.h"
#include "dxf/dxf_read_form.h"
#include "ui/controls.h"
#include "ui/form.h"

class TFormaDxf : public DxfReadForm, public FloatingColorEditor {
public:
  TFormaDxf();
  ~TFormaDxf() override;

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // Drawings are opened in PathDxf, else PathProject.
  ui::FileDialog OpenDialog;
  // The file menu and "?" (Info) with its items.
  ui::Action PFile, POpen, PClose, FilesFolder, Info, HelpAbout, HelpPdf;
  ui::Panel PanelLang;
  // Set once by the embedded mode: the window stays on top of the main
  // window, with only the system menu and maximise in its title bar.
  bool StayOnTop = false;
  bool ToolWindowBorder = false;
  ui::Action ActionManager;

  // The handlers of the window's controls, by control name: every concern's
  // table and the form's own.
  static const ui::HandlerTable<TFormaDxf>& Handlers();

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;

  // ---- Lifecycle and the window's commands ----

  void FormCreate() override;
  void FormDestroy() override;
  // Stops a paint and the zoom timer; closing is always allowed.
  bool FormCloseQuery();
  void FormClose();
  void FormClick();
  // "Закрыть" (Exit).
  void PCloseClick();
  // "Открыть" (Open): the file is read through the form command 300.
  void POpenClick();
  // "Удалить" (Delete).
  void ActionClearExecute();
  // Esc and "Отменить" (Abort): ends the first thing going on.
  void CancelDxfOperation();
  // Turns the window into a tool window of the main window; acts once.
  void SetDxfEmbeddedMode();
  void ActionManagerExecute();
  void FilesFolderClick();
  void HelpAboutClick();
  void HelpPdfClick();
  void ComboBoxLanguageChange();
  void SpeedButtonParentClick();
  void PTestClick();
  // The window took a new client size (the status bar's height below it).
  void FormResize();
  // What the paint does before drawing: the enabled states, the pointer
  // shape and the caption. False when the window is not to be painted.
  bool FormPaint();

protected:
  void ColorPanelChanged() override;
};

inline TFormaDxf& DxfStoreForm::Main() { return static_cast<TFormaDxf&>(*this); }
inline const TFormaDxf& DxfStoreForm::Main() const { return static_cast<const TFormaDxf&>(*this); }
