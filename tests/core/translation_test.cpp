#include "core/translation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"

namespace translation_test {

const char* const kLanguages[] = {"Russian", "German", "English"};

bool IsId(const std::string& s) {
  if (s.empty() || s.size() > 7) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

TEST(Translation, BuiltInTableHasAllRowsInFiveLineEntries) {
  const auto& table = TranslationTable();
  ASSERT_EQ(table.size() % 5, 0u);
  // The table's own rows; the messages added to it have ids from 900001 on,
  // in a range that the table's own ids leave free.
  std::size_t own = 0;
  for (std::size_t i = 0; i < table.size(); i += 5)
    if (!IsId(table[i]) || std::stol(table[i]) < 900001 || std::stol(table[i]) > 909999) ++own;
  EXPECT_EQ(own, 439u);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < table.size(); i += 5) {
    const std::string& id = table[i];
    SCOPED_TRACE("entry at line " + std::to_string(i) + ", id " + id);
    EXPECT_TRUE(IsId(id));
    EXPECT_TRUE(ids.insert(id).second) << "duplicate id";
    EXPECT_EQ(table[i + 1].rfind("Russian=", 0), 0u) << table[i + 1];
    EXPECT_EQ(table[i + 2].rfind("German= ", 0), 0u) << table[i + 2];
    EXPECT_EQ(table[i + 3].rfind("English=", 0), 0u) << table[i + 3];
    EXPECT_EQ(table[i + 4], "");
  }
  for (const std::string& line : table) {
    EXPECT_EQ(text::Trim(line), line) << "untrimmed line";
    EXPECT_TRUE(text::IsValidUtf8(line)) << line;
  }
}

// The lookup takes the first line after the id that contains the language
// name, so every text must be found on its own line and be real.
TEST(Translation, EveryRowGivesItsOwnTextInEveryLanguage) {
  const auto& table = TranslationTable();
  for (std::size_t i = 0; i + 4 < table.size(); i += 5) {
    const std::string& id = table[i];
    for (int k = 0; k < 3; ++k) {
      const std::string language = kLanguages[k];
      SCOPED_TRACE("id " + id + ", " + language);
      const std::size_t wanted = i + 1 + k;
      for (std::size_t before = i; before < wanted; ++before)
        EXPECT_EQ(table[before].find(language), std::string::npos)
            << "line \"" << table[before] << "\" would be taken for the " << language << " line";
      std::string text = LookupTranslation(id, language);
      EXPECT_FALSE(text.empty());
      std::string stored(text::Trim(std::string_view(table[wanted]).substr(table[wanted].find('=') + 1)));
      if (language != "German") {
        EXPECT_EQ(text, stored);
      }
      EXPECT_EQ(text, LookupTranslation(table, id, language)) << "the index differs from the scan";
    }
  }
}

TEST(Translation, OnlyTheEnglishTextsMayNameALanguage) {
  const auto& table = TranslationTable();
  for (std::size_t i = 0; i + 4 < table.size(); i += 5) {
    for (std::size_t line : {i + 1, i + 2}) {
      std::string_view text = std::string_view(table[line]).substr(table[line].find('=') + 1);
      for (const char* language : kLanguages)
        EXPECT_EQ(text.find(language), std::string_view::npos) << "id " << table[i] << ": " << table[line];
    }
  }
}

TEST(Translation, GermanTextsAreStoredAsAsciiWithEscapes) {
  const auto& table = TranslationTable();
  for (std::size_t i = 2; i < table.size(); i += 5) {
    const std::string& line = table[i];
    EXPECT_TRUE(text::IsAscii(line)) << "id " << table[i - 2] << ": " << line;
    for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at + 1))
      EXPECT_TRUE(at + 1 < line.size() && std::string_view("AaOoUus").find(line[at + 1]) != std::string_view::npos)
          << "id " << table[i - 2] << ": no escape at " << at << " in " << line;
    std::string german = LookupTranslation(table[i - 2], "German");
    EXPECT_EQ(german.find('@'), std::string::npos) << german;
  }
}

// The structure of every row is checked above; these rows each show one
// thing a reader can get wrong.
TEST(Translation, KnownRowsGiveTheirTexts) {
  struct Case {
    const char* id;
    const char* russian;
    const char* german;
    const char* english;
  } cases[] = {
      // The first row; "@s" is "ß".
      {"9648", "Закрыть", "Schließen", "Cancel"},
      // "@o" and "@s" within one word.
      {"671653", "Увеличить", "Vergrößern", "Zoom In"},
      // A tab and quotes inside the text.
      {"624676", "Поворот графики вокруг оси Z / Нажмите клавишу \"Alt\"", "Drehung um Z-Achse / Taste \"Alt\" drücken",
       "Rotation around Z axis\t/ Press \"Alt\" key"},
      // Only the first "=" of the line ends the language name.
      {"43763", "Между двух точек", "Abstand zwischen zwei Punkten", "=Distance between two points"},
      // Runs of blanks inside the text stay.
      {"826571", "1.1   Точка", "1.1  Punkt", "1.1  Point"},
      // A seven-digit id.
      {"4366461", "Программируемый останов", "Programmierter Halt", "Programmed stop"},
      // A message of the program itself, after the table's own rows.
      {"900101", "Файл настроек не удалось прочитать. Он сохранён под этим именем, новые настройки будут записаны при выходе:",
       "Die Einstellungsdatei konnte nicht gelesen werden. Sie wurde unter diesem Namen aufbewahrt, neue Einstellungen "
       "werden beim Beenden geschrieben:",
       "The settings file could not be read. It has been kept under this name, and new settings will be written at "
       "exit:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LookupTranslation(c.id, "Russian"), c.russian) << c.id;
    EXPECT_EQ(LookupTranslation(c.id, "German"), c.german) << c.id;
    EXPECT_EQ(LookupTranslation(c.id, "English"), c.english) << c.id;
  }
}

TEST(Translation, UnknownIdsAndLanguagesGiveNoText) {
  struct Case {
    const char* id;
    const char* language;
    const char* expected;
  } cases[] = {
      {"", "English", ""},           {"   ", "English", ""},      {"0", "English", ""},
      {"9649", "Russian", ""},       {"99999999", "German", ""},  {"9648x", "English", ""},
      {"9648", "english", ""},       {"9648", "French", ""},      {"9648", "", ""},
      {" 9648\t", "English", "Cancel"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookupTranslation(c.id, c.language), c.expected) << "id \"" << c.id << "\", " << c.language;
}

TEST(Translation, LookupRulesOnASmallTable) {
  const std::vector<std::string> table = {
      "7",   "Russian=первый", "German= erste", "English=first", "",
      "7",   "Russian=второй", "German= zweite", "English=second", "",
      "12",  "Russian=@a=@s",  "German=   Gr@o@se @A@a@O@o@U@u@s  ", "English=a=b @a", "",
      "13",  "Russian=только", "",  // no German or English line: the search runs on into the next entry
      "14",  "Russian=English in the Russian text", "German= vierzehn", "English=fourteen", "",
      "15",  "German no equals sign", "English==x", "",
      "123", "Russian=сто", "German= hundert", "English=hundred",
  };
  struct Case {
    const char* id;
    const char* language;
    const char* expected;
  } cases[] = {
      {"7", "English", "first"},              // an id that occurs twice gives its first entry
      {"7", "Russian", "первый"},
      {"12", "German", "Größe ÄäÖöÜüß"},      // escapes for German, then trimmed
      {"12", "Russian", "@a=@s"},             // other languages keep the escapes; text after the first "="
      {"12", "English", "a=b @a"},
      {"13", "German", "vierzehn"},           // taken from the next entry
      {"13", "English", "English in the Russian text"},  // the first line naming the language wins
      {"14", "English", "English in the Russian text"},
      {"15", "German", "German no equals sign"},         // no "=": the whole line
      {"15", "English", "=x"},
      {"12", "Nothing", ""},
      {"1", "English", ""},                   // ids match whole lines only
      {"23", "English", ""},
      {" 123 ", "English", "hundred"},
      {"", "English", ""},                    // not the first empty line's next entry
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookupTranslation(table, c.id, c.language), c.expected) << "id \"" << c.id << "\", " << c.language;
}

}  // namespace translation_test
