#pragma once
// Filling rows of a process table by column header, for building fixtures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ncoutput/process_table.h"

using Cells = std::vector<std::pair<std::string, std::string>>;

// Sets the given cells of a row; a header the table lacks fails the test.
inline void Fill(ProcessTable& table, int row, const Cells& cells) {
  for (const auto& [header, value] : cells) {
    int c = -1;
    ASSERT_TRUE(table.FindColumn(header, c)) << header;
    table.SetCell(c, row, value);
  }
}
