#include "core/data_text.h"

void DataTextServices::AppendCycleRecord(std::int32_t Kind) {
  CycleT record;
  record.Kind = Kind;
  record.Values.fill(NoValue);
  Cycles.push_back(record);
  CycleTop = static_cast<std::int32_t>(Cycles.size()) - 1;
}

void DataTextServices::ClearCycleRecords() {
  if (CycleTop < 0) return;
  Cycles.clear();
  CycleTop = -1;
}

DataTextServices::CycleT* DataTextServices::CycleRecord(std::int32_t Index) {
  if (Index < 0 || Index > CycleTop || static_cast<std::size_t>(Index) >= Cycles.size()) return nullptr;
  return &Cycles[static_cast<std::size_t>(Index)];
}

const DataTextServices::CycleT* DataTextServices::CycleRecord(std::int32_t Index) const {
  return const_cast<DataTextServices*>(this)->CycleRecord(Index);
}
