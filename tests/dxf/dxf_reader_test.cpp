// Opening and reading DXF files: refusals, progress and cancel, one read at
// a time, the messages of a thinned or cut read, the scanner's sections,
// layers, line types and records, and the drawings that CAD programs write.
#include "dxf/dxf_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/form_commands.h"
#include "ui/testing/test_platform.h"
#include "core/settings_form.h"
#include "dxf_test_helpers.h"

namespace dxf_reader_test {

using dxftest::Entities;
using dxftest::Fixture;
using dxftest::Joined;
using dxftest::Lines;
using dxftest::Store;
using dxftest::Pairs;
using dxftest::operator+;

// Sets up the DXF window together with the settings and data forms it is created beside. The
// members are initialised in declaration order, so world must come before the three create calls
// that bind the references. The view records the window's repaints.
struct Program {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaDxf& dxf = world.create<TFormaDxf>();
  // RecordingView counts the DXF window's repaints. Tests read Repaints before a call and compare
  // it afterwards to see whether that call repainted once or not at all.
  ui::testing::RecordingView view{dxf};

  // Language 1 gives the English message texts that MessagesInEveryLanguage checks word for word.
  // Expectations built from settings.Messages follow whichever language is set, so they still
  // match after SetLanguage.
  Program() { settings.SetLanguage(1); }

  // Writes the bytes under the world's directory and returns the full path, so a test can pass the
  // result straight to OpenDxfFile or ReadDxfFile.
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFile(world.path(name), bytes);
    return world.path(name);
  }
  // The messages shown, in order.
  std::vector<std::string> Messages() const {
    // Copies the text of each entry in the platform's ask log. Tests clear AskedLog before each
    // case, so only that case's messages are compared.
    std::vector<std::string> texts;
    for (const auto& a : world.Platform.AskedLog) texts.push_back(a.text);
    return texts;
  }
};

// One LINE on layer 0 from (0, 0) to (1, 1), wrapped by Entities into an ENTITIES section. It is
// the smallest drawing that stores exactly one element.
const std::string kLine = Entities({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"});

// Covers three refused paths: a missing file, a .txt name and a path naming no file. Each must
// fail, leave the loaded line and the caption untouched, and show exactly one InvalidFormat
// message. A .dxf extension is accepted in either case.
TEST(DxfOpen, RefusedFilesChangeNothingAndSaySo) {
  Program p;
  const std::string good = p.Write("good.dxf", kLine);
  const std::string text = p.Write("good.txt", kLine);
  const std::string lower = p.Write("lower.dxf", kLine);
  const std::string upper = p.Write("UPPER.DXF", kLine);
  // The state is set up with ReadDxfFile and the caption is set by hand, so that the refused opens
  // can be seen to leave both alone.
  ASSERT_TRUE(p.dxf.ReadDxfFile(good));
  ASSERT_EQ(p.dxf.ElementCount, 1);
  p.dxf.CaptionPath = " | " + good;
  for (const std::string& refused : {p.world.path("missing.dxf"), text, p.world.path("")}) {
    p.world.Platform.AskedLog.clear();
    EXPECT_FALSE(p.dxf.OpenDxfFile(refused)) << refused;
    EXPECT_EQ(p.dxf.ElementCount, 1) << refused;
    EXPECT_EQ(p.dxf.CaptionPath, " | " + good) << refused;
    EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.InvalidFormat}) << refused;
  }
  // The count stays 1 rather than growing to 2: an accepted open clears the earlier drawing before
  // reading. Its caption becomes " | " plus the opened path.
  for (const std::string& accepted : {lower, upper}) {
    p.world.Platform.AskedLog.clear();
    EXPECT_TRUE(p.dxf.OpenDxfFile(accepted)) << accepted;
    EXPECT_EQ(p.dxf.ElementCount, 1) << accepted;
    EXPECT_EQ(p.dxf.CaptionPath, " | " + accepted);
    EXPECT_TRUE(p.Messages().empty()) << accepted;
  }
}

// Opening the same file twice still gives one element, because each open clears first. With PTest
// checked, the open adds to the drawing instead, giving 2, and unchecks PTest so that the next
// open clears again.
TEST(DxfOpen, ClearsFirstUnlessFilesAreCompared) {
  Program p;
  const std::string file = p.Write("a.dxf", kLine);
  p.dxf.OpenDxfFile(file);
  p.dxf.OpenDxfFile(file);
  EXPECT_EQ(p.dxf.ElementCount, 1);
  p.dxf.PTest.Checked = true;
  p.dxf.OpenDxfFile(file);
  EXPECT_EQ(p.dxf.ElementCount, 2);
  EXPECT_FALSE(p.dxf.PTest.Checked);
  // A file that stores nothing leaves the drawing cleared and says so.
  const std::string empty = p.Write("empty.dxf", Entities({"0", "CIRCLE", "8", "0"}));
  // Unlike the refused files above, this open clears the drawing before it fails, so the count
  // drops to 0. The caption still names the last file that loaded.
  EXPECT_FALSE(p.dxf.OpenDxfFile(empty));
  EXPECT_EQ(p.dxf.ElementCount, 0);
  EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.InvalidFormat});
  EXPECT_EQ(p.dxf.CaptionPath, " | " + file);
}

// CmdOpenDxf takes its path from Application.HintText. While the window is hidden, the command
// reads nothing and does not repaint. Once the window is shown, the same command loads the line
// and repaints.
TEST(DxfOpen, TheFileManagerOpensADrawingOnlyInAShownWindow) {
  Program p;
  Application.HintText = p.Write("a.dxf", kLine);
  const int repaints = p.view.Repaints;
  p.dxf.HandleFormCommand(CmdOpenDxf);
  EXPECT_EQ(p.dxf.ElementCount, 0);
  EXPECT_EQ(p.view.Repaints, repaints);
  p.dxf.Show();
  p.dxf.HandleFormCommand(CmdOpenDxf);
  EXPECT_EQ(p.dxf.ElementCount, 1);
  EXPECT_TRUE(p.dxf.Visible());
  EXPECT_GT(p.view.Repaints, repaints);
}

// The end step runs on every path: the read's lists are gone, the three
// filters unchecked, texts enabled only when there are some, the progress
// bar hidden and the parent button as it was.
void ExpectEndStep(const TFormaDxf& dxf, bool parentDown, const std::string& name) {
  // Loading back at 0 is what lets a later open run. During a read it is 1, and OneReadAtATime
  // shows nested opens refused then.
  EXPECT_EQ(dxf.Loading, 0) << name;
  EXPECT_EQ(dxf.BlockCount, 0) << name;
  EXPECT_EQ(dxf.InsertCount, 0) << name;
  EXPECT_EQ(dxf.ViewportCount, 0) << name;
  EXPECT_TRUE(dxf.FileLines.empty()) << name;
  EXPECT_FALSE(dxf.ActionEnabledCircle.Checked || dxf.ActionEnabledDimension.Checked ||
               dxf.ActionEnabledLine.Checked)
      << name;
  EXPECT_EQ(dxf.ActionEnabledText.Enabled, dxf.TextCount > 0) << name;
  EXPECT_FALSE(dxf.ProgressBar.Visible) << name;
  // While a read runs, SpeedButtonParent is unchecked and disabled, as the pump check in
  // ProgressInTenthsWhileTheReadRuns sees. The end step restores its checked state and always
  // enables it.
  EXPECT_EQ(dxf.SpeedButtonParent.Checked, parentDown) << name;
  EXPECT_TRUE(dxf.SpeedButtonParent.Enabled) << name;
}

// Four ends of a read: no file, nine lines whose last pair lacks its value, ten lines that still
// store nothing, and one stored line. Each runs with the parent button both down and up. The
// button is disabled and the three filters checked beforehand, so the end step can be seen to undo
// them. Every path repaints exactly once.
TEST(DxfRead, RefusalsAndReadsEndAlike) {
  struct Case {
    const char* name;
    std::string bytes;  // "<missing>" for no file
    bool stored;
  } cases[] = {
      {"missing file", "<missing>", false},
      {"nine lines", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20", false},
      {"ten lines, nothing stored", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0", false},
      {"a line", kLine, true},
  };
  for (const Case& c : cases) {
    for (bool parentDown : {true, false}) {
      Program p;
      // The "<missing>" marker selects a path where no file was written.
      const std::string path = std::string(c.bytes) == "<missing>" ? p.world.path("none.dxf") : p.Write("f.dxf", c.bytes);
      p.dxf.SpeedButtonParent.Checked = parentDown;
      p.dxf.SpeedButtonParent.Enabled = false;
      p.dxf.ActionEnabledCircle.Checked = p.dxf.ActionEnabledDimension.Checked = p.dxf.ActionEnabledLine.Checked = true;
      const int repaints = p.view.Repaints;
      EXPECT_EQ(p.dxf.ReadDxfFile(path), c.stored) << c.name;
      ExpectEndStep(p.dxf, parentDown, c.name);
      EXPECT_EQ(p.view.Repaints, repaints + 1) << c.name;
    }
  }
}

// A drawing of n lines, each its own LINE entity.
std::string ManyLines(int n) {
  // Each LINE gives 12 lines of pairs. Entities adds four head lines (SECTION, ENTITIES) and four
  // tail lines (ENDSEC, EOF), as the count in the next test spells out.
  Pairs pairs;
  for (int i = 0; i < n; ++i) {
    const std::string y = std::to_string(i);
    pairs.insert(pairs.end(), {"0", "LINE", "8", "0", "10", "0", "20", y, "11", "1", "21", y});
  }
  return Entities(pairs);
}

TEST(DxfRead, ProgressInTenthsWhileTheReadRuns) {
  Program p;
  const std::string drawing = ManyLines(100);
  // For 100 lines this is 4 + 1200 + 4 = 1208 lines, and the bar's maximum is expected at lines -
  // 3 = 1205.
  const int lines = 4 + 100 * 12 + 4;
  std::vector<int> positions;
  bool seenRunning = false;
  // A hook on each of the first 20 pumps samples the bar position and checks the running state.
  // Those are the moments when the read yields to the event loop.
  for (int pump = 1; pump <= 20; ++pump)
    p.world.Platform.onPump(pump, [&] {
      positions.push_back(p.dxf.ProgressBar.Position);
      seenRunning = p.dxf.Loading == 1 && p.dxf.ProgressBar.Visible && !p.dxf.SpeedButtonParent.Enabled &&
                    !p.dxf.SpeedButtonParent.Checked && p.dxf.ProgressBar.Max == lines - 3;
    });
  ASSERT_TRUE(p.dxf.ReadDxfBytes(drawing));
  EXPECT_TRUE(seenRunning);
  ASSERT_FALSE(positions.empty());
  // Each position is a line's, and it moves only by more than a tenth.
  int last = 0;
  for (int position : positions) {
    // (lines - 3) / 10 is 1205 / 10 = 120 in integer division. Each sampled position either
    // repeats the last one or has moved by more than 120 lines, so the bar is set at most about
    // ten times over the read.
    EXPECT_TRUE(position == last || position - last > (lines - 3) / 10) << position;
    last = position;
  }
  EXPECT_GT(last, 0);
  EXPECT_EQ(p.dxf.ElementCount, 100);
}

// Hiding the progress bar at the third pump cancels the read. It still returns true and keeps the
// lines read so far, strictly between 0 and 1000. The usual end step runs and no message is shown.
TEST(DxfRead, HidingTheProgressBarStopsTheRead) {
  Program p;
  p.world.Platform.onPump(3, [&] { p.dxf.ProgressBar.Visible = false; });
  EXPECT_TRUE(p.dxf.ReadDxfBytes(ManyLines(1000)));
  EXPECT_GT(p.dxf.ElementCount, 0);
  EXPECT_LT(p.dxf.ElementCount, 1000);
  ExpectEndStep(p.dxf, true, "cancelled");
  EXPECT_TRUE(p.Messages().empty());
}

TEST(DxfRead, OneReadAtATime) {
  Program p;
  const std::string other = p.Write("other.dxf", kLine);
  bool refused = false;
  // At the second pump, while 300 lines are being read, both a nested open and a nested read of
  // another file must fail. Neither may touch the count, stop the running read or show a message.
  p.world.Platform.onPump(2, [&] {
    const std::int32_t count = p.dxf.ElementCount;
    // An open from a pumped event changes nothing and the read goes on.
    refused = !p.dxf.OpenDxfFile(other) && !p.dxf.ReadDxfFile(other) && p.dxf.ElementCount == count &&
              p.dxf.Loading == 1 && p.dxf.ProgressBar.Visible && p.Messages().empty();
  });
  EXPECT_TRUE(p.dxf.ReadDxfBytes(ManyLines(300)));
  EXPECT_TRUE(refused);
  // The outer read is unharmed by the refused nested calls and stores all 300 lines.
  EXPECT_EQ(p.dxf.ElementCount, 300);
}

TEST(DxfRead, AFullStoreKeepsWhatWasReadAndSaysWhere) {
  Program p;
  Pairs pairs;
  // MaxTexts + 1 TEXT entities of 10 lines each, named T0, T1 and so on. The last of them cannot
  // fit in the text store.
  for (int i = 0; i <= TFormaDxf::MaxTexts; ++i)
    pairs.insert(pairs.end(), {"0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "T" + std::to_string(i)});
  const std::string drawing = Entities(pairs);
  EXPECT_TRUE(p.dxf.ReadDxfBytes(drawing));
  EXPECT_EQ(p.dxf.TextCount, TFormaDxf::MaxTexts);
  // Texts is indexed from 1, so slot MaxTexts holds the text numbered MaxTexts - 1. With a limit
  // of 100,000 that is "T99999".
  EXPECT_EQ(p.dxf.Texts.at(TFormaDxf::MaxTexts)->Text, "T99999");
  // The text that did not fit ends at line 4 + 100,000 × 10 + 10.
  EXPECT_EQ(p.dxf.ReadReport.StoreFullLine, 1000013);
  EXPECT_TRUE(p.dxf.ReadReport.TextsFull);
  // The message is the store-full text followed by the limit and the line where reading stopped.
  EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.DxfTextStoreFull + " 100000, 1000013"});
  ExpectEndStep(p.dxf, true, "full");
}

// The 100,001st text is a paragraph of an MTEXT: the store that filled is
// the texts', and the message names it.
TEST(DxfRead, AnMTextSplitBeyondTheTextStoreNamesTheTextStore) {
  Program p;
  // Ten MTEXTs of 10,001 paragraphs: their content comes in parts of 250
  // characters, the last part as code 1.
  std::string paragraphs;
  // Each "x\P" is one paragraph, so 10,001 of them make 30,003 characters for a single MTEXT.
  for (int i = 0; i <= 10000; ++i) paragraphs += "x\\P";
  Pairs pairs;
  std::int64_t lastCodeOne = 0;
  // Ten MTEXTs of 10,001 paragraphs would give 100,010 texts. The store fills during the tenth,
  // after 9 × 10,001 = 90,009 texts from the first nine.
  for (int m = 0; m < 10; ++m) {
    pairs.insert(pairs.end(), {"0", "MTEXT", "100", "AcDbEntity", "8", "0", "100", "AcDbMText", "10", "0", "20",
                               std::to_string(m), "40", "1"});
    // 30,003 characters in parts of 250 make 121 pairs: 120 of code 3 and a last code 1 pair
    // holding 3 characters.
    for (std::size_t at = 0; at < paragraphs.size(); at += 250) {
      const bool last = at + 250 >= paragraphs.size();
      pairs.insert(pairs.end(), {last ? "1" : "3", paragraphs.substr(at, 250)});
      // The code line of the pair, counted from 1 after the four lines of
      // the section's head.
      if (last) lastCodeOne = 4 + static_cast<std::int64_t>(pairs.size()) - 1;
    }
  }
  EXPECT_TRUE(p.dxf.ReadDxfBytes(Entities(pairs)));
  EXPECT_EQ(p.dxf.TextCount, TFormaDxf::MaxTexts);
  // No entity here is a drawing element, so everything went to the text store and the element
  // count stays 0.
  EXPECT_EQ(p.dxf.ElementCount, 0);
  EXPECT_TRUE(p.dxf.ReadReport.TextsFull);
  EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.DxfTextStoreFull + " 100000, " +
                                                   std::to_string(lastCodeOne)});
}

// A drawing whose every entity lies in another plane is a drawing the
// reader read, not a file of an invalid format; one with an entity left
// says what it left out.
TEST(DxfOpen, ADrawingWhollyInAnotherPlaneSaysSo) {
  Program p;
  // Codes 210–230 give the circle an extrusion direction of (0, 0.6, 0.8), off the Z axis.
  const Pairs tilted = {"0", "CIRCLE", "100", "AcDbEntity", "8", "0", "100", "AcDbCircle", "10", "10", "20", "5",
                        "40", "2", "210", "0", "220", "0.6", "230", "0.8"};
  const Pairs line = {"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"};
  struct Case {
    const char* name;
    std::string file;
    bool loaded;
    std::vector<std::string> messages;
  } cases[] = {
      {"a fixture written by ezdxf", Fixture("tilted_r2000.dxf"), false,
       {p.settings.Messages.DxfNothingInPlane + " 3, 1771"}},
      {"one circle", p.Write("circle.dxf", Entities(tilted)), false, {p.settings.Messages.DxfNothingInPlane + " 1, 5"}},
      {"a line left", p.Write("line.dxf", Entities(tilted + line)), true, {p.settings.Messages.DxfOtherPlane + " 1, 5"}},
      {"nothing at all", p.Write("empty.dxf", Entities({"999", "a comment", "999", "and another"})), false,
       {p.settings.Messages.InvalidFormat}},
  };
  // One Program serves every case, so the ask log is cleared first to compare only that case's
  // messages.
  for (const Case& c : cases) {
    p.world.Platform.AskedLog.clear();
    // The numbers after each message are a count and a line. The lone circle gives "1, 5": one
    // entity, whose "0" line follows the four head lines. A drawing of only comments stores
    // nothing and gets the plain invalid-format message instead.
    EXPECT_EQ(p.dxf.OpenDxfFile(c.file), c.loaded) << c.name;
    EXPECT_EQ(p.Messages(), c.messages) << c.name;
  }
}

TEST(DxfRead, MessagesInEveryLanguage) {
  Program p;
  // Every language must give non-empty texts, and pairs of different situations must not share
  // one. Only language 1 is then checked word for word.
  for (int language : {0, 1, 2}) {
    p.settings.SetLanguage(language);
    EXPECT_FALSE(p.settings.Messages.DxfEntitiesSkipped.empty());
    EXPECT_FALSE(p.settings.Messages.DxfStoreFull.empty());
    EXPECT_FALSE(p.settings.Messages.DxfTextStoreFull.empty());
    EXPECT_NE(p.settings.Messages.DxfEntitiesSkipped, p.settings.Messages.DxfStoreFull);
    EXPECT_NE(p.settings.Messages.DxfStoreFull, p.settings.Messages.DxfTextStoreFull);
    EXPECT_FALSE(p.settings.Messages.DxfNothingInPlane.empty());
    EXPECT_NE(p.settings.Messages.DxfNothingInPlane, p.settings.Messages.DxfOtherPlane);
  }
  p.settings.SetLanguage(1);
  EXPECT_EQ(p.settings.Messages.DxfStoreFull,
            "The drawing was read only in part: its store of elements is full (limit, line where reading stopped):");
  EXPECT_EQ(p.settings.Messages.DxfTextStoreFull,
            "The drawing was read only in part: its store of texts is full (limit, line where reading stopped):");
}

// Bad input: each file is read as far as it is sound, and says what it left
// out when it stored something.
TEST(DxfRead, BadInputIsReadAsFarAsItIsSound) {
  // Builds a LINE from (0, 0) to (x2, 1) without a layer. Only its x2 value varies between cases.
  const auto line = [](const std::string& x2) {
    return Pairs{"0", "LINE", "10", "0", "20", "0", "11", x2, "21", "1"};
  };
  std::string garbage;
  // A fixed, repeatable sequence of 2000 bytes that forms no DXF pairs.
  for (int i = 0; i < 2000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  // Mixes CR LF, lone CR and lone LF line ends in one file. It must still read as the single LINE
  // (0, 0)–(3, 4).
  std::string mixed = "0\r\nSECTION\r2\nENTITIES\r\n0\nLINE\r\n10\r0\n20\n0\r\n11\r\n3\r21\n4\r\n0\nENDSEC\r0\nEOF";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> store;
    std::int32_t skipped;
    std::int64_t firstSkippedLine;
  } cases[] = {
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + garbage, {}, 1, 1},
      {"empty", "", {}, 0, 0},
      {"garbage", garbage, {}, 1, 1},
      {"code that is no integer", Lines(Pairs{"0", "SECTION", "2", "ENTITIES"} + line("1") + Pairs{"x"} + line("2")),
       {"line 0 0 1 1 0"}, 1, 15},
      {"truncated last pair", Lines(Pairs{"0", "SECTION", "2", "ENTITIES"} + line("1") + Pairs{"0", "LINE", "10"}),
       {"line 0 0 1 1 0"}, 1, 17},
      {"values that are no numbers",
       Entities(line("nan") + line("inf") + line("1e400") + line("12abc") + line("1e15") + line("5")),
       {"line 0 0 5 1 0"}, 5, 12},
      {"bulge 1e300", Entities({"0", "LWPOLYLINE", "100", "AcDbPolyline", "70", "0", "10", "0", "20", "0", "42",
                                "1e300", "10", "1", "20", "0"}),
       {"line 0 0 1 0 0"}, 1, 16},
      {"three-cornered solid", Entities({"0", "SOLID", "100", "AcDbTrace", "10", "0", "20", "0", "11", "1", "21",
                                         "0", "12", "1", "22", "1"}),
       {"line 0 0 1 0 0", "line 1 0 1 1 0", "line 1 1 0 0 0"}, 0, 0},
      {"dimension without block name",
       Entities(Pairs{"0", "DIMENSION", "100", "AcDbDimension", "10", "0", "20", "0"} + line("1")),
       {"line 0 0 1 1 0"}, 0, 0},
      {"insert of a block never defined",
       Entities(Pairs{"0", "INSERT", "100", "AcDbBlockReference", "2", "NOWHERE", "10", "5", "20", "5"} + line("1")),
       {"line 0 0 1 1 0"}, 0, 0},
      {"line ends mixed", mixed, {"line 0 0 3 4 0"}, 0, 0},
  };
  for (const Case& c : cases) {
    Program p;
    const bool stored = p.dxf.ReadDxfBytes(c.bytes);
    // A read reports success exactly when something was stored. Binary and garbage input therefore
    // return false even though one skip is counted.
    EXPECT_EQ(stored, !c.store.empty()) << c.name;
    EXPECT_EQ(Joined(Store(p.dxf)), Joined(c.store)) << c.name;
    EXPECT_EQ(p.dxf.ReadReport.Skipped, c.skipped) << c.name;
    EXPECT_EQ(p.dxf.ReadReport.FirstSkippedLine, c.firstSkippedLine) << c.name;
    std::vector<std::string> told;
    // The skipped-entities message is shown only when something was stored as well. A read that
    // stored nothing shows no skip message.
    if (stored && c.skipped > 0)
      told.push_back(p.settings.Messages.DxfEntitiesSkipped + " " + std::to_string(c.skipped) + ", " +
                     std::to_string(c.firstSkippedLine));
    EXPECT_EQ(p.Messages(), told) << c.name;
    EXPECT_EQ(p.dxf.Loading, 0) << c.name;
  }
}

TEST(DxfRead, TheMtextOfTwentyThousandBreaks) {
  std::string breaks;
  // 20,000 breaks between "X" and "Y" would give 20,001 paragraphs, but the test expects the split
  // to stop at 10,001.
  for (int i = 0; i < 20000; ++i) breaks += "\\P";
  TFormaDxf dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(Entities({"0", "MTEXT", "100", "AcDbMText", "10", "0", "20", "0", "40", "1", "71",
                                         "1", "1", "X" + breaks + "Y"})));
  // Of its ten thousand and one lines the blank ones go; the last keeps the
  // breaks it could not split, which no ";" ends.
  EXPECT_EQ(dxf.TextCount, 2);
  EXPECT_EQ(dxf.Texts.at(1)->Text, "X");
  // 2 × 10000 + 1 = 20,001 characters. The 9,999 empty pieces after "X" used up 10,000 breaks; the
  // rest, 10,000 breaks of two characters each plus "Y", stays as one text.
  EXPECT_EQ(dxf.Texts.at(2)->Text.size(), 2 * 10000 + 1);
}

TEST(DxfScan, CodePageFromTheHeader) {
  struct Case {
    std::string page;
    std::int32_t codePage;
  } cases[] = {{"ANSI_1251", 1251}, {"ansi_1252", 1252}, {"ANSI_1250", 0}, {"UTF8", 0}};
  // ANSI_1251 and ansi_1252 map to their pages regardless of case, while any other name gives 0.
  // Only the HEADER value counts; the same variable inside ENTITIES is ignored.
  for (const Case& c : cases) {
    TFormaDxf dxf;
    const Pairs header = {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$DWGCODEPAGE",
                          "3", c.page, "0", "ENDSEC"};
    // After the header the same value changes nothing.
    const Pairs entities = {"0", "SECTION", "2", "ENTITIES", "9", "$DWGCODEPAGE", "3", "ANSI_1251", "0", "LINE",
                            "10", "0", "20", "0", "11", "1", "21", "1", "0", "ENDSEC", "0", "EOF"};
    ASSERT_TRUE(dxf.ReadDxfBytes(Lines(header + entities))) << c.page;
    EXPECT_EQ(dxf.CodePage, c.codePage) << c.page;
  }
}

TEST(DxfScan, LayersAndLineTypesBelongToTheirEntity) {
  // Builds a LINE whose own codes come between the AcDbEntity and AcDbLine markers.
  const auto line = [](const Pairs& own) {
    return Pairs{"0", "LINE", "100", "AcDbEntity"} + own + Pairs{"100", "AcDbLine", "10", "0", "20", "0", "11", "1",
                                                                  "21", "1"};
  };
  const Pairs pairs = line({"8", "Cut", "6", "DASHED"}) + line({"8", "0"}) + line({}) + line({"6", "HIDDEN2"}) +
                      line({"6", "PHANTOMX2"}) + line({"6", "K5LT_REINFORCED"}) + line({"6", "K5LT_THIN"}) +
                      line({"6", "CENTER"}) + line({"6", "BYLAYER"}) + line({"  8", "  Kontur  ", " 6", "dashdot"});
  TFormaDxf dxf;
  // The expected list shows the rules. Layer names are upper-cased and trimmed, and codes with
  // leading blanks still count. A layer is listed only when the entity names one. Each known
  // line-type name maps to its class, matched regardless of case, and BYLAYER adds none.
  ASSERT_TRUE(dxf.ReadDxfBytes(Entities(pairs)));
  EXPECT_EQ(Joined(Store(dxf)), Joined({"line 0 0 1 1 0 layer CUT class 1", "line 0 0 1 1 0 layer 0",
                                        "line 0 0 1 1 0", "line 0 0 1 1 0 class 2", "line 0 0 1 1 0 class 4",
                                        "line 0 0 1 1 0 class 6", "line 0 0 1 1 0 class 8",
                                        "line 0 0 1 1 0 class 3", "line 0 0 1 1 0",
                                        "line 0 0 1 1 0 layer KONTUR class 3"}));
}

TEST(DxfScan, TheEndOfTheEntitiesEndsTheScan) {
  // ENTITIES may come first; what follows its end is not read.
  TFormaDxf dxf;
  // The scan stops at the ENDSEC of ENTITIES, so the line in the BLOCKS section after it is never
  // stored.
  ASSERT_TRUE(dxf.ReadDxfBytes(Lines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "0", "20", "0", "11", "1",
                                      "21", "1", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS", "0", "LINE", "10",
                                      "5", "20", "5", "11", "6", "21", "6", "0", "ENDSEC", "0", "EOF"})));
  EXPECT_EQ(Joined(Store(dxf)), Joined({"line 0 0 1 1 0"}));
  // Nothing before the first section is read.
  TFormaDxf header;
  // Entities inside HEADER are not stored, so a file that has only a HEADER section reads as
  // storing nothing.
  EXPECT_FALSE(header.ReadDxfBytes(Lines({"0", "SECTION", "2", "HEADER", "0", "LINE", "10", "0", "20", "0", "11",
                                          "1", "21", "1", "0", "ENDSEC", "0", "EOF"})));
}

// The read's own lists, seen before its end step empties them.
struct Scanned {
  // Runs DxfReader on FileLines directly and skips the end step that empties the lists. That
  // leaves blocks, inserts and viewports open to inspection; Run takes the file's line count.
  TFormaDxf dxf;
  explicit Scanned(const std::string& drawing) {
    dxf.FileLines = drawing;
    dxf::DxfReader(dxf).Run(dxf::CountLines(drawing));
  }
  std::vector<std::string> Inserts() const {
    std::vector<std::string> out;
    // Inserts is indexed from 1 up to InsertCount. Each record is flattened into one line with its
    // owner block, name, place, scale, turn, reference point and Viewport value.
    for (std::int32_t i = 1; i <= dxf.InsertCount; ++i) {
      const auto& r = *dxf.Inserts.at(i);
      out.push_back(r.OwnerBlock + ">" + r.BlockName + (r.FromDimension ? " dimension" : "") + " at " +
                    dxftest::Num(r.X) + " " + dxftest::Num(r.Y) + " scale " + dxftest::Num(r.Scale) + " " +
                    dxftest::Num(r.ScaleSignX) + " " + dxftest::Num(r.ScaleSignY) + " turn " +
                    dxftest::Num(r.Rotation) + " ref " + dxftest::Num(r.ReferenceX) + " " +
                    dxftest::Num(r.ReferenceY) + " viewports " + std::to_string(r.Viewport));
    }
    return out;
  }
};

TEST(DxfScan, BlocksAndTheirReferences) {
  const Pairs blocks = {"0", "SECTION", "2", "BLOCKS",
                        "0", "BLOCK", "8", "0", "2", "Bolt", "70", "0", "10", "1.5", "20", "2", "3", "Bolt",
                        "0", "INSERT", "8", "0", "2", "nut", "10", "1", "20", "0",
                        "0", "ENDBLK",
                        "0", "BLOCK", "2", "*D1", "70", "1", "10", "0", "20", "0", "0", "ENDBLK",
                        "0", "BLOCK", "70", "0", "0", "ENDBLK",
                        // A table is a block reference without INSERT; one
                        // in a block waits for the drawing level.
                        "0", "BLOCK", "2", "Sheet", "0", "ACAD_TABLE", "100", "AcDbEntity", "100",
                        "AcDbBlockReference", "2", "*T1", "10", "7", "20", "8", "30", "0", "100", "AcDbTable",
                        "0", "ENDBLK", "0", "ENDSEC"};
  const Pairs entities = {"0", "SECTION", "2", "ENTITIES",
                          "0", "VIEWPORT", "100", "AcDbViewport", "10", "1", "20", "2", "40", "3", "41", "4", "12",
                          "5", "22", "6", "13", "7", "23", "8", "17", "9", "27", "10", "45", "11",
                          "0", "VIEWPORT", "100", "AcDbViewport", "10", "1", "20", "2", "40", "3", "41", "4",
                          "0", "INSERT", "100", "AcDbBlockReference", "2", "Bolt", "10", "50", "20", "60", "41", "-2",
                          "42", "3", "50", "90",
                          "0", "INSERT", "2", "BOLT", "42", "3", "41", "-2", "43", "7",
                          "0", "DIMENSION", "100", "AcDbDimension", "3", "STANDARD", "2", "*d1", "10", "0", "20", "0",
                          "0", "ACAD_TABLE", "100", "AcDbEntity", "100", "AcDbBlockReference", "2", "*T2", "10",
                          "-1", "20", "-2", "100", "AcDbTable",
                          "0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1",
                          "0", "ENDSEC", "0", "EOF"};
  // Expected below: three blocks, because the BLOCK with no name is not counted, and names are
  // upper-cased. Only the first VIEWPORT, the one with codes 12 to 45, is kept. Inserts inside a
  // block name that block as owner, except the table, which is listed at drawing level. With the
  // scale codes swapped, the first drawing INSERT gets scale 3 and the second gets 2.
  Scanned s(Lines(blocks + entities));
  ASSERT_EQ(s.dxf.BlockCount, 3);
  EXPECT_EQ(s.dxf.Blocks.at(1)->Name, "BOLT");
  EXPECT_EQ(s.dxf.Blocks.at(1)->BaseX, 1.5);
  EXPECT_EQ(s.dxf.Blocks.at(1)->BaseY, 2);
  EXPECT_EQ(s.dxf.Blocks.at(2)->Name, "*D1");
  EXPECT_EQ(s.dxf.Blocks.at(3)->Name, "SHEET");
  ASSERT_EQ(s.dxf.ViewportCount, 1);
  // The stored order is codes 10, 20, 12, 22, 13, 23, 17, 27, 40, 41 and 45. For example, 40 = 3
  // comes ninth.
  EXPECT_EQ(s.dxf.Viewports.at(1)->Values, (std::array<double, 11>{1, 2, 5, 6, 7, 8, 9, 10, 3, 4, 11}));
  EXPECT_EQ(Joined(s.Inserts()),
            Joined({"BOLT>NUT at 1 0 scale 1 1 1 turn 0 ref 65535 65535 viewports 0",
                    ">*T1 at 7 8 scale 1 1 1 turn 0 ref 7 8 viewports 0",
                    ">BOLT at 50 60 scale 3 -1 1 turn 1.5708 ref 65535 65535 viewports 1",
                    ">BOLT at 0 0 scale 2 -1 1 turn 0 ref 65535 65535 viewports 1",
                    ">*D1 dimension at 0 0 scale 1 0 0 turn 0 ref 0 0 viewports 1",
                    ">*T2 at -1 -2 scale 1 1 1 turn 0 ref -1 -2 viewports 1"}));
  EXPECT_EQ(Joined(Store(s.dxf)), Joined({"line 0 0 1 1 0"}));
}

// What the CAD programs write, read whole.
TEST(DxfFixtures, DrawingsAsWritten) {
  // Elements that every entity fixture stores the same way. Each file's case appends its own
  // extras and its texts.
  const std::vector<std::string> common = {
      "line 0 0 10 5 2 layer CUT class 1",
      "arc 5 5 2 0 0 layer 0",
      "arc -10 5 1 0 0 layer 0",
      "arc 1 2 3 0 1.5708 layer 0",
      "line 0 -10 5 -10 0 layer 0",
      "arc 5 3.75 6.25 3.7851 5.6397 layer 0",
      "line 10 0 10 10 0 layer 0",
      "arc 5 13.75 6.25 5.6397 3.7851 layer 0",
      "arc 0 5 -5 1.5708 4.7124 layer 0",
      "line 0 20 10 20 0 layer 0",
      "line 10 20 10 30 0 layer 0",
  };
  const std::vector<std::string> texts = {
      "text 'Hello' 1 1 h 2.5 r 0.5236 w 0.8 layer 0",
      "text 'ENDSEC' 0 -5 h 1 r 0 w 1 layer 0",
      "text 'LINE' 0 -7 h 1 r 0 w 1 layer 0",
  };
  struct Case {
    const char* file;
    std::vector<std::string> store;
    std::int32_t codePage;
  } cases[] = {
      {"entities_r12.dxf",
       common +
           std::vector<std::string>{// Seen from below, without subclass markers too.
                                    "arc -4 0 -2 3.1416 1.5708 layer 0",
                                    // The solid's corners 1, 2, 4, 3 round it, in R12 too.
                                    "line 0 0 0 5 0 layer 0", "line 0 5 8 0 0 layer 0", "line 8 0 8 5 0 layer 0",
                                    "line 8 5 0 0 0 layer 0",
                                    // The block PIN's circle where its reference, turned by 45°, puts it.
                                    "arc 40 40 0.5 0.7854 0.7854 layer 0"} +
           texts +
           std::vector<std::string>{"text 'Default' 70 0 h 1 r 0 w 1 layer 0"},
       1252},
      {"entities_r2000.dxf",
       common + std::vector<std::string>{
                    "line 20 0 30 0 0 layer 0",
                    "line 30 0 30 10 0 layer 0",
                    "line 30 10 20 0 0 layer 0",
                    "arc -4 0 -2 3.1416 1.5708 layer 0",
                    "arc 0 0 5 0 3.1416 ellipse 0.5 1.5708 layer 0",
                    "line 0 0 0 5 0 layer 0",
                    "line 0 5 8 5 0 layer 0",
                    "line 8 5 0 0 0 layer 0",
                    // Corners 1, 2, 4, 3 round: (8, 5) then (8, 0) cross.
                    "line 0 0 0 5 0 layer 0",
                    "line 0 5 8 0 0 layer 0",
                    "line 8 0 8 5 0 layer 0",
                    "line 8 5 0 0 0 layer 0",
                    "line 0 0 5 5 0 layer 0",
                    "line 5 5 10 0 0 layer 0",
                } +
           texts +
           std::vector<std::string>{
               "text 'A' 0 0 h 2 r 0 w 1 attach -1 layer 0",
               "text 'B' 0 -3.6 h 2 r 0 w 1 attach -1 layer 0",
               "text 'C' 0 -7.2 h 2 r 0 w 1 attach -1 layer 0",
               "text 'D' 50 0 h 2 r 0 w 1 attach -7 layer 0",
               "text 'E' 50 3.6 h 2 r 0 w 1 attach -7 layer 0",
               "text 'Up' 60 0 h 1 r 1.5708 w 1 attach -1 layer 0",
               "text 'Default' 70 0 h 1 r 0 w 1 layer 0",
           },
       1252},
      {"blocks_r2000.dxf",
       {
           // The dimension's circle, of the drawing itself.
           "arc 100 0 10 0 0",
           // BOLT at (50, 50) by -2 and 3 (one scale magnitude, 3, mirrored in X), turned by 30°.
           "arc 50 50 -3 3.6652 3.6652 layer 0",
           "line 52.5981 51.5 47.4019 48.5 0 layer 0",
           // BOLT at (60, 60) as defined, less its base point (1, 2).
           "arc 60 60 1 0 0 layer 0",
           "line 59 60 61 60 0 layer 0",
           // The dimension's block in place, with the arrow block it references.
           "line 89.75 0 88.4 0 0 layer 0 additional",
           "line 89.75 0.0411 90 0 0 layer 0 additional",
           "line 90 0 89.75 -0.0411 0 layer 0 additional",
           "line 89.75 -0.0411 89.75 0.0411 0 layer 0 additional",
           "text 'D2000' 89.025 0.225 h 0.25 r 0 w 1 attach -5 layer 0",
       },
       1252},
      {"cyrillic_1251.dxf", {"line 0 0 1 0 0 layer Контур", "text 'Деталь №1' 0 0 h 2 r 0 w 1 layer Контур"}, 1251},
      // Its header names 1252; its bytes are UTF-8.
      {"cyrillic_utf8.dxf", {"line 0 0 1 0 0 layer Контур", "text 'Деталь №1' 0 0 h 2 r 0 w 1 layer Контур"}, 1252},
  };
  // Each fixture must store exactly its list and report its code page. Only blocks_r2000.dxf, with
  // its BOLT placed by -2 and 3, shows the unequal-scale message with the count 1.
  for (const Case& c : cases) {
    Program p;
    ASSERT_TRUE(p.dxf.ReadDxfFile(Fixture(c.file))) << c.file;
    EXPECT_EQ(Joined(Store(p.dxf)), Joined(c.store)) << c.file;
    EXPECT_EQ(p.dxf.CodePage, c.codePage) << c.file;
    // BOLT placed by -2 and 3 is copied with one scale, and the load says so.
    const std::vector<std::string> told =
        std::string(c.file) == "blocks_r2000.dxf" ? std::vector<std::string>{p.settings.Messages.DxfUnequalScale + " 1"}
                                                   : std::vector<std::string>{};
    EXPECT_EQ(p.Messages(), told) << c.file;
  }
}

TEST(DxfFixtures, EightBitTextsInTheInterfaceCodePage) {
  // A file that names no code page and is no UTF-8 reads its 8-bit texts in
  // the interface language's code page.
  const std::string drawing = Entities({"0", "TEXT", "8", "Gr\xF6\xDF" "e", "10", "0", "20", "0", "40", "1", "1",
                                        "\xC4\xE4"});
  // The same bytes give different letters in languages 1 and 2, as the two expected lines show.
  // The layer name is upper-cased in both.
  for (int language : {1, 2}) {
    Program p;
    p.settings.SetLanguage(language);
    ASSERT_TRUE(p.dxf.ReadDxfBytes(drawing));
    EXPECT_EQ(Joined(Store(p.dxf)), language == 1 ? "text 'Ää' 0 0 h 1 r 0 w 1 layer GRößE\n"
                                                   : "text 'Дд' 0 0 h 1 r 0 w 1 layer GRцЯE\n");
  }
}

TEST(DxfFixtures, TheReadListsTheHoles) {
  TFormaDxf dxf;
  // After reading blocks_r2000.dxf, the list box holds "20", "6" and "2" in that order, and the
  // diameter search is enabled.
  ASSERT_TRUE(dxf.ReadDxfFile(Fixture("blocks_r2000.dxf")));
  EXPECT_EQ(dxf.ListBox.Items, (std::vector<std::string>{"20", "6", "2"}));
  EXPECT_TRUE(dxf.ActionSearchDiam.Enabled);
}

}  // namespace dxf_reader_test

namespace dxf_reader_open_test {

// A drawing far from the origin opens fitted: its box fills the window, and
// the main window is asked to fit too.
TEST(DxfOpen, ADrawingFarFromTheOriginOpensFillingTheWindow) {
  // With an 800 × 600 picture, the open must fit a drawing whose box lies beyond (4900, 2900).
  dxf_reader_test::Program p;
  p.dxf.BitmapWidth = p.dxf.ClientWidth = 800;
  p.dxf.BitmapHeight = p.dxf.PanelLeft.Height = 600;
  // A search result shown before the open is ended by its cancel step.
  p.dxf.ResultShown = 1;
  p.dxf.PanelScrollSelect.Visible = true;
  ASSERT_TRUE(p.dxf.OpenDxfFile(dxftest::Fixture("part_far_r2000.dxf")));
  EXPECT_EQ(p.dxf.ResultShown, 0);
  EXPECT_FALSE(p.dxf.PanelScrollSelect.Visible);
  const auto& box = p.dxf.Extents;
  EXPECT_GT(box.MinX, 4900);
  EXPECT_GT(box.MinY, 2900);
  double left = 0, top = 0, right = 0, bottom = 0;
  // The top-left corner comes from MinX and MaxY, since screen y grows downwards. The right and
  // bottom values are taken from the second corner call and then overwritten by the third, from
  // MaxX and MinY.
  p.dxf.DxfToScreen(box.MinX, box.MaxY, left, top);
  p.dxf.DxfToScreen(box.MaxX, box.MaxY, right, bottom);
  p.dxf.DxfToScreen(box.MaxX, box.MinY, right, bottom);
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_LE(right, 800);
  EXPECT_LE(bottom, 600);
  // Three quarters of the tighter side.
  EXPECT_TRUE(right - left >= 0.74 * 800 || bottom - top >= 0.74 * 600) << right - left << " x " << bottom - top;
  // FitPending set to 1 is the request for the main window to fit as well.
  EXPECT_EQ(p.dxf.FitPending, 1);
}

}  // namespace dxf_reader_open_test
