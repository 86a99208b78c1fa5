// The turning, thread and slot boxes: their first states, the value boxes'
// reading, the cycle choice, the previews written into contour 254 (and
// compiled back), the thread and slot lines, storing, closing and resetting,
// and the stepping bar of the preview.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "machining/turn_form.h"
#include "machining/turn_leftover.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"
#include "ui/keys.h"
#include "ui/testing/test_platform.h"

namespace turn_dialogs_test {

using Lines = std::vector<std::string>;
constexpr double kPi = std::numbers::pi;
using MessageInfoT = TFormaSettings::MessageInfoT;

struct Element {
  double type;
  std::array<double, 5> g;
  std::uint8_t compensation = 0;
};

struct DialogWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaTurn& turn = world.create<TFormaTurn>();

  DialogWorld() {
    settings.SetLanguage(1);
    world.Platform.advance(1000);
  }
  void Buffer(const std::vector<Element>& elements) {
    for (const Element& e : elements) {
      ASSERT_TRUE(main.AddBufferElement());
      main.CurrentBufferElement->ElementType = e.type;
      main.CurrentBufferElement->Geometry = e.g;
      main.CurrentBufferElement->Compensation = e.compensation;
    }
  }
  // Compiles the text as contour 1 and selects it.
  void SelectContour(const Lines& text) {
    geom.ContourTexts[1] = text;
    std::vector<std::string> whole{"%1"};
    whole.insert(whole.end(), text.begin(), text.end());
    std::string error;
    ASSERT_EQ(geom.CompileContours(whole, error), CompileStatus::Done);
    ASSERT_EQ(error, "");
    main.Selection[1] = 1;
  }
  // The error of the preview compiled as contour 254 alone.
  std::string CompilePreview() {
    std::vector<std::string> whole{"%254"};
    whole.insert(whole.end(), geom.PreviewText.begin(), geom.PreviewText.end());
    std::string error;
    EXPECT_EQ(geom.CompileContours(whole, error), CompileStatus::Done);
    return error;
  }
  int BufferElements() const {
    int n = 0;
    for (std::int32_t i = 1; i <= main.Buffer.Count; ++i) n += main.Buffer.at(i) != nullptr;
    return n;
  }
  void ChooseCycle(int item) {
    main.ComboBoxTurn.ItemIndex = item;
    main.ComboBoxTurnSelect();
  }
  // The repaint tick after a run compiles the contours again.
  void Settle() { world.Platform.advance(300); }
  void SetText(ui::ComboBox& box, const std::string& text) {
    box.Text = text;
    box.ItemIndex = -1;
  }
};

// A turned profile, shaft of radius 5 and 8 with a groove 4 wide, 3 deep
// under the radius 8, written along the axis towards the chuck.
const Lines kProfile = {"( )", "g40", "x0 y5", "x-10", "y8", "x-14", "y5", "x-18", "y8", "x-30"};
// A rectangular groove 4 wide and 3 deep under the radius 10.
const std::vector<Element> kGroove = {
    {1, {0, 10, 0, 7, 0}}, {1, {0, 7, -4, 7, 0}}, {1, {-4, 7, -4, 10, 0}}};
// The thread and slot examples' line, radius 8 from 0 to -20.
const std::vector<Element> kLine = {{1, {0, 8, -20, 8, 0}}};

TEST(StripValuePrefix, LeavesTheNumberOfAValueBoxsText) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"a1=30", "30"},     {"m1.0", "1.0"},      {"f0.05", "0.05"}, {"  e3=0.2 ", "0.2"}, {"l1=", ""},
      {"e3=.5", ".5"},     {"f.2", ".2"},        {"k-3", "-3"},     {"-2", "-2"},         {"m x5", "  5"},
      {"a2=-90", "-90"},   {"", ""},             {"e1=abc", "bc"},
  };
  for (const auto& c : cases) EXPECT_EQ(MainSimulationForm::StripValuePrefix(c.text), c.want) << c.text;
}

TEST(OperationDialogs, StartWithTheirItemsAndStates) {
  DialogWorld w;
  TForma& m = w.main;
  const struct {
    const char* name;
    const ui::ComboBox& box;
    std::size_t count;
    const char* first;
    const char* last;
    const char* text;
    bool enabled;
  } cases[] = {
      {"F", m.ComboBoxTurnF, 11, "f0", "f0.50", "f0", false},
      {"M", m.ComboBoxTurnM, 10, "m0.5", "m5.0", "m1.0", false},
      {"K", m.ComboBoxTurnK, 11, "k0", "k10", "k0", false},
      {"A1", m.ComboBoxTurnA1, 13, "a1=0", "a1=360", "a1=0", false},
      {"A2", m.ComboBoxTurnA2, 13, "a2=0", "a2=360", "a2=0", false},
      {"L1", m.ComboBoxTurnL1, 22, "l1=0", "", "l1=0", false},
      {"L2", m.ComboBoxTurnL2, 22, "l2=0", "", "l2=0", true},
      {"E1", m.ComboBoxTurnE1, 51, "e1=0", "e1=10", "e1=0", true},
      {"E2", m.ComboBoxTurnE2, 51, "e2=0", "e2=10", "e2=0", false},
      {"E3", m.ComboBoxTurnE3, 15, "e3=0", "e3=10", "e3=0", false},
      {"Typ", m.ComboBoxTurnTyp, 3, "g40", "g42", "g40", false},
      {"Thread Typ2", m.ComboBoxThreadTyp2, 13, "M6 x 1 x 0.61", "M64 x 6 x 3.68", "M16 x 2 x 1.23", true},
      {"Thread P", m.ComboBoxThreadP, 10, "p1", "p10", "p4", true},
      {"Thread L1", m.ComboBoxThreadL1, 31, "l1=0", "l1=30", "l1=0", true},
      {"Thread E1", m.ComboBoxThreadE1, 26, "e1=0", "e1=5", "e1=0", true},
      {"Thread E2", m.ComboBoxThreadE2, 27, "e2=0", "", "e2=0", true},
      {"Slot F", m.ComboBoxSlotF, 11, "f0", "f0.50", "f0", true},
      {"Slot M", m.ComboBoxSlotM, 10, "m1", "m10", "m2", true},
      {"Slot H", m.ComboBoxSlotH, 21, "h1", "", "h10", true},
      {"Slot E", m.ComboBoxSlotE, 11, "e0", "e1.0", "e0", true},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.box.Items.size(), c.count) << c.name;
    EXPECT_EQ(c.box.Items.front(), c.first) << c.name;
    EXPECT_EQ(c.box.Items.back(), c.last) << c.name;
    EXPECT_EQ(c.box.Text, c.text) << c.name;
    EXPECT_EQ(c.box.Enabled, c.enabled) << c.name;
  }
  EXPECT_EQ(m.ComboBoxTurnL.Items, (Lines{"l0", "l0.5", "l1.0", "l1.5", "l2.0", "l2.5", "l3.5", "l4.0", "l4.5",
                                          "l5.0"}));
  EXPECT_EQ(m.ComboBoxTurnF.Items[2], "f0.10");
  EXPECT_EQ(m.ComboBoxTurnE3.Items,
            (Lines{"e3=0", "e3=0.2", "e3=0.4", "e3=0.6", "e3=0.8", "e3=1", "e3=2", "e3=3", "e3=4", "e3=5", "e3=6",
                   "e3=7", "e3=8", "e3=9", "e3=10"}));
  EXPECT_EQ(m.ComboBoxTurnE1.Items[1], "e1=0.2");
  EXPECT_EQ(m.ComboBoxSlotH.Items[10], "h-1");
  EXPECT_EQ(m.ComboBoxSlotH.Items[19], "h-10");
  EXPECT_EQ(m.ComboBoxSlotE.Items[1], "e0.1");
  EXPECT_EQ(m.ComboBoxThreadTyp2.Items[7], "M30 x 3.5 x 2.15 ");
  EXPECT_EQ(m.ComboBoxTurn.Items[1], "Снять материал с конутра (1)");
  EXPECT_EQ(m.ComboBoxTurn.ItemIndex, -1);
  EXPECT_EQ(m.EditTurn.Text, "1 2 3");
  EXPECT_FALSE(m.EditTurn.Enabled);
  EXPECT_EQ(m.EditThreadValue.Text, "v1= w1= v2= w2= ");
  EXPECT_EQ(m.EditThreadF.Text, "m2");
  EXPECT_EQ(m.EditThreadH.Text, "h1.23");
  EXPECT_EQ(m.ComboBoxThreadTyp1.ItemIndex, 0);
  EXPECT_FALSE(m.SpeedButtonThreadNorm.Checked);
  for (const ui::Action* save : {&m.ButtonTurnSave, &m.ButtonThreadSave, &m.ButtonSlotSave}) EXPECT_FALSE(save->Enabled);
  EXPECT_EQ(m.TimerTurn.Interval, 100);
  EXPECT_EQ(m.TimerThread.Interval, 200);
  EXPECT_EQ(m.TimerSlot.Interval, 100);
}

TEST(OperationDialogs, PanelButtonsShowTheirBoxWithTheButtonsHint) {
  const struct {
    const char* button;
    void (MainSimulationForm::*click)();
    ui::Panel TForma::*box;
  } cases[] = {
      {"SpeedButtonBufTurn", &MainSimulationForm::SpeedButtonBufTurnClick, &TForma::GroupBoxTurn},
      {"SpeedButtonBufThread", &MainSimulationForm::SpeedButtonBufThreadClick, &TForma::GroupBoxThread},
      {"SpeedButtonBufSlot", &MainSimulationForm::SpeedButtonBufSlotClick, &TForma::GroupBoxSlot},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    (w.main.*c.click)();
    EXPECT_TRUE((w.main.*c.box).Visible) << c.button;
    EXPECT_FALSE((w.main.*c.box).Caption.empty()) << c.button;
    EXPECT_EQ((w.main.*c.box).Caption, w.main.Texts[c.button].Hint) << c.button;
  }
}

TEST(TurnDialog, TheCycleChoiceResetsTheBoxesAndEnablesWhatTheCycleUses) {
  const struct {
    int cycle;
    bool m, l, k, edit;
  } cases[] = {
      {0, false, false, false, false},
      {1, true, true, false, false},
      {2, true, true, false, false},
      {3, true, false, true, false},
      {4, false, false, true, true},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    TForma& m = w.main;
    m.GroupBoxTurn.Visible = true;
    w.SetText(m.ComboBoxTurnF, "f0.3");
    w.SetText(m.ComboBoxTurnM, "m3");
    w.SetText(m.ComboBoxTurnA1, "a1=45");
    m.EditTurn.Text = "1 2";
    w.ChooseCycle(c.cycle);
    EXPECT_EQ(m.ComboBoxTurnF.Text, "f0") << c.cycle;
    EXPECT_EQ(m.ComboBoxTurnM.Text, "m1.0") << c.cycle;
    EXPECT_EQ(m.ComboBoxTurnA1.Text, "a1=0") << c.cycle;
    EXPECT_EQ(m.EditTurn.Text, "") << c.cycle;
    EXPECT_EQ(m.ComboBoxTurnM.Enabled, c.m) << c.cycle;
    EXPECT_EQ(m.ComboBoxTurnL.Enabled, c.l) << c.cycle;
    EXPECT_EQ(m.ComboBoxTurnK.Enabled, c.k) << c.cycle;
    EXPECT_EQ(m.EditTurn.Enabled, c.edit) << c.cycle;
    for (const ui::ComboBox* box : {&m.ComboBoxTurnF, &m.ComboBoxTurnA1, &m.ComboBoxTurnA2, &m.ComboBoxTurnL1,
                                    &m.ComboBoxTurnL2, &m.ComboBoxTurnE1, &m.ComboBoxTurnE2, &m.ComboBoxTurnE3,
                                    &m.ComboBoxTurnTyp})
      EXPECT_TRUE(box->Enabled) << c.cycle;
    EXPECT_TRUE(m.TimerTurn.armed()) << c.cycle;
  }
}

TEST(TurnDialog, TheCompensationOfTheFirstFiveBufferSlotsPresetsTheSide) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> compensations;
    const char* side;
  } cases[] = {
      {"none", {0, 0, 0}, "g40"},
      {"left", {1, 0}, "g41"},
      {"right after left", {1, 2, 0}, "g42"},
      {"left after right", {2, 2, 1}, "g41"},
      {"only the sixth", {0, 0, 0, 0, 0, 2}, "g40"},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    std::vector<Element> buffer;
    for (std::size_t i = 0; i < c.compensations.size(); ++i)
      buffer.push_back({1, {-double(i), 5, -double(i) - 1, 5, 0}, c.compensations[i]});
    w.Buffer(buffer);
    w.ChooseCycle(0);
    EXPECT_EQ(w.main.ComboBoxTurnTyp.Text, c.side) << c.name;
  }
}

TEST(TurnDialog, EachCyclePreviewsItsPathAsContour254ThatCompilesBack) {
  const struct {
    const char* name;
    int cycle;
    bool groove;  // from the buffer's groove, else from the selected profile
  } cases[] = {
      {"finishing", 0, false},
      {"roughing along the axis", 1, false},
      {"roughing across the axis", 2, false},
      {"groove (1)", 3, true},
      {"groove (2)", 4, true},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    if (c.groove)
      w.Buffer(kGroove);
    else
      w.SelectContour(kProfile);
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(c.cycle);
    w.SetText(w.main.ComboBoxTurnF, "f0.2");
    if (c.cycle == 4) {
      // Groove cycle (2) cuts to a side, leaving the allowances typed.
      w.SetText(w.main.ComboBoxTurnTyp, "g42");
      w.main.ComboBoxTurnTyp.ItemIndex = 2;
      w.main.EditTurn.Text = "0.5 1";
    }
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    EXPECT_FALSE(w.geom.PreviewText.empty()) << c.name;
    EXPECT_TRUE(w.main.ButtonTurnSave.Enabled) << c.name;
    EXPECT_EQ(w.main.ScrollBar254.Tag, 1) << c.name;
    EXPECT_TRUE(w.main.TimerRepaint.armed()) << c.name;
    EXPECT_EQ(w.turn.PathElements.Count + w.turn.ContourElements.Count + w.turn.InputElements.Count, 0) << c.name;
    const Lines preview = w.geom.PreviewText;
    EXPECT_EQ(w.CompilePreview(), "") << c.name;
    bool cut = false;
    for (const std::string& line : preview) cut = cut || line.find("f0.2") != std::string::npos;
    // Groove cycle (2) takes no feed of the box.
    EXPECT_EQ(cut, c.cycle != 4) << c.name;
  }
}

TEST(TurnDialog, ABurstOfEditsRunsOnceATenthOfASecondAfterTheFirst) {
  DialogWorld w;
  w.SelectContour(kProfile);
  w.main.ShowOperationDialog(1, "turn");
  w.ChooseCycle(1);
  w.world.Platform.advance(100);
  ASSERT_FALSE(w.geom.PreviewText.empty());
  w.Settle();
  w.geom.PreviewText = {"marker"};
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(60);
  w.main.ComboBoxTurnA1KeyDown(ui::VK_RETURN);
  w.main.ComboBoxTurnA1KeyDown('A');
  w.world.Platform.advance(39);
  EXPECT_EQ(w.geom.PreviewText, Lines{"marker"});
  w.world.Platform.advance(1);
  ASSERT_FALSE(w.geom.PreviewText.empty());
  EXPECT_NE(w.geom.PreviewText, Lines{"marker"});
  w.geom.PreviewText = {"marker"};
  w.world.Platform.advance(500);
  EXPECT_EQ(w.geom.PreviewText, Lines{"marker"});
  // Other keys than Enter arm nothing; a set busy flag is only cleared.
  w.main.ComboBoxTurnA1KeyDown('A');
  EXPECT_FALSE(w.main.TimerTurn.armed());
  Application.BusyFlag = 1;
  w.main.ComboBoxTurnA1Click();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_FALSE(w.main.TimerTurn.armed());
}

// A run without a path shows none and offers nothing to save; with nothing
// to turn it says nothing, and a cycle that makes no path says why.
TEST(TurnDialog, AFailedRunShowsNoPathAndSaysWhy) {
  const struct {
    const char* name;
    bool withProfile;
    const char* e3;
    int cycle;
    std::string MessageInfoT::*why;
  } cases[] = {
      {"an empty buffer and no contour", false, "e3=0", 1, nullptr},
      {"an empty buffer with no cycle", false, "e3=0", -1, nullptr},
      {"groove (1) over a profile without a groove", true, "e3=0", 3, &MessageInfoT::TurnNoGroove},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    if (c.withProfile) w.Buffer({{1, {0, 5, -10, 5, 0}}});
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(c.cycle);
    w.geom.PreviewText = {"old"};
    w.main.ButtonTurnSave.Enabled = true;
    w.main.ScrollBar254.Tag = 1;
    w.world.Platform.advance(100);
    EXPECT_TRUE(w.geom.PreviewText.empty()) << c.name;
    EXPECT_FALSE(w.main.ButtonTurnSave.Enabled) << c.name;
    EXPECT_EQ(w.main.ScrollBar254.Tag, 0) << c.name;
    const std::string why =
        c.why ? w.main.TurnCycleName(c.cycle) + ": " + w.settings.Messages.*c.why : "";
    EXPECT_EQ(w.main.PanelSelect.Caption, why) << c.name;
    EXPECT_TRUE(w.world.Platform.AskedLog.empty()) << c.name;
    EXPECT_TRUE(w.main.TimerRepaint.armed()) << c.name;
  }
}

// An allowance that swells a groove's round bottom beyond what the cycle
// samples: no path, and the box says so, for both groove cycles.
TEST(TurnDialog, AGrooveTooLongToSampleSaysWhy) {
  for (const int cycle : {3, 4}) {
    DialogWorld w;
    w.Buffer({{1, {0, 1010, 0, 1008, 0}}, {2, {-1, 1008, -1, 0, kPi}}, {1, {-2, 1008, -2, 1010, 0}}});
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(cycle);
    w.main.ComboBoxTurnTyp.ItemIndex = 1;
    w.main.ComboBoxTurnE3.Text = "e3=1000";
    w.main.EditTurn.Text = "1";
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    EXPECT_TRUE(w.geom.PreviewText.empty()) << cycle;
    EXPECT_FALSE(w.main.ButtonTurnSave.Enabled) << cycle;
    EXPECT_EQ(w.main.PanelSelect.Caption, w.main.TurnCycleName(cycle) + ": " + w.settings.Messages.TurnGrooveTooLarge)
        << cycle;
  }
}

// Where the contour cannot be built, or a roughing finds nothing to cut on
// a profile chained from the chuck, the box says that reason, with the
// allowance, the place (v, w) and a recess's width where it has them.
TEST(TurnDialog, AStopOfTheContourSaysItsOwnReason) {
  const std::vector<Element> shaft = {{1, {0, 5, -10, 5, 0}}, {1, {-10, 5, -10, 8, 0}}, {1, {-10, 8, -20, 8, 0}}};
  const std::vector<Element> fromChuck = {
      {1, {-20, 8, -10, 8, 0}}, {1, {-10, 8, -10, 5, 0}}, {1, {-10, 5, 0, 5, 0}}};
  const struct {
    const char* name;
    std::vector<Element> buffer;
    int cycle;
    const char* e3;
    int typ;
    const char* l2;
    const char* a2;
    std::string MessageInfoT::*why;
    const char* values;
    const char* lead = nullptr;  // the departure that would pass, where the box names one
  } cases[] = {
      {"a groove 1.5 wide under an allowance of 1",
       {{1, {0, 10, -5, 10, 0}}, {1, {-5, 10, -5, 7, 0}}, {1, {-5, 7, -6.5, 7, 0}}, {1, {-6.5, 7, -6.5, 10, 0}},
        {1, {-6.5, 10, -15, 10, 0}}},
       0, "e3=1", 2, "l2=0", "a2=0", &MessageInfoT::TurnRecessTooNarrow, " 1; v-5 w14; 1.5"},
      {"a departure down over the collar's end", shaft, 0, "e3=0.4", 2, "l2=3", "a2=270",
       &MessageInfoT::TurnLeadTooNear, " 0.4; v-20 w16", "a2=180"},
      {"roughing along the axis from the chuck", fromChuck, 1, "e3=0.4", 1, "l2=0", "a2=0",
       &MessageInfoT::TurnFromChuck, ""},
      {"roughing across the axis from the chuck", fromChuck, 2, "e3=0.4", 1, "l2=0", "a2=0",
       &MessageInfoT::TurnFromChuck, ""},
      {"the same shaft from the face", shaft, 1, "e3=0.4", 2, "l2=0", "a2=0", nullptr, ""},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    w.Buffer(c.buffer);
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(c.cycle);
    w.SetText(w.main.ComboBoxTurnF, "f0.2");
    w.SetText(w.main.ComboBoxTurnE3, c.e3);
    w.SetText(w.main.ComboBoxTurnL2, c.l2);
    w.SetText(w.main.ComboBoxTurnA2, c.a2);
    w.SetText(w.main.ComboBoxTurnTyp, c.typ == 1 ? "g41" : "g42");
    w.main.ComboBoxTurnTyp.ItemIndex = c.typ;
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    std::string why = c.why ? w.main.TurnCycleName(c.cycle) + ": " + w.settings.Messages.*c.why + c.values : "";
    if (c.lead) why += " " + w.settings.Messages.TurnLeadThatPasses + " " + c.lead;
    EXPECT_EQ(w.main.PanelSelect.Caption, why) << c.name;
    EXPECT_EQ(w.geom.PreviewText.empty(), c.why != nullptr) << c.name;
  }
}

// A profile chained from the chuck to the face met two unclear refusals
// before the one that says what to do, and that one only under g41. Now
// each roughing says at once, whatever its side and over the project's
// blank, which way to chain and how the program turns a profile round;
// and each way it names does turn it round.
TEST(TurnDialog, AProfileChainedFromTheChuckIsToldFirstHowToTurnItRound) {
  const std::vector<Element> fromChuck = {
      {1, {-20, 8, -10, 8, 0}}, {1, {-10, 8, -10, 5, 0}}, {1, {-10, 5, 0, 5, 0}}};
  const Lines savedFromChuck = {"( )", "g42", "x-20 y8", "x-10", "y5", "x0"};
  enum class Way { Buffer, Reversed, Saved, SavedWithFn };
  const struct {
    const char* fault;
    Way way;
    int cycle;
    int typ;
    bool told;
  } cases[] = {
      {"g40 was first told the stock is not reached, ending on a dangling word", Way::Buffer, 1, 0, true},
      {"g42 found nothing to cut without saying why", Way::Buffer, 1, 2, true},
      {"g41 said it, and says it still", Way::Buffer, 1, 1, true},
      {"roughing across the axis alike", Way::Buffer, 2, 0, true},
      {"a saved contour alike", Way::Saved, 1, 2, true},
      {"the buffer turned round with the button \"/\" is roughed from the face", Way::Reversed, 1, 0, false},
      {"a saved contour with fn at its end is roughed from the face", Way::SavedWithFn, 1, 1, false},
      {"finishing may run from the chuck", Way::Buffer, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    DialogWorld w;
    // The blank a new turning project starts with.
    w.main.BlankMin = {-100, -30, 0};
    w.main.BlankMax = {2, 30, 0};
    w.main.BlankValid = true;
    if (c.way == Way::Buffer || c.way == Way::Reversed) w.Buffer(fromChuck);
    if (c.way == Way::Reversed) w.main.ActionKonturDirectExecute();
    if (c.way == Way::Saved) w.SelectContour(savedFromChuck);
    if (c.way == Way::SavedWithFn) {
      Lines text = savedFromChuck;
      text.push_back("fn");
      w.SelectContour(text);
    }
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(c.cycle);
    w.SetText(w.main.ComboBoxTurnF, "f0.2");
    w.main.ComboBoxTurnTyp.ItemIndex = c.typ;
    w.main.ComboBoxTurnTyp.Text = w.main.ComboBoxTurnTyp.Items[static_cast<std::size_t>(c.typ)];
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    const std::string told = w.main.TurnCycleName(c.cycle) + ": " + w.settings.Messages.TurnFromChuck;
    EXPECT_EQ(w.main.PanelSelect.Caption == told, c.told) << w.main.PanelSelect.Caption;
  }
  // The text names the program's own ways round: the button by its hint,
  // the contour word, the key that edits a contour.
  DialogWorld w;
  for (const int language : {0, 1, 2}) {
    w.settings.SetLanguage(language);
    const std::string& text = w.settings.Messages.TurnFromChuck;
    for (const std::string& named : {w.main.Texts["ActionKonturDirect"].Hint, std::string("fn"), std::string("Alt+E")})
      EXPECT_TRUE(!named.empty() && text.find(named) != text.npos) << named << ": " << text;
  }
}

// A refusal's text once ended on ", move" where no move followed: each
// turning fault's text is a whole sentence in every language, or ends on a
// colon where its values follow; a move at fault is named with a word of
// its own.
TEST(TurnDialog, NoRefusalEndsOnADanglingWord) {
  DialogWorld w;
  for (const int language : {0, 1, 2}) {
    w.settings.SetLanguage(language);
    SCOPED_TRACE(w.settings.ActionLanguage.Caption);
    for (int fault = static_cast<int>(TurnFault::EndsOnAxis); fault <= static_cast<int>(TurnFault::LeadTooNear);
         ++fault) {
      const TurnFault f = static_cast<TurnFault>(fault);
      const std::string text = TForma::TurnFaultText(f);
      ASSERT_FALSE(text.empty()) << fault;
      const bool valuesFollow =
          f == TurnFault::RecessTooNarrow || f == TurnFault::OffsetsNotJoined || f == TurnFault::LeadTooNear;
      EXPECT_EQ(text.back(), valuesFollow ? ':' : '.') << "fault " << fault << ": " << text;
    }
    EXPECT_FALSE(w.settings.Messages.TurnMove.empty());
  }
  // The stock beyond the contour's end, which the roughing does not reach,
  // names no move: its sentence ends the caption.
  w.settings.SetLanguage(1);
  w.main.BlankMin = {-100, -30, 0};
  w.main.BlankMax = {0, 30, 0};
  w.main.BlankValid = true;
  w.Buffer({{1, {0, 20, -10, 20, 0}}, {1, {-10, 20, -10, 25, 0}}, {1, {-10, 25, -30, 25, 0}}});
  w.main.ShowOperationDialog(1, "turn");
  w.ChooseCycle(1);
  w.SetText(w.main.ComboBoxTurnF, "f0.2");
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(100);
  EXPECT_EQ(w.main.PanelSelect.Caption, w.main.TurnCycleName(1) + ": " + w.settings.Messages.TurnNotReached);
}

// The box opened on g40 whatever side the saved contour carried: it opens
// on that side, and a cycle chosen keeps it; the buffer's side comes first.
TEST(TurnDialog, TheBoxOpensWithTheSideTheContourCarries) {
  const struct {
    const char* fault;
    const char* kind;        // of the saved contour
    std::uint8_t buffered;   // the buffer's side; 0 for an empty buffer
    const char* side;
  } cases[] = {
      {"a G42 contour opened the box on g40", "g42", 0, "g42"},
      {"a G41 contour likewise", "g41", 0, "g41"},
      {"a G40 contour keeps g40", "g40", 0, "g40"},
      {"the buffer's side comes before the contour's", "g42", 1, "g41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    DialogWorld w;
    w.SelectContour({"( )", c.kind, "x0 y5", "x-10", "y8", "x-20"});
    if (c.buffered) w.Buffer({{1, {10, 5, 5, 5, 0}, c.buffered}});
    w.main.SpeedButtonBufTurnClick();
    EXPECT_EQ(w.main.ComboBoxTurnTyp.Text, c.side);
    w.ChooseCycle(1);
    EXPECT_EQ(w.main.ComboBoxTurnTyp.Text, c.side);
  }
}

// A new turning project's blank was v1=-100 v2=2 w=60 whatever the part: the
// box takes the profile's extent (an arc's top included) into the project
// settings, and the view, the box and the program share it. A blank the
// operator gave stays.
TEST(TurnDialog, ANewProjectsBlankStartsFromTheProfile) {
  // A collar rounded over its top: the blank's diameter is the arc's top,
  // which neither of its ends reaches.
  const std::vector<Element> shaft = {{1, {0, 10, -10, 10, 0}}, {1, {-10, 10, -10, 15, 0}},
                                      {2, {-15, 15, 5, 0, kPi}}, {1, {-20, 15, -55, 15, 0}}};
  const struct {
    const char* fault;
    Lines settings;  // the project's settings lines; empty for those of New
    Lines after;
    bool said;
  } cases[] = {
      {"New's blank whatever the part", {}, {"smax=3000", "v1=-55", "v2=0", "w=40"}, true},
      {"the operator's blank stays", {"smax=3000", "v1=-60", "v2=1", "w=50"}, {"smax=3000", "v1=-60", "v2=1", "w=50"},
       false},
      {"one line the operator changed makes it his", {"smax=3000", "v1=-100", "v2=5", "w=60"},
       {"smax=3000", "v1=-100", "v2=5", "w=60"}, false},
      {"a line of his own after New's gives the blank", {"smax=3000", "v1=-100", "v2=2", "w=60", "w 48"},
       {"smax=3000", "v1=-100", "v2=2", "w=60", "w 48"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    DialogWorld w;
    TFormaStringGrid& grid = w.world.create<TFormaStringGrid>();
    FormaProgram = &w.main;
    w.main.StartProject(2);
    if (!c.settings.empty()) {
      w.main.ProjectSettingsList = c.settings;
      grid.ActionAutoExecute();
    }
    w.Buffer(shaft);
    w.main.SpeedButtonBufTurnClick();
    w.world.Platform.advance(100);
    EXPECT_EQ(w.main.ProjectSettingsList, c.after);
    if (c.said) {
      EXPECT_EQ(w.main.PanelSelect.Caption, w.settings.Messages.TurnBlankFromProfile + " v1=-55 v2=0 w=40");
      EXPECT_EQ(std::make_tuple(w.main.BlankMin.X, w.main.BlankMax.X, w.main.BlankMax.Y),
                std::make_tuple(-55.0, 0.0, 20.0))
          << "the table ran with the blank written";
      EXPECT_TRUE(w.main.ProjectModified);
    } else {
      EXPECT_EQ(w.main.PanelSelect.Caption, "");
    }
  }
}

// With g40 the allowance has no side: the path lies on the profile, and the
// box says that the allowance typed is not applied rather than leave it
// standing as if it were. With a side, or with no allowance, it says
// nothing.
TEST(TurnDialog, AnAllowanceUnderG40IsSaidNotToApply) {
  const std::vector<Element> shaft = {{1, {0, 5, -10, 5, 0}}, {1, {-10, 5, -10, 8, 0}}, {1, {-10, 8, -20, 8, 0}}};
  const struct {
    const char* name;
    int cycle;
    const char* e3;
    int typ;
    bool said;
  } cases[] = {
      {"roughing under g40 with an allowance", 1, "e3=0.5", 0, true},
      {"finishing under g40 with an allowance", 0, "e3=0.4", 0, true},
      {"roughing under g42 with an allowance", 1, "e3=0.5", 2, false},
      {"roughing under g40 without an allowance", 2, "e3=0", 0, false},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    w.Buffer(shaft);
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(c.cycle);
    w.SetText(w.main.ComboBoxTurnF, "f0.2");
    w.SetText(w.main.ComboBoxTurnE3, c.e3);
    w.SetText(w.main.ComboBoxTurnTyp, c.typ == 0 ? "g40" : "g42");
    w.main.ComboBoxTurnTyp.ItemIndex = c.typ;
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    EXPECT_FALSE(w.geom.PreviewText.empty()) << c.name;
    EXPECT_TRUE(w.main.ButtonTurnSave.Enabled) << c.name;
    const std::string said =
        c.said ? w.main.TurnCycleName(c.cycle) + ": " + w.settings.Messages.TurnAllowanceNotApplied : "";
    EXPECT_EQ(w.main.PanelSelect.Caption, said) << c.name;
  }
}

// Roughing bridges what a nose and an insert of unknown shape cannot enter
// from the face's side, and names what it leaves there deeper than the
// allowance and one step: beside the path, and in front of its text, where
// a program reads it. Each recess by both roughing cycles, with and without
// an allowance (offset to the tool's side, g42).
TEST(TurnDialog, RoughingNamesWhatItLeavesDeeperThanTheAllowanceAndAStep) {
  // The new user's shaft: Ø20 front, a collar Ø30 from Z-10 to -20, Ø22 to
  // -50, a Ø36 shoulder.
  const std::vector<Element> collar = {{1, {0, 10, -10, 10, 0}},   {1, {-10, 10, -10, 15, 0}},
                                       {1, {-10, 15, -20, 15, 0}}, {1, {-20, 15, -20, 11, 0}},
                                       {1, {-20, 11, -50, 11, 0}}, {1, {-50, 11, -50, 18, 0}},
                                       {1, {-50, 18, -55, 18, 0}}};
  // A groove 6 wide and 3 deep under Ø16.
  const std::vector<Element> groove = {{1, {0, 8, -10, 8, 0}},   {1, {-10, 8, -10, 5, 0}}, {1, {-10, 5, -16, 5, 0}},
                                       {1, {-16, 5, -16, 8, 0}}, {1, {-16, 8, -30, 8, 0}}, {1, {-30, 8, -30, 12, 0}}};
  // A slot 4 deep along the axis into a shoulder's face at Z-10, between Ø16
  // and Ø20: an undercut under the shoulder.
  const std::vector<Element> undercut = {{1, {0, 8, -14, 8, 0}},   {1, {-14, 8, -14, 10, 0}},
                                         {1, {-14, 10, -10, 10, 0}}, {1, {-10, 10, -10, 14, 0}},
                                         {1, {-10, 14, -20, 14, 0}}};
  // A collar Ø24 whose top falls to Ø20 towards the chuck, a shoulder Ø28.
  const std::vector<Element> taper = {{1, {0, 8, -10, 8, 0}},    {1, {-10, 8, -10, 12, 0}}, {1, {-10, 12, -20, 10, 0}},
                                      {1, {-20, 10, -20, 14, 0}}, {1, {-20, 14, -30, 14, 0}}};
  // The taper's top with the allowance: offset square to it, 0.5·√1.04
  // above it, met by the collar's face offset to Z-9.5.
  const double taperTop = 12.1 + 0.5 * std::sqrt(1.04);
  struct Case {
    const char* name;
    const std::vector<Element>* profile;
    int cycle;
    const char* e3;
    int typ;
    const char* m;
    std::vector<TurnLeftover> named;  // Z1, Z2, diameter, depth
  };
  const Case cases[] = {
      {"the collar's recess, as the new user roughed it", &collar, 1, "e3=0.5", 2, "m1.0", {{-20.5, -49.5, 31, 4.5}}},
      {"the collar's recess, across", &collar, 2, "e3=0.5", 2, "m1.0", {{-20.5, -49.5, 31, 4.5}}},
      {"the collar's recess without an allowance", &collar, 1, "e3=0", 2, "m1.0", {{-20, -50, 30, 4}}},
      {"the collar's recess without an allowance, across", &collar, 2, "e3=0", 2, "m1.0", {{-20, -50, 30, 4}}},
      {"a step as deep as the recess leaves nothing deeper than it", &collar, 1, "e3=0.5", 2, "m4.0", {}},
      {"a groove's far wall", &groove, 1, "e3=0.5", 2, "m1.0", {{-10.5, -15.5, 17, 3.5}}},
      {"a groove's far wall, across", &groove, 2, "e3=0.5", 2, "m1.0", {{-10.5, -15.5, 17, 3.5}}},
      {"a groove's far wall without an allowance", &groove, 1, "e3=0", 2, "m2.0", {{-10, -16, 16, 3}}},
      {"a groove's far wall without an allowance, across", &groove, 2, "e3=0", 2, "m2.0", {{-10, -16, 16, 3}}},
      {"an undercut: its depth along the axis", &undercut, 1, "e3=0.5", 2, "m1.0", {{-9.5, -13.5, 19, 4.5}}},
      {"an undercut, across", &undercut, 2, "e3=0.5", 2, "m1.0", {{-9.5, -13.5, 19, 4.5}}},
      {"an undercut without an allowance", &undercut, 1, "e3=0", 2, "m1.0", {{-10, -14, 20, 4}}},
      {"an undercut without an allowance, across", &undercut, 2, "e3=0", 2, "m1.0", {{-10, -14, 20, 4}}},
      {"a taper falling to the chuck", &taper, 1, "e3=0.5", 2, "m1.0", {{-9.5, -19.5, 2 * taperTop, 2.5}}},
      {"a taper falling to the chuck, across", &taper, 2, "e3=0.5", 2, "m1.0", {{-9.5, -19.5, 2 * taperTop, 2.5}}},
      {"a taper falling to the chuck without an allowance", &taper, 1, "e3=0", 2, "m1.0", {{-10, -20, 24, 2}}},
      {"a taper falling to the chuck without an allowance, across", &taper, 2, "e3=0", 2, "m1.0",
       {{-10, -20, 24, 2}}},
      {"a taper falling no more than a step", &taper, 1, "e3=0", 2, "m2.0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWorld w;
    w.Buffer(*c.profile);
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(c.cycle);
    w.SetText(w.main.ComboBoxTurnF, "f0.2");
    w.SetText(w.main.ComboBoxTurnM, c.m);
    w.SetText(w.main.ComboBoxTurnE3, c.e3);
    w.main.ComboBoxTurnTyp.ItemIndex = c.typ;
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    ASSERT_TRUE(w.main.ButtonTurnSave.Enabled) << w.main.PanelSelect.Caption;
    // The notes stand in front of the path and compile with it.
    const std::vector<TurnLeftover> notes = leftover::NotesOf(w.geom.PreviewText);
    ASSERT_EQ(notes.size(), c.named.size()) << w.main.PanelSelect.Caption;
    for (std::size_t k = 0; k < notes.size(); ++k) {
      EXPECT_EQ(w.geom.PreviewText[k].substr(0, 7), "; left ");
      EXPECT_NEAR(notes[k].Z1, c.named[k].Z1, 1e-3);
      EXPECT_NEAR(notes[k].Z2, c.named[k].Z2, 1e-3);
      EXPECT_NEAR(notes[k].X, c.named[k].X, 1e-3);
      EXPECT_NEAR(notes[k].Depth, c.named[k].Depth, 1e-3);
      EXPECT_FALSE(notes[k].Bore);
    }
    EXPECT_EQ(w.CompilePreview(), "");
    const std::string said = notes.empty() ? ""
                                           : w.main.TurnCycleName(c.cycle) + ": " +
                                                 w.settings.Messages.TurnRoughingLeaves + " " +
                                                 leftover::PlacesText(notes);
    EXPECT_EQ(w.main.PanelSelect.Caption, said);
  }
  // The new user's recess as the box tells it.
  DialogWorld w;
  w.Buffer(collar);
  w.main.ShowOperationDialog(1, "turn");
  w.ChooseCycle(1);
  w.SetText(w.main.ComboBoxTurnE3, "e3=0.5");
  w.main.ComboBoxTurnTyp.ItemIndex = 2;
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(100);
  EXPECT_EQ(w.main.PanelSelect.Caption, w.main.TurnCycleName(1) + ": " + w.settings.Messages.TurnRoughingLeaves +
                                            " Z-20.5…-49.5 Ø31: 4.5 mm");
  EXPECT_NE(w.settings.Messages.TurnRoughingLeaves, "");
  // Under g40 the allowance is not applied, and the box says both.
  w.SetText(w.main.ComboBoxTurnTyp, "g40");
  w.main.ComboBoxTurnTyp.ItemIndex = 0;
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(100);
  EXPECT_EQ(w.main.PanelSelect.Caption, w.main.TurnCycleName(1) + ": " + w.settings.Messages.TurnAllowanceNotApplied +
                                            " | " + w.settings.Messages.TurnRoughingLeaves + " Z-20…-50 Ø30: 4 mm");
}

TEST(TurnDialog, ATickFindingTheCompilerBusyCancelsItAndRunsOnTheNextTick) {
  DialogWorld w;
  w.Buffer(kGroove);
  w.main.ShowOperationDialog(1, "turn");
  w.ChooseCycle(3);
  w.geom.Busy = 1;
  w.main.TimerRepaint.stop();
  w.world.Platform.advance(100);
  EXPECT_EQ(w.geom.Busy, 0);
  EXPECT_TRUE(w.geom.PreviewText.empty());
  EXPECT_FALSE(w.main.ButtonTurnSave.Enabled);
  EXPECT_FALSE(w.main.TimerRepaint.armed());
  // The edit is not lost: it runs once the compilation has returned.
  EXPECT_TRUE(w.main.TimerTurn.armed());
  w.world.Platform.advance(100);
  EXPECT_FALSE(w.geom.PreviewText.empty());
  EXPECT_TRUE(w.main.ButtonTurnSave.Enabled);
  EXPECT_TRUE(w.main.TimerRepaint.armed());
}

// The elements of contour n in the compiled store.
int ElementsOf(const TFormaGeom& geom, int n) {
  int count = 0;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i)
    if (const TFormaGeom::GeomT* e = geom.Element(i); e && e->Contour == n) ++count;
  return count;
}

// The preview a clean run gives for the profile with step Step.
Lines CleanRoughing(const char* step) {
  DialogWorld w;
  w.SelectContour(kProfile);
  w.main.ShowOperationDialog(1, "turn");
  w.ChooseCycle(1);
  w.SetText(w.main.ComboBoxTurnM, step);
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(100);
  return w.geom.PreviewText;
}

TEST(TurnDialog, EditsFasterThanTheRepaintTickAlwaysRunOnTheSelectedContour) {
  const Lines first = CleanRoughing("m1.0"), second = CleanRoughing("m2"), third = CleanRoughing("m0.5");
  ASSERT_FALSE(first.empty());
  ASSERT_NE(first, second);
  ASSERT_NE(second, third);

  DialogWorld w;
  w.SelectContour(kProfile);
  w.main.ShowOperationDialog(1, "turn");
  w.ChooseCycle(1);
  w.world.Platform.advance(100);
  ASSERT_EQ(w.geom.PreviewText, first);
  // Between the run and the repaint tick the view shows the whole store:
  // the selected contour and the new preview, compiled.
  EXPECT_GT(ElementsOf(w.geom, 1), 0);
  EXPECT_GT(ElementsOf(w.geom, TFormaGeom::PreviewSlot), 0);
  EXPECT_TRUE(w.main.ButtonTurnSave.Enabled);

  // A second edit 150 ms after the first run, before the repaint tick.
  w.world.Platform.advance(50);
  w.SetText(w.main.ComboBoxTurnM, "m2");
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(100);
  EXPECT_EQ(w.geom.PreviewText, second);
  EXPECT_TRUE(w.main.ButtonTurnSave.Enabled);
  EXPECT_GT(ElementsOf(w.geom, 1), 0);
  EXPECT_GT(ElementsOf(w.geom, TFormaGeom::PreviewSlot), 0);

  // An edit typed while the repaint tick compiles: the dialog's tick cancels
  // that compilation and runs the edit on the next tick, on the whole store.
  int pump = 0;
  w.world.Platform.onPump(w.world.Platform.PumpCount + 3, [&] {
    pump = w.world.Platform.PumpCount;
    w.SetText(w.main.ComboBoxTurnM, "m0.5");
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
  });
  w.Settle();
  ASSERT_NE(pump, 0);
  w.world.Platform.advance(1000);
  EXPECT_EQ(w.geom.PreviewText, third);
  EXPECT_TRUE(w.main.ButtonTurnSave.Enabled);
  EXPECT_GT(ElementsOf(w.geom, 1), 0);
  EXPECT_GT(ElementsOf(w.geom, TFormaGeom::PreviewSlot), 0);
  EXPECT_FALSE(w.main.TimerRepaint.armed());
  EXPECT_FALSE(w.main.TimerTurn.armed());
}

TEST(OperationDialogs, APreviewThatDoesNotCompileIsNotShownAndTheStoreStaysWhole) {
  // The turning cycles keep their paths within what a contour holds, so the
  // refusal is offered directly, as a path beyond that would come.
  const Lines good = {"v0 w10 max", "v-10"};
  const Lines bad = {"v0 w10 max", "x999999999999950 y5"};
  const struct {
    const char* name;
    Lines offered;
    bool keep;
    MainSimulationForm::PreviewOutcome want;
    Lines preview;
  } cases[] = {
      {"compiles", {"v0 w12 max", "v-20"}, true, MainSimulationForm::PreviewOutcome::Shown, {"v0 w12 max", "v-20"}},
      {"nothing offered", {}, true, MainSimulationForm::PreviewOutcome::Shown, {}},
      {"refused, the last good kept", bad, true, MainSimulationForm::PreviewOutcome::Refused, good},
      {"refused, emptied", bad, false, MainSimulationForm::PreviewOutcome::Refused, {}},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    w.SelectContour(kProfile);
    w.geom.PreviewText = good;
    w.main.TimerRepaint.stop();
    EXPECT_EQ(w.main.ShowPreview(c.offered, c.keep), c.want) << c.name;
    EXPECT_EQ(w.geom.PreviewText, c.preview) << c.name;
    EXPECT_GT(ElementsOf(w.geom, 1), 0) << c.name;
    EXPECT_EQ(ElementsOf(w.geom, TFormaGeom::PreviewSlot) > 0, !c.preview.empty()) << c.name;
    EXPECT_TRUE(w.main.ContoursCompiled()) << c.name;
    EXPECT_TRUE(w.main.TimerRepaint.armed()) << c.name;
  }
}

TEST(TurnDialog, DisabledBoxesAndTheFinishingCycleIgnoreTheirValues) {
  // A step typed into the disabled step box of finishing changes nothing.
  DialogWorld w;
  w.SelectContour(kProfile);
  w.main.ShowOperationDialog(1, "turn");
  w.ChooseCycle(0);
  w.world.Platform.advance(100);
  const Lines plain = w.geom.PreviewText;
  ASSERT_FALSE(plain.empty());
  w.Settle();
  w.SetText(w.main.ComboBoxTurnM, "m3");
  w.SetText(w.main.ComboBoxTurnL, "l2");
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(100);
  EXPECT_EQ(w.geom.PreviewText, plain);
  w.Settle();
  // An approach typed at 45 degrees over 5 starts the path 5 away from the
  // profile's start along that direction.
  w.SetText(w.main.ComboBoxTurnL1, "l1=5");
  w.SetText(w.main.ComboBoxTurnA1, "a1=45");
  w.main.ComboBoxTurnA1Click();
  w.world.Platform.advance(100);
  EXPECT_NE(w.geom.PreviewText, plain);
}

TEST(ThreadDialog, TheDesignationGivesPitchAndDepth) {
  const struct {
    const char* designation;
    const char* pitch;
    const char* depth;
  } cases[] = {
      {"M16 x 2 x 1.23", "m2", "h1.23"},
      {"m24 x 3 x 1.84", "m3", "h1.84"},
      {"M30 x 3.5 x 2.15 ", "m3.5", "h2.15"},
      {"M8X1.25X0.77", "m1.25", "h0.77"},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    w.main.ComboBoxThreadTyp2.Text = c.designation;
    w.main.ComboBoxThreadTyp2Change();
    EXPECT_EQ(w.main.EditThreadF.Text, c.pitch) << c.designation;
    EXPECT_EQ(w.main.EditThreadH.Text, c.depth) << c.designation;
  }
}

struct ThreadCase {
  const char* name;
  std::vector<Element> buffer;
  int type;  // 0 external, 1 internal
  bool reversed;
  const char* values;
  const char* pitch;
  const char* depth;
  const char* passes;
  Lines want;  // empty: no result
  // Why there is none: the invalid input when not given.
  std::string MessageInfoT::*why = &MessageInfoT::InvalidInput;
  const char* runIn = "l1=0";
};

// The thread's line last, after a shoulder up to radius 12 behind its start.
const std::vector<Element> kShoulderLine = {
    {1, {-30, 12, -20, 12, 0}}, {1, {-20, 12, -20, 8, 0}}, {1, {-20, 8, 0, 8, 0}}};

TEST(ThreadDialog, WritesTheThreadLinesOrSaysTheInputIsInvalid) {
  const std::vector<ThreadCase> cases = {
      {"external, defaults", kLine, 0, false, "v1= w1= v2= w2= ", "m2", "h1.23", "p4",
       {"v0 w16 max", "v-20 w16 thread m2 h-1.23 p4 l1=0 l2=0"}},
      {"internal", kLine, 1, false, "v1= w1= v2= w2= ", "m2", "h1.23", "p4",
       {"v0 w16 max", "v-20 w16 thread m2 h1.23 p4 l1=0 l2=0"}},
      {"direction changed", kLine, 0, true, "v1= w1= v2= w2= ", "m1.5", "h0.92", "p6",
       {"v-20 w16 max", "v0 w16 thread m1.5 h-0.92 p6 l1=0 l2=0"}},
      {"value line, diameters halved", kLine, 0, false, "v1=-2 w1=16 v2=-15 w2=16", "m2", "h1.23", "p4",
       {"v-2 w16 max", "v-15 w16 thread m2 h-1.23 p4 l1=0 l2=0"}},
      // The value line may only shorten the thread on its line.
      {"value line off the line", kLine, 0, false, "v1=2 w1=20 v2= w2=20.5", "m2", "h1.23", "p4", {},
       &MessageInfoT::ThreadBeyondElement},
      {"value line past the line's end", kLine, 0, false, "v1=5", "m2", "h1.23", "p4", {},
       &MessageInfoT::ThreadBeyondElement},
      {"starting at a shoulder", kShoulderLine, 0, false, "", "m2", "h1.23", "p4",
       {"v-20 w16 max", "v0 w16 thread m2 h-1.23 p4 l1=0 l2=0"}},
      {"a run-in through the shoulder", kShoulderLine, 0, false, "", "m2", "h1.23", "p4", {},
       &MessageInfoT::ThreadIntoPart, "l1=5"},
      {"three decimals", {{1, {0, 8.12345, -20.00049, 8.12345, 0}}}, 1, false, "", "m2", "h1.23", "p4",
       {"v0 w16.247 max", "v-20 w16.247 thread m2 h1.23 p4 l1=0 l2=0"}},
      // The box said only "Invalid parameter input !" where its line was missing.
      {"an empty buffer", {}, 0, false, "", "m2", "h1.23", "p4", {}, &MessageInfoT::OperationNeedsLine},
      {"an arc last", {{1, {0, 8, -20, 8, 0}}, {2, {-20, 0, 8, 0, 1}}}, 0, false, "", "m2", "h1.23", "p4", {},
       &MessageInfoT::OperationNeedsLine},
      {"points 0.05 apart", {{1, {0, 8, -0.05, 8, 0}}}, 0, false, "", "m2", "h1.23", "p4", {}},
      {"points made close by the value line", kLine, 0, false, "v2=0", "m2", "h1.23", "p4", {}},
      {"pitch 12", kLine, 0, false, "", "m12", "h1.23", "p4", {}},
      {"no passes", kLine, 0, false, "", "m2", "h1.23", "p0", {}},
      {"depth 20 passes the box, not the compiler", kLine, 1, false, "", "m2", "h20", "p4", {}},
      {"a pitch without a number", kLine, 0, false, "", "mx", "h1.23", "p4", {}},
  };
  for (const ThreadCase& c : cases) {
    DialogWorld w;
    w.Buffer(c.buffer);
    w.main.ShowOperationDialog(2, "thread");
    w.main.ComboBoxThreadTyp1.ItemIndex = c.type;
    w.main.SpeedButtonThreadNorm.Checked = c.reversed;
    w.main.EditThreadValue.Text = c.values;
    w.main.EditThreadF.Text = c.pitch;
    w.main.EditThreadH.Text = c.depth;
    w.main.ComboBoxThreadP.Text = c.passes;
    w.main.ComboBoxThreadL1.Text = c.runIn;
    w.main.PanelSelect.Caption = "old";
    w.world.Platform.advance(199);
    EXPECT_EQ(w.main.PanelSelect.Caption, "old") << c.name;
    w.world.Platform.advance(1);
    EXPECT_EQ(w.geom.PreviewText, c.want) << c.name;
    EXPECT_EQ(w.main.ButtonThreadSave.Enabled, !c.want.empty()) << c.name;
    EXPECT_EQ(w.main.PanelSelect.Caption, c.want.empty() ? w.settings.Messages.*c.why : "") << c.name;
    EXPECT_EQ(w.main.ScrollBar254.Tag, c.want.empty() ? 0 : 1) << c.name;
    EXPECT_TRUE(w.main.ScratchText.empty()) << c.name;
    EXPECT_TRUE(w.main.TimerRepaint.armed()) << c.name;
  }
  // The box names the key that puts the line into the buffer, in every language.
  DialogWorld w;
  for (const int language : {0, 1, 2}) {
    w.settings.SetLanguage(language);
    EXPECT_NE(w.settings.Messages.OperationNeedsLine.find("Alt+5"), std::string::npos) << language;
  }
}

// Every fault of a turning cycle or a thread is told by a message of its own,
// so that none is told as another; no fault tells nothing.
TEST(TurnDialog, EveryFaultIsToldByItsOwnMessage) {
  DialogWorld w;
  EXPECT_EQ(TForma::TurnFaultText(TurnFault::None), "");
  std::map<std::string, int> told;
  for (int fault = static_cast<int>(TurnFault::EndsOnAxis); fault <= static_cast<int>(TurnFault::LeadTooNear);
       ++fault) {
    const std::string text = TForma::TurnFaultText(static_cast<TurnFault>(fault));
    EXPECT_FALSE(text.empty()) << "fault " << fault;
    const auto [first, alone] = told.emplace(text, fault);
    EXPECT_TRUE(alone) << "fault " << fault << " is told as fault " << first->second << ": " << text;
  }
}

// A run-in of 999,999 typed into its box: the thread is written with it,
// from in front of the line's start, either way along the line.
TEST(ThreadDialog, ARunInOf999999IsWrittenAsTyped) {
  for (const bool reversed : {false, true}) {
    DialogWorld w;
    w.Buffer(kLine);
    w.main.ShowOperationDialog(2, "thread");
    w.main.SpeedButtonThreadNorm.Checked = reversed;
    w.main.ComboBoxThreadL1.Text = "l1=999999";
    w.world.Platform.advance(200);
    const Lines want = reversed ? Lines{"v-20 w16 max", "v0 w16 thread m2 h-1.23 p4 l1=999999 l2=0"}
                                : Lines{"v0 w16 max", "v-20 w16 thread m2 h-1.23 p4 l1=999999 l2=0"};
    EXPECT_EQ(w.geom.PreviewText, want) << reversed;
    EXPECT_TRUE(w.main.ButtonThreadSave.Enabled) << reversed;
    EXPECT_EQ(w.main.PanelSelect.Caption, "") << reversed;
  }
}

TEST(ThreadDialog, EditsArmTheTimerOnlyWhileTheBoxShows) {
  DialogWorld w;
  w.main.EditThreadFClick();
  w.main.ComboBoxThreadTyp1Click();
  EXPECT_FALSE(w.main.TimerThread.armed());
  w.main.GroupBoxThread.Visible = true;
  w.main.EditThreadFClick();
  EXPECT_TRUE(w.main.TimerThread.armed());
  w.main.TimerThread.stop();
  w.main.ComboBoxThreadTyp1Click();
  EXPECT_TRUE(w.main.TimerThread.armed());
  // A new designation fills pitch and depth and previews them.
  w.main.TimerThread.stop();
  w.main.ComboBoxThreadTyp2.Text = "M20 x 2.5 x 1.53";
  w.main.ComboBoxThreadTyp2Change();
  EXPECT_TRUE(w.main.TimerThread.armed());
}

TEST(SlotDialog, WritesTheSlotLinesOrSaysTheInputIsInvalid) {
  const struct {
    const char* name;
    std::vector<Element> buffer;
    const char* f;
    const char* m;
    const char* h;
    const char* e;
    Lines want;  // the lines written; empty: none
    bool compiles;
    bool liftEnabled;
    // Why there is none: the invalid input when not given.
    std::string MessageInfoT::*why = &MessageInfoT::InvalidInput;
  } cases[] = {
      {"defaults", kLine, "f0", "m2", "h10", "e0", {"v0 w16 max", "v-20 w16 slot  m2  h10  e0  f0"}, true, true},
      {"values", kLine, "f0.15", "m3", "h-4", "e0.3",
       {"v0 w16 max", "v-20 w16 slot  m3  h-4  e0.3  f0.15"}, true, true},
      {"across the axis", {{1, {-10, 8, -10, 12, 0}}}, "f0.1", "m1", "h2", "e0",
       {"v-10 w16 max", "v-10 w24 slot  m1  h2  e0  f0.1"}, true, true},
      // The compiler wants a lift-off, and a slot along an axis.
      {"no lift-off", kLine, "f0.1", "m2", "", "e0", {"v0 w16 max", "v-20 w16 slot  m2   e0  f0.1"}, false, true},
      {"a line at 45 degrees keeps its h", {{1, {0, 8, -4, 12, 0}}}, "f0", "m2", "h3", "e0",
       {"v0 w16 max", "v-4 w24 slot  m2  h3  e0  f0"}, false, false},
      {"an empty buffer", {}, "f0", "m2", "h10", "e0", {}, false, true, &MessageInfoT::OperationNeedsLine},
      {"an arc last", {{2, {-20, 0, 8, 0, 1}}}, "f0", "m2", "h10", "e0", {}, false, true,
       &MessageInfoT::OperationNeedsLine},
      {"points 0.05 apart", {{1, {0, 8, -0.05, 8, 0}}}, "f0", "m2", "h10", "e0", {}, false, true},
  };
  for (const auto& c : cases) {
    DialogWorld w;
    w.Buffer(c.buffer);
    w.main.ShowOperationDialog(3, "slot");
    w.main.ComboBoxSlotF.Text = c.f;
    w.main.ComboBoxSlotM.Text = c.m;
    w.main.ComboBoxSlotH.Text = c.h;
    w.main.ComboBoxSlotE.Text = c.e;
    w.world.Platform.advance(100);
    EXPECT_EQ(w.main.ScratchText, c.want) << c.name;
    EXPECT_EQ(w.geom.PreviewText, c.compiles ? c.want : Lines{}) << c.name;
    EXPECT_EQ(w.main.ButtonSlotSave.Enabled, c.compiles) << c.name;
    EXPECT_EQ(w.main.PanelSelect.Caption, c.compiles ? "" : w.settings.Messages.*c.why) << c.name;
    if (!c.want.empty()) {
      EXPECT_EQ(w.main.ComboBoxSlotH.Enabled, c.liftEnabled) << c.name;
    }
  }
}

TEST(OperationDialogs, SaveStoresThePreviewAsANewContourOrKeepsEverythingWithNoFreeSlot) {
  const struct {
    const char* name;
    int kind;
    void (MainSimulationForm::*save)();
  } dialogs[] = {
      {"turning", 1, &MainSimulationForm::ButtonTurnSaveClick},
      {"thread", 2, &MainSimulationForm::ButtonThreadSaveClick},
      {"slot", 3, &MainSimulationForm::ButtonTurnSaveClick},
  };
  for (const auto& d : dialogs) {
    for (bool full : {false, true}) {
      DialogWorld w;
      if (full)
        for (int n = 1; n < TFormaGeom::PreviewSlot; ++n)
          w.geom.ContourTexts[static_cast<std::size_t>(n)] = {"( )", "g40"};
      w.Buffer(d.kind == 1 ? kGroove : kLine);
      w.main.ShowOperationDialog(d.kind, "box");
      if (d.kind == 1) w.ChooseCycle(3);
      w.world.Platform.advance(200);
      const Lines preview = w.geom.PreviewText;
      ASSERT_FALSE(preview.empty()) << d.name;
      (w.main.*d.save)();
      const bool shown = w.main.GroupBoxTurn.Visible || w.main.GroupBoxThread.Visible || w.main.GroupBoxSlot.Visible;
      if (!full) {
        Lines stored = w.geom.ContourTexts[1];
        ASSERT_FALSE(stored.empty()) << d.name;
        EXPECT_EQ(stored.front(), "( )") << d.name;
        stored.erase(stored.begin());
        EXPECT_EQ(stored, preview) << d.name;
        EXPECT_EQ(w.BufferElements(), 0) << d.name;
        EXPECT_FALSE(shown) << d.name;
        EXPECT_TRUE(w.world.Platform.AskedLog.empty()) << d.name;
      } else {
        EXPECT_EQ(w.BufferElements(), d.kind == 1 ? 3 : 1) << d.name;
        EXPECT_TRUE(shown) << d.name;
        EXPECT_EQ(w.geom.PreviewText, preview) << d.name;
        ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u) << d.name;
        EXPECT_EQ(w.world.Platform.AskedLog[0].text, w.settings.Messages.NoFreeContour) << d.name;
      }
    }
  }
}

TEST(OperationDialogs, CloseDiscardsThePreviewAndDoubleClicksRestoreTheDefaults) {
  DialogWorld w;
  w.Buffer(kLine);
  w.main.ShowOperationDialog(3, "slot");
  w.world.Platform.advance(100);
  ASSERT_FALSE(w.geom.PreviewText.empty());
  w.main.TimerRepaint.stop();
  w.main.ButtonSlotCloseClick();
  EXPECT_FALSE(w.main.GroupBoxSlot.Visible);
  EXPECT_TRUE(w.geom.PreviewText.empty());
  EXPECT_TRUE(w.main.TimerRepaint.armed());

  TForma& m = w.main;
  for (ui::ComboBox* box : {&m.ComboBoxTurnF, &m.ComboBoxTurnM, &m.ComboBoxTurnK, &m.ComboBoxTurnTyp,
                            &m.ComboBoxTurnA1, &m.ComboBoxTurnE3, &m.ComboBoxTurnL2})
    w.SetText(*box, "x");
  Application.BusyFlag = 1;
  m.GroupBoxTurnDblClick();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_EQ(m.ComboBoxTurnF.Text, "f0.20");
  EXPECT_EQ(m.ComboBoxTurnM.Text, "m1.0");
  EXPECT_EQ(m.ComboBoxTurnK.Text, "k0");
  EXPECT_EQ(m.ComboBoxTurnTyp.Text, "g40");
  EXPECT_EQ(m.ComboBoxTurnA1.Text, "a1=0");
  EXPECT_EQ(m.ComboBoxTurnE3.Text, "e3=0");
  EXPECT_EQ(m.ComboBoxTurnL2.Text, "l2=0");

  m.SpeedButtonThreadNorm.Checked = true;
  for (ui::ComboBox* box : {&m.ComboBoxThreadTyp2, &m.ComboBoxThreadP, &m.ComboBoxThreadE2, &m.ComboBoxThreadL1})
    w.SetText(*box, "x");
  m.EditThreadValue.Text = m.EditThreadF.Text = m.EditThreadH.Text = "x";
  Application.BusyFlag = 1;
  m.GroupBoxThreadDblClick();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_FALSE(m.SpeedButtonThreadNorm.Checked);
  EXPECT_EQ(m.ComboBoxThreadTyp2.Text, "M16 x 2 x 1.23");
  EXPECT_EQ(m.ComboBoxThreadP.Text, "p4");
  EXPECT_EQ(m.ComboBoxThreadE2.Text, "e2=0");
  EXPECT_EQ(m.ComboBoxThreadL1.Text, "l1=0");
  EXPECT_EQ(m.EditThreadValue.Text, "v1= w1= v2= w2=");
  EXPECT_EQ(m.EditThreadF.Text, "m2");
  EXPECT_EQ(m.EditThreadH.Text, "h1.23");
}

TEST(Contour254Stepper, ANewPreviewPutsTheBarOnItsFirstElement) {
  DialogWorld w;
  w.SelectContour(kProfile);
  const std::int32_t before = w.geom.ElementCount;
  w.Buffer(kLine);
  w.main.ShowOperationDialog(3, "slot");
  w.world.Platform.advance(100);
  ASSERT_FALSE(w.geom.PreviewText.empty());
  // The whole store again, contour 1 then the preview.
  w.geom.RebuildAndCompile();
  ASSERT_GT(w.geom.ElementCount, before);
  EXPECT_EQ(w.main.Contour254StepElement(), nullptr);  // the bar is out of sight
  w.main.Panel254.Visible = true;
  ASSERT_EQ(w.main.ScrollBar254.Tag, 1);
  const TFormaGeom::GeomT* e = w.main.Contour254StepElement();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Contour, TFormaGeom::PreviewSlot);
  EXPECT_EQ(w.main.ScrollBar254.Tag, 0);
  EXPECT_EQ(w.main.ScrollBar254.Min, w.main.ScrollBar254.Position);
  EXPECT_EQ(w.main.ScrollBar254.Max, w.geom.ElementCount);
  EXPECT_EQ(w.geom.Element(w.main.ScrollBar254.Min - 1)->Contour, 1);
  w.main.ScrollBar254.Position = w.main.ScrollBar254.Max;
  EXPECT_EQ(w.main.Contour254StepElement(), w.geom.Element(w.geom.ElementCount));
  w.main.ScrollBar254.Position = 0;
  EXPECT_EQ(w.main.Contour254StepElement(), nullptr);
}

// A refusal that the approach or departure line is to blame for names a
// line that passes, and that line does pass; a refusal of something else
// names none.
TEST(TurnDialog, ARefusedApproachOrDepartureSaysWhatPasses) {
  const double r = 0.4;
  // Ø20 towards the chuck, its edge at the chuck face rounded R0.4: the
  // profile ends going down the face.
  const std::vector<Element> chuckEdge = {{1, {0, 10, -30 + r, 10, 0}}, {2, {-30 + r, 10 - r, r, kPi / 2, kPi}}};
  const std::vector<Element> shaft = {{1, {0, 5, -10, 5, 0}}, {1, {-10, 5, -10, 8, 0}}, {1, {-10, 8, -20, 8, 0}}};
  const std::vector<Element> narrowGroove = {{1, {0, 10, -5, 10, 0}}, {1, {-5, 10, -5, 7, 0}},
                                             {1, {-5, 7, -6.5, 7, 0}}, {1, {-6.5, 7, -6.5, 10, 0}},
                                             {1, {-6.5, 10, -15, 10, 0}}};
  const struct {
    const char* guards;
    std::vector<Element> buffer;
    const char* e3;
    const char* a1;
    const char* l1;
    const char* a2;
    const char* l2;
    const char* lead;  // the line named; nullptr: none
    ui::ComboBox TForma::*box;
  } cases[] = {
      {"a departure back up from the edge's round, the tool on the face's side", chuckEdge, "e3=0", "a1=0", "l1=0",
       "a2=90", "l2=3", "a2=120", &TForma::ComboBoxTurnA2},
      {"a departure down over the collar's end, inside the allowance", shaft, "e3=0.4", "a1=0", "l1=0", "a2=270",
       "l2=3", "a2=180", &TForma::ComboBoxTurnA2},
      {"an approach back along the collar from behind its start", shaft, "e3=0", "a1=180", "l1=3", "a2=0", "l2=0",
       "a1=150", &TForma::ComboBoxTurnA1},
      {"a departure that is not to blame for a recess too narrow", narrowGroove, "e3=1", "a1=0", "l1=0", "a2=90",
       "l2=3", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    DialogWorld w;
    w.Buffer(c.buffer);
    w.main.ShowOperationDialog(1, "turn");
    w.ChooseCycle(0);
    w.SetText(w.main.ComboBoxTurnF, "f0.2");
    w.SetText(w.main.ComboBoxTurnE3, c.e3);
    w.SetText(w.main.ComboBoxTurnA1, c.a1);
    w.SetText(w.main.ComboBoxTurnL1, c.l1);
    w.SetText(w.main.ComboBoxTurnA2, c.a2);
    w.SetText(w.main.ComboBoxTurnL2, c.l2);
    w.SetText(w.main.ComboBoxTurnTyp, "g42");
    w.main.ComboBoxTurnTyp.ItemIndex = 2;
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    ASSERT_FALSE(w.main.ButtonTurnSave.Enabled);
    const std::string& caption = w.main.PanelSelect.Caption;
    const std::string named = " " + w.settings.Messages.TurnLeadThatPasses + " ";
    if (!c.lead) {
      EXPECT_FALSE(caption.empty());
      EXPECT_EQ(caption.find(named), std::string::npos) << caption;
      continue;
    }
    ASSERT_GE(caption.size(), named.size());
    EXPECT_EQ(caption.substr(caption.rfind(named)), named + c.lead) << caption;
    // The line named passes.
    w.SetText(w.main.*c.box, c.lead);
    w.main.ComboBoxTurnA1Click();
    w.world.Platform.advance(100);
    EXPECT_TRUE(w.main.ButtonTurnSave.Enabled) << w.main.PanelSelect.Caption;
    EXPECT_EQ(w.main.PanelSelect.Caption, "");
  }
}

// A shaft chained into the buffer, face to chuck: Ø20 from v0 to v-20, a
// shoulder, Ø48 to v-60.
const std::vector<Element> kChainedShaft = {
    {1, {0, 10, -20, 10, 0}}, {1, {-20, 10, -20, 24, 0}}, {1, {-20, 24, -60, 24, 0}}};

// The user clicks a line in the view: the element of the store it was
// drawn from, as the view's pick leaves it under the mouse, and a left
// click there.
void ClickLine(TForma& main, std::array<double, 4> ends, std::int32_t kind = TForma::kContourPick) {
  main.Picked.ElementType = 1;
  main.Picked.Geometry = {ends[0], ends[1], ends[2], ends[3], 0, 0};
  main.Picked.PointX = (ends[0] + ends[2]) / 2;
  main.Picked.PointY = (ends[1] + ends[3]) / 2;
  main.Picked.Kind = kind;
  main.FormMouseDown(ui::ssLeft, 100, 100);
  main.FormMouseUp(ui::ssLeft, 100, 100);
}

// The thread box works on the buffer's line the user clicked in the view,
// and offers the designation of its list whose diameter fits that line.
TEST(ThreadDialog, OpensOnTheLineClickedWithADesignationThatFits) {
  const struct {
    const char* guards;
    std::vector<Element> buffer;
    std::optional<std::array<double, 4>> picked;
    std::int32_t kind;
    int type;  // 0 external, 1 internal
    const char* designation;
    Lines want;
  } cases[] = {
      {"the Ø20 under the mouse, not the Ø48 chained last", kChainedShaft, std::array<double, 4>{0, 10, -20, 10},
       TForma::kContourPick, 0, "M20 x 2.5 x 1.53", {"v0 w20 max", "v-20 w20 thread m2.5 h-1.53 p4 l1=0 l2=0"}},
      {"the Ø20 drawn the other way round in its own store", kChainedShaft, std::array<double, 4>{-20, 10, 0, 10},
       TForma::kModelPick, 0, "M20 x 2.5 x 1.53", {"v0 w20 max", "v-20 w20 thread m2.5 h-1.53 p4 l1=0 l2=0"}},
      {"the buffer's own Ø20", kChainedShaft, std::array<double, 4>{0, 10, -20, 10}, TForma::kBufferPick, 0,
       "M20 x 2.5 x 1.53", {"v0 w20 max", "v-20 w20 thread m2.5 h-1.53 p4 l1=0 l2=0"}},
      {"a line the buffer does not hold clicked: its last line", kChainedShaft, std::array<double, 4>{0, 0, 5, 0},
       TForma::kContourPick, 0, "M48 x 5 x 3.07", {"v-20 w48 max", "v-60 w48 thread m5 h-3.07 p4 l1=0 l2=0"}},
      {"nothing clicked: the last line", kChainedShaft, std::nullopt, 0, 0, "M48 x 5 x 3.07",
       {"v-20 w48 max", "v-60 w48 thread m5 h-3.07 p4 l1=0 l2=0"}},
      {"a Ø16 line alone keeps the first designation", kLine, std::nullopt, 0, 0, "M16 x 2 x 1.23",
       {"v0 w16 max", "v-20 w16 thread m2 h-1.23 p4 l1=0 l2=0"}},
      {"an inner thread in a Ø17.3 bore is an M20", {{1, {0, 8.65, -20, 8.65, 0}}}, std::nullopt, 0, 1,
       "M20 x 2.5 x 1.53", {"v0 w17.3 max", "v-20 w17.3 thread m2.5 h1.53 p4 l1=0 l2=0"}},
      {"an outer thread on the same Ø17.3 is an M16", {{1, {0, 8.65, -20, 8.65, 0}}}, std::nullopt, 0, 0,
       "M16 x 2 x 1.23", {"v0 w17.3 max", "v-20 w17.3 thread m2 h-1.23 p4 l1=0 l2=0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    DialogWorld w;
    w.Buffer(c.buffer);
    if (c.picked) ClickLine(w.main, *c.picked, c.kind);
    w.main.ComboBoxThreadTyp1.ItemIndex = c.type;
    w.main.ShowOperationDialog(2, "thread");
    EXPECT_EQ(w.main.ComboBoxThreadTyp2.Text, c.designation);
    w.world.Platform.advance(200);
    EXPECT_EQ(w.geom.PreviewText, c.want) << w.main.PanelSelect.Caption;
  }
}

// A line pointed at in one project is not the line of the next: opening a
// project, or a new one, forgets it, though the new buffer holds a line with
// the same ends.
TEST(ThreadDialog, ANewProjectForgetsTheLinePointedAt) {
  DialogWorld w;
  w.Buffer(kChainedShaft);
  ClickLine(w.main, {0, 10, -20, 10});
  w.main.ResetProject();
  w.Buffer(kChainedShaft);
  w.main.ShowOperationDialog(2, "thread");
  EXPECT_EQ(w.main.ComboBoxThreadTyp2.Text, "M48 x 5 x 3.07");
  w.world.Platform.advance(200);
  EXPECT_EQ(w.geom.PreviewText, (Lines{"v-20 w48 max", "v-60 w48 thread m5 h-3.07 p4 l1=0 l2=0"}))
      << w.main.PanelSelect.Caption;
}

// The offered designation follows the kind of thread; one the operator
// chose stays.
TEST(ThreadDialog, TheOfferFollowsTheKindOfThreadUntilTheOperatorChooses) {
  DialogWorld w;
  w.Buffer({{1, {0, 8.65, -20, 8.65, 0}}});
  w.main.ShowOperationDialog(2, "thread");
  ASSERT_EQ(w.main.ComboBoxThreadTyp2.Text, "M16 x 2 x 1.23");
  w.main.ComboBoxThreadTyp1.ItemIndex = 1;
  w.main.ComboBoxThreadTyp1Click();
  EXPECT_EQ(w.main.ComboBoxThreadTyp2.Text, "M20 x 2.5 x 1.53");
  EXPECT_EQ(w.main.EditThreadF.Text, "m2.5");
  EXPECT_EQ(w.main.EditThreadH.Text, "h1.53");
  w.main.ComboBoxThreadTyp2.Text = "M20 x 1.5 x 0.92";
  w.main.ComboBoxThreadTyp2Change();
  w.main.ComboBoxThreadTyp1.ItemIndex = 0;
  w.main.ComboBoxThreadTyp1Click();
  EXPECT_EQ(w.main.ComboBoxThreadTyp2.Text, "M20 x 1.5 x 0.92");
  EXPECT_EQ(w.main.EditThreadF.Text, "m1.5");
  w.world.Platform.advance(200);
  EXPECT_EQ(w.geom.PreviewText, (Lines{"v0 w17.3 max", "v-20 w17.3 thread m1.5 h-0.92 p4 l1=0 l2=0"}));
}

// "Изменить направление" cuts the thread the other way over the same
// stretch: the run-in and run-out change ends with the points, so the
// passes still start and end where they did, and a second press gives the
// first thread back.
TEST(ThreadDialog, ChangingTheDirectionKeepsTheStretchThePassesCover) {
  DialogWorld w;
  w.Buffer(kLine);
  w.main.ShowOperationDialog(2, "thread");
  w.SetText(w.main.ComboBoxThreadL1, "l1=3");
  w.SetText(w.main.ComboBoxThreadL2, "l2=1.5");
  w.main.EditThreadFClick();
  w.world.Platform.advance(200);
  const Lines first = {"v0 w16 max", "v-20 w16 thread m2 h-1.23 p4 l1=3 l2=1.5"};
  ASSERT_EQ(w.geom.PreviewText, first);
  w.main.SpeedButtonThreadNorm.Checked = true;
  w.main.SpeedButtonThreadNormClick();
  EXPECT_EQ(w.main.ComboBoxThreadL1.Text, "l1=1.5");
  EXPECT_EQ(w.main.ComboBoxThreadL1.ItemIndex, -1);
  EXPECT_EQ(w.main.ComboBoxThreadL2.Text, "l2=3");
  EXPECT_EQ(w.main.ComboBoxThreadL2.ItemIndex, 3);
  w.world.Platform.advance(200);
  // From v-21.5 to v3 as before, now towards the face.
  EXPECT_EQ(w.geom.PreviewText, (Lines{"v-20 w16 max", "v0 w16 thread m2 h-1.23 p4 l1=1.5 l2=3"}));
  w.main.SpeedButtonThreadNorm.Checked = false;
  w.main.SpeedButtonThreadNormClick();
  w.world.Platform.advance(200);
  EXPECT_EQ(w.geom.PreviewText, first);
}

// The slot box cuts the groove clicked in the view, not the buffer's last
// line; once the buffer no longer holds that line, the last.
TEST(SlotDialog, TakesTheBufferLineClicked) {
  // A groove's bottom in the middle of a chained profile, Ø48 at the chuck last.
  const std::vector<Element> profile = {{1, {0, 10, -10, 10, 0}}, {1, {-10, 10, -10, 8, 0}},
                                        {1, {-10, 8, -14, 8, 0}},  {1, {-14, 8, -14, 10, 0}},
                                        {1, {-14, 10, -20, 10, 0}}, {1, {-20, 10, -20, 24, 0}},
                                        {1, {-20, 24, -60, 24, 0}}};
  {
    DialogWorld w;
    w.Buffer(profile);
    ClickLine(w.main, {-14, 8, -10, 8});
    w.main.ShowOperationDialog(3, "slot");
    w.world.Platform.advance(100);
    EXPECT_EQ(w.geom.PreviewText, (Lines{"v-10 w16 max", "v-14 w16 slot  m2  h10  e0  f0"}));
    // The groove's bottom taken out of the buffer: the box falls back on the
    // buffer's last line.
    w.main.Buffer.at(3)->Geometry = {-10, 8, -13, 8, 0};
    w.main.ComboBoxSlotFClick();
    w.world.Platform.advance(100);
    EXPECT_EQ(w.geom.PreviewText, (Lines{"v-20 w48 max", "v-60 w48 slot  m2  h10  e0  f0"}));
  }
  {
    DialogWorld w;
    w.Buffer(profile);
    w.main.ShowOperationDialog(3, "slot");
    w.world.Platform.advance(100);
    EXPECT_EQ(w.geom.PreviewText, (Lines{"v-20 w48 max", "v-60 w48 slot  m2  h10  e0  f0"}));
  }
}

// The mouse on its way from a line of the view to the box's button, as a
// hand moves it: the pick follows the mouse over every element it passes,
// and the view loses the mouse at its edge or where a bar or panel over it
// begins.
struct MouseStep {
  enum { Move, Wait, Leave, Click, Drag } what;
  int x = 0, y = 0;  // Move, Click: the pixel; Drag: to it from the last move's
  int ms = 0;        // Wait
};
constexpr int kMouseEveryMs = 16;

struct MousePath {
  DialogWorld& w;
  int lastX = 790, lastY = 590;
  explicit MousePath(DialogWorld& world) : w(world) {
    // World (x, y) lies at pixel (400 + 5 x, 300 - 5 y).
    w.main.BitmapWidth = 800;
    w.main.BitmapHeight = 600;
    w.main.ViewAnchorX = 400;
    w.main.ViewAnchorY = 300;
    w.main.ViewScale = 5;
    // The mouse comes into the view at its far corner.
    w.main.FormMouseMove(0, lastX, lastY);
  }
  void Move(int x, int y) {
    w.main.FormMouseMove(0, x, y);
    lastX = x;
    lastY = y;
    w.world.Platform.advance(kMouseEveryMs);
  }
  void Run(const std::vector<MouseStep>& steps) {
    for (const MouseStep& s : steps) switch (s.what) {
        case MouseStep::Move: Move(s.x, s.y); break;
        case MouseStep::Wait: w.world.Platform.advance(s.ms); break;
        case MouseStep::Leave: w.main.FormMouseLeave(); break;
        case MouseStep::Click:
          Move(s.x, s.y);
          w.main.FormMouseDown(ui::ssLeft, s.x, s.y);
          w.main.FormMouseUp(ui::ssLeft, s.x, s.y);
          break;
        case MouseStep::Drag:
          w.main.FormMouseDown(ui::ssLeft, lastX, lastY);
          w.main.FormMouseMove(ui::ssLeft, (lastX + s.x) / 2, (lastY + s.y) / 2);
          w.main.FormMouseMove(ui::ssLeft, s.x, s.y);
          w.main.FormMouseUp(ui::ssLeft, s.x, s.y);
          lastX = s.x;
          lastY = s.y;
          break;
      }
  }
};

// A shaft in the buffer, face to chuck: Ø20 (its middle at pixel 350, 250),
// Ø30 (250, 225), Ø48 last (150, 180); and contour 2, a line at r40 that the
// buffer does not hold (250, 100).
const std::vector<Element> kSteppedShaft = {{1, {0, 10, -20, 10, 0}},   {1, {-20, 10, -20, 15, 0}},
                                            {1, {-20, 15, -40, 15, 0}}, {1, {-40, 15, -40, 24, 0}},
                                            {1, {-40, 24, -60, 24, 0}}};

// The thread and slot boxes open on the line the user pointed at, whatever
// the mouse met on its way to their buttons: a line is pointed at by resting
// the mouse on it or by clicking it; passing over an element, leaving the
// view and the time it takes to reach the button point at nothing. With
// nothing of the buffer pointed at, the box takes the buffer's last line.
TEST(OperationDialogs, OpenOnTheLineThePointerRestedOnNotWhereItLeftTheView) {
  using S = MouseStep;
  const S restOnD20[] = {{S::Move, 350, 250}, {S::Wait, 0, 0, 400}};
  // Over the Ø30 and the Ø48 at a hand's pace, out at the top left.
  const S wayOut[] = {{S::Move, 300, 237}, {S::Move, 250, 225}, {S::Move, 200, 200}, {S::Move, 150, 180},
                      {S::Move, 120, 120}, {S::Move, 100, 60},  {S::Move, 90, 10},   {S::Leave}};
  const auto path = [](std::initializer_list<std::span<const S>> parts) {
    std::vector<S> all;
    for (auto part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const Lines d20 = {"v0 w20 max", "v-20 w20 thread m2.5 h-1.53 p4 l1=0 l2=0"};
  const Lines d30 = {"v-20 w30 max", "v-40 w30 thread m3.5 h-2.15 p4 l1=0 l2=0"};
  const Lines d48 = {"v-40 w48 max", "v-60 w48 thread m5 h-3.07 p4 l1=0 l2=0"};
  const struct {
    const char* guards;
    std::vector<S> steps;
    Lines thread;
  } cases[] = {
      {"rested on the Ø20, passed the Ø30 and the Ø48 on the way out: the Ø20", path({restOnD20, wayOut}), d20},
      {"left the view where the Ø48 is picked, the button reached a second later: the Ø20",
       path({restOnD20, std::initializer_list<S>{{S::Move, 150, 180}, {S::Leave}, {S::Wait, 0, 0, 1000}}}), d20},
      {"rested with a trembling hand, two pixels either way: the Ø20",
       path({std::initializer_list<S>{{S::Move, 350, 250},
                                      {S::Wait, 0, 0, 60},
                                      {S::Move, 352, 251},
                                      {S::Wait, 0, 0, 60},
                                      {S::Move, 348, 249},
                                      {S::Wait, 0, 0, 60},
                                      {S::Move, 351, 252},
                                      {S::Wait, 0, 0, 60},
                                      {S::Move, 349, 250},
                                      {S::Wait, 0, 0, 60}},
             wayOut}),
       d20},
      {"paused on the Ø30 on the way: the Ø30, the line rested on last",
       path({restOnD20, std::initializer_list<S>{{S::Move, 250, 225}, {S::Wait, 0, 0, 400}}, wayOut}), d30},
      {"rested on the Ø20 and then on a line the buffer does not hold: the Ø20",
       path({restOnD20, std::initializer_list<S>{{S::Move, 250, 100}, {S::Wait, 0, 0, 400}}, wayOut}), d20},
      {"clicked the Ø30 in passing: the Ø30", path({restOnD20, std::initializer_list<S>{{S::Click, 250, 225}}, wayOut}),
       d30},
      {"a drag from the Ø30 pans the view and points at nothing: the Ø20",
       path({restOnD20, std::initializer_list<S>{{S::Move, 250, 225}, {S::Drag, 260, 300}}, wayOut}), d20},
      {"passed over the shaft without a rest: the buffer's last line, the Ø48",
       path({std::initializer_list<S>{{S::Move, 350, 250}, {S::Wait, 0, 0, 100}}, wayOut}), d48},
      {"never in the view: the buffer's last line, the Ø48", {}, d48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    for (int box : {2, 3}) {
      SCOPED_TRACE(box == 2 ? "thread" : "slot");
      DialogWorld w;
      w.Buffer(kSteppedShaft);
      w.geom.ContourTexts[2] = {"( )", "g40", "x0 y40", "x-60"};
      w.geom.ContourVisible[2] = 1;
      w.geom.RebuildAndCompile();
      MousePath mouse(w);
      mouse.Run(c.steps);
      w.main.ShowOperationDialog(box, "box");
      w.world.Platform.advance(200);
      if (box == 2) {
        EXPECT_EQ(w.geom.PreviewText, c.thread) << w.main.PanelSelect.Caption;
      } else {
        const std::string line = c.thread[1].substr(0, c.thread[1].find(" thread"));
        EXPECT_EQ(w.geom.PreviewText, (Lines{c.thread[0], line + " slot  m2  h10  e0  f0"}))
            << w.main.PanelSelect.Caption;
      }
    }
  }
}

}  // namespace turn_dialogs_test
