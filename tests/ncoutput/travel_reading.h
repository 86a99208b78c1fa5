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
#include <vector>

#include "core/data_text.h"
#include "core/novalue.h"
#include "machining/interpreter_helpers.h"
#include "machining/program_form.h"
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
  std::array<double, 3> end{};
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
    if (!open) passages.push_back({std::min(m.from[2], m.to[2]), m.to, m.text});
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
inline std::string MillRow(const std::string& name, int cn, double cz0, double cz3, int label,
                           const std::string& more = "") {
  auto number = [](double v) { return DataTextServices::FormatNumber(3, v); };
  return "Object=Part\nName=" + name + "\nTool=Mill 8\nT=1\nQ=8\nS=1000\nFV=100\nFH=300\nCN=" +
         std::to_string(cn) + "\nCZ0=" + number(cz0) + "\nCZ1=2\nCZ2=5\nCZ3=" + number(cz3) + "\n" + more +
         "Label=" + std::to_string(label) + "\n\n";
}
constexpr double kMillRadius = 4;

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

}  // namespace traveltest
