#pragma once
// What the generator tests share: contours compiled by the real compiler and
// the process list run through the real interpreter, then handed to a
// generator as the panel does (with a copy of the cycle records); the
// expected programs read from their fixture file; the rows of a fixture
// table and the check of one row against its expected program.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "machining/interpreter_helpers.h"
#include "ncoutput/nc_program.h"

namespace generatortest {

template <nc::GeneratorResult (*Generator)(const nc::GeneratorInput&)>
struct GeneratorFixture {
  interpretertest::Fixture f;
  nc::GeneratorInput in;

  GeneratorFixture(int projectType, nc::PostProcessor control) : f(projectType) {
    in.ProjectType = projectType;
    in.Control = control;
    in.Today = {7, 3, 2026};
  }
  // Runs the interpreter; "" when it succeeded.
  std::string Run(const std::string& contours, const std::string& processList, const std::string& settings = "") {
    f.Compile(contours);
    const std::string error = f.Run(processList, settings);
    Take(processList, settings);
    return error;
  }
  // Hands the lists and what the interpreter left to the generator's input.
  void Take(const std::string& processList, const std::string& settings = "") {
    in.ProcessList = interpretertest::Lines(processList);
    in.ProjectSettingsList = interpretertest::Lines(settings);
    in.Contours = &f.geom;
    in.Cycles = f.daten.Cycles;
    in.BlankMin = {f.program.BlankMin.X, f.program.BlankMin.Y, f.program.BlankMin.Z};
    in.BlankMax = {f.program.BlankMax.X, f.program.BlankMax.Y, f.program.BlankMax.Z};
    in.SpindleLimit = f.program.SpindleLimit;
    in.Leads = f.program.Leads;
  }
  nc::GeneratorResult Generate() { return Generator(in); }
};

// The lines, each ended by "\n".
inline std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Expected programs by the names of their rows.
using Programs = std::map<std::string, std::vector<std::string>>;

// The programs of a fixture file under the test data: blocks of lines, each
// after a line "== name"; a line "==" ends a block. take(block, line) adds a
// line of a block to it, or leaves it out.
template <class Take>
Programs ReadPrograms(const std::string& file, Take&& take) {
  Programs programs;
  std::ifstream in(std::string(ZARNO_TEST_DATA) + "/" + file);
  std::string line, name;
  while (std::getline(in, line)) {
    if (line == "==") {
      name.clear();
    } else if (line.starts_with("== ")) {
      name = line.substr(3);
      programs[name];
    } else if (!name.empty()) {
      take(programs[name], line);
    }
  }
  return programs;
}

// A row of a fixture table: the contours and the process list the
// interpreter runs with the project settings, and the options set after.
struct Row {
  std::string name;
  std::string contours;
  std::string processList;
  std::string settings;
  std::function<void(nc::GeneratorInput&)> options;
};

// Generates the program of row with a fresh Fixture and expects the program
// of the row's name, both as shown(lines) writes them; without one, or when
// they differ, the message holds the program as the fixture file would.
template <class Fixture>
void ExpectProgramOfRow(const Row& row, const Programs& expected,
                        std::string (*shown)(const std::vector<std::string>&)) {
  SCOPED_TRACE(row.name);
  Fixture f;
  ASSERT_EQ(f.Run(row.contours, row.processList, row.settings), "");
  if (row.options) row.options(f.in);
  const auto r = f.Generate();
  ASSERT_EQ(r.Refusal, "");
  const auto found = expected.find(row.name);
  if (found == expected.end()) {
    ADD_FAILURE() << "no fixture; got:\n== " << row.name << "\n" << shown(r.Lines);
    return;
  }
  EXPECT_EQ(shown(r.Lines), shown(found->second)) << "== " << row.name << "\n" << shown(r.Lines);
}

// A process list that a milling generator refuses by itself, with the
// reason.
struct RefusedList {
  const char* name;
  const char* processList;
  const char* refusal;
};
// Rows whose passes would outnumber what a program holds; every milling
// generator refuses them alike.
inline std::vector<RefusedList> TooManyPassesLists() {
  return {
      {"CN 91 of more passes than a program holds",
       "Object=A\nName=P\nTool=D\nT=1\nS=100\nFV=10\nFH=20\nCN=91\nCZ0=0\nCZ1=2\nCZ2=140000\nCI=0.5\nLabel=3\n",
       "Label=3 / P: CI=0.5: 280000 > 100000: more passes than a row may make: a larger CI or a smaller depth"},
      {"CN 92 of one pass more than a program holds",
       "Object=A\nTool=D\nT=1\nS=100\nFV=10\nFH=20\nCN=92\nCZ0=0\nCZ1=2\nCZ2=100001\nCI=1\nLabel=3\n",
       "Label=3: CI=1: 100001 > 100000: more passes than a row may make: a larger CI or a smaller depth"},
      {"CN 93 of more depths than a program holds",
       "Object=A\nTool=D\nT=1\nS=100\nFV=10\nFH=20\nCN=93\nCZ0=0\nCZ1=2\nCZ2=140000\nCI=0.5\nLabel=3\n",
       "Label=3: CI=0.5: 280004 > 100000: more passes than a row may make: a larger CI or a smaller depth"},
      {"passes past counting",
       "Object=A\nTool=D\nT=1\nS=100\nFV=10\nFH=20\nCN=92\nCZ0=0\nCZ1=2\nCZ2=999999\nCI=0.0000000001\n"
       "Label=3\n",
       "Label=3: CI<0.000001: >1000000000000000 > 100000: more passes than a row may make: a larger CI or a smaller "
       "depth"},
  };
}

// Tapping rows that no program can tap: without a pitch, or without the
// speed the pitch is fed at.
inline std::vector<RefusedList> TapsWithoutPitchOrSpeedLists() {
  return {
      {"a tap without a pitch", "Object=A\nTool=D\nT=1\nS=500\nCN=84\nCZ0=0\nCZ1=2\nCZ2=5\nLabel=3\n",
       "Label=3: CM=0: a tap needs its pitch"},
      {"a tap of pitch 0", "Object=A\nTool=D\nT=1\nS=500\nCN=84\nCZ0=0\nCZ1=2\nCZ2=5\nCM=0\nLabel=3\n",
       "Label=3: CM=0: a tap needs its pitch"},
      {"a tap without a speed", "Object=A\nTool=D\nT=1\nCN=84\nCZ0=0\nCZ1=2\nCZ2=5\nCM=1.5\nLabel=3\n",
       "Label=3: S=0: a milling row needs a spindle speed above 0"},
  };
}

// A milling process row of cycle cn with values that show each text.
inline std::string CycleRow(int cn) {
  return "Object=Cycles\nName=Cycle " + std::to_string(cn) +
         "\nTool=Tool 5\nT=5\nS=1000\nFV=100\nFH=200\nCN=" + std::to_string(cn) +
         "\nCZ0=-1\nCZ1=2\nCZ2=10\nCZ3=7.5\nCI=4\nCM=1.5\nCD=20\nLabel=3\n";
}

}  // namespace generatortest
