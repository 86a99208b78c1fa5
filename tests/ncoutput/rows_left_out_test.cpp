// A program that leaves out rows the interpreter refused names them at its
// head, with the text the panel shows, in the comment form of its dialect:
// milling in TNC 410, 426 and 530, Fanuc, 840C and 840D, turning in Fanuc,
// 840C and 840D. The project's NC reader reads such a head without a word,
// and so does LinuxCNC's rs274.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/interpreter_helpers.h"
#include "ncoutput/generator_fixture.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/iso_turn.h"
#include "ncoutput/tnc_program.h"
#include "support/child_process.h"
#include "support/world.h"

namespace rows_left_out_test {

using P = nc::PostProcessor;
using Lines = std::vector<std::string>;
using generatortest::Join;

// A plate: its outline (contour 1) and two holes (contour 2).
const char* kPlate = "%1\ng42\nx0 y0\nx60 y0\nx60 y40\nx0 y40\nx0 y0\n%2\ng81\nx10 y10\nx30 y10\n";
const char* kPlateRows =
    "Object=Plate\nName=Kontur Schlichten\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\n"
    "CZ2=5\nLabel=1\n\nName=Bohren\nTool=Drill 5\nT=2\nS=2000\nFV=100\nFH=200\nCN=81\nCZ0=0\nCZ1=2\nCZ2=10\n"
    "CZ3=20\nLabel=2\n";
// A shaft finished (contour 1) and faced (contour 2).
const char* kShaft = "%1\nx2 y15\nx0 y15\nx-30 y15\nx-30 y25\n%2\nx2 y40\nx-10 y40\nx-10 y45\n";
const char* kShaftRows = "Name=Finish\nTool=Finisher\nT=1\nS=1000\nF=0.2\nM=4\nLabel=1\n\nName=Face\nTool=Facer\nT=2\n"
                         "S=800\nF=0.1\nM=3\nLabel=2\n";

// What the interpreter says of a refused row, as the panel shows it after
// the translated head: its bracket holds the tool's radius.
const char* kOutline = "Label=1 / Kontur Schlichten: 1: line at X40 Y0, tool on the left: L8 < L10 (R5)";
const char* kHoles = "Label=2 / Bohren: 2: CM=0";
const char* kFinish = "Label=1 / Finish: 1: v-30 w30 R0.8 (R0.8)";

enum class Kind { Mill, Tnc, Turn };

// Every dialect a program is written in: milling, TNC and turning.
const struct {
  Kind kind;
  P control;
  const char* name;
} kEveryDialect[] = {{Kind::Mill, P::Fanuc, "milling Fanuc"},  {Kind::Mill, P::Siemens840C, "milling 840C"},
                     {Kind::Mill, P::Siemens840D, "milling 840D"}, {Kind::Tnc, P::Tnc410, "TNC 410"},
                     {Kind::Tnc, P::Tnc426, "TNC 426"},         {Kind::Tnc, P::Tnc530, "TNC 530"},
                     {Kind::Turn, P::Fanuc, "turning Fanuc"},   {Kind::Turn, P::Siemens840C, "turning 840C"},
                     {Kind::Turn, P::Siemens840D, "turning 840D"}};

// The program of the project with the rows of the label lines Refused
// (with their texts) left out, as the interpreter's leads would leave them.
nc::GeneratorResult ProgramWithout(Kind kind, P control, const std::vector<std::array<std::string, 2>>& refused,
                                   const std::function<void(nc::GeneratorInput&)>& options = {}) {
  const bool turning = kind == Kind::Turn;
  auto make = [&](auto& g) {
    EXPECT_EQ(g.Run(turning ? kShaft : kPlate, turning ? kShaftRows : kPlateRows,
                    turning ? "" : "x1=-5 x2=65 y1=-5 y2=45 z1=-10 z2=0"),
              "");
    auto leads = std::make_shared<leads::ProgramLeadsT>(g.in.Leads ? *g.in.Leads : leads::ProgramLeadsT{});
    for (const auto& [label, text] : refused) {
      const auto at = std::find(g.in.ProcessList.begin(), g.in.ProcessList.end(), label);
      EXPECT_NE(at, g.in.ProcessList.end()) << label;
      leads->Refused[static_cast<std::size_t>(at - g.in.ProcessList.begin())] = text;
    }
    g.in.Leads = leads;
    if (options) options(g.in);
    return g.Generate();
  };
  if (kind == Kind::Tnc) {
    generatortest::GeneratorFixture<nc::GenerateTncProgram> g(3, control);
    return make(g);
  }
  if (kind == Kind::Mill) {
    generatortest::GeneratorFixture<nc::GenerateMillingProgram> g(3, control);
    return make(g);
  }
  generatortest::GeneratorFixture<nc::GenerateTurningProgram> g(2, control);
  return make(g);
}

TEST(RowsLeftOut, EveryDialectNamesThemAtItsHeadInItsCommentForm) {
  struct Case {
    const char* fault;
    Kind kind;
    P control;
    std::vector<std::array<std::string, 2>> refused;
    std::function<void(nc::GeneratorInput&)> options;
    Lines head;  // the program's first lines
  };
  const Case cases[] = {
      {"Fanuc: the radius's bracket would end the comment before it", Kind::Mill, P::Fanuc, {{"Label=1", kOutline}},
       {},
       {"%", "O100", "G17 G21 G54", "", "(Row not machined: Label=1 / Kontur Schlichten: 1:)",
        "(line at X40 Y0, tool on the left: L8 < L10 [R5])", "", "(Bohren)"}},
      {"840C: its comments are in brackets too", Kind::Mill, P::Siemens840C, {{"Label=1", kOutline}}, {},
       {"%MPF100", "G17 G54", "", "(Row not machined: Label=1 / Kontur Schlichten: 1:)",
        "(line at X40 Y0, tool on the left: L8 < L10 [R5])", ""}},
      {"840D: a Siemens control reads a comment only after a semicolon", Kind::Mill, P::Siemens840D,
       {{"Label=1", kOutline}}, {},
       {"%_N_MPF_100", "G17 G54", "", "; Row not machined: Label=1 / Kontur Schlichten: 1:",
        "; line at X40 Y0, tool on the left: L8 < L10 (R5)", ""}},
      {"TNC 410: comment blocks after the program's start, numbered with the others", Kind::Tnc, P::Tnc410,
       {{"Label=1", kOutline}}, {},
       {"0 BEGIN PGM 0 MM", "1 ; Row not machined: Label=1 / Kontur Schlichten: 1:",
        "2 ; line at X40 Y0, tool on the left: L8 < L10 (R5)", "3 ;"}},
      {"TNC 426: comment blocks numbered as the 410 numbers them", Kind::Tnc, P::Tnc426, {{"Label=1", kOutline}}, {},
       {"0 BEGIN PGM 0 MM", "1 ; Row not machined: Label=1 / Kontur Schlichten: 1:",
        "2 ; line at X40 Y0, tool on the left: L8 < L10 (R5)", "3 ;"}},
      {"TNC 530: comment blocks numbered as the 410 numbers them", Kind::Tnc, P::Tnc530, {{"Label=1", kOutline}}, {},
       {"0 BEGIN PGM 0 MM", "1 ; Row not machined: Label=1 / Kontur Schlichten: 1:",
        "2 ; line at X40 Y0, tool on the left: L8 < L10 (R5)", "3 ;"}},
      {"TNC: the blank's definition stays right after the program's start", Kind::Tnc, P::Tnc530,
       {{"Label=1", kOutline}}, [](nc::GeneratorInput& in) { in.Options.Block = true; },
       {"0 BEGIN PGM 0 MM", "1 BLK FORM 0.1 Z X-5 Y-5 Z-10", "2 BLK FORM 0.2 X+65 Y+45 Z+0", "3 ;",
        "4 ; Row not machined: Label=1 / Kontur Schlichten: 1:",
        "5 ; line at X40 Y0, tool on the left: L8 < L10 (R5)", "6 ;"}},
      {"every row left out is named, in the table's order, the holes too", Kind::Mill, P::Fanuc,
       {{"Label=1", kOutline}, {"Label=2", kHoles}}, {},
       {"%", "O100", "G17 G21 G54", "", "(Row not machined: Label=1 / Kontur Schlichten: 1:)",
        "(line at X40 Y0, tool on the left: L8 < L10 [R5])", "(Row not machined: Label=2 / Bohren: 2: CM=0)", "",
        "M30", "%"}},
      {"the names come before every other head comment", Kind::Mill, P::Fanuc, {{"Label=2", kHoles}},
       [](nc::GeneratorInput& in) {
         in.Options.Block = in.Options.Date = true;
         in.Options.Process = false;
       },
       {"%", "O100", "G17 G21 G54", "", "(Row not machined: Label=2 / Bohren: 2: CM=0)", "",
        "(x1=-5 y1=-5 z1=-10)", "(x2=65 y2=45 z2=0)", "", "(07.03.26)", ""}},
      {"block numbers count the names as blocks", Kind::Mill, P::Fanuc, {{"Label=2", kHoles}},
       [](nc::GeneratorInput& in) { in.Options.Index = true; },
       {"%", "O100", "N0 G17 G21 G54", "", "N1 (Row not machined: Label=2 / Bohren: 2: CM=0)", ""}},
      {"upper case reaches the names as every other comment", Kind::Mill, P::Siemens840D, {{"Label=2", kHoles}},
       [](nc::GeneratorInput& in) { in.Options.Reg = true; },
       {"%_N_MPF_100", "G17 G54", "", "; ROW NOT MACHINED: LABEL=2 / BOHREN: 2: CM=0", ""}},
      {"the interface's language names the rows, in the file's letters", Kind::Mill, P::Fanuc,
       {{"Label=1", kOutline}}, [](nc::GeneratorInput& in) { in.RowNotMachinedText = "Строка не обработана:"; },
       {"%", "O100", "G17 G21 G54", "", "(Строка не обработана: Label=1 / Kontur Schlichten: 1:)",
        "(line at X40 Y0, tool on the left: L8 < L10 [R5])", ""}},
      {"turning Fanuc: the nose radius's bracket would end the comment before it", Kind::Turn, P::Fanuc,
       {{"Label=1", kFinish}}, {},
       {"%", "O100", "G50 S3000", "", "(Row not machined: Label=1 / Finish: 1: v-30 w30 R0.8 [R0.8])", "",
        "(Finish)"}},
      {"turning 840C: its comments are in brackets too", Kind::Turn, P::Siemens840C, {{"Label=1", kFinish}}, {},
       {"%MPF100", "", "(Row not machined: Label=1 / Finish: 1: v-30 w30 R0.8 [R0.8])", "", "(Finish)"}},
      {"turning 840D: a semicolon comment keeps the text's own brackets", Kind::Turn, P::Siemens840D,
       {{"Label=1", kFinish}}, {},
       {"%_N_MPF_100", "LIMS=3000", "", "; Row not machined: Label=1 / Finish: 1: v-30 w30 R0.8 (R0.8)", "",
        "; Finish"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const nc::GeneratorResult r = ProgramWithout(c.kind, c.control, c.refused, c.options);
    ASSERT_EQ(r.Refusal, "");
    ASSERT_EQ(r.RefusedRows.size(), c.refused.size());
    ASSERT_GE(r.Lines.size(), c.head.size()) << Join(r.Lines);
    EXPECT_EQ(Lines(r.Lines.begin(), r.Lines.begin() + static_cast<std::ptrdiff_t>(c.head.size())), c.head)
        << Join(r.Lines);
  }
}

// A long reason with a bracket of its own: the head named the row in lines
// cut after "Y90," and inside the reason's bracket. Every dialect now keeps
// the reason apart from the row's name, breaks it outside its brackets where
// it can, and closes in each line the brackets it opens there, so that each
// comment line reads whole.
TEST(RowsLeftOut, ALongReasonIsSplitIntoWholeCommentLines) {
  const std::string reason =
      "Label=1 / Kontur Schlichten: 1: line at X40 Y90, tool on the left: L3 < L10 (R5) (a lead of the contour's "
      "own lets the row be written: fl 40 90 10 90 lead-in, fr 40 90 10 90 lead-out)";
  const std::regex bracketComment(R"(^\((.*)\)$)"), semicolonComment(R"(^(?:\d+ )?; ?(.*)$)");
  for (const auto& d : kEveryDialect) {
    SCOPED_TRACE(d.name);
    const nc::GeneratorResult r = ProgramWithout(d.kind, d.control, {{"Label=1", reason}});
    ASSERT_EQ(r.RefusedRows.size(), 1u);
    const auto first = std::find_if(r.Lines.begin(), r.Lines.end(),
                                    [](const std::string& l) { return l.find("Row not machined") != l.npos; });
    ASSERT_NE(first, r.Lines.end()) << Join(r.Lines);
    std::string joined;
    for (auto line = first; line != r.Lines.end() && line->find_first_not_of("0123456789 ;") != line->npos; ++line) {
      std::smatch m;
      const bool brackets = d.control != P::Siemens840D && d.kind != Kind::Tnc;
      ASSERT_TRUE(std::regex_match(*line, m, brackets ? bracketComment : semicolonComment)) << *line;
      const std::string text = m[1];
      EXPECT_LE(text.size(), nc::kCommentWidth + 10) << *line;
      EXPECT_FALSE(text.ends_with("Y90,")) << "the point's line cut from its side: " << *line;
      // Each line closes what it opens, in the brackets its comment allows.
      int open = 0;
      for (const char c : text) {
        open += (c == '(' || c == '[') ? 1 : (c == ')' || c == ']') ? -1 : 0;
        EXPECT_GE(open, 0) << *line;
      }
      EXPECT_EQ(open, 0) << "a bracket left open: " << *line;
      EXPECT_TRUE(!brackets || text.find_first_of("()") == text.npos) << "a comment in the comment: " << *line;
      joined += text + "\n";
    }
    EXPECT_NE(joined.find("Kontur Schlichten: 1:\nline at X40 Y90, tool on the left:"), joined.npos)
        << "the reason apart from the row's name:\n" << joined;
  }
}

// The same rule holds for every comment of a bracket dialect: a process or
// tool named with brackets keeps its comment whole.
TEST(RowsLeftOut, ANameWithBracketsKeepsItsCommentWhole) {
  const struct {
    const char* fault;
    Kind kind;
    P control;
    Lines comments;  // in the program, in this order
  } cases[] = {
      {"milling Fanuc: the name's bracket would end its comment", Kind::Mill, P::Fanuc,
       {"(Kontur [aussen])", "(Mill [D10])"}},
      {"milling 840C: its brackets end a comment as Fanuc's do", Kind::Mill, P::Siemens840C,
       {"(Kontur [aussen])", "(Mill [D10])"}},
      {"milling 840D: a semicolon comment keeps them", Kind::Mill, P::Siemens840D,
       {"; Kontur (aussen)", "; Mill (D10)"}},
      {"turning Fanuc: the name's bracket would end its comment", Kind::Turn, P::Fanuc,
       {"(Finish [outer])", "(Finisher [R0.4])"}},
      {"turning 840D: a semicolon comment keeps them", Kind::Turn, P::Siemens840D,
       {"; Finish (outer)", "; Finisher (R0.4)"}},
  };
  auto renamed = [](nc::GeneratorInput& in) {
    for (std::string& line : in.ProcessList) {
      if (line == "Name=Kontur Schlichten") line = "Name=Kontur (aussen)";
      if (line == "Tool=Mill 10") line = "Tool=Mill (D10)";
      if (line == "Name=Finish") line = "Name=Finish (outer)";
      if (line == "Tool=Finisher") line = "Tool=Finisher (R0.4)";
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const nc::GeneratorResult r = ProgramWithout(c.kind, c.control, {}, renamed);
    auto at = r.Lines.begin();
    for (const std::string& comment : c.comments) {
      at = std::find(at, r.Lines.end(), comment);
      EXPECT_NE(at, r.Lines.end()) << comment << "\n" << Join(r.Lines);
    }
  }
}

// A program that leaves nothing out has no such head, in any dialect.
TEST(RowsLeftOut, AProgramThatLeavesNothingOutNamesNothing) {
  for (const auto& d : kEveryDialect) {
    SCOPED_TRACE(d.name);
    const nc::GeneratorResult r = ProgramWithout(d.kind, d.control, {});
    EXPECT_TRUE(r.RefusedRows.empty());
    EXPECT_EQ(Join(r.Lines).find("not machined"), std::string::npos) << Join(r.Lines);
  }
}

// The name of a refused row is written where the row's own outline would
// have been, on a real refusal of the interpreter: a pocket narrower than
// the tool.
TEST(RowsLeftOut, ARowTheInterpreterRefusedIsNamedAtTheHead) {
  generatortest::GeneratorFixture<nc::GenerateMillingProgram> g(3, P::Fanuc);
  ASSERT_EQ(g.Run("%1\ng41\nx0 y0\nx40 y0\nx40 y8\nx0 y8\nx0 y0\n",
                  "Object=Part\nName=Row\nTool=Mill 10\nT=1\nQ=10\nS=3000\nFV=100\nFH=400\nCN=92\nCZ0=0\nCZ1=2\n"
                  "CZ2=5\nLabel=1\n"),
            "");
  const nc::GeneratorResult r = g.Generate();
  ASSERT_EQ(r.RefusedRows.size(), 1u);
  ASSERT_GT(r.Lines.size(), 5u);
  EXPECT_TRUE(r.Lines[4].starts_with("(Row not machined: Label=1 / Row: 1: ")) << Join(r.Lines);
  EXPECT_EQ(Join(r.Lines).find("O1\n"), std::string::npos) << "the row's subprogram is left out";
}

// Room where the programs are written and read, with the forms the NC
// reader reports through.
struct Reading {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TempFolder folder;
};

// The project's own NC reader reads a program whose head names rows left
// out, saved in the code page of a Russian interface, without a load error,
// and draws the same moves as the program without those lines.
TEST(RowsLeftOut, TheNcReaderReadsTheHeadWithoutAWord) {
  for (const auto& d : kEveryDialect) {
    // The reader reads ISO programs only.
    if (d.kind == Kind::Tnc) continue;
    SCOPED_TRACE(d.name);
    const std::vector<std::array<std::string, 2>> refused = {
        {"Label=1", d.kind == Kind::Turn ? kFinish : kOutline}};
    const nc::GeneratorResult r = ProgramWithout(d.kind, d.control, refused, [](nc::GeneratorInput& in) {
      in.RowNotMachinedText = "Строка не обработана:";
      in.Options.Index = true;
    });
    ASSERT_EQ(r.RefusedRows.size(), 1u);
    Lines without;
    for (const std::string& line : r.Lines)
      if (line.find("Строка не обработана") == std::string::npos && line.find("L8 < L10") == std::string::npos)
        without.push_back(line);
    ASSERT_LT(without.size(), r.Lines.size());
    Reading room;
    auto read = [&room](const Lines& lines, const std::string& name, interpretertest::Program& program) {
      const std::string file = room.folder.path(name);
      ASSERT_TRUE(textfile::WriteLines(file, lines, textfile::CodePage::Windows1251, textfile::Kind::NcProgram));
      ASSERT_TRUE(program.ReadNcProgram(file));
    };
    interpretertest::Program named, plain;
    ASSERT_NO_FATAL_FAILURE(read(r.Lines, "named.nc", named));
    ASSERT_NO_FATAL_FAILURE(read(without, "plain.nc", plain));
    EXPECT_TRUE(named.NcLoadErrors.empty()) << textfile::JoinLines(named.NcLoadErrors, "\n") << "\n" << Join(r.Lines);
    ASSERT_GT(plain.ProgramElementCount, 0);
    ASSERT_EQ(named.ProgramElementCount, plain.ProgramElementCount);
    for (int i = 1; i <= plain.ProgramElementCount; ++i)
      EXPECT_EQ(interpretertest::Describe(*named.ProgramElement(i)),
                interpretertest::Describe(*plain.ProgramElement(i)))
          << "element " << i;
  }
}

// LinuxCNC's rs274 runs a Fanuc milling program whose head names a row left
// out, saved in the code page of the interface's language, to its end, and
// tells each line of that head as a comment of its own.
TEST(RowsLeftOut, Rs274ReadsTheHeadAsComments) {
  if (std::system("command -v rs274 > /dev/null 2>&1") != 0) GTEST_SKIP() << "rs274 is not installed";
  const std::string longLabel = "Label=1 / Kontur Schlichten (aussen) mit einem sehr langen Namen, der weit über die "
                                "Breite einer Zeile hinausgeht und (Klammern) enthält, Label=1 2 3 4 5 6 7 8 9 10 11 "
                                "12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 "
                                "40: 1: line at X40 Y0, tool on the left: L8 < L10 (R5)";
  const struct {
    const char* fault;
    std::string message;
    std::string text;
    textfile::CodePage codePage;  // of the interface's language
  } cases[] = {
      {"a bracket in the text would nest a comment", "Row not machined:", kOutline, textfile::CodePage::Windows1252},
      {"Cyrillic letters inside a comment", "Строка не обработана:", kOutline, textfile::CodePage::Windows1251},
      {"a German text longer than the 255 characters of an rs274 block", "Zeile nicht bearbeitet:", longLabel,
       textfile::CodePage::Windows1252},
  };
  TempFolder folder;
  // Diameters in inches: 10 and 5.
  WriteFile(folder.path("tool.tbl"), "T1 P1 D0.393700787 Z0 ;\nT2 P2 D0.196850394 Z0 ;\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const nc::GeneratorResult r =
        ProgramWithout(Kind::Mill, P::Fanuc, {{"Label=1", c.text}}, [&c](nc::GeneratorInput& in) {
          in.RowNotMachinedText = c.message;
          in.Options.Depart = in.Options.M0 = false;
        });
    ASSERT_EQ(r.RefusedRows.size(), 1u);
    // The head's comment lines: after the start lines up to the empty line.
    ASSERT_GT(r.Lines.size(), 5u);
    ASSERT_EQ(r.Lines[3], "") << Join(r.Lines);
    Lines head;
    for (std::size_t i = 4; i < r.Lines.size() && !r.Lines[i].empty(); ++i) head.push_back(r.Lines[i]);
    ASSERT_FALSE(head.empty()) << Join(r.Lines);
    // rs274 starts at the first block and takes a D word only with G41 or
    // G42: the "%" lines, the program number and the D words go.
    Lines lines;
    for (std::string line : r.Lines) {
      if (line == "%" || line == "O100") continue;
      lines.push_back(std::regex_replace(line, std::regex(" D\\d+"), ""));
    }
    const std::string program = folder.path("p" + std::to_string(&c - cases) + ".ngc");
    ASSERT_TRUE(textfile::WriteLines(program, lines, c.codePage, textfile::Kind::NcProgram));
    // Each run with a home of its own, where rs274 keeps its state.
    const std::string home = folder.path("home" + std::to_string(&c - cases));
    std::filesystem::create_directories(home);
    const std::string command = "HOME='" + home + "' rs274 -t '" + folder.path("tool.tbl") + "' -g '" +
                                program + "' 2>&1 < /dev/null";
    const std::string output = childprocess::Output(command);
    EXPECT_NE(output.find("PROGRAM_END"), std::string::npos) << output;
    for (const std::string& line : head) {
      ASSERT_TRUE(line.starts_with("(") && line.ends_with(")")) << line;
      const auto bytes = textfile::Encode(line.substr(1, line.size() - 2), c.codePage);
      ASSERT_TRUE(bytes) << line;
      EXPECT_NE(output.find("COMMENT(\"" + *bytes + "\")"), std::string::npos) << line << "\n" << output;
    }
  }
}

}  // namespace rows_left_out_test
