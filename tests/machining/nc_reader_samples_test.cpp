// The NC reader on files nobody on this project wrote: the sample programs
// that the installed LinuxCNC package ships, each read side by side with
// its rs274. A program that uses only the words the reader claims is read
// move for move as rs274 moves; any other is read so, or told: never drawn
// otherwise without a word. Skipped where the package is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "nc_reader_fixture.h"
#include "rs274_reading.h"

namespace nc_reader_samples_test {

using ncreadertest::Reader;
using ncreadertest::Said;

// The package's sample programs, as dpkg lists its files.
std::vector<std::string> SamplePrograms() {
  std::vector<std::string> files;
  std::FILE* pipe = popen("dpkg -L linuxcnc-uspace 2>/dev/null", "r");
  if (!pipe) return files;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string path(text::Trim(buffer));
    if (path.ends_with(".ngc")) files.push_back(path);
  }
  pclose(pipe);
  return files;
}

// The words the reader claims to read, or to pass over as changing nothing
// of the path: line numbers, comments, numbered parameters with the four
// operations and brackets, motion, planes, units, compensation, tool
// length, work offsets, path modes, feed modes, drilling cycles, spindle,
// coolant, tool change, stops, the program's end and subprogram calls.
// Anything else in a line (O-words, named parameters, functions, other
// axes, polar words, other G and M codes) puts the file outside, and so
// does a program that moves in X and Y without a Z: the reader tells that
// it knows no depth and draws nothing.
std::string WordsNotClaimed(const std::string& program) {
  static const std::set<std::string> g = {"0",  "1",  "2",  "3",  "17", "18", "19", "20", "21", "40", "41",
                                          "42", "43", "49", "54", "55", "56", "57", "58", "59", "61", "64",
                                          "80", "81", "82", "83", "85", "86", "89", "90", "91", "94", "98",
                                          "99"};
  static const std::set<std::string> m = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "30", "98", "99"};
  const std::regex comment("\\([^)]*\\)|;.*$"), gWord("G([0-9]+(\\.[0-9])?)"), mWord("M([0-9]+)"),
      parameter("#[0-9]+"), letters("[A-Z]");
  std::set<std::string> others;
  std::istringstream lines(program);
  for (std::string line; std::getline(lines, line);) {
    std::string words = text::UpperAscii(std::regex_replace(line, comment, ""));
    std::erase_if(words, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
    if (words.empty() || words == "%") continue;
    for (std::sregex_iterator w(words.begin(), words.end(), gWord), end; w != end; ++w) {
      std::string code = (*w)[1];
      code.erase(0, std::min(code.find_first_not_of('0'), code.size() - 1));
      if (!g.contains(code)) others.insert("G" + code);
    }
    for (std::sregex_iterator w(words.begin(), words.end(), mWord), end; w != end; ++w) {
      std::string code = (*w)[1];
      code.erase(0, std::min(code.find_first_not_of('0'), code.size() - 1));
      if (!m.contains(code)) others.insert("M" + code);
    }
    const std::string bare = std::regex_replace(words, parameter, "");
    for (std::sregex_iterator w(bare.begin(), bare.end(), letters), end; w != end; ++w)
      if (std::string("NGMFSTXYZIJKRPLQDH").find((*w)[0]) == std::string::npos) others.insert((*w)[0]);
    for (char c : bare)
      if (std::string("@^<>").find(c) != std::string::npos) others.insert(std::string(1, c));
  }
  const std::string words = text::UpperAscii(std::regex_replace(program, comment, ""));
  if (std::regex_search(words, std::regex("[XY]")) && !std::regex_search(words, std::regex("Z"))) others.insert("no Z");
  std::string list;
  for (const std::string& o : others) list += (list.empty() ? "" : " ") + o;
  return list;
}

// Whether a program reads as a lathe's: the reader took it for turning.
TEST(NcReaderSamples, LinuxCncSampleProgramsReadAsRs274ReadsThem) {
  if (!rs274test::Installed()) GTEST_SKIP() << "rs274 is not installed";
  const std::vector<std::string> files = SamplePrograms();
  if (files.empty()) GTEST_SKIP() << "the linuxcnc-uspace package is not installed: no sample programs";
  int claimed = 0;
  std::ostringstream inside, outside;
  for (const std::string& path : files) {
    std::string program;
    if (!textfile::ReadText(path, program)) continue;
    SCOPED_TRACE(path);
    Reader r;
    r.Read(program, "sample.ngc");
    const bool lathe = r.program.NcProgramKind == 2;
    const std::string notClaimed = WordsNotClaimed(program);
    std::vector<std::string> told = r.program.NcLoadErrors;
    for (const std::string& s : Said(r))
      if (s.starts_with(r.settings.Messages.NcProgramNoMove)) told.push_back(s);
    // A file outside the claim that the reader tells about needs no peer.
    const rs274test::Run run = notClaimed.empty() || told.empty() ? rs274test::Rs274(program, lathe) : rs274test::Run{};
    if (notClaimed.empty()) {
      ++claimed;
      inside << "  " << path << ": " << r.program.ProgramElementCount << " moves\n";
      EXPECT_TRUE(rs274test::SameMoves(run, r.program, lathe, !run.refused.empty()))
          << "rs274 said: " << run.refused;
      continue;
    }
    // Outside the claim: told, or read as rs274 reads it.
    if (told.empty()) {
      EXPECT_TRUE(rs274test::SameMoves(run, r.program, lathe, !run.refused.empty()))
          << "words outside the claim (" << notClaimed << ") drawn without a word; rs274 said: " << run.refused;
    }
    outside << "  " << path << " (" << notClaimed << "): "
            << (told.empty() ? "read as rs274 reads it" : "told: " + told.front().substr(0, 100)) << "\n";
  }
  std::printf("%d of %zu sample programs use only the words the reader claims:\n%sthe others:\n%s", claimed,
              files.size(), inside.str().c_str(), outside.str().c_str());
  EXPECT_GT(claimed, 0);
}

}  // namespace nc_reader_samples_test
