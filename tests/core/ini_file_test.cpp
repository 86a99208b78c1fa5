#include "core/ini_file.h"

#include <gtest/gtest.h>

#include "support/world.h"

namespace ini_file_test {

IniFile ParseText(const std::string& text) {
  IniFile ini;
  ini.Parse(textfile::SplitLines(text));
  return ini;
}

TEST(IniFile, LooksUpAsTheProfileFunctionsDo) {
  const IniFile ini = ParseText(
      "stray=before any section\r\n"
      "[Color]\r\n"
      "Color_Brush = 16777215  \r\n"
      "color_cursor=1\r\n"
      "COLOR_CURSOR=2\r\n"
      "; a comment line\r\n"
      "no equals sign here\r\n"
      "=no key\r\n"
      "Empty=\r\n"
      "Two=a=b\r\n"
      "[ Path ]\n"
      "Dxf=  /data/dxf/  \n"
      "[color]\n"
      "Color_Model=5\n"
      "[Broken\n"
      "Key=in broken\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"Color", "Color_Brush", "16777215"},
      {"COLOR", "color_brush", "16777215"},
      {"Color", "Color_Cursor", "1"},  // the first of two keys wins
      {"Color", "Empty", ""},          // present, with an empty value
      {"Color", "Two", "a=b"},         // the value starts after the first "="
      {"Color", "Color_Model", std::nullopt},  // only the first [Color] is searched
      {"Color", "no equals sign here", std::nullopt},
      {"Color", "", std::nullopt},
      {"Path", "Dxf", "/data/dxf/"},
      {"Path", "Model", std::nullopt},
      {"", "stray", std::nullopt},
      {"Broken", "Key", "in broken"},
      {"Scale", "Scale_X", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
  EXPECT_TRUE(ini.SectionExists("path"));
  EXPECT_FALSE(ini.SectionExists("Scale"));
}

TEST(IniFile, ReadsIntegersOnlyWhenTheWholeValueIsOne) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},
      {"16777215", 16777215},
      {"-1", -1},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {" 12", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"++5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(IniInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IniFile, WritesSectionsAndKeysInTheOrderFirstWritten) {
  IniFile ini;
  ini.WriteInteger("Color", "Color_Cursor", 255);
  ini.WriteString("Language", "Language_Name", "German");
  ini.WriteInteger("Color", "Color_Brush", -16777201);
  ini.WriteString("color", "COLOR_CURSOR", "0");  // an existing key keeps its place and spelling
  ini.WriteString("Path", "Dxf", "/data/Проекты/");
  EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"[Color]", "Color_Cursor=0", "Color_Brush=-16777201", "[Language]",
                                                   "Language_Name=German", "[Path]", "Dxf=/data/Проекты/"}));
  EXPECT_EQ(ini.ReadString("Color", "Color_Brush"), "-16777201");

  TempFolder dir;
  ASSERT_TRUE(ini.Save(dir.path("a.ini"), textfile::CodePage::Windows1251));
  EXPECT_EQ(FileBytes(dir.path("a.ini")),
            "[Color]\r\nColor_Cursor=0\r\nColor_Brush=-16777201\r\n[Language]\r\nLanguage_Name=German\r\n"
            "[Path]\r\nDxf=/data/\xCF\xF0\xEE\xE5\xEA\xF2\xFB/\r\n");

  IniFile back;
  std::vector<std::string> lines;
  ASSERT_TRUE(textfile::ReadLines(dir.path("a.ini"), lines, textfile::CodePage::Windows1251));
  back.Parse(lines);
  EXPECT_EQ(back.Lines(), ini.Lines());
}

TEST(IniFile, AFailedSaveLeavesTheOldFile) {
  TempFolder dir;
  // The temporary file beside a name this long exceeds the file-name limit,
  // so the write fails even for root, while the target itself can exist.
  const std::string file = dir.path(std::string(250, 's') + ".ini");
  WriteFile(file, "[Old]\r\nKey=1\r\n");
  IniFile ini;
  ini.WriteString("New", "Key", "2");
  EXPECT_FALSE(ini.Save(file));
  EXPECT_EQ(FileBytes(file), "[Old]\r\nKey=1\r\n");
}

}  // namespace ini_file_test
