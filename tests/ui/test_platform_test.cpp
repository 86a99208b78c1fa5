#include "ui/testing/test_platform.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "ui/form.h"
#include "ui/timer.h"

namespace test_platform_test {

using ui::testing::RecordingView;
using ui::testing::TestPlatform;

TEST(Timer, ArmingAnArmedTimerDoesNotRestartIt) {
  TestPlatform p;
  int ticks = 0;
  ui::Timer t(100, [&] { ++ticks; });
  t.armOnce();
  p.advance(60);
  t.armOnce();  // must not push the tick to 160
  p.advance(40);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(t.armed());
  p.advance(500);
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, TicksInTimeOrderAndMayRearmThemselves) {
  TestPlatform p;
  std::vector<std::string> log;
  ui::Timer a(300, [&] { log.push_back("a@" + std::to_string(p.Now)); });
  ui::Timer b(100, nullptr);
  b.OnTick = [&] {
    log.push_back("b@" + std::to_string(p.Now));
    if (p.Now < 200) b.armOnce();
  };
  a.armOnce();
  b.armOnce();
  p.advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"b@100", "b@200", "a@300"}));
}

TEST(Timer, StoppedOrDestroyedTimerNeverTicks) {
  TestPlatform p;
  int ticks = 0;
  ui::Timer t(100, [&] { ++ticks; });
  t.armOnce();
  t.stop();
  {
    ui::Timer gone(50, [&] { ++ticks; });
    gone.armOnce();
  }
  p.advance(200);
  EXPECT_EQ(ticks, 0);
  t.armOnce();
  p.advance(100);
  EXPECT_EQ(ticks, 1);
}

TEST(Pump, ScriptRunsAtTheGivenPump) {
  TestPlatform p;
  bool cancelled = false;
  p.onPump(3, [&] { cancelled = true; });
  int steps = 0;
  while (!cancelled && steps < 10) {
    ++steps;
    ui::pumpEvents();
  }
  EXPECT_EQ(steps, 3);
}

class OkForm : public ui::Form {
public:
  OkForm() : ui::Form("OkForm") {}
  void ButtonOkClick() {
    ModalResult = ui::mrOk;
    Hide();
  }
  std::string Value;
};

TEST(Modal, ScriptRunsAgainstTheShownForm) {
  TestPlatform p;
  OkForm form;
  RecordingView view(form);
  bool wasVisible = false;
  p.expectModal([&](ui::Form& f) {
    wasVisible = f.Visible();
    auto& ok = static_cast<OkForm&>(f);
    ok.Value = "typed";
    ok.ButtonOkClick();
  });
  EXPECT_EQ(ui::runModal(form), ui::mrOk);
  EXPECT_TRUE(wasVisible);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Value, "typed");
  p.expectAllUsed();
}

TEST(Modal, ClosedWithoutAnswerIsCancelAndUnscriptedRunFails) {
  TestPlatform p;
  OkForm form;
  p.expectModal([](ui::Form&) {});
  EXPECT_EQ(ui::runModal(form), ui::mrNone);
  EXPECT_FALSE(form.Visible());
  EXPECT_NONFATAL_FAILURE(ui::runModal(form), "without a script");
}

TEST(Dialogs, AnswersAreTakenInOrderAndQuestionsRecorded) {
  TestPlatform p;
  p.answerMessage(ui::idYes);
  p.answerFile("/tmp/a.zo", 2);
  p.answerFile("");
  p.answerFolder("/tmp/x");
  p.answerColor(0x123456);
  p.answerColor(std::nullopt);
  p.answerFont(ui::Font{"DejaVu Sans", -20, true});
  p.answerFont(std::nullopt);

  EXPECT_EQ(ui::messageBox("Save?", "Zarno", ui::Buttons::YesNoCancel), ui::idYes);
  ui::FileDialog d;
  d.InitialDir = "/tmp";
  EXPECT_TRUE(p.openFileDialog(d));
  EXPECT_EQ(d.FileName, "/tmp/a.zo");
  EXPECT_EQ(d.FilterIndex, 2);
  EXPECT_FALSE(p.saveFileDialog(d));
  EXPECT_EQ(d.FileName, "/tmp/a.zo");  // cancel keeps the name
  EXPECT_EQ(p.chooseFolder("/start"), "/tmp/x");
  ui::Color c = 5;
  EXPECT_TRUE(p.chooseColor(c));
  EXPECT_EQ(c, 0x123456);
  EXPECT_FALSE(p.chooseColor(c));
  EXPECT_EQ(c, 0x123456);
  ui::Font f{"Tahoma", -33};
  EXPECT_TRUE(p.chooseFont(f));
  EXPECT_EQ(f, (ui::Font{"DejaVu Sans", -20, true}));
  EXPECT_FALSE(p.chooseFont(f));
  EXPECT_EQ(f.Name, "DejaVu Sans");

  ASSERT_EQ(p.AskedLog.size(), 8u);
  EXPECT_EQ(p.AskedLog[6].kind, "font");
  EXPECT_EQ(p.AskedLog[6].text, "Tahoma");
  EXPECT_EQ(p.AskedLog[0].kind, "message");
  EXPECT_EQ(p.AskedLog[0].text, "Save?");
  EXPECT_EQ(p.AskedLog[1].kind, "open");
  EXPECT_EQ(p.AskedLog[3].text, "/start");
  p.expectAllUsed();
}

TEST(Dialogs, NoticeNeedsNoAnswerButQuestionDoes) {
  TestPlatform p;
  EXPECT_EQ(ui::messageBox("Done", ""), ui::idOk);
  ui::Answer a = ui::idOk;
  EXPECT_NONFATAL_FAILURE(a = ui::messageBox("Delete?", "", ui::Buttons::YesNo), "without a scripted answer");
  EXPECT_EQ(a, ui::idNo);
}

TEST(Shell, CallsAreRecordedAsProgramAndArguments) {
  TestPlatform p;
  EXPECT_TRUE(p.openInShell("/home/x/Info"));
  EXPECT_TRUE(p.startProgram("gnome-calculator", {}));
  p.ShellSucceeds = false;
  EXPECT_FALSE(p.startProgram("kcalc", {"--x"}));
  EXPECT_EQ(p.ShellOpened, std::vector<std::string>{"/home/x/Info"});
  ASSERT_EQ(p.ProgramsStarted.size(), 2u);
  EXPECT_EQ(p.ProgramsStarted[1], (std::vector<std::string>{"kcalc", "--x"}));
}

TEST(Platform, WithoutABackendEveryDialogCancels) {
  ui::setPlatform(nullptr);
  OkForm form;
  EXPECT_EQ(ui::runModal(form), ui::mrCancel);
  EXPECT_EQ(ui::messageBox("?", "", ui::Buttons::YesNo), ui::idCancel);
  ui::FileDialog d;
  EXPECT_FALSE(ui::platform().openFileDialog(d));
}

TEST(Platform, LayoutIdFollowsTheLanguageOfTheLocale) {
  struct Case {
    const char* locale;
    std::uint32_t id;
  } cases[] = {{"de_DE.UTF-8", 0x04070407}, {"de_AT", 0x04070407}, {"en_US.UTF-8", 0x04090409},
               {"en_GB", 0x04090409},       {"ru_RU.UTF-8", 0x04190419}, {"fr_FR", 0},
               {"C", 0},                   {"", 0},                    {"EN", 0x04090409}};
  for (const auto& c : cases) EXPECT_EQ(ui::LayoutIdForLanguage(c.locale), c.id) << c.locale;
}

}  // namespace test_platform_test
