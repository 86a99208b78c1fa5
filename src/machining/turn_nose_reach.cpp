// The turning window's contour cut back to what a round nose set at its
// imaginary tip follows: the steps of turn_nose_reach.h over its list.
#include "machining/turn_nose_reach.h"

#include <vector>

bool TFormaTurn::KeepContourInNoseReach() {
  RoughingLeaves.clear();
  std::vector<ElementT> elements;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i)
    if (const ElementT* e = ContourElements.Element(i)) elements.push_back(*e);
  const std::optional<nose_reach::Contour> contour = nose_reach::ContourOf(elements);
  if (!contour || nose_reach::RunsForward(contour->pieces)) return true;
  const nose_reach::Shadow shadow(contour->pieces);
  const std::vector<nose_reach::Stretch> stretches = nose_reach::ClearStretches(*contour, shadow);
  if (stretches.empty()) return true;
  const std::vector<nose_reach::Bridge> bridges = nose_reach::Bridges(*contour, stretches);
  for (const nose_reach::Bridge& bridge : bridges)
    if (bridge.corners.size() > 1) RoughingLeaves.push_back(nose_reach::LeftUnder(*contour, shadow, bridge));
  ClearContourElements();
  for (const ElementT& e : nose_reach::Bridged(*contour, stretches, bridges)) {
    if (!AddContourElement()) {
      CycleFault = TurnFault::ContourFull;
      return false;
    }
    *ContourElements.Current = e;
  }
  return true;
}
