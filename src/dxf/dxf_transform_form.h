#pragma once
// The DXF drawing window's transforms of the whole drawing: the zero point
// moved, the drawing scaled, turned and mirrored in place.
#include "dxf/dxf_search_form.h"
#include "ui/controls.h"

class DxfTransformForm : public DxfSearchForm {
public:
  // Menu items.
  ui::Action GeomRotat, GeomSpieg1, GeomSpieg2, NullCenter, NullInput, NullInput_X, NullInput_Y, NullLine, MasDiam,
      MasLen, MasParam, MasPoint, MasRad;

  void NullCenterClick();
  // The zero-point items, told apart by their tags.
  void NullInputClick(ui::Action& Sender);
  // The scale items, told apart by the item.
  void MasParamClick(ui::Action& Sender);
  void GeomRotatClick();
  void GeomSpieg1Click(const ui::Action& Sender);
  // Every element and text moved by (DX, DY); false, changing nothing, when
  // a value would leave the usable range or nothing would change.
  bool ShiftDxfDrawing(double DX, double DY);
  bool ScaleDxfDrawing(double F);
  bool RotateDxfElements(double Phi);
  bool RotateDxfTexts(double Phi);
  bool MirrorDxfElements(int Tag);
  template <ui::Action DxfTransformForm::*Item>
  void NullInputItemClick() { NullInputClick(this->*Item); }
  template <ui::Action DxfTransformForm::*Item>
  void MasParamItemClick() { MasParamClick(this->*Item); }
  template <ui::Action DxfTransformForm::*Item>
  void GeomSpiegItemClick() { GeomSpieg1Click(this->*Item); }

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<DxfTransformForm>& TransformHandlers();

protected:
  DxfTransformForm() = default;
};
