/*
 * Tests how TFormaSettings loads Settings.ini when it is created, writes it back when destroyed or
 * through ActionSaveExecute, sets aside files it cannot use, and drives its language and refresh
 * timers. Each test builds a fresh World, writes any settings file first, and only then calls
 * CreateSettings, because creation is when the file is read. The kColors table supplies every
 * colour key and default, so checks loop over it through pointers-to-member. DefaultColorSection
 * builds the expected text for the [Color] section. Some tests depend on process-wide state: the
 * current code page, Application.Title and the broadcast command codes that CommandLog records.
 */
#include "core/settings_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/textfile.h"
#include "support/command_log.h"
#include "support/world.h"

using namespace std::string_literals;

namespace settings_test {

// One row per stored colour: its key in the [Color] section, a pointer-to-member to the matching
// TFormaSettings field, and its default value. With these, s.*c.field reads or sets any colour in
// a loop.
struct ColorDefault {
  const char* key;
  ui::Color TFormaSettings::*field;
  int value;
};

// The stored colours, in the file's order, with their defaults as decimal
// numbers.
const ColorDefault kColors[] = {
    {"Color_Cursor", &TFormaSettings::ColorCursor, 255},
    {"Color_Axes_X", &TFormaSettings::ColorAxesX, 16711680},
    {"Color_Axes_Y", &TFormaSettings::ColorAxesY, 32768},
    {"Color_Axes_Z", &TFormaSettings::ColorAxesZ, 255},
    {"Color_Brush", &TFormaSettings::ColorBrush, 0},
    {"Color_Text_Normal", &TFormaSettings::ColorTextNormal, 16776960},
    {"Color_Text_Cursor", &TFormaSettings::ColorTextCursor, 65280},
    {"Color_Text_Message", &TFormaSettings::ColorTextMessage, 65535},
    {"Color_Default", &TFormaSettings::ColorDefault, 16777215},
    {"Color_Default_Additionall", &TFormaSettings::ColorDefaultAdditional, 16711935},
    {"Color_Select", &TFormaSettings::ColorSelect, 65535},
    {"Color_Cont_Create", &TFormaSettings::ColorContCreate, 16711935},
    {"Color_Enabled", &TFormaSettings::ColorEnabled, 8421504},
    {"Color_Tool_Typ_0", &TFormaSettings::ColorToolType0, 16777215},
    {"Color_Tool_Typ_1", &TFormaSettings::ColorToolType1, 32896},
    {"Color_Tool_Typ_2", &TFormaSettings::ColorToolType2, 65280},
    {"Color_Tool_Max", &TFormaSettings::ColorToolMax, 16711935},
    {"Color_Tool_Drill", &TFormaSettings::ColorToolDrill, 16776960},
    {"Color_Tool_Thread", &TFormaSettings::ColorToolThread, 32896},
    {"Color_Model", &TFormaSettings::ColorModel, 16239092},
    {"Color_Model_Brush", &TFormaSettings::ColorModelBrush, 12915849},
    {"Color_Model_Additionall", &TFormaSettings::ColorModelAdditional, 8388736},
    {"Color_Model_Transparent", &TFormaSettings::ColorModelTransparent, 16711680},
};

// The [Color] section with the default colours, as written.
std::string DefaultColorSection() {
  // The writer's output is compared byte for byte, so the CRLF endings here and the order of
  // kColors must match what TFormaSettings writes.
  std::string s = "[Color]\r\n";
  for (const auto& c : kColors) s += std::string(c.key) + "=" + std::to_string(c.value) + "\r\n";
  return s;
}

// Creates a TFormaDaten first and then the settings form, and returns the settings form. Any
// Settings.ini must already be in place before this call, because the form reads it during
// construction.
TFormaSettings& CreateSettings(World& world) {
  world.create<TFormaDaten>();
  return world.create<TFormaSettings>();
}

// With no file, every kColors default holds and the language is Russian (index 2). All seven paths
// are empty and ScaleX is 0, not the 1 that a bad scale value gives.
TEST(Settings, WithoutAFileTheDefaultsHold) {
  World world;
  auto& s = CreateSettings(world);
  for (const auto& c : kColors) EXPECT_EQ(s.*c.field, c.value) << c.key;
  EXPECT_EQ(s.ColorSimulationArea, 16776960);
  EXPECT_EQ(s.TextSize, 10);
  EXPECT_EQ(s.ScaleX, 0);
  for (const std::string* path : {&s.PathDxf, &s.PathModel, &s.PathSketch, &s.PathMaster, &s.PathProject,
                                  &s.PathProgram, &s.PathProcesses})
    EXPECT_EQ(*path, "");
  EXPECT_EQ(s.ProjectTypeName, "");
  EXPECT_TRUE(s.Language_Russian.Checked);
  EXPECT_FALSE(s.Language_German.Checked || s.Language_English.Checked);
  EXPECT_EQ(s.GetLanguage(), 2);
  // The open action's hint names the settings file inside the world's home folder.
  EXPECT_EQ(s.ActionOpen.Hint, world.path("Settings.ini"));
  EXPECT_EQ(s.OpenDialog.Filter, "*.ini|*.ini|*.*|*.*");
  EXPECT_EQ(s.OpenDialog.DefaultExt, "ini");
  EXPECT_TRUE(s.ActionLanguage.Enabled);
  // The start timer is armed at creation. Later tests show it acting at the 200 ms mark.
  EXPECT_TRUE(world.Platform.timerArmed(s.Timer));
}

// Each case gets its own World, so files and folders from one case cannot affect another.
TEST(Settings, ReadingRules) {
  struct Case {
    const char* name;
    std::string file;
    std::function<void(const TFormaSettings&, const World&)> check;
  } cases[] = {
      {"only the background colour",
       "[Color]\r\nColor_Brush=16777215\r\n",
       [](const TFormaSettings& s, const World&) {
         for (const auto& c : kColors)
           EXPECT_EQ(s.*c.field, std::string(c.key) == "Color_Brush" ? 16777215 : c.value) << c.key;
         EXPECT_EQ(s.GetLanguage(), 2);
       }},
      {"a colour that is no integer keeps its value; others are taken as they are",
       "[Color]\nColor_Cursor=red\nColor_Axes_X=\nColor_Axes_Y=-5\nColor_Axes_Z=99999999\nColor_Model=12.5\n",
       [](const TFormaSettings& s, const World&) {
         // "red" and an empty value are not integers, so the defaults stay. -5 and 99999999 are
         // taken with no range check. "12.5" is rejected as a whole rather than cut to 12.
         EXPECT_EQ(s.ColorCursor, 255);
         EXPECT_EQ(s.ColorAxesX, 16711680);
         EXPECT_EQ(s.ColorAxesY, -5);
         EXPECT_EQ(s.ColorAxesZ, 99999999);
         EXPECT_EQ(s.ColorModel, 16239092);
       }},
      {"names are found regardless of case, values trimmed",
       "[COLOR]\ncolor_brush =  65535 \n[language]\nLANGUAGE_NAME= German \n",
       [](const TFormaSettings& s, const World&) {
         // "[COLOR]" and "color_brush " still match, and " German " is trimmed to German, which
         // gives index 0.
         EXPECT_EQ(s.ColorBrush, 65535);
         EXPECT_EQ(s.GetLanguage(), 0);
       }},
      {"the language name itself is matched case-sensitively",
       "[Language]\nLanguage_Name=english\n",
       [](const TFormaSettings& s, const World&) {
         // Section and key names ignore case, but the value must match exactly. "english" matches
         // no language, so the Russian default stays checked.
         EXPECT_TRUE(s.Language_Russian.Checked);
         EXPECT_FALSE(s.Language_English.Checked);
       }},
      {"English", "[Language]\nLanguage_Name=English\n",
       [](const TFormaSettings& s, const World&) {
         // Only the exact name English switches the index to 1 and unchecks Russian.
         EXPECT_EQ(s.GetLanguage(), 1);
         EXPECT_FALSE(s.Language_Russian.Checked);
       }},
      {"a scale that is no integer gives 1", "[Scale]\nScale_X=abc\n",
       [](const TFormaSettings& s, const World&) { EXPECT_EQ(s.ScaleX, 1); }},
      {"an empty scale gives 1", "[Scale]\nScale_X=\n",
       [](const TFormaSettings& s, const World&) { EXPECT_EQ(s.ScaleX, 1); }},
      {"a scale", "[Scale]\nScale_X=35\n", [](const TFormaSettings& s, const World&) { EXPECT_EQ(s.ScaleX, 35); }},
      {"no scale key keeps 0", "[Scale]\nScale_Y=35\n",
       [](const TFormaSettings& s, const World&) { EXPECT_EQ(s.ScaleX, 0); }},
      {"folders that exist are kept, missing ones dropped",
       "[Path]\nDxf=@Project/\nModel=@gone/\nSketch=@Program\nMaster=@Settings.ini\nProject=\nProgram=@Program/\n"
       "Processes=@Processes/\n",
       [](const TFormaSettings& s, const World& w) {
         // Each '@' became the world's home, so "@Project/" is read as path("Project/"). Existing
         // folders are kept as written, trailing slash or not. "gone/" does not exist, so it is
         // dropped. An empty value stays empty.
         EXPECT_EQ(s.PathDxf, w.path("Project/"));
         EXPECT_EQ(s.PathModel, "");
         EXPECT_EQ(s.PathSketch, w.path("Program"));
         EXPECT_EQ(s.PathMaster, "");  // a file is no folder
         EXPECT_EQ(s.PathProject, "");
         EXPECT_EQ(s.PathProgram, w.path("Program/"));
         EXPECT_EQ(s.PathProcesses, w.path("Processes/"));
       }},
      {"project type", "[Project]\nProject_Typ=Turn\n",
       [](const TFormaSettings& s, const World&) { EXPECT_EQ(s.ProjectTypeName, "Turn"); }},
      {"an empty project type is not taken", "[Project]\nProject_Typ=\n",
       [](const TFormaSettings& s, const World&) { EXPECT_EQ(s.ProjectTypeName, ""); }},
      {"unknown sections and keys are ignored",
       "[Window]\nColor_Brush=1\n[Color]\nColor_Unknown=7\n[Scale]\nScale_Y=3\n",
       [](const TFormaSettings& s, const World&) {
         // Color_Brush under [Window] is ignored because its section is wrong. Color_Unknown
         // matches no field. Scale_Y does not set ScaleX.
         for (const auto& c : kColors) EXPECT_EQ(s.*c.field, c.value) << c.key;
         EXPECT_EQ(s.ScaleX, 0);
       }},
      {"garbage gives the defaults", "\x00\xFF\xFE[\x81\x8D=\x90\r\n\r\r\n]]]==\x9D"s,
       [](const TFormaSettings& s, const World&) {
         // Unparseable bytes leave every default in place, the language included.
         for (const auto& c : kColors) EXPECT_EQ(s.*c.field, c.value) << c.key;
         EXPECT_EQ(s.GetLanguage(), 2);
         EXPECT_EQ(s.ScaleX, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    std::string file = c.file;
    // Every '@' is replaced with home(). Because path(x) is home() + x, "Dxf=@Project/" turns into
    // the same string that w.path("Project/") returns.
    for (std::size_t p; (p = file.find('@')) != std::string::npos;) file.replace(p, 1, world.home());
    WriteFile(world.path("Settings.ini"), file);
    auto& s = CreateSettings(world);
    c.check(s, world);
  }
}

// The Dxf line comes before Language_Name, yet it is decoded in the code page of the Russian
// interface. The language is therefore known before folder names are converted, not taken from
// what has been read up to that line.
TEST(Settings, FolderNamesAreDecodedInTheCodePageOfTheStoredLanguage) {
  World world;
  std::filesystem::create_directories(world.path("Проекты"));
  // Written by a Russian interface: Windows-1251.
  WriteFile(world.path("Settings.ini"),
            "[Path]\r\nDxf=" + world.home() + "\xCF\xF0\xEE\xE5\xEA\xF2\xFB\r\n[Language]\r\nLanguage_Name=Russian\r\n");
  auto& s = CreateSettings(world);
  EXPECT_EQ(s.PathDxf, world.path("Проекты"));
}

// A folder named Settings.ini cannot be read, so the defaults apply. At destruction the write
// fails as well.
TEST(Settings, AnUnreadableFileGivesTheDefaults) {
  World world;
  std::filesystem::create_directories(world.path("Settings.ini"));
  auto& s = CreateSettings(world);
  for (const auto& c : kColors) EXPECT_EQ(s.*c.field, c.value) << c.key;
  EXPECT_EQ(s.GetLanguage(), 2);
  // Nor can it be written: the user is told so, and nothing is replaced.
  DestroyForm<TFormaSettings>();
  // The failed write produces exactly one message to the user. The test compares its text with the
  // Russian wording, because the interface language is still the Russian default.
  ASSERT_EQ(world.Platform.AskedLog.size(), 1u);
  // In the interface language, through the translated message.
  EXPECT_EQ(world.Platform.AskedLog[0].text, "Не удалось записать файл:\r\n" + world.path("Settings.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(world.path("Settings.ini")));
}

// UTF-8 text as UTF-16 with its byte-order mark (characters of the basic
// plane only, which is what these tests hold).
std::string Utf16(const std::string& utf8, bool littleEndian) {
  // The byte-order mark is FF FE for little-endian and FE FF for big-endian. It is the first thing
  // a reader sees.
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    unsigned cp;
    if (b(0) < 0x80) cp = b(0), i += 1;
    else if (b(0) < 0xE0) cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F), i += 2;
    else cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F), i += 3;
    // Each code point becomes two bytes, high and low, ordered according to the chosen endianness.
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

// Which files are read, with the language they give, and which are kept
// aside as Settings.ini.bad because they are no settings file.
TEST(Settings, SettingsFilesInEveryFormAndWhichAreKeptAside) {
  const std::string german = "[Color]\r\nColor_Brush=65535\r\n[Language]\r\nLanguage_Name=German\r\n";
  std::string big = "[Language]\r\nLanguage_Name=German\r\n";
  // Pads the text to exactly (1 << 20) + 1 = 1048577 bytes. fits below is padded to exactly
  // 1048576, so the pair marks the size limit from both sides.
  big += std::string((1 << 20) + 1 - big.size(), ' ');
  std::string fits = "[Language]\r\nLanguage_Name=German\r\n";
  fits += std::string((1 << 20) - fits.size(), ' ');
  struct Case {
    const char* name;
    std::string bytes;
    // 2 means the Russian default, which is what a file that was not used leaves behind.
    int language;  // LanguageIndex after reading
    bool kept;     // put aside as Settings.ini.bad
  } cases[] = {
      {"UTF-8", german, 0, false},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + german, 0, false},
      {"UTF-16 LE with its mark", Utf16(german, true), 0, false},
      {"UTF-16 BE with its mark", Utf16(german, false), 0, false},
      {"Windows-1252 with LF", "[Language]\nLanguage_Name=English\n[Path]\nDxf=Gr\xF6\xDF" "e\n", 1, false},
      {"empty", "", 2, false},
      {"only blank lines", "\r\n  \r\n", 2, false},
      {"a settings file of exactly 1 MB", fits, 0, false},
      {"over 1 MB", big, 2, true},
      {"binary bytes", "\x7F" "ELF\x02\x01\x01\x00\x00[Language]\nLanguage_Name=German\n"s, 2, true},
      {"random bytes", "\x93\x1C\xF0\x00\xA7\x05\x88"s, 2, true},
      {"text without a section", "Language_Name=German\r\n", 2, true},
      {"UTF-16 cut off in a character", Utf16(german, true) + "x", 2, true},
      {"UTF-16 with a lone surrogate", Utf16(german, true) + "\x00\xD8"s, 2, true},
      {"UTF-16 holding binary bytes", Utf16(german, true) + "\x01\x00"s, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    // An older Settings.ini.bad already exists, so a rejected file has to go to the next free
    // name, .bad2, and must leave "older" untouched.
    WriteFile(world.path("Settings.ini.bad"), "older");
    WriteFile(world.path("Settings.ini"), c.bytes);
    auto& s = CreateSettings(world);
    EXPECT_EQ(s.GetLanguage(), c.language);
    // SettingsFileKept holds the new path of a file that was set aside, and is empty when the file
    // was read. SettingsFileUnusable stays false here because each case has a regular file.
    EXPECT_EQ(s.SettingsFileKept, c.kept ? world.path("Settings.ini.bad2") : "");
    EXPECT_FALSE(s.SettingsFileUnusable);
    // A file that was read stays where it is; one that was not is kept whole
    // under the next free name, beside the older copy.
    EXPECT_EQ(FileBytes(world.path("Settings.ini")), c.kept ? "<missing>" : c.bytes);
    EXPECT_EQ(FileBytes(world.path("Settings.ini.bad2")), c.kept ? c.bytes : "<missing>");
    EXPECT_EQ(FileBytes(world.path("Settings.ini.bad")), "older");
  }
}

// Folder names read from a UTF-16 file are written back as single bytes in the Windows-1252 page
// tied to English, not as UTF-16. The output starts with a plain "[Color]" and has no byte-order
// mark.
TEST(Settings, UnicodeFoldersAreReadFromUtf16AndWrittenBackInTheLanguagesCodePage) {
  World world;
  std::filesystem::create_directories(world.path("Größe"));
  WriteFile(world.path("Settings.ini"),
            Utf16("[Path]\r\nDxf=" + world.path("Größe") + "\r\n[Language]\r\nLanguage_Name=English\r\n", true));
  auto& s = CreateSettings(world);
  EXPECT_EQ(s.PathDxf, world.path("Größe"));
  DestroyForm<TFormaSettings>();
  const std::string written = FileBytes(world.path("Settings.ini"));
  EXPECT_NE(written.find("\r\nDxf=" + world.home() + "Gr\xF6\xDF" "e\r\n"), std::string::npos) << written;
  EXPECT_EQ(written.substr(0, 7), "[Color]");
}

// Unlike the rejected files above, a folder is neither renamed nor reported as kept. It is only
// flagged as unusable and left in place.
TEST(Settings, AFolderInPlaceOfTheFileIsUnusableButStays) {
  World world;
  std::filesystem::create_directories(world.path("Settings.ini"));
  auto& s = CreateSettings(world);
  EXPECT_TRUE(s.SettingsFileUnusable);
  EXPECT_EQ(s.SettingsFileKept, "");
  EXPECT_TRUE(std::filesystem::is_directory(world.path("Settings.ini")));
}

// On destruction the whole file is written again from the fields. [Window] is lost,
// Color_Cursor=12 comes from the file, and Color_Brush comes from the in-memory change.
TEST(Settings, WrittenAfreshAtDestruction) {
  World world;
  // Unknown sections of the old file do not survive; a missing folder is
  // dropped when read and so not written back.
  WriteFile(world.path("Settings.ini"),
            "[Window]\r\nLeft=10\r\n[Path]\r\nDxf=" + world.path("gone/") + "\r\nModel=" + world.path("Project/") +
                "\r\n[Color]\r\nColor_Cursor=12\r\n");
  auto& s = CreateSettings(world);
  s.ColorBrush = 16777215;
  DestroyForm<TFormaSettings>();
  std::string expected = DefaultColorSection();
  // "Color_Cursor=255" is 16 characters and "Color_Brush=0" is 13, so each replace swaps exactly
  // the default entry.
  expected.replace(expected.find("Color_Cursor=255"), 16, "Color_Cursor=12");
  expected.replace(expected.find("Color_Brush=0"), 13, "Color_Brush=16777215");
  // No [Scale] or [Project] section appears when ScaleX is 0 and the project type is empty.
  // [Language] is always written, here with the Russian default.
  expected += "[Path]\r\nModel=" + world.path("Project/") + "\r\n[Language]\r\nLanguage_Name=Russian\r\n";
  EXPECT_EQ(FileBytes(world.path("Settings.ini")), expected);
}

// Path keys come out in the order Dxf, Master, Model, Processes, which differs from the order of
// the fields. Empty paths are left out, and so is Sketch, whose folder is missing when the file is
// written.
TEST(Settings, WritesEverySettingInItsSection) {
  World world;
  auto& s = CreateSettings(world);
  // Creates the Model folder so that PathModel names an existing folder when the file is written.
  std::filesystem::create_directories(world.path("Model"));
  s.PathProcesses = world.path("Processes/");
  s.PathDxf = world.path("Project/");
  s.PathModel = world.path("Model");
  s.PathSketch = world.path("gone/");  // vanished since it was set
  s.PathMaster = world.path("Program/");
  s.ScaleX = -20;
  // Checks German, which is then written as Language_Name=German. A nonzero ScaleX such as -20
  // gets its own [Scale] section.
  s.CheckLanguage(0);
  // ActionSaveExecute writes to the file named in ActionSave.Hint and returns true on success.
  s.ActionSave.Hint = world.path("out.ini");
  ASSERT_TRUE(s.ActionSaveExecute());
  EXPECT_EQ(FileBytes(world.path("out.ini")),
            DefaultColorSection() + "[Path]\r\nDxf=" + world.path("Project/") + "\r\nMaster=" + world.path("Program/") +
                "\r\nModel=" + world.path("Model") + "\r\nProcesses=" + world.path("Processes/") +
                "\r\n[Scale]\r\nScale_X=-20\r\n[Language]\r\nLanguage_Name=German\r\n");
}

// Only the exact names Mill and Turn produce a [Project] section, placed between the colours and
// the language. Empty, lower-case or unknown types leave it out entirely.
TEST(Settings, TheProjectTypeIsWrittenFromTheSettingsAlone) {
  // No main window exists here: the settings hold the project type.
  struct Case {
    const char* type;
    const char* written;
  } cases[] = {{"Mill", "[Project]\r\nProject_Typ=Mill\r\n"},
               {"Turn", "[Project]\r\nProject_Typ=Turn\r\n"},
               {"", ""},
               {"turn", ""},
               {"Drill", ""}};
  for (const auto& c : cases) {
    World world;
    auto& s = CreateSettings(world);
    s.ProjectTypeName = c.type;
    s.ActionSave.Hint = world.path("out.ini");
    ASSERT_TRUE(s.ActionSaveExecute());
    EXPECT_EQ(FileBytes(world.path("out.ini")),
              DefaultColorSection() + c.written + "[Language]\r\nLanguage_Name=Russian\r\n")
        << c.type;
  }
}

TEST(Settings, NothingIsWrittenAfterAnAbandonedStart) {
  struct Case {
    const char* name;
    std::optional<std::string> before;
  } cases[] = {{"no file", std::nullopt}, {"an old file", "[Color]\r\nColor_Brush=5\r\n"}};
  for (const auto& c : cases) {
    World world;
    if (c.before) WriteFile(world.path("Settings.ini"), *c.before);
    auto& s = CreateSettings(world);
    s.ColorBrush = 7;
    // A title of "?" marks the start as abandoned. Destruction then writes nothing: it neither
    // creates a file nor changes the old one, despite the change to ColorBrush.
    Application.Title = "?";
    DestroyForm<TFormaSettings>();
    EXPECT_EQ(FileBytes(world.path("Settings.ini")), c.before.value_or("<missing>")) << c.name;
  }
}

TEST(Settings, AFailedWriteLeavesTheOldFile) {
  World world;
  auto& s = CreateSettings(world);
  // The temporary file beside a name this long exceeds the file-name limit.
  const std::string file = world.path(std::string(250, 'x') + ".ini");
  WriteFile(file, "[Color]\r\nColor_Brush=5\r\n");
  s.ActionSave.Hint = file;
  // A false return means the save failed, and the old file keeps its bytes.
  EXPECT_FALSE(s.ActionSaveExecute());
  EXPECT_EQ(FileBytes(file), "[Color]\r\nColor_Brush=5\r\n");
}

// Restoring the defaults resets kColors, ColorSimulationArea and TextSize. ScaleX, paths and the
// language stay as they were.
TEST(Settings, DefaultRestoresTheColoursOnly) {
  World world;
  auto& s = CreateSettings(world);
  for (const auto& c : kColors) s.*c.field = 1;
  s.ColorSimulationArea = 1;
  s.TextSize = 30;
  s.ScaleX = 40;
  s.PathDxf = "/x/";
  s.CheckLanguage(1);
  s.ActionDefaultExecute();
  for (const auto& c : kColors) EXPECT_EQ(s.*c.field, c.value) << c.key;
  EXPECT_EQ(s.ColorSimulationArea, 16776960);
  EXPECT_EQ(s.TextSize, 10);
  EXPECT_EQ(s.ScaleX, 40);
  EXPECT_EQ(s.PathDxf, "/x/");
  EXPECT_EQ(s.GetLanguage(), 1);
}

// English is checked first, then German, then Russian. For example, Russian and German both
// checked gives 0, and nothing checked gives -1.
TEST(Settings, GetLanguageTestsEnglishThenGermanThenRussian) {
  struct Case {
    bool russian, german, english;
    int index;
  } cases[] = {
      {true, false, false, 2}, {false, true, false, 0}, {false, false, true, 1}, {false, false, false, -1},
      {true, true, false, 0},  {true, false, true, 1},  {false, true, true, 1},  {true, true, true, 1},
  };
  World world;
  auto& s = CreateSettings(world);
  for (const auto& c : cases) {
    s.Language_Russian.Checked = c.russian;
    s.Language_German.Checked = c.german;
    s.Language_English.Checked = c.english;
    EXPECT_EQ(s.GetLanguage(), c.index) << c.russian << c.german << c.english;
  }
}

// The rows depend on the one before. Indices 3 and -1 check nothing, so the previous language
// stays: Russian after row 2 and English after row 1.
TEST(Settings, SetLanguageChecksOneItemAndSwitches) {
  struct Case {
    int index;
    int language;  // GetLanguage afterwards
    const char* name;
    textfile::CodePage codePage;
  } cases[] = {
      {0, 0, "German", textfile::CodePage::Windows1252},
      {1, 1, "English", textfile::CodePage::Windows1252},
      {2, 2, "Russian", textfile::CodePage::Windows1251},
      {3, 2, "Russian", textfile::CodePage::Windows1251},  // checks nothing: Russian stays
      {1, 1, "English", textfile::CodePage::Windows1252},
      {-1, 1, "English", textfile::CodePage::Windows1252},
  };
  World world;
  auto& s = CreateSettings(world);
  // Starts from English so that the first row is a real change.
  s.SetLanguage(1);
  CommandLog probe;
  for (const auto& c : cases) {
    probe.Codes.clear();
    s.SetLanguage(c.index);
    EXPECT_EQ(s.GetLanguage(), c.language) << c.index;
    EXPECT_EQ(int(s.Language_Russian.Checked) + s.Language_German.Checked + s.Language_English.Checked, 1)
        << c.index;
    EXPECT_EQ(s.ActionLanguage.Caption, c.name) << c.index;
    EXPECT_FALSE(s.ActionLanguage.Enabled) << c.index;
    // The process-wide code page follows the language: Windows-1251 for Russian and Windows-1252
    // for German and English.
    EXPECT_EQ(textfile::CurrentCodePage(), c.codePage) << c.index;
    // Every call broadcasts exactly one CmdLanguageChanged, even when the index is out of range
    // and nothing changes.
    EXPECT_EQ(probe.Codes, std::vector<int>{CmdLanguageChanged}) << c.index;
  }
}

TEST(Settings, ScreenRefreshIsOneBroadcastAfterABurst) {
  World world;
  auto& s = CreateSettings(world);
  // Stops the start timer so that it cannot add its own CmdRefresh to the log.
  s.Timer.stop();
  CommandLog probe;
  s.ActionScreenExecute();
  world.Platform.advance(40);
  s.ActionScreenExecute();
  s.ActionScreenExecute();
  // Three calls within 100 ms of the first produce nothing at 99 ms and a single CmdRefresh at 100
  // ms.
  world.Platform.advance(59);
  EXPECT_TRUE(probe.Codes.empty());
  world.Platform.advance(1);
  EXPECT_EQ(probe.Codes, std::vector<int>{CmdRefresh});
  // After firing, TimerColor is disarmed, so no further refresh arrives over the next 1000 ms.
  EXPECT_FALSE(world.Platform.timerArmed(s.TimerColor));
  world.Platform.advance(1000);
  EXPECT_EQ(probe.Codes, std::vector<int>{CmdRefresh});
  // Once fired, it can be armed again.
  s.ActionScreenExecute();
  world.Platform.advance(100);
  EXPECT_EQ(probe.Codes, (std::vector<int>{CmdRefresh, CmdRefresh}));
}

// At 200 ms the start timer applies the stored German. It broadcasts the change, sets both
// captions and disables ActionLanguage. A single refresh follows 100 ms later.
TEST(Settings, StartTimerAppliesTheLanguageThenOneRefresh) {
  World world;
  WriteFile(world.path("Settings.ini"), "[Language]\r\nLanguage_Name=German\r\n");
  auto& s = CreateSettings(world);
  CommandLog probe;
  world.Platform.advance(199);
  EXPECT_TRUE(probe.Codes.empty());
  world.Platform.advance(1);
  EXPECT_EQ(probe.Codes, std::vector<int>{CmdLanguageChanged});
  EXPECT_FALSE(s.ActionLanguage.Enabled);
  EXPECT_EQ(s.ActionLanguage.Caption, "German");
  EXPECT_EQ(s.Language.Caption, "German");
  world.Platform.advance(100);
  EXPECT_EQ(probe.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh}));
  world.Platform.advance(5000);
  EXPECT_EQ(probe.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh}));
}

TEST(Settings, StartTimerAfterASwitchOnlyRefreshes) {
  World world;
  auto& s = CreateSettings(world);
  // A disabled ActionLanguage tells the start timer that a language is already in place. It then
  // only refreshes and leaves the caption empty.
  s.ActionLanguage.Enabled = false;
  CommandLog probe;
  world.Platform.advance(300);
  EXPECT_EQ(probe.Codes, std::vector<int>{CmdRefresh});
  EXPECT_EQ(s.ActionLanguage.Caption, "");
}

// The language switch at 200 ms fills empty Program and Processes paths with folders under home.
// It keeps the Project folder from the file, leaves Dxf empty and points the open dialog at home.
TEST(Settings, LanguageSwitchFillsTheDefaultFolders) {
  World world;
  std::filesystem::create_directories(world.path("Mine"));
  WriteFile(world.path("Settings.ini"), "[Path]\r\nProject=" + world.path("Mine") + "\r\n");
  auto& s = CreateSettings(world);
  world.Platform.advance(200);
  EXPECT_EQ(s.PathProject, world.path("Mine"));
  EXPECT_EQ(s.PathProgram, world.path("Program/"));
  EXPECT_EQ(s.PathProcesses, world.path("Processes/"));
  EXPECT_EQ(s.PathDxf, "");
  EXPECT_EQ(s.OpenDialog.InitialDir, world.home());
}

}  // namespace settings_test
