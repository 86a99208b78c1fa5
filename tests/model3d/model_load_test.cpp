// The loading road: the open command, the open codes, what a load says when
// it keeps nothing or only part of its file, the finishing timer, the load
// errors and the simulation's box solids.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <filesystem>
#include <new>
#include <limits>

#include "core/form_commands.h"
#include "model_forms.h"
#include "support/command_log.h"
#include "ui/testing/test_platform.h"

namespace model_load_test {

using modeltest::AsciiFacet;
using modeltest::BinaryStl;
using modeltest::Fixture;
using modeltest::Record;
using modeltest::Records;
using P = ModelArrays::PointT;
using ui::testing::RecordingView;

// The model window on the screen, as the road needs it.
struct Shown : modeltest::ModelForms {
  // Records the caption and the repaint count that the model sets, so the tests compare those
  // values rather than a real window title.
  RecordingView view{model};
  // Each Shown has its own folder, and every file a case writes goes into it through folder.path.
  TempFolder folder;
  // The window is shown first because a hidden window only takes its caption on an open, as
  // AHiddenWindowOnlyTakesItsCaption expects.
  Shown() { model.Show(); }

  // The open code with the path in the hint text, as the file manager sends it.
  void Open(int code, const std::string& path) {
    // The model reads the path from Application.HintText. A successful open empties it, and a
    // refused open leaves it in place.
    Application.HintText = path;
    model.HandleFormCommand(code);
  }
  // Only entries of kind "message" count as messages. File and folder answers and any other
  // entries in the asked log are skipped.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& asked : world.Platform.AskedLog)
      if (asked.kind == "message") texts.push_back(asked.text);
    return texts;
  }
};

// A refused open is told as kNotLoaded, then a reason, then the path. A partial load is told as
// kIncomplete plus a detail, with no path after it.
const std::string kNotLoaded = "The model was not loaded:\r\n";
const std::string kNoGeometry = "No face or facet could be built.\r\n";
const std::string kUnreadable = "The file could not be opened or read.\r\n";
const std::string kIncomplete = "The model was loaded incompletely:\r\n";

TEST(ModelLoad, AnStlFileIsReadPlacedAndCopied) {
  for (const char* file : {"box_ascii.stl", "box_binary.stl"}) {
    Shown s;
    TFormaModel& m = s.model;
    // One compiled element is created so the open can be seen to free it: ElementCount is expected
    // back at 0.
    ASSERT_TRUE(s.geom.NewElement());
    const std::string path = Fixture(file);
    s.Open(CmdOpenStl, path);
    // These values are set after the open but before the timer fires. DownX and DownY are expected
    // to be 7 and 8, so the finishing step reads the mouse position at timer time, not at open
    // time.
    m.LastX = 7, m.LastY = 8;  // the mouse moved while the load was finished

    EXPECT_EQ(m.MeshFacetCount, 12) << file;
    EXPECT_EQ(s.view.Caption, "Zarno | " + path);
    EXPECT_EQ(m.OpenDialog.FileName, path);
    EXPECT_TRUE(Application.HintText.empty());
    EXPECT_EQ(s.geom.ElementCount, 0);  // the compiled contours are freed
    EXPECT_TRUE(m.TimerReferens.armed());
    EXPECT_FALSE(m.PanelProgress.Visible);

    // 500 ms later the load is finished: the box centred on the origin, the
    // reference copy taken, the view reset.
    s.world.Platform.advance(499);
    EXPECT_EQ(m.MeshFacets[1].Vertices[0].X, 10) << file;
    s.world.Platform.advance(1);
    EXPECT_FALSE(m.TimerReferens.armed());
    EXPECT_EQ(m.ModelBox.MinX, -10);
    EXPECT_EQ(m.ModelBox.MaxX, 10);
    EXPECT_EQ(m.ModelBox.MinY, -5);
    EXPECT_EQ(m.ModelBox.MaxY, 5);
    EXPECT_EQ(m.ModelBox.MinZ, -20);
    EXPECT_EQ(m.ModelBox.MaxZ, 20);
    EXPECT_EQ(m.MeshFacets[1].Vertices[0], (P{-10, -5, -20})) << file;
    // Every facet's reference copy is expected to match it in vertices and normal, from index 1 up
    // to MeshFacetCount.
    for (int i = 1; i <= m.MeshFacetCount; ++i) {
      EXPECT_EQ(m.ReferenceCopies().MeshFacets[static_cast<std::size_t>(i)].Vertices,
                m.MeshFacets[static_cast<std::size_t>(i)].Vertices);
      EXPECT_EQ(m.ReferenceCopies().MeshFacets[static_cast<std::size_t>(i)].Normal,
                m.MeshFacets[static_cast<std::size_t>(i)].Normal);
    }
    EXPECT_TRUE(m.ActionReferens.Enabled);
    EXPECT_TRUE(m.GroupBoxRot.Enabled && m.GroupBoxPlan.Enabled && m.GroupBoxView.Enabled && m.Edit.Enabled);
    EXPECT_EQ(m.DownX, 7);
    EXPECT_EQ(m.DownY, 8);
    // An STL file gives no faces with shells, so the face panel stays hidden.
    EXPECT_FALSE(m.PanelFace.Visible);  // no shells in an STL file
    EXPECT_FALSE(m.PanelProgress.Visible);
    EXPECT_TRUE(s.Messages().empty()) << file;
  }
}

TEST(ModelLoad, OnlyTheOpenCodesReadAFile) {
  Shown s;
  TFormaModel& m = s.model;
  s.Open(CmdOpenStl, Fixture("box_binary.stl"));
  s.world.Platform.advance(500);
  // A slot holding a value makes the slot button caption "1..". Each of the codes below must leave
  // that caption in place while repainting once.
  m.TransformSlots[1][0] = 0.5;
  // This list holds the refresh, project, DXF and language codes plus the unknown code 12345. None
  // of them may re-read the file, arm the timer or take the hint text.
  for (int code : {int{CmdRefresh}, int{CmdOpenProject}, int{CmdOpenDxf}, int{CmdLanguageChanged}, 12345}) {
    const int repaints = s.view.Repaints;
    s.Open(code, Fixture("box_ascii.stl"));
    EXPECT_EQ(m.MeshFacetCount, 12) << code;
    EXPECT_EQ(m.MeshFacets[1].Vertices[0].X, -10) << code;  // not read again
    EXPECT_FALSE(m.TimerReferens.armed()) << code;
    EXPECT_EQ(s.view.Caption, "Zarno | " + Fixture("box_binary.stl")) << code;
    EXPECT_EQ(m.SpeedButton[1].Caption, "1..") << code;
    EXPECT_EQ(s.view.Repaints, repaints + 1) << code;
    EXPECT_EQ(Application.HintText, Fixture("box_ascii.stl")) << code;
  }
  // Handling CmdLanguageChanged leaves the language box on English.
  EXPECT_EQ(m.ComboBoxLanguage.ItemIndex, modeltest::kEnglish);
  EXPECT_TRUE(s.Messages().empty());
}

TEST(ModelLoad, AHiddenWindowOnlyTakesItsCaption) {
  Shown s;
  TFormaModel& m = s.model;
  m.Hide();
  // A file name is already set, yet the hidden window's caption stays the title alone and nothing
  // is repainted.
  m.OpenDialog.FileName = "/m/old.stl";
  s.Open(CmdOpenStl, Fixture("box_ascii.stl"));
  EXPECT_EQ(m.MeshFacetCount, 0);
  EXPECT_EQ(s.view.Caption, "Zarno");
  EXPECT_EQ(s.view.Repaints, 0);
  // Shown without a model file: the title alone.
  m.Show();
  // With the window shown and no file name, a refresh gives the bare title.
  m.OpenDialog.FileName.clear();
  s.Open(CmdRefresh, "");
  EXPECT_EQ(s.view.Caption, "Zarno");
}

TEST(ModelLoad, WhatEachBadFileGives) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // A marker vertex in the one facet present before the open. A refused open must leave it
  // untouched.
  const P keep{1, 2, 3};  // a facet of the model before the open
  struct Case {
    const char* name;
    std::string bytes;  // written to the file "a.stl"
    // A value of 0 means refused. The model then keeps its single earlier facet, so the check
    // expects a count of 1, not 0.
    int facets;         // after the open; 0: refused, the old model stays
    std::string message;  // at the open (not loaded) or after the finishing step (incomplete)
    // The default limit is 64 << 20 = 67108864 bytes. The long-line case lowers it to 100 so a
    // 101-character line trips it, while the message text still says 64 MB.
    std::size_t longestLine = std::size_t{64} << 20;  // the text reader's limit
  } cases[] = {
      {"an empty file", "", 0, kNotLoaded + kNoGeometry},
      {"83 bytes", BinaryStl(1, {}).substr(0, 83), 0, kNotLoaded + kNoGeometry},
      {"a binary count of 2^31", BinaryStl(0x80000000u, Records(3)), 3,
       kIncomplete + "The file ends before its announced facet count; missing: 2147483645"},
      {"every coordinate at 1e15 as text",
       "solid a\n" + AsciiFacet("1e15 1e15 1e15", "1e15 1e15 1e15", "1e15 1e15 1e15", "1e15 1e15 1e15") + "endsolid a\n",
       0, kNotLoaded + kNoGeometry},
      {"every coordinate at 1e15 as floats",
       BinaryStl(2, std::vector<Record>(2, Record{1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f,
                                                 1e15f, 1e15f})),
       0, kNotLoaded + kNoGeometry},
      // Not read as a binary file whose count and records are its blanks.
      {"only blank lines", std::string(60, '\n') + std::string(60, ' ') + "\r\r\n\t\n", 0, kNotLoaded + kNoGeometry},
      {"blank lines and CR CR LF within a facet",
       "solid a\r\r\n\r\r\n facet normal 0 0 1\r\r\n\n\nouter loop\r\r\n vertex 0 0 0\r\r\n\r\r\n vertex 1 0 0\n\n"
       " vertex 0 1 0\r\r\nendloop\r\r\nendfacet\r\r\nendsolid\r\r\n",
       1, ""},
      {"words apart by tabs and blanks, lines by CR LF",
       "solid a\r\n facet\t normal 0 0 1\r\nouter\tloop\r\n\tvertex 0\t0 0\r\nvertex  1 0 0\r\nvertex 0 1  0\r\n"
       "endloop\r\nendfacet\r\nendsolid\r\n",
       1, ""},
      {"a line longer than the limit", "solid a\n" + std::string(101, '0') + "\n" +
                                           AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0") + "endsolid a\n",
       0, kNotLoaded + "A line of the model file is longer than 64 MB; line number: 2\r\n", 100},
      {"a count of 10 with 3 records", BinaryStl(10, Records(3)), 3,
       kIncomplete + "The file ends before its announced facet count; missing: 7"},
      {"NaN and infinite floats",
       BinaryStl(3, {{0, 0, 1, nan, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0},
                     {inf, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}}),
       1, kIncomplete + "Left out for invalid numbers: 2"},
      {"an ASCII file in lower case", "solid a\n" + AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0") + "endsolid a\n", 1,
       ""},
      {"coordinates 1e7", "solid a\n" + AsciiFacet("0 0 1", "1e7 0 0", "0 1e7 0", "0 0 1e7") + "endsolid a\n", 0,
       kNotLoaded + kNoGeometry},
      {"a vertex line missing",
       "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\n" +
           AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0") + "endsolid a\n",
       1, kIncomplete + "Left out for invalid numbers: 1"},
      {"only solid lines", [] {
         // Thirty "solid x" lines with no facet; these are read as text and refused for no
         // geometry.
         std::string text;
         for (int i = 0; i < 30; ++i) text += "solid x\n";
         return text;
       }(),
       0, kNotLoaded + kNoGeometry},
      {"a binary header that starts with solid", BinaryStl(3, Records(3), "solid part"), 3, ""},
  };
  // Every case gets a fresh window, so no state from one case carries into the next.
  for (const Case& c : cases) {
    Shown s;
    TFormaModel& m = s.model;
    // The earlier model is a single facet carrying the marker vertex, which lets a refusal be
    // checked against it.
    ASSERT_TRUE(m.AppendMeshFacet());
    m.MeshFacets[1].Vertices[0] = keep;
    const std::string path = s.folder.path("a.stl");
    WriteFile(path, c.bytes);
    // Only the long-line case changes this limit; every other case keeps the 64 MB default.
    m.StlLongestLine = c.longestLine;
    s.Open(CmdOpenStl, path);
    const bool loaded = c.facets > 0;
    EXPECT_EQ(m.MeshFacetCount, loaded ? c.facets : 1) << c.name;
    if (!loaded) {
      EXPECT_EQ(m.MeshFacets[1].Vertices[0], keep) << c.name;
    }
    // Only an accepted load arms the timer, clears the hint and takes the path as the dialog's
    // file name. A refusal leaves the name empty here because the earlier model had none.
    EXPECT_EQ(m.TimerReferens.armed(), loaded) << c.name;
    EXPECT_EQ(Application.HintText, loaded ? "" : path) << c.name;  // a failed open leaves the hint
    EXPECT_EQ(m.OpenDialog.FileName, loaded ? path : "") << c.name;
    // The incomplete-load message only appears at the finishing step, so the timer is run before
    // the messages are read.
    s.world.Platform.advance(500);
    const auto messages = s.Messages();
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.name;
      // A refused open's message ends with the path. In the 2^31 case the message reports
      // 2147483648 announced minus 3 records read, giving missing: 2147483645.
      EXPECT_EQ(messages[0], loaded ? c.message : c.message + path) << c.name;
    }
    // Whatever was read holds finite values only.
    for (int i = 1; i <= m.MeshFacetCount; ++i)
      for (const P& p : m.MeshFacets[static_cast<std::size_t>(i)].Vertices)
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) << c.name;
    // Told once: a second finishing step says nothing more.
    m.TimerReferens.armOnce();
    s.world.Platform.advance(500);
    EXPECT_EQ(s.Messages().size(), messages.size()) << c.name;
  }
}

TEST(ModelLoad, APathThatIsNoFile) {
  // A folder named like a model cannot be read: the model stays, and the
  // operator is told. A path to nothing changes nothing, without a word.
  Shown s;
  TFormaModel& m = s.model;
  // A folder named a.stl stands where the file would be, so the open finds a path it cannot read.
  std::filesystem::create_directories(s.folder.path("a.stl"));
  s.Open(CmdOpenStl, Fixture("box_binary.stl"));
  s.world.Platform.advance(500);
  const std::string caption = s.view.Caption;

  // The unreadable folder is told with kUnreadable. The 12 facets and the caption of the box model
  // stay as they were.
  s.Open(CmdOpenStl, s.folder.path("a.stl"));
  EXPECT_EQ(m.MeshFacetCount, 12);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{kNotLoaded + kUnreadable + s.folder.path("a.stl")});
  EXPECT_EQ(s.view.Caption, caption);

  // Paths to nothing, whether STL or STP, change nothing and add no message: the count stays at
  // the single earlier one.
  s.Open(CmdOpenStl, s.folder.path("missing.stl"));
  s.Open(CmdOpenStp, s.folder.path("missing.stp"));
  EXPECT_EQ(m.MeshFacetCount, 12);
  EXPECT_EQ(s.Messages().size(), 1u);
  EXPECT_EQ(s.view.Caption, caption);
}

// Used as a reason after kNotLoaded, so the full message carries both header lines before the
// path.
const std::string kOutOfMemory = "There was not enough memory for the model file; the model was not loaded:\r\n";

// A file that is refused, whenever the refusal comes, leaves the model that
// was in the window as it was: its facets and their reference copies, box,
// caption and file name, view, slots and load errors. The operator is told
// why, and the window goes on.
TEST(ModelLoad, ARefusedFileLeavesTheModelInTheWindowAsItWas) {
  std::string solids;
  for (int i = 0; i < 30; ++i) solids += "solid x\n";
  // Wraps fixed bytes into a writer that ignores the model, for the cases whose file content needs
  // no model setting.
  const auto stl = [](std::string bytes) { return [bytes](TFormaModel&) { return bytes; }; };
  struct Case {
    const char* name;
    const char* file;  // written with what write gives
    std::function<std::string(TFormaModel&)> write;
    std::function<bool(TFormaModel&)> stepRead;  // the STEP reader's part
    std::string reason;
  } cases[] = {
      {"a line longer than the reader takes", "a.stl",
       [](TFormaModel& m) {
         // Lowering the limit to 100 makes the 101-character second line too long. This setting is
         // restored at the end of each case.
         m.StlLongestLine = 100;
         return "solid a\n" + std::string(101, '0') + "\n" + AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0");
       },
       nullptr, "A line of the model file is longer than 64 MB; line number: 2\r\n"},
      {"an empty file", "a.stl", stl(""), nullptr, kNoGeometry},
      {"a binary file cut in its header", "a.stl", stl(BinaryStl(1, {}).substr(0, 83)), nullptr, kNoGeometry},
      {"a binary file announcing no facet", "a.stl", stl(BinaryStl(0, Records(3))), nullptr, kNoGeometry},
      {"a text without a facet", "a.stl", stl(solids), nullptr, kNoGeometry},
      // Not read as a binary file whose count and records are its letters.
      {"a plain text that begins as an STL", "a.stl", stl("solid a\n" + std::string(200, '1') + "\n"), nullptr,
       kNoGeometry},
      {"a text whose every facet is refused", "a.stl",
       stl("solid a\n" + AsciiFacet("0 0 1", "1e7 0 0", "0 1e7 0", "0 0 1e7") + "endsolid a\n"), nullptr, kNoGeometry},
      {"floats of 1e15 only", "a.stl",
       stl(BinaryStl(1, {Record{1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f}})),
       nullptr, kNoGeometry},
      {"a STEP file of points and edges", "a.stp", stl("ISO-10303-21;\n"),
       [](TFormaModel& m) { return m.AppendLoopVertex() && m.AppendLineEdge() && m.AppendCircleEdge(); }, kNoGeometry},
      {"a STEP line longer than the reader takes", "a.stp", stl("ISO-10303-21;\n"),
       [](TFormaModel& m) {
         // The STEP reader reports the offending line through LoadReport. Returning false then
         // refuses the file, with line number 3 in the message.
         m.LoadReport.LineTooLong = 3;
         return false;
       },
       "A line of the model file is longer than 64 MB; line number: 3\r\n"},
      {"a STEP reader out of memory after some faces", "a.stp", stl("ISO-10303-21;\n"),
       [](TFormaModel& m) -> bool {
         // The reader fills facets, faces and triangles before failing. The refusal must remove
         // them all, so the checks below expect the STEP arrays empty and the 12 earlier facets
         // intact.
         for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.AppendMeshFacet() && m.AppendFace() && m.AppendFaceTriangle());
         // A load error added during the failed read must not survive: the load errors are
         // expected to equal the earlier list.
         m.AddLoadError(77, "B_SPLINE_SURFACE");
         throw std::bad_alloc();
       },
       "There was not enough memory for the model file; the model was not loaded:\r\n"},
  };
  for (const Case& c : cases) {
    Shown s;
    TFormaModel& m = s.model;
    const std::string model = Fixture("box_binary.stl");
    s.Open(CmdOpenStl, model);
    // The box model is finished first, so the refusal is checked against a complete model with its
    // reference copies.
    s.world.Platform.advance(500);
    // The operator has worked on it: a slot, a zoom, a turn, a load error.
    m.TransformSlots[1][0] = 0.5;
    m.UpdateSlotButtons();
    m.Zoom = 2.5;
    m.ViewAngles.A = 30;
    m.AddLoadError(12, "TOROIDAL_SURFACE");
    // The asked log is cleared so that only the refusal's message is counted below.
    s.world.Platform.AskedLog.clear();
    // Snapshots of facets, copies, box, caption, slot caption and errors, to compare after the
    // refused open.
    const auto facets = m.MeshFacets;
    const auto copies = m.ReferenceCopies().MeshFacets;
    const auto box = m.ModelBox;
    const std::string caption = s.view.Caption, slot = m.SpeedButton[1].Caption;
    const std::vector<std::string> errors = m.LoadErrors;

    const std::string path = s.folder.path(c.file);
    WriteFile(path, c.write(m));
    // The hook forwards to the case's reader part, which works on the same model the open is
    // filling.
    m.LoadStepFile = [&c, &m](const std::string&) { return c.stepRead(m); };
    // The extension of the case's file picks the open code: CmdOpenStl for .stl, otherwise
    // CmdOpenStp.
    s.Open(std::string(c.file).ends_with(".stl") ? CmdOpenStl : CmdOpenStp, path);

    EXPECT_EQ(s.Messages(), std::vector<std::string>{kNotLoaded + c.reason + path}) << c.name;
    EXPECT_EQ(m.MeshFacetCount, 12) << c.name;
    // Points, edges, faces and triangles are all zero afterwards, so nothing of the refused STEP
    // read remains beside the kept mesh.
    EXPECT_EQ(m.LoopVertexCount + m.LineEdgeCount + m.CircleEdgeCount + m.FaceCount + m.FaceTriangleCount, 0)
        << c.name;
    ASSERT_EQ(m.MeshFacets.size(), facets.size()) << c.name;
    for (int i = 1; i <= 12; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      EXPECT_EQ(m.MeshFacets[k].Vertices, facets[k].Vertices) << c.name;
      EXPECT_EQ(m.ReferenceCopies().MeshFacets[k].Vertices, copies[k].Vertices) << c.name;
    }
    EXPECT_EQ(m.ModelBox.MinX, box.MinX) << c.name;
    EXPECT_EQ(m.ModelBox.MaxZ, box.MaxZ) << c.name;
    EXPECT_EQ(s.view.Caption, caption) << c.name;
    EXPECT_EQ(m.OpenDialog.FileName, model) << c.name;
    EXPECT_EQ(m.TransformSlots[1][0], 0.5) << c.name;
    EXPECT_EQ(m.SpeedButton[1].Caption, slot) << c.name;
    EXPECT_EQ(m.Zoom, 2.5) << c.name;
    EXPECT_EQ(m.ViewAngles.A, 30) << c.name;
    EXPECT_EQ(m.LoadErrors, errors) << c.name;
    // The "?" caption stays because the earlier load error is kept.
    EXPECT_EQ(m.SpeedButtonError.Caption, "?") << c.name;
    EXPECT_TRUE(m.ActionReferens.Enabled) << c.name;
    // A refused file arms no finishing step, so no later message or placement follows.
    EXPECT_FALSE(m.TimerReferens.armed()) << c.name;
    EXPECT_FALSE(m.PanelProgress.Visible) << c.name;
    // Nothing more is told later, and the next file opens over it.
    s.world.Platform.advance(500);
    EXPECT_EQ(s.Messages().size(), 1u) << c.name;
    // Restores the default limit, which the first case lowered to 100, before the next file is
    // opened.
    m.StlLongestLine = std::size_t{64} << 20;
    s.Open(CmdOpenStl, Fixture("box_ascii.stl"));
    EXPECT_EQ(m.MeshFacetCount, 12) << c.name;
    // An accepted open resets the zoom and clears load errors at open time, before the timer runs.
    EXPECT_EQ(m.Zoom, 1.0) << c.name;
    EXPECT_TRUE(m.LoadErrors.empty()) << c.name;
    EXPECT_EQ(s.view.Caption, "Zarno | " + Fixture("box_ascii.stl")) << c.name;
  }
}

// Through the open dialog: a refused file's name is not taken for the
// model's.
TEST(ModelLoad, TheOpenDialogKeepsTheNameOfTheModelInTheWindow) {
  Shown s;
  TFormaModel& m = s.model;
  s.Open(CmdOpenStl, Fixture("box_binary.stl"));
  s.world.Platform.advance(500);
  for (const char* file : {"empty.stl", "drawing.dxf"}) {
    const std::string path = s.folder.path(file);
    WriteFile(path, "");
    // Queues the path as the answer of the next file dialog, so POpenClick opens it.
    s.world.Platform.answerFile(path);
    m.POpenClick();
    EXPECT_EQ(m.MeshFacetCount, 12) << file;
    EXPECT_EQ(m.OpenDialog.FileName, Fixture("box_binary.stl")) << file;
    EXPECT_EQ(s.view.Caption, "Zarno | " + Fixture("box_binary.stl")) << file;
  }
  // One message per refused file: the empty STL and the DXF each tell once.
  EXPECT_EQ(s.Messages().size(), 2u);
}

TEST(ModelLoad, ALoadThatBuildsNothingToSeeOrRunsOutOfMemoryIsToldAndLeavesNoHalfModel) {
  struct Case {
    const char* name;
    std::function<bool(TFormaModel&)> load;  // the STEP reader's part
    std::string reason;
  } cases[] = {
      {"points and edges only", [](TFormaModel& m) {
         // Points and line edges alone give nothing to draw, so the load is refused for no
         // geometry.
         return m.AppendLoopVertex() && m.AppendLineEdge();
       }, kNoGeometry},
      {"the memory runs out in the reader", [](TFormaModel& m) -> bool {
         // Partial facets and vertices, then a thrown allocation failure. The counts below must
         // all be zero afterwards.
         for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.AppendMeshFacet() && m.AppendLoopVertex());
         throw std::bad_alloc();
       }, kOutOfMemory},
      {"the reader caught the failure itself", [](TFormaModel& m) {
         EXPECT_TRUE(m.AppendMeshFacet() && m.AppendFace());
         // A failure the reader caught and flagged gives the same out-of-memory message as a
         // thrown one.
         m.LoadReport.OutOfMemory = true;
         return false;
       }, kOutOfMemory},
  };
  for (const Case& c : cases) {
    Shown s;
    TFormaModel& m = s.model;
    const std::string path = s.folder.path("part.stp");
    WriteFile(path, "ISO-10303-21;\n");
    m.LoadStepFile = [&m, &c](const std::string&) { return c.load(m); };
    s.Open(CmdOpenStp, path);
    EXPECT_EQ(s.Messages(), std::vector<std::string>{kNotLoaded + c.reason + path}) << c.name;
    EXPECT_EQ(m.MeshFacetCount + m.LoopVertexCount + m.FaceCount + m.LineEdgeCount, 0) << c.name;
    EXPECT_FALSE(m.TimerReferens.armed()) << c.name;
    // No earlier model had a name, so the dialog's file name stays empty.
    EXPECT_EQ(m.OpenDialog.FileName, "") << c.name;
    // The window goes on: the next file opens.
    m.LoadStepFile = nullptr;
    s.Open(CmdOpenStl, Fixture("box_binary.stl"));
    EXPECT_EQ(m.MeshFacetCount, 12) << c.name;
  }
}

// The STL road meets a real allocation failure: with the address space
// bounded, a text whose line needs more than is left. The child is a fork:
// its folders are the parent's, which removes them.
TEST(ModelLoadDeathTest, AnStlFileBeyondTheMemoryIsToldAndLeavesNoHalfModel) {
  Shown s;
  TFormaModel& m = s.model;
  const std::string path = s.folder.path("huge.stl");
  // After one valid facet comes a single line of 60 << 20 = 62914560 characters. That is below the
  // 64 MB line limit, but more than the 24 MB of headroom the child allows.
  WriteFile(path, "solid a\n" + AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0") + std::string(std::size_t{60} << 20, '1') +
                      "\nendsolid a\n");
  const std::string expected = kNotLoaded + kOutOfMemory + path;
  const auto child = [&] {
    // The first field of /proc/self/statm is the process size in pages. Multiplied by the page
    // size, it gives the address space already in use.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    // Soft and hard limits are both set to the current use plus 24 << 20 bytes, so the long line's
    // buffer cannot be allocated.
    const rlimit bound{used + (rlim_t{24} << 20), used + (rlim_t{24} << 20)};
    setrlimit(RLIMIT_AS, &bound);
    s.Open(CmdOpenStl, path);
    const bool told = s.Messages() == std::vector<std::string>{expected};
    // _exit ends the child without running destructors or exit handlers. Code 0 means exactly one
    // expected message, no facets kept and no timer armed.
    _exit(told && m.MeshFacetCount == 0 && !m.TimerReferens.armed() ? 0 : 1);
  };
  // The child runs in a forked process, so the address-space limit never reaches the test process.
  EXPECT_EXIT(child(),
      ::testing::ExitedWithCode(0), "");
}

TEST(ModelLoad, ASecondOpenDuringAReadIsNotActedOn) {
  Shown s;
  TFormaModel& m = s.model;
  const std::string first = s.folder.path("first.stl"), second = s.folder.path("second.stl");
  // 25'000 records make the read long enough to pump events while it runs.
  WriteFile(first, BinaryStl(25'000, Records(25'000)));
  WriteFile(second, BinaryStl(3, Records(3)));
  int caught = 0;
  // At the first pump, a second open, a clear and two box-solid calls are sent. All of them are
  // expected to be ignored; caught keeps the facet count at that moment, expected 9'999.
  s.world.Platform.onPump(1, [&] {
    SendFormCommand(m, CmdOpenStl, second);
    m.ActionClearExecute();
    m.AddBoxSolid(1, 0, 0, 0, 1, 1, 1);
    m.AddBoxSolid(0, 0, 0, 0, 0, 0, 0);
    caught = m.MeshFacetCount;
  });
  s.Open(CmdOpenStl, first);
  EXPECT_EQ(caught, 9'999);
  // The first file is read to its end: all 25'000 facets, with its name and caption.
  EXPECT_EQ(m.MeshFacetCount, 25'000);
  EXPECT_EQ(m.OpenDialog.FileName, first);
  EXPECT_EQ(s.view.Caption, "Zarno | " + first);
  EXPECT_EQ(m.MeshFacets[25'000].Vertices[0].X, 24'999);
}

TEST(ModelLoad, HidingTheBarCancelsTheReadAndKeepsItsFacets) {
  Shown s;
  TFormaModel& m = s.model;
  const std::string path = s.folder.path("big.stl");
  WriteFile(path, BinaryStl(50'000, Records(50'000)));
  // A click on the progress panel at the second pump cancels the read.
  s.world.Platform.onPump(2, [&m] { m.PanelProgressLeftClick(); });
  s.Open(CmdOpenStl, path);
  // The facets read before the cancel stay, and the finishing step is still armed for them.
  EXPECT_EQ(m.MeshFacetCount, 19'999);
  EXPECT_TRUE(m.TimerReferens.armed());
  s.world.Platform.advance(500);
  // The copies vector holds 20'000 entries, one more than the 19'999 facets, matching arrays used
  // from index 1.
  EXPECT_EQ(m.ReferenceCopies().MeshFacets.size(), 20'000u);
  EXPECT_TRUE(s.Messages().empty());  // a cancel is not told
}

// The open tells a binary STL from a text by its header and count, or its
// size, and reads it with that one reader: a binary file is never scanned
// as a text first, a text never read as binary records after it.
TEST(ModelLoad, AnStlFileGoesToOneReaderThatReadsItOnce) {
  using Format = TFormaModel::StlFormatT;
  // StlBytesRead: all of the file, or part of it for a cancelled read.
  constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max(), kPart = kWhole - 1;
  std::string solids;
  for (int i = 0; i < 30; ++i) solids += "solid x\n";
  std::string many = "solid many\n";
  // A text of 20'000 facets, long enough for a cancel at the first pump to stop it after 1'428.
  for (int i = 0; i < 20'000; ++i) many += AsciiFacet("0 0 1", std::to_string(i) + " 0 0", "1 0 0", "0 1 0");
  many += "endsolid many\n";
  const std::string one = AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0");
  // A header of letters, and records without a line end.
  const Record twos = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  // The header is 80 'x' characters and every record field is 2. The assert below checks that no
  // CR or LF byte occurs anywhere.
  const std::string noLineEnd = BinaryStl(3, std::vector<Record>(3, twos), std::string(80, 'x'));
  ASSERT_EQ(noLineEnd.find_first_of("\r\n"), std::string::npos);
  struct Case {
    const char* name;
    std::string bytes;  // written to "a.stl"; no bytes at all: a folder of that name
    Format format;      // the reader that read it
    std::size_t bytesRead;
    int facets;
    std::string message;  // at the open (not loaded) or after the finishing step (incomplete)
    int cancelAtPump = 0;
    bool folder = false;
  } cases[] = {
      {"a binary file", BinaryStl(3, Records(3)), Format::Binary, 84 + 3 * 50, 3, ""},
      {"a binary header that begins with solid", BinaryStl(3, Records(3), "solid part"), Format::Binary, 84 + 3 * 50,
       3, ""},
      {"a binary header that is a text line", BinaryStl(3, Records(3), "solid part\n facet normal 0 0 1\n"),
       Format::Binary, 84 + 3 * 50, 3, ""},
      {"a binary file without a line end", noLineEnd, Format::Binary, 84 + 3 * 50, 3, ""},
      {"a binary file announcing more than it holds", BinaryStl(10, Records(3), "solid part"), Format::Binary,
       84 + 3 * 50, 3, kIncomplete + "The file ends before its announced facet count; missing: 7"},
      {"a binary file cut inside a record", BinaryStl(10, Records(4)).substr(0, 84 + 3 * 50 + 25), Format::Binary,
       84 + 3 * 50, 3, kIncomplete + "The file ends before its announced facet count; missing: 7"},
      {"a binary file holding more than it announces", BinaryStl(2, Records(3)), Format::Binary, 84 + 2 * 50, 2, ""},
      {"a binary file announcing no facet", BinaryStl(0, Records(3)), Format::Binary, 84, 0,
       kNotLoaded + kNoGeometry},
      {"a binary file of its header and count alone", BinaryStl(1, {}), Format::Binary, 84, 0,
       kNotLoaded + kNoGeometry},
      {"a text", "solid a\n" + one + one + "endsolid a\n", Format::Text, kWhole, 2, ""},
      {"a text without a solid line", one, Format::Text, kWhole, 1, ""},
      {"a text whose every facet is refused", "solid a\n" + AsciiFacet("0 0 1", "1e7 0 0", "0 1e7 0", "0 0 1e7") + "endsolid a\n",
       Format::Text, kWhole, 0, kNotLoaded + kNoGeometry},
      {"a text without a facet", solids, Format::Text, kWhole, 0, kNotLoaded + kNoGeometry},
      {"a plain text that begins as an STL", "solid a\n" + std::string(200, '1') + "\n", Format::Text, kWhole, 0,
       kNotLoaded + kNoGeometry},
      // Its letters are no count of binary records.
      {"a text of another format", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('a part made elsewhere'),'2;1');\n"
       "FILE_NAME('a.stp','2024-01-01',(''),(''),'','','');\nENDSEC;\n",
       Format::Text, kWhole, 0, kNotLoaded + kNoGeometry},
      {"blank lines", std::string(60, '\n') + std::string(60, ' ') + "\r\r\n\t\n", Format::Text, kWhole, 0,
       kNotLoaded + kNoGeometry},
      {"an empty file", "", Format::Text, 0, 0, kNotLoaded + kNoGeometry},
      // No binary record fits in it.
      {"83 bytes of a binary file", BinaryStl(1, {}).substr(0, 83), Format::Text, kWhole, 0,
       kNotLoaded + kNoGeometry},
      {"a folder named like a model", "", Format::None, 0, 0, kNotLoaded + kUnreadable, 0, true},
      {"a binary file cancelled", BinaryStl(25'000, Records(25'000)), Format::Binary, kPart, 9'999, "", 1},
      {"a text cancelled", many, Format::Text, kPart, 1'428, "", 1},
  };
  for (const Case& c : cases) {
    Shown s;
    TFormaModel& m = s.model;
    const std::string path = s.folder.path("a.stl");
    if (c.folder)
      std::filesystem::create_directories(path);
    else
      WriteFile(path, c.bytes);
    // Cancelled cases click the progress panel at the given pump.
    if (c.cancelAtPump > 0) s.world.Platform.onPump(c.cancelAtPump, [&m] { m.PanelProgressLeftClick(); });
    s.Open(CmdOpenStl, path);
    EXPECT_EQ(m.StlFormat, c.format) << c.name;
    // A cancelled read has read some of the file but not all of it.
    if (c.bytesRead == kPart) {
      EXPECT_GT(m.StlBytesRead, 0u) << c.name;
      EXPECT_LT(m.StlBytesRead, c.bytes.size()) << c.name;
    } else {
      EXPECT_EQ(m.StlBytesRead, c.bytesRead == kWhole ? c.bytes.size() : c.bytesRead) << c.name;
    }
    EXPECT_EQ(m.MeshFacetCount, c.facets) << c.name;
    // The timer is armed only when facets were kept, including after a cancel.
    EXPECT_EQ(m.TimerReferens.armed(), c.facets > 0) << c.name;
    s.world.Platform.advance(500);
    const auto messages = s.Messages();
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.name;
      EXPECT_EQ(messages[0], c.facets > 0 ? c.message : c.message + path) << c.name;
    }
  }
}

TEST(ModelLoad, StepFilesGoToTheStepReader) {
  Shown s;
  TFormaModel& m = s.model;
  const std::string path = s.folder.path("part.stp");
  WriteFile(path, "ISO-10303-21;\n");
  // Until the STEP reader fills the hook, a STEP file gives nothing.
  s.Open(CmdOpenStp, path);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{kNotLoaded + kNoGeometry + path});

  std::vector<std::string> asked;
  m.LoadStepFile = [&](const std::string& name) {
    asked.push_back(name);
    // The earlier facet appended below must already be gone when the reader is called.
    EXPECT_EQ(m.MeshFacetCount, 0);  // cleared first
    // Adds a box of 12 facets, so the STEP load has something to show.
    m.AddBoxSolid(1, 0, 0, 0, 1, 1, 1);
    return true;
  };
  ASSERT_TRUE(m.AppendMeshFacet());
  // Both STEP codes call the hook with the path. The second open clears the first's 12 facets, so
  // the total stays at 12.
  s.Open(CmdOpenStep, path);
  s.Open(CmdOpenStp, path);
  EXPECT_EQ(asked, (std::vector<std::string>{path, path}));
  EXPECT_EQ(m.MeshFacetCount, 12);
  EXPECT_EQ(m.OpenDialog.FileName, path);
  EXPECT_TRUE(m.TimerReferens.armed());
}

TEST(ModelLoad, TheOpenCommandSendsTheCodeOfTheExtensionToThisWindowAlone) {
  struct Case {
    const char* file;
    // A value of 0 means no reader opened the file and the dialog's filter index stays at its
    // earlier 5.
    int filterIndex;  // 0: not opened
    int facets;
    bool invalid;
  } cases[] = {
      {"box.stl", 1, 12, false},     {"box.STL", 1, 12, false}, {"part.stp", 2, 0, false},
      {"part.Step", 3, 0, false},    {"box.dxf", 0, 0, true},   {"box", 0, 0, true},
  };
  for (const Case& c : cases) {
    Shown s;
    TFormaModel& m = s.model;
    CommandLog log;
    int stepLoads = 0;
    // Counts STEP reads. Returning false refuses the file, so STEP extensions give the no-geometry
    // message.
    m.LoadStepFile = [&stepLoads](const std::string&) { return ++stepLoads, false; };
    const std::string path = s.folder.path(c.file);
    // Every case holds the same binary STL bytes, so the extension alone decides the reader:
    // part.stp gives 0 facets through the hook.
    std::filesystem::copy_file(Fixture("box_binary.stl"), path);
    // The open resets PickX to -1 in every case.
    m.PickX = 40;
    m.OpenDialog.FilterIndex = 5;
    s.world.Platform.answerFile(path);
    m.POpenClick();
    EXPECT_EQ(m.PickX, -1) << c.file;
    // No code is recorded in the command log and the hint text stays empty, so the dialog opens
    // the file in this window directly.
    EXPECT_TRUE(log.Codes.empty()) << c.file;
    EXPECT_TRUE(Application.HintText.empty()) << c.file;
    EXPECT_EQ(m.MeshFacetCount, c.facets) << c.file;
    EXPECT_EQ(m.OpenDialog.FilterIndex, c.filterIndex ? c.filterIndex : 5) << c.file;
    EXPECT_EQ(stepLoads, c.filterIndex >= 2 ? 1 : 0) << c.file;
    const auto messages = s.Messages();
    if (c.invalid) {
      EXPECT_EQ(messages, std::vector<std::string>{"Invalid format !"}) << c.file;
    } else if (c.filterIndex >= 2) {
      EXPECT_EQ(messages, std::vector<std::string>{kNotLoaded + kNoGeometry + path}) << c.file;
    } else {
      EXPECT_TRUE(messages.empty()) << c.file;
    }
  }
  // Cancelled, or a file that is not there: nothing.
  Shown s;
  // First a cancelled dialog, then a path to no file. Neither may tell anything or repaint.
  s.world.Platform.answerFile("");
  s.model.POpenClick();
  s.world.Platform.answerFile(s.folder.path("gone.stl"));
  s.model.POpenClick();
  // Both queued answers must have been taken by the two clicks.
  s.world.Platform.expectAllUsed();
  EXPECT_TRUE(s.Messages().empty());
  EXPECT_EQ(s.view.Repaints, 0);
}

// The open dialog starts on STEP files: its second filter, without a name.
TEST(ModelLoad, TheOpenDialogStartsOnStepFiles) {
  Shown s;
  s.model.OpenDialog.FileName = "old.stl";
  s.model.OpenDialog.FilterIndex = 1;
  // FormCreate moves the dialog to filter 2 and empties its file name, whatever it held before.
  s.model.FormCreate();
  EXPECT_EQ(s.model.OpenDialog.FilterIndex, 2);
  EXPECT_EQ(s.model.OpenDialog.FileName, "");
  std::vector<std::string> parts;
  // Splits the filter on '|'. The last piece runs from after the last bar to the end, and the loop
  // stops once find returns npos.
  for (std::size_t at = 0, bar = 0; bar != std::string::npos; at = bar + 1) {
    bar = s.model.OpenDialog.Filter.find('|', at);
    parts.push_back(s.model.OpenDialog.Filter.substr(at, bar == std::string::npos ? bar : bar - at));
  }
  ASSERT_GE(parts.size(), 4u);
  EXPECT_EQ(parts[2], "*.stp");
}

TEST(ModelLoad, LoadErrorsKeepTenLines) {
  Shown s;
  TFormaModel& m = s.model;
  // Twelve errors are added, but only ten lines are kept: #101 to #109, then "...".
  for (int i = 1; i <= 12; ++i) m.AddLoadError(100 + i, "B_SPLINE_SURFACE");
  ASSERT_EQ(m.LoadErrors.size(), 10u);
  EXPECT_EQ(m.LoadErrors[0], "#101   \" B_SPLINE_SURFACE \"");
  EXPECT_EQ(m.LoadErrors[8], "#109   \" B_SPLINE_SURFACE \"");
  EXPECT_EQ(m.LoadErrors[9], "...");
  EXPECT_EQ(m.SpeedButtonError.Caption, "?");
  EXPECT_TRUE(m.SpeedButtonError.ShowHint);
  EXPECT_TRUE(m.SpeedButtonError.Enabled);
  m.SpeedButtonErrorClick();
  ASSERT_EQ(s.Messages().size(), 1u);
  // Each line is 27 characters plus CR LF, 29 in all, so the first 58 characters are exactly the
  // first two lines.
  EXPECT_EQ(s.Messages()[0].substr(0, 58), "#101   \" B_SPLINE_SURFACE \"\r\n#102   \" B_SPLINE_SURFACE \"\r\n");
  EXPECT_TRUE(s.Messages()[0].ends_with("\r\n..."));
}

TEST(ModelLoad, TheFinishingStepListsShellsAndFaces) {
  struct Case {
    std::vector<std::pair<int, int>> faces;  // shell, face number
    std::vector<std::string> shells, faceItems;
    bool panel;
  } cases[] = {
      {{{3, 11}, {7, 12}, {3, 13}, {0, 14}, {7, 12}}, {"3", "7"}, {"11", "12", "13", "14"}, true},
      {{{3, 11}, {3, 12}}, {"3"}, {}, false},
      {{{0, 11}}, {}, {}, false},
  };
  for (const Case& c : cases) {
    Shown s;
    TFormaModel& m = s.model;
    for (auto [shell, number] : c.faces) {
      ASSERT_TRUE(m.AppendFace());
      m.Faces[static_cast<std::size_t>(m.FaceCount)].Shell = shell;
      m.Faces[static_cast<std::size_t>(m.FaceCount)].FaceNumber = number;
    }
    // Arms the finishing step with no load, so only the faces set above are listed.
    m.TimerReferens.armOnce();
    s.world.Platform.advance(500);
    EXPECT_EQ(m.CheckListBoxClosed.Items, c.shells);
    EXPECT_EQ(m.CheckListBoxClosed.Checked, std::vector<bool>(c.shells.size(), true));
    EXPECT_EQ(m.CheckListBoxClosed.Visible, c.shells.size() > 1);
    EXPECT_EQ(m.ListBoxFace.Items, c.faceItems);
    EXPECT_TRUE(m.ListBoxFace.Enabled);
    EXPECT_EQ(m.PanelFace.Visible, c.panel);
  }
}

TEST(ModelLoad, BoxSolidsOfTheSimulation) {
  Shown s;
  TFormaModel& m = s.model;
  // A box from (1,2,3) to (4,5,6) gives 12 triangles. Each row of the expected table holds the
  // normal, then three vertices.
  m.AddBoxSolid(1, 1, 2, 3, 4, 5, 6);
  ASSERT_EQ(m.MeshFacetCount, 12);
  const P expected[12][4] = {
      {{0, 0, 1}, {1, 2, 6}, {4, 2, 6}, {4, 5, 6}},  {{0, 0, 1}, {4, 5, 6}, {1, 5, 6}, {1, 2, 6}},
      {{0, 0, 1}, {1, 2, 3}, {4, 2, 3}, {4, 5, 3}},  {{0, 0, 1}, {4, 5, 3}, {1, 5, 3}, {1, 2, 3}},
      {{0, -1, 0}, {1, 2, 3}, {4, 2, 3}, {4, 2, 6}}, {{0, -1, 0}, {4, 2, 6}, {1, 2, 6}, {1, 2, 3}},
      {{0, -1, 0}, {1, 5, 3}, {4, 5, 3}, {4, 5, 6}}, {{0, -1, 0}, {4, 5, 6}, {1, 5, 6}, {1, 5, 3}},
      {{1, 0, 0}, {4, 2, 3}, {4, 5, 3}, {4, 5, 6}},  {{1, 0, 0}, {4, 5, 6}, {4, 2, 6}, {4, 2, 3}},
      {{1, 0, 0}, {1, 2, 3}, {1, 5, 3}, {1, 5, 6}},  {{1, 0, 0}, {1, 5, 6}, {1, 2, 6}, {1, 2, 3}},
  };
  for (int i = 0; i < 12; ++i) {
    const auto& f = m.MeshFacets[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(f.Normal, expected[i][0]) << "facet " << i + 1;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.Vertices[k], expected[i][k + 1]) << "facet " << i + 1 << " vertex " << k;
    // The fourth vertex slot stays zero, and Face and Quad are 0 for box facets.
    EXPECT_EQ(f.Vertices[3], P{});
    EXPECT_EQ(f.Face, 0);
    EXPECT_EQ(f.Quad, 0);
  }
  // The stock keeps the machine's coordinates; the view is fitted.
  m.AddBoxSolid(1, 10, 10, 0, 20, 20, 5);
  // After this call CentreOnLoad is 0, so the finishing step below keeps the coordinates as given
  // rather than centring them.
  m.AddBoxSolid(2, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m.CentreOnLoad, 0);
  s.world.Platform.advance(500);
  EXPECT_EQ(m.MeshFacetCount, 24);
  EXPECT_EQ(m.MeshFacets[1].Vertices[0], (P{1, 2, 6}));
  // The box spans both solids: MinX 1 from the first box and MaxX 20 from the second.
  EXPECT_EQ(m.ModelBox.MinX, 1);
  EXPECT_EQ(m.ModelBox.MaxX, 20);
  EXPECT_TRUE(m.ActionReferens.Enabled);

  // A box with a value the model may not hold adds nothing.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -1e15}) {
    // A NaN, an infinity or -1e15 in a coordinate adds no facet.
    m.AddBoxSolid(1, 0, 0, 0, 1, v, 1);
    EXPECT_EQ(m.MeshFacetCount, 24) << v;
  }
  // This call empties the mesh and sets CentreOnLoad back to 1.
  m.AddBoxSolid(0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m.MeshFacetCount, 0);
  EXPECT_EQ(m.CentreOnLoad, 1);

  // A full store stops the box at the refused facet.
  for (int i = 0; i < ModelArrays::ArrayLimit - 5; ++i) ASSERT_TRUE(m.AppendMeshFacet());
  // With ArrayLimit - 5 facets stored, five box facets fit and the sixth is refused, so the last
  // stored facet is the box's fifth, with normal (0,-1,0).
  m.AddBoxSolid(1, 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(m.MeshFacetCount, ModelArrays::ArrayLimit);
  EXPECT_EQ(m.MeshFacets[ModelArrays::ArrayLimit].Normal, (P{0, -1, 0}));  // facet 5 of the box
}

TEST(ModelLoad, TheModelFolder) {
  struct Case {
    std::string answer;  // "" cancels
    std::string pathModel, startIn;
  } cases[] = {
      {"/data/models", "/data/models/", "/data/models/"},
      {"", "", "/data/projects/"},
  };
  for (const Case& c : cases) {
    Shown s;
    TFormaModel& m = s.model;
    s.settings.PathModel = "/old/";
    s.settings.PathProject = "/data/projects/";
    m.OpenDialog.FileName = m.OpenDialogTrans.FileName = m.SaveDialogTrans.FileName = "x";
    s.world.Platform.answerFolder(c.answer);
    m.FilesFolderClick();
    EXPECT_EQ(s.settings.PathModel, c.pathModel);
    for (const ui::FileDialog* d : {&m.OpenDialog, &m.OpenDialogTrans, &m.SaveDialogTrans}) {
      EXPECT_TRUE(d->FileName.empty());
      EXPECT_EQ(d->InitialDir, c.startIn);
    }
  }
}

TEST(ModelLoad, RemovingTheModel) {
  Shown s;
  TFormaModel& m = s.model;
  s.Open(CmdOpenStl, Fixture("box_binary.stl"));
  s.world.Platform.advance(500);
  // While a load is shown as running, clearing and opening are both ignored and no dialog is
  // asked.
  m.PanelProgress.Visible = true;  // a load runs: nothing happens
  m.ActionClearExecute();
  m.POpenClick();  // no dialog either
  EXPECT_EQ(m.MeshFacetCount, 12);
  m.PanelProgress.Visible = false;
  const int repaints = s.view.Repaints;
  // Once the load has finished, a clear empties the mesh and the file name, sets the bare title
  // and repaints once.
  m.ActionClearExecute();
  EXPECT_EQ(m.MeshFacetCount, 0);
  EXPECT_TRUE(m.OpenDialog.FileName.empty());
  EXPECT_EQ(s.view.Caption, "Zarno");
  EXPECT_EQ(s.view.Repaints, repaints + 1);
}

}  // namespace model_load_test
