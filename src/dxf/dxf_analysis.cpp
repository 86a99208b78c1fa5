// The last step that writes a loaded drawing before the operator works with
// it: the window's commands fitted to what it holds, the stores cleaned and
// compacted, the texts decoded, the layer selector filled.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"
#include "core/text.h"
#include "dxf/dxf_form.h"
#include "dxf/dxf_text_decode.h"

namespace {

void SetEnabled(std::initializer_list<ui::Action*> actions, bool enabled) {
  for (ui::Action* a : actions) a->Enabled = enabled;
}

// An arc angle as a direction in [0, 2π): the direction of the point at
// |r| from the centre, whose rounding noise (sin 2π is not 0) counts as 0.
double Direction(double a, double r) {
  const double x = r * std::cos(a), y = r * std::sin(a), noise = 1e-12 * r;
  const double d = kernel::DirectionAngle({0, 0}, {std::fabs(x) < noise ? 0 : x, std::fabs(y) < noise ? 0 : y});
  return d < 2 * std::numbers::pi ? d : 0;
}

}  // namespace

void DxfReadForm::AddLayerName(const std::string& Name) {
  if (std::find(ComboBoxLayer.Items.begin(), ComboBoxLayer.Items.end(), Name) == ComboBoxLayer.Items.end())
    ComboBoxLayer.Items.push_back(Name);
}

void DxfReadForm::ReplaceFirstCode(const std::string& Code, const std::string& Replacement) {
  if (!CurrentText || Code.empty()) return;
  std::string& s = CurrentText->Text;
  for (std::size_t i = 0; i + Code.size() <= s.size(); ++i)
    if (text::EqualsIgnoreCaseAscii(std::string_view(s).substr(i, Code.size()), Code)) {
      s.replace(i, Code.size(), Replacement);
      return;
    }
}

void DxfReadForm::DecodeDxfText(GeomTextT& t) {
  t.StackHeight = t.Height;
  dxf::DecodedText d = dxf::DecodeFormattedText(t.Text, CodePage);
  t.Text = std::move(d.Text);
  t.UpperText = std::move(d.UpperText);
  t.LowerText = std::move(d.LowerText);
  if (t.UpperText.empty() && t.LowerText.empty()) return;
  // The fraction stands after the text and a blank, its upper part half a
  // line above the base, its lower part half a line below.
  t.StackHeight = 0.75 * t.Height;
  const std::string measured = t.Text + " ";
  const int pixels = static_cast<int>(std::lround(std::clamp(t.Height, -1e6, 1e6)));
  const auto [w, h] = MeasureText ? MeasureText(measured, pixels)
                                  : std::pair<double, double>(0.6 * pixels * static_cast<double>(text::CharCount(measured)),
                                                              pixels);
  const double r = t.Rotation, half = std::numbers::pi / 2;
  t.UpperX = t.X + w * std::cos(r) + h / 2 * std::cos(r + half);
  t.UpperY = t.Y + w * std::sin(r) + h / 2 * std::sin(r + half);
  t.LowerX = t.X + w * std::cos(r) + h / 2 * std::cos(r - half);
  t.LowerY = t.Y + w * std::sin(r) + h / 2 * std::sin(r - half);
}

void DxfReadForm::AnalyseLoadedDrawing() {
  // 1. Every command that depends on the drawing off, every result gone.
  ClearDxfMeasure();
  ComboBoxLayer.Items.clear();
  ComboBoxLayer.ItemIndex = -1;
  FitPending = 0;
  SetEnabled({&ActionClear, &ActionEnabledArc, &ActionEnabledCircle, &ActionEnabledDimension, &ActionEnabledElement,
              &ActionEnabledFalse, &ActionEnabledHiden, &ActionEnabledLine, &ActionEnabledMuster, &ActionEnabledSolid,
              &ActionEnabledText, &ActionEnabledTrue, &ActionEnabledView, &ActionEnabledViewAll, &ActionEnabledVisuel,
              &ActionSearchBlock, &ActionSearchCenterElement, &ActionSearchCircle, &ActionSearchDiam,
              &ActionSearchEdit, &ActionSearchGroup, &ActionSearchMuster, &ActionSearchParam, &ActionSearchPolyline,
              &ActionSearchSymmetr, &ActionSearchText},
             false);
  for (ui::Action* a : {&ActionEnabledCircle, &ActionEnabledDimension, &ActionEnabledHiden, &ActionEnabledLine,
                        &ActionEnabledSolid, &ActionEnabledVisuel, &ActionSearchDiam})
    a->Checked = false;
  ActionSearchMuster.Tag = 0;
  GroupBoxParam.Visible = false;
  PanelScrollSelect.Visible = false;
  SetEnabled({&GeomRotat, &GeomSpieg1, &GeomSpieg2, &NullCenter, &NullInput, &NullInput_X, &NullInput_Y, &NullLine,
              &MasDiam, &MasLen, &MasParam, &MasPoint, &MasRad, &PGeom, &PNull, &PMas, &PMessen, &SearchElement,
              &SearchText},
             false);
  HitPoints.resize(1);
  HitPointCount = 0;
  ResultShown = 0;
  SpeedButtonCaption.Caption.clear();
  SpeedButtonCaption.Hint.clear();
  SpeedButtonLayer.Enabled = false;
  StatusBar.Enabled = false;
  SpeedButtonScale.Checked = false;
  SpeedButtonCenter.Checked = false;
  ListBox.Items.clear();
  ListBox.ItemIndex = -1;

  // 2. No line without length and no arc without radius; arc angles in
  // [0, 2π), a full circle from 0 to 0.
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    GeomT* e = Elements.at(i);
    if (!e) continue;
    auto& g = e->Geometry;
    if ((e->ElementType == 1 && kernel::Distance({g[0], g[1]}, {g[2], g[3]}) == 0) ||
        (e->ElementType == 2 && g[2] == 0)) {
      Elements.Remove(i);
      continue;
    }
    if (e->ElementType == 2) {
      g[3] = Direction(g[3], std::fabs(g[2]));
      g[4] = Direction(g[4], std::fabs(g[2]));
    }
    if (e->LineType == 2) {
      ActionEnabledHiden.Enabled = true;
      ActionEnabledVisuel.Enabled = true;
    } else {
      ActionEnabledSolid.Enabled = true;
    }
  }
  Elements.Compact();

  // 3. Texts switched on and decoded; blank ones go.
  for (std::int32_t i = 1; i <= TextCount; ++i) {
    GeomTextT* t = Texts.at(i);
    if (!t) continue;
    t->Enabled = 1;
    if (text::Trim(t->Text).empty()) {
      Texts.Remove(i);
      continue;
    }
    DecodeDxfText(*t);
  }
  Texts.Compact();

  // 4.-6. The commands that the contents allow.
  const bool elements = ElementCount > 0, texts = TextCount > 0;
  if (elements) {
    FitPending = 1;
    SetEnabled({&ActionClear, &ActionEnabledArc, &ActionEnabledCircle, &ActionEnabledDimension, &ActionEnabledElement,
                &ActionEnabledFalse, &ActionEnabledLine, &ActionEnabledMuster, &ActionEnabledTrue, &ActionEnabledView,
                &ActionEnabledViewAll, &ActionSearchCenterElement, &ActionSearchCircle, &ActionSearchDiam,
                &ActionSearchMuster, &ActionSearchParam, &ActionSearchPolyline, &ActionSearchSymmetr},
               true);
    SetEnabled({&GeomRotat, &GeomSpieg1, &GeomSpieg2, &NullCenter, &NullInput, &NullInput_X, &NullInput_Y, &NullLine,
                &MasDiam, &MasLen, &MasPoint, &MasRad, &MasParam, &PGeom, &PEnabled, &PMas, &PMessen, &PNull,
                &SearchElement},
               true);
    StatusBar.Enabled = true;
  }
  if (texts) {
    FitPending = 1;
    SetEnabled({&ActionClear, &ActionEnabledMuster, &ActionSearchBlock, &ActionSearchEdit, &ActionSearchGroup,
                &ActionSearchText, &ActionEnabledText, &SearchText},
               true);
  }
  SetEnabled({&PEnabled, &SpeedButtonCaption, &SpeedButtonCenter, &SpeedButtonCursor, &SpeedButtonElement,
              &SpeedButtonEnabled, &SpeedButtonScale},
             elements || texts);

  // 7. The layer selector: each name once, in the order met.
  const std::string* last = nullptr;
  auto layer = [&](const std::string& name) {
    if (name.empty() || (last && *last == name)) return;
    AddLayerName(name);
    last = &name;
  };
  for (std::int32_t i = 1; i <= ElementCount; ++i) layer(Elements.at(i)->Layer);
  for (std::int32_t i = 1; i <= TextCount; ++i) layer(Texts.at(i)->Layer);
  PanelLayer.Visible = ComboBoxLayer.Items.size() >= 2;
}
