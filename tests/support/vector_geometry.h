#pragma once
// External geometry held in a plain vector, standing in for a model, sketch
// or DXF store in the main window's tests and benchmarks.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/external_geometry.h"

class VectorGeometry : public ExternalGeometry {
public:
  // Slot i + 1 holds Elements[i]; an empty optional is an empty slot.
  std::vector<std::optional<ElementT>> Elements;
  // Slots the source window's display filter hides.
  std::vector<bool> Hidden;
  bool WindowShown = true;
  bool FitRequested = false;
  // The hole list; none when empty.
  std::vector<std::string> HoleList;
  std::uint64_t Changes = 0;

  void Add(const ElementT& e) { Elements.emplace_back(e); }
  void Clear() {
    Elements.clear();
    Hidden.clear();
    ++Changes;
  }

  bool Shown() const override { return WindowShown && !Elements.empty(); }
  std::int32_t Count() const override { return static_cast<std::int32_t>(Elements.size()); }
  bool Element(std::int32_t i, ElementT& out) const override {
    if (i < 1 || i > Count() || !Elements[static_cast<std::size_t>(i - 1)]) return false;
    out = *Elements[static_cast<std::size_t>(i - 1)];
    return true;
  }
  bool Visible(std::int32_t i) const override {
    return !(i >= 1 && static_cast<std::size_t>(i) <= Hidden.size() && Hidden[static_cast<std::size_t>(i - 1)]);
  }
  void SetIgnoreFlag(std::int32_t i, bool ignored) override {
    if (auto* e = Slot(i)) e->Ignored = ignored;
  }
  void SetGroupMark(std::int32_t i, std::int32_t mark) override {
    if (auto* e = Slot(i)) e->GroupMark = mark;
  }
  void ClearGroupMarks() override {
    for (auto& e : Elements)
      if (e) e->GroupMark = 0;
  }
  void FillHoleList(std::vector<std::string>& items) override {
    if (!HoleList.empty()) items = HoleList;
  }
  bool TakeFitRequest() override { return std::exchange(FitRequested, false); }
  std::uint64_t Generation() const override { return Changes; }

private:
  ElementT* Slot(std::int32_t i) {
    return i >= 1 && i <= Count() && Elements[static_cast<std::size_t>(i - 1)] ? &*Elements[static_cast<std::size_t>(i - 1)]
                                                                                : nullptr;
  }
};
