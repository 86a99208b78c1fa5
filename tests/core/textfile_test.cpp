#include "core/textfile.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>

#include "support/child_process.h"
#include "support/world.h"

namespace textfile_test {

// Where the flushes of this test binary are noted: each fsync passes here on
// its way to the C library, with what it flushed and, for a folder, what
// `Watched` held at that moment.
struct Sync {
  std::string path;
  std::string watched;
};
std::vector<Sync>* Syncs = nullptr;
std::string Watched;

}  // namespace textfile_test

extern "C" int fsync(int fd) {
  using namespace textfile_test;
  if (Syncs) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target);
    struct stat st;
    const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    Syncs->push_back({n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string(),
                      folder ? FileBytes(Watched) : std::string()});
  }
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

namespace textfile_test {

using textfile::CodePage;

// How many files and folders a folder holds (with what its folders hold).
int EntryCount(const std::string& folder, bool recursive = false) {
  namespace fs = std::filesystem;
  int entries = 0;
  if (recursive)
    for ([[maybe_unused]] auto& e : fs::recursive_directory_iterator(folder)) ++entries;
  else
    for ([[maybe_unused]] auto& e : fs::directory_iterator(folder)) ++entries;
  return entries;
}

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
      {"a\rb\nc\r\nd\r\re", CodePage::Windows1252, {"a", "b", "c", "d", "", "e"}},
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
  EXPECT_EQ(EntryCount(dir.path("")), 1);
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

TEST(TextFile, NoTextThatIsNotUtf8IsWritten) {
  // A byte cut from a character, a lone continuation byte, an overlong form
  // and a surrogate: the file is refused whole and the old one stays.
  TempFolder dir;
  const std::string file = dir.path("keep.txt");
  ASSERT_TRUE(textfile::WriteLines(file, {"old"}));
  const std::string bad[] = {"Bohrung \xC3", "x\x98(8)", "\xC0\xAF", "\xED\xA0\x80"};
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    for (CodePage page : {CodePage::Windows1252, CodePage::Windows1251, CodePage::Utf8}) {
      EXPECT_FALSE(textfile::WriteLines(file, {"ok", line}, page));
      EXPECT_FALSE(textfile::WriteText(file, "ok\n" + line, page));
      EXPECT_FALSE(textfile::WriteLines(file, {line}, page, textfile::Kind::NcProgram));
      EXPECT_FALSE(textfile::FileBytes(line, page, textfile::Kind::Document).has_value());
    }
  }
  EXPECT_EQ(FileBytes(file), "old\r\n");
}

TEST(TextFile, ALinkIsFollowedToItsFileAndStaysALink) {
  namespace fs = std::filesystem;
  TempFolder dir;
  WriteFile(dir.path("real/job.zo"), "old");
  fs::create_directories(dir.path("links"));
  struct Case {
    const char* name;
    std::string link;
    std::string pointsTo;
  } cases[] = {
      {"absolute", dir.path("links/a.zo"), dir.path("real/job.zo")},
      {"relative", dir.path("links/r.zo"), "../real/job.zo"},
      {"a link to a link", dir.path("links/l.zo"), "a.zo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_symlink(c.pointsTo, c.link);
    ASSERT_TRUE(textfile::WriteLines(c.link, {c.name}));
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
    EXPECT_EQ(FileBytes(dir.path("real/job.zo")), std::string(c.name) + "\r\n");
  }
  // The temporary file was made beside the file, so nothing is left there
  // or beside the links.
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(dir.path(""))) entries.push_back(e.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"a.zo", "job.zo", "l.zo", "links", "r.zo", "real"}));
  // A link to a file that is not there yet makes it; links in a ring are no file.
  fs::create_symlink("new.zo", dir.path("real/to-new.zo"));
  EXPECT_TRUE(textfile::WriteLines(dir.path("real/to-new.zo"), {"n"}));
  EXPECT_EQ(FileBytes(dir.path("real/new.zo")), "n\r\n");
  fs::create_symlink("ring2", dir.path("ring1"));
  fs::create_symlink("ring1", dir.path("ring2"));
  EXPECT_FALSE(textfile::WriteLines(dir.path("ring1"), {"x"}));
  EXPECT_TRUE(fs::is_symlink(dir.path("ring1")));
}

TEST(TextFile, AFileThatMayNotBeWrittenIsNotReplaced) {
  namespace fs = std::filesystem;
  TempFolder dir;
  chmod(dir.path("").c_str(), 0755);
  // Its owner may not write it (a read-only file, for every user).
  const std::string locked = dir.path("locked.zo");
  WriteFile(locked, "old");
  chmod(locked.c_str(), 0444);
  EXPECT_FALSE(textfile::WriteLines(locked, {"new"}));
  EXPECT_FALSE(textfile::WriteBytes(locked, "new"));
  EXPECT_EQ(FileBytes(locked), "old");
  struct stat st;
  ASSERT_EQ(stat(locked.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // Another user's file in a folder everyone may write: the rename alone
  // would replace it.
  fs::create_directories(dir.path("shared"));
  chmod(dir.path("shared").c_str(), 0777);
  const std::string foreign = dir.path("shared/theirs.zo");
  WriteFile(foreign, "theirs");
  chmod(foreign.c_str(), 0644);
  // A folder in which this user may make no file.
  const std::string mine = dir.path("mine.zo");
  WriteFile(mine, "mine");
  chmod(mine.c_str(), 0666);
  // Without root the test's own user plays the other one: it owns the file
  // and takes the folder's rights from itself.
  const bool root = geteuid() == 0;
  EXPECT_TRUE(childprocess::AsAnotherUser([&] {
    if (!root) chmod(dir.path("").c_str(), 0555);
    const bool foreignKept = !root || (!textfile::WriteLines(foreign, {"mine"}) && FileBytes(foreign) == "theirs");
    const bool folderKept = !textfile::WriteLines(mine, {"new"}) && FileBytes(mine) == "mine";
    std::fprintf(stderr, "foreign kept %d, folder kept %d\n", foreignKept, folderKept);
    return foreignKept && folderKept;
  }));
  chmod(dir.path("").c_str(), 0755);
  // Nothing was left behind.
  EXPECT_EQ(EntryCount(dir.path(""), true), 4);
}

TEST(TextFile, AFullFileSystemKeepsTheOldFile) {
  TempFolder dir;
  const std::string file = dir.path("big.zo");
  ASSERT_TRUE(textfile::WriteLines(file, {"old"}));
  EXPECT_TRUE(childprocess::WithFileSizeLimit(1000, [&] {
    const bool small = textfile::WriteLines(dir.path("small.zo"), {std::string(500, 'x')});
    const bool large = textfile::WriteLines(file, {std::string(5000, 'x')});
    std::fprintf(stderr, "small written %d, large written %d\n", small, large);
    return small && !large;
  }));
  EXPECT_EQ(FileBytes(file), "old\r\n");
  EXPECT_EQ(EntryCount(dir.path("")), 2);
}

TEST(TextFile, TheFolderIsFlushedAfterTheRename) {
  TempFolder dir;
  const std::string file = dir.path("job.zo");
  ASSERT_TRUE(textfile::WriteLines(file, {"old"}));
  std::vector<Sync> syncs;
  Syncs = &syncs;
  Watched = file;
  const bool written = textfile::WriteLines(file, {"new"});
  Syncs = nullptr;
  ASSERT_TRUE(written);
  // First the temporary file, then the folder, when the file is in place.
  ASSERT_EQ(syncs.size(), 2u);
  EXPECT_TRUE(syncs[0].path.starts_with(file + ".tmp")) << syncs[0].path;
  EXPECT_EQ(syncs[1].path + "/", dir.path(""));
  EXPECT_EQ(syncs[1].watched, "new\r\n");
}

// The number of a process that has ended.
pid_t EndedProcess() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(TextFile, ASaveRemovesTheTemporaryFilesOfKilledSavesOnly) {
  namespace fs = std::filesystem;
  TempFolder dir;
  const std::string file = dir.path("job.zo");
  const std::string ended = std::to_string(EndedProcess());
  const std::string leftover = "job.zo.tmp" + ended + "-123";
  // Process 1 always runs; this process is running; the rest are no
  // temporary files of this file.
  const std::vector<std::string> kept = {"job.zo.tmp1-7",
                                         "job.zo.tmp" + std::to_string(getpid()) + "-3",
                                         "job.zo.tmp" + ended,
                                         "job.zo.tmp" + ended + "-",
                                         "job.zo.tmp" + ended + "-1x",
                                         "job.zo.tmp-" + ended + "-1",
                                         "job.zo.tmpx-1",
                                         "job.zo.tmp0-1",
                                         "other.zo.tmp" + ended + "-5",
                                         "job.zo.tmp99999999999999999999-1"};
  WriteFile(dir.path(leftover), "half a save");
  for (const std::string& name : kept) WriteFile(dir.path(name), "x");
  ASSERT_TRUE(textfile::WriteLines(file, {"new"}));
  EXPECT_FALSE(fs::exists(dir.path(leftover)));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.path(name))) << name;
  EXPECT_EQ(FileBytes(file), "new\r\n");
}

TEST(TextFile, ANewFileNeverReplacesAnother) {
  namespace fs = std::filesystem;
  TempFolder dir;
  const std::string file = dir.path("copy.zo");
  EXPECT_TRUE(textfile::WriteNewLines(file, {"first"}));
  EXPECT_FALSE(textfile::WriteNewLines(file, {"second"}));
  EXPECT_EQ(FileBytes(file), "first\r\n");
  // Not through a link either, even one to nothing.
  fs::create_symlink("nowhere.zo", dir.path("link.zo"));
  EXPECT_FALSE(textfile::WriteNewLines(dir.path("link.zo"), {"x"}));
  EXPECT_FALSE(fs::exists(dir.path("nowhere.zo")));
  // A rename to a free name only.
  WriteFile(dir.path("a"), "a");
  WriteFile(dir.path("b"), "b");
  EXPECT_FALSE(textfile::RenameToFreeName(dir.path("a"), dir.path("b")));
  EXPECT_EQ(FileBytes(dir.path("b")), "b");
  EXPECT_TRUE(textfile::RenameToFreeName(dir.path("a"), dir.path("c")));
  EXPECT_EQ(FileBytes(dir.path("c")), "a");
  EXPECT_FALSE(fs::exists(dir.path("a")));
  EXPECT_EQ(EntryCount(dir.path("")), 4);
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
