// The NC reader's file window: every line reached by its offset, whichever
// block it lies in, and a line longer than the window passed over whole.
#include "machining/nc_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world.h"

namespace nc_line_reader_test {

using ncread::NcFile;

struct Walked {
  std::vector<std::string> lines;  // "!" for a line too long
  std::vector<std::uint64_t> offsets;
};

Walked Walk(const std::string& path) {
  Walked w;
  NcFile file;
  if (!file.Open(path)) return w;
  std::uint64_t offset = 0, next = 0;
  std::string_view line;
  for (;;) {
    const NcFile::Got got = file.LineAt(offset, line, next);
    if (got == NcFile::Got::End) break;
    w.offsets.push_back(offset);
    w.lines.push_back(got == NcFile::Got::TooLong ? "!" : std::string(line));
    offset = next;
  }
  return w;
}

TEST(NcLineReader, LinesAcrossBlocksByTheirOffsets) {
  const std::size_t block = NcFile::Block;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string nearlyBlock(block - 3, 'A');
  std::string longerThanFirst;
  for (std::size_t i = 0; longerThanFirst.size() < 5 * NcFile::FirstRead; ++i) longerThanFirst += static_cast<char>('a' + i % 26);
  const Case cases[] = {
      {"empty", "", {}},
      {"no line end at the end", "G1 X1\nG1 X2", {"G1 X1", "G1 X2"}},
      {"CR LF kept for the caller", "G1 X1\r\n\r\n", {"G1 X1\r", "\r"}},
      {"a line ending on the block's edge", nearlyBlock + "\nG1\nG2\n", {nearlyBlock, "G1", "G2"}},
      {"a line across the block's edge", nearlyBlock + "X\nG1 X12345\n", {nearlyBlock + "X", "G1 X12345"}},
      {"a line longer than the window", std::string(block + 10, 'B') + "\nG1 X1\n", {"!", "G1 X1"}},
      // The window grows past its first read keeping what it holds.
      {"a line longer than the first read", "G1\n" + longerThanFirst + "\nG2\n", {"G1", longerThanFirst, "G2"}},
      {"a long last line without its end", "G1\n" + longerThanFirst, {"G1", longerThanFirst}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder.path("f.nc"), c.text);
    const Walked w = Walk(folder.path("f.nc"));
    EXPECT_EQ(w.lines, c.lines);
  }

  // Going back to an earlier line, as a subprogram call does, reads it again.
  TempFolder folder;
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "N" + std::to_string(i) + " G1 X" + std::to_string(i) + "\n";
  WriteFile(folder.path("f.nc"), text);
  const Walked w = Walk(folder.path("f.nc"));
  ASSERT_EQ(w.lines.size(), 40000u);
  NcFile file;
  ASSERT_TRUE(file.Open(folder.path("f.nc")));
  for (const std::size_t i : {39999u, 3u, 20000u, 0u, 39998u}) {
    std::string_view line;
    std::uint64_t next = 0;
    ASSERT_EQ(file.LineAt(w.offsets[i], line, next), NcFile::Got::Line);
    EXPECT_EQ(line, w.lines[i]);
  }
}


// Each place a walk jumps between keeps a window of its own: going back and
// forth between two places far apart reads each once, however often; going
// round more places than there are windows reads each again at every jump,
// and that reading is counted as text read.
TEST(NcLineReader, PlacesJumpedBetweenKeepTheirWindows) {
  constexpr int places = 40;
  const std::string far(300'000, 'c');  // a line longer than a window, apart from each place
  std::string text;
  std::vector<std::uint64_t> offsets;
  for (int k = 0; k < places; ++k) {
    offsets.push_back(text.size());
    text += "G1 X" + std::to_string(k) + "\n(" + far + ")\n";
  }
  TempFolder folder;
  WriteFile(folder.path("f.nc"), text);
  NcFile file;
  ASSERT_TRUE(file.Open(folder.path("f.nc")));
  std::string_view line;
  std::uint64_t next = 0;
  auto read = [&](int k) {
    ASSERT_EQ(file.LineAt(offsets[k], line, next), NcFile::Got::Line);
    EXPECT_EQ(line, "G1 X" + std::to_string(k));
  };
  for (int round = 0; round < 1000; ++round) read(round % 2 == 0 ? 1 : 2);
  const std::uint64_t twoPlaces = file.ReadAtJumps();
  EXPECT_LE(twoPlaces, 2 * NcFile::FirstRead);
  for (int round = 0; round < 10; ++round)
    for (int k = 0; k < places; ++k) read(k);
  EXPECT_GE(file.ReadAtJumps() - twoPlaces, (10 * places - NcFile::Windows) * NcFile::FirstRead);
}

}  // namespace nc_line_reader_test
