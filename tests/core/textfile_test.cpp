#include "core/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>

#include "support/world.h"

namespace textfile_test {

using textfile::CodePage;

TEST(TextFile, WritesTheLanguageCodePageWithCrLf) {
  TempFolder dir;
  struct Case {
    CodePage cp;
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {CodePage::Windows1252, {"%1", "L X10 Y0"}, "%1\r\nL X10 Y0\r\n"},
      {CodePage::Windows1252, {"Außenkontur Ä"}, "Au\xDF" "enkontur \xC4\r\n"},
      {CodePage::Windows1251, {"Контур 1"}, "\xCA\xEE\xED\xF2\xF3\xF0 1\r\n"},
      {CodePage::Windows1252, {}, ""},
      {CodePage::Windows1252, {""}, "\r\n"},
  };
  for (const auto& c : cases) {
    std::string file = dir.path("a.txt");
    ASSERT_TRUE(textfile::WriteLines(file, c.lines, c.cp));
    EXPECT_EQ(FileBytes(file), c.bytes);
    std::vector<std::string> back;
    ASSERT_TRUE(textfile::ReadLines(file, back, c.cp));
    EXPECT_EQ(back, c.lines);
  }
}

TEST(TextFile, UnrepresentableTextIsWrittenWholeInUtf8AndReadBack) {
  TempFolder dir;
  std::string file = dir.path("mixed.txt");
  // German umlaut and Cyrillic in one file: no single code page holds both.
  std::vector<std::string> lines{"Größe", "Контур"};
  ASSERT_TRUE(textfile::WriteLines(file, lines, CodePage::Windows1252));
  EXPECT_EQ(FileBytes(file), "Größe\r\nКонтур\r\n");
  std::vector<std::string> back;
  ASSERT_TRUE(textfile::ReadLines(file, back, CodePage::Windows1251));
  EXPECT_EQ(back, lines);
}

TEST(TextFile, NcProgramsStayEightBit) {
  TempFolder dir;
  std::string file = dir.path("p.h");
  // What the code page holds is written in its bytes.
  ASSERT_TRUE(textfile::WriteLines(file, {"; Größe", "M30"}, CodePage::Windows1252, textfile::Kind::NcProgram));
  EXPECT_EQ(FileBytes(file), "; Gr\xF6\xDF" "e\r\nM30\r\n");
  // A character outside it refuses the program; the old file stays.
  EXPECT_FALSE(textfile::WriteLines(file, {"; Größe Ф"}, CodePage::Windows1252, textfile::Kind::NcProgram));
  EXPECT_EQ(FileBytes(file), "; Gr\xF6\xDF" "e\r\nM30\r\n");
  std::string fresh = dir.path("q.h");
  EXPECT_FALSE(textfile::WriteText(fresh, "; Ф\n", CodePage::Windows1252, textfile::Kind::NcProgram));
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST(TextFile, ReadingAcceptsLfCrLfAndDetectsUtf8) {
  TempFolder dir;
  struct Case {
    std::string bytes;
    CodePage cp;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\n", CodePage::Windows1252, {"a", "b"}},
      {"a\r\nb", CodePage::Windows1252, {"a", "b"}},
      {"a\r\n\r\nb\r\n", CodePage::Windows1252, {"a", "", "b"}},
      {"x\ry", CodePage::Windows1252, {"x", "y"}},
      {"\xC4nderung", CodePage::Windows1252, {"Änderung"}},
      {"\xC4nderung", CodePage::Windows1251, {"Дnderung"}},
      {"Änderung", CodePage::Windows1251, {"Änderung"}},  // valid UTF-8 wins
      {"\xEF\xBB\xBFplain", CodePage::Windows1252, {"plain"}},
      {"", CodePage::Windows1252, {}},
  };
  for (const auto& c : cases) {
    std::string file = dir.path("r.txt");
    WriteFile(file, c.bytes);
    std::vector<std::string> lines;
    ASSERT_TRUE(textfile::ReadLines(file, lines, c.cp));
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
  std::string text;
  WriteFile(dir.path("t.txt"), "a\r\nb\rc\n");
  ASSERT_TRUE(textfile::ReadText(dir.path("t.txt"), text));
  EXPECT_EQ(text, "a\nb\nc\n");
}

TEST(TextFile, Utf16WithItsMarkIsDecodedWhole) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    std::optional<std::string> text;
  } cases[] = {
      {"\xFF\xFE" "a\0=\0\x16\x04\r\0\n\0"s, "a=Ж\r\n"},
      {"\xFE\xFF" "\0a\0=\x04\x16\0\r\0\n"s, "a=Ж\r\n"},
      {"\xFF\xFE"s, ""},
      {"\xFF\xFE" "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},  // a pair of surrogates
      {"\xFF\xFE" "a\0b"s, std::nullopt},                         // cut off in a character
      {"\xFF\xFE" "\x3D\xD8"s, std::nullopt},                     // a lone surrogate
      {"\xFF\xFE" "\x00\xDC" "a\0"s, std::nullopt},
      {"\xEF\xBB\xBF" "abc"s, std::nullopt},                        // no UTF-16 mark
      {"a\0b\0"s, std::nullopt},
      {""s, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(textfile::DecodeUtf16(c.bytes), c.text);
  }
}

TEST(TextFile, UndefinedCodePageBytesSurviveARoundTrip) {
  TempFolder dir;
  std::string file = dir.path("u.txt");
  WriteFile(file, "a\x81z\r\n");  // 0x81 is undefined in Windows-1252
  std::vector<std::string> lines;
  ASSERT_TRUE(textfile::ReadLines(file, lines, CodePage::Windows1252));
  ASSERT_TRUE(textfile::WriteLines(file, lines, CodePage::Windows1252));
  EXPECT_EQ(FileBytes(file), "a\x81z\r\n");
}

TEST(TextFile, MissingOrUnreadableFileReadsAsMissing) {
  TempFolder dir;
  std::vector<std::string> lines{"stale"};
  EXPECT_FALSE(textfile::ReadLines(dir.path("none.txt"), lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(textfile::ReadLines("", lines));
  EXPECT_FALSE(textfile::ReadLines(dir.path(""), lines));  // a folder
  if (geteuid() != 0) {  // root reads everything
    WriteFile(dir.path("secret.txt"), "x");
    chmod(dir.path("secret.txt").c_str(), 0);
    EXPECT_FALSE(textfile::ReadLines(dir.path("secret.txt"), lines));
  }
}

TEST(TextFile, FailedWriteLeavesTheOldFile) {
  TempFolder dir;
  std::string file = dir.path("keep.txt");
  ASSERT_TRUE(textfile::WriteLines(file, {"old"}));
  // A folder in the way of the temporary file, and a target that is a folder.
  EXPECT_FALSE(textfile::WriteLines(dir.path("missing/x.txt"), {"new"}));
  EXPECT_FALSE(textfile::WriteLines(dir.path(""), {"new"}));
  EXPECT_FALSE(textfile::WriteLines("", {"new"}));
  if (geteuid() != 0) {
    chmod(dir.path("").c_str(), 0555);  // no new files in the folder
    EXPECT_FALSE(textfile::WriteLines(file, {"new"}));
    chmod(dir.path("").c_str(), 0755);
  }
  EXPECT_EQ(FileBytes(file), "old\r\n");
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path(""))) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(TextFile, ReplacingKeepsPermissions) {
  TempFolder dir;
  std::string file = dir.path("p.txt");
  ASSERT_TRUE(textfile::WriteLines(file, {"a"}));
  chmod(file.c_str(), 0600);
  ASSERT_TRUE(textfile::WriteText(file, "b\nc"));
  EXPECT_EQ(FileBytes(file), "b\r\nc");
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TextFile, ResultsDoNotDependOnTheProcessLocale) {
  TempFolder dir;
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.UTF-8"))
    GTEST_SKIP() << "no comma-decimal locale installed";
  std::string file = dir.path("l.txt");
  EXPECT_TRUE(textfile::WriteLines(file, {"X1.5 Ä"}, CodePage::Windows1252));
  EXPECT_EQ(FileBytes(file), "X1.5 \xC4\r\n");
  std::vector<std::string> lines;
  EXPECT_TRUE(textfile::ReadLines(file, lines, CodePage::Windows1252));
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(lines, std::vector<std::string>{"X1.5 Ä"});
}

TEST(TextFile, CodePageFollowsTheLanguage) {
  EXPECT_EQ(textfile::CodePageForLanguage(0), CodePage::Windows1252);
  EXPECT_EQ(textfile::CodePageForLanguage(1), CodePage::Windows1252);
  EXPECT_EQ(textfile::CodePageForLanguage(2), CodePage::Windows1251);
}

TEST(TextFile, LinesSplitAtCrLfLfAndLoneCrAsStringsOrViews) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"\r", {""}},
      {"x\n\ry", {"x", "", "y"}},
      {"long line without an end, longer than a word or two", {"long line without an end, longer than a word or two"}},
  };
  std::vector<std::string_view> views;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(textfile::SplitLines(c.text), c.lines);
    textfile::SplitLines(c.text, views);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.lines);
    for (std::string_view v : views)
      EXPECT_TRUE(v.empty() || (v.data() >= c.text.data() && v.data() + v.size() <= c.text.data() + c.text.size()))
          << "a view into the text";
  }
}

TEST(TextFile, EightBitBytesDecodeByTheirCodePage) {
  struct Case {
    CodePage cp;
    unsigned char byte;
    std::string utf8;
  } cases[] = {
      {CodePage::Windows1252, 0xC4, "Ä"},      {CodePage::Windows1252, 0xDF, "ß"},
      {CodePage::Windows1252, 0x80, "€"},      {CodePage::Windows1252, 0xFF, "ÿ"},
      {CodePage::Windows1252, 0x81, "\xC2\x81"},  // undefined: the control character
      {CodePage::Windows1251, 0xC4, "Д"},      {CodePage::Windows1251, 0xFF, "я"},
      {CodePage::Windows1251, 0xA8, "Ё"},      {CodePage::Windows1251, 0x98, "\xC2\x98"},
  };
  for (const Case& c : cases) {
    // Before, after and among runs of ASCII of every length around a word.
    for (std::size_t at = 0; at < 18; ++at) {
      const std::string before(at, 'a'), after(17 - at, 'z');
      const std::string bytes = before + static_cast<char>(c.byte) + after + "\xE9";
      const std::string e9 = c.cp == CodePage::Windows1252 ? "é" : "й";
      EXPECT_EQ(textfile::Decode(bytes, c.cp), before + c.utf8 + after + e9) << int(c.byte) << " at " << at;
    }
  }
}

TEST(TextFile, AByteReaderOpensRegularFilesOnlyAndReadsThemInPiecesAgainAndAgain) {
  TempFolder dir;
  ASSERT_TRUE(textfile::WriteBytes(dir.path("mesh.stl"), "solid a\r\nendsolid a\r\n"));
  ASSERT_EQ(mkfifo(dir.path("pipe").c_str(), 0600), 0);
  // A named pipe without a writer must be refused at once, not wait.
  for (const std::string& path : {std::string(), dir.path("missing.stl"), dir.path(""), dir.path("pipe")}) {
    textfile::ByteReader reader;
    EXPECT_FALSE(reader.Open(path)) << path;
    char c;
    EXPECT_EQ(reader.Read(&c, 1), -1) << path;
    EXPECT_FALSE(reader.Rewind()) << path;
  }
  textfile::ByteReader reader;
  ASSERT_TRUE(reader.Open(dir.path("mesh.stl")));
  for (int round = 0; round < 2; ++round) {
    std::string read;
    char piece[5];
    for (std::ptrdiff_t n; (n = reader.Read(piece, sizeof piece)) > 0;) read.append(piece, static_cast<std::size_t>(n));
    EXPECT_EQ(read, "solid a\r\nendsolid a\r\n") << round;
    EXPECT_EQ(reader.Read(piece, sizeof piece), 0);
    ASSERT_TRUE(reader.Rewind());
  }
}

}  // namespace textfile_test
