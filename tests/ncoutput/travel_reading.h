#pragma once
// How a milling program travels between the places it cuts, read three ways
// alike: from the interpreter's program elements, from an NC program read
// back by the project's own reader, and from what LinuxCNC's rs274 makes of
// a Fanuc program. A passage is the travel from one cut to the next: the
// rapid moves across between them, told by the height of the first (the
// move across to the next row or hole) and the place where they end. A
// program's moves are also judged against the surfaces of the part: no rapid
// may pass below the top of a surface under the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_text.h"
#include "core/novalue.h"
#include "machining/interpreter_helpers.h"
#include "machining/program_form.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/nc_program.h"
#include "ncoutput/tnc_program.h"
#include "ncoutput/tnc_reading.h"
#include "support/world.h"

namespace traveltest {

// Places and heights within the programs' rounding are the same.
constexpr double kRounding = 0.001;

// One move of a tool path: a rapid, or a cut (a feed move, or a hole a
// cycle drills where it stands).
struct Move {
  std::array<double, 3> from{}, to{};
  bool rapid = true;
  std::string text;
};

inline bool SamePlace(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]) <= kRounding;
}

// The moves of a program's elements. A move of a hole cycle is a rapid
// between holes, each drilled where the move starts (unless the hole before
// lies there) and where it ends.
inline std::vector<Move> MovesOf(const TFormaProgram& p) {
  std::vector<Move> moves;
  bool drilled = false;
  std::array<double, 3> lastHole{};
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const TFormaProgram::GeomT* e = p.ProgramElement(i);
    if (!e || (e->ElementType != 1 && e->ElementType != 2)) continue;
    Move m;
    m.text = "#" + std::to_string(i) + " " + interpretertest::Describe(*e);
    if (e->ElementType == 1) {
      m.from = {e->X1, e->Y1, e->Z1};
      m.to = {e->X2, e->Y2, e->Z2};
    } else {
      const double r = std::fabs(e->X2);
      m.from = {e->X1 + r * std::cos(e->Y2), e->Y1 + r * std::sin(e->Y2), e->Z2 + e->HelixDepth};
      m.to = {e->X1 + r * std::cos(e->Z1), e->Y1 + r * std::sin(e->Z1), e->Z2};
    }
    m.rapid = e->Feed == NoValue;
    if (e->HoleCycle == 0 || e->ElementType != 1) {
      moves.push_back(m);
      continue;
    }
    auto hole = [&](const std::array<double, 3>& at) {
      if (drilled && SamePlace(at, lastHole)) return;
      moves.push_back({at, at, false, m.text + " (hole)"});
      lastHole = at;
      drilled = true;
    };
    hole(m.from);
    if (!SamePlace(m.from, m.to)) {
      moves.push_back(m);
      hole(m.to);
    }
  }
  return moves;
}

struct Passage {
  double z = 0;
  std::array<double, 3> start{}, end{};
  std::string text;
};

// The passages from the first cut on: the program's way to its first cut
// (the tool change) is the machine's.
inline std::vector<Passage> PassagesOf(const std::vector<Move>& moves) {
  std::vector<Passage> passages;
  bool cut = false, open = false;
  for (const Move& m : moves) {
    if (!m.rapid) {
      cut = true;
      open = false;
      continue;
    }
    if (!cut || SamePlace(m.from, m.to)) continue;
    if (!open) passages.push_back({std::min(m.from[2], m.to[2]), m.from, m.to, m.text});
    passages.back().end = m.to;
    open = true;
  }
  return passages;
}

inline std::string Describe(const std::vector<Passage>& passages) {
  std::ostringstream s;
  s.precision(10);
  for (const Passage& p : passages)
    s << "  at Z" << p.z << " to X" << p.end[0] << " Y" << p.end[1] << ": " << p.text << "\n";
  return s.str();
}

// The interpreter's passages against a program's.
inline ::testing::AssertionResult SamePassages(const std::vector<Passage>& drawn,
                                               const std::vector<Passage>& programmed) {
  bool same = drawn.size() == programmed.size();
  for (std::size_t k = 0; same && k < drawn.size(); ++k)
    same = std::fabs(drawn[k].z - programmed[k].z) <= kRounding && SamePlace(drawn[k].end, programmed[k].end);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the interpreter travels\n"
                                       << Describe(drawn) << "the program\n"
                                       << Describe(programmed);
}

// The heights of the passages, each once where it repeats.
inline std::vector<double> PassageHeights(const std::vector<Passage>& passages) {
  std::vector<double> heights;
  for (const Passage& p : passages)
    if (heights.empty() || std::fabs(heights.back() - p.z) > kRounding) heights.push_back(p.z);
  return heights;
}

// A surface of the part: a rectangle in X and Y at the height of its top.
struct Surface {
  const char* name;
  double x1, y1, x2, y2, top;
};

// The first rapid after the first cut that passes, with the tool's disc of
// Radius, over a surface below its top; empty when none does. A rapid
// straight up leaves a cut.
inline std::string RapidBelowATop(const std::vector<Move>& moves, const std::vector<Surface>& surfaces,
                                  double radius) {
  bool cut = false;
  for (const Move& m : moves) {
    cut = cut || !m.rapid;
    if (!cut || !m.rapid) continue;
    const double across = std::hypot(m.to[0] - m.from[0], m.to[1] - m.from[1]);
    if (across <= kRounding && m.to[2] >= m.from[2]) continue;
    const int n = std::max(2, static_cast<int>(across / 0.5));
    for (int k = 0; k <= n; ++k) {
      const double t = double(k) / n;
      const double x = m.from[0] + t * (m.to[0] - m.from[0]), y = m.from[1] + t * (m.to[1] - m.from[1]);
      const double z = m.from[2] + t * (m.to[2] - m.from[2]);
      for (const Surface& s : surfaces) {
        const bool over = x > s.x1 - radius && x < s.x2 + radius && y > s.y1 - radius && y < s.y2 + radius;
        if (!over || z >= s.top - kRounding) continue;
        std::ostringstream fault;
        fault << "a rapid at Z" << z << " over the " << s.name << " (top " << s.top << ") at X" << x << " Y" << y
              << ": " << m.text;
        return fault.str();
      }
    }
  }
  return {};
}

// The passages from one surface to another: their start and end lie over
// different surfaces of Surfaces (the last of those under a point counts),
// or one of them over none.
inline std::vector<Passage> PassagesAcross(const std::vector<Passage>& passages,
                                           const std::vector<Surface>& surfaces) {
  auto under = [&surfaces](const std::array<double, 3>& p) {
    int found = -1;
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
      const Surface& s = surfaces[k];
      if (p[0] >= s.x1 && p[0] <= s.x2 && p[1] >= s.y1 && p[1] <= s.y2) found = static_cast<int>(k);
    }
    return found;
  };
  std::vector<Passage> across;
  for (const Passage& p : passages)
    if (under(p.start) != under(p.end) || under(p.start) < 0) across.push_back(p);
  return across;
}

// The moves of a TNC program as its control makes them: L lines (FMAX
// rapid), C arcs by their ends, and a hole where a cycle is called (M99).
// The drilling and tapping cycles 200, 207 and 209 go down at rapid to their
// safety distance over the surface (Q203 + Q200), drill there and return to
// their second safety distance (Q203 + Q204); the others drill where they
// are called and return there.
inline std::vector<Move> TncMoves(const std::vector<std::string>& lines) {
  tnctest::Walk walk(lines);
  std::vector<Move> moves;
  std::array<double, 3> at{};
  bool surfaceCycle = false;
  double surface = 0, safety = 0, second = 0;
  walk.Run([&](const std::vector<std::string>& w, const std::string& line) {
    if (w[0] == "CYCL" && w.size() > 2 && w[1] == "DEF") {
      surfaceCycle = w[2] == "200" || w[2] == "207" || w[2] == "209";
      return;
    }
    auto parameter = [&](const char* name, double& value) {
      if (w[0].starts_with(name)) value = walk.Value(std::string_view(w[0]).substr(5));
    };
    parameter("Q200=", safety);
    parameter("Q203=", surface);
    parameter("Q204=", second);
    if (w[0] != "L" && w[0] != "C") return;
    Move m;
    m.from = at;
    m.text = line;
    bool call = false;
    m.rapid = false;
    for (const std::string& word : w) {
      if (word[0] == 'X' || word[0] == 'Y' || word[0] == 'Z')
        at[static_cast<std::size_t>(word[0] - 'X')] = walk.Value(std::string_view(word).substr(1));
      m.rapid = m.rapid || word == "FMAX";
      call = call || word == "M99";
    }
    m.to = at;
    if (m.to != m.from) moves.push_back(m);
    if (!call) return;
    if (!surfaceCycle) {
      moves.push_back({at, at, false, line + " (hole)"});
      return;
    }
    const std::array<double, 3> down = {at[0], at[1], surface + safety}, up = {at[0], at[1], surface + second};
    if (down != at) moves.push_back({at, down, true, line + " (to the safety distance)"});
    moves.push_back({down, down, false, line + " (hole)"});
    moves.push_back({down, up, true, line + " (return)"});
    at = up;
  });
  return moves;
}

inline bool IsTnc(nc::PostProcessor control) {
  return control == nc::PostProcessor::Tnc410 || control == nc::PostProcessor::Tnc426 ||
         control == nc::PostProcessor::Tnc530;
}

// The moves of a program read back: a TNC program as TncMoves reads it, an
// ISO program as the project's own NC reader does, outside any project,
// among forms a World holds (those of a generator's fixture); what the
// reader could not read into Told.
inline std::vector<Move> ReadBack(nc::PostProcessor control, const std::vector<std::string>& lines, std::string& told) {
  if (IsTnc(control)) return TncMoves(lines);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  TempFolder folder;
  WriteFile(folder.path("program.nc"), text);
  interpretertest::Program read;
  if (!read.ReadNcProgram(folder.path("program.nc"))) told += "the program was not read\n";
  for (const std::string& error : read.NcLoadErrors) told += error + "\n";
  return MovesOf(read);
}

// The milling dialects, each with its name.
struct Dialect {
  nc::PostProcessor control;
  const char* name;
};
inline const Dialect kIsoDialects[] = {{nc::PostProcessor::Fanuc, "Fanuc"},
                                       {nc::PostProcessor::Siemens840C, "840C"},
                                       {nc::PostProcessor::Siemens840D, "840D"}};
inline const Dialect kTncDialects[] = {{nc::PostProcessor::Tnc410, "TNC 410"},
                                       {nc::PostProcessor::Tnc426, "TNC 426"},
                                       {nc::PostProcessor::Tnc530, "TNC 530"}};

// A table run once by the interpreter, with the zone or without, and its
// program in any milling dialect, neither departing nor stopping after a
// tool's rows; the project's NC reader reads the ISO programs back while the
// run's forms stand.
struct TableRun {
  generatortest::GeneratorFixture<nc::GenerateMillingProgram> g{3, nc::PostProcessor::Fanuc};
  std::vector<traveltest::Move> path;  // the interpreter's

  TableRun(const std::string& contours, const std::string& table, bool zone) {
    g.f.program.HoleReturnToRetract = zone;
    EXPECT_EQ(g.Run(contours, table), "") << table;
    g.in.Options.Plan = zone;
    g.in.Options.Depart = false;
    g.in.Options.M0 = false;
    path = traveltest::MovesOf(g.f.program);
  }
  nc::GeneratorResult Program(nc::PostProcessor control) {
    g.in.Control = control;
    return traveltest::IsTnc(control) ? nc::GenerateTncProgram(g.in) : nc::GenerateMillingProgram(g.in);
  }
};

// The Fanuc program as LinuxCNC's rs274 takes it: the subprograms written
// out where M98 calls them, the parameters replaced by their values, no D
// words (rs274 takes one only with G41 or G42, a Fanuc control keeps it) and
// no M29 (the rigid tapping mode, which rs274 does not know).
inline std::string Flattened(const std::vector<std::string>& lines) {
  std::vector<std::string> main;
  std::map<std::string, std::vector<std::string>> subprograms;
  std::vector<std::string>* block = nullptr;
  for (const std::string& line : lines) {
    if (line.empty() || line == "%") continue;
    if (line[0] == 'O') {
      block = main.empty() ? &main : &subprograms[line.substr(1)];
      if (block == &main) main.push_back("G17 G21 G90 G40");
      continue;
    }
    if (block && line != "M99" && !line.starts_with("M29"))
      block->push_back(std::regex_replace(line, std::regex(" D\\d+"), ""));
  }
  std::map<std::string, std::string> parameters;
  std::string text;
  const std::regex set("#(\\d+)=(\\S+)"), call("M98 P(\\d+)"), parameter("#(\\d+)");
  auto put = [&](auto& self, const std::string& line) -> void {
    std::smatch m;
    if (std::regex_match(line, m, set)) {
      parameters[m[1]] = m[2];
    } else if (std::regex_search(line, m, call)) {
      for (const std::string& l : subprograms[m[1]]) self(self, l);
    } else {
      std::string out;
      auto from = line.cbegin();
      for (std::sregex_iterator it(line.begin(), line.end(), parameter), end; it != end; ++it) {
        out.append(from, (*it)[0].first);
        out += parameters.count((*it)[1]) ? parameters[(*it)[1]] : "#" + std::string((*it)[1]);
        from = (*it)[0].second;
      }
      text += out.append(from, line.cend()) + "\n";
    }
  };
  for (const std::string& line : main) put(put, line);
  return text;
}

// A process row of the mill of radius 4 that every row of a table of one
// tool uses: its cycle, surface, depth, retract plane, label and the lines
// More (a pitch, an infeed).
// Tool and T name another mill of the same size.
inline std::string MillRowOf(const std::string& tool, int t, const std::string& name, int cn, double cz0, double cz3,
                             int label, const std::string& more = "") {
  auto number = [](double v) { return DataTextServices::FormatNumber(3, v); };
  return "Object=Part\nName=" + name + "\nTool=" + tool + "\nT=" + std::to_string(t) +
         "\nQ=8\nS=1000\nFV=100\nFH=300\nCN=" + std::to_string(cn) + "\nCZ0=" + number(cz0) +
         "\nCZ1=2\nCZ2=5\nCZ3=" + number(cz3) + "\n" + more + "Label=" + std::to_string(label) + "\n\n";
}
inline std::string MillRow(const std::string& name, int cn, double cz0, double cz3, int label,
                           const std::string& more = "") {
  return MillRowOf("Mill 8", 1, name, cn, cz0, cz3, label, more);
}
constexpr double kMillRadius = 4;

// Regions of a part in a line along X, each 80 by 80 with a top of its own
// and 40 apart, and in each the contours its rows machine: two holes, a
// pocket (the tool inside, wide enough for a safety distance of 10) and an
// outline (the tool outside), numbered 10 (index + 1) + 1, 2 and 3, all
// inside it.
inline Surface RegionAt(std::size_t index, double top) {
  static const char* const names[] = {"region 1", "region 2", "region 3", "region 4", "region 5", "region 6"};
  const double x = 120.0 * static_cast<double>(index);
  return {names[index % 6], x, 0, x + 80, 80, top};
}
inline std::string RegionContours(std::size_t index) {
  const double x = 120.0 * static_cast<double>(index);
  auto n = [index](int k) { return "%" + std::to_string(10 * (index + 1) + static_cast<std::size_t>(k)); };
  auto X = [x](double dx) { return "x" + DataTextServices::FormatNumber(3, x + dx); };
  return n(1) + "\ng81\n" + X(7) + " y50\n" + X(7) + " y72\n" + n(2) + "\ng41\n" + X(15) + " y5\n" + X(75) +
         " y5\n" + X(75) + " y40\n" + X(15) + " y40\n" + X(15) + " y5\n" + n(3) + "\ng42\n" + X(35) + " y50\n" +
         X(65) + " y50\n" + X(65) + " y70\n" + X(35) + " y70\n" + X(35) + " y50\n";
}
// What a row does in its region: its cycle, the contour of the region it
// machines (1 to 3) and what more it needs.
struct RowKind {
  const char* name;
  int cn;
  int contour;
  const char* more;
};
inline const std::vector<RowKind>& RowKinds() {
  static const std::vector<RowKind> kinds = {{"holes", 81, 1, ""},
                                             {"taps", 84, 1, "CM=1.5\n"},
                                             {"a pocket", 92, 2, ""},
                                             {"an outline", 92, 3, ""},
                                             {"a pocket in depth passes", 93, 2, "CI=2\n"}};
  return kinds;
}
// The row of Kind in region Index, its surface at Top and its retract plane
// at Cz3, with the tool Tool of number T.
inline std::string RegionRow(const RowKind& kind, std::size_t index, double top, double cz3,
                             const std::string& tool = "Mill 8", int t = 1) {
  return MillRowOf(tool, t, std::string(kind.name) + " in region " + std::to_string(index + 1), kind.cn, top, cz3,
                   static_cast<int>(10 * (index + 1)) + kind.contour, kind.more);
}

// The numbers of a canonical call's argument list ("1.0000, 2.0000, ...").
inline std::vector<double> CallArguments(const std::string& list) {
  std::vector<double> v;
  std::istringstream words(list);
  for (std::string word; std::getline(words, word, ',');) {
    const std::size_t start = word.find_first_not_of(' ');
    double value = 0;
    if (start != std::string::npos) std::from_chars(word.data() + start, word.data() + word.size(), value);
    v.push_back(value);
  }
  return v;
}

inline bool Rs274Installed() { return std::system("command -v rs274 > /dev/null 2>&1") == 0; }

// rs274's tool table of the tools by number and diameter in mm, written in
// inches to Decimals.
inline std::string ToolTable(const std::map<int, double>& tools, int decimals) {
  std::string table;
  for (const auto& [number, diameter] : tools)
    table += "T" + std::to_string(number) + " P" + std::to_string(number) + " D" +
             DataTextServices::FormatNumber(decimals, diameter / 25.4) + " Z0 ;\n";
  return table;
}

// What rs274 made of one program among several read in one run: its
// canonical calls ("STRAIGHT_FEED(1.0000, ...)") in order, what it told
// instead of a call (its refusal), whether it went on past the program's
// end, and whether the program began a run of its own (rs274 started afresh,
// at the machine's zero).
struct Rs274Output {
  std::vector<std::string> calls;
  std::string told;
  bool ended = false;
  bool first = false;
};

// The call of a line of rs274's canonical output ("   12 N..... CALL"); none
// for a line that is no call (what it tells besides).
inline std::optional<std::string> CanonicalCall(const std::string& line) {
  const std::size_t mark = line.find(" N..... ");
  if (mark == std::string::npos) return std::nullopt;
  const std::size_t digits = line.find_first_not_of(' ');
  if (digits == mark || line.find_first_not_of("0123456789", digits) != mark) return std::nullopt;
  return line.substr(mark + 8);
}

// Reads programs from..to-1 in one rs274 run in Folder, each after a
// message that tells it by its index, and files what rs274 made of each
// into Outputs; the index of the program rs274 stopped at, or To where it
// ran them all.
inline std::size_t RunOnce(const std::vector<std::string>& programs, std::size_t from, std::size_t to,
                           const TempFolder& folder, const std::string& name, std::vector<Rs274Output>& outputs) {
  std::string text;
  for (std::size_t k = from; k < to; ++k) text += "(MSG,job " + std::to_string(k) + ")\n" + programs[k];
  WriteFile(folder.path(name + ".ngc"), text + "M2\n");
  // A home of its own, where rs274 keeps its state.
  WriteFile(folder.path(name + "/.keep"), "");
  const std::string command = "HOME='" + folder.path(name) + "' rs274 -t '" + folder.path("tool.tbl") + "' -g '" +
                              folder.path(name + ".ngc") + "' 2>&1 < /dev/null";
  outputs[from].first = true;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    outputs[from].told = "rs274 could not be started";
    return from;
  }
  std::string output;
  std::array<char, 4096> buffer;
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  pclose(pipe);
  std::size_t current = from;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line == "executing") continue;
    const std::optional<std::string> call = CanonicalCall(line);
    if (!call) {
      outputs[current].told += line + "\n";
      continue;
    }
    if (call->starts_with("MESSAGE(\"job ")) {
      const std::size_t next = std::stoul(call->substr(13));
      if (next > from && outputs[current].told.empty()) outputs[current].ended = true;
      current = next;
      continue;
    }
    if (call->starts_with("PROGRAM_END") && outputs[current].told.empty()) outputs[current].ended = true;
    outputs[current].calls.push_back(*call);
  }
  return outputs[current].told.empty() ? to : current;
}

// Reads each of Programs (the NGC text of each, ended by neither M2 nor M30)
// with rs274 and the tool table Table: up to Batch programs in one file; a
// run that stops at one goes on in a new run from the program after it.
// The batches run side by side, a few at a time, each run with a home of its
// own.
inline std::vector<Rs274Output> RunPrograms(const std::vector<std::string>& programs, const std::string& table,
                                            std::size_t batch = 16) {
  // rs274 runs one process each: a few beside the suite's own tests.
  constexpr std::size_t kSideBySide = 4;
  std::vector<Rs274Output> outputs(programs.size());
  TempFolder folder;
  WriteFile(folder.path("tool.tbl"), table);
  batch = std::max<std::size_t>(batch, 1);
  const std::size_t batches = (programs.size() + batch - 1) / batch;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t b; (b = next++) < batches;) {
      const std::size_t to = std::min(programs.size(), (b + 1) * batch);
      for (std::size_t from = b * batch, run = 0; from < to; ++run) {
        const std::size_t stopped =
            RunOnce(programs, from, to, folder, "b" + std::to_string(b) + "r" + std::to_string(run), outputs);
        from = stopped < to ? stopped + 1 : to;
      }
    }
  };
  std::vector<std::future<void>> running;
  for (std::size_t k = 1; k < std::min(kSideBySide, batches); ++k) running.push_back(std::async(std::launch::async, work));
  work();
  for (auto& r : running) r.get();
  return outputs;
}

// The NGC text of a Fanuc program as RunPrograms takes it: flattened, its
// M30 left out.
inline std::string ProgramText(const std::vector<std::string>& lines) {
  std::string text;
  std::istringstream flat(Flattened(lines));
  for (std::string line; std::getline(flat, line);)
    if (line != "M30") text += line + "\n";
  return text;
}

// What rs274 made of several Fanuc programs: the moves of each (the rapid
// traverses and the feed moves, arcs by their ends), and what it told
// besides (its refusals); a program it stopped at has the moves up to
// there.
struct Rs274Run {
  std::vector<std::vector<Move>> moves;
  std::string told;
};

// Tools maps a tool number to its diameter in mm.
inline Rs274Run RunRs274(const std::vector<std::vector<std::string>>& programs, const std::map<int, double>& tools) {
  std::vector<std::string> texts;
  for (const auto& lines : programs) texts.push_back(ProgramText(lines));
  const std::vector<Rs274Output> outputs = RunPrograms(texts, ToolTable(tools, 6));
  Rs274Run run;
  run.moves.resize(programs.size());
  const std::regex motion("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)");
  std::array<double, 3> at{};
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    run.told += outputs[k].told;
    if (outputs[k].first) at = {};
    for (const std::string& call : outputs[k].calls) {
      std::smatch m;
      if (!std::regex_search(call, m, motion)) continue;
      const std::vector<double> v = CallArguments(m[2].str());
      const bool arc = m[1] == "ARC_FEED";
      if (v.size() < (arc ? 6u : 3u)) continue;
      const std::array<double, 3> to = {v[0], v[1], arc ? v[5] : v[2]};
      if (to != at) run.moves[k].push_back({at, to, m[1] == "STRAIGHT_TRAVERSE", "rs274: " + call});
      at = to;
    }
  }
  return run;
}

// Judges the programs of tables of rows in regions: no rapid passes below a
// region's top over it, and every passage from one region to another is
// made where the interpreter's path makes it. A program other than Fanuc's
// is read back and judged at once, the Fanuc ones when JudgeFanuc runs them
// all in one run of rs274.
class TravelJudge {
public:
  void Judge(std::string name, nc::PostProcessor control, const std::vector<std::string>& lines,
             const std::vector<Surface>& regions, const std::vector<Move>& path) {
    Written w{std::move(name), regions, lines, PassagesAcross(PassagesOf(path), regions)};
    if (control == nc::PostProcessor::Fanuc) {
      fanuc_.push_back(std::move(w));
      return;
    }
    std::string told;
    Expect(w, ReadBack(control, lines, told));
    EXPECT_EQ(told, "") << w.name;
  }
  // False when rs274 is not installed and the Fanuc programs were not run.
  bool JudgeFanuc() {
    if (fanuc_.empty()) return true;
    if (!Rs274Installed()) return false;
    std::vector<std::vector<std::string>> programs;
    for (const Written& w : fanuc_) programs.push_back(w.lines);
    const Rs274Run run = RunRs274(programs, {{1, 2 * kMillRadius}, {2, 2 * kMillRadius}});
    EXPECT_EQ(run.told, "");
    for (std::size_t k = 0; k < fanuc_.size(); ++k) {
      SCOPED_TRACE(fanuc_[k].name + ", Fanuc in rs274");
      EXPECT_FALSE(run.moves[k].empty()) << "rs274 stopped before:\n" << generatortest::Join(fanuc_[k].lines);
      if (!run.moves[k].empty()) Expect(fanuc_[k], run.moves[k]);
    }
    return true;
  }

private:
  struct Written {
    std::string name;
    std::vector<Surface> regions;
    std::vector<std::string> lines;
    std::vector<Passage> drawn;  // by the interpreter, from one region to another
  };
  static void Expect(const Written& w, const std::vector<Move>& moves) {
    EXPECT_EQ(RapidBelowATop(moves, w.regions, kMillRadius), "") << generatortest::Join(w.lines);
    EXPECT_TRUE(SamePassages(w.drawn, PassagesAcross(PassagesOf(moves), w.regions))) << generatortest::Join(w.lines);
  }
  std::vector<Written> fanuc_;
};

}  // namespace traveltest
