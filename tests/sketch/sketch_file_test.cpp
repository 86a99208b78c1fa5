// Sketch files: the writer's bytes, the reader that takes a file whole or not
// at all, contour texts, and the File menu's New, Open, Save, Save As and
// folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <stdexcept>

#include "../../fuzz/sketch_file.h"
#include "core/textfile.h"
#include "sketch_forms.h"

namespace sketch_file_test {

using namespace sketchtest;

std::string Data(const std::string& name) { return std::string(ZARNO_TEST_DATA) + "/sketch/" + name; }

struct Files : SketchForms {
  // What a file must not change when it is refused: two elements, a deleted
  // one, a new contour, a command with a value, a name, the mark.
  void Prepare() {
    Add(0, 1, {1, 2, 3, 4, 0});
    Add(4, 2, {0, 0, 5, 0, 3.14}, 0);
    sketch.SnapElementIndex = 1;
    sketch.SnapContour = 0;
    sketch.ActionClearExecute();
    Add(0, 1, {1, 2, 3, 4, 0});
    sketch.AddRestoreElement();
    sketch.AddNewContourElement();
    sketch.CommandCode = 102;
    sketch.StringGrid.Cells[0][0] = "X1";
    sketch.StringGrid.Cells[0][1] = "5";
    sketch.SketchFileName = "/drawings/known.ske";
    sketch.Modified = true;
  }
  std::string State() const {
    return Show(sketch.Elements) + " # " + Show(sketch.RestoreElements) + " # " +
           std::to_string(sketch.NewContourCount) + " " + sketch.SketchFileName + " " +
           std::to_string(sketch.Modified) + " " + std::to_string(sketch.CommandCode) + " " +
           sketch.StringGrid.Cells[0][1];
  }
  std::string Save() {
    const std::string path = temp.path("saved.ske");
    EXPECT_TRUE(sketch.SaveSketchFile(path));
    return FileBytes(path);
  }
};

// ---- Writing --------------------------------------------------------------

TEST(SketchWriter, OneLinePerElementWithTwoBlanksBeforeTheFlag) {
  struct Element {
    std::int32_t contour;
    double type;
    Geometry g;
    std::uint8_t enabled;
  };
  struct Case {
    std::vector<Element> elements;
    std::string bytes;
  } cases[] = {
      {{}, ""},
      {{{0, 1, {0, 0, 12.5, -3, 0}, 1}}, "0 1 0 0 12.5 -3 0  0\r\n"},
      {{{3, 2, {5, 5, 10, 0, 1.5}, 1}}, "3 2 5 5 10 0 1.5  0\r\n"},
      {{{0, 1, {0.1234567891, 2, -0.0000001, -0.5, 1e-6}, 0}}, "0 1 0.123456789 2 0 -0.5 0.000001  1\r\n"},
      {{{254, 2, {1e6, -123456789012.25, -0.0000005, 0.0000015, 2.0000000004}, 1}},
       "254 2 1000000 -123456789012.25 0 0.0000015 2  0\r\n"},
      {{{0, 1, {1, 1, 1, 1, 0}, 1}, {7, 1, {0, 0, 0, 0, 0}, 0}}, "0 1 1 1 1 1 0  0\r\n7 1 0 0 0 0 0  1\r\n"},
  };
  for (const Case& c : cases) {
    Files f;
    for (const Element& e : c.elements) f.Add(e.contour, e.type, e.g, e.enabled);
    f.sketch.Modified = true;
    EXPECT_EQ(f.Save(), c.bytes);
    EXPECT_FALSE(f.sketch.Modified);
    EXPECT_TRUE(f.sketch.FileLines.empty());
  }
  // An empty slot writes no line.
  Files f;
  f.Add(0, 1, {1, 0, 0, 0, 0});
  f.Add(0, 1, {2, 0, 0, 0, 0});
  f.sketch.Elements.Remove(1);
  EXPECT_EQ(f.Save(), "0 1 2 0 0 0 0  0\r\n");
}

TEST(SketchWriter, WritesPointsUnderACommaDecimalLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
  Files f;
  f.Add(3, 2, {5.5, 5, 10.25, 0, 1.5});
  const std::string bytes = f.Save();
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(bytes, "3 2 5.5 5 10.25 0 1.5  0\r\n");
}

TEST(SketchWriter, AFailedWriteIsToldAndKeepsTheMarkTheNameAndTheOldFile) {
  Files f;
  const std::string folder = f.temp.path("folder.ske");
  std::filesystem::create_directories(folder);
  WriteFile(f.temp.path("plain"), "x");
  std::vector<std::string> targets = {folder, f.temp.path("plain/inside.ske"), f.temp.path("missing/x.ske")};
  if (geteuid() != 0) {  // root writes everywhere
    std::filesystem::create_directories(f.temp.path("ro"));
    WriteFile(f.temp.path("ro/old.ske"), "old\r\n");
    chmod(f.temp.path("ro").c_str(), 0555);
    targets.push_back(f.temp.path("ro/old.ske"));
    targets.push_back(f.temp.path("ro/new.ske"));
  }
  f.Add(0, 1, {1, 2, 3, 4, 0});
  for (const std::string& target : targets) {
    const bool exists = textfile::FileExists(target);
    f.world.Platform.answerFile(target);
    if (exists) f.world.Platform.answerMessage(ui::idYes);
    f.sketch.PSaveAsClick();
    EXPECT_EQ(f.Asked(), "The file could not be written:\r\n" + target);
    EXPECT_TRUE(f.sketch.Modified) << target;
    EXPECT_EQ(f.sketch.SketchFileName, "") << target;
    EXPECT_TRUE(f.sketch.FileLines.empty());
  }
  if (geteuid() != 0) {
    EXPECT_EQ(FileBytes(f.temp.path("ro/old.ske")), "old\r\n");
    chmod(f.temp.path("ro").c_str(), 0755);
  }
  f.world.Platform.expectAllUsed();
}

// ---- Reading --------------------------------------------------------------

TEST(SketchReader, ARefusedFileIsToldAndChangesNothing) {
  const std::string notLoaded = "The sketch file was not loaded. The first line it cannot take is line ";
  struct Case {
    const char* file;
    std::string message;  // the path follows on its own line
    std::string after;    // a further line, "" none
  } cases[] = {
      {"refused_first_line_short.ske", notLoaded + "1", ""},
      {"refused_third_line_short.ske", notLoaded + "3", ""},
      {"refused_token.ske", notLoaded + "3", ""},
      {"refused_contour_negative.ske", notLoaded + "1", ""},
      {"refused_contour_255.ske", notLoaded + "2", ""},
      {"refused_type_3.ske", notLoaded + "1", ""},
      {"refused_flag_2.ske", notLoaded + "1", ""},
      {"refused_value_1e308.ske", notLoaded + "1", ""},
      {"refused_nine_numbers.ske", notLoaded + "1", ""},
      {"refused_binary.ske", notLoaded + "1", ""},
      // A no-break space is no blank.
      {"refused_latin_blank.ske", notLoaded + "2", ""},
      {"refused_compile_error.geo", "The file could not be read:", "1   :   ( x5 y0 )"},
      {"refused_other_extension.txt", "Invalid format !", ""},
      {"missing.ske", "The file could not be read:", ""},
  };
  for (const Case& c : cases) {
    Files f;
    f.Prepare();
    const std::string before = f.State();
    const std::string path = Data(c.file);
    EXPECT_FALSE(f.sketch.OpenSketchFile(path)) << c.file;
    EXPECT_EQ(f.Asked(), c.message + "\r\n" + path + (c.after.empty() ? "" : "\r\n" + c.after)) << c.file;
    EXPECT_EQ(f.State(), before) << c.file;
    EXPECT_TRUE(f.sketch.FileLines.empty()) << c.file;
  }
}

TEST(SketchReader, TakesAFileOfAtMostAHundredThousandElements) {
  for (int lines : {TFormaSketch::MaxElements, TFormaSketch::MaxElements + 1}) {
    Files f;
    std::string text = "\r\n";
    for (int i = 0; i < lines; ++i) text += "0 1 0 0 0 0 0\r\n";
    const std::string path = f.temp.path("many.ske");
    WriteFile(path, text);
    f.Prepare();
    const std::string before = f.State();
    const bool taken = f.sketch.OpenSketchFile(path);
    EXPECT_EQ(taken, lines == TFormaSketch::MaxElements);
    if (taken) {
      EXPECT_EQ(f.sketch.ElementCount, TFormaSketch::MaxElements);
    } else {
      EXPECT_EQ(f.Asked(), "The sketch file was not loaded. The first line it cannot take is line 100002\r\n" + path);
      EXPECT_EQ(f.State(), before);
    }
  }
}

TEST(SketchReader, AcceptedFilesReplaceTheSketch) {
  struct Case {
    const char* file;
    std::string elements;
    std::string name;  // the sketch's name afterwards, "path" for the file's
  } cases[] = {
      {"accepted_comma.ske", "0 1 12.5 0 0 -0.25 0", "path"},
      // Contour numbers round half to even.
      {"accepted_contour_halves.ske", "4 1 0 0 1 1 0 | 2 1 0 0 1 1 0 | 254 2 0 0 1 0 0 off", "path"},
      {"accepted_blank_lines.ske", "0 1 0 0 12.5 -3 0 | 3 2 5 5 10 0 1.5", "path"},
      {"accepted_only_blank_lines.ske", "", "path"},
      // The byte-order mark of a UTF-8 file is no part of its text.
      {"accepted_utf8_bom.ske", "0 1 0 0 1 1 0", "path"},
      // A contour text: its contours keep their numbers, the derived contour
      // 1001 comes in free, and the sketch has no file name.
      {"accepted_contours.geo",
       "1 1 0 10 0 0 0 | 1 1 0 0 20 0 0 | 1 1 20 0 20 10 0 | 0 1 0 10 0 2 0 | 0 1 0 2 20 2 0 | 0 1 20 2 20 10 0 | "
       "3 1 0 0 5 5 0",
       ""},
  };
  for (const Case& c : cases) {
    Files f;
    f.Prepare();
    const std::string path = Data(c.file);
    EXPECT_TRUE(f.sketch.OpenSketchFile(path)) << c.file << ": " << f.Asked();
    EXPECT_EQ(Show(f.sketch.Elements), c.elements) << c.file;
    EXPECT_EQ(f.sketch.SketchFileName, c.name == "path" ? path : c.name) << c.file;
    EXPECT_FALSE(f.sketch.Modified);
    EXPECT_EQ(f.sketch.RestoreCount, 0);
    EXPECT_EQ(f.sketch.NewContourCount, 0);
    EXPECT_EQ(f.sketch.CommandCode, 0);
    EXPECT_EQ(f.sketch.StringGrid.Cells[0][1], "");
    EXPECT_TRUE(f.sketch.FileLines.empty());
    for (std::int32_t i = 1; i <= f.sketch.ElementCount; ++i) ASSERT_NE(f.sketch.Elements.at(i), nullptr);
  }
}

TEST(SketchReader, EveryWrittenSketchReadsBackIntoTheSameElements) {
  Files f;
  f.Add(0, 1, {0, 0, 12.5, -3, 0});
  f.Add(254, 2, {1e6, -1234567.125, 999999.9999999, 0.5, 6.283185307});
  f.Add(7, 1, {-9.5e14, 9.99999999999999e14, 123456789.123456789, 1e-6, 0}, 0);
  f.Add(0, 2, {1, 1, -1, 3, 3});
  const std::string before = Show(f.sketch.Elements);
  const std::string path = f.temp.path("round.ske");
  ASSERT_TRUE(f.sketch.SaveSketchFile(path));
  const std::string bytes = FileBytes(path);
  ASSERT_TRUE(f.sketch.OpenSketchFile(path));
  EXPECT_EQ(Show(f.sketch.Elements), before);
  EXPECT_EQ(f.sketch.Elements.at(2)->Geometry[1], -1234567.125);
  EXPECT_EQ(f.sketch.Elements.at(3)->Enabled, 0);
  EXPECT_EQ(f.Save(), bytes);
}

TEST(SketchReader, AContourTextLeavesTheContourStoreAsItWas) {
  Files f;
  std::string error;
  ASSERT_EQ(f.geom.CompileContours({"%2", "x0 y10", "x-30 y10 thread m1.5 h-1 p4"}, error), CompileStatus::Done);
  f.geom.SetCaption("the table's caption");
  f.daten.Variables[5] = 42;
  const auto before = fuzz::sketchfile::Geom();
  ASSERT_FALSE(before.cycles.empty());
  const auto generation = f.geom.Generation;
  const TFormaGeom::GeomT* first = f.geom.Element(1);

  ASSERT_TRUE(f.sketch.OpenSketchFile(Data("accepted_contours.geo")));
  EXPECT_EQ(f.sketch.ElementCount, 7);
  EXPECT_EQ(fuzz::sketchfile::Geom(), before);
  EXPECT_EQ(f.geom.Element(1), first);
  EXPECT_GT(f.geom.Generation, generation);
  EXPECT_EQ(f.geom.Caption, "the table's caption");
  EXPECT_EQ(f.daten.Variables[5], 42);
  EXPECT_EQ(f.geom.Busy, 0);

  // A text that does not compile, and a compilation of the main window
  // running: nothing changes.
  EXPECT_FALSE(f.sketch.OpenSketchFile(Data("refused_compile_error.geo")));
  EXPECT_EQ(fuzz::sketchfile::Geom(), before);
  EXPECT_EQ(f.geom.Caption, "the table's caption");
  f.geom.Busy = 1;
  const std::string sketchBefore = Show(f.sketch.Elements);
  EXPECT_FALSE(f.sketch.OpenSketchFile(Data("accepted_contours.geo")));
  EXPECT_EQ(f.Asked(), "The file could not be read:\r\n" + Data("accepted_contours.geo"));
  EXPECT_EQ(Show(f.sketch.Elements), sketchBefore);
  EXPECT_EQ(f.geom.Element(1), first);
  EXPECT_EQ(f.geom.Busy, 1);
}

// ---- The File menu --------------------------------------------------------

TEST(SketchFileMenu, OpenAsksForAModifiedSketchAndTakesTheChosenFile) {
  Files f;
  f.Prepare();
  const std::string before = f.State();
  const std::string path = Data("accepted_comma.ske");
  f.sketch.OpenDialog.InitialDir = "/sketches/";

  f.world.Platform.answerMessage(ui::idNo);
  f.sketch.POpenClick();
  ASSERT_EQ(f.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(f.Asked(), "Would you like to change ?");
  EXPECT_EQ(f.State(), before);

  f.world.Platform.answerMessage(ui::idYes);
  f.world.Platform.answerFile("");
  f.sketch.POpenClick();
  EXPECT_EQ(f.world.Platform.AskedLog.back().kind, "open");
  EXPECT_EQ(f.world.Platform.AskedLog.back().text, "/sketches/");
  EXPECT_EQ(f.State(), before);

  f.world.Platform.answerMessage(ui::idYes);
  f.world.Platform.answerFile(path);
  f.sketch.POpenClick();
  EXPECT_EQ(f.State(), "0 1 12.5 0 0 -0.25 0 #  # 0 " + path + " 0 0 ");

  // Not modified: no question.
  const auto asked = f.world.Platform.AskedLog.size();
  f.world.Platform.answerFile(Data("accepted_only_blank_lines.ske"));
  f.sketch.POpenClick();
  EXPECT_EQ(f.world.Platform.AskedLog.size(), asked + 1);
  EXPECT_EQ(f.sketch.ElementCount, 0);
  f.world.Platform.expectAllUsed();
}

TEST(SketchFileMenu, NewAsksThenEmptiesTheSketchAndItsNames) {
  Files f;
  f.Prepare();
  f.sketch.OpenDialog.FileName = "a.ske";
  f.sketch.SaveDialog.FileName = "b.ske";
  const std::string before = f.State();
  f.world.Platform.answerMessage(ui::idNo);
  f.sketch.PNewClick();
  EXPECT_EQ(f.Asked(), "Would you like to change ?");
  EXPECT_EQ(f.State(), before);

  f.world.Platform.answerMessage(ui::idYes);
  f.sketch.PNewClick();
  EXPECT_EQ(f.world.Platform.AskedLog.size(), 2u);  // "Удалить все" ("Delete all") asks nothing
  EXPECT_EQ(f.sketch.ElementCount, 0);
  EXPECT_EQ(f.sketch.RestoreCount, 0);
  EXPECT_EQ(f.sketch.CommandCode, 0);
  EXPECT_EQ(f.sketch.SketchFileName, "");
  EXPECT_EQ(f.sketch.OpenDialog.FileName, "");
  EXPECT_EQ(f.sketch.SaveDialog.FileName, "");
  EXPECT_FALSE(f.sketch.Modified);

  // Save after New asks for a file name.
  f.world.Platform.answerFile("");
  f.sketch.PSaveClick();
  ASSERT_FALSE(f.world.Platform.AskedLog.empty());
  EXPECT_EQ(f.world.Platform.AskedLog.back().kind, "save");
  f.world.Platform.expectAllUsed();
}

TEST(SketchFileMenu, SaveWritesToTheSketchsFileOnlyWhileItExists) {
  Files f;
  f.Add(0, 1, {1, 2, 3, 4, 0});
  const std::string path = f.temp.path("mine.ske");
  WriteFile(path, "old\r\n");
  f.sketch.SketchFileName = path;
  f.sketch.PSaveClick();
  EXPECT_TRUE(f.world.Platform.AskedLog.empty());
  EXPECT_EQ(FileBytes(path), "0 1 1 2 3 4 0  0\r\n");
  EXPECT_FALSE(f.sketch.Modified);

  std::filesystem::remove(path);
  f.Add(0, 1, {5, 6, 7, 8, 0});
  const std::string other = f.temp.path("other.ske");
  f.world.Platform.answerFile(other);
  f.sketch.PSaveClick();
  ASSERT_FALSE(f.world.Platform.AskedLog.empty());
  EXPECT_EQ(f.world.Platform.AskedLog.back().kind, "save");
  EXPECT_FALSE(textfile::FileExists(path));
  EXPECT_EQ(FileBytes(other), "0 1 1 2 3 4 0  0\r\n0 1 5 6 7 8 0  0\r\n");
  EXPECT_EQ(f.sketch.SketchFileName, other);
  f.world.Platform.expectAllUsed();
}

TEST(SketchFileMenu, SaveAsAsksBeforeReplacingAFile) {
  Files f;
  f.Add(0, 1, {1, 2, 3, 4, 0});
  const std::string path = f.temp.path("there.ske");
  WriteFile(path, "old\r\n");

  f.world.Platform.answerFile("");
  f.sketch.PSaveAsClick();
  EXPECT_TRUE(f.sketch.Modified);

  f.world.Platform.answerFile(path);
  f.world.Platform.answerMessage(ui::idNo);
  f.sketch.PSaveAsClick();
  EXPECT_EQ(f.Asked(), path + "\r\nAre you sure you want to replace the file?");
  EXPECT_EQ(FileBytes(path), "old\r\n");
  EXPECT_EQ(f.sketch.SketchFileName, "");
  EXPECT_TRUE(f.sketch.Modified);

  f.world.Platform.answerFile(path);
  f.world.Platform.answerMessage(ui::idYes);
  f.sketch.PSaveAsClick();
  EXPECT_EQ(FileBytes(path), "0 1 1 2 3 4 0  0\r\n");
  EXPECT_EQ(f.sketch.SketchFileName, path);
  EXPECT_FALSE(f.sketch.Modified);
  f.world.Platform.expectAllUsed();
}

TEST(SketchFileMenu, TheFolderCommandSetsWhereBothDialogsStart) {
  Files f;
  const std::string start = f.temp.path("start"), chosen = f.temp.path("chosen");
  std::filesystem::create_directories(start);
  f.settings.PathSketch = start;
  f.settings.PathProject = "/projects/";
  f.sketch.OpenDialog.FileName = "a.ske";
  f.sketch.SaveDialog.FileName = "b.ske";
  f.world.Platform.answerFolder(chosen);
  f.sketch.FilesFolderClick();
  ASSERT_FALSE(f.world.Platform.AskedLog.empty());
  EXPECT_EQ(f.world.Platform.AskedLog.back().kind, "folder");
  EXPECT_EQ(f.world.Platform.AskedLog.back().text, start);
  EXPECT_EQ(f.settings.PathSketch, chosen + "/");
  for (const ui::FileDialog* d : {&f.sketch.OpenDialog, &f.sketch.SaveDialog}) {
    EXPECT_EQ(d->InitialDir, chosen + "/");
    EXPECT_EQ(d->FileName, "");
  }
  f.world.Platform.answerFolder("");
  f.sketch.FilesFolderClick();
  EXPECT_EQ(f.settings.PathSketch, "");
  EXPECT_EQ(f.sketch.OpenDialog.InitialDir, "/projects/");
  EXPECT_EQ(f.sketch.SaveDialog.InitialDir, "/projects/");
  f.world.Platform.expectAllUsed();
}

// ---- Fuzz inputs ---------------------------------------------------------

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The fixtures above (a sketch file or a contour text by their extension)
// and the inputs kept from the fuzz target run through the target's checks.
TEST(SketchFuzzInputs, Replay) {
  fuzz::OnBroken = [](const char* what) { throw Broken(what); };
  namespace fs = std::filesystem;
  int replayed = 0;
  auto replay = [&replayed](const fs::path& file, const std::string& bytes) {
    SketchForms f;
    try {
      fuzz::SketchFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const Broken& broken) {
      ADD_FAILURE() << file << ": " << broken.what();
    }
    ++replayed;
  };
  for (const auto& entry : fs::directory_iterator(Data("")))
    replay(entry.path(), (entry.path().extension() == ".geo" ? "\1" : std::string(1, '\0')) +
                             FileBytes(entry.path().string()));
  const fs::path kept = fs::path(ZARNO_TEST_DATA) / "fuzz" / "sketch_file";
  if (fs::is_directory(kept))
    for (const auto& entry : fs::directory_iterator(kept)) replay(entry.path(), FileBytes(entry.path().string()));
  EXPECT_GE(replayed, 19);
}

}  // namespace sketch_file_test
