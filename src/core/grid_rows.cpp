#include "core/data_text.h"

void DataTextServices::GridAppendRow(ui::StringGrid& Grid) {
  Grid.SetSize(Grid.ColCount, Grid.RowCount + 1);
  const std::size_t last = static_cast<std::size_t>(Grid.RowCount - 1);
  for (auto& column : Grid.Cells) column[last].clear();
  Grid.Row = Grid.RowCount - 1;
}
