#pragma once
// The DXF drawing window's searches, marks and hiding: the searches and
// their result display, switching entries off and on, the layer selector,
// the hole list and the hand-over of what is shown to the contour capture
// window.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/point.h"
#include "dxf/dxf_view_form.h"
#include "ui/controls.h"

class DxfSearchForm : public DxfViewForm {
public:
  // A tool button that shows a caption, with the hint it gives.
  struct CaptionButtonT : ui::Action {
    std::string Hint;
  };
  CaptionButtonT SpeedButtonCaption;  // a search result's count
  ui::Panel GroupBoxParam, PanelScrollSelect;
  ui::Action ActionSearchBlock, ActionSearchDiam, ActionSearchEdit, ActionSearchGroup, ActionSearchMuster,
      ActionSearchParam, ActionSearchPolyline, ActionSearchSymmetr, ActionSearchText;
  ui::Action ActionEnabledMuster, ActionEnabledViewAll;
  ui::Action SpeedButtonLayer, PGeomCreate;
  // "Отменить" (Abort), enabled while a result is shown, and the hole
  // list's "Закрыть" (Cancel).
  ui::Action SpeedButtonAbort, SpeedButtonParamClose;
  // The layers of the drawing, shown when it has at least two.
  ui::ComboBox ComboBoxLayer;
  ui::Panel PanelLayer;
  // The hole list: the diameters of the full circles, largest first.
  ui::ListBox ListBox;
  std::vector<std::string> SortedHoles;
  // A search result's distinct first points, used from 1.
  std::vector<kernel::Point> HitPoints = std::vector<kernel::Point>(1);
  std::int32_t HitPointCount = 0;
  std::shared_ptr<struct DxfSearchScratch> SearchScratch;  // the searches' memory, kept from run to run

  // The hole list anew from the shown full circles (an ellipse is none):
  // each diameter once, largest first; "Список отверстий" (Hole list) enabled exactly
  // when it lists one. Without elements it keeps its items.
  void FillDxfHoleList();
  void SortDxfHoleList();

  // The count on the caption button, the first hit's values as its hint,
  // the hit points; a count of 0 clears and disables the button.
  void ShowDxfSearchResult(std::int32_t Count);
  // The distinct first points of the shown hits, for the hit scroll bar.
  void ActionViewPathExecute();
  // Centres the view on the hit point of the scroll bar's position.
  void ScrollBarSelectScroll();
  // Ends the result display; only the button itself also resets the marks.
  void SpeedButtonCaptionClick();
  void EndDxfSearchResult(bool ByCaptionButton);
  void ActionSearchMusterExecute();
  void ActionSearchCircleExecute();
  void ActionSearchParamExecute();
  void ActionSearchSymmetrExecute();
  void ActionSearchPolylineExecute();
  void ActionSearchTextExecute();
  void ActionSearchBlockExecute();
  void ActionSearchGroupExecute();
  void ActionSearchEditExecute();
  // Whether an element is like the picked one: lines of one length, arcs
  // of one signed radius and alike in their ends.
  bool IsSimilarToPicked(const GeomT& E) const;
  static bool IsSimilarArc(const std::array<double, 5>& Picked, const std::array<double, 5>& G);
  // "Скрыть элемент" (Hide elements): the element or text under the pointer off or on.
  void ActionEnabledElementExecute();
  // "Скрыть подобные" (Hide identical elements): every shown entry like the
  // picked one switched off.
  void ActionEnabledMusterExecute();
  void ActionEnabledViewAllExecute();
  // The three area modes check themselves; the drag's release applies them.
  void ActionEnabledAreaExecute();
  // Marks the entries of the chosen layer (case counts).
  void ComboBoxLayerSelect();
  // The layer the selector shows: its chosen item, else its text.
  std::string LayerSelectorText() const;
  // "Показать слой" (Show shift): only the chosen layer shown.
  void SpeedButtonLayerClick();
  // "Список отверстий" (Hole list): the hole list shown (filled anew) or hidden.
  void ActionSearchDiamExecute();
  void SpeedButtonParamCloseClick();
  // Marks the shown full circles of the clicked diameter.
  void ListBoxClick();
  // "Показать геометрию в редакторе" (View Geometry in Editor): the shown lines and arcs handed to
  // the contour capture window, which is run modally.
  void PGeomCreateClick();
  // Adds a line or arc to the capture window unless the same one, in
  // either direction, is there already.
  void AddElementToCapture(double Type, double V1, double V2, double V3, double V4, double V5);
  // A control's caption as the language switch gave it, without its "&".
  std::string CommandCaption(const std::string& Name, const std::string& Design) const;
  // At the release of an area drag: the entries with a test point strictly
  // inside the rectangle get Enabled := Enable; with SwitchOthersOff the
  // others are switched off first. Ends the result display.
  void ApplyDxfArea(int Enable, bool SwitchOthersOff);
  // The hit list emptied and its panel hidden.
  void ClearDxfHitPath();

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<DxfSearchForm>& SearchHandlers();
  static const ui::HandlerTable<DxfSearchForm>& HidingHandlers();
  static const ui::HandlerTable<DxfSearchForm>& HoleListHandlers();

protected:
  DxfSearchForm() = default;

private:
  // The start of every search: all switched on and unmarked, no hit
  // points.
  void BeginDxfSearch();
  // The search's question; its answer trimmed and upper-cased, false when
  // cancelled.
  bool AskDxfSearch(const std::string& Name, const std::string& Design, std::string StartText, std::string& Answer);
  // A text search: its question, then the shown texts that Hit finds for
  // the answer (none for an empty one).
  void SearchDxfTexts(const std::string& Name, const std::string& Design,
                      const std::function<bool(const std::string&, const std::string&)>& Hit);
  // The count shown and the window repainted.
  void EndDxfSearch(std::int32_t Count);
  // Action(entry, index) for every shown element, or text; the cursors
  // are left as they were.
  template <class Act>
  void ForEachVisibleElement(Act&& Action) {
    GeomT* const current = CurrentElement;
    for (std::int32_t i = 1; i <= ElementCount; ++i) {
      CurrentElement = Elements.at(i);
      if (CurrentElement && IsDxfElementVisible()) Action(*CurrentElement, i);
    }
    CurrentElement = current;
  }
  template <class Act>
  void ForEachVisibleText(Act&& Action) {
    GeomTextT* const current = CurrentText;
    for (std::int32_t i = 1; i <= TextCount; ++i) {
      CurrentText = Texts.at(i);
      if (CurrentText && IsDxfTextVisible()) Action(*CurrentText, i);
    }
    CurrentText = current;
  }
  // Each shown entry unmarked, then marked 200 when it is a hit; the count.
  std::int32_t MarkVisibleElements(const std::function<bool(const GeomT&)>& Hit);
  std::int32_t MarkVisibleTexts(const std::function<bool(const GeomTextT&)>& Hit);
};
