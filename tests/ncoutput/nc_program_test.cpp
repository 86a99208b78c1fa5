#include "ncoutput/nc_program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/daten_form.h"
#include "core/info_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "support/world.h"

namespace nc_program_test {

using Lines = std::vector<std::string>;

TEST(NcText, DropRepeatedShortLinesCollapsesRunsOfShortEqualLines) {
  struct Case {
    const char* name;
    Lines in, out;
  } cases[] = {
      {"two empty lines", {"a", "", "", "b"}, {"a", "", "b"}},
      {"blank and empty are equal trimmed", {"a", "  ", "", " ", "b"}, {"a", "  ", "b"}},
      {"two percent lines", {"%", "%", "O100"}, {"%", "O100"}},
      {"a run of markers", {"0", "0 ", " 0", "0", "0 M30"}, {"0", "0 M30"}},
      {"longer equal lines stay", {"0 ; ", "0 ; ", "M30", "M30"}, {"0 ; ", "0 ; ", "M30", "M30"}},
      {"one Cyrillic letter counts as one character", {"Ж", "Ж", "ЖЖ", "ЖЖ"}, {"Ж", "ЖЖ", "ЖЖ"}},
      {"different short lines stay", {"a", "b", "a"}, {"a", "b", "a"}},
      {"runs apart shrink apart", {"", "", "x", "", ""}, {"", "x", ""}},
      {"nothing", {}, {}},
  };
  for (auto& c : cases) {
    Lines lines = c.in;
    nc::DropRepeatedShortLines(lines);
    EXPECT_EQ(lines, c.out) << c.name;
  }
}

TEST(NcText, FormatLabelNumber) {
  struct Case {
    double value;
    const char* before;
    const char* after;
  } cases[] = {
      {1001, "x", "101"},     {254, "x", "254"},       {1000, "x", "1000"},    {1254, "x", "354"},
      {NoValue, "keep", "keep"}, {3, "", "3"},          {2.5, "", "2"},         {3.5, "", "4"},
      {1002.5, "", "102"},    {1003.5, "", "104"},     {0, "x", "0"},          {250, "", "250"},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    nc::FormatLabelNumber(c.value, text);
    EXPECT_EQ(text, c.after) << c.value;
  }
}

TEST(NcText, ReplaceToolDesignation) {
  const std::vector<std::array<std::string, 2>> table = {
      {"Drill 8", " 12 "}, {"Mill", "Fraeser 10"}, {"Mill", "7"}, {"Empty", "  "}, {"drill 8", "99"}};
  struct Case {
    const char* name;
    const char* tool;
    const char* prefix;
    const char* before;
    const char* after;
  } cases[] = {
      {"a number as it is", "Drill 8", "", "1", "12"},
      {"a word in quotes after the prefix", "Mill", "=", "1", "=\"Fraeser 10\""},
      {"the first row wins", "Mill", "", "3", "\"Fraeser 10\""},
      {"an empty replacement changes nothing", "Empty", "", "4", "4"},
      {"the name must match exactly", "Drill", "", "5", "5"},
      {"letter case counts", "drill 8", "", "5", "99"},
      {"no tool name", "", "", "6", "6"},
      {"no designation", "Mill", "", "", ""},
  };
  for (const auto& c : cases) {
    std::string designation = c.before;
    nc::ReplaceToolDesignation(table, c.tool, c.prefix, designation);
    EXPECT_EQ(designation, c.after) << c.name;
  }
}

TEST(NcText, DesignationTableTakesTheDistinctToolTexts) {
  const auto rows = nc::DistinctToolDesignations({" Drill 8 ", "", "Mill", "Drill 8", "  ", "Mill 2"});
  const std::vector<std::array<std::string, 2>> want = {{"Drill 8", ""}, {"Mill", ""}, {"Mill 2", ""}};
  EXPECT_EQ(rows, want);
  EXPECT_TRUE(nc::DistinctToolDesignations({"", " "}).empty());
}

// A generator that records that it ran.
struct Recorder {
  std::vector<std::string> calls;
  nc::GeneratorSet Set() {
    auto make = [this](std::string name) {
      return [this, name](const nc::GeneratorInput&) {
        calls.push_back(name);
        return nc::GeneratorResult{{name}, "", name == "tnc" ? "h" : "nc"};
      };
    };
    return {make("turning"), make("tnc"), make("milling")};
  }
};

TEST(NcPanel, DispatchByProjectTypeAndPostProcessor) {
  using P = nc::PostProcessor;
  struct Case {
    int type;
    P control;
    const char* generator;  // "" for none
  } cases[] = {
      {2, P::Fanuc, "turning"},       {2, P::Siemens840C, "turning"}, {2, P::Siemens840D, "turning"},
      {2, P::Tnc410, ""},             {2, P::Tnc530, ""},             {2, P::None, ""},
      {3, P::Fanuc, "milling"},       {3, P::Siemens840C, "milling"}, {3, P::Siemens840D, "milling"},
      {3, P::Tnc410, "tnc"},          {3, P::Tnc426, "tnc"},          {3, P::Tnc530, "tnc"},
      {3, P::None, ""},               {0, P::Fanuc, ""},              {0, P::Tnc426, ""},
  };
  for (const auto& c : cases) {
    Recorder r;
    nc::GeneratorInput in;
    in.ProjectType = c.type;
    in.Control = c.control;
    const auto panel = nc::RegenerateProgram(true, "", in, r.Set(), "Not generated:");
    const std::string want = c.generator;
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(static_cast<int>(c.control)));
    if (want.empty()) {
      EXPECT_TRUE(r.calls.empty());
      EXPECT_TRUE(panel.Text.empty());
      EXPECT_FALSE(panel.SaveEnabled);
      EXPECT_FALSE(panel.CreateEnabled);
    } else {
      EXPECT_EQ(r.calls, std::vector<std::string>{want});
      EXPECT_EQ(panel.Text, std::vector<std::string>{want});
      EXPECT_TRUE(panel.SaveEnabled);
      EXPECT_TRUE(panel.CreateEnabled);
    }
    EXPECT_EQ(panel.Caption, "");
  }
}

TEST(NcPanel, NoProgramAfterAFailedRunAndARefusalIsShown) {
  Recorder r;
  nc::GeneratorInput in;
  in.ProjectType = 3;
  in.Control = nc::PostProcessor::Tnc426;
  // A failed run: no generator runs, the text is empty, the error stays.
  auto panel = nc::RegenerateProgram(false, "LABEL=5 / Bohrung ?", in, r.Set(), "Not generated:");
  EXPECT_TRUE(r.calls.empty());
  EXPECT_TRUE(panel.Text.empty());
  EXPECT_FALSE(panel.SaveEnabled);
  EXPECT_EQ(panel.Caption, "LABEL=5 / Bohrung ?");

  // A generator that refuses: empty text, the reason in the caption.
  nc::GeneratorSet refusing;
  refusing.Tnc = [](const nc::GeneratorInput&) { return nc::GeneratorResult{{"0 BEGIN PGM 0 MM"}, "CZ1", "h"}; };
  panel = nc::RegenerateProgram(true, "", in, refusing, "Not generated:");
  EXPECT_TRUE(panel.Text.empty());
  EXPECT_FALSE(panel.SaveEnabled);
  EXPECT_EQ(panel.Caption, "Not generated: CZ1 ?");
}

class NcSave : public ::testing::Test {
protected:
  TempFolder dir;
  nc::SaveTexts texts;
  std::vector<std::string> asked;
  bool answer = true;
  std::function<bool(const std::string&)> ask = [this](const std::string& q) {
    asked.push_back(q);
    return answer;
  };
};

TEST_F(NcSave, ProjectExtensionIsRefused) {
  for (const char* name : {"part.zo", "PART.ZO", "a.Zo"}) {
    Lines lines = {"0 BEGIN PGM 0 MM", "1 M30"};
    const auto r = nc::SaveProgramFile(lines, dir.path(name), textfile::CodePage::Windows1252, ask, texts);
    EXPECT_EQ(r.Outcome, nc::SaveOutcome::Refused) << name;
    EXPECT_EQ(r.Message, "Invalid format !");
    EXPECT_FALSE(std::filesystem::exists(dir.path(name)));
    EXPECT_EQ(lines.front(), "0 BEGIN PGM 0 MM");
  }
}

TEST_F(NcSave, FirstLineTakesTheNameAndLinesEndWithCrLfInTheCodePage) {
  Lines lines = {"0 BEGIN PGM 0 MM", "1 ; Größe", "2 M30"};
  const std::string file = dir.path("PART7.h");
  auto r = nc::SaveProgramFile(lines, file, textfile::CodePage::Windows1252, ask, texts);
  ASSERT_EQ(r.Outcome, nc::SaveOutcome::Saved) << r.Message;
  EXPECT_EQ(FileBytes(file), "0 BEGIN PGM PART7 MM\r\n1 ; Gr\xF6\xDF" "e\r\n2 M30\r\n");
  EXPECT_EQ(lines.front(), "0 BEGIN PGM PART7 MM");
  EXPECT_TRUE(asked.empty());

  // Saved again under another name: the first line no longer reads
  // "0 BEGIN PGM 0 MM", so it stays.
  const std::string other = dir.path("other.nc");
  r = nc::SaveProgramFile(lines, other, textfile::CodePage::Windows1252, ask, texts);
  ASSERT_EQ(r.Outcome, nc::SaveOutcome::Saved);
  EXPECT_EQ(FileBytes(other), FileBytes(file));

  // Only the final suffix goes.
  Lines again = {"0 BEGIN PGM 0 MM"};
  ASSERT_EQ(nc::SaveProgramFile(again, dir.path("h.h.h"), textfile::CodePage::Windows1251, ask, texts).Outcome,
            nc::SaveOutcome::Saved);
  EXPECT_EQ(again.front(), "0 BEGIN PGM h.h MM");
  // Cyrillic in the Russian code page.
  Lines russian = {"0 ; Сверло"};
  ASSERT_EQ(nc::SaveProgramFile(russian, dir.path("r.h"), textfile::CodePage::Windows1251, ask, texts).Outcome,
            nc::SaveOutcome::Saved);
  EXPECT_EQ(FileBytes(dir.path("r.h")), "0 ; \xD1\xE2\xE5\xF0\xEB\xEE\r\n");
}

TEST_F(NcSave, AnExistingFileIsReplacedOnlyAfterYes) {
  const std::string file = dir.path("p.h");
  WriteFile(file, "old\r\n");
  Lines lines = {"1 M30"};
  answer = false;
  auto r = nc::SaveProgramFile(lines, file, textfile::CodePage::Windows1252, ask, texts);
  EXPECT_EQ(r.Outcome, nc::SaveOutcome::Cancelled);
  EXPECT_EQ(FileBytes(file), "old\r\n");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], file + "\r\nAre you sure you want to replace the file?");
  answer = true;
  r = nc::SaveProgramFile(lines, file, textfile::CodePage::Windows1252, ask, texts);
  EXPECT_EQ(r.Outcome, nc::SaveOutcome::Saved);
  EXPECT_EQ(FileBytes(file), "1 M30\r\n");
}

TEST_F(NcSave, CharacterOutsideTheCodePageNamesItsLineAndWritesNothing) {
  texts.CharacterNotInCodePage = "Zeichen außerhalb der Codepage in Zeile";
  const std::string file = dir.path("p.h");
  WriteFile(file, "old\r\n");
  Lines lines = {"0 BEGIN PGM 0 MM", "1 ; Bohren", "2 ; Сверло 8", "3 M30"};
  const Lines before = lines;
  const auto r = nc::SaveProgramFile(lines, file, textfile::CodePage::Windows1252, ask, texts);
  EXPECT_EQ(r.Outcome, nc::SaveOutcome::Refused);
  EXPECT_EQ(r.Message, "Zeichen außerhalb der Codepage in Zeile 3");
  EXPECT_EQ(FileBytes(file), "old\r\n");
  EXPECT_EQ(lines, before);
  const std::string fresh = dir.path("fresh.h");
  EXPECT_EQ(nc::SaveProgramFile(lines, fresh, textfile::CodePage::Windows1252, ask, texts).Outcome,
            nc::SaveOutcome::Refused);
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST_F(NcSave, AFailedWriteSaysSoAndKeepsTheText) {
  Lines lines = {"0 BEGIN PGM 0 MM"};
  const std::string file = dir.path("missing/folder/p.h");
  const auto r = nc::SaveProgramFile(lines, file, textfile::CodePage::Windows1252, ask, texts);
  EXPECT_EQ(r.Outcome, nc::SaveOutcome::Failed);
  EXPECT_EQ(r.Message, texts.WriteFailed + " " + file);
  EXPECT_EQ(lines.front(), "0 BEGIN PGM 0 MM");
  Lines none;
  EXPECT_EQ(nc::SaveProgramFile(none, dir.path("e.h"), textfile::CodePage::Windows1252, ask, texts).Outcome,
            nc::SaveOutcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(dir.path("e.h")));
}

TEST(NcMessages, TheNcMessagesInEveryLanguage) {
  World world;
  world.create<TFormaDaten>();
  world.create<TFormaInfo>();
  world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  struct Case {
    int language;
    const char* notGenerated;
    const char* codePage;
    const char* clash;
  } cases[] = {
      {1, "NC program not generated:", "Character outside the code page in line", "The same label for the contours"},
      {0, "NC-Programm nicht erstellt:", "Zeichen außerhalb der Codepage in Zeile", "Gleiche Marke für die Konturen"},
      {2, "Программа не создана:", "Символ вне кодовой страницы в строке", "Одна и та же метка для контуров"},
  };
  for (const auto& c : cases) {
    settings.SetLanguage(c.language);
    EXPECT_EQ(settings.Messages.ProgramNotGenerated, c.notGenerated);
    EXPECT_EQ(settings.Messages.CharacterNotInCodePage, c.codePage);
    EXPECT_EQ(settings.Messages.LabelClash, c.clash);
    const nc::SaveTexts texts = nc::SaveTextsOf(settings.Messages);
    EXPECT_EQ(texts.CharacterNotInCodePage, c.codePage);
    EXPECT_EQ(texts.InvalidFormat, settings.Messages.InvalidFormat);
    EXPECT_EQ(texts.ReplaceFileQuestion, settings.Messages.ReplaceFileQuestion);
    EXPECT_EQ(texts.WriteFailed, settings.Messages.WriteFailed);
    EXPECT_FALSE(texts.WriteFailed.empty());
  }
}

TEST(NcPanel, CheckAllSetsTheEightFormatOptionsOnly) {
  for (bool on : {true, false}) {
    nc::OptionsT o;
    o.Reg = !on;
    o.G33 = on;
    nc::CheckAllOptions(o, on);
    for (bool v : {o.Index, o.Info, o.Block, o.Date, o.Liste, o.Group, o.Process, o.Tool}) EXPECT_EQ(v, on);
    EXPECT_EQ(o.Reg, !on);
    EXPECT_EQ(o.G33, on);
    EXPECT_EQ(o.Depart, true);
    EXPECT_EQ(o.M0, true);
  }
}

TEST(NcPanel, OptionDefaults) {
  const nc::OptionsT o;
  EXPECT_EQ(o.Len, "0");
  EXPECT_EQ(o.DepartHeight, "200");
  EXPECT_EQ(o.Rapid, "2000");
  EXPECT_TRUE(o.Depart && o.M0 && o.Tool && o.Process);
  EXPECT_FALSE(o.M8 || o.Plan || o.Index || o.Info || o.Block || o.Date || o.Liste || o.Group || o.Reg || o.G33);
}

TEST(NcPanel, SurfaceMarkForANonZeroCz0) {
  struct Case {
    std::vector<std::string> cells;
    const char* mark;
  } cases[] = {
      {{"", "0", " 0.0 "}, ""}, {{"", "-2"}, "!"}, {{"0 5"}, ""}, {{"x"}, ""}, {{"0,5"}, "!"}, {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nc::SurfaceMark(c.cells), c.mark);
}

TEST(NcPanel, ProgramNameFromTheProjectFile) {
  TempFolder dir;
  WriteFile(dir.path("hh.h.zo"), "x");
  WriteFile(dir.path("Part 7.zo"), "x");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("hh.h.zo")), "hh.h");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("Part 7.zo")), "Part 7");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("missing.zo")), "");
  EXPECT_EQ(nc::ProgramNameOf(dir.path("")), "");
  EXPECT_EQ(nc::ProgramNameOf(""), "");
}

}  // namespace nc_program_test
