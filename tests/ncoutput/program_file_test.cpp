#include "ncoutput/program_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/daten_form.h"
#include "core/info_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "support/world.h"

namespace program_file_test {

using Lines = std::vector<std::string>;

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
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_EQ(lines.front(), "0 BEGIN PGM 0 MM");
  }
}

TEST_F(NcSave, FirstLineTakesTheNameAndLinesEndWithCrLfInTheCodePage) {
  Lines lines = {"0 BEGIN PGM 0 MM", "1 ; Größe", "2 M30"};
  const std::string file = dir.path("PART7.h");
  auto r = nc::SaveProgramFile(lines, file, textfile::CodePage::Windows1252, ask, texts);
  ASSERT_EQ(r.Outcome, nc::SaveOutcome::Saved) << r.Message;
  EXPECT_EQ(FileBytes(file), "0 BEGIN PGM PART7 MM\r\n1 ; Gr\xF6\xDF" "e\r\n2 M30\r\n");
  ASSERT_FALSE(lines.empty());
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
  ASSERT_FALSE(lines.empty());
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

}  // namespace program_file_test
