// The DXF window's own commands: open, clear, cancel, the embedded mode, the
// colour panel and the menu commands, each as prior state against state.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/info_form.h"
#include "core/manager_form.h"
#include "dxf_test_helpers.h"
#include "dxf_view_helpers.h"
#include "ui/keys.h"

namespace dxf_commands_test {

using dxfviewtest::DxfWorld;

// A single LINE from (0,0) to (10,5), so a successful open leaves exactly one element in the
// store.
const std::string kOneLine = dxftest::Entities({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "10", "21", "5"});

// What the open and clear commands leave: the store, the switch, the caption
// and the message asked.
std::string OpenState(DxfWorld& w) {
  // The count comes first, so a refused open reads as the two lines set up before it, e.g. "2
  // elements, caption ' | old'".
  std::string s = std::to_string(w.dxf.ElementCount) + " elements, caption '" + w.dxf.CaptionPath + "'";
  if (w.dxf.PTest.Checked) s += ", compare";
  // Only asks of kind "message" are appended, in the order they were asked; other asks the
  // platform answered leave no trace here.
  for (const auto& asked : w.world.Platform.AskedLog)
    if (asked.kind == "message") s += ", message " + asked.text;
  return s;
}

// Each case starts from two lines with caption " | old" and clicks Open with c.file as the
// dialog's answer. Only a readable .dxf on a shown window, outside a read, replaces the store (1
// element) and sets the caption to " | " plus the path. A missing file, a non-drawing and a folder
// named x.dxf each keep the old drawing and ask the invalid-format message once. A cancelled
// dialog, a running read or a hidden window change nothing and ask nothing.
TEST(DxfCommands, OpenReadsOnlyADxfFileAndOnlyOneAtATime) {
  TempFolder folder;
  WriteFile(folder.path("a.dxf"), kOneLine);
  WriteFile(folder.path("plan.txt"), kOneLine);
  // A directory whose name ends in .dxf, so the extension alone does not make something a drawing.
  std::filesystem::create_directories(folder.path("x.dxf"));
  // A custom text for the invalid-format message, so the expected strings can carry it verbatim.
  const std::string invalid = "Invalid format !";
  const struct Case {
    const char* name;
    std::string file;  // "" cancels the dialog
    bool shown;
    bool reading;
    std::string expected;  // after a drawing of two lines was shown
  } cases[] = {
      {"a drawing", folder.path("a.dxf"), true, false, "1 elements, caption ' | " + folder.path("a.dxf") + "'"},
      {"cancelled", "", true, false, "2 elements, caption ' | old'"},
      {"missing", folder.path("none.dxf"), true, false, "2 elements, caption ' | old', message " + invalid},
      {"not a drawing", folder.path("plan.txt"), true, false, "2 elements, caption ' | old', message " + invalid},
      {"a folder", folder.path("x.dxf"), true, false, "2 elements, caption ' | old', message " + invalid},
      {"during a read", folder.path("a.dxf"), true, true, "2 elements, caption ' | old'"},
      {"window hidden", folder.path("a.dxf"), false, false, "2 elements, caption ' | old'"},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    // Set before the click so that any message asked carries this text.
    w.settings.Messages.InvalidFormat = invalid;
    w.Line(0, 0, 1, 1);
    w.Line(1, 1, 2, 0);
    w.dxf.CaptionPath = " | old";
    w.view.Shown = c.shown;
    w.dxf.Loading = c.reading;
    // The platform hands this path to the next file dialog.
    w.world.Platform.answerFile(c.file);
    w.dxf.POpenClick();
    EXPECT_EQ(OpenState(w), c.expected) << c.name;
    // These dialog settings hold after every case, the cancelled and refused ones included.
    EXPECT_EQ(w.dxf.OpenDialog.Filter, "*.dxf|*.dxf") << c.name;
    EXPECT_EQ(w.dxf.OpenDialog.DefaultExt, "dxf") << c.name;
    EXPECT_TRUE(Application.HintText.empty()) << c.name;
    // MouseX reads -1 whenever a file was answered, even when the read was refused, and stays 0
    // when the dialog was cancelled.
    EXPECT_EQ(w.dxf.MouseX, c.file.empty() ? 0 : -1) << c.name;
    // Opening neither shows nor hides the view.
    EXPECT_EQ(w.view.Shown, c.shown) << c.name;
  }
}

// The command copies GetLanguage() into the language selector whether or not the view is shown. It
// repaints exactly once when the view is shown and not at all when it is hidden.
TEST(DxfCommands, LanguageCodeReachesTheSelectorWhetherShownOrNot) {
  for (bool shown : {false, true}) {
    DxfWorld w;
    w.view.Shown = shown;
    w.settings.CheckLanguage(1);
    // Clearing the selection to -1 proves that the command itself writes the index.
    w.dxf.ComboBoxLanguage.ItemIndex = -1;
    // The repaint count before the command is the baseline; only the difference is checked.
    const int repaints = w.view.Repaints;
    w.dxf.HandleFormCommand(CmdLanguageChanged);
    EXPECT_EQ(w.dxf.ComboBoxLanguage.ItemIndex, w.settings.GetLanguage()) << shown;
    EXPECT_EQ(w.view.Repaints - repaints, shown ? 1 : 0) << shown;
  }
}

// A plain clear empties the store and caption, disables ActionClear, sets Picked.PoleX to 0,
// unchecks the line action and hides the parameter box. With compare checked, the two elements and
// PoleX survive and ActionClear stays enabled, but the caption, line action and box are still
// reset. During a read, nothing changes at all.
TEST(DxfCommands, ClearEmptiesTheDrawingUnlessCompareIsChecked) {
  const struct Case {
    const char* name;
    bool compare;
    bool reading;
    std::string expected;
    bool clearEnabled;
  } cases[] = {
      {"plain", false, false, "0 elements, caption ''", false},
      {"compare checked", true, false, "2 elements, caption ''", true},
      {"during a read", false, true, "2 elements, caption ' | old'", true},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.Line(0, 0, 1, 1);
    w.Line(1, 1, 2, 0);
    // Analyses the two lines as a finished read would, so the clear starts from the state of a
    // loaded drawing.
    w.dxf.AnalyseLoadedDrawing();
    w.dxf.CaptionPath = " | old";
    w.dxf.PTest.Checked = c.compare;
    w.dxf.Loading = c.reading;
    w.dxf.Picked.PoleX = 3;
    w.dxf.ActionEnabledLine.Checked = true;
    w.dxf.GroupBoxParam.Visible = true;
    w.dxf.ActionClearExecute();
    EXPECT_EQ(OpenState(w), c.expected) << c.name;
    EXPECT_EQ(w.dxf.ActionClear.Enabled, c.clearEnabled) << c.name;
    // PoleX is kept both with compare checked and during a read; only a plain clear zeroes it.
    EXPECT_EQ(w.dxf.Picked.PoleX, c.compare || c.reading ? 3 : 0) << c.name;
    EXPECT_EQ(w.dxf.ActionEnabledLine.Checked, c.reading) << c.name;
    EXPECT_EQ(w.dxf.GroupBoxParam.Visible, c.reading) << c.name;
  }
}

// The state the cancel step may change, as one line.
std::string CancelState(const TFormaDxf& d) {
  // Active flags are listed by name, each followed by a space. Then come each element's Enabled
  // and Mark digits, then the pole, the speed-button caption and MouseDownX; two enabled, unmarked
  // elements give "10 10 ".
  std::string s;
  auto flag = [&s](const char* name, bool on) {
    if (on) s += std::string(name) + " ";
  };
  flag("fixed", d.PointOnElementFixed);
  flag("area", d.IsDxfAreaMode());
  flag("centre", d.SpeedButtonCenter.Checked);
  flag("magnifier", d.SpeedButtonScale.Checked);
  flag("painting", d.Painting);
  flag("progress", d.ProgressBar.Visible);
  // The snap counts as held whenever Picked.Kind is non-zero.
  flag("snap", d.Picked.Kind != 0);
  // "p1" means the first construction point holds something other than NoValue.
  flag("p1", d.ConstructionPoints[0].x != NoValue);
  flag("result", d.ResultShown);
  flag("hits", d.PanelScrollSelect.Visible);
  flag("abort", d.SpeedButtonAbort.Enabled);
  flag("layer", d.ComboBoxLayer.ItemIndex >= 0);
  // Elements are indexed from 1 up to and including ElementCount.
  for (std::int32_t i = 1; i <= d.ElementCount; ++i)
    s += std::to_string(d.Elements.at(i)->Enabled) + std::to_string(d.Elements.at(i)->Mark) + " ";
  return s + "pole " + std::to_string(static_cast<int>(d.Picked.PoleX)) + " caption '" + d.SpeedButtonCaption.Caption +
         "' down " + std::to_string(d.MouseDownX);
}

// The base state is two lines, a two-item layer list, a snap of kind 1 with pole 4, and MouseX 7.
// One cancel ends only the first thing going on. A fixed point or area mode goes before the
// magnifier, which stays checked. The magnifier and centre go together. A search result takes its
// marks, the disabled element and the caption with it. With only a paint and a read, both stop in
// the same call as forgetting the snap.
TEST(DxfCommands, CancelEndsTheFirstThingGoingOn) {
  const struct Case {
    const char* name;
    std::function<void(TFormaDxf&)> prior;
    std::string expected;
  } cases[] = {
      {"nothing going on", [](TFormaDxf&) {}, "10 10 pole 4 caption '' down 7"},
      {"a paint and a read", [](TFormaDxf& d) { d.Painting = 1, d.ProgressBar.Visible = true; },
       "10 10 pole 4 caption '' down 7"},
      {"point on element", [](TFormaDxf& d) { d.PointOnElementFixed = 1, d.SpeedButtonScale.Checked = true; },
       "magnifier snap 10 10 pole 4 caption '' down 0"},
      {"area mode", [](TFormaDxf& d) { d.ActionEnabledFalse.Checked = d.SpeedButtonScale.Checked = true; },
       "magnifier snap 10 10 pole 4 caption '' down 0"},
      {"magnifier", [](TFormaDxf& d) { d.SpeedButtonScale.Checked = d.SpeedButtonCenter.Checked = true; },
       "snap 10 10 pole 4 caption '' down 0"},
      {"construction point", [](TFormaDxf& d) { d.ConstructionPoints[0] = {1, 2}; },
       "snap 10 10 pole 4 caption '' down 0"},
      {"a search result",
       [](TFormaDxf& d) {
         d.ResultShown = 1, d.PanelScrollSelect.Visible = d.SpeedButtonAbort.Enabled = true;
         d.Elements.at(1)->Mark = 200, d.Elements.at(2)->Enabled = 0;
         d.SpeedButtonCaption.Caption = "2";
       },
       "snap 10 10 pole 4 caption '' down 0"},
      {"a layer selection",
       [](TFormaDxf& d) {
         d.SpeedButtonAbort.Enabled = true, d.PanelLayer.Visible = true, d.ComboBoxLayer.ItemIndex = 0;
         d.Elements.at(1)->Mark = 200;
       },
       "snap 10 10 pole 4 caption '' down 0"},
  };
  for (const Case& c : cases) {
    DxfWorld w;
    w.Line(0, 0, 1, 1);
    w.Line(1, 1, 2, 0);
    w.dxf.ComboBoxLayer.Items = {"A", "B"};
    w.dxf.Picked.Kind = 1;
    w.dxf.Picked.PoleX = 4;
    w.dxf.MouseX = 7;
    // The case's prior state is applied on top of the base state, so it adds to it rather than
    // replacing it.
    c.prior(w.dxf);
    // Further cancels end what is left, one at a time; with nothing left
    // going on they only forget the snap.
    for (int round = 0; round < 3; ++round) {
      const int repaints = w.view.Repaints;
      w.dxf.CancelDxfOperation();
      // Every cancel repaints exactly once, even when nothing but the snap is left to end.
      EXPECT_EQ(w.view.Repaints - repaints, 1) << c.name;
      if (round == 0) { EXPECT_EQ(CancelState(w.dxf), c.expected) << c.name; }
    }
    // Whatever the case, three cancels reach the idle state, with the snap gone and "down 7".
    EXPECT_EQ(CancelState(w.dxf), "10 10 pole 4 caption '' down 7") << c.name;
  }
}

// With the window button checked and focus in the edit box, Escape unchecks SpeedButtonWindow only
// while the menu is shown. After EnterDxfFullScreen, the button stays checked. In both cases the
// menu is shown afterwards.
TEST(DxfCommands, EscapeCancelsOnlyWhileTheMenuIsShown) {
  for (bool menu : {true, false}) {
    DxfWorld w;
    w.dxf.SpeedButtonWindow.Checked = true;
    w.dxf.EditFocus.Focused = true;
    if (!menu) w.dxf.EnterDxfFullScreen();
    int key = ui::VK_ESCAPE;
    w.dxf.FormKeyDown(key, 0);
    EXPECT_EQ(w.dxf.SpeedButtonWindow.Checked, !menu) << menu;
    EXPECT_TRUE(w.dxf.MenuShown) << menu;
  }
}

// The first call sets stay-on-top and the tool-window border, hides the six help, language,
// geometry and compare items, and shows and checks the parent button. A second call changes
// nothing and does not repaint: it keeps a released parent button released.
TEST(DxfCommands, EmbeddedModeActsOnce) {
  DxfWorld w;
  EXPECT_FALSE(w.dxf.SpeedButtonParent.Visible);
  w.dxf.SetDxfEmbeddedMode();
  const auto state = [&w] {
    const TFormaDxf& d = w.dxf;
    std::string s;
    // One digit per flag in the listed order, so "1100000011" means both window flags on, six
    // items hidden, and the parent button shown and checked.
    for (bool b : {d.StayOnTop, d.ToolWindowBorder, d.Info.Visible, d.HelpAbout.Visible, d.HelpPdf.Visible,
                   d.PanelLang.Visible, d.PGeomCreate.Visible, d.PTest.Visible, d.SpeedButtonParent.Visible,
                   d.SpeedButtonParent.Checked})
      s += b ? '1' : '0';
    return s;
  };
  EXPECT_EQ(state(), "1100000011");
  // The operator released the button; a second call leaves it released.
  w.dxf.SpeedButtonParent.Checked = false;
  const int repaints = w.view.Repaints;
  w.dxf.SetDxfEmbeddedMode();
  EXPECT_EQ(state(), "1100000010");
  EXPECT_EQ(w.view.Repaints, repaints);
}

// For each of the nine colour items, selecting it shows its setting in PanelColor, and Escape
// writes the item's own colour from the table. Return opens the colour dialog, whose answer
// decides whether the colour changes. The R, G and B scrollbars then compose the stored value.
TEST(DxfCommands, ColourItemsWriteTheirSettings) {
  const struct Case {
    ui::Color TFormaSettings::*setting;
    ui::Color esc;
  } cases[] = {
      {&TFormaSettings::ColorCursor, ui::clRed},         {&TFormaSettings::ColorBrush, ui::clBlack},
      {&TFormaSettings::ColorDefault, ui::clWhite},      {&TFormaSettings::ColorDefaultAdditional, ui::clFuchsia},
      {&TFormaSettings::ColorSelect, ui::clYellow},      {&TFormaSettings::ColorEnabled, ui::clGray},
      {&TFormaSettings::ColorTextNormal, ui::clAqua},    {&TFormaSettings::ColorTextCursor, ui::clLime},
      {&TFormaSettings::ColorTextMessage, ui::clYellow},
  };
  // The item index doubles as the table position, so the table must follow the combo's order.
  for (int item = 0; item < 9; ++item) {
    DxfWorld w;
    const Case& c = cases[item];
    w.dxf.ComboBoxColor.ItemIndex = item;
    // An arbitrary value, so the panel check proves that the colour came from this setting.
    w.settings.*c.setting = 0x123456;
    w.dxf.ComboBoxColorSelect();
    EXPECT_EQ(w.dxf.PanelColor.Color, 0x123456) << item;
    int key = ui::VK_ESCAPE;
    w.dxf.ComboBoxColorKeyDown(key);
    EXPECT_EQ(w.settings.*c.setting, c.esc) << item;
    // A cancelled colour dialog keeps the colour; a chosen one is stored.
    w.world.Platform.answerColor(std::nullopt);
    key = ui::VK_RETURN;
    w.dxf.ComboBoxColorKeyDown(key);
    EXPECT_EQ(w.settings.*c.setting, c.esc) << item;
    w.world.Platform.answerColor(0x010203);
    key = ui::VK_RETURN;
    w.dxf.ComboBoxColorKeyDown(key);
    EXPECT_EQ(w.settings.*c.setting, 0x010203) << item;
    w.dxf.ScrollBarColorR.Position = 1;
    w.dxf.ScrollBarColorG.Position = 2;
    w.dxf.ScrollBarColorB.Position = 3;
    w.dxf.ScrollBarColorRScroll();
    // R + 256·G + 65536·B = 1 + 512 + 196608 = 197121.
    EXPECT_EQ(w.settings.*c.setting, 1 + 256 * 2 + 65536 * 3) << item;
  }
}

// FormCreate resets the store, the loading flag, the caption, the cursor and the construction
// points to their empty values, sets ScaleMax to 1000 and repaints at least once.
TEST(DxfCommands, CreationAndDestruction) {
  DxfWorld w;
  w.Line(0, 0, 1, 1);
  w.dxf.Scale = 5;
  w.dxf.Loading = 1;
  w.dxf.CaptionPath = "x";
  w.dxf.CursorX = 3;
  w.dxf.ConstructionPoints[1] = {1, 1};
  w.dxf.FormCreate();
  EXPECT_EQ(w.dxf.ElementCount, 0);
  EXPECT_EQ(w.dxf.Loading, 0);
  EXPECT_EQ(w.dxf.CaptionPath, "");
  EXPECT_EQ(w.dxf.CursorX, NoValue);
  EXPECT_EQ(w.dxf.ConstructionPoints[1].x, NoValue);
  EXPECT_EQ(w.dxf.ScaleMax, 1000);
  EXPECT_GT(w.view.Repaints, 0);
  // Destruction frees the records even with "Сравнить файлы" ("Compare files") checked.
  w.Line(0, 0, 1, 1);
  w.dxf.PTest.Checked = true;
  // Destruction empties the store even when a drawing was added after creation, and leaves
  // WindowEnabled false.
  w.dxf.FormDestroy();
  EXPECT_EQ(w.dxf.ElementCount, 0);
  EXPECT_FALSE(w.dxf.WindowEnabled);
}

// Closing zeroes Painting and hides the manager, the settings window and the view.
TEST(DxfCommands, ClosingStopsThePaintAndHidesTheHelpers) {
  DxfWorld w;
  TFormaManager& manager = w.world.create<TFormaManager>();
  manager.Show();
  w.settings.Show();
  w.view.Shown = true;
  w.dxf.Painting = 1;
  w.dxf.PCloseClick();
  EXPECT_EQ(w.dxf.Painting, 0);
  EXPECT_FALSE(manager.Visible());
  EXPECT_FALSE(w.settings.Visible());
  EXPECT_FALSE(w.view.Shown);
}

// The manager action shows the manager. When the folder dialog answers "", the dialog starts in
// PathProject. A chosen folder goes to both PathDxf and the dialog's start. About runs one modal
// form, whose caption becomes Application.Title. The PDF item shell-opens the info folder exactly
// once.
TEST(DxfCommands, FileManagerFolderAboutAndInfo) {
  DxfWorld w;
  TFormaManager& manager = w.world.create<TFormaManager>();
  TFormaInfo& info = w.world.create<TFormaInfo>();
  Application.Title = "Zarno";
  w.dxf.ActionManagerExecute();
  EXPECT_TRUE(manager.Visible());
  w.settings.PathProject = "/p/";
  w.world.Platform.answerFolder("");
  w.dxf.FilesFolderClick();
  EXPECT_EQ(w.dxf.OpenDialog.InitialDir, "/p/");
  w.world.Platform.answerFolder("/d/");
  w.dxf.FilesFolderClick();
  EXPECT_EQ(w.settings.PathDxf, "/d/");
  EXPECT_EQ(w.dxf.OpenDialog.InitialDir, "/d/");
  // The next modal form gets a handler that does nothing to it, so the run returns at once.
  w.world.Platform.expectModal([](ui::Form&) {});
  w.dxf.HelpAboutClick();
  EXPECT_EQ(w.world.Platform.ModalRuns, 1);
  EXPECT_EQ(info.Caption, "Zarno");
  w.dxf.HelpPdfClick();
  ASSERT_EQ(w.world.Platform.ShellOpened.size(), 1u);
  EXPECT_EQ(w.world.Platform.ShellOpened[0], w.daten.GetInfoFolder());
}

}  // namespace dxf_commands_test
